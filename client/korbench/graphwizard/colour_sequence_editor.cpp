/*
 * Edits the colours as a list of pieces held by the wheel control and writes to the resource only
 * once a save has passed the name check, the empty check and the resize. Loading turns the items
 * of the resource into pieces; the buttons and the colour box then change those pieces, and a
 * click on the wheel returns to the dialog as a sent message that sets the colour box. Painting
 * and hit testing take their angles from the same function, so what is seen and what is hit agree.
 * The selection is a plain index which the wheel's list operations leave alone, so the dialog
 * corrects it after it adds, removes or swaps.
 */
#include "client/korbench/graphwizard/colour_sequence_editor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "axl/functions/exec_res.h"
#include "client/korbench/graphwizard/colour_resource_name.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace colour_sequence_editor {

constexpr double kPi = 3.1415926535;
constexpr int kOutlineWidth = 2;
constexpr int kLabelHeight = 13;

// The angle brought into [0, 360) as the rim point wants it.
double NormalisedAngle(double angle) {
  while (angle < 0) angle += 360;
  while (angle > 359) angle -= 360;
  return angle;
}

}  // namespace colour_sequence_editor
}  // namespace

// ------------------------------------------------------------ KcPinWheelPiece

KcPinWheelPiece::KcPinWheelPiece(COLORREF color, int value, int flag, const CString& text)
    : m_color(color), m_value(value), m_flag(flag), m_text(text), m_brush(color) {}

// The brush object has to give up its old GDI brush before it can take the new one. The value
// follows the colour here, while the constructor takes the two separately.
void KcPinWheelPiece::SetColor(COLORREF color) {
  m_color = color;
  m_value = static_cast<int>(color);
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(color);
}

// ------------------------------------------------------------- KcPinWheelCtrl

