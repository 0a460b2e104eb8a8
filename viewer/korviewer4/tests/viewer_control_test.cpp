// The viewer control library as a container meets it: korreg registers and
// unregisters it (the class, its ProgIDs, the MIME type and full-page
// activation of ".kor" documents), a control made by ProgID answers its
// dispatch ids by name, its object safety answers the rules of the
// interfaces it exposes; a hosted control opens worlds from paths (through
// KorServer in process), from memory and from web addresses (with the web
// login), passes their libraries through the gate, and reports the worlds it
// cannot open through its ExecError event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "axl/world/display_mgr.h"
#include "axl/world/grid_graph_obj.h"
#include "axl/world/scene_obj.h"
#include "axl/world/world_res.h"
#include "axl/world/wormhole_obj.h"
#include "common/dblink/query_res.h"
#include "datapak/compound_file.h"
#include "datapak/kor_data.h"
#include "datapak/layout_data.h"
#include "datapak/temp_file.h"

#include "helpers/password_scrambler.h"
#include "platform/afx/archive.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/ole/prop_exchange.h"
#include "platform/afx/ole/ole_control.h"
#include "platform/afx/wnd.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/afx/tests/saved_control_state.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/com.h"
#include "platform/ole/object_safety.h"
#include "platform/ole/registration.h"
#include "platform/ole/stream.h"
#include "platform/ole/type_library.h"
#include "platform/inet/tests/support/scripted_http_server.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "resources/sharedres/winext_services.h"
#include "viewer/korviewer4/tests/loopback_korweb.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "viewer/korviewer4/tests/holding_gateway.h"
#include "winext/views/canvas_view.h"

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

  // Its type information comes from the registered library KORVIEWERLib.
  UINT count = 0;
  ASSERT_EQ(control->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(control->GetTypeInfo(0, 0, &info), S_OK);
  BSTR typeName = nullptr;
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &typeName, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(korvane::ole::Utf8FromBstr(typeName), "_DKorViewer");
  SysFreeString(typeName);
  info->Release();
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

// A host window that hears the viewer's ExecError and NavigateComplete
// events.
class CViewerHost : public CWnd {
  DECLARE_EVENTSINK_MAP()
 public:
  void OnExecError(short code, LPCTSTR text) { errors.push_back(std::to_string(code) + " " + text); }
  void OnNavigateComplete(LPCTSTR scene, double, double, double) { shown.push_back(scene); }
  std::vector<std::string> errors;
  std::vector<std::string> shown;
};

BEGIN_EVENTSINK_MAP(CViewerHost, CWnd)
  ON_EVENT(CViewerHost, kViewerId, 1, OnExecError, VTS_I2 VTS_BSTR)
  ON_EVENT(CViewerHost, kViewerId, 3, OnNavigateComplete, VTS_BSTR VTS_R8 VTS_R8 VTS_R8)
END_EVENTSINK_MAP()

// Records the message boxes shown and leaves each its default button.
// Yes/No questions whose text holds `yesTo` are answered Yes.
class BoxRecorder : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    texts.push_back(box.text);
    if (!yesTo.empty() && box.text.find(yesTo) != std::string::npos) return IDYES;
    return std::nullopt;
  }
  std::vector<std::string> texts;
  std::string yesTo;
};

// A viewer control in a visible host window, reporting errors as events.
class HostedViewerControl : public ViewerControl {
 protected:
  void SetUp() override {
    ViewerControl::SetUp();
    // The process's temporary files go to this test's folder (the service
    // keeps the folder it was first given, which an earlier test removed).
    ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath()));
    ASSERT_EQ(Korreg("register"), 0);
    ASSERT_TRUE(AfxOleInit());
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
    const RECT rect = {0, 0, 600, 400};
    ASSERT_TRUE(m_container.CreateControl(nullptr, CLSID_KorViewer, "viewer", WS_VISIBLE, rect, kViewerId, nullptr,
                                          FALSE, nullptr, &m_site));
    ASSERT_NE(m_site, nullptr);
    m_site->SetProperty(dispidReportErrors, VT_BOOL, FALSE);
  }
  void TearDown() override {
    m_container.DestroyAll();
    m_host.DestroyWindow();
    Korreg("unregister");
    CoUninitialize();  // AfxOleInit's
    ViewerControl::TearDown();
  }

  CString WorldName() {
    CString name;
    m_site->GetProperty(dispidWorldName, VT_BSTR, &name);
    return name;
  }
  // Sets WorldName; the ExecError events and message boxes it caused.
  std::vector<std::string> Open(const std::string& name) {
    m_host.errors.clear();
    m_boxes.texts.clear();
    m_site->SetProperty(dispidWorldName, VT_BSTR, name.c_str());
    return m_host.errors;
  }

  BoxRecorder m_boxes;
  korvane::ScopedModalResponder m_responder{m_boxes};
  CViewerHost m_host;
  COleControlContainer m_container{&m_host};
  COleControlSite* m_site = nullptr;
};

