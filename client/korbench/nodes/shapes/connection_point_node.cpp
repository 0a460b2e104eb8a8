/*
 * Makes one class serve as a simple connection point and as three kinds of connector, with m_kind
 * (23 to 26) choosing the property set, the dispatch ids and the grips. A connector's end is its
 * location property and its start is m_endPoint; SetLocation shifts both together. Its ends may
 * also name other nodes, through properties whose ids depend on the kind. Compile checks those
 * names against the level, adds simple points for the ends that need them, and lets a marked copy
 * of the connector refer to them.
 */
#include "client/korbench/nodes/shapes/connection_point_node.h"

#include "axl/functions/owned_list.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/scene/scene_format_error.h"
#include "client/korbench/formula/calculation_context.h"
#include "axl/functions/string_functions.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/props/field_variant.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr DWORD kConnectionPointClass = 43;
constexpr WORD kConnPtVersion = 0x0103;
constexpr WORD kConnPtFlatPenVersion = 0x0102;
constexpr WORD kConnPtNoEndPointVersion = 0x0101;
constexpr WORD kConnPtPercentVersion = 0x0100;
constexpr UINT kSimplePoint = 23;
constexpr UINT kStraight = 24;
constexpr LONG kConnPtLocationId = 1;
constexpr LONG kConnectorPenGroup = 20;
// The grips of a connector: its start, its end and a move handle.
constexpr UINT kStartGrip = 8;
constexpr UINT kEndGrip = 9;
constexpr UINT kMoveGrip = 10;

UINT ConnPtNameId(UINT kind) {
  switch (kind) {
    case 23: return IDS_CONN_PT_NODE_NAME;
    case 24: return IDS_STRAIGHT_CONNECTOR_NODE_NAME;
    case 25: return IDS_ELBOW_CONNECTOR_NODE_NAME;
    case 26: return IDS_CURVED_CONNECTOR_NODE_NAME;
    default: return 0;
  }
}

// The names derived from a connector's object name.
const char* const kDerivedPrefixes[] = {"_From", "_To", "_Link"};

// Whether the scene is the row template of a data node.
bool IsDataTemplateScene(KcDrawing* drawing) {
  // A scene of the project's own list is none, and is not looked for among
  // the data nodes of every scene.
  if (drawing == nullptr || drawing->IsProjectDrawing()) return false;
  KcDataNode* data = drawing->GetParentDataSet();
  return data != nullptr && data->IsDataTemplate();
}

}  // namespace

KcConnectionPointNode::KcConnectionPointNode(UINT kind) : KcGroupNode(ConnPtNameId(kind)), m_kind(kind) {}

KcConnectionPointNode& KcConnectionPointNode::operator=(const KcConnectionPointNode& other) {
  // Without this test a self-assignment would remove the children and properties it is about to
  // copy.
  if (this == &other) return *this;
  RemoveAllChildren();
  RemoveAllProperties();
  CopyFrom(&other);
  for (POSITION position = other.GetChildren().GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* copy = other.GetChildren().GetNext(position)->Clone();
    if (copy == nullptr) continue;
    AddChild(copy);
    copy->Release();
  }
  m_kind = other.m_kind;
  m_endPoint = other.m_endPoint;
  // The cached descriptions belong to the old kind and must go once m_kind has changed.
  // m_generated is left as it was.
  FreePropertyInfos();
  return *this;
}

void KcConnectionPointNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kConnectionPointClass; }

CString KcConnectionPointNode::GetClassName() const {
  return KcGlyph::getGlyphTypeName(static_cast<KeGlyphType>(m_kind));
}

bool KcConnectionPointNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  switch (m_kind) {
    case 23: KcSimpleConnPtObj::GetPropertySet(infos); return true;
    case 24: KcStraightCPObj::GetPropertySet(infos); return true;
    case 25: KcRightAngleCPObj::GetPropertySet(infos); return true;
    case 26: KcSplineCPObj::GetPropertySet(infos); return true;
    default: return false;
  }
}

