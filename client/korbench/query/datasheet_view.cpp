/*
 * Keeps a grid in step with a query by passing work along through flags that the idle handler acts
 * on. A refresh copies the query's statements and raises m_bReloadNeeded; a later idle turn starts
 * the load, and further idle turns move its batches into the row store, from which the grid asks
 * for its text cell by cell. m_pLoadThread is the state the rest hangs on: it is non-null from the
 * start of a load until ForgetLoad, which drops the view's reference and ends the busy entry
 * together. Stopping a load before clearing the sheet, and filling m_headers before appending
 * rows, are orders the methods rely on.
 */
#include "client/korbench/query/datasheet_view.h"

#include <algorithm>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/datasheet_thread.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/text_print_setup.h"
#include "client/korbench/shell/tree_context_menu.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/odbc_database.h"
#include "datapak/query_utilities.h"
#include "datapak/row_info.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/page_setup.h"
#include "platform/afx/dc.h"
#include "platform/afx/frames/splitter_wnd.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/print_info.h"
#include "platform/kernel/busy_register.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_param.h"

IMPLEMENT_DYNCREATE(KcDatasheetView, KcGridView)

BEGIN_MESSAGE_MAP(KcDatasheetView, KcGridView)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_RBUTTONUP()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(KcDatasheetThread::kLoadDoneMessage, OnLoadDoneMessage)
ON_MESSAGE(KcDatasheetView::kAskParameterMessage, OnAskParameter)
ON_COMMAND(ID_GO_RELOAD, OnReloadData)
ON_UPDATE_COMMAND_UI(ID_GO_RELOAD, OnUpdateReloadData)
ON_COMMAND(ID_GO_STOP, OnCancelReload)
ON_UPDATE_COMMAND_UI(ID_GO_STOP, OnUpdateCancelReload)
ON_COMMAND(ID_DELETE_QUERY, OnDeleteQuery)
ON_COMMAND(ID_FILE_PAGE_SETUP, OnPageSetup)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// EnterBusy and LeaveBusy must be given the same name, or the entry made for a load would not be
// the one that is ended.
constexpr char kBusyName[] = "data sheet";

// The lists hold pointers to heap strings, so each string is deleted as it leaves the list. An
// empty list is fine, which lets callers run this on lists whose strings have already moved
// elsewhere.
void DeleteSheetStatements(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// The type is recognised by its text from the resources, compared with case, so the parameter's
// stored type has to match that resource string exactly.
bool IsSheetLiteralType(const CString& type) { return type == LoadStudioString(IDS_QP_LITERAL_TYPE); }

// The text cut to its first nLength characters, never inside a UTF-8
// sequence; true when it was longer.
bool CutToCharacters(CString& text, int nLength) {
  // Bytes of the form 10xxxxxx continue a sequence and are not counted; the cut falls on the first
  // byte of the character after the last one allowed. With nLength 2, the bytes 61 C3 A9 62 count
  // 1 at index 0 and 2 at index 1, skip index 2, and at index 3 keep Left(3), both whole
  // characters. A text of exactly nLength characters runs out of the loop and gives false.
  int characters = 0;
  for (int index = 0; index < text.GetLength(); ++index) {
    const auto byte = static_cast<unsigned char>(text[index]);
    if ((byte & 0xC0) == 0x80) continue;
    if (characters == nLength) {
      text = text.Left(index);
      return true;
    }
    ++characters;
  }
  return false;
}

}  // namespace

// The grid is handed no cell texts: it gets them through GetCellText, so m_headers and m_rows have
// to agree with the row and column counts set on the grid.
KcDatasheetView::KcDatasheetView() { m_grid.SetCellSource(this); }

KcDatasheetView::~KcDatasheetView() {
  // StopFetch only asks the load to stop. ForgetLoad then drops just the view's reference; the
  // thread runs on a reference of its own, so its object can outlive the view.
  StopFetch();
  ForgetLoad();
  DeleteSheetStatements(m_setup);
  DeleteSheetStatements(m_cleanup);
  SetQuery(nullptr);
}

void KcDatasheetView::Output(UINT nTextId, int nKind) {
  if (KcMainFrame* main = GetStudioMainFrame()) main->AddOutputMessage(LoadStudioString(nTextId), nKind);
}

