#include "dockui/editor_task_bar.h"

#include <algorithm>
#include <cstring>

#include "datapak/ui_utilities.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/win_app.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/tool_tips.h"

// ------------------------------------------------------------ KcButtonTabCtrl

BEGIN_MESSAGE_MAP(KcButtonTabCtrl, CTabCtrl)
ON_WM_SIZE()
ON_WM_RBUTTONDOWN()
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

namespace {

// Tab control styles the window system takes as they are: several buttons
// selected at once, labels at the left.
constexpr DWORD kTabMultiSelect = 0x0004;
constexpr DWORD kTabForceLabelLeft = 0x0020;

// The child window of a tab, or null.
CMDIChildWnd* TabWindow(const CTabCtrl& tabs, int nTab) {
  TCITEM item{};
  item.mask = TCIF_PARAM;
  if (nTab < 0 || !tabs.GetItem(nTab, &item)) return nullptr;
  return reinterpret_cast<CMDIChildWnd*>(item.lParam);
}

void ActivateInMainFrame(CMDIChildWnd* pWnd) {
  CWnd* main = AfxGetMainWnd();
  if (pWnd == nullptr || main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return;
  static_cast<CMDIFrameWnd*>(main)->MDIActivate(pWnd);
}

void TrackFirstSubmenu(UINT nMenu, CPoint screen) {
  CMenu menu;
  if (!menu.LoadMenu(nMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup != nullptr)
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
}

int TabAt(CTabCtrl& tabs, CPoint client) {
  TCHITTESTINFO hit{};
  hit.pt = client;
  return tabs.HitTest(&hit);
}

}  // namespace

KcButtonTabCtrl::KcButtonTabCtrl() = default;

KcButtonTabCtrl::~KcButtonTabCtrl() = default;

BOOL KcButtonTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CTabCtrl::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
  SetFont(KcUtils::GetDefaultUIFont());
  MakeFonts();
  // The tabs are measured in bold, so the selected button's text fits.
  SetFont(&m_boldFont);
  return TRUE;
}

void KcButtonTabCtrl::MakeFonts() {
  LOGFONT logFont{};
  CFont* current = GetFont();
  if (current == nullptr || current->GetLogFont(&logFont) == 0) {
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    logFont = metrics.lfMessageFont;
  }
  logFont.lfItalic = FALSE;
  logFont.lfUnderline = FALSE;
  logFont.lfWeight = FW_BOLD;
  m_boldFont.DeleteObject();
  m_boldFont.CreateFontIndirect(&logFont);
  logFont.lfWeight = FW_NORMAL;
  m_normalFont.DeleteObject();
  m_normalFont.CreateFontIndirect(&logFont);
}

CString KcButtonTabCtrl::ShownText(const CString& name) {
  const int dot = name.Find('.');
  return dot >= 0 ? name.Mid(dot + 1) : name;
}

CString KcButtonTabCtrl::ItemText(int nItem) const {
  char text[256] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  return GetItem(nItem, &item) ? CString(text) : CString();
}

CString KcButtonTabCtrl::LabelOf(int nItem) const {
  const CString text = ItemText(nItem);
  const CString shown = ShownText(text);
  // Two buttons that would read alike (the scenes of one name in two
  // worlds) show their worlds too, where that tells them apart.
  for (int other = 0; other < GetItemCount(); ++other) {
    const CString otherText = ItemText(other);
    if (other != nItem && otherText != text && ShownText(otherText) == shown) return text;
  }
  return shown;
}

void KcButtonTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
  if (nItem < 0) return;
  char text[256] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  if (!GetItem(nItem, &item)) return;
  const CString shown = LabelOf(nItem);
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rect(lpDrawItemStruct->rcItem);
  rect.NormalizeRect();
  if ((GetStyle() & TCS_BOTTOM) == 0) rect.DeflateRect(1, 1);
  const bool selected = nItem == GetCurSel();
  dc->FillSolidRect(&rect, ::GetSysColor(selected ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  CFont* font = selected ? &m_boldFont : &m_normalFont;
  CFont* oldFont = font->GetSafeHandle() != nullptr ? dc->SelectObject(font) : nullptr;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CImageList* images = GetImageList();
  if (images != nullptr && item.iImage >= 0) {
    rect.left += dc->GetTextExtent(CString(" ")).cx;
    images->Draw(dc, item.iImage, CPoint(rect.left, rect.top), ILD_TRANSPARENT);
    IMAGEINFO info{};
    if (images->GetImageInfo(item.iImage, &info)) rect.left += info.rcImage.right - info.rcImage.left;
  }
  rect.left += 3;
  dc->DrawText(shown, &rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_LEFT);
  dc->SetBkMode(oldMode);
  if (oldFont != nullptr) dc->SelectObject(oldFont);
}

void KcButtonTabCtrl::OnSize(UINT nType, int cx, int cy) {
  CTabCtrl::OnSize(nType, cx, cy);
  if (auto* bar = dynamic_cast<KcEditorTaskBar*>(GetParent())) bar->RecalcButtonSizes();
}

BOOL KcButtonTabCtrl::OnSelChange(NMHDR* /*pNotify*/, LRESULT* pResult) {
  ActivateInMainFrame(TabWindow(*this, GetCurSel()));
  *pResult = 0;
  return FALSE;
}

void KcButtonTabCtrl::OnRButtonDown(UINT /*nFlags*/, CPoint point) {
  const int nTab = TabAt(*this, point);
  if (nTab >= 0) {
    SetCurSel(nTab);
    Invalidate();
    ActivateInMainFrame(TabWindow(*this, nTab));
  }
  ClientToScreen(&point);
  TrackFirstSubmenu(KcEditorTaskBar::kButtonMenu, point);
}

// ------------------------------------------------------------ KcEditorTaskBar

IMPLEMENT_DYNAMIC(KcEditorTaskBar, CDialogBar)

BEGIN_MESSAGE_MAP(KcEditorTaskBar, CDialogBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

KcEditorTaskBar::KcEditorTaskBar() = default;

KcEditorTaskBar::~KcEditorTaskBar() {
  m_windows.RemoveAll();
  m_names.RemoveAll();
  if (m_tabCtrl.GetSafeHwnd() != nullptr) m_tabCtrl.DestroyWindow();
  m_images.DeleteImageList();
}

BOOL KcEditorTaskBar::Create(CWnd* pParentWnd, UINT nID) {
  return CDialogBar::Create(pParentWnd, kTemplate, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY,
                            nID);
}

int KcEditorTaskBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialogBar::OnCreate(lpCreateStruct) == -1) return -1;
  m_images.Create(16, 16, ILC_MASK | ILC_COLOR24, 5, 5);
  for (const UINT icon : {104u, 103u, 105u}) {
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(icon), RT_GROUP_ICON);
    const HICON handle = ::LoadIcon(module, MAKEINTRESOURCE(icon));
    if (handle != nullptr) ImageList_AddIcon(m_images.GetSafeHandle(), handle);
  }
  const DWORD style = WS_CHILD | WS_VISIBLE | TCS_BUTTONS | TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED | TCS_TOOLTIPS |
                      TCS_FOCUSNEVER | kTabMultiSelect | kTabForceLabelLeft;
  if (!m_tabCtrl.Create(style, CRect(0, 0, 0, 0), this, kTabControlId)) return -1;
  m_tabCtrl.SetImageList(&m_images);
  EnableToolTips(TRUE);
  return 0;
}

