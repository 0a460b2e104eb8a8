#include <gtest/gtest.h>

#include <cstring>

#include "platform/ole/com_ptr.h"
#include "platform/ole/stream.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::ole::ComCheck;
using korvane::ole::ComError;
using korvane::ole::ComPtr;

// An interface that names its id, as typed wrappers' interfaces do.
inline constexpr IID kCountedIid = {0x6A1E0001, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
struct ICounted : IUnknown {
  static constexpr const IID& kIid = kCountedIid;
};

class Counted final : public ICounted {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, kCountedIid)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = static_cast<ICounted*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  ULONG refs = 1;
};

TEST(ComPtr, CountsItsReferenceAndTakesOutParametersOver) {
  Counted object;
  {
    ComPtr<ICounted> held(&object);
    EXPECT_EQ(object.refs, 2u);
    ComPtr<ICounted> copy = held;
    EXPECT_EQ(object.refs, 3u);
    ComPtr<ICounted> moved = std::move(copy);
    EXPECT_EQ(object.refs, 3u);
    EXPECT_FALSE(copy);
    ComPtr<ICounted> asked;
    EXPECT_EQ(asked.QueryFrom(&object, kCountedIid), S_OK);
    EXPECT_EQ(object.refs, 4u);
    // An out parameter's reference is taken over, the old one released.
    object.AddRef();
    *&asked = &object;
    EXPECT_EQ(object.refs, 4u);
  }
  EXPECT_EQ(object.refs, 1u);

  ComPtr<IStream> none;
  EXPECT_EQ(none.QueryFrom(&object, IID_IStream), E_NOINTERFACE);
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_EQ(none.QueryFrom(nullptr, IID_IStream), E_POINTER);
}

TEST(ComPtr, RaisesTheResultAndTheInterfaceOfAFailure) {
  EXPECT_NO_THROW(ComCheck(S_FALSE, IID_IStream));
  try {
    ComCheck(E_NOTIMPL, IID_IStream);
    FAIL() << "no error raised";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Error(), E_NOTIMPL);
    EXPECT_TRUE(IsEqualIID(error.GUID(), IID_IStream));
    EXPECT_STREQ(error.what(), "Component error 0x80004001");
  }
  // An empty pointer raises E_POINTER with the interface's own id.
  ComPtr<ICounted> empty;
  try {
    empty->AddRef();
    FAIL() << "no error raised";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Error(), E_POINTER);
    EXPECT_TRUE(IsEqualIID(error.GUID(), kCountedIid));
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
