// A window hosting the tests' control: created by class id from the
// registry with its state from a stream, placed at its pixel rectangle, its
// click reaching the window's event sink map, drawn into a memory context.
// Dialogs from the tests' resource script hold the control by class id or
// ProgID with its DLGINIT state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/afx/dialog.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/ole/occ_manager.h"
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
#include "platform/afx/tests/data/afx_tests_resource.h"

namespace KORVANE_FILE_NAMESPACE {

// The sink map entry below is keyed by this id, so a click is counted only for a control created
// with the same id. Controls made with 7 or 8 in these tests fall outside the map.
constexpr UINT kControlId = 100;

class CControlHost : public CWnd {
  DECLARE_EVENTSINK_MAP()
 public:
  void OnControlClicked() { ++clicks; }
  int clicks = 0;
};

// VTS_NONE has to agree with the handler's empty parameter list, because the map calls the handler
// with the arguments described here.
BEGIN_EVENTSINK_MAP(CControlHost, CWnd)
  ON_EVENT(CControlHost, kControlId, DISPID_CLICK, OnControlClicked, VTS_NONE)
END_EVENTSINK_MAP()

std::vector<BYTE> CaptionState(const std::string& caption, uint32_t length) {
  // The length is a separate argument so a test can store one that disagrees with the text. For
  // "Stored caption" and 14 the result is 4 + 14 = 18 bytes, with no terminator.
  std::vector<BYTE> bytes(sizeof length);
  std::memcpy(bytes.data(), &length, sizeof length);
  bytes.insert(bytes.end(), caption.begin(), caption.end());
  return bytes;
}

// Loads the server library only for the length of one call. A library that will not load and an
// export that is not there both come back as E_FAIL, so a caller expecting S_OK catches either.
// KORVANE_BINARY_DIR has to be set, since the path is built from it.
HRESULT CallServer(const char* name) {
  const std::string path = std::string(std::getenv("KORVANE_BINARY_DIR")) + "/bin/libkortestserver.so";
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) return E_FAIL;
  // The cast fits only exports that take no arguments and return an HRESULT, as DllRegisterServer
  // does.
  auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
  const HRESULT hr = function != nullptr ? function() : E_FAIL;
  // The result is already held in hr, and the function pointer must not be called after this.
  FreeLibrary(module);
  return hr;
}

class OleControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // Registration comes before any control is created, because COM finds the server of a class id
    // or ProgID through the registry.
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  }
  void TearDown() override {
    // The controls go first, while their parent window and COM are still there. With no control
    // left alive, CoFreeUnusedLibraries can unload the server, and CoUninitialize has to come
    // last.
    m_container.DestroyAll();
    m_host.DestroyWindow();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  korvane::test::ScopedTestFolder m_folder;
  CControlHost m_host;
  // Declared after m_host, whose address it takes, so the host is constructed before the container
  // and destructed after it.
  COleControlContainer m_container{&m_host};
};

