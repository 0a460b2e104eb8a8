/*
 * Makes dialog bars that share a dock row and are resized at their edges. Each bar enters itself
 * in the static m_arrBars, by which row scans tell such bars from plain tool bars.
 * CalcDynamicLayout marks a layout by the dock bar; CalcFixedLayout then lets the row's first bar
 * share out the length with NegociateSpace and place the row with AlignControlBars. OnNcCalcSize
 * derives draggable edges and the hide button from the dock side, and hit testing, painting and
 * edge tracking read them. Tracking runs from StartTracking through OnTrackUpdateSize to
 * StopTracking, which must release the screen lock.
 */
#include "dockui/splitter_dialog_bar.h"

#include <algorithm>
#include <vector>

#include "datapak/ui_utilities.h"
#include "dockui/dockui_module.h"
#include "helpers/reg_key.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "platform/kernel/crt_format.h"
#include "platform/user/system_metrics.h"

IMPLEMENT_DYNAMIC(KcSplitterDialogBar, CDialogBar)

KcSplitterDialogBarArray KcSplitterDialogBar::m_arrBars;

namespace {

constexpr UINT_PTR kFirstBarAddress = 0x10000;
// Bits of m_dwSCBStyle for the edges that can be dragged; OnNcCalcSize sets them and GetEdgeRect
// tests them.
constexpr DWORD kEdgeLeft = 1, kEdgeRight = 2, kEdgeTop = 4, kEdgeBottom = 8;
constexpr int kButtonSize = 11;

// A dock bar's array may hold a control id in place of a pointer, to keep the place of a bar that
// is elsewhere. Windows maps nothing in the lowest 64 KB, so a value below 0x10000 is such an id
// or null and must not be dereferenced.
CControlBar* RealBar(void* entry) {
  return reinterpret_cast<UINT_PTR>(entry) >= kFirstBarAddress ? static_cast<CControlBar*>(entry) : nullptr;
}

// The WMSZ_ corner of a corner hit-test code; 0 for anything else.
UINT CornerOfHitTest(UINT hit) {
  switch (hit) {
    case HTTOPLEFT: return WMSZ_TOPLEFT;
    case HTTOPRIGHT: return WMSZ_TOPRIGHT;
    case HTBOTTOMLEFT: return WMSZ_BOTTOMLEFT;
    case HTBOTTOMRIGHT: return WMSZ_BOTTOMRIGHT;
    default: return 0;
  }
}

bool IsHorzDockId(UINT id) { return id == AFX_IDW_DOCKBAR_TOP || id == AFX_IDW_DOCKBAR_BOTTOM; }
bool IsVertDockId(UINT id) { return id == AFX_IDW_DOCKBAR_LEFT || id == AFX_IDW_DOCKBAR_RIGHT; }

}  // namespace

// ---------------------------------------------------------------- KcSCBButton

KcSCBButton::KcSCBButton() : m_bPushed(FALSE), m_bRaised(FALSE) {}

void KcSCBButton::Paint(CDC* pDC) {
  const CRect rect = GetRect();
  if (m_bPushed) {
    pDC->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  } else if (m_bRaised) {
    pDC->Draw3dRect(rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  }
  const COLORREF oldColor = pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CFont font;
  // Keeps the cross at one pixel size: at 96 dpi the font has 6 points, at 144 dpi 60 * 96 / 144 =
  // 40 tenths, and both are 8 pixels high. The lower bound of 1 avoids a zero divisor.
  const int pointTenths = ::MulDiv(60, 96, std::max(1, pDC->GetDeviceCaps(LOGPIXELSX)));
  font.CreatePointFont(pointTenths, "Marlett");
  CFont* oldFont = pDC->SelectObject(&font);
  // "r" of Marlett is its close cross.
  pDC->TextOut(m_origin.x + 2, m_origin.y + 2, CString("r"));
  // The local font is destroyed at the end of this method and must not still be selected then.
  if (oldFont != nullptr) pDC->SelectObject(oldFont);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
}

// --------------------------------------------------------------- KcSCBDockBar

KcSCBDockBar::KcSCBDockBar() : CDockBar(FALSE) {}

KcSCBDockBar::~KcSCBDockBar() = default;

// -------------------------------------------------------- KcSplitterDialogBar

BEGIN_MESSAGE_MAP(KcSplitterDialogBar, CDialogBar)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_WINDOWPOSCHANGING()
ON_WM_WINDOWPOSCHANGED()
ON_WM_CAPTURECHANGED()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_NCHITTEST()
ON_WM_SIZE()
END_MESSAGE_MAP()

KcSplitterDialogBar::KcSplitterDialogBar() {
  m_brushBkgd.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  m_font.CreatePointFont(80, KcUtils::GetDefaultUIFontFace());
  m_cxMinWindow = ::GetSystemMetrics(SM_CXMIN);
  m_cyMinWindow = ::GetSystemMetrics(SM_CYMIN);
  m_cySmallCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
}

KcSplitterDialogBar::~KcSplitterDialogBar() {
  // A bar destroyed with its window still there leaves the list too.
  const int index = FindSizingBar(this);
  if (index >= 0) m_arrBars.RemoveAt(index);
}

BOOL KcSplitterDialogBar::Create(CWnd* pParentWnd, UINT nStyle, UINT nID) {
  return Create(pParentWnd, kDefaultTemplate, nStyle, nID);
}

BOOL KcSplitterDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
  m_dwStyle = nStyle & CBRS_ALL;
  if (!CDialogBar::Create(pParentWnd, nIDTemplate, nStyle | WS_CLIPCHILDREN, nID)) return FALSE;
  // Has to precede the next line, because it may replace m_sizeDefault with the saved floating
  // size, which the three sizes then copy.
  restoreFloatingLocation();
  m_szHorz = m_szVert = m_szFloat = m_sizeDefault;
  m_cyGripper = 12;
  const UINT title = GetTitleStringID();
  if (title != 0) {
    SetWindowText(LoadDockuiString(title));
    SetWindowContextHelpId(title);
  }
  return TRUE;
}

int KcSplitterDialogBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialogBar::OnCreate(lpCreateStruct) == -1) return -1;
  // Entered only after the base class succeeded, so a bar without a window is not listed.
  m_arrBars.Add(this);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  return 0;
}

// Leaves m_arrBars before the window goes, so that row scans during the destruction no longer
// count this bar. The destructor then finds nothing to remove.
BOOL KcSplitterDialogBar::DestroyWindow() {
  const int index = FindSizingBar(this);
  if (index >= 0) m_arrBars.RemoveAt(index);
  return CDialogBar::DestroyWindow();
}

// The position handlers take m_nDockBarID from the parent window's control id. Whatever is not one
// of the four side dock bars, including 0 for no parent, counts as floating.
BOOL KcSplitterDialogBar::IsFloating() const { return !IsHorzDocked() && !IsVertDocked(); }
BOOL KcSplitterDialogBar::IsHorzDocked() const { return IsHorzDockId(m_nDockBarID); }
BOOL KcSplitterDialogBar::IsVertDocked() const { return IsVertDockId(m_nDockBarID); }

// True when the dragged edge lies between two bars of one row, so that the drag trades length with
// a neighbour. Otherwise the edge faces the middle of the frame and the drag changes the thickness
// of the whole row.
BOOL KcSplitterDialogBar::IsSideTracking() const {
  return IsHorzDocked() ? (m_htEdge == HTLEFT || m_htEdge == HTRIGHT) : (m_htEdge == HTTOP || m_htEdge == HTBOTTOM);
}

UINT KcSplitterDialogBar::GetEdgeHTCode(int nEdge) {
  switch (nEdge) {
    case 0: return HTLEFT;
    case 1: return HTTOP;
    case 2: return HTRIGHT;
    case 3: return HTBOTTOM;
    default: return 0;
  }
}

int KcSplitterDialogBar::FindSizingBar(CControlBar* pBar) {
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    if (m_arrBars[i] == pBar) return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------------- rows

void KcSplitterDialogBar::GetRowInfo(int& nFirst, int& nLast, int& nThis) {
  // Rows are runs of entries between nulls: in null, A, B, null, C, null the row of B goes from 1
  // to 2. For a bar that is not in the array nThis is -1 and the range means nothing.
  CPtrArray& bars = m_pDockBar->m_arrBars;
  nThis = m_pDockBar->FindBar(this);
  nFirst = nThis;
  while (nFirst > 0 && bars[nFirst - 1] != nullptr) --nFirst;
  nLast = nThis;
  while (nLast + 1 < bars.GetSize() && bars[nLast + 1] != nullptr) ++nLast;
}

void KcSplitterDialogBar::GetRowSizingBars(KcSplitterDialogBarArray& arrSCBars) {
  arrSCBars.RemoveAll();
  if (m_pDockBar == nullptr) return;
  int nFirst = 0, nLast = 0, nThis = 0;
  GetRowInfo(nFirst, nLast, nThis);
  if (nThis < 0) return;
  for (int i = nFirst; i <= nLast; ++i) {
    CControlBar* pBar = RealBar(m_pDockBar->m_arrBars[i]);
    // Being listed in m_arrBars is what permits the cast below; tool bars, ids and hidden bars
    // drop out. The result keeps the order of the row.
    if (pBar == nullptr || !pBar->IsVisible() || FindSizingBar(pBar) < 0) continue;
    arrSCBars.Add(static_cast<KcSplitterDialogBar*>(pBar));
  }
}

// A stretched bar asks for 32767 along its length. Otherwise only the first sizing bar of the row
// negotiates, and only in a layout marked by CalcDynamicLayout, because NegociateSpace sets the
// sizes of the whole row; the bars after it just return what it gave them.
CSize KcSplitterDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  if (bStretch) return bHorz ? CSize(32767, m_szHorz.cy) : CSize(m_szVert.cx, 32767);
  if (m_pDockBar != nullptr && m_pDockSite != nullptr) {
    // A layout query only measures, so pending shows and hides wait for a real layout.
    if (!m_pDockBar->m_bLayoutQuery) ApplyRowDelayedShows();
    CRect room = m_pDockBar->m_rectLayout;
    if (room.IsRectEmpty()) m_pDockSite->GetClientRect(&room);
    // The row starts at -2 and neighbours overlap by 2. A room 800 wide gives 802, with which the
    // last bar ends at 802, as far outside as the row begins; a room 600 high gives 598, and the
    // last bar ends at 598.
    const int nLengthAvail = bHorz ? room.Width() + 2 : room.Height() - 2;
    if (IsVisible() && !IsFloating() && m_bParentSizing) {
      KcSplitterDialogBarArray row;
      GetRowSizingBars(row);
      if (row.GetSize() > 0 && row[0] == this && NegociateSpace(nLengthAvail, bHorz)) AlignControlBars();
    }
  }
  m_bParentSizing = FALSE;
  const CSize& size = bHorz ? m_szHorz : m_szVert;
  return CSize(std::max(m_szMin.cx, size.cx), std::max(m_szMin.cy, size.cy));
}

