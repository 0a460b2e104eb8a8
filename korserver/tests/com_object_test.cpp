// Objects of the server made alone and inside an outer object.
#include <gtest/gtest.h>

#include "korserver/com_object.h"
#include "korserver/korserver_interfaces.h"
#include "korserver/module_state.h"

namespace KORVANE_FILE_NAMESPACE {

// A small object of the server's kind.
class KcTestFile final : public korserver::KcComObject<IRequestFile, IID_IRequestFile> {
 public:
  HRESULT get_FileName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetFormat(tagFILEFORMAT*) override { return E_NOTIMPL; }
  HRESULT HasExpired(long*) override { return E_NOTIMPL; }
  HRESULT Touch() override { return S_OK; }
};

// An outer object that counts its references and passes IRequestFile on to
// the object inside it.
struct Outer : IUnknown {
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    return inner->QueryInterface(riid, ppv);
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  IUnknown* inner = nullptr;
  ULONG refs = 1;
};

TEST(ServerObjects, AggregateInsideAnOuterObject) {
  const long before = korserver::ModuleLockCount().load();
  Outer outer;
  IRequestFile* file = nullptr;
  EXPECT_EQ(KcTestFile::CreateInstance<KcTestFile>(&outer, IID_IRequestFile, reinterpret_cast<void**>(&file)),
            CLASS_E_NOAGGREGATION);
  ASSERT_EQ(KcTestFile::CreateInstance<KcTestFile>(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)),
            S_OK);
  EXPECT_EQ(korserver::ModuleLockCount().load(), before + 1);
  // Asked through the outer object, the interface counts on the outer one.
  ASSERT_EQ(outer.QueryInterface(IID_IRequestFile, reinterpret_cast<void**>(&file)), S_OK);
  EXPECT_EQ(outer.refs, 2u);
  IUnknown* identity = nullptr;
  ASSERT_EQ(file->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  identity->Release();
  IUnknown* marshal = nullptr;
  ASSERT_EQ(file->QueryInterface(IID_IMarshal, reinterpret_cast<void**>(&marshal)), S_OK);
  marshal->Release();
  file->Release();
  EXPECT_EQ(outer.refs, 1u);
  // The inner unknown alone ends the object.
  outer.inner->Release();
  EXPECT_EQ(korserver::ModuleLockCount().load(), before);
}

TEST(ServerObjects, StandAloneObjectsAreTheirOwnIdentity) {
  IRequestFile* file = nullptr;
  ASSERT_EQ(KcTestFile::CreateInstance<KcTestFile>(nullptr, IID_IRequestFile, reinterpret_cast<void**>(&file)), S_OK);
  IUnknown* identity = nullptr;
  ASSERT_EQ(file->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(file));
  identity->Release();
  EXPECT_EQ(file->Release(), 0u);
}

}  // namespace