TEST_F(OleControl, SitsAtItsRectangleWithItsStoredCaptionAndReportsClicks) {
  // 14 is the exact character count of the caption, the space included, so this is the well-formed
  // state that the damaged cases in the next test depart from.
  std::vector<BYTE> state = CaptionState("Stored caption", 14);
  // The file works on the vector's buffer, so state is declared first and outlives it.
  CMemFile file(state.data(), static_cast<UINT>(state.size()));
  COleControlSite* site = nullptr;
  // Left, top, right, bottom: 180 - 20 gives the width of 160 and 90 - 30 the height of 60 that
  // are checked further down.
  const RECT rect = {20, 30, 180, 90};
  // The first nullptr means no window object stands for the control, and FALSE says the file holds
  // a plain stream and not a storage.
  ASSERT_TRUE(m_container.CreateControl(nullptr, CLSID_TestControl, "control", WS_VISIBLE, rect, kControlId, &file,
                                        FALSE, nullptr, &site));
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(m_container.FindItem(kControlId), site);
  EXPECT_NE(site->GetMiscStatus() & OLEMISC_ACTIVATEWHENVISIBLE, 0u);
  // The control offers quick activation: the site took that way, and the
  // control saw the container's user mode there.
  EXPECT_TRUE(site->IsQuickActivated());
  // Starts as FALSE so that a GetProperty call that stores nothing cannot pass for user mode.
  BOOL userMode = FALSE;
  site->GetProperty(2, VT_BOOL, &userMode);
  EXPECT_TRUE(userMode);

  HWND control = site->GetControlWindow();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetParent(control), m_host.GetSafeHwnd());
  RECT placed;
  GetWindowRect(control, &placed);
  // GetWindowRect answers in screen coordinates, so the rectangle's corner in the host is
  // converted before the two are compared.
  const POINT origin = korvane::synthetic::ScreenPoint(m_host.GetSafeHwnd(), 20, 30);
  EXPECT_EQ(placed.left, origin.x);
  EXPECT_EQ(placed.top, origin.y);
  EXPECT_EQ(placed.right - placed.left, 160);
  EXPECT_EQ(placed.bottom - placed.top, 60);

  CString caption;
  // The caption is checked twice, as property 1 through automation and as the window's text, so
  // both have to agree with the stored state.
  site->GetProperty(1, VT_BSTR, &caption);
  EXPECT_EQ(caption, CString("Stored caption"));
  char text[64];
  GetWindowTextA(control, text, sizeof text);
  EXPECT_STREQ(text, "Stored caption");

  // A click on the control reaches the host's sink map; not while frozen.
  const POINT middle = korvane::synthetic::ScreenPoint(control, 80, 30);
  // The click is only input until the pending messages are dispatched, so each count is read after
  // that call.
  korvane::synthetic::Click(middle);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(m_host.clicks, 1);
  // A click during the freeze is dropped and not kept for later: after the thaw one more click
  // brings the count to 2, where a queued event would have made it 3.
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
  // Made compatible with the screen and not with the memory context, which starts out with a
  // monochrome bitmap. A bitmap matched to that would lose the colours tested below.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 160, 60);
  ReleaseDC(nullptr, screen);
  // The old bitmap is kept to be selected back later, since a bitmap must not be deleted while a
  // context still holds it.
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT bounds = {0, 0, 160, 60};
  ASSERT_EQ(OleDraw(site->GetControlUnknown(), DVASPECT_CONTENT, memory, &bounds), S_OK);
  EXPECT_EQ(GetPixel(memory, 5, 5), RGB(255, 255, 200));  // the ground
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0));        // the frame
  // The band is 140 by 20 pixels, 2800 in all, and lies inside the frame. Asking for more than 20
  // that differ from the ground shows that text was drawn without tying the test to a font's exact
  // shapes.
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
  // Has any outstanding paint of the host done before its picture is taken.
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
  // The second case is four bytes holding a length that, added to those four in 32 bits, wraps
  // round to 3. A bounds check made on that sum would let it through.
  for (Case& c : damaged) {
    CMemFile file(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
    COleControlSite* site = nullptr;
    // The same id is used for each attempt, so a site left behind by one failure would show in the
    // count after the loop.
    EXPECT_FALSE(m_container.CreateControl(nullptr, CLSID_TestControl, "bad", WS_VISIBLE, RECT{0, 0, 50, 20},
                                           kControlId, &file, FALSE, nullptr, &site));
    EXPECT_EQ(site, nullptr);
  }
  EXPECT_EQ(m_container.m_sites.size(), 0u);

  // With no stream at all the control is created with its own default caption, "Control". Missing
  // state is accepted where damaged state is refused.
  COleControlSite* site = nullptr;
  ASSERT_TRUE(m_container.CreateControl(nullptr, CLSID_TestControl, "new", WS_VISIBLE, RECT{0, 0, 50, 20}, 7,
                                        nullptr, FALSE, nullptr, &site));
  CString caption;
  site->GetProperty(1, VT_BSTR, &caption);
  EXPECT_EQ(caption, CString("Control"));
  // Set as a property and read back as window text, which shows that the change reaches the
  // control's window.
  site->SetProperty(1, VT_BSTR, "Renamed");
  char text[32];
  GetWindowTextA(site->GetControlWindow(), text, sizeof text);
  EXPECT_STREQ(text, "Renamed");

  // Ambient properties the site answers.
  VARIANT value;
  // The display name answered below is the window name given to CreateControl, "new".
  ASSERT_TRUE(site->GetAmbientProp(DISPID_AMBIENT_USERMODE, &value));
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);
  ASSERT_TRUE(site->GetAmbientProp(DISPID_AMBIENT_DISPLAYNAME, &value));
  EXPECT_EQ(korvane::ole::Utf8FromBstr(value.bstrVal), "new");
  // The display name arrives as a BSTR that the caller has to free; the boolean before it needed
  // no clearing. It also leaves the variant empty for the next call.
  VariantClear(&value);
  EXPECT_FALSE(site->GetAmbientProp(12345, &value));

  // A class id that is not registered, so creation fails before there is a control to load state
  // into.
  const CLSID unknown = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_FALSE(m_container.CreateControl(nullptr, unknown, "none", WS_VISIBLE, RECT{0, 0, 5, 5}, 8));
}

