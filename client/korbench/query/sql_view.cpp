/*
 * Turns edits of a query's SQL text into undoable commands and keeps the query in step with that
 * text. The controller receives keys, menu commands and drops, has the view open a command, lets
 * the kit change the text, then has the view record the command and commit. Query, undo manager
 * and typing command are held by the view, so a change of query has to close the typing run first.
 * Text is loaded from the query on activation, and a change reported by the query marks it stale.
 * The rest scrolls in whole lines and columns and prints the text.
 */
#include "client/korbench/query/sql_view.h"

#include <algorithm>

#include "client/korbench/design/command.h"
#include "client/korbench/design/project_doc_cmd.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/query/query_edit.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/text_print_setup.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/objects/font.h"
#include "platform/afx/dialog.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/crt.h"
#include "platform/user/accelerators.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/sql_parser.h"
#include "winext/views/splitter_scroll_wnd.h"

// -------------------------------------------------------------- controller

IMPLEMENT_DYNAMIC(KcQueryEditController, CSyntaxEditController)

BEGIN_MESSAGE_MAP(KcQueryEditController, CSyntaxEditController)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_COMMAND(ID_SYNTAX_EDIT_DELETE, OnEditClear)
ON_COMMAND(ID_SYNTAX_EDIT_BACKSPACE, OnEditBackspace)
ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_COMMAND_EX(ID_DATASHEET_MODE, OnViewSwitch)
ON_COMMAND_EX(ID_DIAGRAM_MODE, OnViewSwitch)
ON_COMMAND_EX(ID_SQL_MODE, OnViewSwitch)
ON_UPDATE_COMMAND_UI(ID_DATASHEET_MODE, OnUpdateViewSwitch)
ON_UPDATE_COMMAND_UI(ID_DIAGRAM_MODE, OnUpdateViewSwitch)
ON_UPDATE_COMMAND_UI(ID_SQL_MODE, OnUpdateViewSwitch)
END_MESSAGE_MAP()

KcSqlView* KcQueryEditController::GetSqlView() const { return dynamic_cast<KcSqlView*>(GetViewport()); }

// The command has to exist before `edit` runs, because BeginEditCmd saves the text as it was.
// Exactly one of Release and FinishEditCmd ends the reference obtained here, so a new exit path
// needs one of them too.
template <class Edit>
void KcQueryEditController::WrappedEdit(UINT nameId, Edit edit) {
  KcSqlView* view = GetSqlView();
  if (view == nullptr) return;
  KcEditSqlCmd* command = view->BeginEditCmd(nameId);
  if (command == nullptr) return;
  if (!edit()) {
    // Nothing changed: nothing to undo.
    command->Release();
    return;
  }
  view->FinishEditCmd(command);
  view->CommitSql(true);
}

void KcQueryEditController::OnEditCut() { WrappedEdit(IDS_CMD_CUT_SQL, [this] { return Cut(); }); }

void KcQueryEditController::OnEditPaste() { WrappedEdit(IDS_CMD_PASTE_SQL, [this] { return Paste(); }); }

// Serves both ID_EDIT_CLEAR and ID_SYNTAX_EDIT_DELETE, and shares its undo name with the backspace
// handler.
void KcQueryEditController::OnEditClear() { WrappedEdit(IDS_CMD_DELETE_QUERY, [this] { return DeleteForward(); }); }

void KcQueryEditController::OnEditBackspace() {
  WrappedEdit(IDS_CMD_DELETE_QUERY, [this] { return DeleteBackward(); });
}

// The texts are asked for before a command is opened, so cancelling the dialog neither ends a
// typing run nor leaves a command to release.
void KcQueryEditController::OnEditReplace() {
  CString what, with;
  bool matchCase = false;
  if (GetSqlView() == nullptr || !AskReplaceTexts(what, with, matchCase)) return;
  WrappedEdit(IDS_CMD_REPLACE_SQL, [&] { return Replace(what, with, matchCase); });
}

// The commit after the undo makes the query read its parameters from the restored text; without it
// they would still match the text that was undone.
void KcQueryEditController::OnEditUndo() {
  if (KcSqlView* view = GetSqlView()) {
    view->Undo();
    view->CommitSql(true);
  }
}

