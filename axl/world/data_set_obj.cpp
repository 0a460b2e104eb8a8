/*
 * Turns the rows and cellsets a host delivers into glyphs on a graph. A delivery wraps its data in
 * contexts and queues them under a lock; the user-interface thread takes them off in batches, runs
 * the locators over each batch, executes the create method for the rows and shows the results.
 * Placed rows stay in m_completedRows, so a change of scale, item state or camera can re-run them
 * in an update that stops and resumes across the host's time slices. OnCompleteGraph has to bind
 * the graph before anything can be placed.
 */
#include "axl/world/data_set_obj.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/data_request_mgr.h"
#include "axl/world/display_mgr.h"
#include "axl/world/placed_push.h"
#include "axl/world/graph_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/viewer_state.h"
#include "datapak/column_value.h"
#include "datapak/row.h"
#include "gpk/axes/axis_locator.h"
#include "gpk/axes/drawing_locator.h"
#include "gpk/axes/list_locator.h"
#include "gpk/axes/tl_item.h"
#include "gpk/axes/tree_locator.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/int_field.h"
#include "gpk/props/property_context.h"
#include "gpk/props/string_field.h"
#include "resources/sharedres/resource.h"

namespace {

// The automation type of the counts: a machine-sized integer (VT_INT).
constexpr VARTYPE kVariantInt = 0x16;

// GetPropertySet lists its default values in the same order as these entries, with a count written
// by hand. A property added here needs its default at the same index there and the count raised.
constexpr tagPROPINITDATA kDataSetObjPropInitData[] = {
    {IDS_PROP_MARKER_VISIBLE, KcDataSetObj::VisibleDispId, SFBool, VT_BOOL},
    {IDS_PROP_NAME, KcDataSetObj::NameDispId, SFString, VT_LPSTR},
    {IDS_PROP_ROW_COUNT, KcDataSetObj::RowCountDispId, SFInt, kVariantInt},
    {IDS_PROP_STATUS_CODE, KcDataSetObj::StatusCodeDispId, SFInt, kVariantInt},
    {IDS_PROP_STATUS_TEXT, KcDataSetObj::StatusTextDispId, SFString, VT_LPSTR},
    {IDS_PROP_QUERY_COMPLETE, KcDataSetObj::QueryCompleteDispId, SFBool, VT_BOOL},
};

const char kExecutionSuccessful[] = "Execution Successful";

// The two kinds of placed context, pushed and popped alike.
void SetSeries(KcAxlContext* ctx, const KcRowContextDLP* rows, bool append) { ctx->SetSeriesRowList(rows, append); }
void SetSeries(KcAxlContext* ctx, const KcCellsetContextDLP* cellsets, bool append) {
  ctx->SetSeriesCellsetList(cellsets, append);
}

// Takes up to `limit` entries (all for a negative limit) off the head of the
// list into the batch; whether entries remain.
template <class T>
bool TakeBatch(TRefPtrList<T>& pending, TRefPtrList<T>& batch, int limit) {
  while (!pending.IsEmpty() && (limit < 0 || batch.GetCount() < limit)) batch.TPtrList<T>::AddTail(pending.RemoveHead());
  // With 250 entries waiting and a limit of 100, the batch gets 100 and the result is true for the
  // 150 left. The loop appends through the base list, which passes on the reference taken off the
  // queue instead of adding another.
  return !pending.IsEmpty();
}

// The column's text trimmed on both sides; `present` is false for a missing
// or null value.
CString Trimmed(const KcRow* row, int column, bool* present) {
  CString text;
  const KcColumnValue* value = row != nullptr ? row->GetColumnValue(column) : nullptr;
  *present = value != nullptr && !value->IsNull() && row->GetColumnValue(column, text);
  // A value of blanks only is trimmed to nothing but still counts as present. The tree code relies
  // on the difference: it tests a parent value for emptiness as well as for presence.
  text.Trim();
  return text;
}

}  // namespace

// ------------------------------------------------------------- construction

KcDataSetObj::KcDataSetObj(const CString& name, KcGraphicCanvas* canvas, KcQueryObj* query,
                           KcInitLocatorMethod* initLocatorMethod, KcCGMethod* createMethod,
                           const KcEventMethodDLP* eventMethods)
    : KcDataObj(name, canvas, query, createMethod, eventMethods), m_initLocatorMethod(initLocatorMethod) {
  if (m_initLocatorMethod != nullptr) m_initLocatorMethod->AddRef();
}

KcDataSetObj::~KcDataSetObj() {
  // Comes before the locator's reference is released, because disconnecting calls Unadvise on the
  // locator.
  m_sink.Disconnect(m_drawingLocator);
  if (m_initLocatorMethod != nullptr) m_initLocatorMethod->Release();
  m_completedRows.RemoveAll();
  m_pendingRows.RemoveAll();
  m_completedCellsets.RemoveAll();
  m_pendingCellsets.RemoveAll();
  if (m_drawingLocator != nullptr) m_drawingLocator->Release();
  if (m_spatialLocator != nullptr) m_spatialLocator->Release();
}

void KcDataSetObj::OnFinalRelease() {
  // Cuts off the locator's callbacks before the base starts its teardown, so none of them reaches
  // an object that is going away. The destructor disconnects again, which does nothing once the
  // sink is marked as not connected.
  m_sink.Disconnect(m_drawingLocator);
  KcDataObj::OnFinalRelease();
}

// ------------------------------------------------------------- the graph

void KcDataSetObj::OnCompleteGraph(KcGraphObj* graph) {
  // The first call binds the graph, its drawing locator and the delivery mode of the cache. A
  // later call while a graph is bound skips all that and just repeats the visibility step at the
  // end.
  if (graph == nullptr) return;
  TScopedRef<KcDataObj> hold(this);
  TScopedRef<KcGraphObj> holdGraph(graph);
  if (m_graph == nullptr) {
    // Held without a reference; DetachFromGraph clears the pointer.
    m_graph = graph;
    m_drawingLocator = graph->GetDrawingLocator();
    // The drawing locator itself becomes the display object, and the glyphs of the rows belong to
    // it instead of entering the display list one by one. That is why placing, updating, hiding,
    // moving and clearing all branch on m_drawingLocator.
    if (m_drawingLocator != nullptr) {
      m_drawingLocator->AddRef();
      AddDisplayObject(m_drawingLocator);
      m_sink.Connect(m_drawingLocator);
    }
    KcLocatorDLP axes;
    // Fetching by area needs exactly one Cartesian axis locator to turn the view back into data
    // values. With none, or with two, m_spatial stays false and RequestData loads all rows. The
    // flag is settled by whether the cast succeeds.
    const KcQueryObj* query = GetQueryObj();
    if (query != nullptr && query->IsSpatialQuery() && graph->GetLocators(CARTESIAN_AXIS_LOCATOR, &axes) == 1) {
      m_spatial = true;
      m_spatialLocator = dynamic_cast<KcCartesianAxisLocator*>(axes.GetHead());
      if (m_spatialLocator != nullptr) m_spatialLocator->AddRef();
      m_spatial = m_spatialLocator != nullptr;
    }
    if (KcDataCache* cache = GetCache()) {
      // A tree is built once from the complete result: InitializeTreeLocator refuses to run when a
      // root already exists, so rows in batches would fail from the second batch on. Other layouts
      // can grow batch by batch.
      if (m_drawingLocator != nullptr && m_drawingLocator->IsTreeLocator())
        cache->SetIncrementalUpdates(false, 0);
      else
        cache->SetIncrementalUpdates(true, kIncrementalBatch);
    }
  }
  if (IsVisibleDataInView()) {
    // Rows that were placed or queued earlier are brought up to date before more are asked for.
    if (!m_completedRows.IsEmpty() || GetPendingRowCount() > 0) UpdateObjectProperties();
    RequestData();
    return;
  }
  if (!m_completedRows.IsEmpty() && IsRowProcessingEnabled()) HidePlacedGlyphs();
}

// Takes the glyphs of the placed rows off the display but keeps the rows, so that a later row
// update can give them glyphs again. The glyphs go into a counted list first, since clearing an
// item's bounded object may drop a reference that kept one alive.
void KcDataSetObj::HidePlacedGlyphs() {
  TRefPtrList<KcGraphicObj> glyphs;
  for (POSITION position = m_completedRows.GetHeadPosition(); position != nullptr;) {
    KcRowContext* row = m_completedRows.GetNext(position);
    KcItem* item = row->GetItem();
    if (item == nullptr || item->GetBoundedObj() == nullptr) continue;
    if (KcGraphicObj* object = item->GetBoundedObj()->GetObject()) glyphs.AddTail(object);
    item->SetBoundedObj(nullptr);
  }
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (displayMgr != nullptr) displayMgr->BeginItemUpdate(this, GetCanvas());
  // Links hang on connection points of the glyphs, so they are taken apart before the glyphs go.
  DisconnectLinks();
  for (POSITION position = glyphs.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = glyphs.GetNext(position);
    if (m_drawingLocator != nullptr) {
      // A glyph under a drawing locator is not in the display list and cannot be removed from it;
      // it and its descendants are told that they are hidden instead.
      object->OnAncestorVisibilityChange(nullptr, false);
      object->NotifyDescendantsOfVisibilityChange(false);
    } else {
      RemoveDisplayObject(object);
      if (displayMgr != nullptr) displayMgr->OnDataItemRemoved(this, object);
    }
  }
  if (displayMgr != nullptr) displayMgr->EndItemUpdate(this, GetCanvas());
}