BEGIN_MESSAGE_MAP(KcPinWheelCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

KcPinWheelCtrl::KcPinWheelCtrl() {
  // The class must be registered before a dialog template that names it is created; the wheel is a
  // member of the dialog, so constructing the dialog does this in time. DefWindowProc is enough as
  // its procedure, because SubclassDlgItem later routes the messages to this object.
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kClassName;
  ::RegisterClass(&wc);
  m_labelFont.CreateFont(colour_sequence_editor::kLabelHeight, 0, 0, 0, FW_HEAVY, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                         CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, KcUtils::GetDefaultUIFontFace());
  // Makes the framework ask OnToolHitTest for the tip under the mouse.
  EnableToolTips(TRUE);
}

KcPinWheelCtrl::~KcPinWheelCtrl() = default;

void KcPinWheelCtrl::AddPiece(COLORREF color, int value, int flag, const CString& text) {
  try {
    m_pieces.push_back(std::make_unique<KcPinWheelPiece>(color, value, flag, text));
  } catch (const std::bad_alloc&) {
    // Turned into the framework's exception because that is what AddColor catches; the list is
    // then as it was before the call.
    AfxThrowMemoryException();
  }
  if (GetSafeHwnd() != nullptr) Invalidate();
}

// Neither repaints nor corrects the selection; the caller does both, as OnRemove shows. An index
// out of range is ignored.
void KcPinWheelCtrl::RemovePiece(int index) {
  if (index < 0 || index >= GetPieceCount()) return;
  m_pieces.erase(m_pieces.begin() + index);
}

void KcPinWheelCtrl::RemoveAllPieces() { m_pieces.clear(); }

void KcPinWheelCtrl::SwapPieces(int a, int b) {
  if (a < 0 || b < 0 || a >= GetPieceCount() || b >= GetPieceCount()) return;
  std::swap(m_pieces[static_cast<size_t>(a)], m_pieces[static_cast<size_t>(b)]);
}

KcPinWheelPiece* KcPinWheelCtrl::GetPiece(int index) const {
  return index >= 0 && index < GetPieceCount() ? m_pieces[static_cast<size_t>(index)].get() : nullptr;
}

COLORREF KcPinWheelCtrl::GetColor(int index) const {
  if (m_pieces.empty()) return 0;
  if (index >= GetPieceCount()) index = GetPieceCount() - 1;
  return index < 0 ? 0 : m_pieces[static_cast<size_t>(index)]->m_color;
}

// A client of 200 by 120 gives side 120 and the square (40, 0, 160, 120); one of 100 by 160 gives
// side 100 and (0, 60, 100, 160).
CRect KcPinWheelCtrl::ComputeWheelRect(const CRect& client) {
  const int side = client.Width() < client.Height() ? client.Width() : client.Height();
  const int left = client.left + (client.Width() - side) / 2;
  const int top = client.bottom - side;
  return CRect(left, top, left + side, top + side);
}

// Sine goes to x and cosine is subtracted from y because angles run clockwise from the top while y
// grows downwards. In a wheel from 0 to 100 both ways, angle 0 gives the rim point (50, 0) and the
// label point (50, 20).
CPoint KcPinWheelCtrl::RimPoint(const CRect& wheel, double angle, bool label) {
  const double theta = colour_sequence_editor::NormalisedAngle(angle) * colour_sequence_editor::kPi * (1.0 / 180);
  double radius = wheel.Height() / 2.0;
  if (label) radius *= 0.6;
  const double cx = (wheel.left + wheel.right) / 2.0;
  const double cy = (wheel.top + wheel.bottom) / 2.0;
  return CPoint(static_cast<int>(radius * std::sin(theta) + cx), static_cast<int>(cy - radius * std::cos(theta)));
}

// The count must not be 0: the loops over the pieces never get here with an empty wheel, and
// HasSelection rules it out before a label is placed.
void KcPinWheelCtrl::GetPieceAngles(int startAngle, int index, int count, double* start, double* end) {
  const double span = 360.0 / count;
  *start = startAngle + index * span;
  *end = startAngle + (index + 1) * span;
}

double KcPinWheelCtrl::GetLabelAngle(int startAngle, int index, int count) {
  double start = 0;
  double end = 0;
  GetPieceAngles(startAngle, index, count, &start, &end);
  // With four pieces the step back is 360 / 10 = 36 degrees, so piece 1, which ends at 180, has
  // its number at 144.
  return end - 360 / (2 * count + 2);
}

int KcPinWheelCtrl::HitTest(CPoint point) const {
  const int count = GetPieceCount();
  if (count == 0) return -1;
  CRect client;
  GetClientRect(&client);
  // Before the first paint or size message there is no stored square, so it is worked out for this
  // call only, as a const method cannot keep it.
  const CRect wheel = m_wheelRect.IsRectEmpty() ? ComputeWheelRect(client) : m_wheelRect;
  const double cx = (wheel.left + wheel.right) / 2.0;
  const double cy = (wheel.top + wheel.bottom) / 2.0;
  const double dx = point.x - cx;
  const double dy = cy - point.y;
  const double radius = wheel.Height() / 2.0;
  if (dx * dx + dy * dy > radius * radius) return -1;
  // Degrees clockwise from the top.
  double angle = std::atan2(dx, dy) * 180 / colour_sequence_editor::kPi;
  for (int i = 0; i < count; ++i) {
    double start = 0;
    double end = 0;
    GetPieceAngles(m_startAngle, i, count, &start, &end);
    // atan2 answers from -180 to 180, so the distance from the piece's start is brought into one
    // turn before it is compared. With four pieces, a point at -45 lies 315 past the start of
    // piece 0 but 45 past the start of piece 3 (-45 - 270 = -315, plus 360), which is the hit.
    const double from = std::fmod(std::fmod(angle - start, 360) + 360, 360);
    if (from < end - start) return i;
  }
  return -1;
}

// A control taken over from a dialog got its size before this object saw its messages, so the
// first paint works out the square that OnSize keeps current afterwards.
void KcPinWheelCtrl::EnsureWheelRect() {
  if (!m_wheelRect.IsRectEmpty()) return;
  CRect client;
  GetClientRect(&client);
  m_wheelRect = ComputeWheelRect(client);
}

void KcPinWheelCtrl::Draw(CDC& dc, const CRect& client) {
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  const int count = GetPieceCount();
  // The stored square is used as it is, so EnsureWheelRect or OnSize must have run before Draw.
  const CRect& wheel = m_wheelRect;
  const CPoint centre((wheel.left + wheel.right) / 2, (wheel.top + wheel.bottom) / 2);
  CPen outline(PS_SOLID, colour_sequence_editor::kOutlineWidth, m_outlineColor);
  for (int i = 0; i < count; ++i) {
    double start = 0;
    double end = 0;
    GetPieceAngles(m_startAngle, i, count, &start, &end);
    const CPoint from = RimPoint(wheel, start, false);
    const CPoint to = RimPoint(wheel, end, false);
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    CBrush* oldBrush = dc.SelectObject(&m_pieces[static_cast<size_t>(i)]->m_brush);
    // Pie runs counterclockwise from its first point to its second, so a clockwise piece passes
    // its end first. A single piece runs from 0 to 360, which is the same rim point twice, and is
    // filled as a whole disc instead.
    if (from == to)
      dc.Ellipse(&wheel);
    else
      dc.Pie(&wheel, to, from);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    if (count > 1) {
      CPen* old = dc.SelectObject(&outline);
      dc.MoveTo(from);
      dc.LineTo(centre);
      dc.LineTo(to);
      dc.SelectObject(old);
    }
  }
  if (HasSelection()) {
    const CPoint at = RimPoint(wheel, GetLabelAngle(m_startAngle, m_selected, count), true);
    CString text;
    text.Format("%d", m_selected);
    CFont* oldFont = dc.SelectObject(&m_labelFont);
    dc.SetBkMode(TRANSPARENT);
    // Flipping the top bit of each channel keeps the number readable on its piece: red (255, 0, 0)
    // gets the text colour (127, 128, 128).
    dc.SetTextColor(GetColor(m_selected) ^ 0x808080);
    CRect box(at.x - 50, at.y - 50, at.x + 50, at.y + 50);
    dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
  }
  // The rim is drawn last so that it covers the outer ends of the dividing lines.
  CPen* oldPen = dc.SelectObject(&outline);
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.Ellipse(&wheel);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void KcPinWheelCtrl::OnPaint() {
  CPaintDC dc(this);
  EnsureWheelRect();
  CRect client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* old = memory.SelectObject(&bitmap);
  Draw(memory, client);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the memory device context, and GDI cannot delete a bitmap that
  // is still selected.
  memory.SelectObject(old);
}

// Draw fills the whole client area itself; erasing first would only make the wheel flicker.
BOOL KcPinWheelCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void KcPinWheelCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  CRect client;
  GetClientRect(&client);
  m_wheelRect = ComputeWheelRect(client);
}

void KcPinWheelCtrl::OnLButtonDown(UINT, CPoint point) {
  const int hit = HitTest(point);
  if (hit >= 0) {
    // Set before the message is sent, because the parent reads the selection while handling it. A
    // click beside the wheel keeps the old selection.
    m_selected = hit;
    if (CWnd* parent = GetParent()) parent->SendMessage(kPieceSelected, 0, 0);
  }
  Invalidate();
}

int KcPinWheelCtrl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const int hit = HitTest(point);
  if (hit < 0) return -1;
  if (pTI == nullptr) return hit;
  CString text;
  text.Format("%d", hit);
  pTI->uFlags |= TTF_NOTBUTTON | TTF_ALWAYSTIP;
  pTI->hwnd = GetSafeHwnd();
  pTI->uId = static_cast<UINT_PTR>(hit + 1);
  GetClientRect(&pTI->rect);
  // The framework releases the tip text with free, so it has to come from malloc.
  pTI->lpszText = static_cast<LPSTR>(std::malloc(static_cast<size_t>(text.GetLength()) + 1));
  if (pTI->lpszText != nullptr) std::memcpy(pTI->lpszText, LPCTSTR(text), static_cast<size_t>(text.GetLength()) + 1);
  return hit + 1;
}

