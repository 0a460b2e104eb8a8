/*
 * Scene nodes that tie a template drawing to a query, and their compilation into statements that
 * create and initialise the run-time data object. The base class holds the template and a counted
 * data link, and passes name, document and owner changes on to them. The query's name lives both
 * in the link and in the "Query" property, and several methods here work to keep the two equal.
 * Compilation goes link first, then template, then the statements for creation, properties and
 * initialisation. A data set compiles as a plain or as a chart one, while a form outside run mode
 * compiles a mock-up of ordinary nodes instead.
 */
#include "client/korbench/nodes/data/data_node.h"

#include <memory>

#include "axl/stmts/chart_stmts.h"
#include "axl/stmts/context_stmts.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/event_method.h"
#include "axl/world/data_form_obj.h"
#include "axl/world/data_set_obj.h"
#include "axl/functions/string_functions.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/layout_nodes.h"
#include "client/korbench/nodes/node_visitors.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/groups/table_nodes.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/nodes/graphs/chart_node.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/formula/control_query_visitor.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/data/spatial_index_visitors.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/scene/scene_format_error.h"
#include "client/korbench/shell/output_sink.h"
#include "gpk/objects/picture_obj.h"
#include "gpk/props/field_types.h"
#include "plotsrv/elements/element_cls.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr DWORD kDataSetClass = 1200;
constexpr DWORD kDataFormClass = 1201;
constexpr WORD kDataNodeVersion = 0x0100;
// The version a data set is stored with: a plain flag and an element type follow it. A record with
// the plain version below ends after the version word, and loading accepts both.
constexpr WORD kDataSetVersion = 0x0101;
constexpr WORD kDataSetPlainVersion = 0x0100;
constexpr WORD kDataFormVersion = 0x0100;

// The test handed to the data set's element class holder for the classes it may use.
bool IsDataClass(KcElementCls* cls) { return dynamic_cast<KcDataCls*>(cls) != nullptr; }
constexpr LONG kQueryPropertyId = -3;
// GetLocationInfos and SetLocation go by this id, so it has to be the one under which
// FillPropertyInfos describes the form's position.
constexpr LONG kFormLocationId = 2;

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// The template is used without a null check throughout the class, so every constructor has to
// leave one in place; the link may be null.
KcDataNode::KcDataNode(UINT defaultNameId, KcDataLinkNode* link)
    : KcShapeNode(defaultNameId), m_template(new KcDrawing(GetName())) {
  // Only held here: the "Query" property needs the concrete class's
  // descriptions, and follows the link when they are built.
  HoldDataLink(m_dataLink, link, this);
}

// Link and template are both cloned, so that changes to the copy's scene or query do not reach the
// node it was copied from.
KcDataNode::KcDataNode(const KcDataNode& other) : KcShapeNode(other), m_template(other.m_template->Clone()) {
  if (m_template == nullptr) AfxThrowMemoryException();
  m_template->SetName(GetName());
  if (other.m_dataLink != nullptr) {
    auto* link = static_cast<KcDataLinkNode*>(other.m_dataLink->Clone());
    if (link == nullptr) AfxThrowMemoryException();
    // The "Query" property came with the copied properties.
    HoldDataLink(m_dataLink, link, this);
    // The node holds a reference of its own by now, so the one that came from Clone is given up.
    link->Release();
  }
}

KcDataNode::~KcDataNode() {
  if (m_dataLink != nullptr) m_dataLink->Release();
  m_template->Release();
}

// Push and pop stay paired even when a visit stops early, as the result is only returned after the
// pop. The link is visited in traversal mode 1 only, and before the template.
bool KcDataNode::Accept(KcDrawingVisitor* visitor) {
  visitor->PushNode(this);
  bool goOn = visitor->VisitDataNode(this);
  if (goOn && m_dataLink != nullptr && visitor->GetTraversalMode() == 1) goOn = m_dataLink->Accept(visitor);
  if (goOn) goOn = m_template->Accept(visitor);
  visitor->PopNode();
  return goOn;
}