void KcDataSetObj::DetachFromGraph() {
  // The flag goes down first because the delivery and placement loops look at it between rows.
  // Only then are the graph and canvas pointers that those loops use cleared.
  EnableRowProcessing(false);
  m_sink.Disconnect(m_drawingLocator);
  m_graph = nullptr;
  m_canvas = nullptr;
  CancelRequests();
}

// Notes that the placed rows stand on old scales and settles who re-runs them: the update under
// way, the placement pass under way, a refresh already asked for, or a newly queued pass.
void KcDataSetObj::OnAxisScaleChange() {
  // Rows not placed yet are placed on the new scales.
  if (!IsRowProcessingEnabled() || m_completedRows.IsEmpty()) return;
  // An update under way reaches the rows it has not re-run yet on the new
  // scales; the rows it has re-run go again.
  if (m_rowUpdate.running) {
    // Raising the count makes the running update wrap round. With 1000 rows and 400 still to go, a
    // count of 1000 covers those 400 first and then the 600 from the start of the list.
    m_rowUpdate.left = static_cast<int>(m_completedRows.GetCount());
    return;
  }
  // Moves before the update starts add nothing to it: it starts once the
  // rows that wait now are placed, at the end of this data set's pass (or
  // of the next one when another data set's pass moved the scale).
  if (m_rescaleOwed.exchange(true) || m_placingRows || RereadFollowsRescale()) return;
  // Only the first move since the flag was last cleared gets this far. The queued pass may find no
  // rows waiting; ProcessPendingRows then still sees m_rescaleOwed and runs the update.
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (displayMgr != nullptr && GetCanvas() != nullptr)
    displayMgr->QueuePendingRows(this);
  else
    UpdateObjectProperties();
}

// --------------------------------------------------------------- requests

bool KcDataSetObj::InitContext(KcAxlContext* ctx) {
  TScopedRef<KcDataObj> hold(this);
  // The locator method is made ready before the base builds the cache and enables row processing,
  // since rows may arrive from then on and placing them executes this method.
  if (m_initLocatorMethod != nullptr && ctx != nullptr) m_initLocatorMethod->Init(ctx);
  return KcDataObj::InitContext(ctx);
}

bool KcDataSetObj::RequestData() {
  TScopedRef<KcDataObj> hold(this);
  // These parts are set up at different times, so false here means that the data set is not ready
  // to ask. OnCompleteGraph and SetVisible ask again when the data is in view.
  if (m_graph == nullptr || GetCreateMethod() == nullptr || GetCache() == nullptr || GetViewerState() == nullptr ||
      GetDisplayMgr() == nullptr)
    return false;
  return m_spatial ? UpdateSpatialDataCache() : LoadDataCache();
}

// Fetches just the data under the visible area. Two opposite corners of the view go from world to
// graph drawing coordinates, and the axis locator then unprojects them to data values and clips
// them to its range.
bool KcDataSetObj::UpdateSpatialDataCache() {
  TScopedRef<KcDataObj> hold(this);
  KcGraphObj* graph = m_graph;
  KcViewerState* state = GetViewerState();
  if (graph == nullptr || state == nullptr || m_spatialLocator == nullptr || GetRequestMgr() == nullptr) return false;
  TScopedRef<KcGraphObj> holdGraph(graph);
  KcWBox visible;
  state->GetVisibleArea(visible);
  KcWBox drawing;
  graph->WorldToGraphDrawing(visible, drawing);
  const KcWPoint low(drawing.left(), drawing.lower());
  const KcWPoint high(drawing.right(), drawing.upper());
  KcWPoint first;
  KcWPoint second;
  // Stays null when either corner cannot be unprojected; the request then carries no box and
  // covers the whole query.
  std::unique_ptr<KcWBox> box;
  if (m_spatialLocator->UnProjectPoint(&low, &first) && m_spatialLocator->UnProjectPoint(&high, &second)) {
    KcWPoint clippedFirst;
    KcWPoint clippedSecond;
    m_spatialLocator->ClipDataPoint(&first, &clippedFirst);
    m_spatialLocator->ClipDataPoint(&second, &clippedSecond);
    // Both corners clip to one point when the view lies beyond the axis range in both directions.
    // With axes from 0 to 10 and a view from 20 to 30, both become (10, 10), and there is nothing
    // to fetch.
    if (clippedFirst == clippedSecond) return false;
    box = std::make_unique<KcWBox>(clippedFirst.x, clippedFirst.y, clippedSecond.x, clippedSecond.y);
  }
  return GetRequestMgr()->LoadDataCache(GetCache(), box.get()) != -1;
}

// --------------------------------------------------------------- deliveries

void KcDataSetObj::SetStatus(int rowCount, int code, const CString& text, bool complete) {
  // The four values change together under one lock. The getters lock one value at a time, so a
  // reader that calls two of them may combine values from before and after a delivery.
  CSingleLock lock(&GetLock(), TRUE);
  m_rowCount = rowCount;
  m_statusCode = code;
  m_statusText = text;
  m_queryComplete = complete;
}

int KcDataSetObj::GetRowCount() {
  CSingleLock lock(&GetLock(), TRUE);
  return m_rowCount;
}

int KcDataSetObj::GetStatusCode() {
  CSingleLock lock(&GetLock(), TRUE);
  return m_statusCode;
}

CString KcDataSetObj::GetStatusText() {
  CSingleLock lock(&GetLock(), TRUE);
  return m_statusText;
}

bool KcDataSetObj::IsQueryComplete() {
  CSingleLock lock(&GetLock(), TRUE);
  return m_queryComplete;
}

int KcDataSetObj::GetPendingRowCount() {
  // The number may be out of date as soon as the lock is released, because a host thread can queue
  // more rows.
  CSingleLock lock(&m_pendingRowsLock, TRUE);
  return static_cast<int>(m_pendingRows.GetCount());
}

// Queues rows on whichever thread the host delivers them and sees to it that they are placed on
// the user-interface thread. After two batches of 100, a final delivery of 250 rows skips the
// first 200 and queues the last 50.
void KcDataSetObj::OnDataReceived(KcRowDLP* rows, bool report, bool final) {
  TScopedRef<KcDataObj> hold(this);
  if (!IsRowProcessingEnabled() || rows == nullptr) return;
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (final) {
    // The final delivery holds the whole result, so its length is the row count even when most of
    // its rows are skipped below. Incremental batches leave the status as it is.
    const int count = static_cast<int>(rows->GetCount());
    SetStatus(count, 0, kExecutionSuccessful, true);
    if (displayMgr != nullptr)
      displayMgr->OnRowsReturned(this, GetQueryObj() != nullptr ? GetQueryObj()->GetName() : CString(), count, report);
  }
  int queued = 0;
  bool reread = false;
  {
    CSingleLock lock(&m_pendingRowsLock, TRUE);
    // Set under the queue's lock, which is held until the rows are queued too. TakeRereadAfterPass
    // therefore cannot see the flag set and the queue still empty while rows of this delivery are
    // on their way.
    if (final) m_allRowsDelivered = true;
    for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
      KcRow* row = rows->GetNext(position);
      // Another thread may clear the flag in the middle of a delivery, so it is read for each row.
      // The whole queue is dropped then, including rows of earlier deliveries.
      if (!IsRowProcessingEnabled()) {
        m_pendingRows.RemoveAll();
        return;
      }
      if (!KeepDeliveredRow(m_incrementalCount, final)) continue;
      KcRowContext* context = nullptr;
      try {
        context = new KcRowContext(row, this);
      } catch (CMemoryException* e) {
        // MFC throws its exceptions by pointer, and the handler has to delete them. Without memory
        // for one context the whole queue is given up, not just this row.
        e->Delete();
        m_pendingRows.RemoveAll();
        if (displayMgr != nullptr) displayMgr->ReportOutOfMemory();
        return;
      }
      m_pendingRows.AddTail(context);
      // The queue holds its own reference, so the one from creation is dropped.
      context->Release();
      ++queued;
    }
    // The batches brought every row and a pass placed them before this
    // delivery: the properties are re-read now, since no pass will follow.
    if (final && queued == 0 && m_pendingRows.IsEmpty()) {
      // A pass that ended before the final delivery left this flag set in TakeRereadAfterPass. It
      // is taken and cleared in one hold of the lock; the refresh itself is asked for after the
      // lock has been released.
      reread = m_rereadOwed;
      m_rereadOwed = false;
    }
  }
  if (reread && displayMgr != nullptr && GetCanvas() != nullptr) AskForReread(displayMgr);
  // Nothing new to place, but the update owed to a rescale may wait for
  // this delivery.
  if (queued == 0 && !(final && m_rescaleOwed.load())) return;
  // Placing creates glyphs and changes the display list, which belongs to the user-interface
  // thread. A host thread therefore just queues a pass with the display manager, and without a
  // canvas or manager the rows stay in the queue.
  if (IsUserInterfaceThread())
    ProcessPendingRows();
  else if (GetCanvas() != nullptr && displayMgr != nullptr)
    displayMgr->QueuePendingRows(this);
}

