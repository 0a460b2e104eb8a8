// Pie series and slices: their properties, the order of the slices, their
// angles and placement, and the anchors of slice labels and series titles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gpk/props/enum_value.h"
#include "gpk/props/property_context.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/kinds/pie_drawing.h"
#include "plotsrv/kinds/pie_elements.h"
#include "resources/sharedres/resource.h"

namespace {

namespace pie_series {
constexpr UINT kNotNegative = KcPropertyTarget::ClipNegativeToZero;
using KcKindProperties::GroupFill;
using KcKindProperties::GroupFont;
using KcKindProperties::GroupLine;

// Each id has its case in FieldOf, or in GroupOf for the interface row 6, so a row and its case
// have to change together.
constexpr tagKINDPROPROW kSeriesRows[] = {
    {IDS_PROP_TITLE, 1, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, 2, SFBool, VT_BOOL},
    {IDS_PROP_TOOLTIP_TEXT, 3, SFString, VT_LPSTR},
    {IDS_PROP_TITLE_POSITION, 4, SFEnum, VT_I2, 0, 0, 3},
    {IDS_PROP_TITLE_GAP, 5, SFFloat, VT_R8},
    {IDS_PROP_TITLE_FONT, 6, CFInterface, VT_DISPATCH, 0, 0, 0, GroupFont},
};

// The ids need not follow the row order: the tooltip, id 5, comes last. Id 1 is the slice's value
// in spite of its IDS_PROP_TEXT name, as FieldOf returns m_value for it.
constexpr tagKINDPROPROW kSlice2dRows[] = {
    {IDS_PROP_TEXT, 1, SFFloat, VT_R8, kNotNegative},
    {IDS_PROP_LABEL, 2, SFString, VT_LPSTR},
    {IDS_PROP_EXPLODE, 3, SFPercentage, VT_R8, kNotNegative},
    {IDS_PROP_VISIBLE, 4, SFBool, VT_BOOL},
    {IDS_PROP_FILL_STYLE, 6, CFInterface, VT_DISPATCH, 0, 0, 0, GroupFill},
    {IDS_PROP_LINE_STYLE, 7, CFInterface, VT_DISPATCH, 0, 0, 0, GroupLine},
    {IDS_PROP_LABEL_POSITION, 8, SFEnum, VT_I2, 0, 1, 3},
    {IDS_PROP_LABEL_GAP, 9, SFFloat, VT_R8},
    {IDS_PROP_SLICE_FONT, 10, CFInterface, VT_DISPATCH, 0, 0, 0, GroupFont},
    {IDS_PROP_TOOLTIP_TEXT, 5, SFString, VT_LPSTR},
};

// From id 4 on the numbers differ from those of flat slices: visibility is 6 here and 4 there, the
// fill 8 instead of 6. An id therefore means nothing without the kind of slice.
constexpr tagKINDPROPROW kSlice3dRows[] = {
    {IDS_PROP_TEXT, 1, SFFloat, VT_R8, kNotNegative},
    {IDS_PROP_LABEL, 2, SFString, VT_LPSTR},
    {IDS_PROP_EXPLODE, 3, SFPercentage, VT_R8, kNotNegative},
    {IDS_PROP_RESERVED_PERCENT_A, 4, SFPercentage, VT_R8, kNotNegative},
    {IDS_PROP_RESERVED_PERCENT_B, 5, SFPercentage, VT_R8, kNotNegative},
    {IDS_PROP_VISIBLE, 6, SFBool, VT_BOOL},
    {IDS_PROP_FILL_STYLE, 8, CFInterface, VT_DISPATCH, 0, 0, 0, GroupFill},
    {IDS_PROP_LINE_STYLE, 9, CFInterface, VT_DISPATCH, 0, 0, 0, GroupLine},
    {IDS_PROP_SHADOW_COLOR, 10, SFColor, VT_I4},
    {IDS_PROP_LABEL_POSITION, 11, SFEnum, VT_I2, 0, 1, 3},
    {IDS_PROP_LABEL_GAP, 12, SFFloat, VT_R8},
    {IDS_PROP_SLICE_FONT, 13, CFInterface, VT_DISPATCH, 0, 0, 0, GroupFont},
    {IDS_PROP_TOOLTIP_TEXT, 7, SFString, VT_LPSTR},
};

void AddNames(KcSFEnum& field, std::initializer_list<std::pair<const char*, int>> names) {
  // A field that already has its names is left alone, so repeated calls add no duplicates.
  if (field.GetLegalValues() != nullptr && !field.GetLegalValues()->IsEmpty()) return;
  for (const auto& [name, number] : names) field.AddLegalValue(new KcEnumValue(CString(name), number));
}

// A unit-space point projected and converted to device units.
POINT DevicePoint(KcPath* path, double x, double y, double z) {
  int tx = 0;
  int ty = 0;
  path->m_transform.Project(x, y, z, &tx, &ty, nullptr);
  POINT device;
  path->TwipsToDevice(tx, ty, &device.x, &device.y);
  return device;
}

}  // namespace pie_series
}  // namespace

