/*
 * Builds and draws charts whose properties live in chart server elements: the glyphs forward
 * property calls to their elements, and the chart glyph leaves the drawing to its own. Completing
 * the graph makes visible chart data objects request rows. Delivered rows wait in m_pendingRows,
 * guarded by m_rowsLock, until ProcessPendingRows takes them as one batch, makes the series glyph
 * if there is none yet, and runs the point method per row. The chart holds references to its data
 * objects while they point back without one, so DetachFromGraph has to clear that pointer before
 * the chart goes.
 */
#include "axl/world/chart_objs.h"

#include <memory>

#include "axl/stmts/create_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/data_request_mgr.h"
#include "axl/world/display_mgr.h"
#include "axl/world/placed_push.h"
#include "axl/world/query_obj.h"
#include "datapak/row.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/props/field_variant.h"
#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/data_elem.h"

// ------------------------------------------------------- element properties

void KcChartElemProperties::Begin(KcElement* element, KcPropertyContext* context) {
  if (element != nullptr) element->OnPropertiesBegin(context);
}

bool KcChartElemProperties::Set(KcElement* element, KcPropertyContext* context, const CString& identifier,
                                LONG dispId, KcFieldVariant& value) {
  return element != nullptr && element->SetPropertyEx(context, identifier, dispId, value);
}

void KcChartElemProperties::Complete(KcElement* element, KcPropertyContext* context) {
  if (element != nullptr) element->OnPropertiesComplete(context);
}

bool KcChartElemProperties::Get(KcElement* element, LONG dispId, KcFieldVariant& value) {
  return element != nullptr && element->GetProperty(dispId, value);
}

KcPropertyTarget* KcChartElemProperties::Interface(KcElement* element, LONG dispId) {
  return element != nullptr ? element->GetPropertyInterface(dispId) : nullptr;
}

template <class Element>
TChartElemObj<Element>::TChartElemObj(KcGraphicCanvas* canvas, Element* element)
    : KcCompositeObj(canvas, new KcGraphicObjDLP), m_element(element) {
  if (m_element != nullptr) m_element->AddRef();
}

template <class Element>
TChartElemObj<Element>::~TChartElemObj() {
  if (m_element != nullptr) m_element->Release();
}

template <class Element>
void TChartElemObj<Element>::OnPropertiesBegin(KcPropertyContext* context) {
  KcChartElemProperties::Begin(m_element, context);
}

template <class Element>
bool TChartElemObj<Element>::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                           KcFieldVariant& value) {
  return KcChartElemProperties::Set(m_element, context, identifier, dispId, value);
}

template <class Element>
void TChartElemObj<Element>::OnPropertiesComplete(KcPropertyContext* context) {
  KcChartElemProperties::Complete(m_element, context);
}

template <class Element>
bool TChartElemObj<Element>::GetProperty(LONG dispId, KcFieldVariant& value) {
  return KcChartElemProperties::Get(m_element, dispId, value);
}

template <class Element>
KcPropertyTarget* TChartElemObj<Element>::GetPropertyInterface(LONG dispId) {
  return KcChartElemProperties::Interface(m_element, dispId);
}

// The template's bodies are in this source file, so every element type used elsewhere has to be
// instantiated here; a glyph for a further element type needs its own line or it will not link.
template class TChartElemObj<KcAxisElem>;
template class TChartElemObj<KcSeriesElem>;
template class TChartElemObj<KcPointElem>;

// -------------------------------------------------------------- the chart

KcChartObj::KcChartObj(KcGraphicCanvas* canvas, KcChartElem* chart)
    : KcGraphObj(canvas, new KcGraphicObjDLP, nullptr, nullptr), m_chart(chart) {
  if (m_chart != nullptr) m_chart->AddRef();
}

KcChartObj::~KcChartObj() {
  m_dataObjects.RemoveAll();
  m_axes.RemoveAll();
  if (m_chart != nullptr) m_chart->Release();
}