TEST_F(HostedViewerControl, ReportsAWorldItCannotOpenAndForgetsItsName) {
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
    const std::vector<std::string> errors = Open(entry.name);
    ASSERT_EQ(errors.size(), 1u) << entry.name;
    EXPECT_EQ(errors[0], "11 Error: Failed to load '" + entry.reported + "'");
    ASSERT_FALSE(m_boxes.texts.empty());
    EXPECT_EQ(m_boxes.texts[0], "Korvane World '" + missing + "' not found");
    EXPECT_TRUE(WorldName().IsEmpty());
  }
  // A name of one quote alone stays as it is (and names nothing).
  EXPECT_EQ(Open("'").size(), 1u);
}

TEST_F(HostedViewerControl, KeepsItsPropertiesInASetOfVersionFour) {
  m_site->SetProperty(dispidShowToolBar, VT_BOOL, FALSE);
  m_site->SetProperty(dispidNavigationMode, VT_I2, 2);
  short mode = 0;
  m_site->GetProperty(dispidNavigationMode, VT_I2, &mode);
  EXPECT_EQ(mode, 2);
  const std::string bytes = korvane::test::SavedControlState(m_site->GetControlUnknown());
  const auto set = korvane::afx::ControlPropertySet::Read(
      std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(set.has_value());
  EXPECT_EQ(set->version, static_cast<DWORD>(MAKELONG(0, 4)));
  std::vector<std::string> names;
  for (const auto& [name, value] : set->properties) names.push_back(name.GetString());
  // The stock border style first; the navigation mode is not kept.
  EXPECT_EQ(names, (std::vector<std::string>{"BorderStyle", "ShowToolBar", "ShowSceneTabs", "WorldName",
                                             "ReportErrors"}));
  ASSERT_NE(set->Find("ShowToolBar"), nullptr);
  EXPECT_EQ(std::get<BOOL>(*set->Find("ShowToolBar")), FALSE);
  EXPECT_EQ(std::get<BOOL>(*set->Find("ReportErrors")), FALSE);
}

TEST_F(HostedViewerControl, TakesADataProviderOnlyAsAComponent) {
  const auto attach = [this](VARIANT provider, LONG type, const char* name) {
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidAttachDataProvider, DISPATCH_METHOD, VT_BOOL, &result,
                         reinterpret_cast<const BYTE*>(VTS_VARIANT VTS_I4 VTS_BSTR), &provider, type, name);
    return result;
  };
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 0x1234;
  VARIANT empty;
  VariantInit(&empty);
  // A number holds no object.
  EXPECT_EQ(attach(number, 0, "Mine"), FALSE);
  // No provider of type 21, or the name "NOPOPUPS", only turns the context
  // menu off.
  EXPECT_EQ(attach(empty, 21, ""), TRUE);
  EXPECT_EQ(attach(number, 0, "NOPOPUPS"), TRUE);
  // A component without the provider interface is refused.
  VARIANT component;
  VariantInit(&component);
  component.vt = VT_UNKNOWN;
  component.punkVal = m_site->GetControlUnknown();
  EXPECT_EQ(attach(component, 0, "Mine"), FALSE);
  EXPECT_EQ(attach(component, 0, "Default Provider"), TRUE);
}

// Pumps the thread's messages (the control's 100 ms timer among them) for
// the time given or until `done` holds.
template <typename Done>
void PumpUntil(Done done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG message;
  while (!done() && GetTickCount() - start < milliseconds) {
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    Sleep(10);
  }
}