void KcDataNode::Serialize(CArchive& ar) {
  KcShapeNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kDataNodeVersion;
    // A node without a link stores an empty query link: the record has no
    // form for a missing one.
    if (m_dataLink != nullptr) {
      WriteNodeWithClass(ar, m_dataLink);
    } else {
      KcQueryLinkNode empty;
      WriteNodeWithClass(ar, &empty);
    }
    WriteDrawingRecord(ar, m_template);
    return;
  }
  // Loading has to keep the order of storing: base record, version, link, template.
  SerializeSceneVersion(ar, kDataNodeVersion);
  KcDrawingNode* node = ReadNodeWithClass(ar);
  auto* link = dynamic_cast<KcDataLinkNode*>(node);
  if (link == nullptr) {
    node->Release();
    ThrowSceneFormatError();
  }
  // SetDataLink rather than a bare hold, so that the "Query" property takes over the loaded link's
  // query name too.
  SetDataLink(link);
  link->Release();
  KcDrawing* scene = ReadDrawingRecord(ar);
  // The old template is released only after the new one has been read. If reading throws, the node
  // still has a template for its destructor to release.
  m_template->Release();
  m_template = scene;
  // The loaded template has not gone through this node's setters, so name, document and owner are
  // passed on here.
  m_template->SetName(GetName());
  m_template->SetDocument(GetDocument());
  m_template->SetOwner(GetOwner());
}

void KcDataNode::OnPropertyChanged(KcProperty* property) {
  KcShapeNode::OnPropertyChanged(property);
  // Only a change of the "Query" property goes further; a null property is ignored.
  if (property == nullptr || property->GetDispId() != kQueryPropertyId) return;
  KcControlQueryExecVisitor visitor;
  // A failed traversal means the node's formulas do not agree on one query. That is reported, and
  // the link stays as it was.
  if (!TraversePropertyFormulas(this, &visitor)) {
    const CString linked = GetQueryName();
    // Picks the name that differs from the linked query. With the link on Orders and the visitor
    // holding Orders and a conflicting Items, the first name equals the linked one, so Items is
    // reported.
    const CString offending = visitor.GetQueryName().CompareNoCase(linked) != 0 ? visitor.GetQueryName()
                                                                                : visitor.GetConflictingName();
    const CString name = GetName();
    const CString holder = m_dataLink != nullptr ? linked : visitor.GetQueryName();
    LPCTSTR inserts[] = {name, offending, holder};
    CString text;
    AfxFormatStrings(text, IDS_NODE_LINKED_TO_OTHER_QUERY, inserts, 3);
    korvane::studio::AddOutputMessage(text, OutputError);
    return;
  }
  // No formula names a query: the typed name is bound.
  CString name = visitor.GetQueryName();
  if (name.IsEmpty() && property->GetValue() != nullptr) name = property->GetValue()->GetText();
  // This comparison counts letter case, unlike the one for the message above, so a change from
  // orders to Orders is still passed on.
  if (name != GetQueryName()) SetQueryName(name);
}

void KcDataNode::SetDocument(KcProjectDoc* document) {
  KcShapeNode::SetDocument(document);
  if (m_dataLink != nullptr) m_dataLink->SetDocument(document);
  m_template->SetDocument(document);
}

void KcDataNode::SetOwner(KcPropertyBag* owner) {
  KcShapeNode::SetOwner(owner);
  if (m_dataLink != nullptr) m_dataLink->SetOwner(owner);
  m_template->SetOwner(owner);
}

// Letter case does not count. The template is tried first and carries the node's own name, so
// asking for that name gives the template, even if the link has the same one.
KcPropertyBag* KcDataNode::FindChild(const CString& name) const {
  if (m_template->GetName().CompareNoCase(name) == 0) return m_template;
  if (m_dataLink != nullptr && m_dataLink->GetName().CompareNoCase(name) == 0) return m_dataLink;
  return nullptr;
}

bool KcDataNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  // The query's parameters show as the node's properties.
  return KcShapeNode::GetPropertyInterfaces(prefix, interfaces) &&
         AddDataLinkInterfaces(m_dataLink, prefix, this, interfaces);
}