// Each call adds one cellset as one context. There is no count of repeated data here, so the two
// flags are not used and each accepted delivery is placed in full.
void KcDataSetObj::OnDataReceived(KcCellset* cellset, bool, bool) {
  TScopedRef<KcDataObj> hold(this);
  if (!IsRowProcessingEnabled()) return;
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  {
    CSingleLock lock(&m_pendingCellsetsLock, TRUE);
    KcCellsetContext* context = nullptr;
    try {
      context = new KcCellsetContext(cellset, this);
    } catch (CMemoryException* e) {
      e->Delete();
      m_pendingCellsets.RemoveAll();
      if (displayMgr != nullptr) displayMgr->ReportOutOfMemory();
      return;
    }
    m_pendingCellsets.AddTail(context);
    context->Release();
  }
  if (IsUserInterfaceThread())
    ProcessPendingCellsets();
  else if (GetCanvas() != nullptr && displayMgr != nullptr)
    displayMgr->QueuePendingCellsets(this);
}

void KcDataSetObj::OnQueryError(const CString& error, bool report) {
  TScopedRef<KcDataObj> hold(this);
  // A failed query counts as complete as well; the code -1 tells it apart from a success, which
  // has code 0.
  SetStatus(0, -1, error, true);
  if (GetParent() != nullptr && GetDisplayMgr() != nullptr) GetDisplayMgr()->RefreshCanvas(GetCanvas(), false);
  KcDataObj::OnQueryError(error, report);
}

// --------------------------------------------------------------- placement

bool KcDataSetObj::ProcessPendingRows() {
  // False means that the rows could not be placed. True also covers an empty queue and a pass that
  // ran out of time and queued another.
  if (GetCanvas() == nullptr) return false;
  // The create method and the display manager run code that may drop other references to this
  // object; this one keeps it alive to the end of the pass.
  TScopedRef<KcDataObj> hold(this);
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  // Outermost: not inside another pass or update of this data set, which
  // takes care of an owed rescale itself.
  const bool outer = !m_placingRows;
  // While this is set, OnAxisScaleChange only notes the rescale. Locators that move a scale during
  // placement would otherwise start an update of the rows in the middle of the pass.
  m_placingRows = true;
  const bool result = PlacePendingRows(displayMgr);
  // Restores the earlier value: false for the outermost call, true for a call nested in another
  // pass or update.
  m_placingRows = !outer;
  if (!outer || !result || !m_rescaleOwed.load() || m_rowUpdate.running) return result;
  // Once no row waits, the placed rows follow the scales that moved under
  // them, in one update however often they moved.
  if (GetPendingRowCount() == 0) {
    // When a refresh that re-reads the data sets is already on its way, it re-runs the rows on the
    // new scales, and an update here would do the work twice. m_rescaleOwed stays set until that
    // update clears it.
    if (!RereadFollowsRescale()) {
      m_rescaleOwed = false;
      UpdateObjectProperties();
    }
    return result;
  }
  // While rows still wait, the placed rows follow the scales each time
  // their count has doubled since they last did, so that the early rows do
  // not stand on stale scales for most of a load. The updates' rows add up
  // to fewer than twice the rows: the owed update at the end stays.
  if (static_cast<int>(m_completedRows.GetCount()) >= 2 * m_followedRows && CanUpdateRows() && IsVisibleDataInView())
    RunRowUpdate();
  return result;
}

// Places queued rows until the queue is empty, the host's time is used up or a batch fails. The
// queue's lock is held just while a batch is taken off, so the host can go on delivering during
// the slow part.
bool KcDataSetObj::PlacePendingRows(KcDisplayMgr* displayMgr) {
  // An update of the placed rows under way goes on first; rows wait for its
  // end, so that they are placed on the scales it leaves.
  if (m_rowUpdate.running && !ContinueRowUpdate(true)) {
    // The queue has not been touched, so the waiting rows keep their order for the next pass.
    if (displayMgr != nullptr) displayMgr->QueuePendingRows(this);
    return true;
  }
  bool placedAny = false;
  bool remaining = false;
  bool requeue = true;
  bool result = true;
  // Batches of kRowsPerPass (all rows with a drawing locator), as many as the
  // host's time slice allows: at least one.
  for (;;) {
    KcRowContextDLP batch;
    {
      CSingleLock lock(&m_pendingRowsLock, TRUE);
      if (m_pendingRows.IsEmpty()) {
        remaining = false;
        break;
      }
      // A drawing locator gets the whole queue at once, since a tree cannot take a second batch
      // once it has a root.
      remaining = TakeBatch(m_pendingRows, batch, m_drawingLocator != nullptr ? -1 : kRowsPerPass);
    }
    std::unique_ptr<KcAxlContext> ctx;
    if (GetCreateMethod() != nullptr && IsRowProcessingEnabled() && m_graph != nullptr) ctx.reset(CreateAxlContext());
    // Without a create method, a graph, a context or row processing, another pass would end the
    // same way. The batch already taken goes with its list, and no new pass is queued for the
    // rest.
    if (ctx == nullptr) {
      requeue = false;
      result = false;
      break;
    }
    const bool placed = PlaceBatch<KcRowContext>(ctx.get(), &batch, &m_completedRows, true);
    ctx.reset();
    if (!placed) {
      // Unlike the case above, requeue stays true: if more rows wait behind the failed batch,
      // another pass is queued for them.
      result = false;
      break;
    }
    placedAny = true;
    // The first batch stands on the scales it was placed on.
    if (m_followedRows == 0) m_followedRows = static_cast<int>(m_completedRows.GetCount());
    if (displayMgr != nullptr) displayMgr->EndRowProcessing(this, GetCanvas());
    if (!remaining || displayMgr == nullptr || !displayMgr->HasRowPassTimeLeft()) break;
  }
  // The order of the tests matters: TakeRereadAfterPass also records whether a re-read is still
  // owed, so it must run only after a pass that placed something.
  if (placedAny && displayMgr != nullptr && TakeRereadAfterPass()) AskForReread(displayMgr);
  if (placedAny && m_graph != nullptr) m_graph->OnDataProcessed(this);
  if (remaining && requeue && displayMgr != nullptr) displayMgr->QueuePendingRows(this);
  return result;
}

void KcDataSetObj::AskForReread(KcDisplayMgr* displayMgr) {
  // Set before the refresh is requested. Should the refresh re-run the rows at once,
  // UpdateObjectProperties clears the flag; setting it afterwards would leave it standing for a
  // refresh that is already over.
  m_rereadAsked = true;
  displayMgr->RefreshCanvas(GetCanvas(), true);
}

bool KcDataSetObj::RereadFollowsRescale() {
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  return m_rereadAsked.load() && displayMgr != nullptr && displayMgr->RereadsDataSetsOnRefresh();
}

// Tells whether the load is over, that is, the final delivery has come and no row waits. If not,
// the re-read is noted as owed: when batches brought all rows and the final delivery adds none, no
// pass follows and OnDataReceived has to ask for it.
bool KcDataSetObj::TakeRereadAfterPass() {
  CSingleLock lock(&m_pendingRowsLock, TRUE);
  const bool loaded = m_allRowsDelivered && m_pendingRows.IsEmpty();
  m_rereadOwed = !loaded;
  return loaded;
}

bool KcDataSetObj::ProcessPendingCellsets() {
  if (GetCanvas() == nullptr) return false;
  KcCellsetContextDLP batch;
  {
    CSingleLock lock(&m_pendingCellsetsLock, TRUE);
    if (m_pendingCellsets.IsEmpty()) return true;
    TakeBatch(m_pendingCellsets, batch, -1);
  }
  // The queue has been emptied by now, so cellsets that cannot be placed are dropped here, not
  // kept for another try.
  if (GetCreateMethod() == nullptr || !IsRowProcessingEnabled() || m_graph == nullptr) return false;
  std::unique_ptr<KcAxlContext> ctx(CreateAxlContext());
  if (ctx == nullptr) return false;
  TScopedRef<KcDataObj> hold(this);
  if (m_drawingLocator != nullptr && m_drawingLocator->IsTreeLocator()) {
    // A tree is built from the parent and child columns of rows; a cellset
    // has none, so the delivery is dropped.
    CString message;
    message.Format(LoadAxlString(IDS_WARN_TREE_FROM_CELLSET), static_cast<LPCTSTR>(GetName()));
    ctx->ReportWarning(message);
    return false;
  }
  // PlaceBatch appends its batch to the series in the context, so the series has to start with the
  // cellsets placed earlier. For rows, CreateAxlContext has already done this.
  ctx->ClearSeriesCellsetList();
  SetSeries(ctx.get(), &m_completedCellsets, false);
  const bool placed = PlaceBatch<KcCellsetContext>(ctx.get(), &batch, &m_completedCellsets, false);
  ctx.reset();
  if (placed && GetDisplayMgr() != nullptr) GetDisplayMgr()->EndRowProcessing(this, GetCanvas());
  if (placed && m_graph != nullptr) m_graph->OnDataProcessed(this);
  return placed;
}