void KcSplitterDialogBar::ApplyRowDelayedShows() {
  int nFirst = 0, nLast = 0, nThis = 0;
  GetRowInfo(nFirst, nLast, nThis);
  if (nThis < 0) return;
  std::vector<KcSplitterDialogBar*> pending;
  for (int i = nFirst; i <= nLast; ++i) {
    CControlBar* pBar = RealBar(m_pDockBar->m_arrBars[i]);
    if (pBar == nullptr || FindSizingBar(pBar) < 0) continue;
    if ((pBar->m_nStateFlags & (delayShow | delayHide)) != 0) pending.push_back(static_cast<KcSplitterDialogBar*>(pBar));
  }
  if (pending.empty()) return;
  HDWP hdwp = ::BeginDeferWindowPos(static_cast<int>(pending.size()));
  for (KcSplitterDialogBar* pBar : pending) {
    const bool show = (pBar->m_nStateFlags & delayShow) != 0;
    // Cleared before the batch runs, so that a layout caused by the showing finds nothing pending.
    pBar->m_nStateFlags &= ~(delayShow | delayHide);
    if (hdwp != nullptr)
      hdwp = ::DeferWindowPos(hdwp, pBar->m_hWnd, nullptr, 0, 0, 0, 0,
                              SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                                  (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  if (hdwp != nullptr) ::EndDeferWindowPos(hdwp);
}

BOOL KcSplitterDialogBar::NegociateSpace(int nLengthAvail, BOOL bHorz) {
  int nFirst = 0, nLast = 0, nThis = 0;
  GetRowInfo(nFirst, nLast, nThis);
  CPtrArray& bars = m_pDockBar->m_arrBars;
  // Tool bars sharing the row keep their room.
  for (int i = nFirst; i <= nLast; ++i) {
    CControlBar* pBar = RealBar(bars[i]);
    if (pBar == nullptr || !pBar->IsVisible() || FindSizingBar(pBar) >= 0) continue;
    CRect rect;
    pBar->GetWindowRect(&rect);
    nLengthAvail -= (bHorz ? rect.Width() : rect.Height()) - 2;
  }
  KcSplitterDialogBarArray row;
  GetRowSizingBars(row);
  int nActualLength = 0;
  int nMinLength = 2;
  int nWidth = 0;
  for (INT_PTR i = 0; i < row.GetSize(); ++i) {
    KcSplitterDialogBar* pBar = row[i];
    // Each bar counts 2 pixels less than its length because of the overlap: bars of 200 and 150
    // take 198 + 148 = 346.
    nActualLength += (bHorz ? pBar->m_szHorz.cx : pBar->m_szVert.cy) - 2;
    nMinLength += (bHorz ? pBar->m_szMin.cx : pBar->m_szMin.cy) - 2;
    nWidth = std::max(nWidth, static_cast<int>(bHorz ? pBar->m_szHorz.cy : pBar->m_szVert.cx));
  }
  if (nMinLength > nLengthAvail) {
    // The row cannot hold its minimums: this bar goes into a row of its own
    // right after it.
    if (nFirst < nThis || nThis < nLast) {
      // Both insertions go behind the row, so nThis still points at the old entry when it is
      // removed: A, this, B, null becomes A, B, null, this, null.
      bars.InsertAt(nLast + 1, this);
      bars.InsertAt(nLast + 1, static_cast<void*>(nullptr));
      bars.RemoveAt(nThis);
      m_pDockBar->Compact();
    }
    // FALSE keeps CalcFixedLayout from aligning a row that was not shared out.
    return FALSE;
  }
  for (INT_PTR i = 0; i < row.GetSize(); ++i) {
    if (bHorz) {
      // All sizing bars of a row get the thickness of the thickest.
      row[i]->m_szHorz.cy = nWidth;
    } else {
      row[i]->m_szVert.cx = nWidth;
    }
  }
  int nDelta = nLengthAvail - nActualLength;
  // Each pass gives or takes one pixel per bar, so the difference spreads evenly: 5 extra pixels
  // over two bars become 3 and 2. Bars marked m_bKeepSize are passed over until a pass changes
  // nothing; then the marks are lifted and the loop goes on. If no bar was marked either, it must
  // break, or it would never end.
  while (nDelta != 0) {
    bool changed = false;
    for (INT_PTR i = 0; i < row.GetSize() && nDelta != 0; ++i) {
      KcSplitterDialogBar* pBar = row[i];
      LONG& length = bHorz ? pBar->m_szHorz.cx : pBar->m_szVert.cy;
      const LONG minimum = bHorz ? pBar->m_szMin.cx : pBar->m_szMin.cy;
      if (pBar->m_bKeepSize || (nDelta < 0 && length <= minimum)) continue;
      const int step = nDelta > 0 ? 1 : -1;
      length += step;
      nDelta -= step;
      changed = true;
    }
    if (!changed) {
      bool anyKept = false;
      for (INT_PTR i = 0; i < row.GetSize(); ++i) {
        anyKept = anyKept || row[i]->m_bKeepSize;
        row[i]->m_bKeepSize = FALSE;
      }
      if (!anyKept) break;  // every bar is at its minimum
    }
  }
  for (INT_PTR i = 0; i < row.GetSize(); ++i) row[i]->m_bKeepSize = FALSE;
  return TRUE;
}

void KcSplitterDialogBar::AlignControlBars() {
  int nFirst = 0, nLast = 0, nThis = 0;
  GetRowInfo(nFirst, nLast, nThis);
  const BOOL bHorz = IsHorzDocked();
  // Neighbours overlap by 2 pixels; a horizontal row starts 2 pixels before
  // the side's left, a vertical one 2 pixels above its top. This is where
  // the dock bar's own layout puts them, so a row that is in place is not
  // moved again (comparing a vertical bar's top with the position before
  // the 2 pixels are taken off would move it on every layout, and every
  // move asks for another). The rows' place across the side (2 pixels up in
  // the top side) is the dock bar's.
  int nPos = bHorz ? -2 : 0;
  bool bMoved = false;
  for (int i = nFirst; i <= nLast; ++i) {
    CControlBar* pBar = RealBar(m_pDockBar->m_arrBars[i]);
    if (pBar == nullptr || !pBar->IsVisible()) continue;
    CRect rect;
    pBar->GetWindowRect(&rect);
    m_pDockBar->ScreenToClient(&rect);
    const int sizing = FindSizingBar(pBar);
    if (sizing >= 0) {
      // The size its fixed layout gives the dock bar.
      const KcSplitterDialogBar* pSizing = m_arrBars[sizing];
      const CSize size = bHorz ? pSizing->m_szHorz : pSizing->m_szVert;
      rect.right = rect.left + std::max(pSizing->m_szMin.cx, size.cx);
      rect.bottom = rect.top + std::max(pSizing->m_szMin.cy, size.cy);
    }
    // Bars 100 and 80 wide in a horizontal row start at -2 and at -2 + 100 - 2 = 96. In a vertical
    // row nPos starts at 0 and the 2 pixels come off here.
    const int nTarget = bHorz ? nPos : nPos - 2;
    if ((bHorz ? rect.left : rect.top) != nTarget) {
      if (bHorz) {
        rect.OffsetRect(nTarget - rect.left, 0);
      } else {
        rect.OffsetRect(0, nTarget - rect.top);
      }
      pBar->MoveWindow(rect);
      if (pBar->m_pDockContext != nullptr) {
        CRect screen = rect;
        m_pDockBar->ClientToScreen(&screen);
        // The dock context docks the bar at this screen rectangle when docking is toggled, and
        // onResetState takes its size from it.
        pBar->m_pDockContext->m_rectMRUDockPos = screen;
      }
      bMoved = true;
    }
    nPos += (bHorz ? rect.Width() : rect.Height()) - 2;
  }
  // The frame lays its bars out again once the current layout is done.
  if (bMoved && m_pDockSite != nullptr) m_pDockSite->DelayRecalcLayout();
}

// ------------------------------------------------------------ dynamic layout

KcSplitterDialogBar::CornerSizing KcSplitterDialogBar::SizeAtCorner(UINT nCorner, CPoint pt, const CRect& f,
                                                                    CSize minimum, int c) {
  // The corner opposite the cursor stays put. With f from (100, 100) to (400, 300), c 20, a
  // minimum of 100 by 30 and the cursor at (150, 120), the top-left corner gives cx 250 - 3 = 247,
  // cy 160 - 1 = 159, dragTop 117 and dragLeft 149. Near the far edge the minimum holds both the
  // size and the drag origin back.
  const int w = minimum.cx, h = minimum.cy;
  CornerSizing result{};
  const bool left = nCorner == WMSZ_TOPLEFT || nCorner == WMSZ_BOTTOMLEFT;
  const bool top = nCorner == WMSZ_TOPLEFT || nCorner == WMSZ_TOPRIGHT;
  result.size.cx = left ? std::max(static_cast<int>(f.right - pt.x), w) - 3 : std::max(static_cast<int>(pt.x - f.left), w);
  result.size.cy = top ? std::max(static_cast<int>(f.bottom - c - pt.y), h) - 1
                       : std::max(static_cast<int>(pt.y - c - f.top), h);
  result.dragTop = top ? std::min(static_cast<int>(pt.y), static_cast<int>(f.bottom) - c - h) - 3 : f.top;
  result.dragLeft = left ? std::min(static_cast<int>(pt.x), static_cast<int>(f.right) - w) - 1 : f.left;
  return result;
}

CSize KcSplitterDialogBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  if (IsFloating()) {
    // The floating frame is sized at its corners too.
    CWnd* pFrame = GetParent() != nullptr ? GetParent()->GetParent() : nullptr;
    if (pFrame != nullptr) pFrame->ModifyStyle(MFS_4THICKFRAME, 0);
  }
  if ((nMode & (LM_HORZDOCK | LM_VERTDOCK)) != 0) {
    // The dock bar passes -1 when it lays out its rows. The flag reaches CalcFixedLayout, which
    // the base class calls next and which clears it again.
    if (nLength == -1) m_bParentSizing = TRUE;
    return CDialogBar::CalcDynamicLayout(nLength, nMode);
  }
  // The floating size was already stored while the frame was being dragged, so a commit has
  // nothing left to work out.
  if ((nMode & (LM_MRUWIDTH | LM_COMMIT)) != 0) return m_szFloat;
  const UINT corner = IsFloating() && m_pDockContext != nullptr ? CornerOfHitTest(m_pDockContext->m_nHitTest) : 0;
  if (corner != 0) {
    // The size follows the cursor at the corner of the floating frame; the
    // corner rule moves the dock context's drag rectangle too.
    CRect& drag = m_pDockContext->m_rectFrameDragHorz;
    const CornerSizing sizing = SizeAtCorner(corner, m_pDockContext->m_ptLast, drag,
                                             CSize(m_cxMinWindow, m_cyMinWindow), m_cySmallCaption);
    m_szFloat = sizing.size;
    drag.top = sizing.dragTop;
    drag.left = sizing.dragLeft;
    return m_szFloat;
  }
  // At a side of the frame just one dimension follows the mouse: LM_LENGTHY makes nLength a
  // height, otherwise it is a width. The other keeps its last value, and both are then held at the
  // minimum.
  if ((nMode & LM_LENGTHY) != 0) {
    m_szFloat.cy = nLength;
  } else {
    m_szFloat.cx = nLength;
  }
  m_szFloat.cx = std::max(m_szFloat.cx, m_szMin.cx);
  m_szFloat.cy = std::max(m_szFloat.cy, m_szMin.cy);
  return m_szFloat;
}

// ----------------------------------------------------------------- non-client

void KcSplitterDialogBar::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS* lpncsp) {
  CRect rc(lpncsp->rgrc[0]);
  const CRect window = rc;
  rc.DeflateRect(m_cxEdge, m_cxEdge);
  // The edges are worked out anew on every frame calculation, since docking or a changed row
  // alters them. A docked bar has the edge facing the middle of the frame, plus those shared with
  // row neighbours: of three bars docked at the top, the middle one gets bottom, left and right,
  // the first just bottom and right.
  m_dwSCBStyle &= ~(kEdgeLeft | kEdgeRight | kEdgeTop | kEdgeBottom);
  switch (m_nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
      m_dwSCBStyle |= kEdgeBottom;
      rc.left += m_cyGripper;
      break;
    case AFX_IDW_DOCKBAR_BOTTOM:
      m_dwSCBStyle |= kEdgeTop;
      rc.left += m_cyGripper;
      break;
    case AFX_IDW_DOCKBAR_LEFT:
      m_dwSCBStyle |= kEdgeRight;
      rc.top += m_cyGripper;
      break;
    case AFX_IDW_DOCKBAR_RIGHT:
      m_dwSCBStyle |= kEdgeLeft;
      rc.top += m_cyGripper;
      break;
    default:
      break;
  }
  if (!IsFloating() && m_pDockBar != nullptr) {
    KcSplitterDialogBarArray row;
    GetRowSizingBars(row);
    INT_PTR nThis = -1;
    for (INT_PTR i = 0; i < row.GetSize(); ++i)
      if (row[i] == this) nThis = i;
    if (nThis >= 0) {
      const bool horz = IsHorzDocked();
      const DWORD leading = horz ? kEdgeLeft : kEdgeTop;
      const DWORD trailing = horz ? kEdgeRight : kEdgeBottom;
      if (nThis > 0) m_dwSCBStyle |= leading;
      if (nThis < row.GetSize() - 1) m_dwSCBStyle |= trailing;
    }
  }
  // The hide button, relative to the window's top-left corner.
  CPoint button = IsHorzDocked() ? CPoint(rc.left - m_cyGripper - 1, rc.top - 1)
                                 : CPoint(rc.right - kButtonSize, rc.top - m_cyGripper - 1);
  // OnNcHitTest adds the window's corner back before it tests the cursor, and OnNcPaint draws in a
  // window device context, whose origin is that corner.
  button.Offset(-window.left, -window.top);
  m_biHide.Move(button);
  lpncsp->rgrc[0] = rc;
}

void KcSplitterDialogBar::OnNcPaint() {
  CWindowDC dc(this);
  CRect rcClient, rcBar;
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  GetWindowRect(&rcBar);
  rcClient.OffsetRect(-rcBar.TopLeft());
  rcBar.OffsetRect(-rcBar.TopLeft());
  // The fills below cover the whole bar, so the client area is clipped out first to leave the
  // controls untouched. Both rectangles were shifted to window coordinates for this.
  dc.ExcludeClipRect(rcClient);
  CRect rcDraw = rcBar;
  dc.FillSolidRect(&rcDraw, ::GetSysColor(COLOR_BTNFACE));
  DrawBorders(&dc, rcDraw);
  dc.IntersectClipRect(rcDraw);
  dc.FillRect(&rcDraw, &m_brushBkgd);
  if (m_cyGripper != 0 && !IsFloating()) NcPaintGripper(&dc, rcClient);
}

void KcSplitterDialogBar::NcPaintGripper(CDC* pDC, CRect rcClient) {
  CRect gripper = rcClient;
  gripper.DeflateRect(1, 1);
  const CRect button = m_biHide.GetRect();
  int shiftX = 0, shiftY = 0;
  // Two ridges, each 3 pixels wide, run side by side and stop 3 pixels short of the hide button.
  // For a client area starting at x 14 and a gripper of 12, they cover 3 to 6 and 6 to 9.
  if (IsHorzDocked()) {
    gripper.left -= m_cyGripper;
    gripper.right = gripper.left + 3;
    gripper.top = button.bottom + 3;
    shiftX = 3;
  } else {
    gripper.top -= m_cyGripper;
    gripper.bottom = gripper.top + 3;
    gripper.right = button.left - 3;
    shiftY = 3;
  }
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  pDC->Draw3dRect(gripper, highlight, shadow);
  gripper.OffsetRect(shiftX, shiftY);
  pDC->Draw3dRect(gripper, highlight, shadow);
  m_biHide.Paint(pDC);
}

void KcSplitterDialogBar::OnPaint() {
  // The dialog's controls paint themselves; the bar only validates.
  CPaintDC dc(this);
}

BOOL KcSplitterDialogBar::GetEdgeRect(CRect rcWnd, UINT nHitTest, CRect& rcEdge) {
  rcEdge = rcWnd;
  const bool horz = IsHorzDocked();
  switch (nHitTest) {
    case HTLEFT:
      if ((m_dwSCBStyle & kEdgeLeft) == 0) return FALSE;
      rcEdge.right = rcEdge.left + m_cxEdge;
      // Shortening the strip leaves the corners to the edge along the row, so a point there
      // belongs to one edge only. For a vertical row the top and bottom strips are shortened
      // instead.
      if (horz) rcEdge.DeflateRect(0, m_cxEdge);
      break;
    case HTRIGHT:
      if ((m_dwSCBStyle & kEdgeRight) == 0) return FALSE;
      rcEdge.left = rcEdge.right - m_cxEdge;
      if (horz) rcEdge.DeflateRect(0, m_cxEdge);
      break;
    case HTTOP:
      if ((m_dwSCBStyle & kEdgeTop) == 0) return FALSE;
      rcEdge.bottom = rcEdge.top + m_cxEdge;
      if (!horz) rcEdge.DeflateRect(m_cxEdge, 0);
      break;
    case HTBOTTOM:
      if ((m_dwSCBStyle & kEdgeBottom) == 0) return FALSE;
      rcEdge.top = rcEdge.bottom - m_cxEdge;
      if (!horz) rcEdge.DeflateRect(m_cxEdge, 0);
      break;
    default:
      break;
  }
  return TRUE;
}

// A docked bar reports its draggable edges, the hide button as HTCLOSE and the rest, gripper
// included, as HTCLIENT. That is why a press on the gripper reaches OnLButtonDown and starts a
// docking drag. Edges are tested first and win over the button.
LRESULT KcSplitterDialogBar::OnNcHitTest(CPoint point) {
  if (IsFloating()) return CDialogBar::OnNcHitTest(point);
  CRect rcBar;
  GetWindowRect(&rcBar);
  for (int i = 0; i < 4; ++i) {
    CRect edge;
    if (GetEdgeRect(rcBar, GetEdgeHTCode(i), edge) && edge.PtInRect(point)) return GetEdgeHTCode(i);
  }
  CRect button = m_biHide.GetRect();
  button.OffsetRect(rcBar.TopLeft());
  if (button.PtInRect(point)) return HTCLOSE;
  return HTCLIENT;
}

// ------------------------------------------------------------------ the mouse

void KcSplitterDialogBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (IsFloating()) {
    CDialogBar::OnNcLButtonDown(nHitTest, point);
    return;
  }
  if (m_bTracking) return;
  if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT) StartTracking(nHitTest);
}