void KcConnectionPointNode::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  if (ar.IsStoring()) {
    // Records are written in the newest layout: version, kind as 32 bits, then the start point.
    // The reading branch must take them in the same order.
    ar << kConnPtVersion << static_cast<uint32_t>(m_kind);
    m_endPoint.Serialize(ar);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  // Versions 0x0100 to 0x0103 are accepted, and the upgrades below add up: a straight connector of
  // 0x0100 goes through all three, one of 0x0102 through the pen's alone, one of 0x0103 through
  // none.
  if (version < kConnPtPercentVersion || version > kConnPtVersion) ThrowSceneFormatError();
  uint32_t kind = 0;
  ar >> kind;
  m_kind = kind;
  // The record's kind can differ from the one given at construction, so descriptions built for
  // that one are dropped before properties are looked up.
  FreePropertyInfos();
  if (version == kConnPtPercentVersion && m_kind == kStraight) {
    if (const KcProperty* old = FindPropertyById(5); old != nullptr && old->GetType() == PropertyNumber)
      MovePercentProperty(5, 6);
  }
  if (version <= kConnPtNoEndPointVersion) {
    // These records hold no start, so one is derived from the end: a location of (5, 3) gives the
    // start (3, 5).
    KcWPoint location(0, 0);
    GetLocation(&location);
    m_endPoint = KcWPoint(location.x - 2, location.y + 2);
  } else {
    m_endPoint.Serialize(ar);
  }
  if (version <= kConnPtFlatPenVersion) {
    // The pen once lay flat: colour, line style, width.
    if (m_kind == kStraight)
      MoveIntoLineStyleGroup(2, 4, 3, kConnectorPenGroup);
    else if (m_kind == 25 || m_kind == 26)
      MoveIntoLineStyleGroup(4, 6, 5, kConnectorPenGroup);
  }
}

bool KcConnectionPointNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  if (!KcGroupNode::GetPropertyInterfaces(prefix, interfaces)) return false;
  LONG fromId = 0;
  LONG toId = 0;
  if (!GetFromNameId(&fromId) || !GetToNameId(&toId)) return true;
  KcPropertyInterface* entry = interfaces->FindByOwner(this);
  if (entry == nullptr) return true;
  // Inside a data node's row template the end names are hidden and the location is shown;
  // elsewhere it is the reverse. A node without a scene counts as elsewhere. For a straight
  // connector this switches ids 7 and 8 against id 1.
  const bool inScene = !IsDataTemplateScene(GetDrawing());
  CDWordArray locationIds;
  const bool oneLocation = GetLocationIds(locationIds) == 1;
  for (POSITION position = entry->GetPropertyInfos().GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = entry->GetPropertyInfos().GetNext(position);
    const LONG id = info->GetDispId();
    if (id == fromId || id == toId)
      info->SetPublic(inScene);
    else if (oneLocation && id == static_cast<LONG>(locationIds[0]))
      info->SetPublic(!inScene);
  }
  return true;
}

bool KcConnectionPointNode::CanAddChild(KcDrawingNode* node) const {
  return node != nullptr && node->IsShape() && m_kind != kSimplePoint;
}

bool KcConnectionPointNode::InsertChild(KcDrawingNode* node, KcDrawingNode* before) {
  return CanAddChild(node) && AddChild(node, before);
}

// A node named "Wire1" also lists "_FromWire1", "_ToWire1" and "_LinkWire1". Compile gives the
// first two to the points it generates, and MatchesName answers to the same set, so the prefixes
// must agree in all three places.
void KcConnectionPointNode::AppendName(CStringArray& names) const {
  const CString name = GetObjectName();
  names.Add(name);
  for (const char* prefix : kDerivedPrefixes) names.Add(CString(prefix) + name);
}

bool KcConnectionPointNode::MatchesName(const CString& name) const {
  const CString own = GetObjectName();
  if (own.CompareNoCase(name) == 0) return true;
  for (const char* prefix : kDerivedPrefixes)
    if ((CString(prefix) + own).CompareNoCase(name) == 0) return true;
  return false;
}

