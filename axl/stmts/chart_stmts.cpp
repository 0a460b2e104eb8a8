/*
 * Creates elements through the chart server and registers glyphs for them in the context under
 * each statement's name. Data sets and axes attach to the active graph, while series and points
 * attach to the current glyph context, so the parent must be in place before the child is
 * performed. Perform creates and reports refusals. Layout works from the glyph already registered;
 * where there is none, the chart statement does nothing and the others perform again.
 */
#include "axl/stmts/chart_stmts.h"

#include "axl/functions/function.h"
#include "axl/functions/function_visitor.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/event_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/chart_objs.h"
#include "axl/world/query_obj.h"
#include "datapak/archive_bounds.h"
#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/data_elem.h"
#include "plotsrv/elements/element_type.h"
#include "plotsrv/elements/plotsrv_app.h"
#include "resources/sharedres/axl_data.h"

namespace {

// Shared by the data set, series, point and axis records; the chart's own record uses
// kAxlStoredVersion. Changing it affects all four kinds, since reading expects the same constant.
constexpr WORD kChartElementVersion = 0x0300;

// Reports a refused element: the chart server's text, or 12068 with the name.
void ReportRefused(KcAxlContext* ctx, const CString& name, CString error) {
  if (error.IsEmpty()) error.Format(LoadAxlString(IDS_ERR_CREATE_OBJECT_FAILED), static_cast<LPCTSTR>(name));
  ctx->ReportError(error);
}

void ReadEventMethods(CArchive& ar, KcEventMethodDLP* list) { list->Serialize(ar); }

}  // namespace

// ------------------------------------------------------------------ chart

void KcStmtCreateChart::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_objectId", m_objectId);
  // XML carries the type by name, while Serialize stores its number.
  archive.Store("type", szGetKeElementTypeName(m_type));
}

void KcStmtCreateChart::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  CString error;
  KcChartElem* element = KcPlotsrvApp::GetLib().CreateChart(m_type, m_objectId, ctx->GetCanvas(), &error);
  if (element == nullptr) {
    ReportRefused(ctx, m_objectId, error);
    return;
  }
  auto* chart = new KcChartObj(ctx->GetCanvas(), element);
  // The local reference ends only after the wrapper has been given the element. The same order,
  // wrap and then release, is kept for the other elements in this group.
  element->Release();
  // The chart is entered twice under one name: as a glyph, where Layout finds it again, and as a
  // graph.
  ctx->PutGlyph(m_objectId, chart);
  ctx->AddGraph(m_objectId, chart);
  chart->Release();
}

// Creates nothing: a name that is unknown, or belongs to a glyph that is not a graph, is passed
// over without a report.
void KcStmtCreateChart::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  if (auto* chart = dynamic_cast<KcGraphObj*>(ctx->GetGlyph(m_objectId))) ctx->AddGraph(m_objectId, chart);
}

void KcStmtCreateChart::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    // The cast fixes the stored width at 32 bits, matching the int32_t that the reading branch
    // uses.
    ar << m_objectId << static_cast<int32_t>(m_type);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  korvane::ReadArchiveString(ar, m_objectId);
  int32_t type = 0;
  ar >> type;
  m_type = type;
}

// ------------------------------------------------------- chart data set

KcStmtCreateChartDataSet::KcStmtCreateChartDataSet() : m_eventMethodList(new KcEventMethodDLP) {}

// The event methods are copied, so the caller keeps its own list. A null list becomes an empty one
// because StoreXML, Traverse and Serialize use m_eventMethodList without a null test.
KcStmtCreateChartDataSet::KcStmtCreateChartDataSet(const CString& nameId, const CString& queryName, int dataSetType,
                                                   KcCGMethod* seriesMethod, KcCGMethod* pointMethod,
                                                   const KcEventMethodDLP* eventMethods)
    : m_nameId(nameId),
      m_queryName(queryName),
      m_dataSetType(dataSetType),
      m_seriesMethod(seriesMethod),
      m_pointMethod(pointMethod),
      m_eventMethodList(eventMethods != nullptr ? new KcEventMethodDLP(*eventMethods) : new KcEventMethodDLP) {
  if (m_seriesMethod != nullptr) m_seriesMethod->AddRef();
  if (m_pointMethod != nullptr) m_pointMethod->AddRef();
}

