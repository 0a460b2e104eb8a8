#include "axl/world/start_view.h"

#include <algorithm>

#include "axl/world/graph_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/graphic_obj_list.h"

namespace {

// The scale that brings one side of the box within the view's half extent
// on that side of the centre: 1 when it lies within already.
double SideScale(double reach, double half) { return reach > half && reach > 0 ? half / reach : 1.0; }

double ScaleToHold(const KcWBox& visible, const KcWPoint& centre, const KcWBox& box) {
  return std::min({SideScale(centre.x - box.left(), centre.x - visible.left()),
                   SideScale(box.right() - centre.x, visible.right() - centre.x),
                   SideScale(centre.y - box.lower(), centre.y - visible.lower()),
                   SideScale(box.upper() - centre.y, visible.upper() - centre.y)});
}

// Widens `cut` by every object of the list shown in part, or by its parts
// when the object is too large to be shown whole.
void CollectCut(const KcWBox& visible, const KcWPoint& centre, const KcGraphicObjDLP& objects, KcWBox& cut,
                bool& any) {
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = objects.GetNext(position);
    if (object == nullptr || !object->Visible() || object->Ignore()) continue;
    auto* composite = dynamic_cast<KcCompositeObj*>(object);
    // A plain group (a level's objects, a drawing of several parts) is taken
    // by its parts; a graph is one object.
    if (composite != nullptr && dynamic_cast<KcGraphObj*>(object) == nullptr && composite->GetObjects() != nullptr) {
      CollectCut(visible, centre, *composite->GetObjects(), cut, any);
      continue;
    }
    const KcWBox& box = object->get_bbox();
    const bool inPart = box.left() < visible.right() && visible.left() < box.right() &&
                        box.lower() < visible.upper() && visible.lower() < box.upper();
    if (!inPart || visible.Contains(&box) != FALSE) continue;
    if (ScaleToHold(visible, centre, box) >= kLeastStartViewScale) {
      if (any)
        cut.include(&box);
      else
        cut = box;
      any = true;
    } else if (composite != nullptr && composite->GetObjects() != nullptr) {
      CollectCut(visible, centre, *composite->GetObjects(), cut, any);
    }
  }
}

// The shift along one axis that brings [low, high] into [from, to], which
// is at least as long.
double Shift(double low, double high, double from, double to) {
  if (low < from) return low - from;
  if (high > to) return high - to;
  return 0;
}

}  // namespace

KsStartView ChooseStartView(const KcWBox& visible, const KcWPoint& centre, const KcGraphicObjDLP& objects) {
  KsStartView view{centre, 1.0};
  if (!(visible.width() > 0) || !(visible.height() > 0)) return view;
  KcWBox cut;
  bool any = false;
  CollectCut(visible, centre, objects, cut, any);
  if (!any) return view;
  if (cut.width() <= visible.width() && cut.height() <= visible.height()) {
    view.centre.x += Shift(cut.left(), cut.right(), visible.left(), visible.right());
    view.centre.y += Shift(cut.lower(), cut.upper(), visible.lower(), visible.upper());
    return view;
  }
  view.scale = std::max(kLeastStartViewScale, ScaleToHold(visible, centre, cut));
  return view;
}
