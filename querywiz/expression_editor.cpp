/*
 * Runs a small composite control in which four bitmap buttons and an edit field work on one
 * expression. Two texts are kept apart: what the edit shows and the last accepted text, which
 * cancelling restores. Button clicks arrive through OnCommand, Enter and Escape through the edit's
 * PreTranslateMessage, and both routes meet in OnAccept and OnCancel, where the parent may veto.
 * The choosers change the edit alone, so a chosen text can still be cancelled. The children are
 * made while the window is being created, and several methods test for their handles because they
 * may be called earlier.
 */
#include "querywiz/expression_editor.h"

#include <cctype>
#include <cstring>

#include "datapak/ui_utilities.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/gdi_objects.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/controls.h"
#include "querywiz/query_choosers.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"

// ============================================================== edit field

BEGIN_MESSAGE_MAP(KcExprEdit, CEdit)
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

KcExprEdit::~KcExprEdit() = default;

// Null when the edit sits in some other kind of parent; PreTranslateMessage then leaves Enter and
// Escape to the base class.
KcExpressionEditor* KcExprEdit::GetEditor() const { return dynamic_cast<KcExpressionEditor*>(GetParent()); }

bool KcExprEdit::IsPunctuation(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  if (code == 0 || code == 9) return true;
  // Codes from 127 up count as word characters, as do digits, the underscore and whatever else is
  // not listed, so an accented letter does not split a name. The unsigned cast above keeps such
  // codes from turning negative.
  return code < 127 && std::strchr(" !\"%&'()*+,-./<=>[]^{|}~", ch) != nullptr;
}

// In "a.bc + 1", p = 3 lies on c and gives [2, 4), the word bc; p = 5 gives the plus sign alone,
// [5, 6). The blank at 4 takes the token before it, again [2, 4). A position outside the text
// selects all of it.
void KcExprEdit::GetWordSelection(const CString& text, int p, int& start, int& end) {
  const int n = text.GetLength();
  if (p < 0 || p >= n) {
    start = 0;
    end = n;
    return;
  }
  const auto isSpace = [&](int i) { return std::isspace(static_cast<unsigned char>(text[i])) != 0; };
  if (isSpace(p)) {
    start = end = 0;
    // The last token before the blank: a punctuation character is a token
    // of its own, a run of other characters is one.
    int runStart = -1;
    // Scans from the left and overwrites start and end at each token, so the last one before p
    // remains. runStart is the start of the current word, or -1 between words. With blanks alone
    // before p, both stay 0 and the caret goes to the front.
    for (int i = 0; i < p; ++i) {
      if (isSpace(i)) {
        runStart = -1;
      } else if (IsPunctuation(text[i])) {
        runStart = -1;
        start = i;
        end = i + 1;
      } else {
        if (runStart < 0) runStart = i;
        start = runStart;
        end = i + 1;
      }
    }
    return;
  }
  if (IsPunctuation(text[p])) {
    start = p;
    end = p + 1;
    return;
  }
  start = p;
  while (start > 0 && !IsPunctuation(text[start - 1])) --start;
  end = p + 1;
  while (end < n && !IsPunctuation(text[end])) ++end;
}

// The base class handler is not called, as the edit's own word selection would follow different
// word limits.
void KcExprEdit::OnLButtonDblClk(UINT /*nFlags*/, CPoint point) {
  CString text;
  GetWindowText(text);
  // The character under the point: the boundary nearest to it, or the one
  // before when that boundary lies right of the point.
  int p = static_cast<int>(
      LOWORD(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)))));
  // A click on the right half of character 2 reports boundary 3, whose x lies right of the point,
  // so p steps back to 2. The cast to short keeps the sign of x for text scrolled out to the left.
  if (p > 0 && p <= text.GetLength()) {
    const int x = static_cast<short>(LOWORD(SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(p), 0)));
    if (x > point.x) --p;
  }
  int start = 0;
  int stop = 0;
  GetWordSelection(text, p, start, stop);
  SetSel(start, stop);
}