void KcChartObj::AddChartDataObj(KcChartDataObj* dataObject) {
  if (dataObject != nullptr) m_dataObjects.AddTail(dataObject);
}

void KcChartObj::AddChartAxisObj(KcChartAxisObj* axis) {
  if (axis != nullptr) m_axes.AddTail(axis);
}

// Walks a copy of the list, so a data object that joins or leaves the chart during OnCompleteGraph
// cannot upset the position.
bool KcChartObj::CompleteGraph() {
  const TRefPtrList<KcChartDataObj> dataObjects(m_dataObjects);
  for (POSITION position = dataObjects.GetHeadPosition(); position != nullptr;)
    dataObjects.GetNext(position)->OnCompleteGraph();
  return true;
}

void KcChartObj::PerformDraw(KcDrawContext* context) {
  // An empty plot area means none has been set yet; the box and corner then keep their values.
  if (!GetWorldPlotArea().empty()) {
    ChangeWorldBox() = GetWorldPlotArea();
    m_corner = GetWorldPlotArea().center();
  }
  if (m_chart != nullptr && context != nullptr) m_chart->PerformDraw(context);
  KcGraphicCanvas* canvas = GetCanvas();
  // Only the hit-test area needs the canvas, to convert the world box into canvas units; the
  // element has already drawn by now.
  if (canvas == nullptr) return;
  KcSBox area;
  canvas->Convert(WorldBox(), area);
  SetHitTestArea(area);
}

void KcChartObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  KcGraphObj::Move(offset);
  OffsetWorldPlotArea(offset);
}

// With a usable plot area the result is 1 however many children there are; otherwise the base
// class's count and box stand. Children spanning 3 to 6 and a plot area spanning 0 to 4 give a box
// from 0 to 6.
int KcChartObj::UpdateCompositeBox() {
  const int children = KcGraphObj::UpdateCompositeBox();
  const KcWBox& plotArea = GetWorldPlotArea();
  if (plotArea.empty() || !Visible() || Ignore()) return children;
  // Without children the base class has no box worth extending, so the plot area replaces it
  // instead of being merged into it.
  if (children != 0)
    ChangeWorldBox().include(&plotArea);
  else
    ChangeWorldBox() = plotArea;
  m_corner = WorldBox().center();
  return 1;
}

namespace {

// The first three properties of every chart class.
constexpr LONG kCenterDispId = 1;
constexpr LONG kWidthDispId = 2;
constexpr LONG kHeightDispId = 3;

// Gives 0 without a chart or when the element does not supply the property, so a caller cannot
// tell a missing size from a zero one.
double ElementNumber(KcChartElem* chart, LONG dispId) {
  KcFieldVariant value;
  double number = 0;
  if (chart != nullptr && chart->GetProperty(dispId, value)) value.GetFloat(number);
  return number;
}

}  // namespace

bool KcChartObj::GetPlotLocation(KcWPoint& center) const {
  KcFieldVariant value;
  return m_chart != nullptr && m_chart->GetProperty(kCenterDispId, value) && value.GetPoint(center);
}

double KcChartObj::GetPlotAreaWidth() const { return ElementNumber(m_chart, kWidthDispId); }

double KcChartObj::GetPlotAreaHeight() const { return ElementNumber(m_chart, kHeightDispId); }

void KcChartObj::OnPropertiesBegin(KcPropertyContext* context) { KcChartElemProperties::Begin(m_chart, context); }

bool KcChartObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                               KcFieldVariant& value) {
  return KcChartElemProperties::Set(m_chart, context, identifier, dispId, value);
}

// Runs once the properties are set, so the centre and size read back from the element are the new
// ones. Without a centre the world plot area stays as it was, but the element is still told that
// the properties are complete.
void KcChartObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcWPoint location;
  if (GetPlotLocation(location))
    UpdateWorldPlotArea(context, &location, GetPlotAreaWidth(), GetPlotAreaHeight());
  KcChartElemProperties::Complete(m_chart, context);
}

