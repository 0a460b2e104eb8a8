#include "dockui/flat_control_bar.h"

#include <algorithm>
#include <cctype>

#include "datapak/ui_utilities.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"

BEGIN_MESSAGE_MAP(KcFlatControlBar, CControlBar)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_POSTACTION, OnPostAction)
END_MESSAGE_MAP()

namespace {

constexpr int kArrowWidth = 14;
constexpr int kCloseWidth = 14, kCloseHeight = 12;
constexpr int kCloseRoom = 16;

bool LoadGlyph(CBitmap& bitmap, UINT id) {
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
  const HBITMAP handle = ::LoadBitmap(module, MAKEINTRESOURCE(id));
  return handle != nullptr && bitmap.Attach(handle);
}

void Draw3dFrame(CDC* pDC, const CRect& rect, bool raised) {
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  pDC->Draw3dRect(rect, raised ? highlight : shadow, raised ? shadow : highlight);
}

}  // namespace

KcFlatControlBar::KcButtonInfo::~KcButtonInfo() {
  while (!m_menu.IsEmpty()) delete m_menu.RemoveHead();
}

KcFlatControlBar::KcFlatControlBar() = default;

KcFlatControlBar::~KcFlatControlBar() { ResetButtons(); }

bool KcFlatControlBar::Create(CWnd* pParentWnd, UINT nID) {
  if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                    pParentWnd, nID))
    return false;
  m_dwStyle |= CBRS_TOOLTIPS | CBRS_FLYBY;
  SetOwner(GetTopLevelParent());
  LOGFONT logFont{};
  CFont* guiFont = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  if (guiFont == nullptr || guiFont->GetLogFont(&logFont) == 0) return false;
  logFont.lfHeight = 12;
  logFont.lfWidth = 0;
  logFont.lfWeight = FW_NORMAL;
  const CString face = KcUtils::GetDefaultUIFontFace();
  std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), '\0');
  std::copy_n(static_cast<LPCTSTR>(face), std::min<int>(face.GetLength(), LF_FACESIZE - 1), logFont.lfFaceName);
  logFont.lfCharSet = DEFAULT_CHARSET;
  if (!m_font.CreateFontIndirect(&logFont)) return false;
  SetFont(&m_font);
  if (!LoadGlyph(m_closeGlyph, kCloseGlyph) || !LoadGlyph(m_arrowGlyph, kArrowGlyph)) return false;
  CClientDC client(this);
  CDC memory;
  memory.CreateCompatibleDC(&client);
  RecolorBitmap(&memory, &m_closeGlyph);
  RecolorBitmap(&memory, &m_arrowGlyph);
  return true;
}

void KcFlatControlBar::RecolorBitmap(CDC* pDC, CBitmap* pBitmap) {
  BITMAP info{};
  if (pBitmap == nullptr || pBitmap->GetBitmap(&info) == 0) return;
  CBitmap* old = pDC->SelectObject(pBitmap);
  const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  for (int y = 0; y < info.bmHeight; ++y) {
    for (int x = 0; x < info.bmWidth; ++x) {
      const COLORREF pixel = pDC->GetPixel(x, y);
      if (pixel == RGB(0, 0, 0)) {
        pDC->SetPixel(x, y, text);
      } else if (pixel == RGB(192, 192, 192)) {
        pDC->SetPixel(x, y, face);
      }
    }
  }
  pDC->SelectObject(old);
}

// -------------------------------------------------------------------- buttons

KcFlatControlBar::KcButtonInfo* KcFlatControlBar::Add(KcButtonInfo* button) {
  m_buttons.AddTail(button);
  return button;
}

KcFlatControlBar::KcButtonInfo* KcFlatControlBar::AddStaticButton(const CString& text, int minimumWidth) {
  return Add(new KcButtonInfo(KcButtonInfo::kStatic, text, minimumWidth, -1));
}

KcFlatControlBar::KcButtonInfo* KcFlatControlBar::AddSpacer(int width) {
  return Add(new KcButtonInfo(KcButtonInfo::kSpacer, CString(), width, -1));
}

KcFlatControlBar::KcButtonInfo* KcFlatControlBar::AddCloseButton(int commandId) {
  return Add(new KcButtonInfo(KcButtonInfo::kClose, CString(), 0, commandId));
}

KcFlatControlBar::KcButtonInfo* KcFlatControlBar::AddComboMenuButton(const CString& text, int commandId,
                                                                     int minimumWidth) {
  return Add(new KcButtonInfo(KcButtonInfo::kComboMenu, text, minimumWidth, commandId));
}