int KcEditorTaskBar::ButtonWidth(int windows, int stripWidth) {
  if (windows <= 0) return 140;
  return 144 * windows <= stripWidth ? 140 : stripWidth / windows - 4;
}

void KcEditorTaskBar::RecalcButtonSizes() {
  if (m_tabCtrl.GetSafeHwnd() == nullptr) return;
  CRect client;
  m_tabCtrl.GetClientRect(&client);
  m_tabCtrl.SetItemSize(CSize(ButtonWidth(GetWindowNum(), client.Width()), client.Height()));
}

int KcEditorTaskBar::FindTab(CMDIChildWnd* pWnd) const {
  if (m_tabCtrl.GetSafeHwnd() == nullptr) return -1;
  const int count = m_tabCtrl.GetItemCount();
  for (int i = 0; i < count; ++i)
    if (TabWindow(m_tabCtrl, i) == pWnd) return i;
  return -1;
}

void KcEditorTaskBar::AddButton(const CString& name, CMDIChildWnd* pWnd, int nImage) {
  for (INT_PTR i = 0; i < m_windows.GetSize(); ++i) {
    if (m_windows[i] == pWnd) {
      ActivateButton(true, pWnd);
      return;
    }
  }
  m_windows.Add(pWnd);
  m_names.Add(name);
  if (m_tabCtrl.GetSafeHwnd() != nullptr) {
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(name));
    item.iImage = nImage;
    item.lParam = reinterpret_cast<LPARAM>(pWnd);
    m_tabCtrl.InsertItem(m_tabCtrl.GetItemCount(), &item);
    // Another button's label may now name its world.
    m_tabCtrl.Invalidate();
  }
  RecalcButtonSizes();
}