// Returning TRUE swallows the key, so a dialog around the editor does not take Enter as its
// default button or Escape as its cancel. An edit with ES_WANTRETURN keeps Enter for line breaks,
// while Escape still cancels.
BOOL KcExprEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
    KcExpressionEditor* editor = GetEditor();
    if (editor != nullptr && pMsg->wParam == VK_RETURN && (GetStyle() & ES_WANTRETURN) == 0) {
      editor->OnAccept();
      return TRUE;
    }
    if (editor != nullptr && pMsg->wParam == VK_ESCAPE) {
      editor->OnCancel();
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(pMsg);
}

// ================================================================= editor

BEGIN_MESSAGE_MAP(KcExpressionEditor, CWnd)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
namespace expression_editor {

constexpr UINT kCancelId = 8027;
constexpr UINT kAcceptId = 8028;
constexpr UINT kColumnId = 8037;
constexpr UINT kFunctionId = 8026;
constexpr UINT kEditId = 8029;
// Looked up in the parent; the other ids belong to the editor's own children.
constexpr UINT kPlaceholderId = 8038;

}  // namespace expression_editor
}  // namespace

// The parameter list is owned and lives as long as the editor; the catalogue is borrowed and may
// be null, in which case the choosers do not open.
KcExpressionEditor::KcExpressionEditor(KcQueryExprCatalogInfo* catalog)
    : m_params(new KcQueryParamDLP), m_catalog(catalog) {}

// The tables and parameters are the editor's own copies and are deleted one by one before the list
// object. The window goes here too, while the child control members still exist.
KcExpressionEditor::~KcExpressionEditor() {
  ClearReferenceableTables();
  ClearQueryParamList();
  delete m_params;
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL KcExpressionEditor::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW));
  return CWnd::PreCreateWindow(cs);
}

bool KcExpressionEditor::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", style | WS_CHILD, rect, parent, id) != FALSE;
}

// The children start with an empty rectangle and get their places from LayoutControls. Any failure
// returns -1, which makes the creation of the whole window fail.
int KcExpressionEditor::OnCreate(LPCREATESTRUCT createStruct) {
  using namespace expression_editor;
  if (CWnd::OnCreate(createStruct) == -1) return -1;
  const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
  const CRect none(0, 0, 0, 0);
  struct Button {
    CBitmapButton& button;
    UINT id, up, down, disabled;
  } buttons[] = {
      {m_cancelButton, kCancelId, IDB_QW_CANCEL_UP, IDB_QW_CANCEL_DOWN, IDB_QW_CANCEL_DISABLED},
      {m_acceptButton, kAcceptId, IDB_QW_ACCEPT_UP, IDB_QW_ACCEPT_DOWN, IDB_QW_ACCEPT_DISABLED},
      {m_columnButton, kColumnId, IDB_QW_COLUMN_UP, IDB_QW_COLUMN_DOWN, IDB_QW_COLUMN_DISABLED},
      {m_functionButton, kFunctionId, IDB_QW_FUNCTION_UP, IDB_QW_FUNCTION_DOWN, IDB_QW_FUNCTION_DISABLED},
  };
  for (Button& b : buttons)
    if (!b.button.Create("", buttonStyle, none, this, b.id)) return -1;
  // The style comes from a virtual call, which reaches a derived editor's override because the
  // window is created after construction.
  if (!m_edit.Create(GetEditCreateStyle(), none, this, kEditId)) return -1;
  m_edit.ModifyStyleEx(0, WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY);
  for (Button& b : buttons)
    if (!b.button.LoadBitmaps(b.up, b.down, 0, b.disabled)) return -1;
  m_edit.SetSel(0, -1);
  // Needs the bitmaps loaded above. It gives the buttons their height even if the layout below
  // stops at an empty client area, and GetNaturalHeight reads that height.
  for (Button& b : buttons) b.button.SizeToContent();
  LayoutControls();
  return 0;
}

DWORD KcExpressionEditor::GetEditCreateStyle() const { return WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL; }

// The rectangle and the font test must be taken before the placeholder is destroyed. The new
// window gets the caller's id, not the placeholder's. If Create fails the placeholder is already
// gone. The font set is the default UI font, not a copy of the placeholder's.
bool KcExpressionEditor::ReplaceExistingControl(CWnd* parent, UINT id, DWORD style) {
  if (parent == nullptr) return false;
  CWnd* placeholder = parent->GetDlgItem(expression_editor::kPlaceholderId);
  if (placeholder == nullptr) return false;
  CRect rect;
  placeholder->GetWindowRect(&rect);
  parent->ScreenToClient(&rect);
  const bool hasFont = placeholder->GetFont() != nullptr || parent->GetFont() != nullptr;
  placeholder->DestroyWindow();
  if (!Create(style, rect, parent, id)) return false;
  if (hasFont) m_edit.SetFont(KcUtils::GetDefaultUIFont());
  return true;
}