void KcDatasheetView::SetQuery(KcQuery* pQuery) {
  // Setting the same query again must do nothing, or the view would be registered as observer and
  // counted twice. For a new query the old one is left first, observer before reference, so no
  // query is released while it still lists this view.
  if (pQuery == m_pQuery) return;
  if (m_pQuery != nullptr) {
    m_pQuery->RemoveObserver(this);
    m_pQuery->Release();
  }
  m_pQuery = pQuery;
  if (m_pQuery != nullptr) {
    m_pQuery->AddRef();
    m_pQuery->AddObserver(this);
  }
}

// ------------------------------------------------------------ the cells

CString KcDatasheetView::GetCellText(long nRow, int nCol) {
  // Grid row 0 is the header row and grid columns count from 1, while both stores count from 0:
  // grid cell (3, 2) is store cell (2, 1). A header position outside the known columns gives empty
  // text.
  if (nRow == 0) return nCol >= 1 && nCol <= m_headers.GetSize() ? m_headers[nCol - 1] : CString();
  return m_rows.GetCell(nRow - 1, nCol - 1);
}

// ------------------------------------------------------------- the query

void KcDatasheetView::RefreshQuery() {
  // A hidden sheet does not read its statements. The idle handler sees m_bRefreshPending once the
  // view is visible and calls this again, so several changes made meanwhile cost one refresh.
  if (GetSafeHwnd() == nullptr || !IsWindowVisible()) {
    m_bRefreshPending = true;
    return;
  }
  if (m_pQuery != nullptr) {
    m_bProducesResults = true;
    KcStringDLP setup;
    KcStringDLP cleanup;
    CString select;
    // Three outcomes: a failure marks the query as giving no rows, which LoadData then reports; a
    // select text replaces all the stored statements; an empty one only empties m_strSelect, on
    // which LoadData returns without a message. Each of them still asks for a reload.
    if (!m_pQuery->GetStatements(&setup, select, &cleanup)) {
      m_bProducesResults = false;
    } else if (!select.IsEmpty()) {
      // The old strings are freed before the new pointers are moved over. The local lists are
      // empty afterwards, so the deletes below free something only on the paths that kept the old
      // statements.
      DeleteSheetStatements(m_setup);
      DeleteSheetStatements(m_cleanup);
      while (!setup.IsEmpty()) m_setup.AddTail(setup.RemoveHead());
      while (!cleanup.IsEmpty()) m_cleanup.AddTail(cleanup.RemoveHead());
      m_strSelect = select;
    } else {
      m_strSelect.Empty();
    }
    DeleteSheetStatements(setup);
    DeleteSheetStatements(cleanup);
    m_bReloadNeeded = true;
  }
  m_bRefreshPending = false;
}

bool KcDatasheetView::SubstituteParameters(CString& strStatement, KcSqlParams& bound) {
  if (m_pQuery == nullptr || m_pDbMgr == nullptr) return false;
  KcQueryParamDLP run;
  // The parameters put in this list are deleted by the guard below on every way out, so the
  // pointers taken from it must not be kept beyond this call.
  m_pQuery->GetRunParameters(&run, false);
  struct Owned {
    KcQueryParamDLP& list;
    ~Owned() {
      while (!list.IsEmpty()) delete list.RemoveHead();
    }
  } owned{run};
  // Comments go first: a marker inside one is no marker.
  KcQueryUtilities::StripComments(strStatement);
  // The first loop only reads: it checks each marker and collects names. The statement's text is
  // changed in the second loop, so the offsets stay valid during the scan, and no value is put in
  // before every marker is known to have a default.
  int start = 0;
  int end = 0;
  CString name;
  CStringArray names;
  while (KcQuery::FindNextParameter(strStatement, start, end, name)) {
    const KcQueryParam* parameter = run.GetParameter(name);
    if (parameter == nullptr || !parameter->HasDefault()) {
      CString text;
      text.Format(LoadStudioString(IDS_QUERY_PARAMETER_NO_DEFAULT), LPCTSTR(name));
      if (KcMainFrame* main = GetStudioMainFrame()) main->AddOutputMessage(text, 1);
      // Said in the sheet too, and asked about once this turn is over.
      m_strEmptyReason = text;
      // A marker whose name matches no parameter gets the message but no question, since there is
      // nothing to give a default to. The test for an empty m_strMissingParameter keeps a second
      // question from being posted while one is waiting.
      if (parameter != nullptr && m_strMissingParameter.IsEmpty() && GetSafeHwnd() != nullptr) {
        m_strMissingParameter = name;
        PostMessage(kAskParameterMessage);
      }
      Invalidate(TRUE);
      return false;
    }
    bool seen = false;
    // Names differing only in case count as one, so a parameter used three times as Id, ID and id
    // is handed to the database manager once.
    for (int index = 0; index < names.GetSize(); ++index) seen = seen || names[index].CompareNoCase(name) == 0;
    if (!seen) names.Add(name);
    start = end;
  }
  for (int index = 0; index < names.GetSize(); ++index) {
    // Not null here, because the first loop returned for any name without a parameter. The value
    // can still be null and is then taken as empty text.
    const KcQueryParam* parameter = run.GetParameter(names[index]);
    const CString* value = parameter->GetDefaultValue();
    const CString text = value != nullptr ? *value : CString();
    if (IsSheetLiteralType(parameter->GetType()))
      m_pDbMgr->SetQueryParam(strStatement, names[index], parameter->GetType(), text);
    else
      m_pDbMgr->BindQueryParam(strStatement, bound, names[index], parameter->GetType(), text);
  }
  strStatement.Trim();
  return true;
}

