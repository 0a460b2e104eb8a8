/*
 * Paints a grid of colour swatches and up to two text buttons in a child window, and turns mouse
 * and key input first into a highlight, then into a selection. Create loads the cells and button
 * texts before anything else, since layout, tool tips and the search for the initial colour read
 * them. Mouse and arrow keys both go through SetCurrentHighlight, and a button release ends in
 * CloseParent, which tells the observers but hides nothing itself. Swatches are numbered from 0
 * and the buttons have negative codes, so one index serves layout, drawing and input.
 */
#include "winext/controls/color_picker.h"

#include <algorithm>

#include "gpk/objects/color.h"
#include "platform/afx/dc.h"
#include "platform/afx/dialogs/choose_dialogs.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"

namespace {

// Palette notices: the picker repaints on both.
constexpr UINT kQueryNewPalette = 0x030F;
constexpr UINT kPaletteChanged = 0x0311;

}  // namespace

IMPLEMENT_DYNAMIC(KcColorPickerDropDown, CWnd)

BEGIN_MESSAGE_MAP(KcColorPickerDropDown, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_ACTIVATEAPP()
ON_WM_SETCURSOR()
ON_WM_GETDLGCODE()
ON_MESSAGE(kQueryNewPalette, OnPaletteChanged)
ON_MESSAGE(kPaletteChanged, OnPaletteChanged)
END_MESSAGE_MAP()

KcColorPickerDropDown::KcColorPickerDropDown() { Initialize(); }

KcColorPickerDropDown::~KcColorPickerDropDown() {
  m_font.DeleteObject();
  delete m_pObservers;
  if (m_toolTips.m_hWnd != nullptr) m_toolTips.DestroyWindow();
  if (m_hWnd != nullptr) DestroyWindow();
}

// Runs from the constructor, before any window exists, so it may set up metrics, font and observer
// list but must not touch m_hWnd. Observers can therefore be added before Create.
void KcColorPickerDropDown::Initialize() {
  m_nMargin = ::GetSystemMetrics(SM_CXEDGE);
  // A swatch is the cell less the margin and one more pixel on both sides, and is kept at 5 pixels
  // or more. With a margin of 2 the 18-pixel cell leaves 18 - 6 = 12 and stays; with a margin of 6
  // it would leave 4, so the cell grows to 19 and the swatch is 5.
  if (m_nCellSize - 2 * (m_nMargin + 1) < 5) m_nCellSize = 2 * m_nMargin + 7;
  NONCLIENTMETRICSA metrics{};
  // The system goes by cbSize to know which layout of the structure it was given, so it has to be
  // set before the call.
  metrics.cbSize = sizeof(metrics);
  ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  m_font.CreateFontIndirect(&metrics.lfMenuFont);
  m_pObservers = new KcColorPickerObserverDLP(10);
}

// Appends without clearing, as Create empties the list beforehand. With no colour table the list
// stays empty and the grid has no rows. An override can supply other colours; Create applies the
// kMaxCells limit to its result too.
void KcColorPickerDropDown::LoadColorTable(std::vector<KcColorPickerCell>& cells) const {
  const KcColorDLP* pColors = KcColor::GetColorList();
  if (pColors == nullptr) return;
  for (POSITION pos = pColors->GetHeadPosition(); pos != nullptr;) {
    const KcColor* pColor = pColors->GetNext(pos);
    if (pColor != nullptr) cells.push_back({pColor->GetColorName(), pColor->GetColorValue()});
  }
}

int KcColorPickerDropDown::Create(CWnd* pParentWnd, COLORREF crInitial, LPCTSTR lpszDefaultText,
                                  LPCTSTR lpszCustomText) {
  m_pParent = pParentWnd;
  m_crInitial = m_crColor = crInitial;
  m_cells.clear();
  LoadColorTable(m_cells);
  if (static_cast<int>(m_cells.size()) > kMaxCells) m_cells.resize(kMaxCells);
  m_nCells = static_cast<int>(m_cells.size());
  // Rounds up, so a part-filled last row counts: 40 cells in 8 columns give 47 / 8 = 5 rows, 41
  // give 48 / 8 = 6.
  m_nRows = (m_nCells + m_nColumns - 1) / m_nColumns;
  LPCTSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW, nullptr,
                                          reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // The window starts with no size; SetWindowSize gives it one once the button texts are known.
  if (!CreateEx(0, lpszClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                pParentWnd->GetSafeHwnd(), nullptr))
    return FALSE;
  // A null text keeps the button absent. Both texts must be in place before the next three steps,
  // because HasDefaultButton and HasCustomButton decide the layout and what FindCellFromColor may
  // return.
  if (lpszDefaultText != nullptr) m_strDefaultText = lpszDefaultText;
  if (lpszCustomText != nullptr) m_strCustomText = lpszCustomText;
  SetWindowSize();
  CreateToolTips();
  m_nSelected = FindCellFromColor(crInitial);
  return TRUE;
}

void KcColorPickerDropDown::AddObserver(KiColorPickerObserver* pObserver) { m_pObservers->AddTail(pObserver); }

void KcColorPickerDropDown::RemoveObserver(KiColorPickerObserver* pObserver) {
  // Takes out one entry, so an observer added twice has to be removed twice. An unknown observer
  // changes nothing.
  if (POSITION pos = m_pObservers->Find(pObserver)) m_pObservers->RemoveAt(pos);
}

// -------------------------------------------------------------- selection

void KcColorPickerDropDown::SetCurrentSelection(COLORREF crColor) {
  // A colour that matches no swatch selects the custom button when there is one. It is still kept
  // in m_crInitial, so the colour dialog later opens on it.
  m_nSelected = FindCellFromColor(crColor);
  m_crInitial = m_crColor = m_nSelected >= 0 ? GetColor(m_nSelected) : crColor;
}

void KcColorPickerDropDown::GetCurrentSelection(int& nIndex) const { nIndex = m_nSelected; }

// With the custom button selected, each call runs the modal dialog again, so a caller should ask
// once and keep the answer. Cancelling leaves m_crColor and the selected index as they were.
COLORREF KcColorPickerDropDown::GetCurrentSelection(COLORREF& crColor) {
  if (m_nSelected == kCustomButton) {
    CColorDialog dialog(m_crInitial, CC_ANYCOLOR, this);
    // The dialog takes the focus while it runs. It goes back to the window that had it, provided
    // that window still exists when the dialog ends.
    const HWND hFocus = ::GetFocus();
    const INT_PTR nResult = dialog.DoModal();
    if (hFocus != nullptr && ::IsWindow(hFocus)) ::SetFocus(hFocus);
    if (nResult != IDOK) {
      crColor = kNoColor;
      return crColor;
    }
    m_crColor = dialog.GetColor();
  } else if (m_nSelected >= 0) {
    m_crColor = GetColor(m_nSelected);
  } else {
    m_crColor = m_crInitial;
  }
  crColor = m_crColor;
  return crColor;
}

void KcColorPickerDropDown::SetCurrentHighlight(int nIndex) {
  if (nIndex > m_nCells) nIndex = kCustomButton;
  const int nOld = m_nHighlighted;
  // The old cell is marked for repainting unless there was no highlight. Invalidating only queues
  // the paint, and DrawCell compares with m_nHighlighted when the paint comes, so old and new cell
  // are both drawn from the final state.
  if (nOld >= 0 || nOld == kCustomButton || nOld == kDefaultButton) {
    m_nHighlighted = kNone;
    InvalidateCell(nOld);
  }
  m_nHighlighted = nIndex;
  InvalidateCell(nIndex);
  // The observers are told after the new index is stored, so they can read it with
  // GetCurrentHighlight. The position moves on before the call, and a null entry ends the round.
  // Setting the same index again notifies again; OnMouseMove filters such repeats itself.
  for (POSITION pos = m_pObservers->GetHeadPosition(); pos != nullptr;) {
    KiColorPickerObserver* pObserver = m_pObservers->GetNext(pos);
    if (pObserver == nullptr) break;
    pObserver->OnColorPickerChange(this);
  }
}

void KcColorPickerDropDown::GetCurrentHighlight(int& nIndex) const { nIndex = m_nHighlighted; }

// The selection is stored and the highlight cleared before the observers are called, so an
// observer reads the final choice from GetCurrentSelection. Accepting with no highlight stores
// kNone as the selection, while cancelling keeps the earlier one.
void KcColorPickerDropDown::CloseParent(bool bAccept) {
  if (bAccept) m_nSelected = m_nHighlighted;
  m_nHighlighted = kNone;
  for (POSITION pos = m_pObservers->GetHeadPosition(); pos != nullptr;) {
    KiColorPickerObserver* pObserver = m_pObservers->GetNext(pos);
    if (pObserver == nullptr) break;
    if (bAccept)
      pObserver->OnColorPickerAccept(this);
    else
      pObserver->OnColorPickerCancel(this);
  }
}

// ------------------------------------------------------------------ grid

int KcColorPickerDropDown::GetRow(int nIndex) const {
  // With 8 columns, cell 19 is in row 19 / 8 = 2 and column 19 % 8 = 3, and GetIndex(2, 3) gives
  // 19 back.
  if (nIndex >= 0 && nIndex < m_nCells) return nIndex / m_nColumns;
  // An existing button returns its own code as row and as column. GetIndex accepts that code in
  // either place, so the round trip works for buttons too.
  if ((nIndex == kCustomButton && HasCustomButton()) || (nIndex == kDefaultButton && HasDefaultButton())) return nIndex;
  return kNone;
}

int KcColorPickerDropDown::GetColumn(int nIndex) const {
  if (nIndex >= 0 && nIndex < m_nCells) return nIndex % m_nColumns;
  if ((nIndex == kCustomButton && HasCustomButton()) || (nIndex == kDefaultButton && HasDefaultButton())) return nIndex;
  return kNone;
}

int KcColorPickerDropDown::GetIndex(int nRow, int nColumn) const {
  if ((nRow == kCustomButton || nColumn == kCustomButton) && HasCustomButton()) return kCustomButton;
  if ((nRow == kDefaultButton || nColumn == kDefaultButton) && HasDefaultButton()) return kDefaultButton;
  // The buttons' negative codes are dealt with above, so a negative row or column here means no
  // cell.
  if (nRow < 0 || nColumn < 0 || nRow >= m_nRows || nColumn >= m_nColumns) return kNone;
  const int nIndex = nRow * m_nColumns + nColumn;
  // The last row may be short. With 42 cells there are 6 rows, but row 5, column 2 gives 5 * 8 + 2
  // = 42, which is past the last cell, 41.
  return nIndex < m_nCells ? nIndex : kNone;
}

// Buttons and indexes outside the grid give 0, which is also the value of black, so a caller that
// must tell them apart has to check the index first.
COLORREF KcColorPickerDropDown::GetColor(int nIndex) const {
  return nIndex >= 0 && nIndex < m_nCells ? m_cells[static_cast<size_t>(nIndex)].color : 0;
}

// The pointer refers to the cell's own string and holds until m_cells changes, as it does in
// another Create. Buttons have no name here and give null.
LPCTSTR KcColorPickerDropDown::GetColorName(int nIndex) const {
  return nIndex >= 0 && nIndex < m_nCells ? m_cells[static_cast<size_t>(nIndex)].name.GetString() : nullptr;
}

// The default button is tried first, then the cells in order, so of two cells with the same colour
// the lower index wins. Without a match the result is the custom button, or kNone if there is
// none.
int KcColorPickerDropDown::FindCellFromColor(COLORREF crColor) const {
  if (crColor == kDefaultColor && HasDefaultButton()) return kDefaultButton;
  for (int i = 0; i < m_nCells; ++i) {
    if (m_cells[static_cast<size_t>(i)].color == crColor) return i;
  }
  return HasCustomButton() ? kCustomButton : kNone;
}

int KcColorPickerDropDown::DefaultButtonOffset() const {
  // Added to the top margin, this puts the first row exactly at the bottom edge of
  // m_rcDefaultButton, 2 * m_nMargin + m_nButtonHeight. A change here must be matched in
  // SetWindowSize.
  return HasDefaultButton() ? m_nButtonHeight + m_nMargin : 0;
}

int KcColorPickerDropDown::GetCellRect(int nIndex, CRect& rect) const {
  if (nIndex == kCustomButton) {
    rect = m_rcCustomButton;
    return TRUE;
  }
  if (nIndex == kDefaultButton) {
    rect = m_rcDefaultButton;
    return TRUE;
  }
  if (nIndex < 0 || nIndex >= m_nCells) return FALSE;
  // With margin 2, cell size 18 and no default button, cell 19 (row 2, column 3) has left 3 * 18 +
  // 2 = 56 and top 2 * 18 + 2 = 38, so it covers 56 to 74 by 38 to 56. IndexFromPoint is the
  // inverse and must use the same offsets.
  const int left = (nIndex % m_nColumns) * m_nCellSize + m_nMargin;
  const int top = (nIndex / m_nColumns) * m_nCellSize + m_nMargin + DefaultButtonOffset();
  rect.SetRect(left, top, left + m_nCellSize, top + m_nCellSize);
  return TRUE;
}

// ---------------------------------------------------------------- layout

void KcColorPickerDropDown::SetWindowSize() {
  CSize textSize(0, 0);
  if (HasDefaultButton() || HasCustomButton()) {
    CClientDC dc(this);
    // The texts are measured in the font DrawButton uses, otherwise the buttons would not fit
    // them. The old font goes back before the device context is released.
    CFont* pOldFont = dc.SelectObject(&m_font);
    const CSize defaultSize = HasDefaultButton() ? dc.GetTextExtent(m_strDefaultText) : CSize(0, 0);
    const CSize customSize = HasCustomButton() ? dc.GetTextExtent(m_strCustomText) : CSize(0, 0);
    dc.SelectObject(pOldFont);
    textSize.cx = std::max(defaultSize.cx, customSize.cx);
    textSize.cy = std::max(defaultSize.cy, customSize.cy);
    // A text 13 pixels high with margin 2 gives a button height of 13 + 8 + 2 = 23.
    m_nButtonHeight = textSize.cy + 4 * m_nMargin + 2;
  }
  const int nMinWidth = textSize.cx + 2 * m_nMargin;
  CRect rcNow;
  GetWindowRect(&rcNow);
  // A child window is moved in its parent's client coordinates, so the present position is
  // converted before the new size is added to it.
  if (CWnd* pParent = GetParent()) pParent->ScreenToClient(&rcNow);
  int width = m_nColumns * m_nCellSize + 2 * m_nMargin;
  int height = m_nRows * m_nCellSize + 2 * m_nMargin;
  if (HasDefaultButton()) {
    width = std::max(width, nMinWidth);
    m_rcDefaultButton.SetRect(m_nMargin, m_nMargin, width - m_nMargin, 2 * m_nMargin + m_nButtonHeight);
    height += 3 * m_nMargin + m_nButtonHeight;
  }
  // The height so far is the top of the custom button, so this block has to follow the rows and
  // the default button. With 40 cells, margin 2 and both buttons 23 high: 94 for the grid, 94 + 29
  // = 123 as the top of this button, and 123 + 29 = 152 in all.
  if (HasCustomButton()) {
    width = std::max(width, nMinWidth);
    m_rcCustomButton.SetRect(m_nMargin, height, width - m_nMargin, height + m_nMargin + m_nButtonHeight);
    height += 3 * m_nMargin + m_nButtonHeight;
  }
  m_rcWindow.SetRect(rcNow.left, rcNow.top, rcNow.left + width, rcNow.top + height);
  // On the screen: moved left or right into it, and above the parent when
  // it would pass the bottom.
  CRect rcScreen = m_rcWindow;
  if (CWnd* pParent = GetParent()) pParent->ClientToScreen(&rcScreen);
  const int cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
  const int cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
  // The overlap is measured in screen coordinates but applied to the client rectangle. That works
  // because a shift has the same length in both.
  if (rcScreen.right > cxScreen) m_rcWindow.OffsetRect(cxScreen - rcScreen.right, 0);
  if (rcScreen.left < 0) m_rcWindow.OffsetRect(-rcScreen.left, 0);
  if (rcScreen.bottom > cyScreen) {
    CRect rcParent(0, 0, 0, 0);
    if (CWnd* pParent = GetParent()) pParent->GetWindowRect(&rcParent);
    m_rcWindow.OffsetRect(0, -(m_rcWindow.Height() + rcParent.Height()));
  }
  MoveWindow(&m_rcWindow, TRUE);
  Invalidate();
}

// The rectangles are copied from the layout as it stands, so this has to run after SetWindowSize.
// The two buttons get no tip.
void KcColorPickerDropDown::CreateToolTips() {
  if (!m_toolTips.Create(this)) return;
  for (int i = 0; i < m_nCells; ++i) {
    CRect rect;
    GetCellRect(i, rect);
    // Tool ids start at 1, since AddTool pairs id 0 with a tool that has no rectangle.
    m_toolTips.AddTool(this, GetColorName(i), &rect, static_cast<UINT_PTR>(i + 1));
  }
}

BOOL KcColorPickerDropDown::PreTranslateMessage(MSG* pMsg) {
  // The tool tip control learns of mouse movement only through relayed messages; without this no
  // tip would appear.
  if (m_toolTips.m_hWnd != nullptr) m_toolTips.RelayEvent(pMsg);
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_hWnd) {
    // The window holding the picker closes on Enter and reads the selection.
    m_nSelected = m_nHighlighted;
    m_nHighlighted = kNone;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// --------------------------------------------------------------- drawing

BOOL KcColorPickerDropDown::OnEraseBkgnd(CDC* pDC) {
  CRect rcClient;
  GetClientRect(&rcClient);
  pDC->FillSolidRect(&rcClient, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void KcColorPickerDropDown::OnPaint() {
  CPaintDC dc(this);
  if (HasDefaultButton()) DrawButton(&dc, kDefaultButton);
  for (int i = 0; i < m_nCells; ++i) DrawCell(&dc, i);
  if (HasCustomButton()) DrawButton(&dc, kCustomButton);
  CRect rcClient;
  // The raised edge is drawn last, so that the cell and button fills cannot paint over it.
  GetClientRect(&rcClient);
  ::DrawEdge(dc.GetSafeHdc(), &rcClient, EDGE_RAISED, BF_RECT);
}

void KcColorPickerDropDown::DrawCell(CDC* pDC, int nIndex) {
  CRect rect;
  if (!GetCellRect(nIndex, rect)) return;
  const bool bSelected = nIndex == m_nSelected;
  const bool bHighlighted = nIndex == m_nHighlighted;
  // The highlight wins over the selection: a cell that is both is drawn raised on the plain face
  // colour, and the sunken, lighter look returns when the highlight leaves.
  pDC->FillSolidRect(&rect, ::GetSysColor(bSelected && !bHighlighted ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  if (bHighlighted)
    ::DrawEdge(pDC->GetSafeHdc(), &rect, BDR_RAISEDINNER, BF_RECT);
  else if (bSelected)
    ::DrawEdge(pDC->GetSafeHdc(), &rect, BDR_SUNKENOUTER, BF_RECT);
  CRect rcSwatch = rect;
  rcSwatch.DeflateRect(m_nMargin + 1, m_nMargin + 1);
  CBrush brush(GetColor(nIndex));
  CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CBrush* pOldBrush = pDC->SelectObject(&brush);
  CPen* pOldPen = pDC->SelectObject(&pen);
  pDC->Rectangle(&rcSwatch);
  // Pen and brush are deselected before the local objects go out of scope, because GDI does not
  // delete an object that is still selected.
  pDC->SelectObject(pOldPen);
  pDC->SelectObject(pOldBrush);
}

void KcColorPickerDropDown::DrawButton(CDC* pDC, int nIndex) {
  CRect rect;
  GetCellRect(nIndex, rect);
  const bool bCustom = nIndex == kCustomButton;
  if (bCustom) {
    // A separator above the custom button.
    const int x = rect.left + 2 * m_nMargin;
    const int cx = rect.Width() - 4 * m_nMargin;
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    pDC->FillSolidRect(x, rect.top + m_nMargin, cx, 1, ::GetSysColor(COLOR_BTNSHADOW));
    pDC->FillSolidRect(x, rect.top + m_nMargin + 1, cx, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    // The button itself starts below the separator, so its face is lower than the stored rectangle
    // by two margins. Clicks on the separator still count as the button, as IndexFromPoint tests
    // the whole rectangle.
    rect.top += 2 * m_nMargin;
  } else {
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
  }
  const bool bSelected = nIndex == m_nSelected;
  const bool bHighlighted = nIndex == m_nHighlighted;
  CRect rcFace = rect;
  rcFace.DeflateRect(1, 1);
  pDC->FillSolidRect(&rcFace, ::GetSysColor(bSelected && !bHighlighted ? COLOR_3DLIGHT : COLOR_BTNFACE));
  CRect rcOutline = rcFace;
  rcOutline.DeflateRect(2 * m_nMargin, 2 * m_nMargin);
  pDC->Draw3dRect(&rcOutline, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
  if (bHighlighted)
    ::DrawEdge(pDC->GetSafeHdc(), &rcFace, BDR_RAISEDINNER, BF_RECT);
  else if (bSelected)
    ::DrawEdge(pDC->GetSafeHdc(), &rcFace, BDR_SUNKENOUTER, BF_RECT);
  CFont* pOldFont = pDC->SelectObject(&m_font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  pDC->DrawText(bCustom ? m_strCustomText : m_strDefaultText, &rcFace, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SelectObject(pOldFont);
}

void KcColorPickerDropDown::InvalidateCell(int nIndex) {
  CRect rect;
  // No erase is asked for, since DrawCell and DrawButton fill their own background; this avoids
  // flicker. For kNone there is no rectangle and nothing happens.
  if (m_hWnd != nullptr && GetCellRect(nIndex, rect)) InvalidateRect(&rect, FALSE);
}

LRESULT KcColorPickerDropDown::OnPaletteChanged(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  Invalidate();
  return TRUE;
}

// ----------------------------------------------------------------- mouse

int KcColorPickerDropDown::IndexFromPoint(CPoint point) const {
  // The buttons are tested before the grid, so a point inside one never reaches the division
  // below.
  if (HasCustomButton() && m_rcCustomButton.PtInRect(point)) return kCustomButton;
  if (HasDefaultButton() && m_rcDefaultButton.PtInRect(point)) return kDefaultButton;
  const int x = point.x - m_nMargin;
  const int y = point.y - m_nMargin - DefaultButtonOffset();
  // Division rounds toward zero, so without this test a point up to 17 pixels left of or above the
  // grid would count as column or row 0.
  if (x < 0 || y < 0) return kNone;
  return GetIndex(y / m_nCellSize, x / m_nCellSize);
}

void KcColorPickerDropDown::OnMouseMove(UINT nFlags, CPoint point) {
  const int nIndex = IndexFromPoint(point);
  // A point over no cell or button leaves the last highlight in place, so a release on the border
  // still accepts that cell.
  if (nIndex != kNone && nIndex != m_nHighlighted) SetCurrentHighlight(nIndex);
  CWnd::OnMouseMove(nFlags, point);
}

void KcColorPickerDropDown::OnLButtonDown(UINT nFlags, CPoint point) {
  // The release decides, wherever it happens.
  SetCapture();
  CWnd::OnLButtonDown(nFlags, point);
}

void KcColorPickerDropDown::OnLButtonUp(UINT nFlags, CPoint point) {
  if (CWnd::GetCapture() == this) ::ReleaseCapture();
  // The place of the release is taken from the message in screen coordinates and compared with the
  // window rectangle. The casts to short keep the sign, as a monitor to the left of the main one
  // has negative coordinates.
  const DWORD dwPos = ::GetMessagePos();
  const CPoint screen(static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)));
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  CWnd::OnLButtonUp(nFlags, point);
  CloseParent(rcWindow.PtInRect(screen) != FALSE);
}

BOOL KcColorPickerDropDown::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  return TRUE;
}

// In a dialog the arrow keys would otherwise move the focus between controls and not reach
// OnKeyDown.
UINT KcColorPickerDropDown::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }

// -------------------------------------------------------------- keyboard

void KcColorPickerDropDown::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // With no highlight the keys start from cell 0, so the first Right goes to cell 1 and the first
  // Down to cell 8, if they exist.
  const int nCurrent = m_nHighlighted == kNone ? 0 : m_nHighlighted;
  const int nLast = m_nCells - 1;
  const bool bDefault = HasDefaultButton();
  const bool bCustom = HasCustomButton();
  // Past either end of the grid: the buttons that exist, else the far end.
  const int nAfterGrid = bCustom ? kCustomButton : bDefault ? kDefaultButton : 0;
  // In an empty grid nLast is -1, the same value as kNone, so a key that leads there moves
  // nothing.
  const int nBeforeGrid = bDefault ? kDefaultButton : bCustom ? kCustomButton : nLast;
  int nTarget = kNone;
  switch (nChar) {
    case VK_DOWN:
      if (nCurrent == kDefaultButton) nTarget = 0;
      else if (nCurrent == kCustomButton) nTarget = bDefault ? kDefaultButton : 0;
      else nTarget = nCurrent + m_nColumns < m_nCells ? nCurrent + m_nColumns : nAfterGrid;
      break;
    case VK_UP:
      if (nCurrent == kDefaultButton) nTarget = bCustom ? kCustomButton : nLast;
      else if (nCurrent == kCustomButton) nTarget = nLast;
      else nTarget = nCurrent >= m_nColumns ? nCurrent - m_nColumns : nBeforeGrid;
      break;
    case VK_RIGHT:
      if (nCurrent == kDefaultButton) nTarget = 0;
      else if (nCurrent == kCustomButton) nTarget = bDefault ? kDefaultButton : 0;
      else nTarget = nCurrent + 1 < m_nCells ? nCurrent + 1 : nAfterGrid;
      break;
    case VK_LEFT:
      if (nCurrent == kDefaultButton) nTarget = bCustom ? kCustomButton : nLast;
      else if (nCurrent == kCustomButton) nTarget = nLast;
      else nTarget = nCurrent > 0 ? nCurrent - 1 : nBeforeGrid;
      break;
    default: break;
  }
  if (nTarget != kNone) SetCurrentHighlight(nTarget);
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ----------------------------------------------------------------- focus

void KcColorPickerDropDown::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  // A picker that has already been hidden loses the focus without telling the observers, so hiding
  // it does not report a second ending.
  if (!IsWindowVisible()) return;
  for (POSITION pos = m_pObservers->GetHeadPosition(); pos != nullptr;) {
    KiColorPickerObserver* pObserver = m_pObservers->GetNext(pos);
    if (pObserver == nullptr) break;
    pObserver->OnColorPickerKillFocus(this, pNewWnd);
  }
  if (pNewWnd != nullptr && pNewWnd->m_hWnd != nullptr) pNewWnd->UpdateWindow();
}

void KcColorPickerDropDown::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  CWnd::OnActivateApp(bActive, dwThreadID);
  if (!bActive) CloseParent(false);
}