// Describes "Query" with the link's current query name as its value, then brings an already stored
// property into line with the link.
bool KcDataNode::AddOwnPropertyInfos(KcPropertyInfoDLP* infos) {
  if (!KcShapeNode::AddOwnPropertyInfos(infos)) return false;
  const CString queryName = GetQueryName();
  auto* info = new KcPropertyInfo("Query", kQueryPropertyId, KcSFString(queryName), 30);
  info->SetSupportDynamicValues(false);
  infos->AddTail(info);
  info->Release();
  const KcProperty* property = FindPropertyById(kQueryPropertyId);
  // Overwrites a stored value that is missing, is not text or names another query. A matching text
  // is left alone, and where no property is stored none is created.
  if (property != nullptr &&
      (property->GetValue() == nullptr || property->GetValue()->GetType() != PropertyText ||
       property->GetValue()->GetText() != queryName))
    SetTextProperty(kQueryPropertyId, queryName);
  return true;
}

void KcDataNode::SetName(const CString& name) {
  KcShapeNode::SetName(name);
  m_template->SetName(name);
}

// With a null link the "Query" property is not touched here and keeps its text.
void KcDataNode::SetDataLink(KcDataLinkNode* link) {
  HoldDataLink(m_dataLink, link, this);
  if (m_dataLink != nullptr) SetQueryName(m_dataLink->GetQueryName());
}

// Only a query link can be bound by name. With another kind of link, or none, just the property
// changes.
void KcDataNode::SetQueryName(const CString& name) {
  if (auto* link = dynamic_cast<KcQueryLinkNode*>(m_dataLink)) link->SetQueryByName(name);
  // Set without a notice: the property mirrors the link.
  KcProperty* property = GetOrCreateProperty(kQueryPropertyId);
  if (property != nullptr) property->SetValueText(name);
}

void KcDataNode::SetQuery(KcQuery* query) {
  if (m_dataLink != nullptr) m_dataLink->SetQuery(query);
}

CString KcDataNode::GetQueryName() const { return m_dataLink != nullptr ? m_dataLink->GetQueryName() : CString(); }

// A query held by the link wins. Otherwise the name is looked up in the document, which gives null
// without a document or with an empty name.
KcQuery* KcDataNode::GetQuery() const {
  if (auto* link = dynamic_cast<KcQueryLinkNode*>(m_dataLink); link != nullptr && link->GetQuery() != nullptr)
    return link->GetQuery();
  const CString name = GetQueryName();
  return GetDocument() != nullptr && !name.IsEmpty() ? GetDocument()->FindQuery(name) : nullptr;
}

// Works level by level in two passes: the nodes are gathered first and deleted afterwards, so that
// the walk over the axis map is finished before any deletion can change it.
void KcDataNode::RemoveAxisNodes(const CString& axisName) {
  for (int index = 0; index < m_template->GetLevelCount(); ++index) {
    KcDrawingLevel* level = m_template->GetLevelAt(index);
    KcDrawingNodeDLP doomed;
    for (POSITION position = level->GetAxisMap().GetHeadPosition(); position != nullptr;) {
      const KcAxisLocatorMap* entry = level->GetAxisMap().GetNext(position);
      bool named = false;
      for (POSITION name = entry->m_axisNames.GetHeadPosition(); name != nullptr && !named;)
        named = *entry->m_axisNames.GetNext(name) == axisName;
      if (!named) continue;
      // One matching name is enough. An entry for the axes X and Y loses its nodes when either of
      // the two is removed.
      for (POSITION node = entry->m_nodes.GetHeadPosition(); node != nullptr;) doomed.AddTail(entry->m_nodes.GetNext(node));
    }
    if (doomed.IsEmpty()) continue;
    // The views hear of the deleted shapes, held by the hint past deletion.
    TRefPtrList<KcShapeNode> deleted;
    // Only shapes are reported to the views; nodes of other kinds are deleted without being listed
    // in the hint.
    for (POSITION position = doomed.GetHeadPosition(); position != nullptr;)
      if (auto* shape = dynamic_cast<KcShapeNode*>(doomed.GetNext(position))) deleted.AddTail(shape);
    const TRefPtrList<KcShapeNode> none;
    KcHintInsAxlShape hint(level, &none, &deleted);
    for (POSITION position = doomed.GetHeadPosition(); position != nullptr;) level->DeleteNode(doomed.GetNext(position));
    // Sent after the deletions, once for each level that lost nodes.
    if (GetDocument() != nullptr) GetDocument()->UpdateAllViewsAndFrames(nullptr, HintShapesInsertedDeleted, &hint);
  }
}

