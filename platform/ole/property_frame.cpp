// The modal property frame (property_frame.h).
#include "platform/ole/property_frame.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/ole/oleauto.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/range_controls.h"
#include "platform/user/dialog_template_writer.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace {

constexpr int kTabsId = 0x3020;
constexpr int kApplyId = 0x3021;
// Dialog units of the frame's buttons and margins.
constexpr int kMargin = 4;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

// ------------------------------------------------- the frame's template

// The frame at its smallest: WM_INITDIALOG sizes it to the pages.
std::vector<DWORD> FrameTemplate(const std::u16string& caption) {
  korvane::user::DialogTemplateWriter out(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 150,
                                         caption, 8, u"MS Sans Serif");
  out.Item(WS_TABSTOP, kMargin, kMargin, 192, 110, kTabsId, u"SysTabControl32", u"");
  out.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 0, kButtonWidth, kButtonHeight, IDOK, 0x80, u"OK");
  out.Item(BS_PUSHBUTTON | WS_TABSTOP, 0, 0, kButtonWidth, kButtonHeight, IDCANCEL, 0x80, u"Cancel");
  out.Item(BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0, 0, kButtonWidth, kButtonHeight, kApplyId, 0x80, u"&Apply");
  return out.Finish();
}

// ---------------------------------------------------------- the frame

struct Page {
  IPropertyPage* page = nullptr;
  std::string title;
  SIZE size{};
};

class Frame;

// The site of every page: tells the frame when a page becomes dirty.
class PageSite final : public IPropertyPageSite {
 public:
  PageSite(Frame* frame, LCID lcid) : m_frame(frame), m_lcid(lcid) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyPageSite)) {
      *ppv = static_cast<IPropertyPageSite*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The frame owns the site; pages' references only count.
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }

  HRESULT OnStatusChange(DWORD flags) override;
  HRESULT GetLocaleID(LCID* pLocaleID) override {
    if (pLocaleID == nullptr) return E_POINTER;
    *pLocaleID = m_lcid;
    return S_OK;
  }
  HRESULT GetPageContainer(IUnknown** ppUnk) override {
    if (ppUnk != nullptr) *ppUnk = nullptr;
    return E_NOTIMPL;
  }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }

 private:
  Frame* m_frame;
  LCID m_lcid;
  std::atomic<ULONG> m_refs{0};
};

class Frame {
 public:
  Frame(HWND owner, POINT at, LCID lcid) : m_owner(owner), m_at(at), m_site(this, lcid) {}
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  // The pages let the objects and the site go.
  ~Frame() {
    for (Page& page : m_pages) {
      if (m_dialog != nullptr) page.page->Deactivate();
      page.page->SetObjects(0, nullptr);
      page.page->SetPageSite(nullptr);
      page.page->Release();
    }
  }

  // Takes the page's reference; it edits the objects with this frame as
  // its site.
  HRESULT AddPage(IPropertyPage* page, ULONG count, LPUNKNOWN* objects) {
    m_pages.push_back(Page{page, std::string(), SIZE{}});
    page->SetPageSite(&m_site);
    const HRESULT hr = page->SetObjects(count, objects);
    if (FAILED(hr)) return hr;
    PROPPAGEINFO info{};
    info.cb = sizeof info;
    if (SUCCEEDED(page->GetPageInfo(&info))) {
      m_pages.back().title = TextOf(info.pszTitle);
      m_pages.back().size = info.size;
      TextOf(info.pszDocString);
      TextOf(info.pszHelpFile);
    }
    return S_OK;
  }