TEST_F(OleControl, AWindowObjectStandsForAControlMadeByName) {
  CWnd control;
  const RECT rect = {10, 10, 110, 40};
  // One name is braced like a class id but does not parse, the other is a ProgID nobody
  // registered. Both attempts must leave the object fit for the successful creation that follows.
  EXPECT_FALSE(control.CreateControl("{not a class id}", "x", WS_VISIBLE, rect, &m_host, 5));
  EXPECT_FALSE(control.CreateControl("Korvane.NoSuchControl", "x", WS_VISIBLE, rect, &m_host, 5));
  ASSERT_TRUE(control.CreateControl("Korvane.TestControl", "named", WS_VISIBLE, rect, &m_host, 5));
  ASSERT_NE(control.m_pCtrlSite, nullptr);
  // The object takes over the control's own window handle and is in the permanent handle map, so
  // looking up the handle finds this object and not a temporary wrapper.
  EXPECT_EQ(control.GetSafeHwnd(), control.m_pCtrlSite->GetControlWindow());
  EXPECT_EQ(CWnd::FromHandlePermanent(control.GetSafeHwnd()), &control);
  EXPECT_NE(control.GetControlUnknown(), nullptr);
  EXPECT_EQ(control.GetDlgCtrlID(), 5);
  ASSERT_NE(m_host.m_pCtrlCont, nullptr);
  EXPECT_EQ(m_host.m_pCtrlCont->FindItem(5), control.m_pCtrlSite);

  // Destroying the object's window closes the control and drops its site.
  const HWND hWnd = control.GetSafeHwnd();
  // The handle was copied beforehand because the object's own becomes null here, and IsWindow
  // still needs the old value.
  EXPECT_TRUE(control.DestroyWindow());
  EXPECT_EQ(control.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(m_host.m_pCtrlCont->FindItem(5), nullptr);
}

// A dialog of the tests' resources whose control events go to its sink map.
class CControlDialog : public CDialog {
  DECLARE_EVENTSINK_MAP()
 public:
  // The template id is kept for DoModal, which takes no argument; Create is given the id again by
  // the tests.
  explicit CControlDialog(UINT nIDTemplate) : CDialog(nIDTemplate) {}
  void OnControlClicked() { ++clicks; }
  // The lookup runs before the base class's initialisation, so the flag shows that the control was
  // already there by then.
  BOOL OnInitDialog() override {
    // The controls are there, with their events, when the dialog starts.
    controlAtInit = GetDlgItem(IDC_OCC_CONTROL) != nullptr;
    return CDialog::OnInitDialog();
  }
  int clicks = 0;
  bool controlAtInit = false;
};

BEGIN_EVENTSINK_MAP(CControlDialog, CDialog)
  ON_EVENT(CControlDialog, IDC_OCC_CONTROL, DISPID_CLICK, OnControlClicked, VTS_NONE)
END_EVENTSINK_MAP()

class OleDialogControls : public OleControl {
 protected:
  void SetUp() override {
    OleControl::SetUp();
    // Follows the base set-up and prepares what dialogs need: the library with the templates, its
    // place in the resource search, and support for controls in dialogs.
    ASSERT_TRUE(AfxInitExtensionModule(m_resources, ::LoadLibraryA("afx_test_resources.dll")));
    // The pointer is not kept because the object links itself into the module list.
    // AfxTermExtensionModule deletes it at tear-down.
    new CDynLinkLibrary(m_resources);
    AfxEnableControlContainer();
  }
  void TearDown() override {
    // Copied first so that freeing the library does not depend on what AfxTermExtensionModule
    // leaves in the structure. The library is freed only after the module's objects are gone.
    HMODULE hModule = m_resources.hModule;
    AfxTermExtensionModule(m_resources);
    ::FreeLibrary(hModule);
    OleControl::TearDown();
  }

  AFX_EXTENSION_MODULE m_resources;
};

TEST_F(OleDialogControls, ADialogHoldsTheControlWithItsStoredStateAtItsPixels) {
  CControlDialog dialog(IDD_OCC_DIALOG);
  ASSERT_TRUE(dialog.Create(IDD_OCC_DIALOG));
  EXPECT_TRUE(dialog.controlAtInit);
  const HWND hDlg = dialog.GetSafeHwnd();
  const HWND control = GetDlgItem(hDlg, IDC_OCC_CONTROL);
  ASSERT_NE(control, nullptr);
  ASSERT_NE(dialog.m_pCtrlCont, nullptr);
  COleControlSite* site = dialog.m_pCtrlCont->FindItem(IDC_OCC_CONTROL);
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetControlWindow(), control);

  // At the item's rectangle in the dialog's units, as pixels of the dialog.
  RECT expected = {50, 10, 150, 60};
  // Turns dialog units into pixels, x by a quarter and y by an eighth of the base units. With base
  // units of 8 by 16, {50, 10, 150, 60} would become {100, 20, 300, 120}.
  MapDialogRect(hDlg, &expected);
  RECT placed;
  GetWindowRect(control, &placed);
  const POINT origin = korvane::synthetic::ScreenPoint(hDlg, expected.left, expected.top);
  EXPECT_EQ(placed.left, origin.x);
  EXPECT_EQ(placed.top, origin.y);
  EXPECT_EQ(placed.right - placed.left, expected.right - expected.left);
  EXPECT_EQ(placed.bottom - placed.top, expected.bottom - expected.top);
  // In the template's order among the plain controls.
  const HWND list = GetDlgItem(hDlg, IDC_OCC_LIST);
  // Sibling order is also the tab order, so the control has to sit between the list and the OK
  // button and not at the end.
  EXPECT_EQ(GetWindow(list, GW_HWNDNEXT), control);
  EXPECT_EQ(GetWindow(control, GW_HWNDNEXT), GetDlgItem(hDlg, IDOK));

  // The stored caption, and the list's strings.
  char text[64];
  GetWindowTextA(control, text, sizeof text);
  EXPECT_STREQ(text, "Stored caption");
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
  // List indexes start at 0, so 1 is the second and last string.
  SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "two");

  // A click reaches the dialog's sink map: the events were let go.
  dialog.ShowWindow(SW_SHOW);
  // The dialog is shown before this because a hidden window gets no mouse input.
  const POINT middle = korvane::synthetic::ScreenPoint(control, 40, 20);
  korvane::synthetic::Click(middle);
  korvane::DispatchPendingMessages();
  EXPECT_EQ(dialog.clicks, 1);
  // The control takes the space bar as its accelerator before the dialog
  // manager sees it; other keys go on.
  MSG space = {control, WM_KEYDOWN, VK_SPACE, 0, 0, {0, 0}};
  // The count goes from 1 to 2 without any dispatch, so the key was turned into a click inside
  // this call.
  EXPECT_TRUE(dialog.PreTranslateMessage(&space));
  EXPECT_EQ(dialog.clicks, 2);
  MSG letter = {control, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  // The container is asked directly here, because the dialog's own translation would go on to the
  // dialog manager. The space bar aimed at the list is refused too, since the message's window is
  // not the control.
  EXPECT_FALSE(dialog.m_pCtrlCont->PreTranslateMessage(&letter));
  MSG elsewhere = {list, WM_KEYDOWN, VK_SPACE, 0, 0, {0, 0}};
  EXPECT_FALSE(dialog.m_pCtrlCont->PreTranslateMessage(&elsewhere));
  EXPECT_EQ(dialog.clicks, 2);

  // Drawn into a memory context, and the whole dialog, for a look.
  const int width = expected.right - expected.left;
  const int height = expected.bottom - expected.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT bounds = {0, 0, width, height};
  ASSERT_EQ(OleDraw(site->GetControlUnknown(), DVASPECT_CONTENT, memory, &bounds), S_OK);
  EXPECT_EQ(GetPixel(memory, 5, 5), RGB(255, 255, 200));
  const char* keep = std::getenv("KORVANE_KEEP_PNG");
  const std::string pictures = keep != nullptr ? std::string(keep) : m_folder.Path();
  EXPECT_TRUE(korvane::SaveDCAsPng(memory, (pictures + "/dialog_control.png").c_str()));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  UpdateWindow(hDlg);
  EXPECT_TRUE(korvane::SaveWindowAsPng(hDlg, (pictures + "/dialog.png").c_str()));
  // Destroying the dialog has to take the control's window with it.
  dialog.DestroyWindow();
  EXPECT_FALSE(IsWindow(control));
}

