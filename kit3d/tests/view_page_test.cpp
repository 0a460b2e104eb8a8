// The kit's View property page: every control names it, it shows the first
// object's view and mouse mode and puts its edits back into the objects,
// refuses a number that does not read, and runs in the property frame; and
// the widgets' state, which carries the view, through a storage.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit3d/clock_control.h"
#include "kit3d/kit3d.h"
#include "kit3d/legend_control.h"
#include "kit3d/text_control.h"
#include "kit3d/view_page.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/storage.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "platform/user/window.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::kit3d::ViewSettings;
using korvane::ole::ComPtr;

// Exercises the View property page from both ends: its edits and combos are driven through dialog
// messages, and the effect is read from the control that the page was given. One test hosts the
// page directly with a counting site, another lets the property frame host it while a responder
// types and presses a button. The rest read and write the settings without a page, or pass them
// through a storage in memory. Most tests start from a new legend, whose reference the returned
// ComPtr owns.
ComPtr<IDualLegend> NewLegend() {
  ComPtr<IDualLegend> legend;
  EXPECT_EQ(korvane::kit3d::CreateLegendControl(IID_IDualLegend, reinterpret_cast<void**>(&legend)), S_OK);
  return legend;
}

// A page's site that counts what the page tells it.
class CountingSite final : public IPropertyPageSite {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyPageSite) ? this : nullptr;
    return *ppv != nullptr ? S_OK : E_NOINTERFACE;
  }
  // Fixed counts, because the site lives on the test's stack and is never deleted by a Release. A
  // page that holds it must be given a null site before it goes out of scope.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  // Counts the reports that carry the dirty flag; it never goes down, so it tells that the page
  // spoke, not whether it is dirty now.
  HRESULT OnStatusChange(DWORD flags) override {
    dirty += (flags & PROPPAGESTATUS_DIRTY) != 0 ? 1 : 0;
    return S_OK;
  }
  HRESULT GetLocaleID(LCID* id) override {
    *id = 0;
    return S_OK;
  }
  // The out pointer is cleared even though the call fails, so the caller is not left with a stray
  // value.
  HRESULT GetPageContainer(IUnknown** unknown) override {
    *unknown = nullptr;
    return E_NOTIMPL;
  }
  // S_FALSE tells the page that the site did not handle the key.
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }

  int dirty = 0;
};

// Text beyond 63 characters is cut, and the zeroed buffer makes a missing control read as an empty
// string.
std::string ItemText(HWND page, int id) {
  char text[64] = {};
  GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

// The page's dialog: the child of the parent that holds the rotation edit.
HWND PageWindow(HWND parent) {
  // Looks one level down only, and GetDlgItem finds direct children, so the edit must sit directly
  // on the page.
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgItem(child, korvane::kit3d::kViewRotationEdit) != nullptr) return child;
  return nullptr;
}

TEST(Kit3DViewPage, EveryControlNamesTheViewPage) {
  // Raw pointers, each owning one reference that the end of the loop gives back.
  IUnknown* controls[4] = {};
  ASSERT_EQ(korvane::kit3d::CreateChartControl(IID_IUnknown, reinterpret_cast<void**>(&controls[0])), S_OK);
  ASSERT_EQ(korvane::kit3d::CreateLegendControl(IID_IUnknown, reinterpret_cast<void**>(&controls[1])), S_OK);
  ASSERT_EQ(korvane::kit3d::CreateTextControl(IID_IUnknown, reinterpret_cast<void**>(&controls[2])), S_OK);
  ASSERT_EQ(korvane::kit3d::CreateClockControl(IID_IUnknown, reinterpret_cast<void**>(&controls[3])), S_OK);
  for (IUnknown* control : controls) {
    ComPtr<ISpecifyPropertyPages> specify;
    ASSERT_EQ(specify.QueryFrom(control, IID_ISpecifyPropertyPages), S_OK);
    CAUUID pages{0, nullptr};
    ASSERT_EQ(specify->GetPages(&pages), S_OK);
    // Checked before the first element is read.
    ASSERT_EQ(pages.cElems, 1u);
    EXPECT_TRUE(IsEqualGUID(pages.pElems[0], CLSID_N3dViewPage));
    // The caller owns the array that GetPages allocates.
    CoTaskMemFree(pages.pElems);
    // The settings read from each kind and written back.
    ViewSettings settings;
    ASSERT_TRUE(korvane::kit3d::ReadViewSettings(control, settings));
    // Two fields change, but the whole structure is compared below, so the untouched ones must
    // survive the round trip too.
    settings.rotation = 12.5f;
    settings.mouseMode = 3;
    ASSERT_TRUE(korvane::kit3d::WriteViewSettings(control, settings));
    ViewSettings again;
    ASSERT_TRUE(korvane::kit3d::ReadViewSettings(control, again));
    EXPECT_EQ(again, settings);
    // The specify pointer still holds its own reference, so the control lives until the end of
    // this pass.
    control->Release();
  }
  ViewSettings none;
  EXPECT_FALSE(korvane::kit3d::ReadViewSettings(nullptr, none));
}

