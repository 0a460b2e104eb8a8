// The modal property frame over a page component registered in the process:
// the page edits the objects given, shows in the frame, and is applied by
// OK but not by Cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/ole/property_frame.h"
#include "platform/ole/static_class_factory.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "platform/user/window.h"

namespace KORVANE_FILE_NAMESPACE {

// The same id is used to register the factory and to list the page, which is how the frame finds
// it.
const CLSID kPageClass = {0x5A1E0001, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};

// Written by the page and read by the test after the frame has closed. It is separate from the
// page because the page deletes itself on its last release.
struct PageLog {
  ULONG objects = 0;
  bool activated = false;
  bool shown = false;
  int applied = 0;
  bool siteGone = false;
  HWND parent = nullptr;
};

// A page on the heap that draws nothing and records what the frame asks of it. It starts with one
// reference, held by whoever created it.
class TestPage final : public IPropertyPage {
 public:
  explicit TestPage(PageLog& log) : m_log(log) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyPage)) {
      *ppv = static_cast<IPropertyPage*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }

  HRESULT SetPageSite(IPropertyPageSite* site) override {
    if (site == nullptr) m_log.siteGone = true;
    m_site = site;
    return S_OK;
  }
  HRESULT Activate(HWND parent, LPCRECT, BOOL) override {
    m_log.activated = true;
    m_log.parent = parent;
    // The page's change, as a user's edit would report it.
    if (m_site != nullptr) m_site->OnStatusChange(PROPPAGESTATUS_DIRTY);
    return S_OK;
  }
  HRESULT Deactivate() override { return S_OK; }
  HRESULT GetPageInfo(PROPPAGEINFO* info) override {
    // The caller frees the title with CoTaskMemFree, so it cannot be a literal. The size counts
    // the terminator: 8 characters of 2 bytes, 16 in all.
    info->pszTitle = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof(u"General")));
    std::copy(std::begin(u"General"), std::end(u"General"), info->pszTitle);
    info->size = SIZE{200, 120};
    return S_OK;
  }
  HRESULT SetObjects(ULONG count, IUnknown**) override {
    // Keeps the count of the latest call, so a final call with no objects leaves 0.
    m_log.objects = count;
    return S_OK;
  }
  HRESULT Show(UINT command) override {
    // Once set it stays set, so hiding the page on closing does not erase that it was shown.
    m_log.shown = m_log.shown || command == SW_SHOW;
    return S_OK;
  }
  HRESULT Move(LPCRECT) override { return S_OK; }
  // S_OK means dirty, whatever was applied before.
  HRESULT IsPageDirty() override { return S_OK; }
  HRESULT Apply() override {
    ++m_log.applied;
    return S_OK;
  }
  HRESULT Help(LPCOLESTR) override { return E_NOTIMPL; }
  // S_FALSE tells the frame that the page did not use the message.
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }

 private:
  PageLog& m_log;
  IPropertyPageSite* m_site = nullptr;
  std::atomic<ULONG> m_refs{1};
};

// Answers a modal dialog with a fixed button in place of a user, so the frame returns without
// waiting for input. It keeps the titles so that the test can tell which dialogs were asked about.
class PressButton : public korvane::ModalResponder {
 public:
  explicit PressButton(int button) : m_button(button) {}
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    titles.push_back(dialog.title);
    korvane::DialogAnswer answer;
    answer.button = m_button;
    return answer;
  }
  std::vector<std::string> titles;

 private:
  int m_button;
};

TEST(PropertyFrame, OkAppliesThePagesAndCancelDoesNot) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  PageLog log;
  std::atomic<long> locks{0};
  korvane::ole::StaticClassFactory factory(locks, [&log](IUnknown*, REFIID riid, void** ppv) {
    // The page starts with one reference and QueryInterface adds the caller's, so the Release
    // leaves just that one. If the interface is refused, the same Release deletes the page.
    auto* page = new TestPage(log);
    const HRESULT hr = page->QueryInterface(riid, ppv);
    page->Release();
    return hr;
  });
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kPageClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);

  // The page only counts its objects, so any IUnknown will do, and the factory is at hand.
  IUnknown* object = &factory;
  CLSID pages[] = {kPageClass};
  {
    PressButton ok(IDOK);
    // Declared after the responder it refers to, so it is destroyed first.
    korvane::ScopedModalResponder scope(ok);
    ASSERT_EQ(OleCreatePropertyFrame(nullptr, 10, 10, u"Chart Properties", 1, &object, 1, pages, 2048, 0, nullptr),
              S_OK);
    EXPECT_EQ(ok.titles, std::vector<std::string>{"Chart Properties"});
  }
  EXPECT_EQ(log.objects, 0u) << "the page let the objects go";
  EXPECT_TRUE(log.activated);
  EXPECT_NE(log.parent, nullptr);
  EXPECT_TRUE(log.shown);
  EXPECT_EQ(log.applied, 1);
  EXPECT_TRUE(log.siteGone);

  // Assigns into the same variable, so the reference captured by the factory stays valid for the
  // second frame.
  log = PageLog();
  {
    PressButton cancel(IDCANCEL);
    korvane::ScopedModalResponder scope(cancel);
    ASSERT_EQ(OleCreatePropertyFrame(nullptr, 10, 10, u"Chart Properties", 1, &object, 1, pages, 2048, 0, nullptr),
              S_OK);
  }
  // Shows that the page did run and report a change, so the zero below is due to Cancel.
  EXPECT_TRUE(log.activated);
  EXPECT_EQ(log.applied, 0);

  // An object count of zero is refused even though a pointer is given.
  EXPECT_EQ(OleCreatePropertyFrame(nullptr, 0, 0, u"x", 0, &object, 1, pages, 0, 0, nullptr), E_INVALIDARG);
  CLSID missing[] = {{0x5A1E0002, 0, 0, {0}}};
  EXPECT_EQ(OleCreatePropertyFrame(nullptr, 0, 0, u"x", 1, &object, 1, missing, 0, 0, nullptr), REGDB_E_CLASSNOTREG);
  // The registration refers to a factory on the stack, so it is revoked while that is still alive
  // and before COM is shut down.
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

}  // namespace KORVANE_FILE_NAMESPACE