void KcDatasheetView::LoadData() {
  // The earlier load is stopped and waited for before the grid is emptied, so two loads of this
  // view never run at once.
  StopLoad(true);
  ClearGrid();
  if (!m_bProducesResults) {
    Output(IDS_DATASHEET_NO_RESULTS, 1);
    return;
  }
  KcDbms* database = m_pQuery != nullptr ? m_pQuery->GetDbms() : nullptr;
  if (database == nullptr) {
    Output(IDS_DATASHEET_LOAD_FAILED, 1);
    return;
  }
  // Has to be set before SubstituteParameters is called, which refuses to work without a database
  // manager.
  m_pDbMgr = database->GetDbMgr();
  if (m_pDbMgr == nullptr || !database->IsOpen()) return;
  // Values go into copies of the statements. m_strSelect, m_setup and m_cleanup keep their
  // markers, so a reload picks up defaults changed since.
  CString select = m_strSelect;
  if (select.IsEmpty()) return;
  KcSelectParams params;
  KcStringDLP setup;
  KcStringDLP cleanup;
  // Frees whatever strings the two local lists still hold on each return below, including the one
  // after a parameter without a default.
  struct Owned {
    KcStringDLP& one;
    KcStringDLP& two;
    ~Owned() {
      DeleteSheetStatements(one);
      DeleteSheetStatements(two);
    }
  } owned{setup, cleanup};
  if (!SubstituteParameters(select, params.select)) return;
  // Copies each statement and adds one parameter set for it, so set i belongs to statement i. The
  // copy joins the list before its parameters are filled in; if that fails, the guard above frees
  // it with the rest.
  auto copyAll = [&](const KcStringDLP& from, KcStringDLP& to, std::vector<KcSqlParams>& sets) {
    for (POSITION position = from.GetHeadPosition(); position != nullptr;) {
      auto* statement = new CString(*from.GetNext(position));
      to.AddTail(statement);
      sets.emplace_back();
      if (!SubstituteParameters(*statement, sets.back())) return false;
    }
    return true;
  };
  if (!copyAll(m_setup, setup, params.setup) || !copyAll(m_cleanup, cleanup, params.cleanup)) return;

  KcProjectDoc* document = m_pQuery->GetDocument();
  // Remembers the settings this load runs under. OnUpdate compares them with the current ones to
  // tell whether applied settings call for a reload.
  if (document != nullptr) {
    if (const KcDbConnInfo* connection = document->GetConnInfo(m_pQuery->GetConnectionName())) {
      m_bDirtyReadsAtLoad = connection->GetSupportDirtyReads();
      m_bLocalFormattingAtLoad = connection->AllowLocalFormatting();
    }
    m_bRowLimitOnAtLoad = document->IsDatasheetRowLimitOn();
    m_nRowLimitAtLoad = static_cast<int>(document->GetDatasheetRowLimit());
  }
  // Each load gets a new number, which comes back in its done message. OnLoadDone uses it to
  // ignore a message from a load that has been replaced in the meantime.
  auto* thread = new KcDatasheetThread(GetSafeHwnd(), ++m_nLoadId, m_pDbMgr, &setup, select, &cleanup, params,
                                       m_pQuery->GetQueryGroup());
  thread->SetRowLimit(m_bRowLimitOnAtLoad, m_nRowLimitAtLoad);
  // The view's own reference, for as long as it points to the load.
  thread->AddRef();
  m_pLoadThread = thread;
  Output(IDS_DATASHEET_LOADING, 0);
  if (KcMainFrame* main = GetStudioMainFrame()) main->SetStatusText(LoadStudioString(IDS_DATASHEET_LOADING));
  // The busy entry and its flag are set before Start, so when starting fails ForgetLoad finds both
  // to undo. Two references go on that path: the thread's own here and the view's in ForgetLoad.
  korvane::EnterBusy(kBusyName);
  m_bBusy = true;
  if (!thread->Start()) {
    thread->Release();  // the reference the thread would have given up
    Output(IDS_DATASHEET_LOAD_FAILED, 1);
    ForgetLoad();
  }
}