// Unlike the constructor above, this one clones the two methods instead of sharing them, and so
// takes no extra reference: the clone's own first reference is the one the destructor releases.
KcStmtCreateChartDataSet::KcStmtCreateChartDataSet(const KcStmtCreateChartDataSet& other)
    : KcAxlStmt(other),
      m_nameId(other.m_nameId),
      m_queryName(other.m_queryName),
      m_dataSetType(other.m_dataSetType),
      m_seriesMethod(other.m_seriesMethod != nullptr ? other.m_seriesMethod->Clone() : nullptr),
      m_pointMethod(other.m_pointMethod != nullptr ? other.m_pointMethod->Clone() : nullptr),
      m_eventMethodList(other.m_eventMethodList->Clone()) {}

KcStmtCreateChartDataSet::~KcStmtCreateChartDataSet() {
  if (m_seriesMethod != nullptr) m_seriesMethod->Release();
  if (m_pointMethod != nullptr) m_pointMethod->Release();
  delete m_eventMethodList;
}

void KcStmtCreateChartDataSet::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_nameId", m_nameId);
  archive.Store("m_dataSetType", static_cast<LONG>(m_dataSetType));
  archive.Store("m_queryName", m_queryName);
  archive.Store("m_seriesMethod", static_cast<const KcXMLizer*>(m_seriesMethod));
  archive.Store("m_pointMethod", static_cast<const KcXMLizer*>(m_pointMethod));
  archive.Store("m_eventMethodList", *m_eventMethodList);
}

// Needs an active graph that is a chart with an element; otherwise it returns without a report.
// Only a refusal by the chart server is reported.
void KcStmtCreateChartDataSet::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* chart = dynamic_cast<KcChartObj*>(ctx->GetActiveGraph());
  if (chart == nullptr || chart->GetChartElem() == nullptr) return;
  CString error;
  KcDataElem* element = chart->GetChartElem()->CreateDataElem(m_dataSetType, m_nameId, ctx->GetCanvas(), &error);
  if (element == nullptr) {
    ReportRefused(ctx, m_nameId, error);
    return;
  }
  // The lookup result is not tested: if no query is found, the pointer stays null and the data
  // object is still built, with a null query.
  KcQueryObj* query = nullptr;
  ctx->GetQuery(m_queryName, &query);
  auto* dataObject = new KcChartDataObj(m_nameId, ctx->GetCanvas(), chart, element, query, m_seriesMethod,
                                        m_pointMethod, m_eventMethodList);
  chart->AddChartDataObj(dataObject);
  ctx->PutGlyph(m_nameId, dataObject);
  ctx->AddDataSet(dataObject);
  dataObject->Release();
  if (query != nullptr) {
    // The query leaves the context only after the data object has received it. The local reference
    // is released last, so the query is still valid during RemoveQuery.
    ctx->RemoveQuery(query);
    query->Release();
  }
  element->Release();
}

void KcStmtCreateChartDataSet::Layout(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* dataObject = dynamic_cast<KcChartDataObj*>(ctx->GetGlyph(m_nameId));
  if (dataObject == nullptr) {
    // Perform already adds the data set to the context, so returning here keeps it from being
    // added twice. This path serves a data set that has no glyph yet, for example because no chart
    // was active earlier.
    Perform(ctx);
    return;
  }
  // The existing data object is kept and only its query is refreshed, then it is entered in the
  // context's data sets again.
  axl_stmts::RefreshQuery(ctx, dataObject, m_queryName);
  ctx->AddDataSet(dataObject);
}

// The order is series method, point method, event methods; the first false ends the walk and is
// passed up.
bool KcStmtCreateChartDataSet::Traverse(KcFunctionVisitor* visitor) const {
  if (m_seriesMethod != nullptr && !visitor->VisitCGMethod(m_seriesMethod)) return false;
  if (m_pointMethod != nullptr && !visitor->VisitCGMethod(m_pointMethod)) return false;
  return m_eventMethodList->Traverse(visitor);
}

void KcStmtCreateChartDataSet::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kChartElementVersion);
    // The stored order is name, type, query name, which differs from the constructor's order; the
    // reading branch below must follow it exactly.
    ar << m_nameId << static_cast<int32_t>(m_dataSetType) << m_queryName;
    ar << m_seriesMethod;
    ar << m_pointMethod;
    m_eventMethodList->Serialize(ar);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kChartElementVersion);
  korvane::ReadArchiveString(ar, m_nameId);
  int32_t type = 0;
  ar >> type;
  m_dataSetType = type;
  korvane::ReadArchiveString(ar, m_queryName);
  // Series comes before point, as written. Each method is read into a local first, so a read that
  // throws leaves the member holding its old method; a null read clears the member.
  for (KcCGMethod** method : {&m_seriesMethod, &m_pointMethod}) {
    KcCGMethod* read = nullptr;
    ar >> read;
    if (*method != nullptr) (*method)->Release();
    *method = read;
  }
  ReadEventMethods(ar, m_eventMethodList);
}

