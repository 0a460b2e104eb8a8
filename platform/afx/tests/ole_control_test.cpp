// A window hosting the tests' control: created by class id from the
// registry with its state from a stream, placed at its pixel rectangle, its
// click reaching the window's event sink map, drawn into a memory context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/afx/mem_file.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/wnd.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/tests/server/test_server_ids.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/window.h"

namespace {

constexpr UINT kControlId = 100;

class CControlHost : public CWnd {
  DECLARE_EVENTSINK_MAP()
 public:
  void OnControlClicked() { ++clicks; }
  int clicks = 0;
};

BEGIN_EVENTSINK_MAP(CControlHost, CWnd)
  ON_EVENT(CControlHost, kControlId, DISPID_CLICK, OnControlClicked, VTS_NONE)
END_EVENTSINK_MAP()

std::vector<BYTE> CaptionState(const std::string& caption, uint32_t length) {
  std::vector<BYTE> bytes(sizeof length);
  std::memcpy(bytes.data(), &length, sizeof length);
  bytes.insert(bytes.end(), caption.begin(), caption.end());
  return bytes;
}

HRESULT CallServer(const char* name) {
  const std::string path = std::string(std::getenv("KORVANE_BINARY_DIR")) + "/bin/libkortestserver.so";
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) return E_FAIL;
  auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
  const HRESULT hr = function != nullptr ? function() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

class OleControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  }
  void TearDown() override {
    m_container.DestroyAll();
    m_host.DestroyWindow();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  korvane::test::ScopedTestFolder m_folder;
  CControlHost m_host;
  COleControlContainer m_container{&m_host};
};

TEST_F(OleControl, SitsAtItsRectangleWithItsStoredCaptionAndReportsClicks) {
  std::vector<BYTE> state = CaptionState("Stored caption", 14);
  CMemFile file(state.data(), static_cast<UINT>(state.size()));
  COleControlSite* site = nullptr;
  const RECT rect = {20, 30, 180, 90};
  ASSERT_TRUE(m_container.CreateControl(nullptr, CLSID_TestControl, "control", WS_VISIBLE, rect, kControlId, &file,
                                        FALSE, nullptr, &site));
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(m_container.FindItem(kControlId), site);
  EXPECT_NE(site->GetMiscStatus() & OLEMISC_ACTIVATEWHENVISIBLE, 0u);

  HWND control = site->GetControlWindow();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetParent(control), m_host.GetSafeHwnd());
  RECT placed;
  GetWindowRect(control, &placed);
  const POINT origin = korvane::synthetic::ScreenPoint(m_host.GetSafeHwnd(), 20, 30);
  EXPECT_EQ(placed.left, origin.x);
  EXPECT_EQ(placed.top, origin.y);
  EXPECT_EQ(placed.right - placed.left, 160);
  EXPECT_EQ(placed.bottom - placed.top, 60);

  CString caption;
  site->GetProperty(1, VT_BSTR, &caption);
  EXPECT_EQ(caption, CString("Stored caption"));
  char text[64];
  GetWindowTextA(control, text, sizeof text);
  EXPECT_STREQ(text, "Stored caption");

  // A click on the control reaches the host's sink map; not while frozen.
  const POINT middle = korvane::synthetic::ScreenPoint(control, 80, 30);
  korvane::synthetic::Click(middle);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_host.clicks, 1);
  site->FreezeEvents(TRUE);
  korvane::synthetic::Click(middle);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_host.clicks, 1);
  site->FreezeEvents(FALSE);
  korvane::synthetic::Click(middle);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_host.clicks, 2);

  // Drawn into a memory context through its view object.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 60);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT bounds = {0, 0, 160, 60};
  ASSERT_EQ(OleDraw(site->GetControlUnknown(), DVASPECT_CONTENT, memory, &bounds), S_OK);
  EXPECT_EQ(GetPixel(memory, 5, 5), RGB(255, 255, 200));  // the ground
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0));        // the frame
  int inked = 0;  // the caption's pixels in the middle band
  for (int x = 10; x < 150; ++x)
    for (int y = 20; y < 40; ++y)
      if (GetPixel(memory, x, y) != RGB(255, 255, 200)) ++inked;
  EXPECT_GT(inked, 20);
  // KORVANE_KEEP_PNG names a folder to keep the pictures in for a look.
  const char* keep = std::getenv("KORVANE_KEEP_PNG");
  const std::string pictures = keep != nullptr ? std::string(keep) : m_folder.Path();
  EXPECT_TRUE(korvane::SaveDCAsPng(memory, (pictures + "/control.png").c_str()));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  UpdateWindow(m_host.GetSafeHwnd());
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_host.GetSafeHwnd(), (pictures + "/host.png").c_str()));
}

TEST_F(OleControl, RefusesDamagedStateAndStartsNewWithoutState) {
  struct Case {
    std::vector<BYTE> bytes;
  } damaged[] = {
      {CaptionState("cut", 10)},            // fewer bytes than the length says
      {CaptionState("", 0xFFFFFFFFu)},      // a length past every limit
      {std::vector<BYTE>{0x01, 0x00}},      // not even the length
  };
  for (Case& c : damaged) {
    CMemFile file(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
    COleControlSite* site = nullptr;
    EXPECT_FALSE(m_container.CreateControl(nullptr, CLSID_TestControl, "bad", WS_VISIBLE, RECT{0, 0, 50, 20},
                                           kControlId, &file, FALSE, nullptr, &site));
    EXPECT_EQ(site, nullptr);
  }
  EXPECT_EQ(m_container.m_sites.size(), 0u);

  COleControlSite* site = nullptr;
  ASSERT_TRUE(m_container.CreateControl(nullptr, CLSID_TestControl, "new", WS_VISIBLE, RECT{0, 0, 50, 20}, 7,
                                        nullptr, FALSE, nullptr, &site));
  CString caption;
  site->GetProperty(1, VT_BSTR, &caption);
  EXPECT_EQ(caption, CString("Control"));
  site->SetProperty(1, VT_BSTR, "Renamed");
  char text[32];
  GetWindowTextA(site->GetControlWindow(), text, sizeof text);
  EXPECT_STREQ(text, "Renamed");

  // Ambient properties the site answers.
  VARIANT value;
  ASSERT_TRUE(site->GetAmbientProp(DISPID_AMBIENT_USERMODE, &value));
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);
  ASSERT_TRUE(site->GetAmbientProp(DISPID_AMBIENT_DISPLAYNAME, &value));
  EXPECT_EQ(korvane::ole::Utf8FromBstr(value.bstrVal), "new");
  VariantClear(&value);
  EXPECT_FALSE(site->GetAmbientProp(12345, &value));

  const CLSID unknown = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_FALSE(m_container.CreateControl(nullptr, unknown, "none", WS_VISIBLE, RECT{0, 0, 5, 5}, 8));
}

}  // namespace