TEST_F(HostedViewerControl, AHiddenControlOpensAtItsFirstVisibleTickUnlessStopped) {
  const std::string missing = m_folder.Path() + "/later.kor";
  for (const bool stop : {false, true}) {
    const HWND window = m_site->GetControlWindow();
    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(Open(missing).empty()) << "a hidden control waits";
    EXPECT_EQ(WorldName(), CString(missing.c_str()));
    if (stop) m_site->InvokeHelper(dispidStop, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
    ShowWindow(window, SW_SHOW);
    PumpUntil([this] { return !m_host.errors.empty(); }, stop ? 500 : 3000);
    if (stop) {
      EXPECT_TRUE(m_host.errors.empty()) << "after Stop nothing opens";
    } else {
      ASSERT_EQ(m_host.errors.size(), 1u);
      EXPECT_EQ(m_host.errors[0], "11 Error: Failed to load '" + missing + "'");
    }
  }
}

// The sample world's files (korworld orders), from which the tests put
// together published worlds of their own.
class WorldFixtures : public HostedViewerControl {
 protected:
  void SetUp() override {
    HostedViewerControl::SetUp();
    const std::string sample = korscope_test::ProcessSample::Path();
    ASSERT_FALSE(sample.empty());
    m_parts = sample + "/worlds/w/demo/";
    const std::string server = std::string(KORVANE_BINARY_DIR) + "/bin/korreg register '" +
                               std::string(KORVANE_BINARY_DIR) + "/bin/libkorserver.so'";
    ASSERT_EQ(std::system(server.c_str()), 0);
  }

  // A published world of the sample's parts, each entry named as given
  // (entry name, part file).
  std::string World(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string path = m_folder.Path() + "/" + name;
    KcCompoundFile file(path.c_str());
    bool ok = file.OpenForWrite() && file.WriteHeader("RIRIRAVI", 0x0200);
    for (const auto& [entry, part] : entries) {
      std::ifstream in(m_parts + part, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ok = ok && !bytes.empty() && file.WriteStream(entry.c_str(), CString(bytes.data(), static_cast<int>(bytes.size())));
    }
    EXPECT_TRUE(ok && file.Close()) << name;
    return path;
  }

  std::string m_parts;
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(WorldFixtures, ShowsAWorldHandedInMemoryFromAFileOfItsOwnAndRemovesIt) {
  const std::string world = FileBytes(World("memory.kor", {{"demo.kwa", "demo.kwa"}, {"demo.gbl", "demo.gbl"}}));
  CKorData holder;
  ASSERT_TRUE(holder.SetData(1, nullptr, 0, world.data(), static_cast<LONG>(world.size())));
  void* block = nullptr;
  LONG length = 0;
  ASSERT_TRUE(holder.GetDataBuffer(block, length));
  CLayoutData layout(block, length);
  const auto display = [&] {
    m_host.errors.clear();
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidDisplayWorld, DISPATCH_METHOD, VT_BOOL, &result, reinterpret_cast<const BYTE*>(VTS_PI4),
                         reinterpret_cast<LONG*>(&layout));
    return result;
  };
  ASSERT_EQ(display(), TRUE);
  EXPECT_TRUE(m_host.errors.empty());
  const std::string first = WorldName().GetString();
  EXPECT_EQ(std::filesystem::path(first).filename().string().rfind("korinternal", 0), 0u) << first;
  EXPECT_EQ(std::filesystem::path(first).extension(), ".kor");
  EXPECT_EQ(FileBytes(first), world);
  struct stat status {};
  ASSERT_EQ(stat(first.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // Every call writes a new file; the one before goes at the next opening.
  ASSERT_EQ(display(), TRUE);
  const std::string second = WorldName().GetString();
  EXPECT_NE(second, first);
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
  // And the last one goes with the control.
  m_container.DestroyAll();
  m_site = nullptr;
  EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(WorldFixtures, OpenATwoTierWorldThroughKorServerAndRefuseBrokenOnes) {
  const std::pair<std::string, std::string> kAccess{"demo.kwa", "demo.kwa"}, kGlobals{"demo.gbl", "demo.gbl"},
      kScene{"Scene1.scn", "Scene1.scn"}, kQuery{"FirstOrders.qry", "FirstOrders.qry"},
      kBadImage{"logo.img", "logo.png"};
  const struct {
    const char* file;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* box;  // the first message, or null for an opening that works
  } kCases[] = {
      {"two tier.kor", {kAccess, kGlobals, kScene, kQuery}, nullptr},
      // A world that names no data server of its own opens only from a web
      // address.
      {"three tier.kor", {kGlobals, kScene}, "This world was published for 3-tier Internet operation"},
      // A local world that needs no data server.
      {"jov.kor", {{"JOV_KOR1.kwa", "demo.kwa"}, kGlobals, kScene}, nullptr},
      {"no globals.kor", {kAccess, kScene}, "Error: Unknown file format"},
      {"bad image.kor", {kAccess, kGlobals, kBadImage}, "Unable to read stock image 'logo': invalid or corrupt file"},
  };
  for (const auto& entry : kCases) {
    const std::string path = World(entry.file, entry.entries);
    const std::vector<std::string> errors = Open(path);
    if (entry.box == nullptr) {
      EXPECT_TRUE(errors.empty()) << entry.file << ": " << (errors.empty() ? "" : errors[0]);
      EXPECT_TRUE(m_boxes.texts.empty()) << entry.file << ": " << (m_boxes.texts.empty() ? "" : m_boxes.texts[0]);
      EXPECT_EQ(WorldName(), CString(path.c_str()));
      // The scene now runs: what its queries report comes later, and is not
      // the next world's.
      PumpUntil([] { return false; }, 500);
    } else {
      ASSERT_EQ(errors.size(), 1u) << entry.file << ": " << errors.back();
      EXPECT_EQ(errors[0], "11 Error: Failed to load '" + path + "'");
      ASSERT_FALSE(m_boxes.texts.empty()) << entry.file;
      EXPECT_NE(m_boxes.texts[0].find(entry.box), std::string::npos) << m_boxes.texts[0];
      EXPECT_TRUE(WorldName().IsEmpty());
    }
  }
}


TEST_F(WorldFixtures, ALibraryOfAWorldLoadsOnlyOnceAcceptedAndNeverOutsideTheUsersFolder) {
  // The libraries travel as a world's entries; the test puts their bytes
  // among the sample's parts.
  const std::string xfl = std::string(KORVANE_BINARY_DIR) + "/bin/axl-xfl/";
  std::filesystem::copy_file(xfl + "full.xfl", m_parts + "full.xfl.bin");
  std::filesystem::copy_file(xfl + "partial.xfl", m_parts + "partial.xfl.bin");
  const std::pair<std::string, std::string> kAccess{"demo.kwa", "demo.kwa"}, kGlobals{"demo.gbl", "demo.gbl"};
  const std::string userFolder = m_folder.Path() + "/libraries/";
  const std::string refused = "Unable to load Korvane extension library ";
  const auto world = [&](const char* file, const char* entry, const char* part) {
    return World(file, {kAccess, kGlobals, {entry, part}});
  };

  // Not accepted (a headless box answers No): refused, the world opens.
  EXPECT_TRUE(Open(world("w1.kor", "first.xfl", "full.xfl.bin")).empty());
  ASSERT_EQ(m_boxes.texts.size(), 2u);
  EXPECT_NE(m_boxes.texts[0].find("SHA-256: "), std::string::npos);
  EXPECT_EQ(m_boxes.texts[1], refused + "'first'");

  // A name that leaves the user's folder is refused before any question.
  EXPECT_TRUE(Open(world("w2.kor", "../escape.xfl", "full.xfl.bin")).empty());
  EXPECT_EQ(m_boxes.texts, std::vector<std::string>{refused + "'../escape'"});
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/escape.xfl"));

  // Accepted: written to the user's folder and loaded; a world bringing it
  // again asks nothing (it is loaded).
  m_boxes.yesTo = "Load the library?";
  EXPECT_TRUE(Open(world("w3.kor", "first.xfl", "full.xfl.bin")).empty());
  EXPECT_EQ(m_boxes.texts.size(), 1u);
  EXPECT_EQ(FileBytes(userFolder + "first.xfl"), FileBytes(xfl + "full.xfl"));
  m_boxes.yesTo.clear();
  EXPECT_TRUE(Open(world("w4.kor", "first.xfl", "full.xfl.bin")).empty());
  EXPECT_TRUE(m_boxes.texts.empty());

  // The same accepted bytes under a name whose file is already there:
  // identical, loaded without a word; different, the user is asked (1200),
  // and No leaves the file and the library alone.
  std::filesystem::copy_file(xfl + "full.xfl", userFolder + "same.xfl");
  EXPECT_TRUE(Open(world("w5.kor", "same.xfl", "full.xfl.bin")).empty());
  EXPECT_TRUE(m_boxes.texts.empty()) << m_boxes.texts[0];
  std::filesystem::copy_file(xfl + "partial.xfl", userFolder + "other.xfl");
  EXPECT_TRUE(Open(world("w6.kor", "other.xfl", "full.xfl.bin")).empty());
  ASSERT_EQ(m_boxes.texts.size(), 1u);
  EXPECT_NE(m_boxes.texts[0].find("already exists on this"), std::string::npos);
  EXPECT_EQ(FileBytes(userFolder + "other.xfl"), FileBytes(xfl + "partial.xfl"));
}

TEST_F(WorldFixtures, OpensAWorldFromTheWorldWebServer) {
  korscope_test::LoopbackKorweb korweb(korscope_test::ProcessSample::Path());
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  // The published world holds the globals only: it opens from its address
  // (a download into a temporary file, removed after) and not from a path.
  const std::string address = korweb.Origin() + "/w/demo.kor";
  const std::vector<std::string> errors = Open(address);
  std::string boxes;
  for (const std::string& text : m_boxes.texts) boxes += text + "\n";
  EXPECT_TRUE(errors.empty()) << errors[0] << "\nboxes: " << boxes << "korweb: " << korweb.Log();
  EXPECT_TRUE(m_boxes.texts.empty()) << boxes;
  EXPECT_EQ(WorldName(), CString(address.c_str()));
  for (const auto& entry : std::filesystem::directory_iterator(getenv("TMP")))
    EXPECT_NE(entry.path().filename().string().rfind("~kkor", 0), 0u) << entry.path();

  const std::string missing = korweb.Origin() + "/w/nothing.kor";
  ASSERT_EQ(Open(missing).size(), 1u);
  // The control's error says why.
  EXPECT_EQ(m_host.errors[0], "11 Error: Failed to load '" + missing + "':\nthe server answered 404: Not found");
  EXPECT_TRUE(WorldName().IsEmpty());
}

// The lines of korweb's log of requests of the type.
size_t CountRequests(const std::string& log, const std::string& type) {
  const std::string line = " /w/kserver " + type + " ";
  size_t count = 0;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
  return count;
}

TEST_F(WorldFixtures, FetchesTheInitialSceneTheWorldFileLacksOnceAndShowsIt) {
  korscope_test::LoopbackKorweb korweb(korscope_test::ProcessSample::Path(), true);
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  m_host.shown.clear();
  EXPECT_TRUE(Open(korweb.Origin() + "/w/demo.kor").empty());
  // The file holds the globals only: the initial scene comes from korweb
  // and is shown when it arrives.
  PumpUntil([this] { return !m_host.shown.empty(); }, 20000);
  ASSERT_EQ(m_host.shown, std::vector<std::string>{"Scene1"}) << korweb.Log();
  EXPECT_EQ(CountRequests(korweb.Log(), "Scene"), 1u) << korweb.Log();
  short entries = -1;
  BOOL back = TRUE;
  m_site->InvokeHelper(dispidCanGoBack, DISPATCH_METHOD, VT_BOOL, &back, reinterpret_cast<const BYTE*>(VTS_PI2),
                       &entries);
  EXPECT_EQ(entries, 0) << "the first scene leaves nothing behind";

  // Navigate to the shown scene only moves: no event, no request.
  BOOL result = FALSE;
  m_site->InvokeHelper(dispidNavigate, DISPATCH_METHOD, VT_BOOL, &result,
                       reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), "scene1", 1.0, 1.0, 2.0);
  EXPECT_EQ(result, TRUE);
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(m_host.shown.size(), 1u);
  EXPECT_EQ(CountRequests(korweb.Log(), "Scene"), 1u);

  // A scene korweb does not have: one request, korweb's text shown, the
  // view stays.
  m_site->InvokeHelper(dispidNavigate, DISPATCH_METHOD, VT_BOOL, &result,
                       reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), "Nowhere", 0.0, 0.0, 1.0);
  EXPECT_EQ(result, TRUE) << "the fetch started";
  PumpUntil([this] { return !m_boxes.texts.empty(); }, 20000);
  EXPECT_EQ(m_boxes.texts, std::vector<std::string>{"Scene: No such scene"});
  EXPECT_EQ(CountRequests(korweb.Log(), "Scene"), 2u);
  EXPECT_EQ(m_host.shown.size(), 1u);
}

// The text of a form field of an "application/x-www-form-urlencoded" body.
std::string FormField(const std::string& body, const std::string& name) {
  const std::string key = name + "=";
  size_t at = body.rfind(key, 0) == 0 ? 0 : body.find("&" + key);
  if (at == std::string::npos) return "<none>";
  at += body[at] == '&' ? key.size() + 1 : key.size();
  std::string text;
  for (size_t i = at; i < body.size() && body[i] != '&'; ++i) {
    if (body[i] == '+') {
      text += ' ';
    } else if (body[i] == '%' && i + 2 < body.size()) {
      text += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      text += body[i];
    }
  }
  return text;
}

// The user's answers to the world login dialog: a name and password, then OK;
// once refused, Cancel.
class LoginAnswers : public BoxRecorder {
 public:
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    if (dialog.templateId != IDD_WORLD_LOGIN) return std::nullopt;
    korvane::DialogAnswer answer;
    if (dialog.round > 0) {
      answer.button = IDCANCEL;
      return answer;
    }
    answer.values = {korvane::DialogControlValue::Text(IDC_WORLD_LOGIN_USER, "ann"),
                     korvane::DialogControlValue::Text(IDC_WORLD_LOGIN_PASSWORD, "s3cret word")};
    answer.button = IDOK;
    return answer;
  }
};

TEST_F(WorldFixtures, LogsInToTheWorldWebServerWithThePasswordInTheBodyOnly) {
  // The sample's globals, asking for a login.
  KcGlobalRes globals;
  {
    const std::string bytes = FileBytes(m_parts + "demo.gbl");
    CMemFile memory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
    CArchive ar(&memory, CArchive::load);
    globals.Serialize(ar);
  }
  globals.SetPromptLogin(true);
  CMemFile written;
  {
    CArchive ar(&written, CArchive::store);
    globals.Serialize(ar);
  }
  const ULONGLONG length = written.GetLength();
  BYTE* data = written.Detach();
  {
    std::ofstream(m_parts + "login.gbl", std::ios::binary).write(reinterpret_cast<const char*>(data), length);
  }
  free(data);
  const std::string world = FileBytes(World("login.kor", {{"login.gbl", "login.gbl"}}));

  LoginAnswers answers;
  korvane::ScopedModalResponder responder(answers);
  korvane::testing::ScriptedHttpServer server;
  const std::string address = server.Origin() + "/w/login.kor";
  // Accepted: korweb's session token comes in a header.
  server.Reply({200, world});
  server.Reply({200, "", {{"Korvane-SessionId", "7f3a"}}});
  const std::vector<std::string> accepted = Open(address);
  EXPECT_TRUE(accepted.empty()) << accepted[0];
  EXPECT_EQ(WorldName(), CString(address.c_str()));
  const std::vector<korvane::testing::LoggedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/w/login.kor");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].target, "/w/kserver?ReqType=Login&WorldName=login");
  EXPECT_EQ(FormField(requests[1].body, "UserName"), "ann");
  CString password = FormField(requests[1].body, "Password").c_str();
  EXPECT_NE(password, CString("s3cret word"));
  ASSERT_TRUE(UnscramblePassword(password));
  EXPECT_EQ(password, CString("s3cret word"));

  // The world's file lacks its initial scene: its fetch ends (unanswered)
  // before the next opening.
  PumpUntil(
      [&] {
        for (const auto& request : server.Requests())
          if (request.target.find("ReqType=Scene") != std::string::npos) return true;
        return false;
      },
      10000);
  PumpUntil([] { return false; }, 500);
  answers.texts.clear();

  // Refused: the dialog says why, the user cancels, the opening fails.
  server.ClearLog();
  server.Reply({200, world});
  server.Reply({401, "no"});
  const std::vector<std::string> errors = Open(address);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "11 Error: Failed to load '" + address + "'");
  EXPECT_EQ(answers.texts, std::vector<std::string>{"Failed to log in:  unrecognized user name or password"});
  for (const auto& request : server.Requests()) EXPECT_EQ(request.target.find("Password"), std::string::npos);
}

// A wormhole without a window that notes how it was answered: "arrived"
// (a scene came, though no window can show it) or the failure's text.
class AnsweredWormhole : public KcWormholeObj {
 public:
  explicit AnsweredWormhole(const char* sceneName) : KcWormholeObj("Hole", nullptr, sceneName, nullptr) {}
  void OnSceneAvailable(KcSceneObj*, int) override { answers.push_back("scene"); }
  void OnSceneUnAvailable(int, const CString& message) override {
    answers.push_back(message.IsEmpty() ? "arrived" : message.GetString());
  }
  std::vector<std::string> answers;
};

// The view of the hosted control as the run-time world's display manager.
KcDisplayMgr* ViewOf(COleControlSite* site) {
  const HWND frame = ::GetWindow(site->GetControlWindow(), GW_CHILD);
  return dynamic_cast<KcDisplayMgr*>(CWnd::FromHandlePermanent(::GetDlgItem(::GetDlgItem(frame, 0xE900), 0xE900)));
}

TEST_F(WorldFixtures, WormholesOnOneSceneShareItsFetch) {
  korscope_test::LoopbackKorweb korweb(korscope_test::ProcessSample::Path(), true);
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  m_host.shown.clear();
  ASSERT_TRUE(Open(korweb.Origin() + "/w/demo.kor").empty());
  PumpUntil([this] { return !m_host.shown.empty(); }, 20000);
  ASSERT_EQ(m_host.shown, std::vector<std::string>{"Scene1"}) << korweb.Log();
  KcDisplayMgr* view = ViewOf(m_site);
  ASSERT_NE(view, nullptr);
  // korweb's log file may hold the requests of an earlier test's korweb.
  const size_t fetches = CountRequests(korweb.Log(), "Scene");

  // Three wormholes ask for a scene the file lacks; the third gives up
  // at once. One fetch answers the other two; the one that gave up hears
  // nothing.
  auto* first = new AnsweredWormhole("Customers");
  auto* second = new AnsweredWormhole("Customers");
  auto* leaving = new AnsweredWormhole("Customers");
  ASSERT_TRUE(view->RequestWormholeScene("Customers", first, 1));
  ASSERT_TRUE(view->RequestWormholeScene("Customers", second, 2));
  ASSERT_TRUE(view->RequestWormholeScene("Customers", leaving, 3));
  view->CancelSceneRequest(leaving, 3);
  PumpUntil([&] { return !first->answers.empty() && !second->answers.empty(); }, 20000);
  EXPECT_EQ(first->answers, std::vector<std::string>{"arrived"});
  EXPECT_EQ(second->answers, std::vector<std::string>{"arrived"});
  EXPECT_TRUE(leaving->answers.empty());
  EXPECT_EQ(CountRequests(korweb.Log(), "Scene"), fetches + 1) << "Customers once";
  // A later one is answered from the arrived scene.
  auto* later = new AnsweredWormhole("Customers");
  ASSERT_TRUE(view->RequestWormholeScene("Customers", later, 4));
  PumpUntil([&] { return !later->answers.empty(); }, 5000);
  EXPECT_EQ(later->answers, std::vector<std::string>{"arrived"});
  // A scene korweb lacks: the portal gets the server's text.
  auto* nowhere = new AnsweredWormhole("Nowhere");
  ASSERT_TRUE(view->RequestWormholeScene("Nowhere", nowhere, 5));
  PumpUntil([&] { return !nowhere->answers.empty(); }, 20000);
  EXPECT_EQ(nowhere->answers, std::vector<std::string>{"No such scene"});
  EXPECT_EQ(CountRequests(korweb.Log(), "Scene"), fetches + 2);
  for (AnsweredWormhole* wormhole : {first, second, leaving, later, nowhere}) wormhole->Release();
}

TEST_F(WorldFixtures, ANewNavigationReplacesTheOneWaitingForItsScene) {
  korscope_test::LoopbackKorweb korweb(korscope_test::ProcessSample::Path(), true);
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  m_host.shown.clear();
  ASSERT_TRUE(Open(korweb.Origin() + "/w/demo.kor").empty());
  PumpUntil([this] { return !m_host.shown.empty(); }, 20000);
  ASSERT_EQ(m_host.shown, std::vector<std::string>{"Scene1"}) << korweb.Log();
  const auto navigate = [this](const char* scene) {
    BOOL result = FALSE;
    m_site->InvokeHelper(dispidNavigate, DISPATCH_METHOD, VT_BOOL, &result,
                         reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), scene, 0.0, 0.0, 1.0);
    return result;
  };
  // Customers is on its way when Nowhere is asked for: Customers is never
  // shown, whenever it comes; Nowhere's failure is told.
  EXPECT_EQ(navigate("Customers"), TRUE);
  EXPECT_EQ(navigate("Nowhere"), TRUE);
  PumpUntil([this] { return !m_boxes.texts.empty(); }, 20000);
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(m_boxes.texts, std::vector<std::string>{"Scene: No such scene"});
  EXPECT_EQ(m_host.shown, std::vector<std::string>{"Scene1"});
  // Asked for again, twice while on its way (two clicks on a drill-down
  // bar), it is shown: the second request is not lost with the fetch the
  // first one's replacement cancelled.
  EXPECT_EQ(navigate("Customers"), TRUE);
  EXPECT_EQ(navigate("Customers"), TRUE);
  PumpUntil([this] { return m_host.shown.size() > 1; }, 20000);
  EXPECT_EQ(m_host.shown, (std::vector<std::string>{"Scene1", "Customers"}));
}