bool KcChartObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  return KcChartElemProperties::Get(m_chart, dispId, value);
}

KcPropertyTarget* KcChartObj::GetPropertyInterface(LONG dispId) {
  return KcChartElemProperties::Interface(m_chart, dispId);
}

// --------------------------------------------------------- chart data

KcChartDataObj::KcChartDataObj(const CString& name, KcGraphicCanvas* canvas, KcChartObj* chart, KcDataElem* dataElem,
                               KcQueryObj* query, KcCGMethod* seriesMethod, KcCGMethod* pointMethod,
                               const KcEventMethodDLP* eventMethods)
    : KcDataObj(name, canvas, query, seriesMethod, eventMethods),
      m_chart(chart),
      m_dataElem(dataElem),
      m_pointMethod(pointMethod) {
  // The element and the point method are referenced, the chart is not: it already holds this
  // object in its list, and a reference back would keep both alive for ever.
  if (m_dataElem != nullptr) m_dataElem->AddRef();
  if (m_pointMethod != nullptr) m_pointMethod->AddRef();
}

KcChartDataObj::~KcChartDataObj() {
  if (m_pointMethod != nullptr) m_pointMethod->Release();
  m_completedRows.RemoveAll();
  m_pendingRows.RemoveAll();
  if (m_dataElem != nullptr) m_dataElem->Release();
}

void KcChartDataObj::OnCompleteGraph() {
  // Keeps this object alive to the end of the method, even if a call below drops the last outside
  // reference.
  TScopedRef<KcDataObj> hold(this);
  if (!m_incrementalSet) {
    m_incrementalSet = true;
    if (GetCache() != nullptr) GetCache()->SetIncrementalUpdates(true, 100);
  }
  if (!IsVisibleEx()) return;
  bool pending = false;
  {
    // The lock covers just this look at the list. UpdateObjectProperties runs create methods, and
    // holding the lock across them would stall a thread delivering rows.
    CSingleLock lock(&m_rowsLock, TRUE);
    pending = !m_pendingRows.IsEmpty();
  }
  if (!m_completedRows.IsEmpty() || pending) UpdateObjectProperties();
  RequestData();
}

// Row processing goes off first, so a delivery still under way stops at its next check; with the
// chart and canvas cleared, later calls to RequestData and ProcessPendingRows return false.
void KcChartDataObj::DetachFromGraph() {
  EnableRowProcessing(false);
  m_chart = nullptr;
  m_canvas = nullptr;
  CancelRequests();
}

bool KcChartDataObj::RequestData() {
  if (m_chart == nullptr || GetCache() == nullptr || GetViewerState() == nullptr || GetDisplayMgr() == nullptr)
    return false;
  return LoadDataCache();
}

// May run outside the user interface thread: it only queues row contexts, and leaves making glyphs
// to ProcessPendingRows.
void KcChartDataObj::OnDataReceived(KcRowDLP* rows, bool report, bool final) {
  TScopedRef<KcDataObj> hold(this);
  if (!IsRowProcessingEnabled() || rows == nullptr) return;
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  // Reports the full number delivered, before KeepDeliveredRow leaves any out.
  if (final && displayMgr != nullptr)
    displayMgr->OnRowsReturned(this, GetQueryObj() != nullptr ? GetQueryObj()->GetName() : CString(),
                               static_cast<int>(rows->GetCount()), report);
  int queued = 0;
  {
    CSingleLock lock(&m_rowsLock, TRUE);
    for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
      KcRow* row = rows->GetNext(position);
      // Asked again for each row because processing can be switched off during the loop; rows
      // already queued are then dropped too.
      if (!IsRowProcessingEnabled()) {
        m_pendingRows.RemoveAll();
        return;
      }
      if (!KeepDeliveredRow(m_incrementalCount, final)) continue;
      auto* context = new KcRowContext(row, this);
      m_pendingRows.AddTail(context);
      // Gives up the creating reference, which leaves the list as the context's owner.
      context->Release();
      ++queued;
    }
  }
  if (queued == 0) return;
  // The lock is free again here. Glyphs are made at once on the user interface thread; from
  // another thread the display manager queues the work. Without a canvas or display manager the
  // rows stay in m_pendingRows for a later call.
  if (IsUserInterfaceThread())
    ProcessPendingRows();
  else if (GetCanvas() != nullptr && displayMgr != nullptr)
    displayMgr->QueuePendingRows(this);
}