void KcFlatControlBar::ResetButtons() {
  while (!m_buttons.IsEmpty()) delete m_buttons.RemoveHead();
  m_hot = nullptr;
}

KcFlatControlBar::KcButtonInfo* KcFlatControlBar::GetButton(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return m_buttons.GetAt(m_buttons.FindIndex(index));
}

bool KcFlatControlBar::GetItemRect(int index, CRect* rect) const {
  const KcButtonInfo* button = GetButton(index);
  if (button == nullptr) return false;
  if (rect != nullptr) *rect = button->m_rect;
  return true;
}

KcFlatControlBar::KcButtonInfo* KcFlatControlBar::HitTest(CPoint point) const {
  for (POSITION pos = m_buttons.GetHeadPosition(); pos != nullptr;) {
    KcButtonInfo* button = m_buttons.GetNext(pos);
    if (!button->m_bVisible) continue;
    if (button->m_nKind != KcButtonInfo::kComboMenu && button->m_nKind != KcButtonInfo::kClose) continue;
    const CRect& r = button->m_rect;
    if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom) return button;
  }
  return nullptr;
}

// --------------------------------------------------------------------- layout

void KcFlatControlBar::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  const int usableLeft = client.left + 2;
  const int usableRight = client.right - 2;
  CClientDC dc(nullptr);
  CFont* oldFont = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
  int total = 0;
  int spacers = 0;
  bool hasClose = false;
  for (POSITION pos = m_buttons.GetHeadPosition(); pos != nullptr;) {
    KcButtonInfo* button = m_buttons.GetNext(pos);
    const CSize text = button->m_text.IsEmpty() ? dc.GetTextExtent(CString(" ")) : dc.GetTextExtent(button->m_text);
    const int textWidth = button->m_text.IsEmpty() ? 0 : static_cast<int>(text.cx);
    int w = 0, h = 0;
    switch (button->m_nKind) {
      case KcButtonInfo::kStatic:
        w = std::max(textWidth + 6, button->m_nWidth);
        h = text.cy;
        break;
      case KcButtonInfo::kSpacer:
        w = button->m_nWidth;
        h = 14;
        ++spacers;
        break;
      case KcButtonInfo::kComboMenu:
        w = std::max(textWidth + 6, button->m_nWidth) + kArrowWidth;
        h = std::max(static_cast<int>(text.cy), 12);
        break;
      default:
        w = kCloseWidth;
        h = kCloseHeight;
        hasClose = true;
        break;
    }
    button->m_rect.SetRect(0, 0, w + 2, h + 2);
    total += w + 2;
  }
  if (oldFont != nullptr) dc.SelectObject(oldFont);

  const int limit = usableRight - (hasClose ? kCloseRoom : 0);
  int extra = usableRight - total - usableLeft;
  int x = 0;
  for (POSITION pos = m_buttons.GetHeadPosition(); pos != nullptr;) {
    KcButtonInfo* button = m_buttons.GetNext(pos);
    CRect& rect = button->m_rect;
    if (button->m_nKind == KcButtonInfo::kSpacer && extra > 0 && spacers > 0) {
      const int share = extra / spacers;
      extra -= share;
      --spacers;
      rect.right += share;
    } else if (button->m_nKind == KcButtonInfo::kSpacer) {
      --spacers;
    }
    if (x != 0) {
      rect.OffsetRect(x, 0);
      rect.OffsetRect(0, client.top + (client.Height() - rect.Height()) / 2 - rect.top);
    }
    if (button->m_nKind == KcButtonInfo::kClose) {
      rect.left = limit;
      rect.right = usableRight;
      button->m_bVisible = limit >= usableLeft;
    } else {
      button->m_bVisible = rect.right <= limit;
      if (button->m_bVisible) x = rect.right;
    }
    rect.DeflateRect(1, 1);
  }
}

// ------------------------------------------------------------------- painting

void KcFlatControlBar::OnPaint() {
  CPaintDC dc(this);
  if (IsWindowVisible()) DoPaint(&dc);
}

void KcFlatControlBar::DoPaint(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, ::GetSysColor(COLOR_WINDOWFRAME));
  rect.bottom -= 1;
  Draw3dFrame(pDC, rect, true);
  CRect inside = rect;
  inside.DeflateRect(1, 1);
  pDC->FillSolidRect(&inside, ::GetSysColor(COLOR_BTNFACE));
  for (POSITION pos = m_buttons.GetHeadPosition(); pos != nullptr;) {
    KcButtonInfo* button = m_buttons.GetNext(pos);
    if (button->m_bVisible && button->m_nKind != KcButtonInfo::kSpacer) DrawButton(pDC, button);
  }
}