void KcQueryEditController::OnEditRedo() {
  if (KcSqlView* view = GetSqlView()) {
    view->Redo();
    view->CommitSql(true);
  }
}

// The mode is the distance from ID_DATASHEET_MODE, which itself gives 0, so the ids of the page
// switches must stay in the order of the frame's view modes. FALSE tells MFC the command was not
// handled, and routing goes on.
BOOL KcQueryEditController::OnViewSwitch(UINT nID) {
  KcSqlView* view = GetSqlView();
  auto* frame = view != nullptr ? dynamic_cast<KcDataFrame*>(view->GetParentFrame()) : nullptr;
  if (frame == nullptr) return FALSE;
  frame->SetViewMode(static_cast<int>(nID - ID_DATASHEET_MODE));
  return TRUE;
}

void KcQueryEditController::OnUpdateViewSwitch(CCmdUI* pCmdUI) {
  if (GetSqlView() == nullptr) return;
  pCmdUI->SetCheck(pCmdUI->m_nID == ID_SQL_MODE);
}

// Follows the same steps as WrappedEdit, but is written out because the drop's success has to be
// returned to the caller. A refused drop releases the command unrecorded.
BOOL KcQueryEditController::OnDropText(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) {
  KcSqlView* view = GetSqlView();
  if (view == nullptr) return FALSE;
  KcEditSqlCmd* command = view->BeginEditCmd(IDS_CMD_DRAG_SQL);
  if (command == nullptr) return FALSE;
  if (!DropText(pDataObject, dropEffect, point)) {
    command->Release();
    return FALSE;
  }
  view->FinishEditCmd(command);
  view->CommitSql(true);
  return TRUE;
}

BOOL KcQueryEditController::OnBuildContextMenu(CMenu* pMenu) {
  KcSqlView* view = GetSqlView();
  if (view == nullptr) return FALSE;
  CSyntaxEditController::OnBuildContextMenu(pMenu);
  // Takes the last item twice; the count test stops the loop early when the kit supplied fewer
  // than two items.
  for (int index = 0; index < 2 && pMenu->GetMenuItemCount() > 0; ++index)
    pMenu->DeleteMenu(pMenu->GetMenuItemCount() - 1, MF_BYPOSITION);
  // Returns the string by value; the temporary lives until the AppendMenu call that uses it is
  // over, and the menu keeps its own copy.
  auto text = [](UINT id) {
    CString loaded;
    loaded.LoadString(id);
    return loaded;
  };
  pMenu->AppendMenu(MF_STRING | (HasSelection() ? MF_ENABLED : MF_GRAYED), ID_EDIT_CLEAR, text(IDS_SQL_MENU_DELETE));
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, ID_EDIT_SELECT_ALL, text(IDS_SQL_MENU_SELECT_ALL));
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, ID_DATASHEET_MODE, text(IDS_SQL_MENU_DATASHEET));
  pMenu->AppendMenu(MF_STRING, ID_DIAGRAM_MODE, text(IDS_SQL_MENU_DIAGRAM));
  pMenu->AppendMenu(MF_STRING, ID_SQL_MODE, text(IDS_SQL_MENU_SQL));
  return TRUE;
}

// An ordinary character joins the open run and gets the light commit, which leaves the parameters
// unread. A partition character closes the run before it, opens a command for itself, closes that
// too and commits in full. Typing "ab", a partition character and "c" therefore gives three undo
// steps.
void KcQueryEditController::OnInsertTypedText(const CString& text) {
  KcSqlView* view = GetSqlView();
  if (view == nullptr || text.IsEmpty()) return;
  // A partition character of the tokenizer ends the run and is a step of
  // its own; the colon that starts a parameter name does not.
  const char first = text[0];
  const bool endsRun = first != ':' && KcSqlParser().IsPartitionChar(first);
  if (endsRun) view->EndTyping();
  // Must come before the insertion: a new run saves its before state here. If no command can be
  // opened, the typed text is dropped instead of going in without an undo step.
  if (!view->BeginTyping()) return;
  InsertTypedText(text);
  view->UpdateTyping();
  if (endsRun) {
    view->EndTyping();
    view->CommitSql(true);
  } else {
    // Marks the parameters as not yet read, so that OnKillFocus makes the full commit if the user
    // leaves in the middle of a run.
    view->SetUncommittedTyping();
    view->CommitSql(false);
  }
}