// --------------------------------------------------------- KcColorSequenceDlg

BEGIN_MESSAGE_MAP(KcColorSequenceDlg, KcDialog)
ON_BN_CLICKED(IDC_COLOR_SEQUENCE_ADD, OnAdd)
ON_BN_CLICKED(IDC_COLOR_SEQUENCE_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_COLOR_SEQUENCE_UNDO, OnUndoChanges)
ON_BN_CLICKED(IDC_COLOR_SEQUENCE_FORWARD, OnMoveForward)
ON_BN_CLICKED(IDC_COLOR_SEQUENCE_BACKWARD, OnMoveBackward)
ON_CBN_SELCHANGE(IDC_COLOR_SEQUENCE_COLOR, OnColorSelChange)
ON_MESSAGE(KcPinWheelCtrl::kPieceSelected, OnPieceSelected)
ON_UPDATE_COMMAND_UI(IDC_COLOR_SEQUENCE_REMOVE, OnUpdatePieceButton)
ON_UPDATE_COMMAND_UI(IDC_COLOR_SEQUENCE_FORWARD, OnUpdatePieceButton)
ON_UPDATE_COMMAND_UI(IDC_COLOR_SEQUENCE_BACKWARD, OnUpdatePieceButton)
ON_UPDATE_COMMAND_UI(IDOK, OnUpdateOK)
ON_UPDATE_COMMAND_UI(IDC_COLOR_SEQUENCE_COLOR, OnUpdateColor)
END_MESSAGE_MAP()