void KcFlatControlBar::DrawButton(CDC* pDC, KcButtonInfo* button) {
  if (!button->m_bVisible) return;
  CFont* oldFont = m_font.GetSafeHandle() != nullptr ? pDC->SelectObject(&m_font) : nullptr;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const int oldMode = pDC->SetBkMode(OPAQUE);
  const COLORREF oldBack = pDC->SetBkColor(face);
  const COLORREF oldText = pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  const int state = button->m_nState;
  CRect rect = button->m_rect;
  CDC memory;
  memory.CreateCompatibleDC(pDC);
  switch (button->m_nKind) {
    case KcButtonInfo::kStatic: {
      CRect text = rect;
      if (state == KcButtonInfo::kPressed) text.OffsetRect(1, 1);
      pDC->FillSolidRect(&rect, face);
      pDC->DrawText(button->m_text, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      break;
    }
    case KcButtonInfo::kComboMenu: {
      CRect textPart = rect;
      textPart.right -= kArrowWidth;
      CRect frame = textPart;
      frame.InflateRect(1, 1);
      pDC->FillSolidRect(&frame, face);
      if (state == KcButtonInfo::kHot || state == KcButtonInfo::kMenuOpen) Draw3dFrame(pDC, frame, true);
      if (state == KcButtonInfo::kPressed) Draw3dFrame(pDC, frame, false);
      CRect text = textPart;
      if (state == KcButtonInfo::kPressed) text.OffsetRect(1, 1);
      pDC->DrawText(button->m_text, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      CRect arrow(textPart.right + 2, rect.top, rect.right, rect.bottom);
      CRect arrowFrame = arrow;
      arrowFrame.InflateRect(1, 1);
      pDC->FillSolidRect(&arrowFrame, face);
      if (state == KcButtonInfo::kHot) Draw3dFrame(pDC, arrowFrame, true);
      const bool sunken = state == KcButtonInfo::kPressed || state == KcButtonInfo::kMenuOpen;
      if (sunken) {
        Draw3dFrame(pDC, arrowFrame, false);
        arrow.OffsetRect(1, 1);
      }
      CBitmap* old = memory.SelectObject(&m_arrowGlyph);
      pDC->BitBlt(arrow.left, arrow.top, arrow.Width(), arrow.Height(), &memory, 0, 0, SRCCOPY);
      memory.SelectObject(old);
      break;
    }
    default: {
      CRect frame = rect;
      frame.InflateRect(1, 1);
      pDC->FillSolidRect(&frame, face);
      if (state == KcButtonInfo::kHot || state == KcButtonInfo::kMenuOpen) Draw3dFrame(pDC, frame, true);
      CRect glyph = rect;
      const CSize offset((rect.Width() - kCloseWidth) / 2, (rect.Height() - kCloseHeight) / 2);
      if (offset != CSize(0, 0)) glyph.OffsetRect(offset);
      if (state == KcButtonInfo::kPressed) {
        Draw3dFrame(pDC, frame, false);
        glyph.OffsetRect(1, 1);
      }
      CBitmap* old = memory.SelectObject(&m_closeGlyph);
      pDC->BitBlt(glyph.left, glyph.top, glyph.Width(), glyph.Height(), &memory, 0, 0, SRCCOPY);
      memory.SelectObject(old);
      break;
    }
  }
  pDC->SetTextColor(oldText);
  pDC->SetBkColor(oldBack);
  pDC->SetBkMode(oldMode);
  if (oldFont != nullptr) pDC->SelectObject(oldFont);
}

void KcFlatControlBar::Redraw(KcButtonInfo* button) {
  if (m_hWnd == nullptr || !IsWindowVisible()) return;
  CClientDC dc(this);
  DrawButton(&dc, button);
}

void KcFlatControlBar::SetState(KcButtonInfo* button, int state) {
  if (button == nullptr || button->m_nState == state) return;
  button->m_nState = state;
  Redraw(button);
}

// ---------------------------------------------------------------- the mouse

void KcFlatControlBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  RecalcLayout();
  Invalidate();
}

void KcFlatControlBar::OnMouseMove(UINT nFlags, CPoint point) {
  KcButtonInfo* under = HitTest(point);
  if (!m_tracking) {
    if (under != m_hot) {
      if (m_hot != nullptr) SetState(m_hot, KcButtonInfo::kNormal);
      m_hot = under;
      if (m_hot != nullptr) SetState(m_hot, KcButtonInfo::kHot);
    }
  } else if (m_hot != nullptr) {
    SetState(m_hot, under == m_hot ? KcButtonInfo::kPressed : KcButtonInfo::kNormal);
  }
  CControlBar::OnMouseMove(nFlags, point);
}

void KcFlatControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (KcButtonInfo* hit = HitTest(point)) {
    if (m_hot != nullptr && m_hot != hit) SetState(m_hot, KcButtonInfo::kNormal);
    m_hot = hit;
    m_hot->m_nState = -1;
    SetState(m_hot, KcButtonInfo::kPressed);
    m_tracking = true;
    SetCapture();
  }
  CControlBar::OnLButtonDown(nFlags, point);
}

void KcFlatControlBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_tracking) {
    KcButtonInfo* hot = m_hot;
    if (hot != nullptr && HitTest(point) == hot) {
      PostMessage(WM_POSTACTION, 0, reinterpret_cast<LPARAM>(hot));
      if (hot->m_nKind == KcButtonInfo::kComboMenu) {
        m_tracking = false;
        m_hot = nullptr;
        ::ReleaseCapture();
        SetState(hot, KcButtonInfo::kMenuOpen);
        return;
      }
    }
    ::ReleaseCapture();
  }
  CControlBar::OnLButtonUp(nFlags, point);
}

void KcFlatControlBar::OnCaptureChanged(CWnd* pWnd) {
  if (m_tracking) {
    if (m_hot != nullptr) SetState(m_hot, KcButtonInfo::kNormal);
    m_hot = nullptr;
    m_tracking = false;
  }
  CControlBar::OnCaptureChanged(pWnd);
}

void KcFlatControlBar::OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL /*bDisableIfNoHndler*/) {
  if (m_hot == nullptr || m_tracking) return;
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  if (HitTest(point) == m_hot) return;
  m_hot->m_nState = KcButtonInfo::kNormal;
  if (IsWindowVisible()) Redraw(m_hot);
  m_hot = nullptr;
}

LRESULT KcFlatControlBar::OnPostAction(WPARAM wParam, LPARAM lParam) {
  if (wParam != 0) return 0;
  auto* button = reinterpret_cast<KcButtonInfo*>(lParam);
  if (button == nullptr || m_buttons.Find(button) == nullptr) return 0;
  if (button->m_nKind == KcButtonInfo::kClose) {
    if (CWnd* frame = AfxGetParentFrame(this))
      frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(button->m_nID), 0), 0);
  } else if (button->m_nKind == KcButtonInfo::kComboMenu) {
    m_hot = button;
    ShowMenu(button);
  }
  return 0;
}

CString KcFlatControlBar::MenuItemText(const CString& text) {
  CString item = text;
  for (int i = 0; i < item.GetLength(); ++i) {
    const auto c = static_cast<unsigned char>(item[i]);
    if (std::isalpha(c) != 0 || c >= 0xC0) {
      item.Insert(i, '&');
      break;
    }
  }
  return item;
}

void KcFlatControlBar::ShowMenu(KcButtonInfo* button) {
  if (button == nullptr || button->m_nKind != KcButtonInfo::kComboMenu || button->m_menu.IsEmpty()) return;
  CPoint point(button->m_rect.left - 2, button->m_rect.bottom + 2);
  ClientToScreen(&point);
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (POSITION pos = button->m_menu.GetHeadPosition(); pos != nullptr;) {
    const KcButtonInfo::KcCommand* choice = button->m_menu.GetNext(pos);
    const UINT flags = MF_STRING | (choice->m_text == button->m_text ? MF_CHECKED : MF_UNCHECKED);
    menu.AppendMenu(flags, choice->m_nID, MenuItemText(choice->m_text));
  }
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, GetTopLevelParent());
}

int KcFlatControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const int child = CControlBar::OnToolHitTest(point, pTI);
  if (child != -1) return child;
  const KcButtonInfo* button = HitTest(point);
  if (button == nullptr || button->m_nID == 0) return -1;
  if (pTI != nullptr && pTI->cbSize >= 40) {
    pTI->hwnd = m_hWnd;
    pTI->rect = button->m_rect;
    pTI->uId = static_cast<UINT_PTR>(button->m_nID);
    pTI->lpszText = LPSTR_TEXTCALLBACK;
  }
  return button->m_nID;
}