namespace {

// The replace dialog: what to find, what to put in its place, and whether
// the case must match; the texts set last are offered again.
class KcSqlReplaceDlg : public CDialog {
 public:
  KcSqlReplaceDlg(CWnd* parent, const CString& what, const CString& with, bool matchCase)
      : CDialog(IDD_SQL_REPLACE, parent), m_what(what), m_with(with), m_matchCase(matchCase) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    ::SetDlgItemTextA(GetSafeHwnd(), IDC_SQL_REPLACE_WHAT, m_what);
    ::SetDlgItemTextA(GetSafeHwnd(), IDC_SQL_REPLACE_WITH, m_with);
    ::CheckDlgButton(GetSafeHwnd(), IDC_SQL_REPLACE_MATCH_CASE, m_matchCase ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  // Copies the controls into members while the window still exists; the caller reads them after
  // DoModal, when the controls are gone.
  void OnOK() override {
    if (CWnd* what = GetDlgItem(IDC_SQL_REPLACE_WHAT)) what->GetWindowText(m_what);
    if (CWnd* with = GetDlgItem(IDC_SQL_REPLACE_WITH)) with->GetWindowText(m_with);
    m_matchCase = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_SQL_REPLACE_MATCH_CASE) == BST_CHECKED;
    CDialog::OnOK();
  }
  CString m_what;
  CString m_with;
  bool m_matchCase;
};

}  // namespace

// The base call supplies the starting values for the dialog. An empty search text counts as
// Cancel, and the arguments and the remembered texts change only after OK.
bool KcQueryEditController::AskReplaceTexts(CString& what, CString& with, bool& bMatchCase) {
  CSyntaxEditController::AskReplaceTexts(what, with, bMatchCase);
  KcSqlReplaceDlg dialog(GetViewport(), what, with, bMatchCase);
  if (dialog.DoModal() != IDOK || dialog.m_what.IsEmpty()) return false;
  what = dialog.m_what;
  with = dialog.m_with;
  bMatchCase = dialog.m_matchCase;
  SetReplaceTexts(what, with, bMatchCase);
  return true;
}

// -------------------------------------------------------------------- view

IMPLEMENT_DYNCREATE(KcSqlView, CSyntaxEditView)