void KcEditorTaskBar::RemoveButton(CMDIChildWnd* pWnd) {
  if (m_windows.GetSize() == 0) return;
  for (INT_PTR i = 0; i < m_windows.GetSize(); ++i) {
    if (m_windows[i] == pWnd) {
      m_windows.RemoveAt(i);
      m_names.RemoveAt(i);
      break;
    }
  }
  const int nTab = FindTab(pWnd);
  if (nTab >= 0) {
    m_tabCtrl.DeleteItem(nTab);
    m_tabCtrl.Invalidate();
  }
  RecalcButtonSizes();
}

void KcEditorTaskBar::RemoveAll() {
  m_windows.RemoveAll();
  m_names.RemoveAll();
}

void KcEditorTaskBar::SetButtonName(const CString& name, CMDIChildWnd* pWnd) {
  if (m_windows.GetSize() == 0) return;
  const int nTab = FindTab(pWnd);
  if (nTab < 0) return;
  // Frames tell their names at every idle moment: an unchanged name
  // repaints nothing.
  for (INT_PTR i = 0; i < m_windows.GetSize(); ++i)
    if (m_windows[i] == pWnd && m_names[i] == name) return;
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(name));
  m_tabCtrl.SetItem(nTab, &item);
  m_tabCtrl.Invalidate();
  for (INT_PTR i = 0; i < m_windows.GetSize(); ++i)
    if (m_windows[i] == pWnd) m_names[i] = name;
}

void KcEditorTaskBar::ActivateButton(bool bActivate, CMDIChildWnd* pWnd) {
  if (!bActivate) return;
  const int nTab = FindTab(pWnd);
  if (nTab < 0) return;
  m_tabCtrl.SetCurSel(nTab);
  m_tabCtrl.Invalidate();
}

void KcEditorTaskBar::RepositionChildren() {
  if (m_tabCtrl.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  ::SetWindowPos(m_tabCtrl.m_hWnd, HWND_TOP, client.left, client.top, client.Width(), 22, SWP_SHOWWINDOW);
}

void KcEditorTaskBar::OnSize(UINT nType, int cx, int cy) {
  CDialogBar::OnSize(nType, cx, cy);
  RepositionChildren();
}

void KcEditorTaskBar::OnPaint() { CPaintDC dc(this); }

void KcEditorTaskBar::OnRButtonDown(UINT /*nFlags*/, CPoint point) {
  ClientToScreen(&point);
  TrackFirstSubmenu(kBarMenu, point);
}

CString KcEditorTaskBar::ToolTipText(int nTab) {
  char text[256] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  if (nTab < 0 || !m_tabCtrl.GetItem(nTab, &item)) return CString();
  const CString tab = KcButtonTabCtrl::ShownText(text);
  CString title;
  if (nTab < m_windows.GetSize() && m_windows[nTab] != nullptr)
    static_cast<CWnd*>(m_windows[nTab])->GetWindowText(title);
  const int colon = title.Find(':');
  if (colon < 0) return tab;
  CString tip;
  tip.Format("%s: %s", static_cast<LPCTSTR>(title.Left(colon)), static_cast<LPCTSTR>(tab));
  return tip;
}

void KcEditorTaskBar::CopyTipText(char (&buffer)[80], const CString& text) {
  int length = std::min(text.GetLength(), static_cast<int>(sizeof buffer) - 1);
  // Never end inside a UTF-8 sequence: step back over continuation bytes
  // and the lead byte whose sequence would not fit.
  if (length < text.GetLength()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
  buffer[length] = '\0';
}

BOOL KcEditorTaskBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header != nullptr && header->code == TTN_NEEDTEXT && m_tabCtrl.GetSafeHwnd() != nullptr) {
    const DWORD position = ::GetMessagePos();
    CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
    m_tabCtrl.ScreenToClient(&point);
    const int nTab = TabAt(m_tabCtrl, point);
    if (nTab < 0) return FALSE;
    const CString tip = ToolTipText(nTab);
    if (tip.IsEmpty()) return FALSE;
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    CopyTipText(info->szText, tip);
    info->lpszText = info->szText;
    *pResult = 0;
    return TRUE;
  }
  return CDialogBar::OnNotify(wParam, lParam, pResult);
}
