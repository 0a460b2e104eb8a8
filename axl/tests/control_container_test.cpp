// The control container of the programs that show worlds: a component named
// by a dialog item inside a control host window stands at the item's numbers
// taken as the host's pixels, and the host hears before it is activated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "axl/controls/control_container.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_controls.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/ole/com.h"
#include "platform/ole/tests/server/test_server_ids.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::NullDisplayMgr;
using axl_test::TestContext;

// The library is loaded for this one call and let go again, so the function must leave its effect
// outside the module, as a registration does. A missing library or export gives E_FAIL, which the
// caller's check for S_OK catches.
HRESULT CallTestServer(const char* name) {
  const std::string path = std::string(KORVANE_BINARY_DIR) + "/bin/libkortestserver.so";
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) return E_FAIL;
  auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
  const HRESULT hr = function != nullptr ? function() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

// A dialog template (no font) whose one item names the class id.
std::vector<BYTE> OneControlTemplate(REFCLSID clsid, short x, short y, short cx, short cy, WORD id) {
  std::vector<BYTE> bytes;
  auto put = [&](const void* data, size_t size) {
    const auto* p = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), p, p + size);
  };
  auto word = [&](WORD value) { put(&value, sizeof value); };
  auto dword = [&](DWORD value) { put(&value, sizeof value); };
  auto text = [&](const std::u16string& value) {
    for (char16_t c : value) word(static_cast<WORD>(c));
    word(0);
  };
  dword(WS_CHILD);
  dword(0);
  word(1);
  for (short value : {short(0), short(0), short(186), short(95)}) word(static_cast<WORD>(value));
  word(0);  // no menu
  word(0);  // the dialog class
  text(u"");
  while (bytes.size() % 4 != 0) bytes.push_back(0);
  // An item record starts on a four byte boundary. The header comes to 4 + 4 + 2 + 8 + 2 + 2 + 2 =
  // 24 bytes, so the padding adds nothing here; a longer title could need it.
  dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  dword(0);
  for (short value : {x, y, cx, cy}) word(static_cast<WORD>(value));
  word(id);
  // A class id as text is 38 characters and a closing null, which 64 holds. The text stands where
  // an item's window class name goes.
  OLECHAR name[64] = {};
  ::StringFromGUID2(clsid, name, 64);
  text(std::u16string(reinterpret_cast<const char16_t*>(name)));
  text(u"");
  word(0);  // no creation data
  return bytes;
}

class HostHearingActivation : public axl_test::TestHostWnd {
 public:
  using TestHostWnd::TestHostWnd;
  // Keeps plain pointers in call order, so the test can tell both which site was announced and how
  // often.
  void OnPreActivateOleObject(KcOleControlSite* site) override { sites.push_back(site); }
  std::vector<KcOleControlSite*> sites;
};

class ContainerControl : public axl_test::TestControl {
 public:
  using TestControl::TestControl;
  KcControlHostWnd* CreateHostWnd() override { return new HostHearingActivation(this); }
};

class MakingDisplayMgr : public NullDisplayMgr {
 public:
  // The window is made inside the request, so the host is live as soon as InitContext returns.
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
};

TEST(ControlContainer, AnItemInAHostStandsAtItsNumbersAsPixels) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  ASSERT_EQ(CallTestServer("DllRegisterServer"), S_OK);
  KcOccManager manager;
  AfxEnableControlContainer(&manager);
  {
    gpk_test::CanvasHostWindow window(300, 200);
    auto* canvas = new KcStdCanvas(window.wnd(), 0);
    window.Show(canvas);
    canvas->Release();
    const KcWRange horizontal(0, 300), vertical(-200, 0);
    canvas->reset(&horizontal, &vertical);
    MakingDisplayMgr display;
    TestContext ctx(canvas);
    ctx.SetDisplayMgr(&display);
    auto* control = new ContainerControl("Component", canvas);
    // At zoom 1 a world point (x, -y) lies at pixel (x, y), so this box covers the pixels from 20,
    // 20 to 220, 180.
    control->PlaceAt(KcWBox(20, -180, 220, -20));
    ASSERT_TRUE(control->InitContext(&ctx));
    // The cast holds because ContainerControl::CreateHostWnd makes just this type.
    auto* host = static_cast<HostHearingActivation*>(control->GetControlHostWnd());
    ASSERT_TRUE(host->IsLive());

    const std::vector<BYTE> dialog = OneControlTemplate(CLSID_TestControl, 10, 20, 100, 50, 2002);
    ASSERT_TRUE(host->LoadControls(nullptr, dialog.data(), dialog.size()));
    ASSERT_NE(host->m_pCtrlCont, nullptr);
    EXPECT_NE(dynamic_cast<KcOleControlContainer*>(host->m_pCtrlCont), nullptr);
    COleControlSite* site = host->m_pCtrlCont->FindItem(2002);
    ASSERT_NE(dynamic_cast<KcOleControlSite*>(site), nullptr);
    EXPECT_EQ(host->sites, std::vector<KcOleControlSite*>{static_cast<KcOleControlSite*>(site)});
    CRect placed;
    ::GetWindowRect(site->GetControlWindow(), &placed);
    host->ScreenToClient(&placed);
    // Position 10, 20 and size 100 by 50 give the right edge 10 + 100 = 110 and the bottom 20 + 50
    // = 70.
    EXPECT_EQ(placed, CRect(10, 20, 110, 70)) << "pixels, not dialog units";

    control->DestroyControlSite();
    control->Release();
  }
  // The block above has ended, so the canvas window and the context are gone before container
  // support is switched off and COM is closed. The null also takes out the pointer to the local
  // manager.
  AfxEnableControlContainer(nullptr);
  CoFreeUnusedLibraries();
  CoUninitialize();
}

}  // namespace KORVANE_FILE_NAMESPACE