BEGIN_MESSAGE_MAP(KcSqlView, CSyntaxEditView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_KILLFOCUS()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_COMMAND(ID_FILE_PAGE_SETUP, OnFilePageSetup)
ON_COMMAND(ID_DELETE_QUERY, OnDeleteQuery)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

KcSqlView::KcSqlView() = default;

// EndTyping is called explicitly because SetQuery(nullptr) returns at once when no query is set,
// and would then leave the typing command's reference unreleased.
KcSqlView::~KcSqlView() {
  EndTyping();
  SetQuery(nullptr);
}

// Setting the same query again does nothing, so the loaded text and the open run survive.
// Otherwise the run ends first, since its command belongs to the old query. The undo manager is
// not touched here: callers that change the query must also call its SetQuery.
void KcSqlView::SetQuery(KcQuery* query) {
  if (query == m_query) return;
  EndTyping();
  if (m_query != nullptr) {
    m_query->RemoveObserver(this);
    m_query->Release();
  }
  m_query = query;
  // Makes the next activation fetch the new query's SQL.
  m_textLoaded = false;
  if (m_query != nullptr) {
    m_query->AddRef();
    m_query->AddObserver(this);
  }
  SetEditModel(GetEditModel());
}

CSyntaxEdit* KcSqlView::GetEditModel() { return m_query != nullptr ? m_query->GetQueryEdit() : nullptr; }

CSyntaxEditController* KcSqlView::CreateController() { return new KcQueryEditController; }

int KcSqlView::GetSqlText(CString& text) {
  text.Empty();
  if (CSyntaxEdit* model = GetEditModel()) model->GetText(text);
  return text.GetLength();
}

// Closes the typing run first, so that the edit becomes a separate undo step. The caller owns one
// reference to the result and must pass it to FinishEditCmd or release it; null means there is no
// query or its state could not be saved.
KcEditSqlCmd* KcSqlView::BeginEditCmd(UINT nameId) {
  if (m_query == nullptr) return nullptr;
  EndTyping();
  auto* command = new KcEditSqlCmd(m_query->GetDocument(), m_query, nameId);
  if (command->SaveBeforeState()) return command;
  command->Release();
  return nullptr;
}

// Uses up the caller's reference whether or not recording succeeds, so the command must not be
// touched afterwards. A failed ApplyEdit keeps it off the undo list.
bool KcSqlView::FinishEditCmd(KcEditSqlCmd* command) {
  if (command == nullptr) return false;
  const bool recorded = command->ApplyEdit() && RecordCommand(command);
  command->Release();
  return recorded;
}

// Continues the open run if there is one. Otherwise the command is recorded before the first
// character goes in, and UpdateTyping then renews its after state with each insertion, so that one
// undo entry grows with the run. The creating reference is kept in m_typingCmd until EndTyping.
bool KcSqlView::BeginTyping() {
  if (GetTypingCmd() != nullptr) return true;
  if (m_query == nullptr) return false;
  auto* command = new KcTypeSqlCmd(m_query->GetDocument(), m_query);
  if (command->SaveBeforeState() && command->ApplyEdit() && RecordCommand(command)) {
    m_typingCmd = command;
    return true;
  }
  command->Release();
  return false;
}

// A run may grow only while its command is the next one to undo. Once it has been undone, or
// another command stands on top, the run is closed and null returned, so that later typing starts
// a new entry.
KcTypeSqlCmd* KcSqlView::GetTypingCmd() {
  if (m_typingCmd != nullptr && GetStudioCommandMgr()->FindUndoCommand(&m_undoMgr) != m_typingCmd) EndTyping();
  return m_typingCmd;
}

bool KcSqlView::UpdateTyping() {
  KcTypeSqlCmd* command = GetTypingCmd();
  return command != nullptr && command->SaveAfterState();
}

// Drops just the view's own reference; the undo list is left as it is.
void KcSqlView::EndTyping() {
  if (m_typingCmd == nullptr) return;
  m_typingCmd->Release();
  m_typingCmd = nullptr;
}

bool KcSqlView::RecordCommand(KcCommand* command) { return m_undoMgr.AddCommand(command); }

void KcSqlView::Undo() {
  if (KcCommand* command = GetStudioCommandMgr()->FindUndoCommand(&m_undoMgr)) GetStudioCommandMgr()->Undo(command);
}

void KcSqlView::Redo() {
  if (KcCommand* command = GetStudioCommandMgr()->FindRedoCommand(&m_undoMgr)) GetStudioCommandMgr()->Redo(command);
}

// With `bFlag` false the observers are told but the parameters stay unread. With it true the
// parameters are read first; if that fails, the observers hear nothing and the flag is set again,
// so the next loss of focus retries.
bool KcSqlView::CommitSql(bool bFlag) {
  if (m_query == nullptr) return false;
  if (bFlag) {
    m_uncommittedTyping = false;
    if (!m_query->AnalyseParameters()) {
      m_uncommittedTyping = true;
      return false;
    }
  }
  m_query->NotifyChanged(this, bFlag, true);
  return true;
}

void KcSqlView::EnableScrollBars() {
  for (int bar : {SB_VERT, SB_HORZ})
    if (CScrollBar* control = GetScrollBarCtrl(bar)) control->EnableScrollBar(ESB_ENABLE_BOTH);
}

// Inside a switcher the bars belong to the parent, and a value other than the two bar constants
// gives null. Under another parent the base class decides.
CScrollBar* KcSqlView::GetScrollBarCtrl(int nBar) const {
  if (auto* switcher = dynamic_cast<KcSwitcherScrollWnd*>(GetParent())) {
    if (nBar == SB_VERT) return switcher->GetVertScroll();
    if (nBar == SB_HORZ) return switcher->GetHorzScroll();
    return nullptr;
  }
  return CSyntaxEditView::GetScrollBarCtrl(nBar);
}

void KcSqlView::OnViewportChanged() { UpdateScrollBars(); }

// Works in whole lines and columns, while the viewport origin is in pixels. Without a window or a
// text model it returns before measuring anything.
void KcSqlView::UpdateScrollBars() {
  if (GetSafeHwnd() == nullptr || GetEditModel() == nullptr) return;
  const int height = GetLineHeight();
  const int width = GetCharWidth();
  const CSize size = GetViewportSize();
  const int lines = GetTextHeight() / height;
  const int columns = GetTextWidth() / width;
  // At least one line counts as visible, even in a window lower than a line, so the page size
  // never becomes zero.
  const int visibleLines = std::max(1, static_cast<int>(size.cy) / height);
  const int visibleColumns = std::max(1, static_cast<int>(size.cx - GetLeftMargin()) / width);
  CPoint origin = GetViewportOrigin();
  // A text that fits goes back to its top (and its left edge).
  if (lines <= visibleLines) origin.y = 0;
  if (columns <= visibleColumns) origin.x = 0;
  if (origin != GetViewportOrigin()) SetViewportOrigin(origin);
  auto set = [this](int bar, int count, int visible, int first) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // With 100 lines and 20 visible, the range is 0 to 99 and the page 20, so the last position is
    // 80, the same limit OnVScroll computes. With 5 lines and 20 visible, the range is 0 to 20 and
    // the page 21, which leaves 0 as the only position.
    info.nMax = count > visible ? count - 1 : visible;
    info.nPage = static_cast<UINT>(count > visible ? visible : visible + 1);
    info.nPos = first;
    if (CScrollBar* control = GetScrollBarCtrl(bar)) {
      control->SetScrollInfo(&info, TRUE);
      // A bar that cannot scroll is disabled, not hidden.
      control->EnableScrollBar(count <= visible ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    } else {
      SetScrollInfo(bar, &info, TRUE);
    }
  };
  set(SB_VERT, lines, visibleLines, GetViewportOrigin().y / height);
  set(SB_HORZ, columns, visibleColumns, GetViewportOrigin().x / width);
}

void KcSqlView::ScrollLines(int lines) {
  if (lines == 0) return;
  CPoint origin = GetViewportOrigin();
  origin.y = std::max(0, static_cast<int>(origin.y) + lines * GetLineHeight());
  SetViewportOrigin(origin);
}

void KcSqlView::ScrollColumns(int columns) {
  if (columns == 0) return;
  CPoint origin = GetViewportOrigin();
  origin.x = std::max(0, static_cast<int>(origin.x) + columns * GetCharWidth());
  SetViewportOrigin(origin);
}

// A null `pScrollBar` means the window's own bar; a control other than the vertical bar is
// ignored. The new position is expressed as a change in lines, which ScrollLines carries out.
void KcSqlView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr && pScrollBar != GetScrollBarCtrl(SB_VERT)) return;
  const int height = GetLineHeight();
  const int first = GetViewportOrigin().y / height;
  const int visible = std::max(1, static_cast<int>(GetViewportSize().cy) / height);
  // The highest first line that still fills the page. It is negative when the text is shorter than
  // the page (5 - 20 = -15), and the downward cases then do nothing.
  const int last = GetTextHeight() / height - visible;
  int change = 0;
  switch (nSBCode) {
    case SB_LINEUP: change = first >= 1 ? -1 : 0; break;
    case SB_LINEDOWN: change = first < last ? 1 : 0; break;
    case SB_PAGEUP: change = first >= 1 ? -std::min(visible, first) : 0; break;
    case SB_PAGEDOWN: change = first < last ? std::min(visible, last - first) : 0; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: change = static_cast<int>(nPos) - first; break;
    default: break;
  }
  ScrollLines(change);
}