void KcSplitterDialogBar::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  // The bar is hidden on release, not on the press. The frame does it, so that it can lay out the
  // remaining bars.
  if (nHitTest == HTCLOSE && m_pDockSite != nullptr) {
    m_pDockSite->ShowControlBar(this, FALSE, FALSE);
    return;
  }
  CDialogBar::OnNcLButtonUp(nHitTest, point);
}

void KcSplitterDialogBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_pDockBar != nullptr && m_pDockContext != nullptr) {
    // StartDrag works in screen coordinates, while the message brings client ones.
    ClientToScreen(&point);
    m_pDockContext->StartDrag(point);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void KcSplitterDialogBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_pDockBar != nullptr && m_pDockContext != nullptr) {
    m_pDockContext->ToggleDocking();
    return;
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

void KcSplitterDialogBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bTracking) {
    StopTracking();
    return;
  }
  CDialogBar::OnLButtonUp(nFlags, point);
}

void KcSplitterDialogBar::OnRButtonDown(UINT nFlags, CPoint point) {
  if (m_bTracking) StopTracking();
  CWnd::OnRButtonDown(nFlags, point);
}

void KcSplitterDialogBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bTracking) {
    OnTrackUpdateSize(point);
    return;
  }
  CDialogBar::OnMouseMove(nFlags, point);
}

