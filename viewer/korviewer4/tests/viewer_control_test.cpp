// The viewer control library as a container meets it: korreg registers and
// unregisters it (the class, its ProgIDs, the MIME type and full-page
// activation of ".kor" documents), a control made by ProgID answers its
// dispatch ids by name, its object safety answers the rules of the
// interfaces it exposes, and a hosted control reports the worlds it cannot
// open through its ExecError event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/ole/ole_control.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/com.h"
#include "platform/ole/object_safety.h"
#include "platform/ole/registration.h"
#include "viewer/korviewer4/korviewer_ids.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ole::ClassesRootText;

const std::string kModule = std::string(KORVANE_BINARY_DIR) + "/bin/libkorviewer4.so";
const std::string kClassKey = "CLSID\\{FAACE315-0959-11D3-8A9F-00C04F79B3E9}";
const std::string kMimeKey = "MIME\\Database\\Content Type\\application/x-korvane-plugin";

int Korreg(const std::string& command) {
  const std::string line = std::string(KORVANE_BINARY_DIR) + "/bin/korreg " + command + " '" + kModule + "'";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ValueText(HKEY root, const std::string& key, const char* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<no key>";
  char buffer[256] = {};
  DWORD size = sizeof buffer;
  const LSTATUS status = RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(opened);
  return status == ERROR_SUCCESS ? buffer : "<no value>";
}

class ViewerControl : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override { CoUninitialize(); }

  // A control made by its version-independent ProgID, as its IDispatch.
  IDispatch* Make() {
    CLSID clsid{};
    if (CLSIDFromProgID(u"KorViewer.KorViewerCtrl", &clsid) != S_OK) return nullptr;
    IDispatch* control = nullptr;
    if (CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&control)) !=
        S_OK)
      return nullptr;
    return control;
  }

  korvane::test::ScopedTestFolder m_folder;
};

TEST_F(ViewerControl, KorregWritesTheClassTheMimeTypeAndFullPageActivation) {
  ASSERT_EQ(Korreg("register"), 0);
  const std::string clsid = "{FAACE315-0959-11D3-8A9F-00C04F79B3E9}";
  EXPECT_TRUE(ClassesRootText(kClassKey + "\\Control").has_value());
  EXPECT_TRUE(ClassesRootText(kClassKey + "\\EnableFullPage\\.kor").has_value());
  EXPECT_EQ(ClassesRootText(kClassKey + "\\MiscStatus").value_or(""), "131473");
  EXPECT_EQ(ClassesRootText("KorViewer.KorViewerCtrl\\CLSID").value_or(""), clsid);
  EXPECT_EQ(ClassesRootText("KorViewer.KorViewerCtrl\\CurVer").value_or(""), "KorViewer.KorViewerCtrl.4");
  EXPECT_EQ(ClassesRootText("KorViewer.KorViewerCtrl.4\\CLSID").value_or(""), clsid);
  EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, kMimeKey, "Extension"), ".kor");
  EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, kMimeKey, "CLSID"), clsid);
  EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, ".kor", "Content Type"), "application/x-korvane-plugin");
  const std::string machineMime = "SOFTWARE\\Classes\\" + kMimeKey;
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, machineMime, "Extension"), ".kor");
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, machineMime, "CLSID"), clsid);
  // Both classes carry their type names from the shared resource library.
  EXPECT_EQ(ClassesRootText(kClassKey).value_or(""), "KorViewer4 Control");
  EXPECT_EQ(ClassesRootText("CLSID\\{FAACE316-0959-11D3-8A9F-00C04F79B3E9}").value_or(""), "KorViewer4 Property Page");

  // Unregistering takes the MIME type from the classes root only.
  ASSERT_EQ(Korreg("unregister"), 0);
  EXPECT_FALSE(ClassesRootText(kClassKey + "\\Control").has_value());
  EXPECT_FALSE(ClassesRootText("KorViewer.KorViewerCtrl.4\\CLSID").has_value());
  EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, kMimeKey, "Extension"), "<no key>");
  EXPECT_EQ(ValueText(HKEY_CLASSES_ROOT, ".kor", "Content Type"), "<no value>");
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, machineMime, "Extension"), ".kor");
}

TEST_F(ViewerControl, MadeByProgIdAnswersItsDispatchIdsByName) {
  ASSERT_EQ(Korreg("register"), 0);
  IDispatch* control = Make();
  ASSERT_NE(control, nullptr);
  const struct {
    const char16_t* name;
    DISPID id;
  } kCases[] = {{u"ShowToolBar", 1},       {u"ShowSceneTabs", 2},      {u"WorldName", 3},
                {u"ReportErrors", 4},      {u"NavigationMode", 5},     {u"SetParameter", 6},
                {u"GetParameter", 7},      {u"Stop", 8},               {u"Busy", 9},
                {u"Navigate", 10},         {u"GetViewpoint", 13},      {u"GoBack", 21},
                {u"GoForward", 22},        {u"SetWorldName", 30},      {u"SetNavigationMode", 32},
                {u"SetBorderStyle", 34},   {u"PrintScene", 37},        {u"DisplayWorld", 40},
                {u"AttachDataProvider", 41}, {u"BorderStyle", -504},   {u"Refresh", -550},
                {u"AboutBox", -552}};
  for (const auto& entry : kCases) {
    LPOLESTR name = const_cast<LPOLESTR>(entry.name);
    DISPID id = 0;
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, entry.id);
  }
  LPOLESTR unknown = const_cast<LPOLESTR>(u"Explode");
  DISPID id = 0;
  EXPECT_EQ(control->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);

  // Properties answer their defaults before the control has a window.
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{};
  ASSERT_EQ(control->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  VariantClear(&result);
  control->Release();
  ASSERT_EQ(Korreg("unregister"), 0);
}