// Each level has an axis map of its own, so the rename has to reach the entries of all levels.
// RemoveAxisNodes matches axes by these names.
void KcDataNode::RenameAxis(KcDrawingNode* axis, const CString& oldName) {
  for (int index = 0; index < m_template->GetLevelCount(); ++index) {
    KcAxisLocatorMapDLP& map = m_template->GetLevelAt(index)->GetAxisMap();
    for (POSITION position = map.GetHeadPosition(); position != nullptr;) map.GetNext(position)->RenameAxis(axis, oldName);
  }
}

// Reports a missing link itself, so callers can return its result without a message of their own.
bool KcDataNode::CompileDataLink(KcCompileSceneContext* context) {
  if (m_dataLink == nullptr) {
    CString text;
    AfxFormatString1(text, IDS_NODE_WITHOUT_DATA_LINK, GetName());
    korvane::studio::AddOutputMessage(text, OutputError);
    return false;
  }
  // A query no world can give: said, naming the node (the host's query
  // needs none).
  if (context->IsRunMode() && GetDocument() == nullptr && GetQueryName() != KcQuery::kJovQueryName) {
    const CString name = GetName();
    const CString query = GetQueryName();
    CString text;
    AfxFormatString2(text, IDS_QUERY_WITHOUT_WORLD, name, query);
    korvane::studio::AddOutputMessage(text, OutputError);
    return false;
  }
  return m_dataLink->CompileFor(context, this);
}

// On success the caller owns both results: it releases the method and deletes the event list.
// Events are asked for only once there is a method, so after a failure both are null and nothing
// is left to free.
bool KcDataNode::CompileTemplate(KcCompileSceneContext* context, KcCGMethod** method, KcEventMethodDLP** events) {
  *method = m_template->Compile(context->GetRunMode(), context, nullptr);
  *events = *method != nullptr ? m_template->GetEventMethods(context->GetRunMode(), context) : nullptr;
  return *method != nullptr;
}

// ------------------------------------------------------------------ data set

KcDataSetNode::KcDataSetNode(int elementType, KcDataLinkNode* link)
    : KcDataNode(IDS_DATA_SET_NODE_NAME, link), m_plain(elementType <= 0), m_elementClass(elementType, &IsDataClass) {}

KcElementCls* KcDataSetNode::GetElementClass() const { return m_plain ? nullptr : m_elementClass.Get(); }

void KcDataSetNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kDataSetClass; }

CString KcDataSetNode::GetClassName() const {
  return m_plain ? CString("DataTemplate") : CString("STDDrawing(Amend KcDataSetNode)");
}

// A plain data set takes its descriptions from the run-time object's class, a chart one from its
// element class, and it fails when there is no such class.
bool KcDataSetNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  if (!m_plain) return GetElementClass() != nullptr && m_elementClass.FillPropertyInfos(infos);
  KcDataSetObj::GetPropertySet(infos);
  return true;
}

void KcDataSetNode::Serialize(CArchive& ar) {
  KcDataNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kDataSetVersion << static_cast<uint8_t>(m_plain ? 1 : 0) << static_cast<int32_t>(GetElementType());
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version == kDataSetPlainVersion) {
    m_plain = true;
    m_elementClass.SetElementType(0);
    // The descriptions depend on the plain flag and the element type, so any built before loading
    // are dropped and made anew.
    FreePropertyInfos();
    return;
  }
  if (version != kDataSetVersion) ThrowSceneFormatError();
  // Read in the widths they were stored in, one byte and four bytes, and converted afterwards.
  uint8_t plain = 0;
  int32_t elementType = 0;
  ar >> plain >> elementType;
  m_plain = plain != 0;
  m_elementClass.SetElementType(elementType);
  FreePropertyInfos();
}

bool KcDataSetNode::Compile(KcCompileSceneContext* context) {
  return m_plain ? CompilePlain(context) : CompileChart(context);
}