// ------------------------------------------------------------------ series

KcPieElem::KcPieElem() = default;

std::span<const tagKINDPROPROW> KcPieElem::Rows() { return pie_series::kSeriesRows; }

void KcPieElem::AddEnumNames() {
  pie_series::AddNames(m_titlePosition, {{"Above", 0}, {"Below", 1}, {"Left", 2}, {"Right", 3}});
}

// Id 6, the title font, is a group and not a field: GroupOf serves it, and here it gives null like
// an unknown id.
KcSField* KcPieElem::FieldOf(LONG dispId) {
  switch (dispId) {
    case 1: return &m_title;
    case 2: return &m_visible;
    case 3: return &m_text;
    case 4: return &m_titlePosition;
    case 5: return &m_titleGap;
    default: return nullptr;
  }
}

bool KcPieElem::SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                              KcFieldVariant& value) {
  return KcKindProperties::Set(this, this, Rows(), context, name, dispId, value);
}

bool KcPieElem::GetProperty(LONG dispId, KcFieldVariant& value) {
  return KcKindProperties::Get(this, Rows(), dispId, value);
}

// GetTitleGapDP reads the length converted here and not m_titleGap itself. A null context leaves
// the former length in place.
void KcPieElem::OnPropertiesComplete(KcPropertyContext* context) {
  if (context != nullptr) context->TransformToWorld(m_canvas, m_titleGap.GetValue(), &m_titleGapWorld);
}

bool KcPieElem::GetLabelText(CString& text) {
  text = m_title.GetValue();
  return true;
}

int KcPieElem::GetTitleGapDP() const { return WorldLengthToDevice(m_titleGapWorld); }

// Total, angles, placement and drawing take their slices from here, so they agree on which slices
// count and in what order. Points that are not slices are passed over. The slices are appended, so
// callers hand in an empty list.
void KcPieElem::GetVisibleSlices(TRefPtrList<KcSliceElem>* list) const {
  for (POSITION position = m_points.GetHeadPosition(); position != nullptr;) {
    auto* slice = dynamic_cast<KcSliceElem*>(m_points.GetNext(position));
    if (slice != nullptr && slice->IsVisible()) list->AddTail(slice);
  }
}

void KcPieElem::SortSlicesByValue() {
  const int n = static_cast<int>(m_points.GetCount());
  if (n < 2) return;
  struct Entry {
    KcPointElem* point;
    double value;
    int position;
  };
  std::vector<Entry> entries;
  // The memory is claimed before the list is touched: if that fails, the slices keep their present
  // order, and the push_back calls below need no more of it.
  try {
    entries.reserve(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return;
  }
  int index = 0;
  for (POSITION position = m_points.GetHeadPosition(); position != nullptr; ++index) {
    KcPointElem* point = m_points.GetNext(position);
    auto* slice = dynamic_cast<KcSliceElem*>(point);
    // A point that is not a slice is sorted as if its value were 0.
    entries.push_back({point, slice != nullptr ? slice->GetValue() : 0.0, index});
  }
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      // Larger values move to the front. With 5, 20, 10 the only gap is 1: 20 passes 5, then 10
      // passes 5, which gives 20, 10, 5.
      for (int j = i; j >= gap && entries[j - gap].value < entries[j].value; j -= gap)
        std::swap(entries[j], entries[j - gap]);
    }
  }
  // The extra references keep the points alive while the list is empty.
  for (const Entry& entry : entries) entry.point->AddRef();
  m_points.RemoveAll();
  for (const Entry& entry : entries) {
    m_points.AddTail(entry.point);
    entry.point->Release();
  }
}

