// Interface wrappers and a component's state as a binary string: references
// handed out and released, a state through structured storage in memory,
// property pages that are missing, and the texts the studio writes.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "axl/components/binary_string.h"
#include "axl/components/interface_ptr.h"
#include "platform/ole/storage.h"
#include "platform/user/message_box.h"

namespace KORVANE_FILE_NAMESPACE {

// An object with a view whose references are counted apart from the
// object's own.
class CountedView final : public IUnknown {
 public:
  class View final : public IViewObject {
   public:
    explicit View(CountedView* owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override { return m_owner->QueryInterface(riid, ppv); }
    ULONG AddRef() override { return ++m_owner->viewAddRefs; }
    ULONG Release() override { return ++m_owner->viewReleases; }
    HRESULT Draw(DWORD, LONG, void*, void*, HDC, HDC, LPCRECT, LPCRECT) override { return S_OK; }

   private:
    CountedView* m_owner;
  };

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IViewObject)) {
      *ppv = &m_view;
      m_view.AddRef();
      return S_OK;
    }
    if (IsEqualIID(riid, IID_IUnknown)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++objectAddRefs; }
  ULONG Release() override { return ++objectReleases; }

  int objectAddRefs = 0, objectReleases = 0, viewAddRefs = 0, viewReleases = 0;

 private:
  View m_view{this};
};

TEST(InterfaceWrappers, EveryHandOutIsReleasedOnceWithTheWrapper) {
  CountedView object;
  {
    KcViewObject view(&object);
    ASSERT_TRUE(view.SupportsInterface());
    for (int i = 0; i < 3; ++i) EXPECT_NE(static_cast<IViewObject*>(view), nullptr);
    EXPECT_EQ(view.GetHandOutCount(), 4);
  }
  EXPECT_EQ(object.viewReleases, 4) << "once for the query, three times for the hand-outs";
  EXPECT_EQ(object.viewAddRefs, 4);
  EXPECT_EQ(object.objectReleases, 1);
  EXPECT_EQ(object.objectAddRefs, 1);

  // Without the interface or without an object nothing answers and nothing
  // of the interface is released.
  CountedView plain;
  {
    KcOleContainer container(&plain);
    EXPECT_FALSE(container.SupportsInterface());
    EXPECT_EQ(static_cast<IOleContainer*>(container), nullptr);
    EXPECT_EQ(container.EnumObjects(OLECONTF_EMBEDDINGS, nullptr), E_NOINTERFACE);
    EXPECT_EQ(container.LockContainer(), 0);
    EXPECT_EQ(container.UnLockContainer(), 0);
    KcOleClientSite site(nullptr);
    EXPECT_FALSE(site.ShowObject());
    EXPECT_EQ(site.GetContainer(), nullptr);
    KcOleObject ole(nullptr);
    IOleClientSite* clientSite = nullptr;
    EXPECT_EQ(ole.GetClientSite(&clientSite), E_NOINTERFACE);
    EXPECT_FALSE(KcViewObject(nullptr).UnFreeze());
  }
  EXPECT_EQ(plain.viewReleases, 0);
  EXPECT_EQ(plain.objectReleases, 1);
}

// A container that counts its locks.
class CountingContainer final : public IOleContainer {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IOleContainer) || IsEqualIID(riid, IID_IUnknown)) {
      *ppv = this;
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker**) override { return E_NOTIMPL; }
  HRESULT EnumObjects(DWORD, IEnumUnknown**) override { return E_NOTIMPL; }
  HRESULT LockContainer(BOOL lock) override {
    calls.push_back(lock != FALSE);
    return S_OK;
  }
  std::vector<bool> calls;
};

TEST(InterfaceWrappers, AContainerLockedTwiceIsUnlockedTwiceAtTheEnd) {
  CountingContainer container;
  {
    KcOleContainer wrapper(&container);
    EXPECT_EQ(wrapper.UnLockContainer(), 0);
    EXPECT_TRUE(container.calls.empty()) << "never locked: the container is not called";
    EXPECT_EQ(wrapper.LockContainer(), 1);
    EXPECT_EQ(wrapper.LockContainer(), 2);
  }
  EXPECT_EQ(container.calls, (std::vector<bool>{true, true, false, false}));
}