bool KcDataSetNode::CompilePlain(KcCompileSceneContext* context) {
  // Checked first because the next line uses the link. CompileDataLink is called here for its
  // message and returns false.
  if (GetDataLink() == nullptr) return CompileDataLink(context);
  // Has to be set before the link compiles below. It is set on each compile, also when empty, so
  // that a column from an earlier compile does not linger.
  GetDataLink()->SetSpatialIndexColumn(FindSpatialIndexColumn());
  if (!CompileLinkNotingQuery(context)) return false;
  // The info nodes among the template's scene nodes make the method that
  // sets up its locators.
  KcCompileSceneContext infoContext(context->GetRunMode(), context->GetPurpose());
  infoContext.EnsureStatementList();
  for (POSITION position = GetTemplate()->GetSceneNodes().GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = GetTemplate()->GetSceneNodes().GetNext(position);
    if (dynamic_cast<KcInfoNode*>(node) != nullptr && !node->Compile(&infoContext)) return false;
  }
  KcInitLocatorMethod* initLocator = nullptr;
  // Without info statements there is no locator method, and the create statement is given null.
  if (!infoContext.GetStatements()->IsEmpty()) initLocator = new KcInitLocatorMethod(infoContext.TakeStatements());
  KcCGMethod* method = nullptr;
  KcEventMethodDLP* events = nullptr;
  if (!CompileTemplate(context, &method, &events)) {
    if (initLocator != nullptr) initLocator->Release();
    return false;
  }
  // The result is kept, not returned at once, so that the local references are given up whether or
  // not the statement was added.
  const bool created =
      context->AddStatement(new KcStmtCreateDataSet(GetObjectName(), GetQueryName(), initLocator, method, events));
  if (initLocator != nullptr) initLocator->Release();
  method->Release();
  delete events;
  // The order counts: the object has to exist before its properties are set, and they are set
  // before it is initialised. The first failure ends the chain.
  return created && CompileProperties(context) && context->AddStatement(new KcStmtInitDataSet(GetObjectName()));
}

// Only a rectangle graph with one X and one Y axis asks for the rows of the
// visible area; then the template's locations must read one column.
CString KcDataSetNode::FindSpatialIndexColumn() const {
  // Anything other than a rectangle graph as the parent gives an empty column.
  const auto* graph = dynamic_cast<const KcRectangleGraphNode*>(GetParent());
  if (graph == nullptr) return CString();
  KcDrawingNodeDLP axes;
  graph->GetAxisNodes(&axes);
  int xAxes = 0;
  int yAxes = 0;
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;) {
    const KcGraphAxis* axis = KcRectangleGraphNode::AsGraphAxis(axes.GetNext(position));
    // A nonzero IsYAxis counts as Y. A graph with one X and two Y axes ends with the counts 1 and
    // 2, and so gets no column.
    if (axis != nullptr) ++(axis->IsYAxis() != 0 ? yAxes : xAxes);
  }
  if (xAxes != 1 || yAxes != 1) return CString();
  KcLocationDependencyVisitor visitor;
  GetTemplate()->Accept(&visitor);
  return visitor.GetSpatialIndexColumn();
}

// Notes which query the link holds before compiling and compares afterwards. If compiling has
// bound a different one, the views are told that the code changed, even when linking itself
// failed.
bool KcDataSetNode::CompileLinkNotingQuery(KcCompileSceneContext* context) {
  auto* queryLink = dynamic_cast<KcQueryLinkNode*>(GetDataLink());
  KcQuery* noted = queryLink != nullptr ? queryLink->GetQuery() : nullptr;
  const bool linked = CompileDataLink(context);
  if (queryLink != nullptr && queryLink->GetQuery() != noted && GetDocument() != nullptr) {
    KcHintCodeChange hint(GetLevel(), this);
    GetDocument()->UpdateAllViewsAndFrames(nullptr, HintCodeChanged, &hint);
  }
  return linked;
}