// Hidden slices do not count, so the visible ones share the whole turn. The sum of very large
// values may become infinite, which ComputeSliceAngles allows for; it cannot become NaN, as
// SliceShare yields only finite numbers from 0 up.
double KcPieElem::ComputeTotal() {
  TRefPtrList<KcSliceElem> slices;
  GetVisibleSlices(&slices);
  m_total = 0;
  for (POSITION position = slices.GetHeadPosition(); position != nullptr;)
    m_total += SliceShare(slices.GetNext(position)->GetValue());
  return m_total;
}

double KcPieElem::GetMaxExplode() const {
  TRefPtrList<KcSliceElem> slices;
  GetVisibleSlices(&slices);
  // Starting at 0 also gives 0 for a pie without visible slices.
  double largest = 0;
  for (POSITION position = slices.GetHeadPosition(); position != nullptr;)
    largest = std::max(largest, slices.GetNext(position)->GetExplode());
  return largest;
}

// m_total must be up to date, though it only decides whether the values are scaled: the divisor is
// summed again below from the same shares. Without visible slices nothing is written and
// PlaceSlices is not called.
void KcPieElem::ComputeSliceAngles(KcPieDrawing* drawing) {
  TRefPtrList<KcSliceElem> slices;
  GetVisibleSlices(&slices);
  const int n = static_cast<int>(slices.GetCount());
  if (n == 0) return;
  double a = m_startAngle;
  // A negative start is moved on by one turn to the same direction: -1.571 becomes about 4.712.
  if (a < 0) a += kPieTurn;
  const bool clockwise = drawing == nullptr || drawing->IsClockwise();
  // Values whose sum overflows are measured against the largest of them, so
  // that every share of the turn stays finite.
  double scale = 1;
  // Two values of 1e308 add up to infinity. With a scale of 1e308 each share is 1, their sum is 2,
  // and each slice gets half the turn.
  if (!std::isfinite(m_total)) {
    scale = 0;
    for (POSITION position = slices.GetHeadPosition(); position != nullptr;)
      scale = std::max(scale, SliceShare(slices.GetNext(position)->GetValue()));
  }
  double total = 0;
  for (POSITION position = slices.GetHeadPosition(); position != nullptr;)
    total += SliceShare(slices.GetNext(position)->GetValue()) / (scale != 0 ? scale : 1);
  for (POSITION position = slices.GetHeadPosition(); position != nullptr;) {
    KcSliceElem* slice = slices.GetNext(position);
    const double share = SliceShare(slice->GetValue()) / (scale != 0 ? scale : 1);
    // Values 1 and 3 get a quarter and three quarters of the turn. When all values are 0 there is
    // nothing to divide by, and the turn is split evenly: four such slices get a quarter each.
    double sweep = total != 0 ? share / total * kPieTurn : kPieTurn / n;
    // A sweep that is not finite would spread through a into the start of every slice after it.
    if (!std::isfinite(sweep)) sweep = 0;
    // In both directions m_start is the edge from which the slice runs clockwise, so the sweep is
    // never negative and the drawing code need not know the direction. Counter-clockwise therefore
    // steps back first: from 0, a quarter slice starts at -1.571 and ends at 0.
    if (clockwise) {
      slice->m_start = a;
      a += sweep;
    } else {
      a -= sweep;
      slice->m_start = a;
    }
    slice->m_sweep = sweep;
  }
  PlaceSlices(drawing);
}

