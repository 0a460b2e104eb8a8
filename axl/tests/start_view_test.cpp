// The start view of a world: the objects its viewpoint shows in part show
// whole, the view moving where they fit the window together and zooming out
// (to half the viewpoint's zoom at most) where they do not; a plain group is
// taken by its parts and a background too large gives way to them; objects
// wholly outside stay out.
#include <gtest/gtest.h>

#include <vector>

#include "axl/world/start_view.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

struct StartCase {
  const char* name;
  std::vector<KcWBox> boxes;  // the scene's objects
  bool grouped;               // all in one plain group
  KcWPoint centre;
  double scale;
};

TEST(StartView, WhatTheViewpointShowsInPartShowsWhole) {
  // The window shows -100 .. 100 across and -50 .. 50 up, about the origin.
  const KcWBox visible(-100, -50, 100, 50);
  const std::vector<StartCase> cases = {
      {"all inside", {KcWBox(-20, -20, 20, 20)}, false, KcWPoint(0, 0), 1.0},
      {"wholly outside", {KcWBox(200, 0, 220, 20)}, false, KcWPoint(0, 0), 1.0},
      {"cut at the top: the view moves up", {KcWBox(-20, 40, 20, 60)}, false, KcWPoint(0, 10), 1.0},
      {"cut left and right: the view zooms out", {KcWBox(-150, -10, 150, 10)}, false, KcWPoint(0, 0), 100.0 / 150},
      {"cut at both sides, a part beyond half", {KcWBox(-250, -10, 250, 10)}, false, KcWPoint(0, 0), 1.0},
      {"a background gives way to its part",
       {KcWBox(-500, -500, 500, 500), KcWBox(-20, 45, 20, 55)}, true, KcWPoint(0, 5), 1.0},
      {"a group's part wholly outside stays out",
       {KcWBox(-20, -20, 20, 20), KcWBox(60, 60, 80, 70)}, true, KcWPoint(0, 0), 1.0},
  };
  for (const StartCase& test : cases) {
    SCOPED_TRACE(test.name);
    KcGraphicObjDLP objects;
    std::vector<KcGraphicObj*> made;
    for (const KcWBox& box : test.boxes) {
      auto* rectangle = new KcRectangleObj(nullptr);
      rectangle->SetInnerBoxWorld(box);
      rectangle->UpdateCompositeBox();
      made.push_back(rectangle);
    }
    if (test.grouped) {
      auto* parts = new KcGraphicObjDLP;
      for (KcGraphicObj* object : made) parts->AddTail(object);
      auto* composite = new KcCompositeObj(nullptr, parts);
      composite->UpdateCompositeBox();
      objects.AddTail(composite);
    } else {
      for (KcGraphicObj* object : made) objects.AddTail(object);
    }
    const KsStartView start = ChooseStartView(visible, KcWPoint(0, 0), objects);
    EXPECT_NEAR(start.centre.x, test.centre.x, 1e-9);
    EXPECT_NEAR(start.centre.y, test.centre.y, 1e-9);
    EXPECT_NEAR(start.scale, test.scale, 1e-9);
    for (POSITION position = objects.GetHeadPosition(); position != nullptr;) objects.GetNext(position)->Release();
    // A composite holds no references on its children.
    if (test.grouped)
      for (KcGraphicObj* object : made) object->Release();
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