// A component that keeps one text in the stream "Contents" of its storage.
class TextComponent final : public IDispatch, public IPersistStorage {
 public:
  explicit TextComponent(std::string text) : text(std::move(text)) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *ppv = static_cast<IDispatch*>(this);
    } else if (persists && IsEqualIID(riid, IID_IPersistStorage)) {
      *ppv = static_cast<IPersistStorage*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = CLSID{};
    return S_OK;
  }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT InitNew(IStorage*) override { return S_OK; }
  HRESULT Load(IStorage* storage) override {
    IStream* stream = nullptr;
    HRESULT hr = storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(hr)) return hr;
    char buffer[256];
    ULONG read = 0;
    hr = stream->Read(buffer, sizeof buffer, &read);
    stream->Release();
    text.assign(buffer, read);
    return hr;
  }
  HRESULT Save(IStorage* storage, BOOL) override {
    IStream* stream = nullptr;
    HRESULT hr = storage->CreateStream(u"Contents", STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0, &stream);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = stream->Write(text.data(), static_cast<ULONG>(text.size()), &written);
    stream->Release();
    return hr;
  }
  HRESULT SaveCompleted(IStorage*) override { return S_OK; }
  HRESULT HandsOffStorage() override { return S_OK; }

  std::string text;
  bool persists = true;
};

std::vector<std::string> TemporaryFilesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* folder = opendir(getenv("TMP"))) {
    while (dirent* entry = readdir(folder))
      if (std::string(entry->d_name).rfind(prefix, 0) == 0) names.emplace_back(entry->d_name);
    closedir(folder);
  }
  return names;
}

TEST(ComponentState, ARoundTripThroughStorageInMemory) {
  const std::vector<std::string> before = TemporaryFilesStartingWith("kds");
  TextComponent source("chart settings");
  CString state;
  ASSERT_TRUE(DispatchToData(&source, state));
  EXPECT_GT(state.GetLength(), 0);
  TextComponent target("");
  ASSERT_TRUE(DataToDispatch(state, &target));
  EXPECT_EQ(target.text, "chart settings");
  EXPECT_EQ(TemporaryFilesStartingWith("kds"), before) << "no temporary file";

  CString again;
  ASSERT_TRUE(DispatchToData(&target, again));
  EXPECT_TRUE(AreBinaryStringsEqual(state, again));
  target.text = "changed";
  ASSERT_TRUE(DispatchToData(&target, again));
  EXPECT_FALSE(AreBinaryStringsEqual(state, again));

  EXPECT_FALSE(DataToDispatch(CString(), &target)) << "no document";
  EXPECT_FALSE(DataToDispatch(CString("not a document"), &target));
  target.persists = false;
  CString untouched("kept");
  EXPECT_FALSE(DispatchToData(&target, untouched));
  EXPECT_EQ(untouched, "kept");
  EXPECT_FALSE(DataToDispatch(state, &target));
}

TEST(ComponentState, MissingPropertyPagesAreToldInABox) {
  korvane::MessageBoxRecorder boxes;
  TextComponent component("x");
  EXPECT_FALSE(DoDispatchProperties(&component, "Chart"));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "No property pages for the selected component.");
}

TEST(ComponentState, TextsAndFiles) {
  struct Case {
    const char* text;
    bool value;
  };
  for (const Case& c : {Case{"true", true}, Case{"TRUE", true}, Case{"True", true}, Case{"1", false},
                        Case{"yes", false}, Case{"", false}})
    EXPECT_EQ(StringToBool(c.text), c.value) << c.text;
  CString text;
  FloatToString(2.5f, text);
  EXPECT_EQ(text, "2.50");
  IntToString(-7, text);
  EXPECT_EQ(text, "-7");
  BoolToString(false, text);
  EXPECT_EQ(text, "False");
  EXPECT_FALSE(AreBinaryStringsEqual(CString("ab"), CString("abc")));
  EXPECT_TRUE(AreBinaryStringsEqual(CString("a\0b", 3), CString("a\0b", 3)));
  EXPECT_FALSE(AreBinaryStringsEqual(CString("a\0b", 3), CString("a\0c", 3)));

  const std::string path = std::string(getenv("TMP")) + "/binary_string_test.bin";
  CString data("old"), error;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fclose(file);
  ASSERT_TRUE(FileToBinaryString(path.c_str(), data, error));
  EXPECT_TRUE(data.IsEmpty()) << "an empty file";
  file = std::fopen(path.c_str(), "wb");
  std::fwrite("x\0y", 1, 3, file);
  std::fclose(file);
  ASSERT_TRUE(FileToBinaryString(path.c_str(), data, error));
  EXPECT_EQ(data.GetLength(), 3);
  std::remove(path.c_str());
  EXPECT_FALSE(FileToBinaryString(path.c_str(), data, error));
}

}  // namespace KORVANE_FILE_NAMESPACE