void KcSplitterDialogBar::OnCaptureChanged(CWnd* pWnd) {
  // If another window takes the capture in mid-drag, no button release will arrive here, and
  // without this call the frame would stay locked against drawing.
  if (m_bTracking && pWnd != this) StopTracking();
  CDialogBar::OnCaptureChanged(pWnd);
}

void KcSplitterDialogBar::OnSize(UINT nType, int cx, int cy) {
  CDialogBar::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED) return;
  RepositionChildren();
  if (IsWindowVisible()) Invalidate();
}

// -------------------------------------------------------------- edge tracking

KcSplitterDialogBar* KcSplitterDialogBar::TrackingNeighbour() {
  KcSplitterDialogBarArray row;
  GetRowSizingBars(row);
  for (INT_PTR i = 0; i < row.GetSize(); ++i) {
    if (row[i] != this) continue;
    // A left or top edge is shared with the bar before this one, a right or bottom edge with the
    // bar after it. At either end of the row the result is null.
    const bool previous = m_htEdge == HTLEFT || m_htEdge == HTTOP;
    const INT_PTR other = previous ? i - 1 : i + 1;
    return other >= 0 && other < row.GetSize() ? row[other] : nullptr;
  }
  return nullptr;
}

void KcSplitterDialogBar::StartTracking(UINT nHitTest) {
  SetCapture();
  // Pending paints are finished before the frame is locked. The tracker is inverted directly on
  // the screen, so a repaint between two inversions would leave traces.
  RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
  if (m_pDockSite != nullptr) ::LockWindowUpdate(m_pDockSite->m_hWnd);
  const BOOL bHorz = IsHorzDocked();
  // The size at the start of the drag; OnTrackUpdateSize adds the whole movement since then to it,
  // so clamped steps leave no error behind.
  m_szOld = bHorz ? m_szHorz : m_szVert;
  m_htEdge = nHitTest;
  m_bTracking = TRUE;
  CRect rcBar, rcEdge;
  GetWindowRect(rcBar);
  GetEdgeRect(rcBar, m_htEdge, rcEdge);
  m_ptOld = rcEdge.CenterPoint();

  m_szMinT = m_szMin;
  KcSplitterDialogBarArray row;
  GetRowSizingBars(row);
  for (INT_PTR i = 0; i < row.GetSize(); ++i) {
    if (bHorz) {
      // A drag across the row changes every bar's thickness, so the largest minimum in the row is
      // the limit.
      m_szMinT.cy = std::max(m_szMinT.cy, row[i]->m_szMin.cy);
    } else {
      m_szMinT.cx = std::max(m_szMinT.cx, row[i]->m_szMin.cx);
    }
  }
  if (IsSideTracking()) {
    KcSplitterDialogBar* neighbour = TrackingNeighbour();
    const CSize other = neighbour == nullptr ? CSize(0, 0) : (bHorz ? neighbour->m_szHorz : neighbour->m_szVert);
    const CSize otherMin = neighbour == nullptr ? CSize(0, 0) : neighbour->m_szMin;
    // The bar may take what the neighbour has above its minimum: 200 wide beside a bar of 150 with
    // minimum 50, it can grow to 200 + 150 - 50 = 300.
    m_szMaxT = m_szOld + other - otherMin;
  } else {
    CRect rcFree(0, 0, 0, 0);
    if (m_pDockSite != nullptr)
      m_pDockSite->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rcFree, nullptr, TRUE);
    // reposQuery moves nothing and only reports the space left for the middle pane. A thickness of
    // 150 with 300 free pixels may grow to 150 + 300 - 4 = 446.
    m_szMaxT = m_szOld + rcFree.Size() - CSize(4, 4);
  }
  OnTrackInvertTracker();
}