// Places one batch in phases: the locators take in the values, the create method runs for each
// visible entry, the links are made, and last the glyphs are shown. The caller has checked the
// graph and the create method. False means that the locators could not be initialised, and then
// nothing has been added to the completed list.
template <class Context, class List>
bool KcDataSetObj::PlaceBatch(KcAxlContext* ctx, List* batch, List* completed, bool rows) {
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  KcLocatorDLP locators;
  m_graph->GetLocators(-1, &locators);
  const int before = static_cast<int>(completed->GetCount());
  SetSeries(ctx, batch, true);
  // With 200 entries placed and a batch of 100, the count is 300 and the new entries run as points
  // 200 to 299.
  ctx->SetPointCount(before + static_cast<int>(batch->GetCount()));
  const INT_PTR size = batch->GetCount();
  bool initialised = true;
  if constexpr (std::is_same_v<Context, KcRowContext>) {
    initialised = m_drawingLocator != nullptr ? InitializeDrawingLocator(ctx, batch)
                                              : InitializeLocators(ctx, &locators, batch);
  } else {
    initialised = m_drawingLocator != nullptr || InitializeLocators(ctx, &locators, batch);
  }
  if (!initialised) return false;
  // Building a tree removes rows with missing or repeated child values from the batch. If 100 rows
  // shrink to 97, the series and the point count set above are wrong and are set again.
  if (batch->GetCount() != size) {
    SetSeries(ctx, completed, false);
    SetSeries(ctx, batch, true);
    ctx->SetPointCount(before + static_cast<int>(batch->GetCount()));
  }
  if (displayMgr != nullptr) displayMgr->BeginRowProcessing(this, GetCanvas());
  const double elevation = ctx->GetElevation();
  for (POSITION position = locators.GetHeadPosition(); position != nullptr;)
    locators.GetNext(position)->OnBeginChildCreation(ctx, elevation);

  TRefPtrList<KcBoundedObj> collected;
  int created = 0;
  int pointNumber = before;
  // The row placed last before the batch: links reach the batch from it.
  const POSITION lastBefore = completed->GetTailPosition();
  bool result = true;
  // The number goes up in the loop header so that an entry skipped as invisible uses one too.
  // Point numbers thus keep matching positions in the completed list.
  for (POSITION position = batch->GetHeadPosition(); position != nullptr; ++pointNumber) {
    Context* context = batch->GetNext(position);
    // A list or tree has given its rows items during initialisation. Other entries get a plain
    // item here, because the glyph made below is recorded through the item and the locators are
    // handed it.
    if (context->GetItem() == nullptr) {
      auto* item = new KcItem;
      context->SetItem(item);
      item->Release();
    }
    // Added before it is known whether a glyph results. An entry without one stays among the
    // placed ones and gets its chance in a later update.
    completed->AddTail(context);
    PushPlaced(ctx, context);
    if (m_drawingLocator != nullptr) {
      m_drawingLocator->SetCurrentItem(context->GetItem());
      ctx->SetElevation(context->GetItem()->GetItemElevation(elevation));
      // An item that its locator does not show gets no glyph for now. When the state of an item
      // changes, the sink calls UpdateObjectProperties, which makes the glyph once the item is
      // visible.
      if (!m_drawingLocator->IsItemVisible(ctx, context->GetItem(), 100.0 / ctx->GetElevation())) {
        PopPlaced(ctx, context);
        ctx->SetElevation(elevation);
        continue;
      }
    }
    ctx->SetPointNumber(pointNumber);
    if (KcBoundedObj* bounded = GetCreateMethod()->Execute(ctx)) {
      // Stored under the elevation in force for this entry; updates and event methods look the
      // glyph up again by elevation.
      context->SetBoundedObj(ctx->GetElevation(), bounded, true);
      collected.AddTail(bounded);
      // The context and the collected list hold references of their own, so the one that Execute
      // returned is dropped.
      bounded->Release();
      ++created;
      for (POSITION at = locators.GetHeadPosition(); at != nullptr;)
        locators.GetNext(at)->OnNewChild(ctx, context->GetItem());
    }
    PopPlaced(ctx, context);
    // Each item may have raised or lowered the elevation, so the next entry starts again from the
    // data set's own.
    ctx->SetElevation(elevation);
  }
  for (POSITION position = locators.GetHeadPosition(); position != nullptr;)
    locators.GetNext(position)->OnCompleteChildCreation(ctx, elevation);
  // The rows placed before are as they were: only links from the last of
  // them on are new.
  POSITION lastLink = GetLinks()->GetTailPosition();
  // Starting at the last row placed before joins the batches: with rows 1 to 100 placed and 101 to
  // 200 new, the first new link runs from row 100 to row 101. Under a drawing locator no links are
  // made.
  if constexpr (std::is_same_v<Context, KcRowContext>)
    if (m_drawingLocator == nullptr)
      AppendConnections(ctx, lastBefore != nullptr ? lastBefore : completed->GetHeadPosition());

  if (created > 0) {
    const KcWPoint& offset = GetOriginOffset();
    const bool moved = offset.x != 0 || offset.y != 0;
    for (POSITION position = collected.GetHeadPosition(); position != nullptr;) {
      KcGraphicObj* object = collected.GetNext(position)->GetObject();
      if (object == nullptr) continue;
      // The create method puts new glyphs where they would stand in a data set that was never
      // moved, so the offset brings them in line with the rest.
      if (moved) object->Move(&offset);
      if (m_drawingLocator != nullptr) {
        SetCallbackData(object);
      } else {
        AddDisplayObject(object);
        if (displayMgr != nullptr) displayMgr->OnDataItemAdded(this, object);
      }
    }
    // The new links, after those the rows placed before made.
    POSITION newLink = GetLinks()->GetHeadPosition();
    // Steps past the last link that existed before this batch. If there was none, the list was
    // empty and the new links start at its head.
    if (lastLink != nullptr) {
      newLink = lastLink;
      GetLinks()->GetNext(newLink);
    }
    while (newLink != nullptr) SetCallbackData(GetLinks()->GetNext(newLink));
    if (displayMgr != nullptr) {
      if (m_drawingLocator != nullptr)
        displayMgr->OnDataItemChanged(this, m_drawingLocator);
      else if (!GetLinks()->IsEmpty())
        displayMgr->OnDataLinksChanged(this, GetLinks());
    }
    // Rows are reported as a running total over all batches, cellsets by the number made in this
    // batch.
    m_itemsShown += created;
    if (displayMgr != nullptr) {
      if (rows)
        displayMgr->OnRowsDisplayed(this, m_itemsShown);
      else
        displayMgr->OnCellsetsDisplayed(this, created);
    }
  }
  return result;
}

// ------------------------------------------------------ locator passes

template <class List>
bool KcDataSetObj::InitializeLocators(KcAxlContext* ctx, KcLocatorDLP* locators, List* batch) {
  // Runs the init method over the whole batch once for each locator, so 2 locators and 100 rows
  // make 200 runs. If row processing stops on the way, the result is false and the current locator
  // is not told that initialisation is complete.
  for (POSITION position = locators->GetHeadPosition(); position != nullptr;) {
    if (!IsRowProcessingEnabled()) return false;
    KcLocator* locator = locators->GetNext(position);
    locator->OnBeginInit();
    if (m_initLocatorMethod != nullptr) {
      ctx->SetActiveLocator(locator);
      int pointNumber = 0;
      for (POSITION at = batch->GetHeadPosition(); at != nullptr; ++pointNumber) {
        if (!IsRowProcessingEnabled()) return false;
        auto* context = batch->GetNext(at);
        ctx->SetPointNumber(pointNumber);
        PushPlaced(ctx, context);
        m_initLocatorMethod->Execute(ctx);
        PopPlaced(ctx, context);
      }
    }
    locator->OnCompleteInit(ctx);
  }
  return true;
}

bool KcDataSetObj::InitializeDrawingLocator(KcAxlContext* ctx, KcRowContextDLP* batch) {
  ctx->SetActiveLocator(m_drawingLocator);
  m_drawingLocator->OnBeginInit();
  if (m_initLocatorMethod != nullptr) {
    const double elevation = ctx->GetElevation();
    int pointNumber = 0;
    for (POSITION position = batch->GetHeadPosition(); position != nullptr; ++pointNumber) {
      if (!IsRowProcessingEnabled()) return false;
      KcRowContext* row = batch->GetNext(position);
      // For a new row this passes null, which clears the item left by the row before. Whatever
      // current item the locator has after the method ran therefore belongs to this row, and the
      // row takes it over below.
      m_drawingLocator->SetCurrentItem(row->GetItem());
      if (row->GetItem() != nullptr) ctx->SetElevation(row->GetItem()->GetItemElevation(elevation));
      ctx->SetPointNumber(pointNumber);
      ctx->PushRowContext(row, true);
      m_initLocatorMethod->Execute(ctx);
      ctx->PopRowContext(true);
      if (row->GetItem() == nullptr) row->SetItem(m_drawingLocator->GetCurrentItem());
    }
    ctx->SetElevation(elevation);
  }
  // The init method may have left rows without items. Lists and trees make them now, before the
  // locator is told that initialisation is complete.
  if (auto* tree = dynamic_cast<KcTreeLocator*>(m_drawingLocator)) {
    if (!InitializeTreeLocator(ctx, tree, batch)) return false;
  } else if (auto* list = dynamic_cast<KcListLocator*>(m_drawingLocator)) {
    if (!InitializeListLocator(ctx, list, batch)) return false;
  }
  m_drawingLocator->OnCompleteInit(ctx);
  return true;
}