void KcChartDataObj::ClearPendingRows() {
  CSingleLock lock(&m_rowsLock, TRUE);
  m_pendingRows.RemoveAll();
}

void KcChartDataObj::ClearCompletedRows() {
  m_completedRows.RemoveAll();
  CSingleLock lock(&m_rowsLock, TRUE);
  m_incrementalCount = 0;
  m_itemsShown = 0;
}

// True when there was nothing to do or the batch was worked through, even if no glyph came of it;
// false when the chart, canvas, context or permission to process is lacking.
bool KcChartDataObj::ProcessPendingRows() {
  KcRowContextDLP batch;
  {
    // Moves the rows out under the lock, so new deliveries can queue while this batch is
    // processed. The base list's AddTail takes no reference of its own: the one m_pendingRows held
    // passes to the batch.
    CSingleLock lock(&m_rowsLock, TRUE);
    if (m_pendingRows.IsEmpty()) return true;
    while (!m_pendingRows.IsEmpty()) batch.TPtrList<KcRowContext>::AddTail(m_pendingRows.RemoveHead());
  }
  // The rows have already left m_pendingRows, so returning from here on releases them with the
  // batch.
  if (GetCanvas() == nullptr || m_chart == nullptr || !IsRowProcessingEnabled()) return false;
  std::unique_ptr<KcAxlContext> ctx(CreateAxlContext());
  if (ctx == nullptr) return false;
  TScopedRef<KcDataObj> hold(this);
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  const int before = static_cast<int>(m_completedRows.GetCount());
  ctx->SetSeriesRowList(&batch, true);
  // The count covers the new batch before any method runs, so the first point already sees the
  // full number.
  ctx->SetPointCount(before + static_cast<int>(batch.GetCount()));
  if (displayMgr != nullptr) displayMgr->BeginRowProcessing(this, GetCanvas());

  const KcGraphicObjDLP& objects = GetDisplayList()->get_objects();
  // The head of the display list is taken as the series glyph, so the series method runs only
  // while that list is empty and later batches add points under the same glyph.
  KcGraphicObj* series = objects.IsEmpty() ? nullptr : objects.GetHead();
  if (series == nullptr && GetSeriesDrawMethod() != nullptr) {
    if (KcBoundedObj* bounded = GetSeriesDrawMethod()->Execute(ctx.get())) {
      series = bounded->GetObject();
      if (series != nullptr) {
        AddDisplayObject(series);
        if (displayMgr != nullptr) displayMgr->OnDataItemAdded(this, series);
      }
      // Execute hands over a reference to the bounded object, released once its glyph has been
      // added.
      bounded->Release();
    }
  }
  int made = 0;
  if (series != nullptr && m_pointMethod != nullptr) {
    // The series glyph is on top of the glyph contexts while the point method runs; the matching
    // pop follows the loop.
    ctx->PushGlyphContext(series);
    int pointNumber = before;
    // The number advances with each row, whether or not it yields a glyph. With no completed rows
    // and a batch of three whose second row yields none, the points are numbered 0 and 2 and made
    // ends at 2.
    for (POSITION position = batch.GetHeadPosition(); position != nullptr; ++pointNumber) {
      KcRowContext* row = batch.GetNext(position);
      ctx->PushRowContext(row, true);
      ctx->SetPointNumber(pointNumber);
      if (KcBoundedObj* bounded = m_pointMethod->Execute(ctx.get())) {
        if (KcGraphicObj* point = bounded->GetObject()) {
          AddDisplayObject(point);
          if (displayMgr != nullptr) displayMgr->OnDataItemAdded(this, point);
          ++made;
        }
        bounded->Release();
      }
      ctx->PopRowContext(true);
    }
    ctx->PopGlyphContext();
  }
  // Destroys the context while the batch it refers to still exists, and before the display manager
  // and chart are told.
  ctx.reset();
  if (made > 0) {
    // A running total, not the batch's size: batches making 3 and then 2 points report 3 and then
    // 5.
    m_itemsShown += made;
    if (displayMgr != nullptr) displayMgr->OnRowsDisplayed(this, m_itemsShown);
  }
  // Pairs with BeginRowProcessing; no return lies between the two.
  if (displayMgr != nullptr) displayMgr->EndRowProcessing(this, GetCanvas());
  // Checked again because DetachFromGraph may have cleared the chart while the methods ran.
  if (m_chart != nullptr) m_chart->OnDataProcessed(this);
  return true;
}