KcColorSequenceDlg::KcColorSequenceDlg(KcProjectDoc* document, KcExecRes* resource, bool, CWnd* parent)
    : KcDialog(IDD_COLOR_SEQUENCE, parent), m_document(document), m_resource(resource) {
  m_bDisableIfNoHandler = FALSE;
  m_resource->AddRef();
}

KcColorSequenceDlg::~KcColorSequenceDlg() { m_resource->Release(); }

int KcColorSequenceDlg::AddColor(COLORREF color) {
  try {
    m_wheel.AddPiece(color, static_cast<int>(color), 0, CString());
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return -1;
  }
  return m_wheel.GetPieceCount() - 1;
}

// Appends to the wheel, so a reload must empty it first. A failed piece does not stop the loop,
// and a resource that is no colour sequence loads nothing yet counts as loaded.
bool KcColorSequenceDlg::LoadPieces() {
  bool loaded = true;
  if (auto* sequence = dynamic_cast<KcResColorSequence*>(m_resource))
    for (int i = 0; i < sequence->GetItemCount(); ++i) {
      COLORREF color = 0;
      sequence->GetItem(i, &color);
      if (AddColor(color) < 0) loaded = false;
    }
  return loaded;
}

void KcColorSequenceDlg::DoDataExchange(CDataExchange* pDX) {
  KcDialog::DoDataExchange(pDX);
  DDX_ColorResourceName(pDX, this, m_document, m_resource, m_name);
  if (!pDX->m_bSaveAndValidate) return;
  const int count = m_wheel.GetPieceCount();
  if (count == 0) {
    KcUtils::KorMessageBox(this, LoadStudioString(IDS_COLOR_SEQUENCE_EMPTY), AfxGetAppName(),
                           MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  }
  auto* sequence = dynamic_cast<KcResColorSequence*>(m_resource);
  // Fail throws, so the lines below are reached only with a sequence.
  if (sequence == nullptr) pDX->Fail();
  KcColorVectorRes& colors = sequence->GetVector();
  try {
    // Resized before the name is set, so running out of memory leaves the resource with its old
    // name.
    colors.SetSize(count);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    pDX->Fail();
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryMessage();
    pDX->Fail();
  }
  m_resource->SetName(m_name);
  for (int i = 0; i < count; ++i) colors[i] = m_wheel.GetColor(i);
}

BOOL KcColorSequenceDlg::OnInitDialog() {
  // Has to come before the base call, whose first data exchange puts the name into the box.
  m_name = m_resource->GetName();
  KcDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  if (CFont* font = KcUtils::GetDefaultUIFont())
    for (int id : {IDC_COLOR_RES_NAME, IDC_COLOR_SEQUENCE_COLOR})
      if (CWnd* control = GetDlgItem(id)) control->SetFont(font);
  m_colorCombo.SubclassDlgItem(IDC_COLOR_SEQUENCE_COLOR, this);
  m_colorCombo.LoadColors(RGB(0, 0, 0), true);
  m_wheel.SubclassDlgItem(IDC_COLOR_SEQUENCE_WHEEL, this);
  if (!LoadPieces()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  UpdateButtons();
  if (m_wheel.HasSelection()) m_colorCombo.SetColor(m_wheel.GetColor(m_wheel.GetSelected()));
  return TRUE;
}

void KcColorSequenceDlg::OnOK() {
  // False after any Fail in the exchange, which leaves the dialog open for the user to correct the
  // entry.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void KcColorSequenceDlg::UpdateButtons() {
  const bool pieces = m_wheel.GetPieceCount() > 0;
  for (int id : {IDC_COLOR_SEQUENCE_REMOVE, IDC_COLOR_SEQUENCE_FORWARD, IDC_COLOR_SEQUENCE_BACKWARD})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(pieces);
}

void KcColorSequenceDlg::Repaint() {
  if (m_wheel.GetSafeHwnd() != nullptr) m_wheel.Invalidate();
}

void KcColorSequenceDlg::OnAdd() {
  const int index = AddColor(RGB(255, 0, 0));
  if (index < 0) return;
  m_wheel.SetSelected(index);
  Repaint();
  UpdateButtons();
}

void KcColorSequenceDlg::OnRemove() {
  if (!m_wheel.HasSelection()) return;
  const int selected = m_wheel.GetSelected();
  m_wheel.RemovePiece(selected);
  // The index stays, so the following piece becomes the selected one; after the last piece it
  // steps back. Removing piece 2 of three selects 1, and removing the only piece gives -1, no
  // selection.
  if (selected >= m_wheel.GetPieceCount()) m_wheel.SetSelected(m_wheel.GetPieceCount() - 1);
  Repaint();
  UpdateButtons();
}

void KcColorSequenceDlg::MoveSelected(int step) {
  if (!m_wheel.HasSelection()) return;
  const int count = m_wheel.GetPieceCount();
  const int selected = m_wheel.GetSelected();
  // Adding the count keeps the remainder from going negative: with four pieces, one step back from
  // 0 gives 3. At the ends the first and last pieces change places, and a single piece is swapped
  // with itself.
  const int other = (selected + step + count) % count;
  m_wheel.SwapPieces(selected, other);
  m_wheel.SetSelected(other);
  Repaint();
  UpdateButtons();
}

void KcColorSequenceDlg::OnMoveForward() { MoveSelected(1); }

void KcColorSequenceDlg::OnMoveBackward() { MoveSelected(-1); }

void KcColorSequenceDlg::OnUndoChanges() {
  // Only a save that passes writes colours, so the resource still holds the earlier ones and
  // reloading them is the undo. The name in the box stays as typed.
  m_wheel.RemoveAllPieces();
  if (!LoadPieces()) {
    EndDialog(IDCANCEL);
    return;
  }
  m_wheel.SetSelected(0);
  Repaint();
  UpdateButtons();
}

void KcColorSequenceDlg::OnColorSelChange() {
  KcPinWheelPiece* piece = m_wheel.GetPiece(m_wheel.GetSelected());
  COLORREF color = 0;
  // The piece is null when the selection points at nothing, as after the last piece was removed.
  if (piece == nullptr || !m_colorCombo.GetColor(color)) return;
  piece->SetColor(color);
  Repaint();
}

LRESULT KcColorSequenceDlg::OnPieceSelected(WPARAM, LPARAM) {
  if (m_wheel.HasSelection()) m_colorCombo.SetColor(m_wheel.GetColor(m_wheel.GetSelected()));
  return 0;
}

// Must keep to the same condition as UpdateButtons, which sets these buttons directly after a
// change.
void KcColorSequenceDlg::OnUpdatePieceButton(CCmdUI* pCmdUI) { pCmdUI->Enable(m_wheel.GetPieceCount() > 0); }

void KcColorSequenceDlg::OnUpdateOK(CCmdUI* pCmdUI) {
  CString name;
  if (CWnd* edit = GetDlgItem(IDC_COLOR_RES_NAME)) edit->GetWindowText(name);
  // A name of blanks alone ends up empty and keeps OK disabled; whether the project accepts the
  // name is decided only on saving.
  name.TrimRight();
  pCmdUI->Enable(!name.IsEmpty());
}

void KcColorSequenceDlg::OnUpdateColor(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