// The same scheme as OnVScroll, in columns. The left margin is taken off the width first: 120
// columns with 50 visible give 70 as the last first column.
void KcSqlView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr && pScrollBar != GetScrollBarCtrl(SB_HORZ)) return;
  const int width = GetCharWidth();
  const int first = GetViewportOrigin().x / width;
  const int visible = std::max(1, static_cast<int>(GetViewportSize().cx - GetLeftMargin()) / width);
  const int last = GetTextWidth() / width - visible;
  int change = 0;
  switch (nSBCode) {
    case SB_LINELEFT: change = first >= 1 ? -1 : 0; break;
    case SB_LINERIGHT: change = first < last ? 1 : 0; break;
    case SB_PAGELEFT: change = first >= 1 ? -std::min(visible, first) : 0; break;
    case SB_PAGERIGHT: change = first < last ? std::min(visible, last - first) : 0; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: change = static_cast<int>(nPos) - first; break;
    default: break;
  }
  ScrollColumns(change);
}

// The low byte of the code is the horizontal direction, the high byte the vertical one. Since 0
// already means left or up, an axis at rest must carry another value, such as the 0xFF that MFC's
// MAKEWORD(-1, -1) yields. With `bDoScroll` false the method only reports whether a step is
// possible.
BOOL KcSqlView::OnScroll(UINT nScrollCode, UINT, BOOL bDoScroll) {
  if (GetEditModel() == nullptr) return FALSE;
  const int height = GetLineHeight();
  const int width = GetCharWidth();
  const CSize size = GetViewportSize();
  const int firstLine = GetViewportOrigin().y / height;
  const int lastLine = GetTextHeight() / height - std::max(1, static_cast<int>(size.cy) / height);
  const int firstColumn = GetViewportOrigin().x / width;
  const int lastColumn = GetTextWidth() / width - std::max(1, static_cast<int>(size.cx - GetLeftMargin()) / width);
  const UINT across = LOBYTE(nScrollCode);
  const UINT down = HIBYTE(nScrollCode);
  int columns = 0;
  int lines = 0;
  if (across == SB_LINELEFT && firstColumn > 0) columns = -1;
  if (across == SB_LINERIGHT && firstColumn < lastColumn) columns = 1;
  if (down == SB_LINEUP && firstLine > 0) lines = -1;
  if (down == SB_LINEDOWN && firstLine < lastLine) lines = 1;
  if (columns == 0 && lines == 0) return FALSE;
  if (bDoScroll) {
    ScrollColumns(columns);
    ScrollLines(lines);
  }
  return TRUE;
}