TEST_F(OleDialogControls, AProgIdNamesTheControlAndAControlWithoutStateStartsNew) {
  CControlDialog dialog(IDD_OCC_PROGID);
  ASSERT_TRUE(dialog.Create(IDD_OCC_PROGID));
  const HWND control = GetDlgItem(dialog.GetSafeHwnd(), IDC_OCC_CONTROL);
  ASSERT_NE(control, nullptr);
  char text[64];
  GetWindowTextA(control, text, sizeof text);
  // The same default caption as for a control created with no stream.
  EXPECT_STREQ(text, "Control");
  dialog.DestroyWindow();
}

TEST_F(OleDialogControls, AControlCreatedWithADataBindingReportsItFromItsSite) {
  CControlDialog dialog(IDD_OCC_BOUND);
  ASSERT_TRUE(dialog.Create(IDD_OCC_BOUND));
  COleControlSite* site = dialog.m_pCtrlCont->FindItem(IDC_OCC_CONTROL);
  COleControlSite* source = dialog.m_pCtrlCont->FindItem(IDC_OCC_SOURCE);
  ASSERT_NE(site, nullptr);
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(site->GetDataBindings().size(), 1u);
  const COleControlSite::DataBinding& binding = site->GetDataBindings().front();
  // Property 1 is the caption, here tied to the field "Name" of the other control.
  EXPECT_EQ(binding.dispid, 1);
  EXPECT_EQ(binding.nDataSourceID, static_cast<UINT>(IDC_OCC_SOURCE));
  EXPECT_EQ(binding.strField, CString("Name"));
  // The stored id has been resolved to a site pointer. Only the bound control records the link, so
  // the source's own list stays empty.
  EXPECT_EQ(binding.pDataSourceSite, source) << "bound to the data source's site";
  EXPECT_TRUE(source->GetDataBindings().empty());
  // The stream after the binding header holds the control's state.
  char text[64];
  GetWindowTextA(site->GetControlWindow(), text, sizeof text);
  // This differs from the default "Control", so it can only have come from state read past the
  // binding header.
  EXPECT_STREQ(text, "Unnamed");
  dialog.DestroyWindow();
}

TEST_F(OleDialogControls, DamagedOrSurplusStateRefusesTheDialog) {
  // Each template is tried modeless and modal: Create answers FALSE with no window left, while
  // DoModal reports the same failure as -1. The modal try gets a dialog object of its own.
  for (UINT id : {IDD_OCC_BROKEN, IDD_OCC_SURPLUS, IDD_OCC_BAD_BINDING}) {
    CControlDialog dialog(id);
    EXPECT_FALSE(dialog.Create(id)) << id;
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << id;
    CControlDialog modal(id);
    EXPECT_EQ(modal.DoModal(), -1) << id;
  }
}

}  // namespace