// While the object is not visible, the work is only noted in m_updatePending, and OnCameraChange
// takes it up.
void KcChartDataObj::UpdateObjectProperties() {
  if (!IsRowProcessingEnabled() || m_chart == nullptr || GetCanvas() == nullptr) return;
  if (IsVisibleEx())
    ProcessPendingRows();
  else
    m_updatePending = true;
}

void KcChartDataObj::OnCameraChange(KcViewerState* state) {
  if (m_updatePending) {
    // Cleared before the call, since UpdateObjectProperties sets it again if the object is still
    // not visible.
    m_updatePending = false;
    UpdateObjectProperties();
  }
  KcDataObj::OnCameraChange(state);
}

void KcChartDataObj::SetVisible(bool visible, bool recurse) {
  // Compares the effective visibility, not the argument, so a call that changes nothing neither
  // requests data nor redraws. Becoming visible makes the request that OnCompleteGraph skips for a
  // hidden object.
  const bool before = IsVisibleEx();
  KcDataObj::SetVisible(visible, recurse);
  if (IsVisibleEx() == before) return;
  if (IsVisibleEx()) RequestData();
  if (GetDisplayMgr() != nullptr) GetDisplayMgr()->InvalidateCanvas(GetCanvas());
}

// The caller owns the result. The chart is pushed before this object, so the data object is the
// innermost glyph; ProcessPendingRows then sets its batch as the row list and pushes the series
// glyph on top.
KcAxlContext* KcChartDataObj::CreateAxlContext() {
  if (m_chart == nullptr) return nullptr;
  KcAxlContext* ctx = KcExecutionObj::CreateAxlContext();
  if (ctx == nullptr) return nullptr;
  ctx->PushGraph(m_chart);
  ctx->PushGlyphContext(m_chart);
  ctx->PushGlyphContext(this);
  ctx->SetSeriesRowList(&m_completedRows, false);
  ctx->SetPointCount(static_cast<int>(m_completedRows.GetCount()));
  return ctx;
}

KcAxlContext* KcChartDataObj::CreateEventContext(KcRowContext* row, KcEventInfo* info) {
  KcAxlContext* ctx = KcDataObj::CreateEventContext(row, info);
  if (ctx == nullptr) return nullptr;
  ctx->SetPointNumber(IndexOfRow(m_completedRows, row));
  return ctx;
}

// Property calls on the data object go to the data element, not to the series or point glyphs,
// which have elements of their own.
void KcChartDataObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcChartElemProperties::Begin(m_dataElem, context);
}

bool KcChartDataObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                   KcFieldVariant& value) {
  return KcChartElemProperties::Set(m_dataElem, context, identifier, dispId, value);
}

void KcChartDataObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcChartElemProperties::Complete(m_dataElem, context);
}

bool KcChartDataObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  return KcChartElemProperties::Get(m_dataElem, dispId, value);
}

KcPropertyTarget* KcChartDataObj::GetPropertyInterface(LONG dispId) {
  return KcChartElemProperties::Interface(m_dataElem, dispId);
}
