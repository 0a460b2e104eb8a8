// What the 3D widget tests share: a 400 x 300 canvas window whose scene
// keeps the events that reach it, a display manager that makes windows at
// once and keeps the errors the objects report, and a widget placed on the
// canvas (3.6 by 2.6 inches) with its window made.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axl/tests/chart3d_fixture.h"
#include "kit3d/test_hooks.h"
#include "platform/gdi/gdi.h"
#include "platform/user/painting.h"

namespace axl_test {

// Makes each window at once and keeps the errors reported through the
// objects' contexts.
class WidgetDisplayMgr : public ChartWindowHost {
 public:
  class Context : public TestContext {
   public:
    Context(KcGraphicCanvas* canvas, std::vector<std::string>* errors) : TestContext(canvas), m_errors(errors) {}
    using TestContext::ReportError;
    void ReportError(const CString& message) override { m_errors->emplace_back(message); }

   private:
    std::vector<std::string>* m_errors;
  };
  KcAxlContext* CreateAxlContext(KcGraphicCanvas* canvas) override { return new Context(canvas, &errors); }

  std::vector<std::string> errors;
};

class Widget3DFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    AfxEnableControlContainer();
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    m_canvas->Release();
    const KcWRange horizontal(0, 400), vertical(-300, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_scene = new ChartEventScene(m_canvas);
    m_ctx.SetDisplayMgr(&m_host);
    m_ctx.SetExecutionObj(m_scene);
  }
  void TearDown() override {
    korvane::kit3d::TestHooks::Reset();
    Drop();
    if (m_binding != nullptr) m_binding->Release();
    m_scene->Release();
    CoUninitialize();
  }

  // The widget on the canvas with its window made; released at the end.
  template <class Widget>
  Widget* Place(Widget* widget) {
    Drop();
    widget->SetLocation(KcWPoint(2.1, -1.6));
    widget->SetWidth(3.6);
    widget->SetHeight(2.6);
    widget->OnPropertiesComplete(nullptr);
    EXPECT_TRUE(widget->InitContext(&m_ctx));
    m_widget = widget;
    return widget;
  }
  // Destroys the placed widget's windows and releases it.
  void Drop() {
    if (m_widget == nullptr) return;
    m_widget->DestroyControlSite();
    m_widget->Release();
    m_widget = nullptr;
  }
  void Hold(KcDataBindObj* binding) {
    if (m_binding != nullptr) m_binding->Release();
    m_binding = binding;
    m_ctx.PutGlyph("Sales", m_binding);
  }
  // The first pixel of the control's window that is not the colour, moved
  // two pixels in; (-1, -1) when there is none.
  static POINT FirstPixelNot(HWND window, COLORREF colour);

  gpk_test::CanvasHostWindow m_window{400, 300};
  KcStdCanvas* m_canvas = nullptr;
  ChartEventScene* m_scene = nullptr;
  WidgetDisplayMgr m_host;
  SequenceContext m_ctx{};
  KcDataBindObj* m_binding = nullptr;
  KcControlObj* m_widget = nullptr;
};

inline POINT Widget3DFixture::FirstPixelNot(HWND window, COLORREF colour) {
  RECT client{};
  ::GetClientRect(window, &client);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::PrintWindow(window, memory, 0);
  POINT at{-1, -1};
  // Rows from the middle out, away from the frame.
  for (int y = client.bottom / 4; y < client.bottom * 3 / 4 && at.x < 0; ++y)
    for (int x = client.right / 4; x < client.right * 3 / 4 && at.x < 0; ++x)
      if (::GetPixel(memory, x, y) != colour) at = POINT{x + 1, y + 1};
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return at;
}

}  // namespace axl_test
