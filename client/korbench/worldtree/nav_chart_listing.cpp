/*
 * Turns the navigation chart into text and opens its items in bulk. ListChart walks the items in
 * the tree's own order and writes each one's box, button, rows and incoming links, passing points
 * through the caller's writer so that the same walk serves pixels or inches. OpenEveryItemOnce
 * changes the tree instead: it opens items with redrawing off and lays the chart out at the end.
 * Both accept a null tree.
 */
#include "client/korbench/worldtree/nav_chart_listing.h"

#include <cstdio>

#include "client/korbench/worldtree/nav_items.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "datapak/ui_utilities.h"

namespace korvane::nav {

// Adding 0.0 turns a negative zero into a plain one, so it prints as "0.00" and not "-0.00".
std::string InchesText(const KcWPoint& inches) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f,%.2f", inches.x + 0.0, inches.y + 0.0);
  return text;
}

namespace {
namespace nav_chart_listing {

std::string Str(const CString& text) { return std::string(text.GetString(), text.GetLength()); }

std::string RowLine(const KcNavItem* item, const KcNavTextBox* row, const PointWriter& write) {
  KcNavItem::RowPlace place;
  if (!item->GetRowPlace(row, place)) return {};
  std::string line = "row " + Str(row->GetName()) + (row->GetKind() == KcNavTextBox::ParameterBox ? " param" : " column") +
                     (row->IsUnlinked() ? " red" : " black") + " at " + write(place.centre);
  if (row->HasInputDot()) line += " in " + write(place.inputDot);
  if (row->HasOutputDot()) line += " out " + write(place.outputDot);
  return line;
}

}  // namespace nav_chart_listing
}  // namespace

std::string ListChart(KcNavTree* tree, const PointWriter& write) {
  std::string text;
  if (tree == nullptr) return text;
  for (KcTLItem* base = tree->FindFirst(); base != nullptr; base = tree->FindNext(base)) {
    auto* item = static_cast<KcNavItem*>(base);
    const std::string indent(2 * item->GetLevel(), ' ');
    const std::string path = nav_chart_listing::Str(item->GetChartPath());
    text += indent + item->GetKindName() + " " + path;
    const std::string name = nav_chart_listing::Str(item->GetName());
    const size_t dot = path.rfind('.');
    // With path "Main.Detail" the part after the last dot is "Detail", and a title of "Detail" is
    // left out. A path without a dot is compared whole.
    if (item->GetParent() != nullptr && name != path.substr(dot == std::string::npos ? 0 : dot + 1))
      text += " (" + name + ")";
    const KcWBox box = item->GetShownBox();
    const std::string topLeft = write(KcWPoint(box.left(), box.top()));
    const std::string bottomRight = write(KcWPoint(box.right(), box.bottom()));
    text += "\t" + topLeft + "," + bottomRight;
    if (item->IsChildButtonWanted())
      text += std::string("\t") + (item->IsOpen() ? "open " : "closed ") +
              write(KcWPoint((box.left() + box.right()) / 2, box.bottom()));
    text += "\n";
    for (const TPtrList<KcNavTextBox>* rows : {&item->GetParameterBoxes(), &item->GetColumnBoxes()})
      for (POSITION position = rows->GetHeadPosition(); position != nullptr;)
        text += indent + "  " + nav_chart_listing::RowLine(item, rows->GetNext(position), write) + "\n";
    // Links are kept per tree, so the whole list is scanned for each item and a link is written
    // only under the item it ends at.
    for (const KcNavTree::KcParamLink& link : tree->GetParamLinks())
      if (link.to == item)
        text += indent + "  link " + nav_chart_listing::Str(link.from->GetChartPath() + "." + link.fromRow) + " -> " +
                nav_chart_listing::Str(link.to->GetChartPath() + "." + link.toRow) + "\n";
  }
  return text;
}

void OpenEveryItemOnce(KcNavTree* tree) {
  if (tree == nullptr || tree->GetRootItem() == nullptr) return;
  const bool redraw = tree->GetRedraw();
  tree->SetRedraw(false);
  {
    // Both holders end with this inner block, before redrawing is restored and the layout runs.
    KcNavTreeInfo::KcLookupBatch lookups(tree->GetLayoutRecords());
    KcUtils::KcUIFontFaceHold face;
    for (TTreeItemIter<KcNavItem> it(tree->GetRootItem()); !it.IsDone(); it.Next()) {
      KcNavItem* item = it.CurrentItem();
      if (!item->IsChildButtonWanted() || item->IsOpen()) continue;
      bool repeated = false;
      // If scene A leads to B and B back to A, the second A finds its drawing among its parents
      // and stays closed; without this check the walk would open A and B in turn without end. An
      // item without a drawing never counts as repeated.
      for (KcNavItem* up = item->GetParent(); up != nullptr && !repeated; up = up->GetParent())
        repeated = item->GetDrawing() != nullptr && up->GetDrawing() == item->GetDrawing();
      // The item's own opening, without the tree's layout after each one
      // (which made opening every item cost items²): one layout follows.
      if (!repeated) item->OnOpen();
    }
  }
  tree->SetRedraw(redraw);
  tree->Relayout();
}

}  // namespace korvane::nav