// ------------------------------------------------------------ stopping

void KcDatasheetView::ForgetLoad() {
  // Both parts test before they act, so a second call does nothing. m_bBusy pairs each LeaveBusy
  // with one EnterBusy.
  if (m_pLoadThread != nullptr) {
    m_pLoadThread->Release();
    m_pLoadThread = nullptr;
  }
  if (m_bBusy) {
    m_bBusy = false;
    korvane::LeaveBusy(kBusyName);
  }
}

void KcDatasheetView::StopFetch() {
  if (m_pLoadThread != nullptr) m_pLoadThread->Stop();
}

void KcDatasheetView::StopLoad(bool bWait) {
  KcDatasheetThread* thread = m_pLoadThread;
  if (thread == nullptr) return;
  thread->Stop();
  // Without the wait the thread may still be running when the view lets go of it. Its done message
  // then finds m_pLoadThread null or a newer load number and is dropped. With the wait, the
  // calling thread is held up until the load has ended.
  if (bWait) thread->WaitUntilFinished();
  ForgetLoad();
}

void KcDatasheetView::ClearGrid() {
  m_strEmptyReason.Empty();
  const bool locked = LockUpdate(true);
  // The grid's counts go to zero before the stores are emptied, so the grid has no cells left to
  // ask for when their texts disappear.
  m_grid.SetRowCount(0);
  m_grid.SetColCount(0);
  m_rows.Clear();
  m_headers.RemoveAll();
  LockUpdate(locked);
  if (GetSafeHwnd() != nullptr && IsWindowVisible()) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

// --------------------------------------------------------- the batches

void KcDatasheetView::AppendRows(KcDatasheetBatch& batch, long nRows, bool bCut, bool& bWasCut) {
  // Each row gets one cell per header, which is why m_headers must be filled first. bWasCut is
  // only ever set to true here, so the caller has to start it at false. The grid's row count is
  // set once at the end, from the store's total.
  long shown = 0;
  for (POSITION position = batch.rows.GetHeadPosition(); position != nullptr && shown < nRows; ++shown) {
    const KcRow* row = batch.rows.GetNext(position);
    KcDatasheetRowStore::Row cells;
    cells.reserve(static_cast<size_t>(m_headers.GetSize()));
    for (int column = 0; column < m_headers.GetSize(); ++column) {
      CString text;
      // A value that cannot be read takes its place as a visible text, which keeps the later cells
      // of the row under their own headers.
      if (!row->GetColumnValue(column, text)) text = "ERR";
      if (bCut && CutToCharacters(text, kCutLength)) bWasCut = true;
      cells.push_back(text);
    }
    if (!m_rows.Append(std::move(cells))) {
      Output(IDS_DATASHEET_LOAD_FAILED, 1);
      // StopFetch rather than StopLoad: callers up the chain, such as the loop in OnLoadDone, go
      // on using m_pLoadThread after this returns, so it must not become null here. Rows stored
      // before the failure stay on the sheet.
      StopFetch();
      break;
    }
  }
  m_grid.SetRowCount(m_rows.GetRowCount());
}

void KcDatasheetView::ShowFirstBatch() {
  if (m_pLoadThread == nullptr) return;
  std::unique_ptr<KcDatasheetBatch> batch = m_pLoadThread->TakeBatch();
  if (batch == nullptr || batch->rows.IsEmpty()) return;
  long count = batch->rows.GetCount();
  KcProjectDoc* document = m_pQuery != nullptr ? m_pQuery->GetDocument() : nullptr;
  // The limit is read from the project now, not from the value saved at the start. With a limit of
  // 60 and a first batch of 100 rows, 60 are shown and the limit is reported.
  if (document != nullptr && document->IsDatasheetRowLimitOn() &&
      static_cast<long>(document->GetDatasheetRowLimit()) < count) {
    count = static_cast<long>(document->GetDatasheetRowLimit());
    ReportRowLimit(false);
  }
  const bool locked = LockUpdate(true);
  // Column names come from the first row's description, so the batch must not be empty, which the
  // return above ensures.
  KcRowInfo* info = batch->rows.GetHead()->GetRowInfo();
  m_headers.RemoveAll();
  const int columns = info != nullptr ? info->GetColumnCount() : 0;
  for (int column = 0; column < columns; ++column) {
    CString name;
    info->GetColumnName(column, name);
    m_headers.Add(name);
  }
  m_grid.SetColCount(columns);
  bool cut = false;
  AppendRows(*batch, count, true, cut);
  if (cut) Output(IDS_DATASHEET_VALUES_CUT, 2);
  // Created once, with the first rows, and then kept in the member because the grid is given a
  // pointer to it. The size is in tenths of a point: 90 is 9 points.
  if (m_font.GetSafeHandle() == nullptr) {
    CClientDC dc(this);
    m_font.CreatePointFont(90, KcUtils::GetDefaultUIFontFace(), &dc);
    SetGridFont(&m_font);
  }
  if (m_rows.GetRowCount() > 0) m_grid.SetTopRow(1);
  LockUpdate(locked);
  Invalidate(TRUE);
  UpdateScrollBars();
  UpdateWindow();
}

void KcDatasheetView::ShowNextBatch() {
  if (m_rows.GetRowCount() == 0) {
    ShowFirstBatch();
    return;
  }
  if (m_pLoadThread == nullptr) return;
  // Taken before the limit is looked at, so a batch of which no row fits leaves the queue as well,
  // and the loop in OnLoadDone gets to its end.
  std::unique_ptr<KcDatasheetBatch> batch = m_pLoadThread->TakeBatch();
  if (batch == nullptr) return;
  long count = batch->rows.GetCount();
  const long shown = m_rows.GetRowCount();
  KcProjectDoc* document = m_pQuery != nullptr ? m_pQuery->GetDocument() : nullptr;
  // With a limit of 250, 200 rows shown and a batch of 100, 250 is below 300 and 50 rows are
  // added. For the next batch the difference is 0 and it is dropped; a limit lowered during the
  // load can make it negative, with the same result.
  if (document != nullptr && document->IsDatasheetRowLimitOn() &&
      static_cast<long>(document->GetDatasheetRowLimit()) < count + shown) {
    ReportRowLimit(false);
    count = static_cast<long>(document->GetDatasheetRowLimit()) - shown;
  }
  if (count <= 0) return;
  const bool locked = LockUpdate(true);
  bool cut = false;
  AppendRows(*batch, count, false, cut);
  LockUpdate(locked);
  UpdateScrollBars();
  // Rows that land below the window change only the scroll bars: painting
  // the cells again for each batch would cost more than the rows.
  CRect client;
  GetClientRect(&client);
  // shown + 1 is the grid row of the first new row. With 100 rows shown, the top row at 1 and 30
  // rows in view, 101 is beyond 31 and nothing is repainted.
  if (shown + 1 <= m_grid.GetTopRow() + m_grid.GetRowsInView(client.Height())) Invalidate(FALSE);
}

void KcDatasheetView::ReportRowLimit(bool bPosted) {
  KcProjectDoc* document = m_pQuery != nullptr ? m_pQuery->GetDocument() : nullptr;
  CString text;
  text.Format(LoadStudioString(IDS_DATASHEET_ROW_LIMIT),
              document != nullptr ? static_cast<int>(document->GetDatasheetRowLimit()) : m_nRowLimitAtLoad);
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr) return;
  if (bPosted)
    main->PostOutputMessage(text, 2);
  else
    main->AddOutputMessage(text, 2);
}