BOOL KcSqlView::PreCreateWindow(CREATESTRUCT& cs) {
  // The window gets no bars of its own, as GetScrollBarCtrl supplies the switcher's. The window
  // class is set after the base call, so that this choice is the one that stays.
  cs.style &= ~static_cast<LONG>(WS_HSCROLL | WS_VSCROLL);
  if (!CSyntaxEditView::PreCreateWindow(cs)) return FALSE;
  // Double clicks select words; the text cursor; the view paints it all.
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_IBEAM), nullptr, nullptr);
  return TRUE;
}

int KcSqlView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSyntaxEditView::OnCreate(lpCreateStruct) == -1) return -1;
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  if (const KcFont* font = KcFont::GetDefaultSansSerifFont()) {
    // CreatePointFont counts in tenths of a point, so 100 is 10 points. The editor is given a
    // pointer to m_font, which is why the font is a member and not a local.
    m_font.CreatePointFont(100, font->GetFontName());
    SetEditFont(&m_font);
  }
  if (GetController() != nullptr)
    GetController()->SetAccelerators(::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_SQL_EDITOR_KEYS)));
  return 0;
}

// The query goes before the base handler runs, so its notices stop reaching this view while the
// window still exists.
void KcSqlView::OnDestroy() {
  SetQuery(nullptr);
  CSyntaxEditView::OnDestroy();
}

void KcSqlView::OnSize(UINT nType, int cx, int cy) {
  CSyntaxEditView::OnSize(nType, cx, cy);
  Invalidate();
  // Both bars are enabled first; UpdateScrollBars then disables those with nothing to scroll. In
  // the opposite order, its result would be overwritten.
  if (IsWindowVisible()) EnableScrollBars();
  UpdateScrollBars();
}

void KcSqlView::OnKillFocus(CWnd* pNewWnd) {
  CSyntaxEditView::OnKillFocus(pNewWnd);
  // Typing inside a run commits without reading the parameters; this catches up when the user
  // moves to another window.
  if (m_uncommittedTyping) CommitSql(true);
}

// The undo manager is asked first, and a command it handles does not reach the base routing.
// Without a query it is skipped.
BOOL KcSqlView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_query != nullptr && m_undoMgr.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CSyntaxEditView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KcSqlView::OnInitialUpdate() {
  // The query of the frame the page belongs to.
  if (m_query == nullptr)
    if (auto* frame = dynamic_cast<KcDataFrame*>(GetParentFrame())) SetQuery(frame->GetQuery());
  CSyntaxEditView::OnInitialUpdate();
  // View and manager must hold the same query; OnActivateView repeats this pairing when the frame
  // had no query to give yet.
  m_undoMgr.SetQuery(m_query);
  if (m_query != nullptr && m_query->GetDocument() != nullptr) m_query->GetDocument()->GetPageSetup(KcPageSetup::TEXT);
  SetWindowContextHelpId(HID_SQL_VIEW);
}