TEST(Kit3DViewPage, ThePageShowsTheViewAndPutsItsEditsBack) {
  ComPtr<IDualLegend> legend = NewLegend();
  legend->Get3DView()->PutRotation(30);
  legend->Get3DView()->PutZoom(1.234f);
  legend->Get3DView()->PutProjectionType(1);
  legend->GetEventManager()->PutMouseMode(2);

  ComPtr<IPropertyPage> page;
  ASSERT_EQ(korvane::kit3d::CreateViewPage(IID_IPropertyPage, reinterpret_cast<void**>(&page)), S_OK);
  // Declared after the page and so destroyed before it, which is why the page must drop it at the
  // end of the test.
  CountingSite site;
  page->SetPageSite(&site);
  IUnknown* objects[] = {legend.Get()};
  // The objects come before Activate, so that the page has values to show when its window appears.
  ASSERT_EQ(page->SetObjects(1, objects), S_OK);
  PROPPAGEINFO info{};
  ASSERT_EQ(page->GetPageInfo(&info), S_OK);
  EXPECT_EQ(std::u16string(info.pszTitle), u"View");
  EXPECT_GT(info.size.cx, 100);
  // The title belongs to the caller; the comparison above worked on a copy.
  CoTaskMemFree(info.pszTitle);

  HWND parent =
      CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  RECT area{0, 0, 300, 200};
  ASSERT_EQ(page->Activate(parent, &area, TRUE), S_OK);
  HWND window = PageWindow(parent);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ItemText(window, korvane::kit3d::kViewRotationEdit), "30.00");
  // Edits show two decimals, so 1.234 reads 1.23.
  EXPECT_EQ(ItemText(window, korvane::kit3d::kViewZoomEdit), "1.23");
  // The combo's index is the property's value itself: projection 1 and mouse mode 2 select items 1
  // and 2.
  EXPECT_EQ(SendDlgItemMessageA(window, korvane::kit3d::kViewProjectionCombo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendDlgItemMessageA(window, korvane::kit3d::kViewMouseModeCombo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendDlgItemMessageA(window, korvane::kit3d::kViewMouseModeCombo, CB_GETCOUNT, 0, 0), 5);
  // Setting an edit's text sends a change notification, so the page has to tell its own filling
  // from the user's typing.
  EXPECT_EQ(page->IsPageDirty(), S_FALSE) << "showing the values changes nothing";
  EXPECT_EQ(site.dirty, 0);

  // The blanks around the number must be accepted; Apply reads 45.
  SetDlgItemTextA(window, korvane::kit3d::kViewRotationEdit, " 45 ");
  EXPECT_EQ(page->IsPageDirty(), S_OK);
  EXPECT_GT(site.dirty, 0);
  // CB_SETCURSEL sends no selection notification. The edit above has already made the page dirty,
  // and Apply takes the combo's current item.
  SendDlgItemMessageA(window, korvane::kit3d::kViewProjectionCombo, CB_SETCURSEL, 0, 0);
  ASSERT_EQ(page->Apply(), S_OK);
  EXPECT_EQ(legend->Get3DView()->GetRotation(), 45.0f);
  EXPECT_EQ(legend->Get3DView()->GetProjectionType(), 0);
  EXPECT_EQ(legend->GetEventManager()->GetMouseMode(), 2) << "kept";
  EXPECT_EQ(page->IsPageDirty(), S_FALSE);

  // Not a number: nothing applied, the page stays dirty.
  SetDlgItemTextA(window, korvane::kit3d::kViewElevationEdit, "12x");
  // The text begins with a number, but all of it must read as one; taking just the 12 would change
  // the elevation from the 20 it still has.
  EXPECT_EQ(page->Apply(), E_FAIL);
  EXPECT_EQ(legend->Get3DView()->GetElevation(), 20.0f);
  EXPECT_EQ(page->IsPageDirty(), S_OK);
  // The focus moves to the field that was refused.
  EXPECT_EQ(GetFocus(), GetDlgItem(window, korvane::kit3d::kViewElevationEdit));

  // The page gives up its window before the parent is destroyed, then its objects, then the site
  // on the stack.
  page->Deactivate();
  page->SetObjects(0, nullptr);
  page->SetPageSite(nullptr);
  DestroyWindow(parent);
}

// Answers the frame: the rotation typed into the page, then the button.
class TypeRotation : public korvane::ModalResponder {
 public:
  TypeRotation(std::string text, int button) : m_text(std::move(text)), m_button(button) {}
  // Runs while the frame is open. The old text is kept in shown before the new one replaces it; if
  // no page is found, shown stays empty and the test's comparison fails.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    // Collecting each title lets the test see that exactly one dialog opened.
    captions.push_back(dialog.title);
    HWND page = PageWindow(dialog.window);
    if (page != nullptr) {
      shown = ItemText(page, korvane::kit3d::kViewRotationEdit);
      SetDlgItemTextA(page, korvane::kit3d::kViewRotationEdit, m_text.c_str());
    }
    korvane::DialogAnswer answer;
    answer.button = m_button;
    return answer;
  }
  std::vector<std::string> captions;
  std::string shown;

 private:
  std::string m_text;
  int m_button;
};