void KcSplitterDialogBar::StopTracking() {
  // Inverting again erases the tracker. It must happen before the unlock, or windows could repaint
  // beneath a strip that is inverted afterwards.
  OnTrackInvertTracker();
  ::LockWindowUpdate(nullptr);
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise bring OnCaptureChanged
  // to call this method again.
  m_bTracking = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_pDockSite != nullptr) m_pDockSite->RecalcLayout();
}

void KcSplitterDialogBar::OnTrackUpdateSize(CPoint& point) {
  CPoint pt = point;
  ClientToScreen(&pt);
  const CSize delta = pt - m_ptOld;
  CSize sizeNew = m_szOld;
  switch (m_htEdge) {
    // A left or top edge moved back makes the bar larger: 30 pixels to the left is a delta of -30
    // and a width 30 greater.
    case HTLEFT: sizeNew -= CSize(delta.cx, 0); break;
    case HTTOP: sizeNew -= CSize(0, delta.cy); break;
    case HTRIGHT: sizeNew += CSize(delta.cx, 0); break;
    case HTBOTTOM: sizeNew += CSize(0, delta.cy); break;
    default: break;
  }
  // The upper bound is raised to the minimum when space is short, because std::clamp requires
  // bounds in order.
  sizeNew.cx = std::clamp(sizeNew.cx, m_szMinT.cx, std::max(m_szMinT.cx, m_szMaxT.cx));
  sizeNew.cy = std::clamp(sizeNew.cy, m_szMinT.cy, std::max(m_szMinT.cy, m_szMaxT.cy));
  const BOOL bHorz = IsHorzDocked();
  CSize& size = bHorz ? m_szHorz : m_szVert;
  if (sizeNew == size) return;
  // The tracker's place follows from the current size, so the old strip has to be erased before
  // the size changes and the new one drawn only after all sizes are set.
  OnTrackInvertTracker();
  const CSize gained = sizeNew - size;
  size = sizeNew;
  if (!IsSideTracking()) {
    KcSplitterDialogBarArray row;
    GetRowSizingBars(row);
    for (INT_PTR i = 0; i < row.GetSize(); ++i) {
      if (bHorz) {
        row[i]->m_szHorz.cy = sizeNew.cy;
      } else {
        row[i]->m_szVert.cx = sizeNew.cx;
      }
    }
  } else if (KcSplitterDialogBar* neighbour = TrackingNeighbour()) {
    // The neighbour gives up what this bar gains, so the row keeps its length: 200 and 150 become
    // 230 and 120.
    if (bHorz) {
      neighbour->m_szHorz.cx -= gained.cx;
    } else {
      neighbour->m_szVert.cy -= gained.cy;
    }
  }
  OnTrackInvertTracker();
}