// ------------------------------------------------------------------ geometry

int KcConnectionPointNode::GetLocationIds(CDWordArray& ids) const {
  if (m_kind < 23 || m_kind > 26) return 0;
  ids.Add(kConnPtLocationId);
  return 1;
}

// Returns -1 when the descriptions or the location's entry cannot be had, which callers comparing
// with 1 treat as no single location. With a null list it just counts.
int KcConnectionPointNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  CDWordArray ids;
  const int count = GetLocationIds(ids);
  if (count == 0) return 0;
  if (GetPropertyInfos() == nullptr) return -1;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    KcPropertyInfo* info = FindPropertyInfo(static_cast<LONG>(ids[i]));
    if (info == nullptr) return -1;
    if (infos != nullptr) infos->AddTail(info);
  }
  return count;
}

bool KcConnectionPointNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  CDWordArray ids;
  if (GetLocationIds(ids) != 1) return false;
  const KcWPoint target(x.Inches(), y.Inches());
  KcWPoint old(0, 0);
  // The old location has to be read before the property is written, or the shift would come out as
  // zero. Moving from (4, 4) to (5, 4) takes a start of (2, 6) to (3, 6).
  const bool located = GetLocation(&old);
  if (SetPointProperty(kConnPtLocationId, target) == nullptr) return false;
  // The start keeps its place relative to the end.
  if (located) m_endPoint += KcWPoint(target.x - old.x, target.y - old.y);
  return true;
}

bool KcConnectionPointNode::GetStartPoint(KcWPoint* point) {
  if (!IsConnector() || point == nullptr) return false;
  *point = m_endPoint;
  return true;
}

bool KcConnectionPointNode::GetEndPoint(KcWPoint* point) {
  if (!IsConnector() || point == nullptr) return false;
  if (!GetLocation(point)) *point = KcWPoint(0, 0);
  return true;
}

bool KcConnectionPointNode::SetStartPoint(const KcWPoint& point) {
  if (!IsConnector()) return false;
  m_endPoint = point;
  return true;
}

// Moves the end alone; unlike SetLocation it leaves the start in place.
bool KcConnectionPointNode::SetEndPoint(const KcWPoint& point) {
  return IsConnector() && SetPointProperty(kConnPtLocationId, point) != nullptr;
}

void KcConnectionPointNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  auto* graphic = dynamic_cast<KcGraphicObj*>(glyph);
  if (grips == nullptr || graphic == nullptr) return;
  if (m_kind < 23 || m_kind > 26) {
    KcGroupNode::CreateGrips(view, grips, glyph);
    return;
  }
  auto add = [&](UINT kind, const KcWPoint& point) {
    auto* grip = new KcGrip(view, this, kind, point);
    grips->AddTail(grip);
    grip->Release();
  };
  KcWBox box;
  graphic->GetFullBoundingBox(&box, false);
  if (m_kind == kSimplePoint) {
    add(kMoveGrip, box.center());
    return;
  }
  // A visible link: its route brought up to date on the canvas (its ends
  // may have moved since it was last drawn), then a grip on every point.
  auto* connector = dynamic_cast<KcConnectionPointObj*>(glyph);
  KcLinkObj* link = connector != nullptr ? connector->GetLink() : nullptr;
  if (link != nullptr && link->Visible() && link->IsDrawable())
    link->PlotLine(link->GetCanvas() != nullptr ? link->GetCanvas() : graphic->GetCanvas());
  KcCPointArray route;
  if (link != nullptr && link->Visible() && link->GetClientPoints(route) != 0 && route.GetSize() > 1) {
    for (INT_PTR i = 0; i < route.GetSize(); ++i) {
      KcWPoint world;
      // A point that cannot be converted gets no grip, but its index still counts, so the others
      // keep their roles: of four points, 0 is the start, 1 and 2 are move handles and 3 is the
      // end.
      if (!view->DeviceToWorld(route[i], &world)) continue;
      add(i == 0 ? kStartGrip : i == route.GetSize() - 1 ? kEndGrip : kMoveGrip, world);
    }
    return;
  }
  // On an empty box the start, middle and end grips would lie on top of one another, so one move
  // handle stands for them.
  if (box.width() == 0 && box.height() == 0) {
    add(kMoveGrip, box.center());
    return;
  }
  add(kStartGrip, KcWPoint(box.left(), box.upper()));
  add(kMoveGrip, box.center());
  add(kEndGrip, KcWPoint(box.right(), box.lower()));
}