TEST_F(ViewerControl, TellsItsSafetyForTheInterfacesItExposes) {
  ASSERT_EQ(Korreg("register"), 0);
  IDispatch* control = Make();
  ASSERT_NE(control, nullptr);
  IObjectSafety* safety = nullptr;
  ASSERT_EQ(control->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)), S_OK);
  DWORD supported = 0, enabled = 0;
  ASSERT_EQ(safety->GetInterfaceSafetyOptions(IID_IPersistStreamInit, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, 3u);
  EXPECT_EQ(enabled, 2u);
  ASSERT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, 3u);
  EXPECT_EQ(enabled, 1u);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, nullptr, &enabled), E_POINTER);
  // An interface the control does not expose.
  const IID kNotExposed = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(kNotExposed, &supported, &enabled), E_NOINTERFACE);

  const struct {
    const IID* iid;
    DWORD mask, enabled;
    HRESULT expected;
  } kSettings[] = {{&IID_IDispatch, 1, 1, S_OK},           {&IID_IDispatch, 3, 3, E_FAIL},
                   {&IID_IDispatch, 2, 2, E_FAIL},         {&IID_IDispatch, 0, 0, S_OK},
                   {&IID_IPersistStreamInit, 2, 2, S_OK},  {&IID_IPersistStreamInit, 1, 1, E_FAIL},
                   {&kNotExposed, 1, 1, E_FAIL},           {&kNotExposed, 0, 0, S_OK}};
  for (const auto& setting : kSettings)
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(*setting.iid, setting.mask, setting.enabled), setting.expected)
        << setting.mask << "/" << setting.enabled;
  safety->Release();
  control->Release();
  ASSERT_EQ(Korreg("unregister"), 0);
}

constexpr UINT kViewerId = 300;

// A host window that hears the viewer's ExecError event.
class CViewerHost : public CWnd {
  DECLARE_EVENTSINK_MAP()
 public:
  void OnExecError(short code, LPCTSTR text) { errors.push_back(std::to_string(code) + " " + text); }
  std::vector<std::string> errors;
};

BEGIN_EVENTSINK_MAP(CViewerHost, CWnd)
  ON_EVENT(CViewerHost, kViewerId, 1, OnExecError, VTS_I2 VTS_BSTR)
END_EVENTSINK_MAP()

TEST_F(ViewerControl, ReportsAWorldItCannotOpenAndForgetsItsName) {
  ASSERT_EQ(Korreg("register"), 0);
  ASSERT_TRUE(AfxOleInit());
  CViewerHost host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
  {
    COleControlContainer container(&host);
    COleControlSite* site = nullptr;
    const RECT rect = {0, 0, 600, 400};
    ASSERT_TRUE(container.CreateControl(nullptr, CLSID_KorViewer, "viewer", WS_VISIBLE, rect, kViewerId, nullptr,
                                        FALSE, nullptr, &site));
    ASSERT_NE(site, nullptr);
    site->SetProperty(dispidReportErrors, VT_BOOL, FALSE);
    const std::string missing = m_folder.Path() + "/missing world.kor";
    const struct {
      std::string name;
      std::string reported;
    } kCases[] = {
        {missing, missing},
        // White space and a pair of quotes around the name go.
        {"  '" + missing + "' ", missing},
        {" \"" + missing + "\"", missing},
    };
    for (const auto& entry : kCases) {
      host.errors.clear();
      site->SetProperty(dispidWorldName, VT_BSTR, entry.name.c_str());
      ASSERT_EQ(host.errors.size(), 1u) << entry.name;
      EXPECT_EQ(host.errors[0], "11 Error: Failed to load '" + entry.reported + "'");
      CString name;
      site->GetProperty(dispidWorldName, VT_BSTR, &name);
      EXPECT_TRUE(name.IsEmpty());
    }
    // A name of one quote alone stays as it is.
    host.errors.clear();
    site->SetProperty(dispidWorldName, VT_BSTR, "'");
    EXPECT_EQ(host.errors.size(), 1u);
    container.DestroyAll();
  }
  host.DestroyWindow();
  ASSERT_EQ(Korreg("unregister"), 0);
}

}  // namespace KORVANE_FILE_NAMESPACE