bool KcDataSetObj::InitializeListLocator(KcAxlContext*, KcListLocator* locator, KcRowContextDLP* batch) {
  for (POSITION position = batch->GetHeadPosition(); position != nullptr;) {
    if (!IsRowProcessingEnabled()) return false;
    KcRowContext* row = batch->GetNext(position);
    // An item that the init method supplied is kept.
    if (row->GetItem() != nullptr) continue;
    KcItem* item = locator->CreateItem();
    auto* listItem = dynamic_cast<KcLLItem*>(item);
    // The locator made no item, or one of another kind. No row has taken it over, so it is
    // released here before giving up.
    if (listItem == nullptr) {
      if (item != nullptr) item->Release();
      return false;
    }
    row->SetItem(listItem);
    locator->AddItem(listItem, false);
    listItem->Release();
  }
  return true;
}

// Builds the tree in three steps: name each row by its child value, find each row's parent by that
// name, then hang the items together. Take rows with child and parent values (1, none), (2, 1),
// (3, 1) and (4, 9): row 1 becomes the root, 2 and 3 its children, and 4, whose parent is unknown,
// a sibling of the root after a warning.
bool KcDataSetObj::InitializeTreeLocator(KcAxlContext* ctx, KcTreeLocator* locator, KcRowContextDLP* batch) {
  if (locator->GetRoot() != nullptr) return false;
  const CString parentColumn = locator->GetParentColumn();
  const CString childColumn = locator->GetChildColumn();
  auto report = [&](UINT id, const CString& argument, bool error) {
    CString message;
    message.Format(LoadAxlString(id), static_cast<LPCTSTR>(argument));
    if (error)
      ctx->ReportError(message);
    else
      ctx->ReportWarning(message);
  };
  if (parentColumn.IsEmpty() || childColumn.IsEmpty()) {
    if (parentColumn.IsEmpty()) ctx->ReportError(LoadAxlString(IDS_ERR_MISSING_PARENT_COLUMN));
    if (childColumn.IsEmpty()) ctx->ReportError(LoadAxlString(IDS_ERR_MISSING_CHILD_COLUMN));
    return false;
  }
  // With one column for both, each row would name itself as its parent.
  if (parentColumn.CompareNoCase(childColumn) == 0) {
    report(IDS_ERR_SAME_TREE_COLUMNS, parentColumn, true);
    return false;
  }
  // Checked after the column names, so that wrong settings are reported even for an empty result,
  // and before GetHead, which needs an entry. The column positions found in the first row serve
  // for all rows.
  if (batch->IsEmpty()) return true;
  const KcRow* first = batch->GetHead()->GetRow();
  const int parentId = first != nullptr ? first->GetColumnId(parentColumn) : -1;
  const int childId = first != nullptr ? first->GetColumnId(childColumn) : -1;
  if (parentId < 0 || childId < 0) {
    report(IDS_ERR_UNKNOWN_TREE_COLUMN, parentId < 0 ? parentColumn : childColumn, true);
    return false;
  }

  // Child values name the rows; duplicates and rows without one go.
  std::map<CString, KcRowContext*> byKey;
  std::vector<KcRowContext*> keyed;
  std::set<KcRowContext*> dropped;
  int missing = 0;
  bool duplicateReported = false;
  for (POSITION position = batch->GetHeadPosition(); position != nullptr;) {
    if (!IsRowProcessingEnabled()) return false;
    KcRowContext* row = batch->GetNext(position);
    bool present = false;
    const CString key = Trimmed(row->GetRow(), childId, &present);
    if (!present) {
      ++missing;
      dropped.insert(row);
      continue;
    }
    // The first row with a value keeps it. Values are compared after trimming but with case: "7"
    // and " 7 " collide, "A" and "a" do not. One warning stands for all duplicates.
    if (byKey.count(key) != 0) {
      if (!duplicateReported) report(IDS_WARN_DUPLICATE_TREE_VALUES, childColumn, false);
      duplicateReported = true;
      dropped.insert(row);
      continue;
    }
    KcItem* item = locator->CreateItem();
    auto* treeItem = dynamic_cast<KcTLItem*>(item);
    if (treeItem == nullptr) {
      if (item != nullptr) item->Release();
      return false;
    }
    row->SetItem(treeItem);
    treeItem->Release();
    byKey[key] = row;
    keyed.push_back(row);
  }
  if (missing > 0) {
    CString message;
    message.Format(LoadAxlString(IDS_WARN_MISSING_CHILD_VALUES), missing);
    ctx->ReportWarning(message);
  }
  // Removal waits until all rows have been checked, so a failure halfway leaves the batch as it
  // was. The maps and lists used below never took up a dropped row, so they keep no pointer to one
  // that this frees.
  for (KcRowContext* row : dropped) batch->Remove(row);
  if (keyed.empty()) return true;

  std::map<KcRowContext*, KcRowContext*> parents;
  std::set<CString> unknown;
  for (KcRowContext* row : keyed) {
    bool present = false;
    const CString parentKey = Trimmed(row->GetRow(), parentId, &present);
    if (!present || parentKey.IsEmpty()) continue;
    auto found = byKey.find(parentKey);
    if (found == byKey.end()) {
      // The set lets each unknown value be reported once, however many rows name it.
      if (unknown.insert(parentKey).second) report(IDS_WARN_UNKNOWN_PARENT_VALUE, parentKey, false);
      continue;
    }
    parents[row] = found->second;
  }
  KcTLItem* root = nullptr;
  bool cycleReported = false;
  for (KcRowContext* row : keyed) {
    auto* item = static_cast<KcTLItem*>(row->GetItem());
    auto parent = parents.find(row);
    if (parent != parents.end()) {
      auto* parentItem = static_cast<KcTLItem*>(parent->second->GetItem());
      // Hanging an item under one of its own descendants would close a loop. If A names B as its
      // parent and B names A, A goes under B first; for B, the parent A is already inside it, so B
      // is reported and becomes a top item.
      if (parentItem != item && !item->ContainsItem(parentItem)) {
        parentItem->AddChild(item, false);
        continue;
      }
      if (!cycleReported) ctx->ReportWarning(LoadAxlString(IDS_WARN_CIRCULAR_TREE));
      cycleReported = true;
    }
    // The first item without a usable parent becomes the root, and later ones are added beside it.
    if (root == nullptr)
      root = item;
    else
      root->AddSibling(item, false);
  }
  // There is a root at this point: some rows were kept, and as loops are refused above, at least
  // one of them has no parent.
  locator->SetRoot(root);
  locator->InitializeItems(ctx->GetElevation());
  return true;
}

// -------------------------------------------------------------- links

void KcDataSetObj::DisconnectLinks() {
  // Something else may still hold a link after the list lets it go, so its pointer to this data
  // set is cleared first.
  KcLinkObjDLP* links = GetLinks();
  for (POSITION position = links->GetHeadPosition(); position != nullptr;)
    if (KcLinkObj* link = links->GetNext(position)) link->SetParent(nullptr);
  links->DisconnectLinks();
  links->RemoveAll();
}

void KcDataSetObj::UpdateConnections(KcAxlContext* ctx) {
  DisconnectLinks();
  AppendConnections(ctx, m_completedRows.GetHeadPosition());
}

// Links each row's glyph to the next one's by pairing their connection points in order: 3 points
// against 2 make 2 links. The walk covers everything from the given position to the end of the
// placed rows, so a caller that starts at the head has to remove the old links first.
void KcDataSetObj::AppendConnections(KcAxlContext* ctx, POSITION from) {
  KcLinkObjDLP* links = GetLinks();
  const KcConnectionPointObjDLP* previous = nullptr;
  for (POSITION position = from; position != nullptr;) {
    if (!IsRowProcessingEnabled()) return;
    KcRowContext* row = m_completedRows.GetNext(position);
    const KcItem* item = row->GetItem();
    const KcBoundedObj* bounded = item != nullptr ? item->GetBoundedObj() : nullptr;
    const KcConnectionPointObjDLP* points = bounded != nullptr ? bounded->GetConnectionPointList() : nullptr;
    if (previous != nullptr && points != nullptr) {
      POSITION from = previous->GetHeadPosition();
      POSITION to = points->GetHeadPosition();
      while (from != nullptr && to != nullptr) {
        KcConnectionPointObj* start = previous->GetNext(from);
        KcConnectionPointObj* end = points->GetNext(to);
        if (start == nullptr || end == nullptr) break;
        if (KcLinkObj* link = start->CreateLink(ctx, start, end)) {
          links->AddTail(link);
          link->Release();
          // The list's reference keeps the link alive after the release above.
          link->SetParent(this);
        }
      }
    }
    // Null for a row without a glyph or points, which breaks the chain: if the second of three
    // rows has no glyph, the first is not linked to the third.
    previous = points;
  }
}

// ---------------------------------------------------------------- clearing

void KcDataSetObj::ForgetRowUpdates() {
  // The update remembers a position inside m_completedRows, so it must be forgotten whenever that
  // list is emptied; otherwise the next slice would go on from an entry that is gone.
  m_rowUpdate = KsRowUpdate{};
  m_rescaleOwed = false;
  m_rereadAsked = false;
  m_followedRows = 0;
}