// Inverts a halftone strip, so a second call with the same sizes removes it. During a drag the
// sizes may change only between an erasing and a drawing call. The windows themselves do not move
// until StopTracking, which is why the strip is shifted from the old edge by the change in size.
void KcSplitterDialogBar::OnTrackInvertTracker() {
  if (m_pDockSite == nullptr || m_pDockBar == nullptr) return;
  const BOOL bHorz = IsHorzDocked();
  CRect rcBar, rcDock, rcFrame;
  GetWindowRect(rcBar);
  m_pDockBar->GetWindowRect(rcDock);
  m_pDockSite->GetWindowRect(rcFrame);
  CRect rcTracker;
  GetEdgeRect(rcBar, m_htEdge, rcTracker);
  if (!IsSideTracking()) {
    if (bHorz) {
      rcTracker.left = rcDock.left + 1;
      rcTracker.right = rcDock.right - 1;
    } else {
      rcTracker.top = rcDock.top + 1;
      rcTracker.bottom = rcDock.bottom - 1;
    }
  }
  rcTracker.OffsetRect(-rcFrame.TopLeft());
  CSize shift = (bHorz ? m_szHorz : m_szVert) - m_szOld;
  const UINT dock = m_nDockBarID;
  const bool negate = (dock == AFX_IDW_DOCKBAR_LEFT && m_htEdge == HTTOP) ||
                      (dock == AFX_IDW_DOCKBAR_RIGHT && (m_htEdge == HTLEFT || m_htEdge == HTTOP)) ||
                      (dock == AFX_IDW_DOCKBAR_TOP && m_htEdge == HTLEFT) ||
                      (dock == AFX_IDW_DOCKBAR_BOTTOM && (m_htEdge == HTLEFT || m_htEdge == HTTOP));
  // On these edges growth moves the strip backwards: a bar docked at the right going from 150 to
  // 180 has a shift of 30, and its left edge goes 30 pixels to the left.
  if (negate) shift = -shift;
  rcTracker.OffsetRect(m_htEdge == HTLEFT || m_htEdge == HTRIGHT ? shift.cx : 0,
                       m_htEdge == HTTOP || m_htEdge == HTBOTTOM ? shift.cy : 0);
  // DCX_LOCKWINDOWUPDATE allows drawing in the frame that StartTracking locked. The context covers
  // the whole window, hence the offset by the frame's corner above.
  HDC hdc = ::GetDCEx(m_pDockSite->m_hWnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  if (hdc == nullptr) return;
  CDC* pDC = CDC::FromHandle(hdc);
  CBrush* pOld = pDC->SelectObject(CDC::GetHalftoneBrush());
  pDC->PatBlt(rcTracker.left, rcTracker.top, rcTracker.Width(), rcTracker.Height(), PATINVERT);
  pDC->SelectObject(pOld);
  ::ReleaseDC(m_pDockSite->m_hWnd, hdc);
}

// ------------------------------------------------------ position and idle time

void KcSplitterDialogBar::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  // Makes Windows send WM_NCCALCSIZE for each change of position, as edges and gripper depend on
  // the dock side. The id read below is up to date by the time that message arrives.
  lpwndpos->flags |= SWP_FRAMECHANGED;
  CDialogBar::OnWindowPosChanging(lpwndpos);
  CWnd* pParent = GetParent();
  m_nDockBarID = pParent != nullptr ? static_cast<UINT>(pParent->GetDlgCtrlID()) : 0;
  // A docked bar that is being shown holds its size in the next NegociateSpace, so the other bars
  // of the row make room first.
  if (!IsFloating() && (lpwndpos->flags & SWP_SHOWWINDOW) != 0) m_bKeepSize = TRUE;
}

