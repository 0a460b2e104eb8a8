// A plain control object for tests: its host window holds whatever window a
// test makes in it, and the control can be placed at a box of world units.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "gpk/canvas/graphic_canvas.h"

namespace axl_test {

// A host whose control window is its first child.
class TestHostWnd : public KcControlHostWnd {
 public:
  explicit TestHostWnd(KcControlObj* site, UINT dialogResourceId = 0) : KcControlHostWnd(site, dialogResourceId) {}
  CWnd* GetControlWnd() const override { return m_hWnd != nullptr ? GetWindow(GW_CHILD) : nullptr; }
  using KcControlHostWnd::LoadControls;
  using KcControlHostWnd::ReportFailedContentLoad;
};

class TestControl : public KcControlObj {
 public:
  TestControl(const CString& name, KcGraphicCanvas* canvas, KeBorderType border = NoBorder)
      : KcControlObj(name, canvas, border) {}
  KcControlHostWnd* CreateHostWnd() override { return new TestHostWnd(this); }

  // The box, and the location and size in inches that give it.
  void PlaceAt(const KcWBox& world) {
    KcGraphicCanvas* canvas = GetCanvas();
    KcWPoint low(world.left(), world.lower()), high(world.right(), world.upper());
    if (canvas != nullptr) {
      canvas->WorldPointToInches(&low, &low, false);
      canvas->WorldPointToInches(&high, &high, false);
    }
    SetLocation(KcWPoint((low.x + high.x) / 2, (low.y + high.y) / 2));
    SetWidth(high.x - low.x);
    SetHeight(high.y - low.y);
    SetBox(world);
    UpdateBoundingBox(canvas, 0);
  }
  using KcControlObj::CreateAxlContext;
  using KcControlObj::PreDrawControl;
};

}  // namespace axl_test
