/*
 * Edits a colour map: break points with a colour each, and end colours below and above them. The
 * dialog's buttons change a working copy, then refresh the break list, the colour boxes and the
 * strip; OK writes the copy back to the resource. The strip draws the copy and turns a click or
 * key into a list selection. An entry's index in the list is also its break's index in the copy,
 * so the two must change together. A second dialog asks for the count, range and scheme by which
 * breaks are spread evenly.
 */
#include "client/korbench/graphwizard/colour_map_editor.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>

#include "axl/functions/value_map_res.h"
#include "client/korbench/graphwizard/colour_resource_name.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/data_locale.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "platform/user/message_box.h"
#include "platform/user/range_controls.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/wait_cursor.h"

namespace {
namespace colour_map_editor {

// The editor's deferred handling of a changed selection.
constexpr UINT kControlChanged = 0x1400;
// Must stay at least kFrameWidth: the selection frame is drawn outside its cell and would
// otherwise be cut off at the control's edge.
constexpr int kStripMargin = 5;
constexpr int kFrameWidth = 3;
constexpr int kMaxBreakPoints = 255;

void ShowExclamation(CWnd* owner, const CString& text) {
  KcUtils::KorMessageBox(owner, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

// The colour at a colour position (-1 .. N); false when the map has none.
bool ColorAt(const KcResColorValueMap& map, int position, COLORREF* color) {
  if (position < 0) return map.GetBottomDefaultColor(color);
  if (position >= map.GetBreakPointCount()) return map.GetTopDefaultColor(color);
  return map.GetColorValue(position, color);
}

CString ItemText(CWnd* dialog, int id) {
  CString text;
  if (CWnd* control = dialog->GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

void SetItemText(CWnd* dialog, int id, const CString& text) { ::SetDlgItemTextA(dialog->GetSafeHwnd(), id, text); }

// %lg keeps six significant digits: 2.50 reads 2.5 and 1234567 reads 1.23457e+06. OnSet finds an
// existing entry by this text, so the list must be filled in the same format.
CString BreakText(double value) {
  CString text;
  text.Format("%lg", value);
  return text;
}

}  // namespace colour_map_editor
}  // namespace

// Saturation and value run from 0 to 1. A hue outside 0 up to 360 counts as 0, which keeps the
// sector within 0 to 5. Channels are truncated, not rounded. Hue 90 at full saturation and value
// gives m 1.5, sector 1 and f 0.5, so q is 127 and the result RGB(127, 255, 0).
COLORREF HsvToRgb(double hue, double saturation, double value) {
  const int v = static_cast<int>(value * 255);
  if (saturation == 0) return RGB(v, v, v);
  if (hue < 0 || hue >= 360) hue = 0;
  const double m = hue / 60;
  const int sector = static_cast<int>(std::floor(m));
  const double f = m - sector;
  const int p = static_cast<int>(value * (1 - saturation) * 255);
  const int q = static_cast<int>(value * (1 - saturation * f) * 255);
  const int t = static_cast<int>(value * (1 - saturation * (1 - f)) * 255);
  switch (sector) {
    case 0: return RGB(v, t, p);
    case 1: return RGB(q, v, p);
    case 2: return RGB(p, v, t);
    case 3: return RGB(p, q, v);
    case 4: return RGB(t, p, v);
    case 5: return RGB(v, p, q);
    default: return RGB(0, 0, 0);
  }
}

// ------------------------------------------------------------ KcColorMapCtrl

BEGIN_MESSAGE_MAP(KcColorMapCtrl, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_NCHITTEST()
ON_WM_LBUTTONDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void KcColorMapCtrl::LayoutHitRects(const KcResColorValueMap& map, const CRect& inner, std::vector<KcHitRect>& rects,
                                    std::vector<int>& edges) {
  // The width is split into n + 1 equal segments. In separate mode each segment is a cell: 3
  // breaks over 400 pixels from 0 give 0-100 to the bottom colour, then 100-200, 200-300 and
  // 300-400 to breaks 0 to 2.
  const int n = map.GetBreakPointCount();
  const int segments = n + 1;
  const int left = inner.left;
  const int width = inner.Width();
  rects.clear();
  edges.resize(static_cast<size_t>(n) + 2);
  // edges[d + 1] is e(d); edges[0] is e(-1), the inner left edge.
  edges[0] = left;
  // Each edge is reckoned from the left, so rounding does not add up and the last edge falls
  // exactly on the inner right.
  for (int d = 0; d <= n; ++d) edges[d + 1] = left + ::MulDiv(d + 1, width, segments);
  auto e = [&](int d) { return edges[d + 1]; };
  auto add = [&](int x0, int x1, int position, int breakIndex) {
    rects.push_back({CRect(x0, inner.top, x1, inner.bottom), position, breakIndex});
  };
  add(e(-1), e(0), -1, -1);
  if (!map.IsContinuous() || n < 2) {
    for (int d = 1; d <= n; ++d) add(e(d - 1), e(d), d - 1, d - 1);
    return;
  }
  // When blended, a break sits on a segment edge and its cell reaches halfway to its neighbours,
  // which makes n + 2 cells. With 3 breaks over 400 pixels: 0-100 below, then 100-150, 150-250 and
  // 250-300 for breaks 0 to 2, and 300-400 above.
  int half = 0;
  for (int d = 1; d <= n - 1; ++d) {
    half = (e(d) - e(d - 1)) / 2;
    if (d == 1)
      add(e(0), e(0) + half, 0, 0);
    else
      add(e(d - 1) - half, e(d) - half, d - 1, d - 1);
  }
  add(e(n - 1) - half, e(n - 1), n - 1, n - 1);
  add(e(n - 1), e(n), n, -1);
}

void KcColorMapCtrl::PaintMap(CDC& dc, const KcResColorValueMap& map, const std::vector<KcHitRect>& rects,
                              const std::vector<int>& edges) {
  const int n = map.GetBreakPointCount();
  if (map.IsContinuous() && n >= 2 && rects.size() > 3) {
    COLORREF color = 0;
    if (colour_map_editor::ColorAt(map, -1, &color)) dc.FillSolidRect(&rects.front().rect, color);
    if (colour_map_editor::ColorAt(map, n, &color)) dc.FillSolidRect(&rects.back().rect, color);
    const int top = rects.front().rect.top;
    const int height = rects.front().rect.Height();
    for (int k = 1; k <= n - 1; ++k) {
      const int x0 = edges[k];
      const int w = edges[k + 1] - x0;
      COLORREF c0 = 0;
      COLORREF c1 = 0;
      if (!map.GetColorValue(k - 1, &c0) || !map.GetColorValue(k, &c1)) continue;
      if (c0 == c1) {
        dc.FillSolidRect(x0, top, w, height, c0);
        continue;
      }
      // Slices are about two pixels wide and take the colour at their middle: 100 pixels give 50
      // slices, the first blended at 0.01 and the last at 0.99. A narrower span still gets one
      // slice.
      const int slices = w / 2 > 0 ? w / 2 : 1;
      for (int j = 0; j < slices; ++j) {
        const int a = x0 + ::MulDiv(j, w, slices);
        const int b = x0 + ::MulDiv(j + 1, w, slices);
        dc.FillSolidRect(a, top, b - a, height,
                         KcResColorValueMap::BlendColors(c0, c1, (j + 0.5) / slices));
      }
    }
    return;
  }
  for (const KcHitRect& each : rects) {
    COLORREF color = 0;
    if (colour_map_editor::ColorAt(map, each.position, &color)) dc.FillSolidRect(&each.rect, color);
  }
}

bool KcColorMapCtrl::BuildHitRects() {
  if (m_laidOut) return true;
  // The selection is an index into the cells, so it means nothing once they are laid out anew.
  m_selected = -1;
  CRect inner;
  GetClientRect(&inner);
  inner.DeflateRect(colour_map_editor::kStripMargin, colour_map_editor::kStripMargin);
  try {
    LayoutHitRects(*m_owner->GetWorkingCopy(), inner, m_rects, m_edges);
  } catch (const std::bad_alloc&) {
    colour_map_editor::ShowExclamation(m_owner, LoadStudioString(IDS_INSUFFICIENT_MEMORY_CLOSE));
    return false;
  }
  m_laidOut = true;
  return true;
}

const KcColorMapCtrl::KcHitRect* KcColorMapCtrl::HitTest(CPoint point) const {
  // PtInRect leaves out the right and bottom edges, so a point on a shared edge belongs to the
  // right-hand cell.
  for (const KcHitRect& each : m_rects)
    if (each.rect.PtInRect(point)) return &each;
  return nullptr;
}

bool KcColorMapCtrl::FrameShown() const {
  return GetSafeHwnd() != nullptr && IsWindowVisible() && ::GetFocus() == GetSafeHwnd();
}

// PATINVERT undoes itself: one call draws the frame and the next removes it, so calls must pair up
// around a change. The side bars take in the corners and the other two stop at the cell's width,
// because a pixel inverted twice would drop out of the frame.
void KcColorMapCtrl::InvertFrame(const KcHitRect* hit) {
  if (hit == nullptr || GetSafeHwnd() == nullptr) return;
  const CRect& r = hit->rect;
  CClientDC dc(this);
  CBrush* old = dc.SelectObject(CDC::GetHalftoneBrush());
  dc.PatBlt(r.left - colour_map_editor::kFrameWidth, r.top - colour_map_editor::kFrameWidth, colour_map_editor::kFrameWidth, r.Height() + 2 * colour_map_editor::kFrameWidth, PATINVERT);
  dc.PatBlt(r.right, r.top - colour_map_editor::kFrameWidth, colour_map_editor::kFrameWidth, r.Height() + 2 * colour_map_editor::kFrameWidth, PATINVERT);
  dc.PatBlt(r.left, r.top - colour_map_editor::kFrameWidth, r.Width(), colour_map_editor::kFrameWidth, PATINVERT);
  dc.PatBlt(r.left, r.bottom, r.Width(), colour_map_editor::kFrameWidth, PATINVERT);
  dc.SelectObject(old);
}

// The hit must point into m_rects, since its index is its distance from the first cell. The old
// frame comes off before m_selected changes and the new one is drawn after. Null drops the strip's
// selection and leaves the list alone. CB_SETCURSEL raises no CBN_SELCHANGE, so the colour boxes
// are updated directly; a breakIndex of -1 clears the list's selection.
void KcColorMapCtrl::SetSelection(const KcHitRect* hit) {
  const int index = hit != nullptr ? static_cast<int>(hit - m_rects.data()) : -1;
  if (index != m_selected) {
    if (FrameShown()) InvertFrame(GetSelection());
    m_selected = index;
    if (FrameShown()) InvertFrame(GetSelection());
  }
  if (hit == nullptr) return;
  if (CWnd* list = m_owner->GetDlgItem(IDC_COLOR_MAP_BREAK))
    ::SendMessage(list->GetSafeHwnd(), CB_SETCURSEL, static_cast<WPARAM>(hit->breakIndex), 0);
  m_owner->UpdateColorCombos();
}

// Takes the keys before the dialog's own handling. A key that cannot move the selection goes on to
// the base class, such as Left on the first cell or with nothing selected. Right with nothing
// selected starts at cell 0.
BOOL KcColorMapCtrl::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == GetSafeHwnd()) {
    const int last = static_cast<int>(m_rects.size()) - 1;
    switch (pMsg->wParam) {
      case VK_ESCAPE:
        m_owner->EndDialog(IDCANCEL);
        return TRUE;
      case VK_HOME:
        if (last < 0) break;
        SetSelection(&m_rects.front());
        return TRUE;
      case VK_END:
        if (last < 0) break;
        SetSelection(&m_rects.back());
        return TRUE;
      case VK_LEFT:
        if (m_selected <= 0) break;
        SetSelection(&m_rects[m_selected - 1]);
        return TRUE;
      case VK_RIGHT:
        if (last < 0 || m_selected == last) break;
        SetSelection(&m_rects[m_selected < 0 ? 0 : m_selected + 1]);
        return TRUE;
      default: break;
    }
  }
  return CStatic::PreTranslateMessage(pMsg);
}

void KcColorMapCtrl::OnPaint() {
  CPaintDC dc(this);
  BuildHitRects();
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  PaintMap(dc, *m_owner->GetWorkingCopy(), m_rects, m_edges);
  // The fill has wiped the frame, so it is drawn again, and on the paint DC. That DC is clipped to
  // the damaged area, so frame pixels still standing outside it are not inverted a second time, as
  // InvertFrame would do.
  if (FrameShown()) {
    const KcHitRect* hit = GetSelection();
    if (hit != nullptr) {
      const CRect& r = hit->rect;
      CBrush* old = dc.SelectObject(CDC::GetHalftoneBrush());
      dc.PatBlt(r.left - colour_map_editor::kFrameWidth, r.top - colour_map_editor::kFrameWidth, colour_map_editor::kFrameWidth, r.Height() + 2 * colour_map_editor::kFrameWidth, PATINVERT);
      dc.PatBlt(r.right, r.top - colour_map_editor::kFrameWidth, colour_map_editor::kFrameWidth, r.Height() + 2 * colour_map_editor::kFrameWidth, PATINVERT);
      dc.PatBlt(r.left, r.top - colour_map_editor::kFrameWidth, r.Width(), colour_map_editor::kFrameWidth, PATINVERT);
      dc.PatBlt(r.left, r.bottom, r.Width(), colour_map_editor::kFrameWidth, PATINVERT);
      dc.SelectObject(old);
    }
  }
}

BOOL KcColorMapCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// A static control without SS_NOTIFY answers HTTRANSPARENT, which would send clicks to the dialog
// behind it.
LRESULT KcColorMapCtrl::OnNcHitTest(CPoint) { return HTCLIENT; }

// An arrow key that PreTranslateMessage lets pass stays with the strip instead of moving the focus
// to another control.
UINT KcColorMapCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

void KcColorMapCtrl::OnLButtonDown(UINT, CPoint point) {
  // Taking the focus draws the old selection's frame, which SetSelection then moves. A click in
  // the margin hits no cell and clears the selection.
  SetFocus();
  BuildHitRects();
  SetSelection(HitTest(point));
  Default();
}

void KcColorMapCtrl::OnSetFocus(CWnd* pOldWnd) {
  CStatic::OnSetFocus(pOldWnd);
  InvertFrame(GetSelection());
}

void KcColorMapCtrl::OnKillFocus(CWnd* pNewWnd) {
  CStatic::OnKillFocus(pNewWnd);
  // The focus has already moved on, so FrameShown would say no; the frame is removed without
  // asking it.
  InvertFrame(GetSelection());
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

// ------------------------------------------------------ KcColorMapAutoSetDlg

BEGIN_MESSAGE_MAP(KcColorMapAutoSetDlg, KcDialog)
ON_NOTIFY(UDN_DELTAPOS, IDC_AUTO_SET_SPIN, OnCountDeltaPos)
ON_EN_KILLFOCUS(IDC_AUTO_SET_COUNT, OnCountKillFocus)
END_MESSAGE_MAP()

KcColorMapAutoSetDlg::KcColorMapAutoSetDlg(CWnd* parent) : KcDialog(IDD_COLOR_MAP_AUTO_SET, parent) {
  m_bDisableIfNoHandler = FALSE;
}

// This and the next two setters work only before the window exists, because OnInitDialog copies
// the values into the controls once.
void KcColorMapAutoSetDlg::SetMinimumCount(int count) {
  if (GetSafeHwnd() == nullptr) m_minimumCount = count;
}

void KcColorMapAutoSetDlg::SetCount(int count) {
  if (GetSafeHwnd() == nullptr) m_count = count;
}

void KcColorMapAutoSetDlg::SetColorScheme(int scheme) {
  if (GetSafeHwnd() == nullptr) m_scheme = scheme;
}

// Gives the next power of ten above the minimum: 30 gives 100, 0.02 gives 0.1, and 100, itself a
// power, gives 1000. Zero and negative numbers have no logarithm and get fixed answers.
double KcColorMapAutoSetDlg::ProposeMaximum(double minimum) {
  if (minimum == 0) return 1;
  if (minimum < 0) return 0;
  double maximum = std::pow(10.0, std::ceil(std::log10(minimum)));
  if (maximum == minimum) maximum *= 10;
  return maximum;
}

bool KcColorMapAutoSetDlg::ReadCount(unsigned long& count) const {
  CString text = colour_map_editor::ItemText(const_cast<KcColorMapAutoSetDlg*>(this), IDC_AUTO_SET_COUNT);
  text.Trim();
  // strtoul accepts a minus sign and wraps the value round, so the sign is refused beforehand. The
  // final test refuses leftover text, as in 12x, and numbers too large for the type.
  if (text.IsEmpty() || text[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  count = std::strtoul(text, &end, 10);
  return end != nullptr && *end == '\0' && errno == 0;
}

void KcColorMapAutoSetDlg::DoDataExchange(CDataExchange* pDX) {
  KcDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_AUTO_SET_MINIMUM, m_minimum);
  DDX_Text(pDX, IDC_AUTO_SET_MAXIMUM, m_maximum);
}

BOOL KcColorMapAutoSetDlg::OnInitDialog() {
  // Must come before the base call, which puts both ends into the edit boxes. An opening range of
  // 0 to 0 becomes 0 to 1.
  if (m_minimum == m_maximum) m_maximum = ProposeMaximum(m_minimum);
  KcDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  if (CFont* font = KcUtils::GetDefaultUIFont())
    for (int id : {IDC_AUTO_SET_SCHEME, IDC_AUTO_SET_MAXIMUM, IDC_AUTO_SET_MINIMUM, IDC_AUTO_SET_COUNT})
      if (CWnd* control = GetDlgItem(id)) control->SetFont(font);
  if (m_count < m_minimumCount) m_count = m_minimumCount;
  ::SendDlgItemMessage(GetSafeHwnd(), IDC_AUTO_SET_COUNT, EM_LIMITTEXT, 3, 0);
  CString count;
  count.Format("%ld", static_cast<long>(m_count));
  colour_map_editor::SetItemText(this, IDC_AUTO_SET_COUNT, count);
  auto* schemes = static_cast<CComboBox*>(GetDlgItem(IDC_AUTO_SET_SCHEME));
  if (schemes != nullptr) {
    KcMultiString names(IDS_COLOR_SCHEMES);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
      // A combo may sort its strings, so each item's data keeps its scheme number, and OnOK reads
      // that instead of the position.
      const int index = static_cast<int>(::SendMessage(schemes->GetSafeHwnd(), CB_ADDSTRING, 0,
                                                       reinterpret_cast<LPARAM>(LPCTSTR(names[i]))));
      if (index < 0) {
        EndDialog(IDCANCEL);
        return TRUE;
      }
      ::SendMessage(schemes->GetSafeHwnd(), CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(i));
    }
    if (m_scheme >= SchemeBlack && m_scheme <= SchemeRainbow) {
      const int items = static_cast<int>(::SendMessage(schemes->GetSafeHwnd(), CB_GETCOUNT, 0, 0));
      for (int i = 0; i < items; ++i)
        if (::SendMessage(schemes->GetSafeHwnd(), CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == m_scheme)
          ::SendMessage(schemes->GetSafeHwnd(), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
  }
  return TRUE;
}

void KcColorMapAutoSetDlg::OnCountDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
  unsigned long read = 0;
  const bool number = ReadCount(read);
  const long count = static_cast<long>(read);
  // The spin's delta is subtracted: at 5, a delta of -1 gives 6. A step down is also taken from
  // above the limit, so 300 can come down to 299; OnOK checks the range again.
  const long stepped = count - change->iDelta;
  if (number && ((stepped >= m_minimumCount && stepped <= colour_map_editor::kMaxBreakPoints) || (stepped < count && stepped >= 0))) {
    CString text;
    text.Format("%ld", stepped);
    colour_map_editor::SetItemText(this, IDC_AUTO_SET_COUNT, text);
  } else {
    ::MessageBeep(MB_OK);
  }
  *pResult = 0;
}

// Keeps a count that is in range and ignores the rest silently; OnOK is where the user is told.
void KcColorMapAutoSetDlg::OnCountKillFocus() {
  unsigned long count = 0;
  if (ReadCount(count) && count >= static_cast<unsigned long>(m_minimumCount) && count <= colour_map_editor::kMaxBreakPoints)
    m_chosenCount = static_cast<int>(count);
}

void KcColorMapAutoSetDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  unsigned long count = 0;
  if (!ReadCount(count) || count < static_cast<unsigned long>(m_minimumCount) || count > colour_map_editor::kMaxBreakPoints) {
    const CString text = colour_map_editor::ItemText(this, IDC_AUTO_SET_COUNT);
    const long typed = std::strtol(text, nullptr, 10);
    CString message;
    message.FormatMessage(LoadStudioString(IDS_BREAK_POINT_COUNT_RANGE), typed, static_cast<long>(m_minimumCount),
                          static_cast<long>(colour_map_editor::kMaxBreakPoints));
    colour_map_editor::ShowExclamation(this, message);
    if (CWnd* edit = GetDlgItem(IDC_AUTO_SET_COUNT)) {
      edit->SetFocus();
      ::SendMessage(edit->GetSafeHwnd(), EM_SETSEL, 0, -1);
    }
    return;
  }
  // Two or more breaks need room to spread, while a single one accepts equal ends: 5 to 5 passes
  // for a count of 1 and is refused for 2. With no breaks the range is not checked.
  const bool rangeOk = count >= 2 ? m_maximum > m_minimum : count == 1 ? !(m_maximum < m_minimum) : true;
  if (!rangeOk) {
    colour_map_editor::ShowExclamation(this, LoadStudioString(IDS_MAXIMUM_NOT_ABOVE_MINIMUM));
    if (CWnd* edit = GetDlgItem(IDC_AUTO_SET_MAXIMUM)) {
      edit->SetFocus();
      ::SendMessage(edit->GetSafeHwnd(), EM_SETSEL, 0, -1);
    }
    return;
  }
  m_chosenCount = static_cast<int>(count);
  const HWND schemes = ::GetDlgItem(GetSafeHwnd(), IDC_AUTO_SET_SCHEME);
  const LRESULT selected = ::SendMessage(schemes, CB_GETCURSEL, 0, 0);
  // With nothing selected the scheme stays as SetColorScheme left it.
  if (selected >= 0) m_scheme = static_cast<int>(::SendMessage(schemes, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
  EndDialog(IDOK);
}

// ------------------------------------------------------------- KcColorMapDlg

BEGIN_MESSAGE_MAP(KcColorMapDlg, KcDialog)
ON_BN_CLICKED(IDC_COLOR_MAP_SET, OnSet)
ON_BN_CLICKED(IDC_COLOR_MAP_CLEAR, OnClear)
ON_BN_CLICKED(IDC_COLOR_MAP_CLEAR_ALL, OnClearAll)
ON_BN_CLICKED(IDC_COLOR_MAP_DISTRIBUTE, OnDistribute)
ON_BN_CLICKED(IDC_COLOR_MAP_SEPARATE, OnModeChanged)
ON_BN_CLICKED(IDC_COLOR_MAP_BLEND, OnModeChanged)
ON_CBN_SELCHANGE(IDC_COLOR_MAP_BREAK, OnBreakSelChange)
ON_CBN_SELCHANGE(IDC_COLOR_MAP_AT_BREAK, OnAtBreakSelChange)
ON_CBN_SELCHANGE(IDC_COLOR_MAP_FIRST, OnFirstSelChange)
ON_CBN_SELCHANGE(IDC_COLOR_MAP_LAST, OnLastSelChange)
ON_MESSAGE(colour_map_editor::kControlChanged, OnPostedChange)
END_MESSAGE_MAP()

KcColorMapDlg::KcColorMapDlg(KcProjectDoc* document, KcExecRes* resource, bool inserting, CWnd* parent)
    : KcDialog(IDD_COLOR_MAP, parent), m_document(document), m_resource(resource), m_strip(this) {
  m_bDisableIfNoHandler = FALSE;
  // Held until the destructor releases it, so the resource cannot go away while the dialog uses
  // it.
  m_resource->AddRef();
  const auto* map = dynamic_cast<const KcResColorValueMap*>(resource);
  // Edits go to this copy and the resource stays untouched until DoDataExchange saves, so Cancel
  // has nothing to undo. A resource of another class starts from a new map under its name.
  m_copy = map != nullptr ? new KcResColorValueMap(*map) : new KcResColorValueMap(resource->GetName());
  if (inserting) m_title = LoadStudioString(IDS_CMD_INSERT_COLOR_MAP);
}

KcColorMapDlg::~KcColorMapDlg() {
  m_copy->Release();
  m_resource->Release();
}

// Growing rebuilds the map: 3 breaks over 0 to 10 have a step of 5 and fall at 0, 5 and 10.
// Otherwise the surplus is cut from the top and the map spreads the rest. A refused insertion
// returns false with the breaks made so far still in the map and no scheme applied, so the caller
// must refresh its display even then.
bool KcColorMapDlg::DistributeMap(KcResColorValueMap& map, int count, double minimum, double maximum, int scheme) {
  const int current = map.GetBreakPointCount();
  if (count > current) {
    // Removing from the top down keeps the lower indexes valid.
    for (int i = current - 1; i >= 0; --i) map.RemoveBreakPoint(i);
    // A single break sits at the minimum; the test also avoids dividing by zero.
    const double step = count == 1 ? 0 : (maximum - minimum) / (count - 1);
    for (int j = 0; j < count; ++j)
      if (map.InsertBreakPoint(minimum + j * step, RGB(0, 0, 0)) < 0) return false;
  } else {
    for (int i = current - 1; i >= count; --i) map.RemoveBreakPoint(i);
    map.DistributeBreakPoints(minimum, maximum);
  }
  ApplyColorScheme(map, scheme);
  return true;
}

void KcColorMapDlg::ApplyColorScheme(KcResColorValueMap& map, int scheme) {
  const int count = map.GetBreakPointCount();
  const bool blend = map.IsContinuous();
  if (scheme == KcColorMapAutoSetDlg::SchemeBlack) {
    map.SetBottomDefaultColor(RGB(0, 0, 0));
    for (int i = 0; i < count; ++i) map.SetColorValue(i, RGB(0, 0, 0));
    if (blend) map.SetTopDefaultColor(RGB(0, 0, 0));
    return;
  }
  if (scheme != KcColorMapAutoSetDlg::SchemeGrey && scheme != KcColorMapAutoSetDlg::SchemeRainbow) return;
  // When blended, only the breaks count and the ends repeat the first and last colour. In separate
  // mode the bottom colour comes first, making one more. Grey with 2 separate breaks has n 3:
  // black below, 127 at break 0 and white at break 1.
  const int n = blend ? count : count + 1;
  // Rainbow hues stop at 300, so the last colour is not red again: 4 colours get hues 0, 100, 200
  // and 300. A single colour is handled apart, since n - 1 would be a zero divisor.
  for (int k = 0; k < n; ++k) {
    COLORREF color = 0;
    if (scheme == KcColorMapAutoSetDlg::SchemeGrey)
      color = n == 1 ? RGB(0, 0, 0) : HsvToRgb(0, 0, static_cast<double>(k) / (n - 1));
    else
      color = HsvToRgb(n == 1 ? 0 : k * 300.0 / (n - 1), 1, 1);
    if (blend) {
      map.SetColorValue(k, color);
      if (k == 0) map.SetBottomDefaultColor(color);
      if (k == n - 1) map.SetTopDefaultColor(color);
    } else if (k == 0) {
      map.SetBottomDefaultColor(color);
    } else {
      map.SetColorValue(k - 1, color);
    }
  }
}

void KcColorMapDlg::DoDataExchange(CDataExchange* pDX) {
  KcDialog::DoDataExchange(pDX);
  DDX_ColorResourceName(pDX, this, m_document, m_resource, m_name);
  if (!pDX->m_bSaveAndValidate) return;
  m_copy->SetName(m_name);
  auto* map = dynamic_cast<KcResColorValueMap*>(m_resource);
  // Fail throws, which makes UpdateData return FALSE, so OnOK leaves the dialog open.
  if (map == nullptr || !map->Copy(*m_copy)) pDX->Fail();
}

BOOL KcColorMapDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  if (CFont* font = KcUtils::GetDefaultUIFont())
    for (int id : {IDC_COLOR_RES_NAME, IDC_COLOR_MAP_BREAK, IDC_COLOR_MAP_LAST, IDC_COLOR_MAP_FIRST,
                   IDC_COLOR_MAP_AT_BREAK})
      if (CWnd* control = GetDlgItem(id)) control->SetFont(font);
  m_breakList.SubclassDlgItem(IDC_COLOR_MAP_BREAK, this);
  m_atBreakColor.SubclassDlgItem(IDC_COLOR_MAP_AT_BREAK, this);
  m_firstColor.SubclassDlgItem(IDC_COLOR_MAP_FIRST, this);
  m_lastColor.SubclassDlgItem(IDC_COLOR_MAP_LAST, this);
  m_strip.SubclassDlgItem(IDC_COLOR_MAP_STRIP, this);
  for (KcColorComboBox* combo : {&m_atBreakColor, &m_firstColor, &m_lastColor}) combo->LoadColors(RGB(0, 0, 0), true);
  colour_map_editor::SetItemText(this, IDC_COLOR_RES_NAME, m_resource->GetName());
  ::SendDlgItemMessage(GetSafeHwnd(), IDC_COLOR_RES_NAME, EM_SETSEL, 0, -1);
  // Filled before the colour boxes are updated, because UpdateColorCombos goes by the list's
  // selection.
  FillBreakList();
  m_breakList.SetEditSel(0, -1);
  m_breakList.SetFocus();
  m_strip.BuildHitRects();
  UpdateModeButtons();
  if (!m_title.IsEmpty()) SetWindowText(m_title);
  UpdateColorCombos();
  return FALSE;
}

void KcColorMapDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

BOOL KcColorMapDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter in the break box means Set and not the default button. The key may arrive at the combo's
  // edit child, hence the parent test.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_breakList.GetSafeHwnd() != nullptr &&
      (pMsg->hwnd == m_breakList.GetSafeHwnd() || ::GetParent(pMsg->hwnd) == m_breakList.GetSafeHwnd())) {
    OnSet();
    return TRUE;
  }
  return KcDialog::PreTranslateMessage(pMsg);
}

bool KcColorMapDlg::ReadBreakText(double& value) {
  CString text;
  m_breakList.GetWindowText(text);
  text.Trim();
  if (text.IsEmpty()) return false;
  const char* end = nullptr;
  // The number is read by English rules whatever the user's locale, and the whole text must be
  // used up: 12x is refused.
  return KcDataLocale::GetEnglishDataLocale()->ParseDouble(text, &end, &value) && end != nullptr && *end == '\0';
}

// Entry i must be break i of the copy, since OnClear and UpdateColorCombos use the list's
// selection as a break index. If an entry cannot be added the two no longer match, so the dialog
// is cancelled.
void KcColorMapDlg::FillBreakList() {
  m_breakList.SetRedraw(FALSE);
  m_breakList.ResetContent();
  bool failed = false;
  for (int i = 0; i < m_copy->GetBreakPointCount(); ++i) {
    double value = 0;
    m_copy->GetBreakPoint(i, &value);
    if (m_breakList.AddString(colour_map_editor::BreakText(value)) < 0) failed = true;
  }
  m_breakList.SetRedraw(TRUE);
  if (m_breakList.IsWindowVisible()) m_breakList.Invalidate();
  if (failed) {
    colour_map_editor::ShowExclamation(this, LoadStudioString(IDS_INSUFFICIENT_MEMORY_CLOSE));
    EndDialog(IDCANCEL);
  }
  if (m_breakList.GetCount() > 0) m_breakList.SetCurSel(0);
}

void KcColorMapDlg::UpdateColorCombos() {
  COLORREF color = 0;
  if (m_copy->GetTopDefaultColor(&color)) m_lastColor.SetColor(color);
  if (m_copy->GetBottomDefaultColor(&color)) m_firstColor.SetColor(color);
  const int selected = m_breakList.GetCurSel();
  if (colour_map_editor::ColorAt(*m_copy, selected < 0 ? -1 : selected, &color)) m_atBreakColor.SetColor(color);
}

void KcColorMapDlg::UpdateModeButtons() {
  // Blending needs two breaks. With fewer, Separate is shown as checked, but the copy's own mode
  // is not changed here.
  const bool several = m_copy->GetBreakPointCount() > 1;
  if (CWnd* blend = GetDlgItem(IDC_COLOR_MAP_BLEND)) blend->EnableWindow(several);
  const bool blended = several && m_copy->IsContinuous();
  ::CheckRadioButton(GetSafeHwnd(), IDC_COLOR_MAP_SEPARATE, IDC_COLOR_MAP_BLEND,
                     blended ? IDC_COLOR_MAP_BLEND : IDC_COLOR_MAP_SEPARATE);
}

void KcColorMapDlg::RefreshStrip() {
  // The layout must be dropped first, or BuildHitRects returns at once with the old cells. Laying
  // out anew also clears the strip's selection.
  m_strip.ClearLayout();
  if (m_strip.GetSafeHwnd() == nullptr) return;
  m_strip.BuildHitRects();
  m_strip.Invalidate();
  m_strip.UpdateWindow();
}

void KcColorMapDlg::OnModeChanged() {
  const bool blend = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_COLOR_MAP_BLEND) == BST_CHECKED;
  if (blend == m_copy->IsContinuous()) return;
  m_copy->SetContinuous(blend);
  UpdateColorCombos();
  RefreshStrip();
}

void KcColorMapDlg::OnSet() {
  m_breakList.SetFocus();
  double value = 0;
  if (!ReadBreakText(value)) {
    ::MessageBeep(static_cast<UINT>(-1));
    m_breakList.SetEditSel(0, -1);
    return;
  }
  // The boxes are read now because UpdateColorCombos later rewrites them from the copy.
  COLORREF last = 0;
  COLORREF atBreak = 0;
  COLORREF first = 0;
  m_lastColor.GetColor(last);
  m_atBreakColor.GetColor(atBreak);
  m_firstColor.GetColor(first);
  const CString text = colour_map_editor::BreakText(value);
  int entry = -1;
  const int found = m_copy->FindBreakPoint(value);
  if (found >= 0) {
    m_copy->SetColorValue(found, atBreak);
    entry = m_breakList.FindStringExact(-1, text);
  } else {
    const int index = m_copy->InsertBreakPoint(value, atBreak);
    if (index < 0) {
      colour_map_editor::ShowExclamation(this, LoadStudioString(IDS_COLOR_MAP_CANNOT_SET));
      return;
    }
    // In separate mode the highest break's cell reaches the right end, so its colour is also the
    // top colour. With breaks 10 and 20, setting 30 gives index 2 of 3 and the top colour follows;
    // setting 15 gives index 1 and it does not.
    if (!m_copy->IsContinuous() && index == m_copy->GetBreakPointCount() - 1) last = atBreak;
    entry = m_breakList.InsertString(index, text);
    UpdateModeButtons();
  }
  m_copy->SetBottomDefaultColor(first);
  m_copy->SetTopDefaultColor(last);
  m_breakList.SetCurSel(entry);
  UpdateColorCombos();
  RefreshStrip();
}

void KcColorMapDlg::OnClear() {
  m_breakList.SetFocus();
  const int selected = m_breakList.GetCurSel();
  if (selected < 0) return;
  m_breakList.DeleteString(static_cast<UINT>(selected));
  m_copy->RemoveBreakPoint(selected);
  const int count = m_breakList.GetCount();
  // Keeps a neighbour selected: of 3 entries, removing index 1 leaves 1 selected, formerly the
  // third, and removing index 2 selects 1.
  m_breakList.SetCurSel(count == 0 ? -1 : selected < count ? selected : selected - 1);
  UpdateModeButtons();
  UpdateColorCombos();
  RefreshStrip();
}

void KcColorMapDlg::OnClearAll() {
  m_breakList.ResetContent();
  for (int i = m_copy->GetBreakPointCount() - 1; i >= 0; --i) m_copy->RemoveBreakPoint(i);
  m_breakList.SetFocus();
  UpdateModeButtons();
  UpdateColorCombos();
  RefreshStrip();
}

void KcColorMapDlg::OnDistribute() {
  KcColorMapAutoSetDlg dialog(this);
  dialog.SetMinimumCount(m_copy->IsContinuous() ? 2 : 0);
  dialog.SetCount(m_breakList.GetCount());
  double minimum = 0;
  double maximum = 0;
  m_copy->GetBreakPointRange(&minimum, &maximum);
  dialog.SetRange(minimum, maximum);
  if (dialog.DoModal() != IDOK) return;
  KcWaitCursor wait;
  if (!DistributeMap(*m_copy, dialog.GetChosenCount(), dialog.GetMinimum(), dialog.GetMaximum(),
                     dialog.GetColorScheme()))
    colour_map_editor::ShowExclamation(this, LoadStudioString(IDS_COLOR_MAP_CANNOT_SET));
  // Done after a failure too, because the copy may then hold fewer breaks than were asked for.
  FillBreakList();
  UpdateModeButtons();
  UpdateColorCombos();
  RefreshStrip();
}

// Selection changes are posted, not handled at once: a combo sends CBN_SELCHANGE before its edit
// text follows, and OnControlChanged may read that text.
void KcColorMapDlg::OnBreakSelChange() { PostMessage(colour_map_editor::kControlChanged, IDC_COLOR_MAP_BREAK, 0); }

void KcColorMapDlg::OnAtBreakSelChange() {
  PostMessage(colour_map_editor::kControlChanged, IDC_COLOR_MAP_AT_BREAK, reinterpret_cast<LPARAM>(&m_atBreakColor));
}

void KcColorMapDlg::OnFirstSelChange() {
  PostMessage(colour_map_editor::kControlChanged, IDC_COLOR_MAP_FIRST, reinterpret_cast<LPARAM>(&m_firstColor));
}

void KcColorMapDlg::OnLastSelChange() {
  PostMessage(colour_map_editor::kControlChanged, IDC_COLOR_MAP_LAST, reinterpret_cast<LPARAM>(&m_lastColor));
}

LRESULT KcColorMapDlg::OnPostedChange(WPARAM wParam, LPARAM lParam) {
  OnControlChanged(static_cast<UINT>(wParam), reinterpret_cast<CWnd*>(lParam));
  return 0;
}

// In separate mode the highest break's colour and the top colour are one, so a change in either
// box is carried to the other, but only while that break is in the break box. With breaks 10 and
// 20, a new last colour chosen while 20 is shown also sets the box at the break; while 10 is shown
// it does not. Only the boxes change here; the copy waits for OnSet.
void KcColorMapDlg::OnControlChanged(UINT id, CWnd*) {
  if (id == IDC_COLOR_MAP_BREAK) {
    UpdateColorCombos();
    return;
  }
  if (id != IDC_COLOR_MAP_LAST && id != IDC_COLOR_MAP_AT_BREAK) return;
  if (m_copy->IsContinuous() || m_breakList.GetCurSel() < 0) return;
  double value = 0;
  double highest = 0;
  if (!ReadBreakText(value) || !m_copy->GetBreakPointRange(nullptr, &highest) || value != highest) return;
  KcColorComboBox& changed = id == IDC_COLOR_MAP_LAST ? m_lastColor : m_atBreakColor;
  KcColorComboBox& other = id == IDC_COLOR_MAP_LAST ? m_atBreakColor : m_lastColor;
  COLORREF color = 0;
  if (changed.GetColor(color)) other.SetColor(color);
}