void KcDatasheetView::OnLoadDone(int nCode, long nLoadId) {
  // A load that was stopped without waiting may still send its message, so one that does not
  // belong to the current load is ignored.
  if (m_pLoadThread == nullptr || nLoadId != m_pLoadThread->GetLoadId()) return;
  // The waiting batches are held by the thread object, so they are shown before ForgetLoad gives
  // it up, and the reported number of rows includes them.
  if (nCode == KcDatasheetThread::LoadDone && !m_pLoadThread->HasError()) {
    while (m_pLoadThread->HasBatches()) ShowNextBatch();
    CString loaded;
    loaded.Format(LoadStudioString(IDS_DATASHEET_LOADED_ROWS), static_cast<int>(m_rows.GetRowCount()));
    if (KcMainFrame* main = GetStudioMainFrame()) main->AddOutputMessage(loaded, 3);
  } else if (nCode == KcDatasheetThread::LoadOutOfMemory) {
    Output(IDS_DATASHEET_LOAD_FAILED, 1);
  }
  ForgetLoad();
  if (KcMainFrame* main = GetStudioMainFrame()) {
    main->AddOutputMessage(CString(), 0);
    main->SetStatusText(LoadStudioString(AFX_IDS_IDLEMESSAGE));
  }
}

LRESULT KcDatasheetView::OnLoadDoneMessage(WPARAM wParam, LPARAM lParam) {
  OnLoadDone(static_cast<int>(wParam), static_cast<long>(lParam));
  return 0;
}