TEST(Kit3DViewPage, TheFrameAppliesThePageOnOkOnly) {
  // CoInitialize answers S_FALSE when COM is already running on the thread, so any success will
  // do.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  // The frame gets only the page's CLSID and has to create the page from it.
  RegisterKit3DClasses();
  ComPtr<IDualLegend> legend = NewLegend();
  legend->Get3DView()->PutRotation(30);
  IUnknown* objects[] = {legend.Get()};
  CLSID pages[] = {CLSID_N3dViewPage};
  {
    // The block ends the responder's scope before the next one starts, and the scope is destroyed
    // before the responder it refers to.
    TypeRotation cancel("60", IDCANCEL);
    korvane::ScopedModalResponder scope(cancel);
    ASSERT_EQ(OleCreatePropertyFrame(nullptr, 0, 0, u"3D Legend", 1, objects, 1, pages, 0, 0, nullptr), S_OK);
    EXPECT_EQ(cancel.captions, std::vector<std::string>{"3D Legend"});
    EXPECT_EQ(cancel.shown, "30.00");
  }
  // The typed 60 was on the page when it was cancelled and must not reach the legend.
  EXPECT_EQ(legend->Get3DView()->GetRotation(), 30.0f);
  {
    TypeRotation ok("60", IDOK);
    korvane::ScopedModalResponder scope(ok);
    ASSERT_EQ(OleCreatePropertyFrame(nullptr, 0, 0, u"3D Legend", 1, objects, 1, pages, 0, 0, nullptr), S_OK);
  }
  EXPECT_EQ(legend->Get3DView()->GetRotation(), 60.0f);
  CoUninitialize();
}

// The storage's "Contents" bytes.
std::vector<uint8_t> ContentsOf(IStorage* storage) {
  // Stays empty when the stream cannot be opened.
  std::vector<uint8_t> bytes;
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) return bytes;
  uint8_t buffer[256];
  ULONG read = 0;
  // Reads up to 256 bytes at a time and stops at the first read that fails or brings nothing.
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0)
    bytes.insert(bytes.end(), buffer, buffer + read);
  // The stream was opened for exclusive use, so it must be released before anything else opens it.
  stream->Release();
  return bytes;
}

