/*
 * Turns tick values into label text and settles which kinds each axis accepts. A value axis
 * formats the number itself, with a format rebuilt each time its properties complete. A category
 * axis rounds the value to an index and looks the text up in the chart's first data set. The class
 * object side maps a type and alignment to an element type number and reads the defaults of the
 * shared properties from a temporary axis.
 */
#include "plotsrv/axes/axis_kinds.h"

#include <cmath>

#include "gpk/props/field_vector.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "plotsrv/axes/plot_area_elem.h"
#include "plotsrv/draw/label.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/data_elem.h"
#include "resources/sharedres/resource.h"

// ------------------------------------------------------------ value axes

KcValueAxisElem::KcValueAxisElem() { m_formatText.SetValue("General", nullptr); }

KcValueAxisElem::~KcValueAxisElem() = default;

bool KcValueAxisElem::SetAxisKind(int kind) {
  if (kind != ValueAxis) return false;
  m_axisKind = ValueAxis;
  return true;
}

bool KcValueAxisElem::SetTickLabel(KcLabel* label, double value) {
  CString text;
  // Six significant digits: 0.1234567 gives 0.123457 and 1000000 gives 1e+06.
  if (m_numberFormat == nullptr) text.Format("%lg", value);
  else if (!m_numberFormat->FormatNumber(text, value)) text = "ERR";
  return label->SetText(m_font, m_paragraphFormat, text);
}

void KcValueAxisElem::OnPropertiesComplete(KcPropertyContext* context) {
  KcAxisElem::OnPropertiesComplete(context);
  // Dropped before the empty test, so clearing the format text returns the labels to "%lg" instead
  // of keeping the old format.
  m_numberFormat.reset();
  if (m_formatText.GetValue().IsEmpty()) return;
  CString error;
  // Null when the text does not parse; SetTickLabel then falls back to "%lg".
  m_numberFormat.reset(KcNumFmt::ParseFormat(m_formatText.GetValue(), &error));
  if (m_numberFormat == nullptr && context != nullptr) context->ReportError(error);
}

KcZValueAxisElem::KcZValueAxisElem() {
  m_location = LocationBoth;
  m_labelOrientation = LabelsPerpendicular;
}

// --------------------------------------------------------- category axes

KcLabelAxisElem::KcLabelAxisElem() { m_axisKind = CategoryAtTicks; }

bool KcLabelAxisElem::SetAxisKind(int kind) {
  if (kind != CategoryAtTicks && kind != CategoryBetweenTicks) return false;
  m_axisKind = kind;
  m_labelsBetweenTicks = kind == CategoryBetweenTicks ? 1 : 0;
  return true;
}

bool KcLabelAxisElem::SetTickLabel(KcLabel* label, double value) {
  // Rounds to the nearest category, with 0.001 to absorb rounding error: a tick at -0.5, the low
  // end of a between-ticks axis, gives 0, and 2.4 gives 2, while -0.6 gives -1 and is refused.
  const int n = static_cast<int>(std::floor(value + 0.501));
  if (n < 0) return false;
  KcChartElem* chart = GetChartGroup();
  KcDataElem* data = chart != nullptr ? chart->GetData(0) : nullptr;
  if (data == nullptr) return false;
  TRefPtrList<KcSeriesElem> visible;
  data->GetVisibleSeriesList(&visible);
  CString text;
  if (GetAlignment() == 1) {
    if (n >= visible.GetCount()) return false;
    POSITION position = visible.FindIndex(n);
    if (position == nullptr || !visible.GetAt(position)->GetLabelText(text)) return false;
  } else {
    KcSeriesElem* first = visible.GetHead();
    if (first == nullptr) return false;
    // Only the first visible series is asked, so a category past its last point has no label even
    // if a later series has more points.
    const KcPointElemDLP* points = first->GetPointList();
    if (n >= points->GetCount()) return false;
    POSITION position = points->FindIndex(n);
    if (position == nullptr || !points->GetAt(position)->GetLabelText(text)) return false;
  }
  return label->SetText(m_font, m_paragraphFormat, text);
}

// --------------------------------------------------------- class objects

int KcAxisCls::GetAxisType(KeType type, KeAlignment alignment) {
  // The results must match the Type arguments of the TAxisCls classes: 201 to 203 for value axes,
  // 204 and 205 for category axes. A category axis along Z gives -1.
  if (type == TypeValue && alignment >= AlignX && alignment <= AlignZ) return 201 + alignment;
  if (type != TypeValue && (alignment == AlignX || alignment == AlignY)) return 204 + alignment;
  return -1;
}

bool KcAxisCls::FillAxisPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_VISIBLE, 10, SFBool, VT_BOOL},
      {IDS_PROP_TOOLTIP_TEXT, 11, SFString, VT_LPSTR},
  };
  // One X value axis supplies the defaults for every axis kind. The fields are its members, so it
  // is released only after the load.
  KcXValueAxisElem* defaults = new KcXValueAxisElem;
  KcFieldVector fields;
  fields.SetFields(2, &defaults->VisibleField(), &defaults->TextField());
  const bool loaded = KcElementCls::LoadChartPropertyData(kRows, fields, list);
  defaults->Release();
  return loaded;
}