// Without an edit window just the accepted text is stored.
void KcExpressionEditor::SetWindowTextA(LPCTSTR text) {
  m_acceptedText = text;
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.SetWindowText(text);
}

int KcExpressionEditor::GetWindowTextA(LPTSTR buffer, int size) const {
  return m_edit.GetSafeHwnd() != nullptr ? m_edit.GetWindowText(buffer, size) : 0;
}

void KcExpressionEditor::GetWindowTextA(CString& text) const {
  text.Empty();
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.GetWindowText(text);
}

int KcExpressionEditor::GetWindowTextLengthA() const {
  return m_edit.GetSafeHwnd() != nullptr ? m_edit.GetWindowTextLength() : 0;
}

// Unlike the text getters above, these five pass straight to the edit without testing its handle,
// so they need a created editor.
void KcExpressionEditor::SetFont(CFont* font, BOOL redraw) { m_edit.SetFont(font, redraw); }
CFont* KcExpressionEditor::GetFont() const { return m_edit.GetFont(); }
void KcExpressionEditor::GetSel(int& start, int& end) const { m_edit.GetSel(start, end); }
void KcExpressionEditor::SetSel(int start, int end, BOOL noScroll) { m_edit.SetSel(start, end, noScroll); }
void KcExpressionEditor::ReplaceSel(LPCTSTR text, BOOL canUndo) { m_edit.ReplaceSel(text, canUndo); }

int KcExpressionEditor::GetNaturalHeight() const {
  if (m_hWnd == nullptr || m_cancelButton.GetSafeHwnd() == nullptr) return -1;
  CRect rect;
  m_cancelButton.GetWindowRect(&rect);
  return rect.Height();
}

void KcExpressionEditor::LayoutControls() {
  CWnd* children[] = {&m_cancelButton, &m_acceptButton, &m_columnButton, &m_functionButton, &m_edit};
  if (m_hWnd == nullptr) return;
  for (CWnd* child : children)
    if (child->GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // The bitmap is loaded just to learn its size, then deleted.
  HBITMAP bitmap = ::LoadBitmapA(AfxFindResourceHandle(MAKEINTRESOURCE(IDB_QW_CANCEL_UP), RT_BITMAP),
                                 MAKEINTRESOURCE(IDB_QW_CANCEL_UP));
  if (bitmap == nullptr) return;
  BITMAP info{};
  ::GetObjectA(bitmap, sizeof(info), &info);
  ::DeleteObject(bitmap);
  CRect window;
  CRect inner;
  m_cancelButton.GetWindowRect(&window);
  m_cancelButton.GetClientRect(&inner);
  const int width = window.Width() - inner.Width() + info.bmWidth;
  const int height = window.Height() - inner.Height() + info.bmHeight;
  // Neighbouring buttons overlap by one pixel. With a width of 20 they start at 0, 19, 38 and 57,
  // and the edit starts at 78; in a client 200 wide it gets 200 - 80 + 2 = 122 and ends flush at
  // 200. The height follows the buttons, not the client area.
  for (int i = 0; i < 4; ++i) children[i]->MoveWindow(i * width - i, 0, width, height);
  const int editWidth = client.Width() - 4 * width + 2;
  m_edit.MoveWindow(4 * width - 2, 0, editWidth > 0 ? editWidth : 0, height);
}

// Copies owner, name and alias into an object the editor owns; the caller keeps its own table.
// Repeated calls add to the list without looking for duplicates.
void KcExpressionEditor::AddReferenceableTable(const KcQueryModelTable& table) {
  m_tables.AddTail(new KcQueryModelTable(table.GetOwner(), table.GetName(), table.GetAlias()));
}

void KcExpressionEditor::AddReferenceableTables(const TPtrList<KcQueryModelTable>& tables) {
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;)
    AddReferenceableTable(*tables.GetNext(position));
}

void KcExpressionEditor::ClearReferenceableTables() {
  while (!m_tables.IsEmpty()) delete m_tables.RemoveHead();
}

