// The start view of a world (or of a scene run in the studio) shows whole
// what its start viewpoint shows in part: the objects that the window at
// the viewpoint cuts at its edges. When they fit the window together, the
// view moves as little as it takes to hold them (the zoom stays, so texts
// keep their sizes); otherwise it zooms out about the viewpoint, as far as
// they need but to half the viewpoint's zoom at most. A plain group (a
// level's objects, a drawing of several parts) is taken by its parts, a
// graph as one object; an object larger than the zoom allows (a background)
// gives way to its parts, taken the same way; objects wholly outside the
// window stay out.
#pragma once

#include "gpk/canvas/world_geometry.h"

class KcGraphicObjDLP;

struct KsStartView {
  KcWPoint centre;     // world units
  double scale = 1.0;  // the viewpoint's zoom times this
};

KsStartView ChooseStartView(const KcWBox& visible, const KcWPoint& centre, const KcGraphicObjDLP& objects);

constexpr double kLeastStartViewScale = 0.5;