// ------------------------------------------------------------------ the ends

bool KcConnectionPointNode::GetFromNameId(LONG* id) const {
  // The end name ids differ by kind: 7 and 8 for straight, 9 and 10 for elbow, 8 and 9 for curved.
  // A found of 0 means the kind has none, and the caller's id is then left untouched.
  const LONG found = m_kind == 24 ? 7 : m_kind == 25 ? 9 : m_kind == 26 ? 8 : 0;
  if (found != 0 && id != nullptr) *id = found;
  return found != 0;
}

bool KcConnectionPointNode::GetToNameId(LONG* id) const {
  const LONG found = m_kind == 24 ? 8 : m_kind == 25 ? 10 : m_kind == 26 ? 9 : 0;
  if (found != 0 && id != nullptr) *id = found;
  return found != 0;
}

// Only kinds 25 and 26 have attach points, at ids 2 and 3; for the others the setters below fail
// without writing.
bool KcConnectionPointNode::GetFromAttachId(LONG* id) const {
  if (m_kind != 25 && m_kind != 26) return false;
  if (id != nullptr) *id = 2;
  return true;
}

bool KcConnectionPointNode::GetToAttachId(LONG* id) const {
  if (m_kind != 25 && m_kind != 26) return false;
  if (id != nullptr) *id = 3;
  return true;
}

bool KcConnectionPointNode::SetFromAttachPoint(int attach) {
  LONG id = 0;
  return GetFromAttachId(&id) && SetNumberProperty(id, attach) != nullptr;
}

bool KcConnectionPointNode::SetToAttachPoint(int attach) {
  LONG id = 0;
  return GetToAttachId(&id) && SetNumberProperty(id, attach) != nullptr;
}

bool KcConnectionPointNode::SetEndName(bool from, const CString& name) {
  LONG id = 0;
  if (!(from ? GetFromNameId(&id) : GetToNameId(&id))) return false;
  KcProperty* property = GetOrCreateProperty(id);
  return property != nullptr && property->SetValueText(name);
}

bool KcConnectionPointNode::SetFromName(const CString& name) { return SetEndName(true, name); }
bool KcConnectionPointNode::SetToName(const CString& name) { return SetEndName(false, name); }

// False means the kind has no such name or none was set. True with resolved false means the
// property is there but its value could not be worked out now, and name is then empty;
// NeedsGeneratedEnd treats the two cases differently.
bool KcConnectionPointNode::GetEndName(bool from, CString* name, bool* resolved) {
  LONG id = 0;
  if (!(from ? GetFromNameId(&id) : GetToNameId(&id))) return false;
  const KcProperty* property = FindPropertyById(id);
  if (property == nullptr) return false;
  CString text;
  bool evaluated = false;
  const KcPropertyValue* value = property->GetValue();
  const auto* function = value != nullptr ? dynamic_cast<const KcSftn*>(value->GetFunction()) : nullptr;
  if (function != nullptr && function->IsConstant()) {
    KcCalculationContext context;
    // Errors are silenced, yet their count is still tested, so a failed evaluation cannot pass for
    // a resolved empty name.
    context.SetReportErrors(false);
    evaluated = function->ComputeFor(&context, &text, SFString) && context.GetErrorCount() == 0;
    if (!evaluated) text.Empty();
  }
  if (name != nullptr) *name = text;
  if (resolved != nullptr) *resolved = evaluated;
  return true;
}

bool KcConnectionPointNode::GetFromName(CString* name, bool* resolved) { return GetEndName(true, name, resolved); }
bool KcConnectionPointNode::GetToName(CString* name, bool* resolved) { return GetEndName(false, name, resolved); }