void KcDataSetObj::ClearPendingRows() {
  ForgetRowUpdates();
  CSingleLock lock(&m_pendingRowsLock, TRUE);
  m_pendingRows.RemoveAll();
  // Belongs to the result being dropped. Left at 200, it would make the final delivery of the next
  // result skip its first 200 rows.
  m_incrementalCount = 0;
  m_allRowsDelivered = false;
  m_rereadOwed = false;
}

void KcDataSetObj::ClearPendingCellsets() {
  CSingleLock lock(&m_pendingCellsetsLock, TRUE);
  m_pendingCellsets.RemoveAll();
}

void KcDataSetObj::ClearCompletedRows() {
  // Glyphs under a drawing locator are not in the display list, so their parent pointers are
  // cleared here, before the rows let go of them.
  if (m_drawingLocator != nullptr) {
    for (POSITION position = m_completedRows.GetHeadPosition(); position != nullptr;) {
      KcRowContext* row = m_completedRows.GetNext(position);
      for (POSITION at = row->GetBoundedObjs().GetHeadPosition(); at != nullptr;) {
        KcBoundedObj* bounded = row->GetBoundedObjs().GetNext(at);
        if (bounded != nullptr && bounded->GetObject() != nullptr) bounded->GetObject()->SetParent(nullptr);
      }
    }
  }
  m_completedRows.RemoveAll();
  ++m_rowRuns;
  ForgetRowUpdates();
  {
    CSingleLock lock(&m_pendingRowsLock, TRUE);
    m_incrementalCount = 0;
    m_allRowsDelivered = false;
    m_rereadOwed = false;
  }
  m_itemsShown = 0;
}

void KcDataSetObj::ClearCompletedCellsets() {
  if (m_drawingLocator != nullptr) {
    for (POSITION position = m_completedCellsets.GetHeadPosition(); position != nullptr;) {
      KcCellsetContext* cellset = m_completedCellsets.GetNext(position);
      for (POSITION at = cellset->GetBoundedObjs().GetHeadPosition(); at != nullptr;) {
        KcBoundedObj* bounded = cellset->GetBoundedObjs().GetNext(at);
        if (bounded != nullptr && bounded->GetObject() != nullptr) bounded->GetObject()->SetParent(nullptr);
      }
    }
  }
  m_completedCellsets.RemoveAll();
}

void KcDataSetObj::ClearChildItems() {
  // The locators are told about the clearing while the glyphs are still there.
  if (m_graph != nullptr) {
    KcLocatorDLP locators;
    m_graph->GetLocators(-1, &locators);
    for (POSITION position = locators.GetHeadPosition(); position != nullptr;)
      locators.GetNext(position)->OnClearChildItems();
  }
  // The drawing locator is itself a display object that OnCompleteGraph added. Clearing the
  // display list would take it along, so in this case just the controls of its descendants are
  // destroyed.
  if (m_drawingLocator != nullptr)
    DestroyDescendentControls();
  else
    ClearDisplayObjects();
}

// ---------------------------------------------------------------- updates

bool KcDataSetObj::CanUpdateRows() {
  return GetCreateMethod() != nullptr && IsRowProcessingEnabled() && m_graph != nullptr && GetCanvas() != nullptr;
}

void KcDataSetObj::UpdateObjectProperties() {
  if (!CanUpdateRows()) return;
  // Whatever asked, the update (now or once the data is in view) runs
  // every placed row on the newest scales.
  m_rescaleOwed = false;
  m_rereadAsked = false;
  if (!IsVisibleDataInView()) {
    // Nothing runs while the data is out of view. OnCameraChange sees this flag and calls here
    // again, until an update gets through and clears it.
    m_updatePending = true;
    return;
  }
  if (!m_rowUpdate.running) {
    // Rows that wait are placed first; a rescale while they are placed is
    // this update's to follow.
    const bool placing = m_placingRows;
    // Marks the nested call as not outermost, so that it places the waiting rows without settling
    // an owed rescale. It would otherwise start an update of its own just ahead of the one below.
    m_placingRows = true;
    const bool placed = ProcessPendingRows();
    m_placingRows = placing;
    if (!placed) return;
  }
  RunRowUpdate();
}

// Starts an update of all placed rows, or extends the one under way to cover all of them once
// more, and runs its first slice at once.
void KcDataSetObj::RunRowUpdate() {
  if (!m_rowUpdate.running) {
    m_rowUpdate = KsRowUpdate{};
    m_rowUpdate.running = true;
    m_rowUpdate.next = m_completedRows.GetHeadPosition();
  }
  // Under way, the update goes on from where it stands: rows it has not
  // reached yet see the change anyway, and it comes round to the rows it
  // has re-run.
  m_rowUpdate.left = static_cast<int>(m_completedRows.GetCount());
  // ProcessPendingRows starts the next update of this kind when the count has doubled. From 100
  // rows, it would follow at 200, 400 and 800: together 1400 row runs, fewer than twice 800.
  m_followedRows = m_rowUpdate.left;
  m_rescaleOwed = false;
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  // Slicing needs a display manager that keeps time, and is not done under a drawing locator; in
  // those cases the call below runs to the end.
  const bool sliced = m_drawingLocator == nullptr && displayMgr != nullptr && displayMgr->IsRowPassSliced();
  // The queued pass goes on with the update before it places any waiting rows.
  if (!ContinueRowUpdate(sliced) && displayMgr != nullptr) displayMgr->QueuePendingRows(this);
}