  void OnInitDialog(HWND dialog) {
    m_dialog = dialog;
    HWND tabs = GetDlgItem(dialog, kTabsId);
    SIZE largest{120, 80};
    for (size_t i = 0; i < m_pages.size(); ++i) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = m_pages[i].title.data();
      SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
      largest.cx = std::max(largest.cx, m_pages[i].size.cx);
      largest.cy = std::max(largest.cy, m_pages[i].size.cy);
    }
    // The tab control around the largest page; the buttons under it, at
    // the right.
    RECT units{kMargin, kMargin, kButtonWidth, kButtonHeight};
    MapDialogRect(dialog, &units);
    RECT area{0, 0, largest.cx, largest.cy};
    SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
    const int tabsWidth = area.right - area.left;
    const int tabsHeight = area.bottom - area.top;
    MoveWindow(tabs, units.left, units.top, tabsWidth, tabsHeight, FALSE);
    const int buttonsTop = units.top + tabsHeight + units.top;
    const int ids[] = {IDOK, IDCANCEL, kApplyId};
    int right = units.left + tabsWidth;
    for (int i = 2; i >= 0; --i) {
      right -= units.right;
      MoveWindow(GetDlgItem(dialog, ids[i]), right, buttonsTop, units.right, units.bottom, FALSE);
      right -= units.left;
    }
    RECT client{0, 0, units.left * 2 + tabsWidth, buttonsTop + units.bottom + units.top};
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    POINT origin = m_at;
    if (m_owner != nullptr) ClientToScreen(m_owner, &origin);
    MoveWindow(dialog, origin.x, origin.y, client.right - client.left, client.bottom - client.top, FALSE);
    // Each page inside the tab control's display area, in the dialog's
    // client coordinates; only the selected one shows.
    RECT display{0, 0, tabsWidth, tabsHeight};
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    MapWindowPoints(tabs, dialog, reinterpret_cast<POINT*>(&display), 2);
    for (Page& page : m_pages) {
      page.page->Activate(dialog, &display, TRUE);
      page.page->Show(SW_HIDE);
    }
    Select(0);
  }

  void Select(size_t index) {
    if (index >= m_pages.size()) return;
    m_pages[m_current].page->Show(SW_HIDE);
    m_current = index;
    m_pages[m_current].page->Show(SW_SHOW);
  }

  void OnSelChange() {
    const LRESULT index = SendMessageA(GetDlgItem(m_dialog, kTabsId), TCM_GETCURSEL, 0, 0);
    if (index >= 0) Select(static_cast<size_t>(index));
  }

  bool ApplyAll() {
    for (Page& page : m_pages)
      if (page.page->IsPageDirty() == S_OK && FAILED(page.page->Apply())) return false;
    EnableWindow(GetDlgItem(m_dialog, kApplyId), FALSE);
    return true;
  }

  void OnDirty() {
    if (m_dialog != nullptr) EnableWindow(GetDlgItem(m_dialog, kApplyId), TRUE);
  }

 private:
  static std::string TextOf(LPOLESTR text) {
    if (text == nullptr) return std::string();
    std::string utf8 = korvane::Utf16ToUtf8(text);
    CoTaskMemFree(text);
    return utf8;
  }

  HWND m_owner;
  POINT m_at;
  std::vector<Page> m_pages;
  PageSite m_site;
  HWND m_dialog = nullptr;
  size_t m_current = 0;
};

HRESULT PageSite::OnStatusChange(DWORD flags) {
  if ((flags & PROPPAGESTATUS_DIRTY) != 0) m_frame->OnDirty();
  return S_OK;
}

INT_PTR CALLBACK FrameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* frame = reinterpret_cast<Frame*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      frame = reinterpret_cast<Frame*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      frame->OnInitDialog(dialog);
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (frame != nullptr && header != nullptr && header->idFrom == kTabsId && header->code == TCN_SELCHANGE)
        frame->OnSelChange();
      return TRUE;
    }
    case WM_COMMAND:
      if (frame == nullptr) return FALSE;
      switch (LOWORD(wParam)) {
        case IDOK:
          if (frame->ApplyAll()) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case kApplyId:
          frame->ApplyAll();
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y, LPCOLESTR lpszCaption, ULONG cObjects,
                               LPUNKNOWN* ppUnk, ULONG cPages, LPCLSID pPageClsID, LCID lcid, DWORD, LPVOID) {
  if (cObjects == 0 || ppUnk == nullptr || cPages == 0 || pPageClsID == nullptr) return E_INVALIDARG;
  Frame frame(hwndOwner, POINT{static_cast<LONG>(x), static_cast<LONG>(y)}, lcid);
  for (ULONG i = 0; i < cPages; ++i) {
    IPropertyPage* page = nullptr;
    HRESULT hr = CoCreateInstance(pPageClsID[i], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                  reinterpret_cast<void**>(&page));
    if (SUCCEEDED(hr)) hr = frame.AddPage(page, cObjects, ppUnk);
    if (FAILED(hr)) return hr;
  }
  const std::vector<DWORD> dialog = FrameTemplate(lpszCaption != nullptr ? lpszCaption : u"");
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(dialog.data()),
                                                 hwndOwner, FrameProc, reinterpret_cast<LPARAM>(&frame));
  return result == -1 ? E_FAIL : S_OK;
}