// ------------------------------------------------------------------ compile

bool KcConnectionPointNode::CompileComposite(KcCompileSceneContext* context) {
  return KcGroupNode::CreateStatement(context) && CompileProperties(context);
}

// An end needs a point when it has no name, or a name that is empty or matches nothing in the
// level. A name that cannot be resolved needs one in design mode, while in run mode the connector
// keeps its own formula.
bool KcConnectionPointNode::NeedsGeneratedEnd(bool from, bool runMode, const KcDrawingNodeDLP& levelNodes) {
  CString name;
  bool resolved = true;
  if (!GetEndName(from, &name, &resolved)) return true;
  if (!resolved) return !runMode;
  return name.IsEmpty() || levelNodes.FindByProperty(name, false) == nullptr;
}

// The point goes through Compile as a simple point, so it becomes a composite in run mode and a
// placeholder picture in design mode.
bool KcConnectionPointNode::CompileGeneratedEnd(KcCompileSceneContext* context, const CString& name,
                                                const KcWPoint& point) {
  auto* end = new KcConnectionPointNode(kSimplePoint);
  end->SetName(name);
  end->SetPointProperty(kConnPtLocationId, point);
  const bool compiled = end->Compile(context);
  end->Release();
  return compiled;
}

// A connector compiles with two ends: an end that names nothing in its
// level gets a connection point of its own, compiled first, and a working
// copy of the connector names it.
bool KcConnectionPointNode::Compile(KcCompileSceneContext* context) {
  // The working copy made below leaves here. Without this exit it would find its ends missing from
  // the level again, as the generated points are compiled but do not join the scene, and would go
  // on copying itself.
  if (m_generated) return CompileComposite(context);
  const bool runMode = context->GetRunMode() != 0;
  KcWPoint location(0, 0);
  if (!GetLocation(&location)) location = KcWPoint(0, 0);
  if (m_kind == kSimplePoint) {
    if (runMode) return CompileComposite(context);
    CString image;
    image.LoadString(IDS_CONN_PT_IMAGE_NAME);
    context->EnsureStatementList();
    return CompilePlaceholder(context->GetStatements(), image, location, true, 2, 2);
  }
  // Both stay true when no level is found and in the design view of a row template, so both ends
  // are then generated.
  bool needFrom = true;
  bool needTo = true;
  // The level being compiled is this connector's; only a compile outside a
  // level's (a node compiled alone) searches the project for it.
  KcDrawing* drawing = nullptr;
  KcDrawingLevel* level = context->GetCurrentLevel();
  if (level != nullptr && level->GetDrawing() != nullptr)
    drawing = level->GetDrawing();
  else
    level = GetLevel(&drawing);
  if (level != nullptr && drawing != nullptr) {
    if (IsDataTemplateScene(drawing)) {
      if (runMode) return CompileComposite(context);
    } else {
      needFrom = NeedsGeneratedEnd(true, runMode, level->GetChildren());
      needTo = NeedsGeneratedEnd(false, runMode, level->GetChildren());
      if (!needFrom && !needTo) return CompileComposite(context);
    }
  }
  // Setting the end names on a copy leaves the connector's stored properties as they were.
  auto* copy = new KcConnectionPointNode(*this);
  copy->m_generated = true;
  const CString name = GetObjectName();
  bool ends = true;
  if (needFrom) {
    const CString endName = CString("_From") + name;
    // Connector "Wire1" gets "_FromWire1" at m_endPoint and, further down, "_ToWire1" at its
    // location. The first failure clears ends, which skips the remaining steps and the final
    // compile.
    ends = CompileGeneratedEnd(context, endName, m_endPoint) && copy->SetFromName(endName);
  }
  if (ends && needTo) {
    const CString endName = CString("_To") + name;
    ends = CompileGeneratedEnd(context, endName, location) && copy->SetToName(endName);
  }
  const bool compiled = ends && copy->Compile(context);
  copy->Release();
  return compiled;
}