TEST(Kit3DViewPage, AWidgetsStateCarriesItsViewThroughAStorage) {
  ComPtr<IDualLegend> legend = NewLegend();
  legend->Get3DView()->PutRotation(45);
  legend->Get3DView()->PutProjectionType(1);
  legend->GetEventManager()->PutMouseMode(3);
  ComPtr<ILockBytes> bytes;
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &storage),
            S_OK);
  ComPtr<IPersistStorage> persist;
  ASSERT_EQ(persist.QueryFrom(legend.Get(), IID_IPersistStorage), S_OK);
  ASSERT_EQ(persist->Save(storage.Get(), FALSE), S_OK);

  const std::vector<uint8_t> state = ContentsOf(storage.Get());
  // Pins the exact layout: a four-byte mark, the number 2, three little-endian floats from offset
  // 8, then the projection type at 20 and the mouse mode at 24. The float 45 is 0x42340000, lowest
  // byte first.
  const std::vector<uint8_t> expected = {'K', '3', 'D', 'L', 2, 0, 0, 0,
                                         0x00, 0x00, 0x34, 0x42,   // 45
                                         0x00, 0x00, 0xA0, 0x41,   // 20
                                         0x00, 0x00, 0xC8, 0x42,   // 100
                                         1, 0, 0, 0, 3, 0, 0, 0};
  EXPECT_EQ(state, expected);

  ComPtr<IDualLegend> copy = NewLegend();
  ComPtr<IPersistStorage> copyPersist;
  ASSERT_EQ(copyPersist.QueryFrom(copy.Get(), IID_IPersistStorage), S_OK);
  ASSERT_EQ(copyPersist->Load(storage.Get()), S_OK);
  EXPECT_EQ(copy->Get3DView()->GetRotation(), 45.0f);
  EXPECT_EQ(copy->Get3DView()->GetProjectionType(), 1);
  EXPECT_EQ(copy->GetEventManager()->GetMouseMode(), 3);

  // Another widget's state, and a damaged one, are refused and change
  // nothing.
  ComPtr<IDual3dText> text;
  ASSERT_EQ(korvane::kit3d::CreateTextControl(IID_IDual3dText, reinterpret_cast<void**>(&text)), S_OK);
  ComPtr<IPersistStorage> textPersist;
  ASSERT_EQ(textPersist.QueryFrom(text.Get(), IID_IPersistStorage), S_OK);
  // The text control must refuse the legend's state and keep the 270 it started with.
  EXPECT_EQ(textPersist->Load(storage.Get()), STG_E_READFAULT);
  EXPECT_EQ(text->Get3DView()->GetRotation(), 270.0f);
  // Each pair is an offset and the byte put there: another number after the mark, projection type
  // 2, mouse mode 5 where the page's combo ends at 4, and the top byte of the rotation.
  for (const auto& [at, value] : std::vector<std::pair<size_t, uint8_t>>{{4, 1}, {20, 2}, {24, 5}, {11, 0x7F}}) {
    std::vector<uint8_t> damaged = expected;
    damaged[at] = value;
    // Together with 0x7F at offset 11 this makes the float 0x7F800000, which is infinity.
    if (at == 11) damaged[10] = 0x80;  // an infinite rotation
    IStream* stream = nullptr;
    // STGM_CREATE replaces the stream left by the pass before.
    ASSERT_EQ(storage->CreateStream(u"Contents", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
    ULONG written = 0;
    stream->Write(damaged.data(), static_cast<ULONG>(damaged.size()), &written);
    // Load needs to open the same stream, which exclusive sharing forbids while this pointer is
    // held.
    stream->Release();
    EXPECT_EQ(copyPersist->Load(storage.Get()), STG_E_READFAULT) << at;
    EXPECT_EQ(copy->Get3DView()->GetRotation(), 45.0f) << at;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
