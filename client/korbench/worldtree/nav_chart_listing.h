// The navigation chart as text, for the studio's script runner ("dump tree
// view", in the view's client pixels) and for korproj ("structure", in
// inches): one line per shown item, two blanks per depth,
//   KIND PATH [(NAME)]\tL,T,R,B[\topen X,Y|\tclosed X,Y]
// (NAME when the title differs from the path's last name; the expand
// button's centre), then per row of the item
//   row NAME param|column red|black at X,Y [in X,Y] [out X,Y]
// and per parameter link drawn into the item
//   link PATH.ROW -> PATH.ROW
#pragma once

#include <functional>
#include <string>

#include "gpk/canvas/world_geometry.h"

class KcNavTree;

namespace korvane::nav {

// Writes a point given in inches; the listing's unit.
using PointWriter = std::function<std::string(const KcWPoint& inches)>;

std::string ListChart(KcNavTree* tree, const PointWriter& write);
// Points as inches with two decimals.
std::string InchesText(const KcWPoint& inches);
// Opens every item that has an expand button once, items made by an
// opening too, except where the item's scene already shows above it (a
// wormhole back into an enclosing scene), then lays the chart out once.
void OpenEveryItemOnce(KcNavTree* tree);

}  // namespace korvane::nav