// Needs the start and sweep of the slices, as each one is pushed out along its middle angle. With
// explode 0.1, radii of 0.5 and a middle angle at three o'clock, the centre moves right by 0.05.
// The radii are copied unchanged, so an exploded slice reaches beyond the pie's own outline.
void KcPieElem::PlaceSlices(KcPieDrawing*) {
  TRefPtrList<KcSliceElem> slices;
  GetVisibleSlices(&slices);
  for (POSITION position = slices.GetHeadPosition(); position != nullptr;) {
    KcSliceElem* slice = slices.GetNext(position);
    const double e = std::max(slice->GetExplode(), 0.0);
    const double m = slice->MiddleAngle();
    slice->m_centerX = m_centerX + e * m_radiusX * std::sin(m);
    slice->m_centerY = m_centerY + e * m_radiusY * std::cos(m);
    slice->m_centerZ = m_centerZ;
    slice->m_radiusX = m_radiusX;
    slice->m_radiusY = m_radiusY;
  }
}

// Adds to the base placement what solid slices need: the inner radii of a ring and the height.
// Without a solid drawing the slices are equally high.
void KcPie3dElem::PlaceSlices(KcPieDrawing* drawing) {
  KcPieElem::PlaceSlices(drawing);
  TRefPtrList<KcSliceElem> slices;
  GetVisibleSlices(&slices);
  const int n = static_cast<int>(slices.GetCount());
  const auto* solid = dynamic_cast<KcPie3dDrawing*>(drawing);
  const bool stepped = solid != nullptr && solid->m_stepSlices;
  int k = 0;
  // k advances in the loop header, so a slice that is skipped still uses up its step.
  for (POSITION position = slices.GetHeadPosition(); position != nullptr; ++k) {
    auto* slice = dynamic_cast<KcSlice3dElem*>(slices.GetNext(position));
    if (slice == nullptr) continue;
    slice->m_innerRadiusX = m_innerRadiusX;
    slice->m_innerRadiusY = m_innerRadiusY;
    // Stepped heights grow along the list from 2 / n of the thickness to twice the thickness: four
    // slices at 0.1 get 0.05, 0.1, 0.15 and 0.2.
    slice->m_height = stepped ? m_thickness * (2 * k + 2) / n : m_thickness;
  }
}

// Picks a point on the pie's edge in unit space and projects it to the device. The codes tell
// where the anchor lies: 'B' above the pie, 'A' below, 'F' left and 'E' right, with 'G' and 'C'
// for the middle. The four result pointers must be valid, unlike those of GetLabelAnchor.
void KcPieElem::GetTitleAnchor(KcPath* path, int* x, int* y, int* hCode, int* vCode) {
  *hCode = 'G';
  *vCode = 'C';
  double px = m_centerX;
  double py = m_centerY;
  double pz = m_centerZ;
  switch (m_titlePosition.GetValue()) {
    case TitleAbove:
      py += m_radiusY;
      *vCode = 'B';
      break;
    case TitleLeft:
      px -= m_radiusX;
      // At the sides the title of a solid pie sits at half its thickness; for a flat pie TitleZ is
      // just the centre's own z.
      pz = TitleZ();
      *hCode = 'F';
      break;
    case TitleRight:
      px += m_radiusX;
      pz = TitleZ();
      *hCode = 'E';
      break;
    // TitleBelow and any value outside the enumeration end here.
    default:
      py -= m_radiusY;
      *vCode = 'A';
      break;
  }
  const POINT device = pie_series::DevicePoint(path, px, py, pz);
  *x = device.x;
  *y = device.y;
}

// ------------------------------------------------------------------ slices

KcSliceElem::KcSliceElem() = default;

void KcSliceElem::AddEnumNames() { pie_series::AddNames(m_labelPosition, {{"Internal", 1}, {"External", 2}}); }

bool KcSliceElem::SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                                KcFieldVariant& value) {
  return KcKindProperties::Set(this, this, Rows(), context, name, dispId, value);
}

