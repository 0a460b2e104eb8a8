/*
 * Drives one font object through its IFont, connection point and automation interfaces, so that a
 * change made through one is seen through the others. The object starts as 12 point bold italic,
 * is resized through IDispatch while a sink listens, and is then cloned and compared. The sink
 * lives on the stack, so it has to be unadvised before the test ends, and its count must be back
 * at 1 by then.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ole/font.h"

namespace KORVANE_FILE_NAMESPACE {

// Starts with one reference that stands for the stack variable. Release only counts down and never
// deletes, so the final count shows whether the connection point gave back what it took.
class SizeSink final : public IPropertyNotifySink {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyNotifySink)) {
      *ppv = static_cast<IPropertyNotifySink*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT OnChanged(DISPID id) override {
    changed.push_back(id);
    return S_OK;
  }
  HRESULT OnRequestEdit(DISPID) override { return S_OK; }
  std::atomic<ULONG> refs{1};
  std::vector<DISPID> changed;
};

TEST(FontObject, MakesItsGdiFontAndAnswersAutomation) {
  std::u16string face = u"DejaVu Sans";
  FONTDESC description = {sizeof(FONTDESC), face.data(), {}, FW_BOLD, DEFAULT_CHARSET, TRUE, FALSE, FALSE};
  // A CY holds ten-thousandths, so 12 points are 12 * 10000 = 120000.
  description.cySize.int64 = 120000;  // 12 points
  IFont* font = nullptr;
  ASSERT_EQ(OleCreateFontIndirect(&description, IID_IFont, reinterpret_cast<void**>(&font)), S_OK);
  BOOL bold = FALSE;
  ASSERT_EQ(font->get_Bold(&bold), S_OK);
  EXPECT_TRUE(bold);

  HFONT handle = nullptr;
  ASSERT_EQ(font->get_hFont(&handle), S_OK);
  LOGFONTA logical{};
  ASSERT_NE(GetObjectA(handle, sizeof logical, &logical), 0);
  // 12 * 96 / 72 = 16; the minus sign makes lfHeight a character height rather than a cell height.
  EXPECT_EQ(logical.lfHeight, -16);  // 12 points at 96 pixels an inch
  EXPECT_EQ(logical.lfWeight, FW_BOLD);
  EXPECT_EQ(logical.lfItalic, 1);
  EXPECT_STREQ(logical.lfFaceName, "DejaVu Sans");

  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(font->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  IConnectionPoint* point = nullptr;
  ASSERT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, &point), S_OK);
  SizeSink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

  // The automation face: Size (2) as a currency of points.
  IDispatch* disp = nullptr;
  ASSERT_EQ(font->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&disp)), S_OK);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R8;
  value.dblVal = 10.5;
  DISPID put = DISPID_PROPERTYPUT;
  // A property put passes its new value as a named argument with the id DISPID_PROPERTYPUT, hence
  // one argument and one name.
  DISPPARAMS params = {&value, &put, 1, 1};
  ASSERT_EQ(disp->Invoke(DISPID_FONT_SIZE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
  CY size{};
  font->get_Size(&size);
  EXPECT_EQ(size.int64, 105000);
  EXPECT_EQ(sink.changed, std::vector<DISPID>{DISPID_FONT_SIZE});
  ASSERT_EQ(font->get_hFont(&handle), S_OK);  // made again
  GetObjectA(handle, sizeof logical, &logical);
  // 10.5 * 96 / 72 = 14, read from the handle fetched after the change.
  EXPECT_EQ(logical.lfHeight, -14);

  // params still points at value, so the next Invoke sends -1 without being rebuilt.
  value.dblVal = -1;
  EXCEPINFO excep = {};
  EXPECT_EQ(disp->Invoke(DISPID_FONT_SIZE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &excep, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(excep.scode, CTL_E_INVALIDPROPERTYVALUE);
  korvane::ole::ClearExcepInfo(&excep);

  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VARIANT name;
  VariantInit(&name);
  ASSERT_EQ(disp->Invoke(DISPID_FONT_NAME, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &name, nullptr, nullptr), S_OK);
  EXPECT_EQ(korvane::ole::Utf8FromBstr(name.bstrVal), "DejaVu Sans");
  VariantClear(&name);

  IFont* copy = nullptr;
  ASSERT_EQ(font->Clone(&copy), S_OK);
  EXPECT_EQ(font->IsEqual(copy), S_OK);
  copy->put_Italic(FALSE);
  // The original stays italic, so the clone must hold its own state.
  EXPECT_EQ(font->IsEqual(copy), S_FALSE);
  copy->Release();

  ASSERT_EQ(point->Unadvise(cookie), S_OK);
  point->Release();
  container->Release();
  disp->Release();
  font->Release();
  EXPECT_EQ(sink.refs, 1u);
}

}  // namespace