// A chart data set's template starts with its series, whose first child
// is its point; each compiles into a method of its own that the chart data
// object runs per series and per point.
bool KcDataSetNode::CompileChart(KcCompileSceneContext* context) {
  if (GetDataLink() == nullptr) return CompileDataLink(context);
  if (!CompileLinkNotingQuery(context)) return false;
  KcDrawingLevel* level = GetTemplate()->GetLevelCount() > 0 ? GetTemplate()->GetLevelAt(0) : nullptr;
  auto* series = level != nullptr ? dynamic_cast<KcChartSeriesNode*>(level->GetChildren().GetHead()) : nullptr;
  KcChartPointNode* point = series != nullptr ? series->GetPointNode() : nullptr;
  // No level, a first child that is not a series and a series without a point all leave the point
  // null, and so share this message.
  if (point == nullptr) {
    CString text;
    AfxFormatString1(text, IDS_CHART_DATA_SET_WITHOUT_SERIES, GetName());
    korvane::studio::AddOutputMessage(text, OutputError);
    return false;
  }
  // Series and point collect their statements in separate lists, with the data set's context as
  // parent, because each list becomes the body of its own method.
  KcCompileSceneContext seriesContext(context->GetRunMode(), 1);
  seriesContext.EnsureStatementList();
  seriesContext.AttachParent(context);
  KcCompileSceneContext pointContext(context->GetRunMode(), 1);
  pointContext.EnsureStatementList();
  pointContext.AttachParent(context);
  // Both have to succeed before a method is made from either list, so that nothing needs releasing
  // on this return.
  if (!series->Compile(&seriesContext) || !point->Compile(&pointContext)) return false;
  const CString seriesName = series->GetObjectName();
  const CString pointName = point->GetObjectName();
  auto* seriesMethod = new KcSimpleCGM(seriesName, seriesContext.TakeStatements(), seriesName);
  auto* pointMethod = new KcSimpleCGM(pointName, pointContext.TakeStatements(), pointName);
  // The list stays owned here: the create statement gets a plain pointer, and the list is deleted
  // when the function returns.
  std::unique_ptr<KcEventMethodDLP> events(GetTemplate()->GetEventMethods(context->GetRunMode(), context));
  const CString name = GetObjectName();
  const bool created = context->AddStatement(
      new KcStmtCreateChartDataSet(name, GetQueryName(), GetElementType(), seriesMethod, pointMethod, events.get()));
  seriesMethod->Release();
  pointMethod->Release();
  // Properties and initialisation stand between a push and a pop of the glyph context with the
  // same name, so they run inside this data set's context and later statements do not.
  return created && context->AddStatement(new KcStmtPushGlyphContext(name)) && CompileProperties(context) &&
         context->AddStatement(new KcStmtInitDataSet(name)) && context->AddStatement(new KcStmtPopGlyphContext(name));
}

// ------------------------------------------------------------------ data form

KcDataFormNode::KcDataFormNode(KcDataLinkNode* link) : KcDataNode(IDS_DATA_FORM_NODE_NAME, link) {}

void KcDataFormNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kDataFormClass; }

void KcDataFormNode::Serialize(CArchive& ar) {
  KcDataNode::Serialize(ar);
  // The form adds only its version to the base record; the same call serves storing and loading.
  SerializeSceneVersion(ar, kDataFormVersion);
}

bool KcDataFormNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  // The run-time form's properties: shown and placed.
  auto* visible = new KcPropertyInfo("Visible", KcDataFormObj::VisibleDispId, KcSFBool(true), VT_BOOL);
  auto* position = new KcPropertyInfo("Position", KcDataFormObj::PositionDispId, SFVec2, VT_DISPATCH);
  infos->AddTail(visible);
  infos->AddTail(position);
  // The list keeps its own references, so the two local ones are given up.
  visible->Release();
  position->Release();
  return true;
}

// Ids are appended, leaving what the caller's array already holds. On failure nothing is added.
bool KcDataFormNode::GetEventIds(KcDispIDArray* ids) {
  CDWordArray dispIds;
  if (ids == nullptr || !KcDataFormObj::ClassObjectGetEventDispIds(dispIds)) return false;
  for (INT_PTR i = 0; i < dispIds.GetSize(); ++i) ids->Add(static_cast<LONG>(dispIds[i]));
  return true;
}

bool KcDataFormNode::GetEventName(LONG id, CString& name) { return KcDataFormObj::ClassObjectGetEventName(id, name); }

bool KcDataFormNode::GetEventParameters(LONG id, KcVariableDLP* parameters) {
  return KcDataFormObj::ClassObjectGetEventParams(id, parameters);
}

int KcDataFormNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  KcPropertyInfo* info = FindPropertyInfo(kFormLocationId);
  // The result is the number of descriptions added: 0 without a list or without a property of that
  // id, else 1.
  if (info == nullptr || infos == nullptr) return 0;
  infos->AddTail(info);
  return 1;
}

// Stores the point in inches, whatever unit the dimensions were given in.
bool KcDataFormNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return SetPointProperty(kFormLocationId, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

bool KcDataFormNode::Compile(KcCompileSceneContext* context) {
  // The mock-up uses neither link nor query, so outside run mode a form without a query can still
  // be compiled.
  if (!context->IsRunMode()) return CompileMockUp(context);
  if (!CompileDataLink(context)) return false;
  KcCGMethod* method = nullptr;
  KcEventMethodDLP* events = nullptr;
  if (!CompileTemplate(context, &method, &events)) return false;
  const bool created = context->AddStatement(new KcStmtCreateForm(GetObjectName(), GetQueryName(), method, events));
  method->Release();
  delete events;
  // Same order as for a data set: create, set the properties, initialise.
  return created && CompileProperties(context) && context->AddStatement(new KcStmtInitForm(GetObjectName()));
}

bool KcDataFormNode::CompileMockUp(KcCompileSceneContext* context) {
  KcWPoint location;
  GetLocation(&location);
  const CString stockName = LoadText(IDS_FORM_IMAGE_NAME);
  KcDrawingLevel* first = GetTemplate()->GetLevelAt(0);
  // The form's panel holds one cell with copies of the template's first
  // level, named after the form, and the form's picture last.
  auto panel = std::unique_ptr<KcPanelNode, void (*)(KcPanelNode*)>(new KcPanelNode(10),
                                                                     [](KcPanelNode* node) { node->Release(); });
  // The panel exists for this compile only. It is never put into the scene, and its deleter gives
  // up the reference on every return path.
  panel->SetName(GetName());
  panel->SetLocation(KcDimension(location.x), KcDimension(location.y));
  auto* cell = new KcTableCellNode;
  cell->SetName(GetName() + "_" + LoadText(cell->GetDefaultNameId()));
  KcDispIDArray fill;
  fill.Add(11);
  fill.Add(104);
  cell->SetBooleanPropertyByPath(fill, false);
  const bool placed = panel->AddChild(cell, nullptr);
  // From here on the panel's reference keeps the cell alive for the calls below. If the cell was
  // not placed, the function has to return before using it again.
  cell->Release();
  if (!placed) return false;
  // An empty or missing first level is accepted; the mock-up then holds just the picture.
  if (first != nullptr && !first->GetChildren().IsEmpty()) {
    KcDrawingNodeDLP copies;
    // Copies are used because the nodes are renamed and given a new parent below, which must not
    // happen to the template's own.
    if (!CopyNodeList(copies, first->GetChildren())) return false;
    KcDrawingNodeDLP all;
    KcGetAllChildNodes collector(&all);
    for (POSITION position = copies.GetHeadPosition(); position != nullptr;) copies.GetNext(position)->Accept(&collector);
    for (POSITION position = all.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = all.GetNext(position);
      // The prefix keeps nodes of different forms apart: Text1 in the form Form1 becomes
      // Form1_Text1. All names are changed before the copies enter the cell.
      node->SetName(GetName() + "_" + node->GetName());
    }
    for (POSITION position = copies.GetHeadPosition(); position != nullptr;)
      if (!cell->AddChild(copies.GetNext(position), nullptr)) return false;
  }
  auto* image = new KcImageNode;
  image->SetName(GetName() + "_" + LoadText(image->GetDefaultNameId()));
  // The studio's own picture: a resource of the world, not evaluated here.
  if (KcProperty* source = image->GetOrCreateProperty(KcPictureObj::PathDispId))
    source->SetValue(new KcStringPropValue(new KcSftnStockImage(new KcSftnConstant(stockName))));
  const bool added = cell->AddChild(image, nullptr);
  image->Release();
  // The statements go into the caller's context as those of an ordinary panel, and no form object
  // is created.
  return added && panel->Compile(context);
}