// Runs the create method's update for the rows still left, sorts the glyphs into removed, kept and
// added, and then applies these changes to the display. True means that there is nothing to go on
// with, which includes an update that was given up; false asks the caller to queue another pass.
bool KcDataSetObj::ContinueRowUpdate(bool sliced) {
  KcCGMethod* method = GetCreateMethod();
  if (!m_rowUpdate.running) return true;
  if (method == nullptr || !IsRowProcessingEnabled() || m_graph == nullptr || GetCanvas() == nullptr) {
    m_rowUpdate = KsRowUpdate{};
    return true;
  }
  TScopedRef<KcDataObj> hold(this);
  KcLocatorDLP locators;
  m_graph->GetLocators(-1, &locators);
  std::unique_ptr<KcAxlContext> ctx(CreateAxlContext());
  if (ctx == nullptr) {
    m_rowUpdate = KsRowUpdate{};
    return true;
  }
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (displayMgr != nullptr) displayMgr->BeginItemUpdate(this, GetCanvas());
  const double elevation = ctx->GetElevation();
  // The locators hear of the beginning once for a round, not for each slice, so later slices skip
  // this.
  if (!m_rowUpdate.begun) {
    for (POSITION position = locators.GetHeadPosition(); position != nullptr;)
      locators.GetNext(position)->OnBeginChildUpdate(ctx.get(), elevation);
    m_rowUpdate.begun = true;
  }
  // The lists hold references. A row may let go of its old glyph as soon as it is given a new one,
  // but the display list and the display manager still need that glyph afterwards.
  TRefPtrList<KcGraphicObj> removed;
  TRefPtrList<KcGraphicObj> kept;
  TRefPtrList<KcGraphicObj> added;
  int pointNumber = m_rowUpdate.pointNumber;
  // A full step runs before the time is looked at, so each slice gets somewhere even when the
  // host's time is already used up.
  int stepLeft = kRowsPerUpdateStep;
  bool all = true;
  POSITION position = m_rowUpdate.next;
  // A reference on purpose: an update can move an axis, and OnAxisScaleChange then raises this
  // member while the loop runs. A copy would miss that and end the round with rows on old scales.
  int& left = m_rowUpdate.left;
  for (; left > 0; ++pointNumber) {
    if (!IsRowProcessingEnabled()) {
      all = false;
      break;
    }
    // A sliced update looks at the host's slice after every step.
    if (sliced && stepLeft == 0) {
      if (displayMgr == nullptr || !displayMgr->HasRowPassTimeLeft()) break;
      stepLeft = kRowsPerUpdateStep;
    }
    // Past the last row an update that was asked for again comes round to
    // the first: the locators hear of the round's end and of a new round.
    if (position == nullptr) {
      for (POSITION at = locators.GetHeadPosition(); at != nullptr;)
        locators.GetNext(at)->OnCompleteChildUpdate(ctx.get(), elevation);
      for (POSITION at = locators.GetHeadPosition(); at != nullptr;)
        locators.GetNext(at)->OnBeginChildUpdate(ctx.get(), elevation);
      position = m_completedRows.GetHeadPosition();
      pointNumber = 0;
      if (position == nullptr) break;
    }
    --stepLeft;
    --left;
    KcRowContext* row = m_completedRows.GetNext(position);
    KcItem* item = row->GetItem();
    // The glyph now on display, possibly made for another elevation. It is null for a row that was
    // invisible or was hidden by HidePlacedGlyphs.
    KcBoundedObj* shown = item != nullptr ? item->GetBoundedObj() : nullptr;
    KcGraphicObj* old = shown != nullptr ? shown->GetObject() : nullptr;
    ctx->SetPointNumber(pointNumber);
    ctx->PushRowContext(row, true);
    if (m_drawingLocator != nullptr) {
      m_drawingLocator->SetCurrentItem(item);
      ctx->SetElevation(item != nullptr ? item->GetItemElevation(elevation) : elevation);
      if (!m_drawingLocator->IsItemVisible(ctx.get(), item, 100.0 / ctx->GetElevation())) {
        // The item is no longer shown: the row forgets its glyph for this elevation, and the
        // display part below hides it.
        row->SetBoundedObj(ctx->GetElevation(), nullptr, true);
        if (old != nullptr) removed.AddTail(old);
        ctx->PopRowContext(true);
        ctx->SetElevation(elevation);
        continue;
      }
    }
    // The glyph stored for the present elevation, which can differ from the one on display after
    // the elevation has changed. Comparing the result with the displayed one tells kept glyphs
    // from replaced ones.
    KcBoundedObj* current = row->GetBoundedObj(ctx->GetElevation());
    KcBoundedObj* updated = method->UpdateObjectProperties(ctx.get(), current);
    ctx->PopRowContext(true);
    KcGraphicObj* now = updated != nullptr ? updated->GetObject() : nullptr;
    if (updated != nullptr) {
      row->SetBoundedObj(ctx->GetElevation(), updated, true);
      if (now != nullptr) {
        if (now == old) {
          kept.AddTail(now);
        } else {
          added.AddTail(now);
          // This glyph is not passed to AddDisplayObject at the end, so it gets the locator as its
          // parent here.
          if (m_drawingLocator != nullptr && now->GetParent() == nullptr) now->SetParent(m_drawingLocator);
        }
      }
      for (POSITION at = locators.GetHeadPosition(); at != nullptr;)
        locators.GetNext(at)->OnUpdateChild(ctx.get(), item);
      // A new object comes with a reference for this caller, which the row's own has replaced. The
      // object passed in comes back without an extra one and must not be released.
      if (updated != current) updated->Release();
    }
    if (old != nullptr && old != now) removed.AddTail(old);
    ctx->SetElevation(elevation);
  }
  // A slice that ran out of time leaves rows to do and is not finished. An update stopped because
  // row processing went off is finished, but without telling the locators that it is complete.
  // This must be worked out before the reset below, which also clears the member that the counter
  // refers to.
  const bool finished = !all || left <= 0 || m_completedRows.IsEmpty();
  m_rowUpdate.next = position;
  m_rowUpdate.pointNumber = pointNumber;
  if (finished) m_rowUpdate = KsRowUpdate{};
  if (finished && all) {
    for (POSITION at = locators.GetHeadPosition(); at != nullptr;)
      locators.GetNext(at)->OnCompleteChildUpdate(ctx.get(), elevation);
    // Links join the glyphs of neighbouring rows, so they are rebuilt after the last row, when no
    // glyph can still be replaced.
    if (m_drawingLocator == nullptr) UpdateConnections(ctx.get());
  }
  ctx.reset();
  const KcWPoint offset = GetOriginOffset();
  const bool moved = offset.x != 0 || offset.y != 0;
  for (POSITION at = removed.GetHeadPosition(); at != nullptr;) {
    KcGraphicObj* object = removed.GetNext(at);
    if (m_drawingLocator != nullptr) {
      object->OnAncestorVisibilityChange(nullptr, false);
    } else {
      RemoveDisplayObject(object);
      if (displayMgr != nullptr) displayMgr->OnDataItemRemoved(this, object);
    }
  }
  for (POSITION at = kept.GetHeadPosition(); at != nullptr;) {
    KcGraphicObj* object = kept.GetNext(at);
    // The update has worked out the position afresh, without earlier moves, so kept glyphs need
    // the offset again just like new ones.
    if (moved) object->Move(&offset);
    if (m_drawingLocator == nullptr && displayMgr != nullptr) displayMgr->OnDataItemChanged(this, object);
  }
  for (POSITION at = added.GetHeadPosition(); at != nullptr;) {
    KcGraphicObj* object = added.GetNext(at);
    if (moved) object->Move(&offset);
    if (m_drawingLocator != nullptr) {
      SetCallbackData(object);
    } else {
      AddDisplayObject(object);
      if (displayMgr != nullptr) displayMgr->OnDataItemAdded(this, object);
    }
  }
  if (finished) {
    ++m_rowRuns;
    // UpdateConnections made all the links anew, so each of them needs its callback data.
    for (POSITION at = GetLinks()->GetHeadPosition(); at != nullptr;) SetCallbackData(GetLinks()->GetNext(at));
    if (IsRowProcessingEnabled()) {
      if (displayMgr != nullptr) {
        if (m_drawingLocator != nullptr)
          displayMgr->OnDataItemChanged(this, m_drawingLocator);
        else if (!GetLinks()->IsEmpty())
          displayMgr->OnDataLinksChanged(this, GetLinks());
      }
      m_updatePending = false;
      if (m_graph != nullptr) m_graph->OnDataProcessed(this);
    }
  }
  // Closes the item update in each slice, not just in the last one. The early returns all come
  // before it is opened.
  if (displayMgr != nullptr) displayMgr->EndItemUpdate(this, GetCanvas());
  return finished;
}

// ----------------------------------------------------------------- context

KcAxlContext* KcDataSetObj::CreateAxlContext() {
  // Builds a context that stands on this data set; the caller deletes it. Glyphs and transforms
  // are pushed from the outside in: the graph before the data set, the plot centre before the
  // drawing locator's transform. Null without a graph.
  if (m_graph == nullptr) return nullptr;
  KcAxlContext* ctx = KcExecutionObj::CreateAxlContext();
  if (ctx == nullptr) return nullptr;
  ctx->PushGraph(m_graph);
  ctx->PushGlyphContext(m_graph);
  ctx->PushGlyphContext(this);
  KcWPoint center;
  m_graph->GetPlotCenter(center);
  if (center.x != 0 || center.y != 0) {
    auto* translation = new KcTranslation(center.x, center.y);
    ctx->PushTransform(translation);
    translation->Release();
  }
  if (m_drawingLocator != nullptr && m_drawingLocator->GetTransform() != nullptr)
    ctx->PushTransform(m_drawingLocator->GetTransform());
  // The rows placed so far form the series. PlaceBatch appends its batch to them and raises the
  // point count.
  ctx->SetSeriesRowList(&m_completedRows, false);
  ctx->SetPointCount(static_cast<int>(m_completedRows.GetCount()));
  return ctx;
}

KcAxlContext* KcDataSetObj::CreateEventContext(KcRowContext* row, KcEventInfo* info) {
  KcAxlContext* ctx = KcDataObj::CreateEventContext(row, info);
  if (ctx == nullptr) return nullptr;
  // Gives event statements the row's place among the placed rows, which is also how PlaceBatch
  // numbers its points.
  ctx->SetPointNumber(IndexOfRow(m_completedRows, row));
  return ctx;
}

void KcDataSetObj::ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) {
  if (method == nullptr || ctx == nullptr) return;
  // Named after the data set itself, the method runs once. Any other name is looked up in the
  // glyph of each placed row, and the method runs for the rows whose glyph has a child of that
  // name.
  if (name.CompareNoCase(GetName()) == 0) {
    method->Execute(ctx);
    return;
  }
  const double elevation = ctx->GetElevation();
  // Walks a copy that holds references, since the method's statements may change or empty the list
  // of placed rows during the loop.
  const KcRowContextDLP rows(m_completedRows);
  for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
    KcRowContext* row = rows.GetNext(position);
    if (m_drawingLocator != nullptr && row->GetItem() != nullptr) {
      m_drawingLocator->SetCurrentItem(row->GetItem());
      ctx->SetElevation(row->GetItem()->GetItemElevation(elevation));
    }
    KcBoundedObj* bounded = row->GetBoundedObj(ctx->GetElevation());
    if (bounded != nullptr && bounded->GetChildObj(name) != nullptr) {
      ctx->PushRowContext(row, true);
      method->Execute(ctx);
      ctx->PopRowContext(true);
    }
  }
  ctx->SetElevation(elevation);
}

// Runs the method for the one row that was hit. Unlike ExecuteMethod it does not push the row, but
// takes the context as already standing on it. Without a row, or with the data set's own name, it
// falls back to ExecuteMethod.
void KcDataSetObj::ExecuteRowMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx,
                                    KcRowContext* row) {
  if (method == nullptr || ctx == nullptr) return;
  if (row == nullptr || name.CompareNoCase(GetName()) == 0) {
    ExecuteMethod(name, method, ctx);
    return;
  }
  const double elevation = ctx->GetElevation();
  if (m_drawingLocator != nullptr && row->GetItem() != nullptr) {
    m_drawingLocator->SetCurrentItem(row->GetItem());
    ctx->SetElevation(row->GetItem()->GetItemElevation(elevation));
  }
  KcBoundedObj* bounded = row->GetBoundedObj(ctx->GetElevation());
  if (bounded != nullptr && bounded->GetChildObj(name) != nullptr) method->Execute(ctx);
  ctx->SetElevation(elevation);
}

bool KcDataSetObj::OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) {
  KcBoundedObj* bounded = nullptr;
  KcRowContext* row = m_completedRows.FindRowContext(glyph, &bounded);
  return HandleEvent(bounded, row, glyph, glyphs, info);
}