void KcSqlView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  CSyntaxEditView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  if (!bActivate) return;
  if (m_query == nullptr)
    if (auto* frame = dynamic_cast<KcDataFrame*>(GetParentFrame())) {
      SetQuery(frame->GetQuery());
      m_undoMgr.SetQuery(m_query);
    }
  // Runs only while the text is stale, so switching pages does not replace text that is still
  // current. If GetSql fails, the flag stays false and the next activation tries again.
  if (!m_textLoaded && m_query != nullptr) {
    CString sql;
    m_textLoaded = m_query->GetSql(sql);
    if (m_textLoaded) m_query->GetQueryEdit()->SetText(sql);
  }
  // A size change of two units and back lays the text out again for the
  // page's size, then the whole view is painted.
  CRect client;
  GetClientRect(&client);
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, client.Width() - 2, client.Height(), SWP_NOREDRAW);
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, client.Width(), client.Height(), 0);
  Invalidate();
  UpdateScrollBars();
  EnableScrollBars();
}

void KcSqlView::OnUpdate(CView*, LPARAM lHint, CObject*) {
  // Hint 0 is what MFC's UpdateAllViews sends by default.
  if (lHint == 0) Invalidate();
  if (lHint == 41 && m_query != nullptr && m_query->GetDocument() != nullptr)
    m_query->GetDocument()->GetPageSetup(KcPageSetup::TEXT);
}

void KcSqlView::OnDraw(CDC*) {}

void KcSqlView::OnFilePageSetup() {
  if (m_query != nullptr && m_query->GetDocument() != nullptr) m_query->GetDocument()->EditPageSetup(KcPageSetup::TEXT);
}

void KcSqlView::OnDeleteQuery() {
  if (m_query == nullptr || m_query->GetDocument() == nullptr) return;
  // Kept in a local because carrying out the deletion can bring OnRemoveQueryFromDocument, which
  // clears m_query. The command is recorded with the document, not with this page's undo manager.
  KcProjectDoc* document = m_query->GetDocument();
  auto* command = new KcDeleteQueryCmd(document, m_query);
  if (command->Do())
    document->RecordCommand(command);
  else
    command->Release();
}

// Returning FALSE cancels the print job: after a message when there is no page setup, silently
// when the default printer has no device mode. If the defaults cannot be read at all, the setup is
// not applied and printing continues.
BOOL KcSqlView::OnPreparePrinting(CPrintInfo* pInfo) {
  pInfo->m_pPD->m_pd.Flags |= PD_NOSELECTION;
  KcProjectDoc* project = m_query != nullptr ? m_query->GetDocument() : nullptr;
  KcPageSetup* setup = project != nullptr ? project->GetPageSetup(KcPageSetup::TEXT) : nullptr;
  if (setup == nullptr) {
    CString text;
    text.LoadString(IDS_PRINTER_NOT_READY);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  CWinApp* app = AfxGetApp();
  PRINTDLGA defaults{};
  defaults.lStructSize = sizeof defaults;
  if (app != nullptr && app->GetPrinterDeviceDefaults(&defaults)) {
    if (defaults.hDevMode == nullptr) return FALSE;
    ApplyTextPageSetup(*setup, defaults.hDevMode, pInfo->m_pPD->m_pd.hDC);
  }
  // Kept in twips for AdjustPrintPage, which converts them once the device's resolution is known.
  m_pageMargins = setup->GetMarginRect(KcDimension::twips);
  if (pInfo->m_bPreview)
    if (KcMainFrame* frame = GetStudioMainFrame()) frame->ShowBar(ID_EDITOR_TASK_BAR, false);
  return DoPreparePrinting(pInfo);
}

void KcSqlView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  if (pInfo->m_bPreview) pInfo->m_nNumPreviewPages = 1;
  CSyntaxEditView::OnBeginPrinting(pDC, pInfo);
}