void KcSplitterDialogBar::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CDialogBar::OnWindowPosChanged(lpwndpos);
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || m_bInRecalcNC) return;
  CWnd* pParent = GetParent();
  const UINT parentId = pParent != nullptr ? static_cast<UINT>(pParent->GetDlgCtrlID()) : 0;
  // With the same parent and an unchanged size the frame still fits, so nothing is recalculated
  // unless the bar has borders on all four sides.
  if (parentId == m_nDockBarID && (lpwndpos->flags & SWP_NOSIZE) != 0 &&
      (m_dwStyle & CBRS_BORDER_ANY) != CBRS_BORDER_ANY)
    return;
  m_nDockBarID = parentId;
  // The SetWindowPos below sends this message again; the flag ends the recursion at that inner
  // call.
  m_bInRecalcNC = TRUE;
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  m_bInRecalcNC = FALSE;
}

// The frame calls this when idle, so the look of the hide button is polled from the cursor and the
// left mouse button. The non-client area is repainted only when that look changes.
void KcSplitterDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CPoint pt;
  ::GetCursorPos(&pt);
  const bool overHide = OnNcHitTest(pt) == HTCLOSE;
  const bool leftDown = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  const BOOL pushed = overHide && leftDown;
  const BOOL raised = overHide && !leftDown;
  if (pushed != m_biHide.m_bPushed || raised != m_biHide.m_bRaised) {
    m_biHide.m_bPushed = pushed;
    m_biHide.m_bRaised = raised;
    SendMessage(WM_NCPAINT);
  }
  CDialogBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// ---------------------------------------------------------------- saved state

CString KcSplitterDialogBar::MetricsKey() const {
  // The control id is part of the key, so bars with different ids keep separate state; id 300 adds
  // "-300" to the common name.
  return CString(korvane::CrtFormat("%s-%d", kBarMetricsKey, GetDlgCtrlID()).c_str());
}

void KcSplitterDialogBar::saveAdditionalState() {
  KcRegKey key(HKEY_CURRENT_USER, MetricsKey());
  if (IsFloating()) {
    CRect rect;
    GetWindowRect(&rect);
    // Negative coordinates survive the cast: -20 is stored as 4294967276 and becomes -20 again in
    // restoreFloatingLocation.
    key.SetValue("l", static_cast<DWORD>(rect.left));
    key.SetValue("t", static_cast<DWORD>(rect.top));
    key.SetValue("r", static_cast<DWORD>(rect.right));
    key.SetValue("b", static_cast<DWORD>(rect.bottom));
    key.SetValue("Floating", 1);
  } else {
    // The old rectangle stays in the registry, but restoreFloatingLocation disregards it while
    // this flag is 0.
    key.SetValue("Floating", 0);
  }
}

void KcSplitterDialogBar::restoreFloatingLocation() {
  KcRegKey key(HKEY_CURRENT_USER, MetricsKey());
  DWORD floating = 0;
  key.QueryValue("Floating", floating);
  DWORD l = 0, t = 0, r = 0, b = 0;
  key.QueryValue("l", l);
  key.QueryValue("t", t);
  key.QueryValue("r", r);
  key.QueryValue("b", b);
  const CRect rect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
  if (floating == 0 || rect.IsRectEmpty()) return;
  CRect work;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  CRect inside;
  inside.IntersectRect(&rect, &work);
  // The position is used only if the whole rectangle lies in the work area, so a bar saved with
  // left -20 on a work area starting at 0 is not moved there. Its size is taken over in either
  // case.
  if (inside == rect) SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_sizeDefault = rect.Size();
}

void KcSplitterDialogBar::onResetState() {
  if (IsFloating() || m_pDockContext == nullptr) return;
  // Assigns through the returned reference, giving a docked bar the size of its last docked
  // rectangle. A floating bar was already turned away above.
  LengthSize() = m_pDockContext->m_rectMRUDockPos.Size();
}
