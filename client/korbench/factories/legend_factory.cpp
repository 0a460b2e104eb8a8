/*
 * Builds a legend as one composite node whose swatches take their fill from formulas on a colour
 * sequence, not from fixed colours. CreateNode clones the template if there is one; otherwise it
 * finds or makes the sequence, prepares sample captions and hands both to BuildLegend. BuildLegend
 * first works out the box from the number of entries, then adds the background and after it the
 * rows, stepping y down by one row each time. A child that cannot be added discards the whole
 * legend.
 */
#include "client/korbench/factories/legend_factory.h"

#include <algorithm>

#include "axl/functions/exec_res.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/nodes/shapes/text_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_bag.h"
#include "gpk/props/disp_id_array.h"
#include "resources/korbenchres/resource.h"

namespace {

// Sizes of a row: the swatch, the gap after it, the caption's width, the
// margin and the spacing between rows.
constexpr double kSwatch = 1.0 / 6;
// All row sizes share one unit with the node coordinates; the box size and the row positions are
// both derived from them, so a change here moves both together.
constexpr double kGap = 1.0 / 36;
constexpr double kCaption = 1.0;
constexpr double kMargin = 0.05;

// "Legend12" gives "Legend", and a name made only of digits gives an empty string.
CString WithoutTrailingDigits(const CString& name) {
  int end = name.GetLength();
  while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
  return name.Left(end);
}

}  // namespace

// Numbering replaces an old number and does not extend it: "Item1" with 2 gives "Item2", not
// "Item12".
CString NumberedName(const CString& name, int number) {
  CString numbered;
  numbered.Format("%s%d", static_cast<LPCSTR>(WithoutTrailingDigits(name)), number);
  return numbered;
}

CString FindOrCreateColorSequence(KcProjectDoc* document) {
  if (document == nullptr) return CString();
  if (KcResColorSequence* sequence = document->FindColorSequence()) return sequence->GetName();
  KcResColorSequence* sequence = document->CreateColorSequence(CString());
  if (sequence == nullptr) return CString();
  // The name is copied before Release, which may destroy the sequence when the document did not
  // take it.
  const CString name = sequence->GetName();
  const bool added = document->AddExecRes(sequence);
  sequence->Release();
  return added ? name : CString();
}

KcLegendFactory::KcLegendFactory() : KcShapeNodeFactory(0u) {
  CString name;
  name.LoadString(IDS_LEGEND_FACTORY);
  SetName(name);
}

KcDrawingNode* KcLegendFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  const CString sequence = FindOrCreateColorSequence(document);
  if (sequence.IsEmpty()) return nullptr;
  CString format;
  format.LoadString(IDS_LEGEND_ENTRY);
  KcStringDLP entries;
  // The list holds plain pointers to these strings; they are deleted after BuildLegend returns,
  // also when it gave null, so the legend must not keep pointers to them.
  for (int i = 1; i <= 3; ++i) {
    auto* entry = new CString;
    entry->Format(format, i);
    entries.AddTail(entry);
  }
  KcCompositeNode* legend = BuildLegend(document, sequence, entries, 0, 0, 4, false);
  while (!entries.IsEmpty()) delete entries.RemoveHead();
  return legend;
}

KcCompositeNode* KcLegendFactory::BuildLegend(KcProjectDoc* document, const CString& sequence,
                                              const KcStringDLP& entries, double x, double y, int anchor,
                                              bool reverse) {
  const int count = static_cast<int>(entries.GetCount());
  // Three entries give 3/6 + 2/36 + 0.1, about 0.656 high, and the width is about 1.294 for every
  // legend. The max keeps the gap term at zero for an empty list, which leaves a box of margins
  // only.
  const double height = count * kSwatch + std::max(count - 1, 0) * kGap + 2 * kMargin;
  const double width = kMargin + kSwatch + kGap + kCaption + kMargin;
  // Shifts the point to the corner from which the box is laid out towards larger x and smaller y.
  // Anchor 4 at (0, 0) with three entries moves it to about (-0.647, 0.328), which centres the box
  // on the point.
  if (anchor >= 0 && anchor <= 2) y += height;
  if (anchor >= 3 && anchor <= 5) y += height / 2;
  if (anchor == 1 || anchor == 4 || anchor == 7) x -= width / 2;
  if (anchor == 2 || anchor == 5 || anchor == 8) x -= width;

  KcDrawingModel* model = GetDrawingModel();
  KcShapeNodeFactory* rectangles = model->FindGraphicFactory(6);
  KcShapeNodeFactory* texts = model->GetBoundedTextFactory();
  auto* legend = new KcCompositeNode;
  legend->SetName(NumberedName(GetName(), 1));

  CString backgroundName;
  backgroundName.LoadString(IDS_LEGEND_BACKGROUND_NAME);
  KcRectangleNode* background =
      KcRectangleNodeFactory::CreateRectangleNode(rectangles, x + width / 2, y - height / 2, width, height, 0xFFFFFF);
  background->SetName(NumberedName(backgroundName, 1));
  const bool placed = legend->AddChild(background);
  background->Release();
  if (!placed) {
    legend->Release();
    return nullptr;
  }

  KcFactoryParser parser(document, nullptr);
  // The property path, one id per level, through which each swatch's colour formula is set.
  KcDispIDArray fillColour;
  fillColour.Add(21);
  fillColour.Add(1001);
  const double left = x + kMargin;
  double top = y - kMargin;
  for (int row = 0; row < count; ++row) {
    // The index picks both the caption and the colour, so reversing keeps each pair together: with
    // three entries, row 0 shows entry 2 and colour 2. Node names follow the row instead.
    const int index = reverse ? count - 1 - row : row;
    POSITION position = entries.FindIndex(index);
    const CString* entry = position != nullptr ? entries.GetAt(position) : nullptr;
    if (entry == nullptr) break;
    KcRectangleNode* swatch = KcRectangleNodeFactory::CreateRectangleNode(
        rectangles, left + kSwatch / 2, top - kSwatch / 2, kSwatch, kSwatch, 0xFFFFFF);
    swatch->SetName(NumberedName(swatch->GetName(), row + 1));
    CString colour;
    colour.Format("%s(%d)", static_cast<LPCSTR>(sequence), index);
    parser.SetPropertyFormula(swatch, swatch->GetOrCreatePropertyByPath(fillColour), colour);
    KcTextNode* caption = KcBoundedTextNodeFactory::CreateTextNode(texts, left + kSwatch + kGap, top - kSwatch / 2,
                                                                   *entry);
    caption->SetName(NumberedName(caption->GetName(), row + 1));
    caption->SetFontSize(12);
    caption->SetAnchor(3);
    // If the swatch is refused the caption is not tried; both local references are released in
    // either case.
    const bool added = legend->AddChild(swatch) && legend->AddChild(caption);
    swatch->Release();
    caption->Release();
    if (!added) {
      legend->Release();
      return nullptr;
    }
    top -= kSwatch + kGap;
  }
  legend->SetDocument(document);
  return legend;
}
