// Monikers of files and web addresses, and bind contexts: the names they
// give back, which addresses are web addresses, equality by kind and name,
// and the references a bind context keeps for its bound objects.
#include <gtest/gtest.h>

#include <string>

#include "platform/ole/com.h"
#include "platform/ole/moniker.h"

namespace KORVANE_FILE_NAMESPACE {

// An object that only counts its references.
class CountedObject : public IUnknown {
 public:
  // Answers no interface at all, so a bind context can use it only as a plain IUnknown.
  HRESULT QueryInterface(REFIID, void** ppvObject) override {
    *ppvObject = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  // Does not delete at zero, because the objects live on the test's stack.
  ULONG Release() override { return --references; }
  ULONG references = 1;
};

// Copies the name before freeing it, since GetDisplayName hands over a task-allocated string. A
// failure becomes a marker text that matches none of the expected names.
std::u16string DisplayName(IMoniker* moniker) {
  LPOLESTR name = nullptr;
  if (FAILED(moniker->GetDisplayName(nullptr, nullptr, &name))) return u"<failed>";
  std::u16string text = name;
  CoTaskMemFree(name);
  return text;
}

TEST(Monikers, WebAddressesNeedASchemeAndGiveTheirNameBack) {
  struct Case {
    const char16_t* address;
    HRESULT result;
  };
  // A scheme has to start with a letter and may hold a plus sign. ":x" has an empty scheme and
  // "1http" starts with a digit, so both are refused. The space in "a b.kor" must come back
  // unescaped.
  const Case cases[] = {
      {u"http://www.example.com/w/demo.kor", S_OK},
      {u"https://host:8443/a b.kor", S_OK},
      {u"file:///tmp/demo.kor", S_OK},
      {u"svn+ssh://host/x", S_OK},
      {u"www.example.com/w/demo.kor", MK_E_SYNTAX},
      {u"/tmp/demo.kor", MK_E_SYNTAX},
      {u":x", MK_E_SYNTAX},
      {u"1http://host/", MK_E_SYNTAX},
      {u"", MK_E_SYNTAX},
  };
  for (const Case& c : cases) {
    IMoniker* moniker = nullptr;
    const HRESULT result = CreateURLMonikerEx(nullptr, c.address, &moniker, 0);
    // Narrows the address character by character for the failure message, which is enough as the
    // cases are ASCII.
    EXPECT_EQ(result, c.result) << std::string(c.address, c.address + std::char_traits<char16_t>::length(c.address));
    if (SUCCEEDED(result)) {
      EXPECT_EQ(DisplayName(moniker), c.address);
      moniker->Release();
    } else {
      EXPECT_EQ(moniker, nullptr);
    }
  }
  IMoniker* context = nullptr;
  ASSERT_EQ(CreateFileMoniker(u"/tmp", &context), S_OK);
  IMoniker* relative = nullptr;
  // A URL moniker is not resolved against a context moniker here: a non-null context is refused
  // even when the address is complete.
  EXPECT_EQ(CreateURLMonikerEx(context, u"http://host/", &relative, 0), E_INVALIDARG);
  EXPECT_EQ(CreateFileMoniker(u"", &relative), E_INVALIDARG);
  LPOLESTR name = nullptr;
  // A moniker to the left is refused as well, and the name must stay null.
  EXPECT_EQ(context->GetDisplayName(nullptr, context, &name), E_INVALIDARG);
  EXPECT_EQ(name, nullptr);
  context->Release();
}

TEST(Monikers, AreEqualByKindAndName) {
  IMoniker *file = nullptr, *sameFile = nullptr, *otherFile = nullptr, *url = nullptr;
  ASSERT_EQ(CreateFileMoniker(u"file:a.kor", &file), S_OK);
  ASSERT_EQ(CreateFileMoniker(u"file:a.kor", &sameFile), S_OK);
  ASSERT_EQ(CreateFileMoniker(u"file:b.kor", &otherFile), S_OK);
  // Has the same text as the file monikers, so only the kind can tell them apart.
  ASSERT_EQ(CreateURLMonikerEx(nullptr, u"file:a.kor", &url, 0), S_OK);
  EXPECT_EQ(file->IsEqual(sameFile), S_OK);
  EXPECT_EQ(file->IsEqual(otherFile), S_FALSE);
  EXPECT_EQ(file->IsEqual(url), S_FALSE) << "a web address is no file of the same text";
  for (IMoniker* moniker : {file, sameFile, otherFile, url}) moniker->Release();
}

TEST(BindContexts, KeepTheirBoundObjectsUntilTheyAreLetGo) {
  IBindCtx* context = nullptr;
  EXPECT_EQ(CreateBindCtx(1, &context), E_INVALIDARG);
  ASSERT_EQ(CreateBindCtx(0, &context), S_OK);
  CountedObject first, second;
  ASSERT_EQ(context->RegisterObjectBound(&first), S_OK);
  ASSERT_EQ(context->RegisterObjectBound(&second), S_OK);
  // One reference is the test's own and one is the context's.
  EXPECT_EQ(first.references, 2u);
  EXPECT_EQ(context->RevokeObjectBound(&first), S_OK);
  EXPECT_EQ(first.references, 1u);
  // The first revoke removed the entry, so a second finds nothing and must not release again.
  EXPECT_EQ(context->RevokeObjectBound(&first), MK_E_NOTBOUND);
  ASSERT_EQ(context->RegisterObjectBound(&first), S_OK);
  EXPECT_EQ(context->ReleaseBoundObjects(), S_OK);
  EXPECT_EQ(first.references, 1u);
  EXPECT_EQ(second.references, 1u);
  // ReleaseBoundObjects empties the context but leaves it usable, so an object can be bound again.
  ASSERT_EQ(context->RegisterObjectBound(&second), S_OK);
  // Drops the last reference while second is still bound, so the destructor has to release it.
  context->Release();
  EXPECT_EQ(second.references, 1u) << "the context's end lets its objects go";
}

}  // namespace