// The sample's scene table, as the hosted control's view shows it.
KcGridGraphObj* ShownTable(COleControlSite* site) {
  auto* view = dynamic_cast<KcCanvasView*>(dynamic_cast<CWnd*>(ViewOf(site)));
  if (view == nullptr || view->GetCanvas() == nullptr) return nullptr;
  // The display list holds the scene object.
  const KcGraphicObjDLP& objects = view->GetCanvas()->GetDisplayList()->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    auto* scene = dynamic_cast<KcSceneObj*>(objects.GetNext(position));
    if (auto* table = scene != nullptr ? dynamic_cast<KcGridGraphObj*>(scene->GetChildObj("Table")) : nullptr)
      return table;
  }
  return nullptr;
}

// The table's data rows (its rows but the heading).
int TableRows(COleControlSite* site) {
  KcGridGraphObj* table = ShownTable(site);
  std::vector<KcGraphicObj*> rows;
  return table == nullptr ? -1 : table->GetRowSet(rows) - 1;
}

bool Busy(COleControlSite* site) {
  BOOL busy = FALSE;
  site->InvokeHelper(dispidBusy, DISPATCH_METHOD, VT_BOOL, &busy, nullptr);
  return busy != FALSE;
}

// The dark (text) pixels of the picture's upper and lower halves, the
// middle rows left out.
std::pair<int, int> DarkPixels(const std::string& path) {
  CBitmap picture;
  picture.Attach(korvane::LoadImageFile(path.c_str(), nullptr));
  BITMAP size = {};
  if (picture.m_hObject == nullptr || picture.GetBitmap(&size) == 0) return {-1, -1};
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CGdiObject* old = dc.SelectObject(&picture);
  std::pair<int, int> dark{0, 0};
  for (int y = 0; y < size.bmHeight; ++y) {
    if (std::abs(y - size.bmHeight / 2) < 8) continue;
    for (int x = 0; x < size.bmWidth; ++x) {
      const COLORREF pixel = dc.GetPixel(x, y);
      if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 100)
        ++(y < size.bmHeight / 2 ? dark.first : dark.second);
    }
  }
  dc.SelectObject(old);
  return dark;
}