// ------------------------------------------------------------ observing

void KcDatasheetView::OnRemoveQueryFromDocument(KcQuery* pQuery, KcProjectDoc*) {
  if (pQuery == m_pQuery) SetQuery(nullptr);
}

void KcDatasheetView::OnQueryModified(KcQuery* pQuery, bool bChanged) {
  if (pQuery != m_pQuery) return;
  // Does not wait, so a notice is not held up by a running statement.
  StopLoad(false);
  ClearGrid();
  // Each notice starts the delay anew: with notices at 0 s and 1.5 s the statements are read at
  // 3.5 s. A notice with bChanged set drops the pending timer and reads them now.
  if (m_nRefreshTimer != 0) {
    KillTimer(m_nRefreshTimer);
    m_nRefreshTimer = 0;
  }
  if (bChanged)
    RefreshQuery();
  else if (GetSafeHwnd() != nullptr)
    m_nRefreshTimer = SetTimer(kRefreshTimer, kRefreshDelay, nullptr);
}

void KcDatasheetView::OnTimer(UINT_PTR nIDEvent) {
  // A timer message already queued when the timer was killed arrives with m_nRefreshTimer at 0 and
  // causes no refresh.
  if (nIDEvent != kRefreshTimer || m_nRefreshTimer == 0) {
    KcGridView::OnTimer(nIDEvent);
    return;
  }
  // Window timers repeat until killed, so it is ended at its first tick.
  KillTimer(m_nRefreshTimer);
  m_nRefreshTimer = 0;
  RefreshQuery();
}

void KcDatasheetView::OnInitialUpdate() {
  auto* frame = dynamic_cast<KcDataFrame*>(GetParentFrame());
  if (frame != nullptr && frame->GetQuery() != nullptr && frame->GetQuery() != m_pQuery) {
    SetQuery(frame->GetQuery());
    RefreshQuery();
  }
  KcGridView::OnInitialUpdate();
  m_grid.SetDefaultColWidth(100);
  ShareScrollPositionWithFirstPane();
  // Set last, so that size changes arriving during the set-up do not yet scroll the grid in
  // OnSize.
  m_bInitialised = true;
}

void KcDatasheetView::ShareScrollPositionWithFirstPane() {
  auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent());
  int row = 0;
  int col = 0;
  // The first pane has no neighbour to follow and keeps its own position.
  if (splitter == nullptr || !splitter->IsChildPane(this, &row, &col) || (row == 0 && col == 0)) return;
  if (dynamic_cast<KcDatasheetView*>(splitter->GetPane(0, 0)) == nullptr) return;
  // Below the first row: the top row and left column of the pane above in
  // row 0; right of the first column: the top row of the pane in column 0
  // (in row 0 its left column too).
  if (row > 0) {
    // When both blocks apply, the second one overrides the top row: pane (1, 1) ends with the left
    // column of pane (0, 1) and the top row of pane (1, 0).
    if (auto* above = dynamic_cast<KcDatasheetView*>(splitter->GetPane(0, col))) {
      m_grid.SetTopRow(above->m_grid.GetTopRow());
      m_grid.SetLeftCol(above->m_grid.GetLeftCol());
    }
  }
  if (col > 0) {
    if (auto* left = dynamic_cast<KcDatasheetView*>(splitter->GetPane(row, 0))) {
      m_grid.SetTopRow(left->m_grid.GetTopRow());
      if (row == 0) m_grid.SetLeftCol(left->m_grid.GetLeftCol());
    }
  }
  UpdateScrollBars();
}