// A zero `lParam` means no topic was named, so the window's own is used: a context id of 0x12
// gives 0x50012. TRUE tells MFC the request has been dealt with.
LRESULT KcSqlView::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam == 0) lParam = static_cast<LPARAM>(kHelpTopicBase + GetWindowContextHelpId());
  if (lParam != 0)
    if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<DWORD_PTR>(lParam), HELP_CONTEXT);
  return TRUE;
}

LRESULT KcSqlView::OnHelpHitTest(WPARAM, LPARAM) {
  return static_cast<LRESULT>(kHelpTopicBase + GetWindowContextHelpId());
}

// Brings back the bar that OnPreparePrinting hid for the preview.
void KcSqlView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) {
  if (KcMainFrame* frame = GetStudioMainFrame()) frame->ShowBar(ID_EDITOR_TASK_BAR, true);
  CSyntaxEditView::OnEndPrintPreview(pDC, pInfo, point, pView);
}

// A twip is 1/1440 inch, so a margin of 720 twips at 600 dots per inch moves the edge by 300 dots.
// Each axis uses its own resolution, as the two may differ.
void KcSqlView::AdjustPrintPage(CDC* pDC, CPrintInfo*, CRect& page) {
  const int x = pDC->GetDeviceCaps(LOGPIXELSX);
  const int y = pDC->GetDeviceCaps(LOGPIXELSY);
  page.left += ::MulDiv(m_pageMargins.left, x, 1440);
  page.top += ::MulDiv(m_pageMargins.top, y, 1440);
  page.right -= ::MulDiv(m_pageMargins.right, x, 1440);
  page.bottom -= ::MulDiv(m_pageMargins.bottom, y, 1440);
}

void KcSqlView::DrawPageHeader(CDC* pDC, CPrintInfo*, const CRect& page) {
  CString text;
  CDocument* document = m_query != nullptr ? m_query->GetDocument() : nullptr;
  if (document == nullptr) {
    text.LoadString(IDS_SQL_UNTITLED);
  } else {
    CString path = document->GetPathName();
    // Cuts the path at the first ".kpx", so "C:\work\shop.kpx" prints as "C:\work\shop"; a path
    // without it stays whole.
    if (const int cut = path.Find(".kpx"); cut >= 0) path = path.Left(cut);
    CString format;
    format.LoadString(IDS_SQL_PAGE_HEADER);
    text = format;
    text.Replace("%1", m_query->GetName());
    text.Replace("%2", path);
  }
  TEXTMETRIC metrics{};
  pDC->GetTextMetrics(&metrics);
  // The rule below lies one and a half lines down: a height of 40 and leading of 4 make a line of
  // 44 and put it at 66, within the two lines GetPageHeaderLines reserves. Text and rule are each
  // left out if the page is too low for them.
  const int line = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
  if (page.Height() >= line) {
    CRect first(page.left, page.top, page.right, page.top + line);
    pDC->SetTextColor(RGB(0, 0, 0));
    // DT_NOPREFIX prints an ampersand in a name as it is, and DT_PATH_ELLIPSIS shortens a text
    // that is too wide.
    pDC->DrawText(text, &first, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_NOPREFIX);
  }
  if (page.Height() >= line * 3 / 2) {
    pDC->MoveTo(page.left, page.top + line * 3 / 2);
    pDC->LineTo(page.right, page.top + line * 3 / 2);
  }
}

// Manager and view each hold the query, so both have to let go. With m_query null, a later
// activation asks the frame for its query again.
void KcSqlView::OnRemoveQueryFromDocument(KcQuery* pQuery, KcProjectDoc*) {
  if (pQuery != m_query) return;
  m_undoMgr.SetQuery(nullptr);
  SetQuery(nullptr);
}

// The query has changed, so the text shown is stale. It is not fetched here but at the next
// activation. Clearing the typing flag keeps OnKillFocus from committing the stale text over the
// change.
void KcSqlView::OnQueryModified(KcQuery* pQuery, bool) {
  if (pQuery != m_query) return;
  m_textLoaded = false;
  if (CSyntaxEdit* model = GetEditModel()) model->SetModified(false);
  m_uncommittedTyping = false;
  if (GetSafeHwnd() != nullptr && IsWindowVisible()) RedrawAll();
}