TEST_F(WorldFixtures, AStreamedTableGrowsWhenItsHeldPacketComesAndBusyEndsWithIt) {
  // The sample's worlds with a first-orders query of 250 rows: packets of
  // 100, 100 and 50.
  const std::string sample = korscope_test::ProcessSample::Path();
  const std::string served = m_folder.Path() + "/served";
  std::filesystem::create_directories(served);
  std::filesystem::copy(sample + "/worlds", served + "/worlds", std::filesystem::copy_options::recursive);
  auto* query = new KcQueryRes("FirstOrders", "Demo", nullptr,
                               "SELECT OrderId, Customer, Amount FROM Orders ORDER BY OrderId LIMIT 250", nullptr,
                               nullptr, false, -1, "");
  CString error;
  ASSERT_TRUE(query->WriteFile((served + "/worlds/w/demo/FirstOrders.qry").c_str(), &error)) << error;
  query->Release();
  korscope_test::LoopbackKorweb korweb(served, true);
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  // The gateway holds the third packet.
  korviewer4_test::HoldingGateway gateway(korweb.Origin(), "ReqType=NextPacket", 3);
  ASSERT_FALSE(gateway.Origin().empty());

  m_host.shown.clear();
  ASSERT_TRUE(Open(gateway.Origin() + "/w/demo.kor").empty());
  PumpUntil([&] { return gateway.Holding() && TableRows(m_site) == 200; }, 30000);
  ASSERT_TRUE(gateway.Holding()) << korweb.Log();
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(TableRows(m_site), 200);
  EXPECT_TRUE(Busy(m_site)) << "the query waits for its packet";

  // The view centred where the 200th row ends (the table lays its rows out
  // again as they come): rows above, nothing below while the packet waits.
  // The pitch between rows 199 and 200 goes to `pitch`.
  const auto picture = [&](const char* name, double& pitch) {
    std::vector<KcGraphicObj*> rows;
    KcGridGraphObj* table = ShownTable(m_site);
    if (table == nullptr || table->GetRowSet(rows) < 201) return std::pair{-1, -1};
    const KcWPoint last = rows[200]->GetCenterPoint(), before = rows[199]->GetCenterPoint();
    pitch = before.y - last.y;
    const KcWPoint end(last.x, last.y + (last.y - before.y) / 2);
    auto* view = dynamic_cast<KcCanvasView*>(dynamic_cast<CWnd*>(ViewOf(m_site)));
    KcWPoint inches;
    view->GetCanvas()->WorldPointToInches(&end, &inches, true);
    BOOL moved = FALSE;
    m_site->InvokeHelper(dispidNavigate, DISPATCH_METHOD, VT_BOOL, &moved,
                         reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), "Scene1", inches.x, inches.y,
                         1.0);
    EXPECT_EQ(moved, TRUE);
    PumpUntil([] { return false; }, 300);
    ::InvalidateRect(view->GetSafeHwnd(), nullptr, TRUE);
    ::UpdateWindow(view->GetSafeHwnd());
    const std::string written = std::string(KORVANE_BINARY_DIR) + "/" + name;
    EXPECT_TRUE(korvane::SaveWindowAsPng(view->GetSafeHwnd(), written.c_str()));
    return DarkPixels(written);
  };
  double heldPitch = 0, releasedPitch = 0;
  const auto [heldAbove, heldBelow] = picture("korviewer_stream_held.png", heldPitch);
  EXPECT_GT(heldAbove, 200) << "the rows' text";
  EXPECT_EQ(heldBelow, 0) << "no rows past the 200th";

  gateway.Release();
  PumpUntil([&] { return TableRows(m_site) == 250 && !Busy(m_site); }, 30000);
  EXPECT_EQ(TableRows(m_site), 250);
  EXPECT_FALSE(Busy(m_site));
  const auto [endAbove, endBelow] = picture("korviewer_stream_released.png", releasedPitch);
  EXPECT_GT(endAbove, 200);
  EXPECT_GT(endBelow, 200) << "the last 50 rows";
  // The view moved between the two pictures; the rows keep their pitch.
  EXPECT_GT(heldPitch, 0);
  EXPECT_DOUBLE_EQ(releasedPitch, heldPitch) << "the table keeps its row pitch when the stream ends";
  EXPECT_EQ(gateway.Matched(), 3) << "the third packet was the last";
  EXPECT_TRUE(m_host.errors.empty());
}

}  // namespace KORVANE_FILE_NAMESPACE