void KcDatasheetView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
  if (lHint == HintConnectionSettingsApplied) {
    if (m_pQuery == nullptr || m_pQuery->GetDocument() == nullptr) return;
    KcProjectDoc* document = m_pQuery->GetDocument();
    bool changed = false;
    // If the connection is not found, only the row limit settings are compared. A difference just
    // raises the flag; the idle handler starts the load.
    if (const KcDbConnInfo* connection = document->GetConnInfo(m_pQuery->GetConnectionName()))
      changed = connection->GetSupportDirtyReads() != m_bDirtyReadsAtLoad ||
                connection->AllowLocalFormatting() != m_bLocalFormattingAtLoad;
    if (!changed && document->IsDatasheetRowLimitOn() == m_bRowLimitOnAtLoad &&
        static_cast<int>(document->GetDatasheetRowLimit()) == m_nRowLimitAtLoad)
      return;
    m_bReloadNeeded = true;
    return;
  }
  if (lHint == HintProjectDatabaseOpened) {
    auto* hint = dynamic_cast<KcHintDatabaseOpened*>(pHint);
    // Other databases of the project may open too; only the one this query uses matters to the
    // sheet.
    if (hint != nullptr && m_pQuery != nullptr && hint->m_database == m_pQuery->GetDbms() &&
        hint->m_database != nullptr) {
      m_pDbMgr = hint->m_database->GetDbMgr();
      m_bReloadNeeded = true;
    }
    return;
  }
  if (lHint == HintProjectDatabaseClosed) {
    auto* hint = dynamic_cast<KcHintDatabaseClosed*>(pHint);
    // A notice that names another database is ignored. One that names none is taken to concern
    // this sheet as well.
    if (hint != nullptr && hint->m_database != nullptr &&
        (m_pDbMgr == nullptr || m_pDbMgr != hint->m_database->GetDbMgr()))
      return;
    // The load works through this database manager, so it must have ended before the pointer is
    // dropped and the notice returns.
    StopLoad(true);
    m_pDbMgr = nullptr;
    return;
  }
  KcGridView::OnUpdate(pSender, lHint, pHint);
}

void KcDatasheetView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  KcGridView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  if (bActivate) UpdateScrollBars();
}

void KcDatasheetView::OnTopLeftChanged() { UpdateScrollBars(); }

// ------------------------------------------------------------- messages

void KcDatasheetView::OnSize(UINT nType, int cx, int cy) {
  KcGridView::OnSize(nType, cx, cy);
  if (m_bInitialised && cx > 0 && cy > 0) {
    ScrollRows(0);
    ScrollColumns(0);
    UpdateScrollBars();
  }
  Invalidate(TRUE);
}

void KcDatasheetView::OnDestroy() {
  // The timer and the load are ended while the window still exists, because both send their
  // messages to it. Leaving the query afterwards stops its notices, and makes the destructor's
  // SetQuery a no-op.
  if (m_nRefreshTimer != 0) {
    KillTimer(m_nRefreshTimer);
    m_nRefreshTimer = 0;
  }
  StopLoad(true);
  KcGridView::OnDestroy();
  SetQuery(nullptr);
}

LRESULT KcDatasheetView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // While the sheet is hidden nothing below happens: fetched batches wait in the thread and a
  // needed reload stays flagged.
  if (!IsWindowVisible()) return 0;
  if (m_bRefreshPending) RefreshQuery();
  // One step per idle turn, with waiting batches ahead of a reload. A reload is not begun here
  // while a load is running.
  if (m_pLoadThread != nullptr && m_pLoadThread->HasBatches()) {
    ShowNextBatch();
    // Another turn of idle time for the batches still waiting.
    if (m_pLoadThread != nullptr && m_pLoadThread->HasBatches()) PostMessage(WM_NULL);
  } else if (m_bReloadNeeded && m_pLoadThread == nullptr) {
    OnReloadData();
  }
  return 0;
}

LRESULT KcDatasheetView::OnAskParameter(WPARAM, LPARAM) {
  // Copied and cleared before the message box, which handles messages while it is open; a load
  // during that time can then record and post a missing parameter of its own.
  const CString name = m_strMissingParameter;
  m_strMissingParameter.Empty();
  if (name.IsEmpty() || m_pQuery == nullptr) return 0;
  CString question;
  question.Format(LoadStudioString(IDS_DATASHEET_ASK_DEFAULT), LPCTSTR(name));
  // The parameters dialog's OK changes the query, and the sheet loads again.
  if (KcUtils::KorMessageBox(this, question, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) == IDYES)
    m_pQuery->EditParameters(this);
  return 0;
}