bool KcSliceElem::GetProperty(LONG dispId, KcFieldVariant& value) {
  return KcKindProperties::Get(this, Rows(), dispId, value);
}

// GetLabelGapDP depends on this conversion, as the title gap does on its own.
void KcSliceElem::OnPropertiesComplete(KcPropertyContext* context) {
  if (context != nullptr) context->TransformToWorld(m_canvas, m_labelGap.GetValue(), &m_labelGapWorld);
}

bool KcSliceElem::GetLabelText(CString& text) {
  text = m_label.GetValue();
  return true;
}

int KcSliceElem::GetLabelGapDP() const { return WorldLengthToDevice(m_labelGapWorld); }

std::span<const tagKINDPROPROW> KcSlice2dElem::Rows() const { return pie_series::kSlice2dRows; }
std::span<const tagKINDPROPROW> KcSlice3dElem::Rows() const { return pie_series::kSlice3dRows; }

// Ids 6, 7 and 10 give null here because GroupOf serves them.
KcSField* KcSlice2dElem::FieldOf(LONG dispId) {
  switch (dispId) {
    case 1: return &m_value;
    case 2: return &m_label;
    case 3: return &m_explode;
    case 4: return &m_visible;
    case 5: return &m_text;
    case 8: return &m_labelPosition;
    case 9: return &m_labelGap;
    default: return nullptr;
  }
}

KcPropertyTarget* KcSlice2dElem::GroupOf(LONG dispId) {
  switch (dispId) {
    case 6: return &m_fill;
    case 7: return &m_line;
    case 10: return &m_font;
    default: return nullptr;
  }
}

// 0 is none of the KeLabelPosition values. GetLabelAnchor tests only for LabelInternal, so a solid
// slice left at 0 gets an external label.
KcSlice3dElem::KcSlice3dElem() { m_labelPosition.KcSFInt::SetValue(0); }

// The cases follow kSlice3dRows and not the numbers of flat slices; ids 8, 9 and 13 belong to
// GroupOf.
KcSField* KcSlice3dElem::FieldOf(LONG dispId) {
  switch (dispId) {
    case 1: return &m_value;
    case 2: return &m_label;
    case 3: return &m_explode;
    case 4: return &m_reservedPercentA;
    case 5: return &m_reservedPercentB;
    case 6: return &m_visible;
    case 7: return &m_text;
    case 10: return &m_reservedColor;
    case 11: return &m_labelPosition;
    case 12: return &m_labelGap;
    default: return nullptr;
  }
}

KcPropertyTarget* KcSlice3dElem::GroupOf(LONG dispId) {
  switch (dispId) {
    case 8: return &m_fill;
    case 9: return &m_line;
    case 13: return &m_font;
    default: return nullptr;
  }
}

void KcSlice2dElem::GetLabelAnchor(KcPath* path, KcPieDrawing* drawing, int* x, int* y,
                                   int* vCode, int* hCode) {
  // All points are taken from the slice's own centre, which explode may have moved, so the label
  // follows its slice.
  const double m = MiddleAngle();
  POINT anchor;
  int v = 'C';
  int h = 'G';
  if (GetLabelPosition() == LabelInternal) {
    const bool nested = drawing != nullptr && drawing->IsNested();
    // Without nesting an internal label sits at 0.7 of the radius, which is 0.35 for a radius of
    // 0.5.
    const double rx = nested ? (m_radiusX + m_innerRadiusX) / 2 : 0.7 * m_radiusX;
    const double ry = nested ? (m_radiusY + m_innerRadiusY) / 2 : 0.7 * m_radiusY;
    anchor = pie_series::DevicePoint(path, m_centerX + rx * std::sin(m), m_centerY + ry * std::cos(m),
                         m_centerZ);
  } else {
    const POINT p0 = pie_series::DevicePoint(path, m_centerX, m_centerY, m_centerZ);
    anchor = pie_series::DevicePoint(path, m_centerX + m_radiusX * std::sin(m),
                         m_centerY + m_radiusY * std::cos(m), m_centerZ);
    // The codes compare projected points, so they follow what is seen and not the angle. A greater
    // device y lies lower and gets 'A'. In an unturned plot a slice pointing straight up gets 'B'
    // and, with equal x, 'G'.
    v = anchor.y > p0.y ? 'A' : anchor.y == p0.y ? 'C' : 'B';
    h = anchor.x > p0.x ? 'E' : anchor.x == p0.x ? 'G' : 'F';
  }
  if (x != nullptr) *x = anchor.x;
  if (y != nullptr) *y = anchor.y;
  if (vCode != nullptr) *vCode = v;
  if (hCode != nullptr) *hCode = h;
}