// Replaces the former parameters; null just empties the list.
void KcExpressionEditor::SetQueryParamList(const KcQueryParamDLP* params) {
  ClearQueryParamList();
  if (params != nullptr) m_params->CopyParams(params);
}

void KcExpressionEditor::ClearQueryParamList() {
  while (!m_params->IsEmpty()) delete m_params->RemoveHead();
}

// The column button needs both an enabled editor and mode 0. Enable applies the same pair of
// conditions, so the two may be called in either order.
void KcExpressionEditor::SetMode(int mode) {
  m_mode = mode;
  if (m_columnButton.GetSafeHwnd() != nullptr) m_columnButton.EnableWindow(m_enabled && mode == 0);
}

void KcExpressionEditor::Enable(bool enable) {
  m_enabled = enable;
  if (m_hWnd == nullptr) return;
  for (CWnd* control : {static_cast<CWnd*>(&m_cancelButton), static_cast<CWnd*>(&m_acceptButton),
                        static_cast<CWnd*>(&m_functionButton), static_cast<CWnd*>(&m_edit)})
    control->EnableWindow(enable);
  m_columnButton.EnableWindow(enable && m_mode == 0);
}

// SendMessage waits for the answer. A parent that does not handle the message normally answers 0,
// which permits the action, as does having no parent.
bool KcExpressionEditor::ParentAllows(int action) {
  CWnd* parent = GetParent();
  return parent == nullptr || parent->SendMessage(KC_QW_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), action) == 0;
}

void KcExpressionEditor::OnAccept() {
  if (ParentAllows(1)) DoAccept();
}

void KcExpressionEditor::OnCancel() {
  if (ParentAllows(2)) DoCancel();
}

void KcExpressionEditor::DoCancel() {
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.SetWindowText(m_acceptedText);
}

void KcExpressionEditor::DoAccept() { GetWindowTextA(m_acceptedText); }

// The chosen text replaces the selection, or goes in at the caret when nothing is selected, and
// can be undone. Focus returns to the edit so that typing goes on there.
void KcExpressionEditor::DoColumn() {
  if (m_catalog == nullptr || m_tables.IsEmpty()) return;
  KcChooseColumnDlg chooser(m_catalog, this, &m_tables, m_params);
  if (chooser.DoModal() != IDOK) return;
  m_edit.ReplaceSel(chooser.m_strText, TRUE);
  m_edit.SetFocus();
}

void KcExpressionEditor::DoFunction() {
  if (m_catalog == nullptr) return;
  if (m_mode == InsertColumnsAndFunctions) {
    KcChooseQueryFunctionDlg chooser(m_catalog, this);
    if (chooser.DoModal() != IDOK) return;
    m_edit.ReplaceSel(chooser.m_strText, TRUE);
    m_edit.SetFocus();
  } else if (m_mode == ChooseOperator) {
    // The chooser starts from the present operator, and its result replaces the whole text instead
    // of the selection. The accepted text stays: with "=" accepted and "<>" chosen, cancelling
    // brings "=" back.
    KcChooseQueryOperatorDlg chooser(m_catalog, this);
    m_edit.GetWindowText(chooser.m_strOperator);
    if (chooser.DoModal() != IDOK) return;
    m_edit.SetWindowText(chooser.m_strOperator);
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
  }
}

BOOL KcExpressionEditor::OnCommand(WPARAM wParam, LPARAM lParam) {
  using namespace expression_editor;
  // Other notifications, such as the edit's change messages, go on to the base class.
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kCancelId: OnCancel(); return TRUE;
      case kAcceptId: OnAccept(); return TRUE;
      case kColumnId: DoColumn(); return TRUE;
      case kFunctionId: DoFunction(); return TRUE;
      default: break;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

void KcExpressionEditor::OnSetFocus(CWnd* oldWnd) {
  CWnd::OnSetFocus(oldWnd);
  // Passes the focus on to the edit, except when it has just come from there, which would pull it
  // straight back.
  if (m_edit.GetSafeHwnd() != nullptr && (oldWnd == nullptr || oldWnd->GetSafeHwnd() != m_edit.GetSafeHwnd()))
    m_edit.SetFocus();
}

void KcExpressionEditor::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  LayoutControls();
}