// ------------------------------------------------- series, points, axes

void KcStmtCreateChartElement::StoreXML(KcXMLArchive& archive) const { archive.Store("m_nameId", m_nameId); }

// Common path for series, points and axes: MakeGlyph supplies the glyph and its reference, and
// this method registers it and gives that reference up.
void KcStmtCreateChartElement::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  bool parentFound = false;
  CString error;
  KcGlyph* glyph = MakeGlyph(ctx, &parentFound, &error);
  // MakeGlyph returns null both for a missing parent and for a refusal, so this test has to come
  // first: a missing parent is silent, a refusal is reported.
  if (!parentFound) return;
  if (glyph == nullptr) {
    ReportRefused(ctx, m_nameId, error);
    return;
  }
  ctx->PutGlyph(m_nameId, glyph);
  glyph->Release();
}

// The name alone decides: any glyph registered under it, whatever its class, keeps Perform from
// running again.
void KcStmtCreateChartElement::Layout(KcAxlContext* ctx) {
  if (ctx != nullptr && ctx->GetGlyph(m_nameId) == nullptr) Perform(ctx);
}

void KcStmtCreateChartElement::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kChartElementVersion);
    ar << m_nameId;
    return;
  }
  korvane::ExpectArchiveVersion(ar, kChartElementVersion);
  korvane::ReadArchiveString(ar, m_nameId);
}

// The parent is the current glyph context, so the data object must be pushed before this runs.
// With another kind of glyph there, the cast gives null and no series is made.
KcGlyph* KcStmtCreateChartDataSeries::MakeGlyph(KcAxlContext* ctx, bool* parentFound, CString* error) {
  auto* parent = dynamic_cast<KcChartDataObj*>(ctx->GetGlyphContext());
  *parentFound = parent != nullptr && parent->GetDataElem() != nullptr;
  if (!*parentFound) return nullptr;
  KcSeriesElem* element = parent->GetDataElem()->CreateSeriesElem(m_nameId, ctx->GetCanvas(), error);
  if (element == nullptr) return nullptr;
  auto* glyph = new KcChartSeriesObj(ctx->GetCanvas(), element);
  element->Release();
  return glyph;
}

// Works one level below the series: the current glyph context must be a series object, so a data
// object there yields no point.
KcGlyph* KcStmtCreateChartDataPoint::MakeGlyph(KcAxlContext* ctx, bool* parentFound, CString* error) {
  auto* parent = dynamic_cast<KcChartSeriesObj*>(ctx->GetGlyphContext());
  *parentFound = parent != nullptr && parent->GetSeriesElem() != nullptr;
  if (!*parentFound) return nullptr;
  KcPointElem* element = parent->GetSeriesElem()->CreatePointElem(m_nameId, ctx->GetCanvas(), error);
  if (element == nullptr) return nullptr;
  auto* glyph = new KcChartPointObj(ctx->GetCanvas(), element);
  element->Release();
  return glyph;
}

void KcStmtCreateChartAxis::StoreXML(KcXMLArchive& archive) const {
  KcStmtCreateChartElement::StoreXML(archive);
  archive.Store("axisType", szGetKeElementTypeName(m_axisType));
}

// Takes its parent from the active graph, not the glyph context, so it does not matter which glyph
// is current.
KcGlyph* KcStmtCreateChartAxis::MakeGlyph(KcAxlContext* ctx, bool* parentFound, CString* error) {
  auto* chart = dynamic_cast<KcChartObj*>(ctx->GetActiveGraph());
  *parentFound = chart != nullptr && chart->GetChartElem() != nullptr;
  if (!*parentFound) return nullptr;
  KcAxisElem* element = chart->GetChartElem()->CreateAxisElem(m_axisType, m_nameId, ctx->GetCanvas(), error);
  if (element == nullptr) return nullptr;
  auto* glyph = new KcChartAxisObj(ctx->GetCanvas(), element);
  element->Release();
  // The chart learns of the axis here, while the returned reference still belongs to Perform,
  // which enters the glyph under its name and releases it.
  chart->AddChartAxisObj(glyph);
  return glyph;
}

// Writes the base record, version and name, with the type appended. It does so without calling the
// base method, so a change to the base layout must be repeated here.
void KcStmtCreateChartAxis::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kChartElementVersion);
    ar << m_nameId << static_cast<int32_t>(m_axisType);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kChartElementVersion);
  korvane::ReadArchiveString(ar, m_nameId);
  int32_t type = 0;
  ar >> type;
  m_axisType = type;
}