bool KcDataSetObj::HasClickableEventMethod(KcGlyph* glyph) {
  KcBoundedObj* bounded = nullptr;
  m_completedRows.FindRowContext(glyph, &bounded);
  // Set before the base looks for a method; a glyph that belongs to no placed row puts the level
  // back to 0.
  SetLevelOfDetail(bounded != nullptr ? bounded->GetLevelOfDetail() : 0);
  return KcExecutionObj::HasClickableEventMethod(glyph);
}

bool KcDataSetObj::BringToFront(KcBoundedObj* bounded, KcGlyph* glyph) {
  KcGraphicObj* object = bounded != nullptr ? bounded->GetObject() : nullptr;
  if (object == nullptr) return false;
  KcGraphicObjDLP& objects = const_cast<KcGraphicObjDLP&>(GetDisplayList()->get_objects());
  POSITION at = objects.Find(object);
  // The tail of the list is the front, so a glyph already there needs no change and no repaint.
  if (at == nullptr || objects.GetTail() == object) return false;
  // Removing the entry drops the list's reference, which might be the last. This one keeps the
  // glyph alive and then becomes the list's, as the base class's AddTail does not count.
  object->AddRef();
  objects.RemoveAt(at);
  objects.TPtrList<KcGraphicObj>::AddTail(object);
  if (glyph != nullptr && GetCanvas() != nullptr) {
    KcSBox area;
    GetCanvas()->Convert(object->get_bbox(), area);
    CWnd* window = GetCanvas()->GetHostWindow();
    if (window != nullptr && window->GetSafeHwnd() != nullptr) {
      // Repaints two pixels beyond the box on each side: from 10 to 50 becomes 8 to 52.
      CRect rect(area.left() - 2, area.top() - 2, area.right() + 2, area.bottom() + 2);
      window->InvalidateRect(&rect, FALSE);
    }
  }
  return true;
}

// ---------------------------------------------------------- glyph behaviour

bool KcDataSetObj::IsVisible() { return m_visible; }

void KcDataSetObj::SetVisible(bool visible, bool recurse) {
  KcDataObj::SetVisible(visible, recurse);
  if (visible == m_visible) return;
  m_visible = visible;
  // Showing the data set this way may start the fetch. OnSetVisibility sets the same flag without
  // asking for data.
  if (IsVisibleDataInView()) RequestData();
  if (GetDisplayMgr() != nullptr) GetDisplayMgr()->InvalidateCanvas(GetCanvas());
}

void KcDataSetObj::OnSetVisibility(bool visible) {
  m_visible = visible;
  KcDataObj::OnSetVisibility(visible);
}

void KcDataSetObj::PerformDraw(KcDrawContext* context) { Draw(context); }

void KcDataSetObj::Draw(KcDrawContext* context) {
  if (m_visible) KcDataObj::PerformDraw(context);
}

int KcDataSetObj::UpdateCompositeBox() {
  // In a rectangular graph the box is the plot's boundary, so it does not grow or shrink with the
  // glyphs of the rows. Other graphs use the base's box.
  auto* rect = dynamic_cast<KcRectGraphObj*>(m_graph);
  if (rect != nullptr && rect->GetBoundary() != nullptr) {
    ChangeWorldBox() = rect->GetBoundary()->get_bbox();
    m_corner = WorldBox().center();
    return 1;
  }
  return KcDataObj::UpdateCompositeBox();
}

void KcDataSetObj::Move(const KcWPoint* offset) {
  KcDataObj::Move(offset);
  if (offset == nullptr) return;
  // The locator takes its glyphs along; moving those of the rows as well would shift them twice.
  if (m_drawingLocator != nullptr) {
    m_drawingLocator->Move(offset);
    return;
  }
  for (POSITION position = m_completedRows.GetHeadPosition(); position != nullptr && IsRowProcessingEnabled();) {
    KcItem* item = m_completedRows.GetNext(position)->GetItem();
    KcBoundedObj* bounded = item != nullptr ? item->GetBoundedObj() : nullptr;
    if (bounded != nullptr && bounded->GetObject() != nullptr) bounded->GetObject()->Move(offset);
  }
}

void KcDataSetObj::OnCameraChange(KcViewerState* state) {
  // Catches up on an update put off while the data was out of view, and lays out again where the
  // drawing locator depends on the viewpoint.
  if (m_updatePending || (m_drawingLocator != nullptr && m_drawingLocator->LayoutDependsOnViewpoint()))
    UpdateObjectProperties();
  KcDataObj::OnCameraChange(state);
}

// -------------------------------------------------------------- properties

bool KcDataSetObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                 KcFieldVariant& value) {
  // The type named in the error when a value does not convert. The Boolean properties leave it as
  // it is and the others set their own; each failed conversion breaks out of the switch to the
  // report at the end.
  KeFieldType expected = SFBool;
  bool flag = false;
  int number = 0;
  CString text;
  switch (dispId) {
    case VisibleDispId:
      if (!value.GetBoolean(flag)) break;
      OnSetVisibility(flag);
      return true;
    case NameDispId:
      expected = SFString;
      if (!value.GetString(text)) break;
      SetGlyphName(text);
      return true;
    case RowCountDispId:
    case StatusCodeDispId: {
      expected = SFInt;
      if (!value.GetInt(number)) break;
      // The same lock as in SetStatus and the getters, because a host thread may write these
      // values at the same time. What a statement sets here lasts until the next status change.
      CSingleLock lock(&GetLock(), TRUE);
      (dispId == RowCountDispId ? m_rowCount : m_statusCode) = number;
      return true;
    }
    case StatusTextDispId: {
      expected = SFString;
      if (!value.GetString(text)) break;
      CSingleLock lock(&GetLock(), TRUE);
      m_statusText = text;
      return true;
    }
    case QueryCompleteDispId: {
      if (!value.GetBoolean(flag)) break;
      CSingleLock lock(&GetLock(), TRUE);
      m_queryComplete = flag;
      return true;
    }
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

bool KcDataSetObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case VisibleDispId: value.SetBoolean(m_visible); return true;
    case NameDispId: value.SetString(GetName()); return true;
    case RowCountDispId: value.SetInt(GetRowCount()); return true;
    case StatusCodeDispId: value.SetInt(GetStatusCode()); return true;
    case StatusTextDispId: value.SetString(GetStatusText()); return true;
    case QueryCompleteDispId: value.SetBoolean(IsQueryComplete()); return true;
    default: return false;
  }
}

void KcDataSetObj::OnPropertiesComplete(KcPropertyContext*) { SetOriginOffset(KcWPoint(0, 0)); }

bool KcDataSetObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

void KcDataSetObj::GetPropertySet(KcPropertyInfoDLP* list) {
  KcSFBool visible(true);
  KcSFString name;
  KcSFInt rowCount(0);
  KcSFInt statusCode(0);
  KcSFString statusText;
  KcSFBool complete(false);
  KcFieldVector defaults;
  defaults.SetFields(6, &visible, &name, &rowCount, &statusCode, &statusText, &complete);
  LoadPropertyData(kDataSetObjPropInitData, defaults, list);
}

// ------------------------------------------------------------ locator sink

void KcDataSetObj::KcLocatorSink::Connect(KcDrawingLocator* locator) {
  if (locator == nullptr || m_connected) return;
  // Stays false when the locator refuses, and Disconnect then does not call Unadvise with a cookie
  // that was never given out.
  m_connected = locator->Advise(this, &m_cookie);
}

void KcDataSetObj::KcLocatorSink::Disconnect(KcDrawingLocator* locator) {
  if (!m_connected) return;
  // Cleared before Unadvise, so a callback that arrives during that call finds the sink already
  // disconnected.
  m_connected = false;
  if (locator != nullptr) locator->Unadvise(m_cookie);
}

bool KcDataSetObj::KcLocatorSink::OnUpdateLayout(KcDrawingLocator*) {
  if (!m_connected || m_owner->m_drawingLocator == nullptr) return false;
  // The locator cannot make a context itself: the layout needs the graph, the transforms and the
  // series that the data set puts into one.
  std::unique_ptr<KcAxlContext> ctx(m_owner->CreateAxlContext());
  if (ctx != nullptr) m_owner->m_drawingLocator->UpdateLayout(ctx.get());
  return true;
}

// Runs all rows again, so items that have become visible get glyphs and those no longer shown lose
// theirs.
void KcDataSetObj::KcLocatorSink::OnItemStateChange(KcDrawingLocator*) { m_owner->UpdateObjectProperties(); }

void KcDataSetObj::KcLocatorSink::OnExtentChange(KcDrawingLocator* locator) {
  auto* canvas = dynamic_cast<KcStdCanvas*>(m_owner->GetCanvas());
  if (canvas != nullptr && locator != nullptr) canvas->AccommodateObj(locator);
}

void KcDataSetObj::KcLocatorSink::OnLayoutChange(KcDrawingLocator*) {
  if (m_owner->GetCanvas() != nullptr && m_owner->GetDisplayMgr() != nullptr)
    m_owner->GetDisplayMgr()->InvalidateCanvas(m_owner->GetCanvas());
}

// The locator is going away by itself, so a later Disconnect must not call Unadvise on it.
void KcDataSetObj::KcLocatorSink::OnLocatorReleased(KcDrawingLocator*) { m_connected = false; }