void KcDatasheetView::OnDraw(CDC* pDC) {
  KcGridView::OnDraw(pDC);
  if (m_strEmptyReason.IsEmpty() || m_grid.GetRowCount() > 0) return;
  CRect client;
  GetClientRect(&client);
  client.DeflateRect(8, 8);
  CFont* before = pDC->SelectObject(m_pFont != nullptr ? m_pFont : KcUtils::GetDefaultUIFont());
  pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(m_strEmptyReason, &client, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
  pDC->SelectObject(before);
}

void KcDatasheetView::OnReloadData() {
  // Cleared before the load, so one that fails is not tried again at each idle turn, while a
  // change that comes in during it can raise the flag anew.
  m_bReloadNeeded = false;
  LoadData();
}

void KcDatasheetView::OnUpdateReloadData(CCmdUI* pCmdUI) {
  KcDbms* database = m_pQuery != nullptr ? m_pQuery->GetDbms() : nullptr;
  pCmdUI->Enable(m_pDbMgr != nullptr && database != nullptr && database->IsOpen() && m_pLoadThread == nullptr);
}

void KcDatasheetView::OnCancelReload() {
  // Rows already on the sheet stay; batches not yet shown go with the load.
  StopLoad(true);
  Output(IDS_DATASHEET_CANCELLED, 1);
  Invalidate(TRUE);
  UpdateScrollBars();
}

void KcDatasheetView::OnUpdateCancelReload(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pLoadThread != nullptr); }

void KcDatasheetView::OnDeleteQuery() {
  if (m_pQuery == nullptr || m_pQuery->GetDocument() == nullptr) return;
  // Fetched into a local before the command runs, because a removal notice from the document sets
  // m_pQuery to null.
  KcProjectDoc* document = m_pQuery->GetDocument();
  auto* command = new KcDeleteQueryCmd(document, m_pQuery);
  if (command->Do())
    document->RecordCommand(command);
  else
    command->Release();
}

void KcDatasheetView::OnRButtonUp(UINT nFlags, CPoint point) {
  KcGridView::OnRButtonUp(nFlags, point);
  // The page switches, which the data frame handles.
  CPoint screen(point.x + 2, point.y + 2);
  ClientToScreen(&screen);
  if (CWnd* main = GetStudioMainWnd()) TrackContextMenu(main, IDR_DATASHEET_POPUP, screen);
}

void KcDatasheetView::OnPageSetup() {
  if (auto* document = dynamic_cast<KcProjectDoc*>(GetDocument())) document->EditPageSetup(KcPageSetup::DATASHEET);
}

BOOL KcDatasheetView::OnPreparePrinting(CPrintInfo* pInfo) {
  // Turns off the choice of printing a selection; it has to be set before DoPreparePrinting, which
  // may show the dialog.
  pInfo->m_pPD->m_pd.Flags |= PD_NOSELECTION;
  auto* document = dynamic_cast<KcProjectDoc*>(GetDocument());
  if (document == nullptr) return FALSE;
  KcPageSetup* setup = document->GetPageSetup(KcPageSetup::DATASHEET);
  if (setup == nullptr) {
    KcUtils::KorMessageBox(LoadStudioString(IDS_PRINTER_NOT_READY), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The printer takes the data sheet's paper and orientation.
  CWinApp* app = AfxGetApp();
  PRINTDLGA defaults{};
  defaults.lStructSize = sizeof defaults;
  // Without printer defaults this step is skipped and printing is still prepared. With them the
  // page setup is written into the device mode block, ahead of DoPreparePrinting.
  if (app != nullptr && app->GetPrinterDeviceDefaults(&defaults)) {
    if (defaults.hDevMode == nullptr) return FALSE;
    ApplyTextPageSetup(*setup, defaults.hDevMode, pInfo->m_pPD->m_pd.hDC);
  }
  if (pInfo->m_bPreview)
    if (KcMainFrame* main = GetStudioMainFrame()) main->ShowBar(ID_EDITOR_TASK_BAR, false);
  return DoPreparePrinting(pInfo);
}

void KcDatasheetView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) {
  // Brings back the bar that OnPreparePrinting hid for the preview.
  if (KcMainFrame* main = GetStudioMainFrame()) main->ShowBar(ID_EDITOR_TASK_BAR, true);
  KcGridView::OnEndPrintPreview(pDC, pInfo, point, pView);
}