void KcSlice3dElem::GetLabelAnchor(KcPath* path, KcPieDrawing* drawing, int* x, int* y,
                                   int* vCode, int* hCode) {
  const double m = MiddleAngle();
  // Internal labels and those of nested rings lie on the top face; other external labels also look
  // at the bottom face.
  const double top = m_centerZ + m_height;
  const double ax = m_centerX + m_radiusX * std::sin(m);
  const double ay = m_centerY + m_radiusY * std::cos(m);
  const bool nested = drawing != nullptr && drawing->IsNested();
  POINT anchor;
  int v = 'C';
  int h = 'G';
  if (GetLabelPosition() == LabelInternal) {
    // In a ring the label sits halfway between the two radii: 0.3 and 0.5 give 0.4.
    const double rx = nested ? (m_radiusX + m_innerRadiusX) / 2 : 0.7 * m_radiusX;
    const double ry = nested ? (m_radiusY + m_innerRadiusY) / 2 : 0.7 * m_radiusY;
    anchor = pie_series::DevicePoint(path, m_centerX + rx * std::sin(m), m_centerY + ry * std::cos(m), top);
  } else if (nested) {
    const POINT p0 = pie_series::DevicePoint(path, m_centerX, m_centerY, top);
    anchor = pie_series::DevicePoint(path, ax, ay, top);
    v = anchor.y > p0.y ? 'B' : anchor.y == p0.y ? 'C' : 'A';
    h = anchor.x > p0.x ? 'E' : anchor.x == p0.x ? 'G' : 'F';
  } else {
    const POINT ct = pie_series::DevicePoint(path, m_centerX, m_centerY, top);
    const POINT cb = pie_series::DevicePoint(path, m_centerX, m_centerY, m_centerZ);
    const POINT at = pie_series::DevicePoint(path, ax, ay, top);
    const POINT ab = pie_series::DevicePoint(path, ax, ay, m_centerZ);
    // With the rim above the centre on the device, the higher of its top and bottom points is
    // taken, so that the anchor lies on the outer edge of the solid. For at.y = 80, ab.y = 110 and
    // ct.y = 100 the anchor is at 80 with 'B'. Two points of equal height give the middle between
    // them.
    if (at.y < ct.y) {
      v = 'B';
      anchor = at.y < ab.y ? at : ab.y < at.y ? ab : POINT{(at.x + ab.x) / 2, ab.y};
    } else if (!(ab.y > cb.y)) {
      // The rim is level with the centre, so the label goes beside the side wall, halfway between
      // its top and bottom.
      v = 'C';
      anchor = POINT{(at.x + ab.x) / 2, (at.y + ab.y) / 2};
    } else {
      // Below the centre the lower point counts: at.y = 140 and ab.y = 170 give an anchor at 170.
      v = 'A';
      anchor = at.y > ab.y ? at : ab.y > at.y ? ab : POINT{(at.x + ab.x) / 2, at.y};
    }
    // Right is judged against the top centre and left against the bottom one. When the top centre
    // is projected to the right of the bottom one, an anchor between them gets 'G'.
    h = anchor.x > ct.x ? 'E' : !(anchor.x < cb.x) ? 'G' : 'F';
  }
  if (x != nullptr) *x = anchor.x;
  if (y != nullptr) *y = anchor.y;
  if (vCode != nullptr) *vCode = v;
  if (hCode != nullptr) *hCode = h;
}
