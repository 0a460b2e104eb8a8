/*
 * Wraps a locator factory in a node and builds a graph around one such node, which the graph finds
 * among its children by a stored name. The graph creates a layout locator from the factory on
 * first need and asks it which of location, width, height and radius apply; property visibility,
 * setters and getters all go by that answer. Replacing or removing the locator therefore drops
 * both the layout locator and the property infos. Compiling gives a placeholder picture in design
 * mode, and in run mode the locator, the graph and its single data set, in that order.
 */
#include "client/korbench/nodes/graphs/locator_graph_node.h"

#include <cmath>

#include "axl/stmts/creation_stmts.h"
#include "axl/world/graph_obj.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "gpk/axes/drawing_locator.h"
#include "gpk/axes/locator_factory.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/exceptions.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr DWORD kLocatorClass = 50;
constexpr DWORD kLocatorGraphClass = 1001;
constexpr WORD kLocatorVersion = 0x0100;
constexpr WORD kLocatorGraphVersion = 0x0200;
constexpr WORD kLocatorGraphOldVersion = 0x0100;
constexpr LONG kGraphLocationId = KcLocatorGraphObj::LocationDispId;
constexpr LONG kGraphLocatorId = KcLocatorGraphObj::LocatorDispId;
constexpr LONG kGraphWidthId = KcLocatorGraphObj::PlotAreaWidthDispId;
constexpr LONG kGraphHeightId = KcLocatorGraphObj::PlotAreaHeightDispId;
constexpr LONG kGraphRadiusId = KcLocatorGraphObj::PlotAreaRadiusDispId;
constexpr int kUnknownType = -1;
// The size of a design picture whose graph gives none.
constexpr double kDefaultPictureSize = 2.0;

// Where a locator type puts the graph's location on its picture.
enum class Anchor { Centre, UpperMiddle, UpperLeft, LowerMiddle };

// The anchor ties the graph's stored location to its box. SetBounds goes from box to location and
// Compile from location to the picture's centre, so both must read an anchor the same way.
struct LocatorKind {
  int type;
  int imageItem;  // the item of the placeholder image list
  Anchor anchor;
};

constexpr LocatorKind kLocatorKinds[] = {
    {CLUSTER_LOCATOR, 1, Anchor::Centre},      {ORG_LOCATOR, 3, Anchor::UpperMiddle},
    {INHERITANCE_LOCATOR, 8, Anchor::UpperLeft}, {PIE_SLICE_LOCATOR, 2, Anchor::Centre},
    {TABLE_LOCATOR, 4, Anchor::UpperLeft},     {MATRIX_LOCATOR, 5, Anchor::UpperLeft},
    {HORIZON_LOCATOR, 6, Anchor::LowerMiddle}, {SPIRAL_LOCATOR, 7, Anchor::Centre},
};

LocatorKind KindOf(int type) {
  for (const LocatorKind& kind : kLocatorKinds)
    if (kind.type == type) return kind;
  // A type without a row, kUnknownType included, gets image item 0 and is placed by its centre.
  return {type, 0, Anchor::Centre};
}

// The error naming the graph; false.
bool ReportGraphError(KcCompileSceneContext* context, UINT formatId, const CString& name) {
  CString format;
  format.LoadString(formatId);
  CString text;
  text.Format(format, static_cast<const char*>(name));
  context->ReportError(text);
  return false;
}

// Clears rounding residue from box arithmetic: 3e-17 becomes 0, while 0.001 stays.
double Snapped(double value) { return std::fabs(value) < 1e-10 ? 0.0 : value; }

const KcBuiltInDLFactory* AsBuiltIn(const KcLocatorFactory* factory) {
  return dynamic_cast<const KcBuiltInDLFactory*>(factory);
}

}  // namespace

// ------------------------------------------------------------- locator node

KcLocatorNode::KcLocatorNode(KcLocatorFactory* factory) : m_factory(factory) {
  // The node holds its own reference to the factory, which the destructor gives back. Without a
  // factory the node gets no default name here.
  if (m_factory == nullptr) return;
  m_factory->AddRef();
  SetName(m_factory->GetDefaultName());
}

// The copy gets a clone of the factory, so that changing the settings of one node leaves the other
// alone. No AddRef is needed: the destructor releases the reference that came with the clone.
KcLocatorNode::KcLocatorNode(const KcLocatorNode& other)
    : KcLogicNode(other), m_factory(other.m_factory != nullptr ? other.m_factory->Clone() : nullptr) {}

KcLocatorNode::~KcLocatorNode() {
  if (m_factory != nullptr) m_factory->Release();
}

void KcLocatorNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kLocatorClass; }

// Gives kUnknownType both without a factory and for a factory that is not one of the built-in
// ones.
int KcLocatorNode::GetLocatorType() const {
  const KcBuiltInDLFactory* builtIn = AsBuiltIn(m_factory);
  return builtIn != nullptr ? builtIn->GetLocatorType() : kUnknownType;
}

bool KcLocatorNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  if (m_factory != nullptr) m_factory->GetPropertySet(infos);
  return true;
}

void KcLocatorNode::Serialize(CArchive& ar) {
  KcLogicNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kLocatorVersion;
    ar << m_factory;
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kLocatorVersion) AfxThrowUserException();
  // Read into a local first: if the archive throws, the member still holds the old factory and its
  // reference.
  KcLocatorFactory* factory = nullptr;
  ar >> factory;
  if (m_factory != nullptr) m_factory->Release();
  m_factory = factory;
  // The infos describe the old factory's properties and have to be built anew from the one just
  // read.
  FreePropertyInfos();
  // The type comes from the factory just stored, so this check can't be made before the
  // replacement.
  if (GetLocatorType() == MATRIX_LOCATOR) {
    SyncPropertyName(2);
    SyncPropertyName(3);
  }
}

// Fails without a factory. The property block follows the creation statement, since it sets
// properties on the object which that statement creates.
bool KcLocatorNode::Compile(KcCompileSceneContext* context) {
  if (m_factory == nullptr) return false;
  return context->AddStatement(new KcStmtCreateLocator(GetObjectName(), m_factory)) && CompileProperties(context);
}

// ------------------------------------------------------------ locator graph

KcLocatorGraphNode::KcLocatorGraphNode(const KcLocatorGraphNode& other)
    : KcGraphNode(other), m_locatorName(other.m_locatorName), m_lastBounds(other.m_lastBounds) {}

KcLocatorGraphNode::~KcLocatorGraphNode() {
  if (m_layoutLocator != nullptr) m_layoutLocator->Release();
}

// A source that is another kind of graph succeeds with the base part alone. Locator settings are
// copied only when both graphs have a locator; the target's old settings are cleared first, so
// none that the source lacks remains.
bool KcLocatorGraphNode::Assign(const KcDrawingNode* other) {
  if (!KcGraphNode::Assign(other)) return false;
  const auto* graph = dynamic_cast<const KcLocatorGraphNode*>(other);
  if (graph == nullptr) return true;
  KcLocatorNode* locator = GetLocatorNode();
  const KcLocatorNode* otherLocator = graph->GetLocatorNode();
  if (locator != nullptr && otherLocator != nullptr) {
    locator->RemoveAllProperties();
    if (!locator->CopyFrom(otherLocator)) return false;
  }
  m_lastBounds = graph->m_lastBounds;
  return true;
}

void KcLocatorGraphNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kLocatorGraphClass; }

void KcLocatorGraphNode::Serialize(CArchive& ar) {
  KcGraphNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kLocatorGraphVersion << m_locatorName;
    m_lastBounds.Serialize(ar);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kLocatorGraphVersion && version != kLocatorGraphOldVersion) ThrowSceneFormatError();
  korvane::ReadArchiveString(ar, m_locatorName);
  // The cached locator and the infos belong to the state before loading. They go before the
  // conversion below, which asks for the locator type, the location and the width of the loaded
  // graph.
  if (m_layoutLocator != nullptr) m_layoutLocator->Release();
  m_layoutLocator = nullptr;
  FreePropertyInfos();
  if (version == kLocatorGraphVersion) {
    m_lastBounds.Serialize(ar);
    return;
  }
  // The older record put a matrix graph's location at its centre.
  KcWPoint location;
  // Just x is converted: a location of x 5 with a width of 4 becomes x 3, the left edge, and y
  // stays. If the location or the width can't be read, the location is left as loaded.
  double width = 0;
  if (GetLocatorType() == MATRIX_LOCATOR && GetLocation(&location) && GetWidthValue(&width))
    SetLocation(KcDimension(location.x - width / 2), KcDimension(location.y));
}

// The link to the locator is its name alone, so m_locatorName has to follow each change of that
// child. Null when the name is empty, finds no child or finds a child of another class.
KcLocatorNode* KcLocatorGraphNode::GetLocatorNode() const {
  return m_locatorName.IsEmpty() ? nullptr : dynamic_cast<KcLocatorNode*>(FindChild(m_locatorName));
}

int KcLocatorGraphNode::GetLocatorType() const {
  const KcLocatorNode* locator = GetLocatorNode();
  return locator != nullptr ? locator->GetLocatorType() : kUnknownType;
}

CString KcLocatorGraphNode::GetLocatorTypeName() const {
  const KcLocatorNode* locator = GetLocatorNode();
  const KcBuiltInDLFactory* builtIn = locator != nullptr ? AsBuiltIn(locator->GetFactory()) : nullptr;
  return builtIn != nullptr ? CString(builtIn->szGetLocatorType()) : CString("!!! Unknown locator type!!!");
}

// Creates the locator once and keeps it; the graph owns it, and callers must not release it. While
// there is no locator node or factory the result is null, and the next call tries again.
KcLocator* KcLocatorGraphNode::GetLayoutLocator() const {
  if (m_layoutLocator != nullptr) return m_layoutLocator;
  const KcLocatorNode* locator = GetLocatorNode();
  if (locator != nullptr && locator->GetFactory() != nullptr)
    m_layoutLocator = locator->GetFactory()->CreateLocator(nullptr);
  return m_layoutLocator;
}

// Without a drawing locator the flags are 0, which means that none of the geometry properties is
// in use.
int KcLocatorGraphNode::GetGeometryFlags() const {
  const auto* drawing = dynamic_cast<const KcDrawingLocator*>(GetLayoutLocator());
  return drawing != nullptr ? drawing->GetPlotAreaFlags() : 0;
}

bool KcLocatorGraphNode::SetLocator(KcLocatorNode* locatorNode) {
  // A refused node leaves the present locator, its cached layout locator and the infos untouched.
  if (!AdoptNamedChild(locatorNode, m_locatorName)) return false;
  if (m_layoutLocator != nullptr) m_layoutLocator->Release();
  m_layoutLocator = nullptr;
  FreePropertyInfos();
  return true;
}

bool KcLocatorGraphNode::RemoveChild(KcDrawingNode* child) {
  // The name is taken before the removal, because the child may no longer exist once the base has
  // let go of it.
  const CString name = child != nullptr ? child->GetName() : CString();
  if (!KcGraphNode::RemoveChild(child)) return false;
  if (name == m_locatorName) {
    m_locatorName.Empty();
    if (m_layoutLocator != nullptr) m_layoutLocator->Release();
    m_layoutLocator = nullptr;
    FreePropertyInfos();
  }
  return true;
}

bool KcLocatorGraphNode::RemoveAllChildren() {
  KcGraphNode::RemoveAllChildren();
  m_locatorName.Empty();
  return true;
}

// Keeps the link alive through a rename; with the old name GetLocatorNode would no longer find the
// child.
void KcLocatorGraphNode::OnChildNameChanged(KcDrawingNode* child, const CString& oldName) {
  if (oldName == m_locatorName) m_locatorName = child->GetName();
  KcGraphNode::OnChildNameChanged(child, oldName);
}

bool KcLocatorGraphNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcLocatorGraphObj::GetPropertySet(infos);
  if (GetLayoutLocator() == nullptr) return true;
  // Each flag bit stands for one property: 1 location, 2 width, 4 height, 8 radius. Flags of 9
  // leave location and radius public and hide width and height. Without a layout locator the
  // method has returned above with nothing hidden.
  const int flags = GetGeometryFlags();
  const std::pair<LONG, int> kUses[] = {
      {kGraphLocationId, 1}, {kGraphWidthId, 2}, {kGraphHeightId, 4}, {kGraphRadiusId, 8}};
  for (const auto& [id, flag] : kUses)
    if (KcPropertyInfo* info = infos->FindInfo(id); info != nullptr && (flags & flag) == 0) info->SetPublic(false);
  return true;
}

// A top-level property belongs to the graph. One directly inside the locator group is passed on to
// the locator node, which really holds it; anything nested elsewhere or deeper gives null, with
// outInfo cleared beforehand.
KcPropertyBag* KcLocatorGraphNode::ResolvePath(KcPropertyInfo* info, KcPropertyInfo** outInfo) {
  KcPropertyInfo* parent = info != nullptr ? info->GetParent() : nullptr;
  if (parent == nullptr) return KcGraphNode::ResolvePath(info, outInfo);
  if (outInfo != nullptr) *outInfo = nullptr;
  KcLocatorNode* locator = GetLocatorNode();
  if (parent->GetDispId() != kGraphLocatorId || parent->GetParent() != nullptr || locator == nullptr) return nullptr;
  // The locator resolves a clone, since the given info has the graph's group as its parent. The
  // clone is needed for this call only and is released afterwards.
  KcPropertyInfo* copy = info->CloneDeep();
  KcPropertyBag* target = locator->ResolvePath(copy, outInfo);
  copy->Release();
  return target;
}

bool KcLocatorGraphNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  if (!KcGraphNode::GetPropertyInterfaces(prefix, interfaces)) return false;
  KcLocatorNode* locator = GetLocatorNode();
  KcPropertyInterface* own = interfaces->FindByOwner(this);
  KcPropertyInterface* settings = locator != nullptr ? interfaces->FindByOwner(locator) : nullptr;
  KcPropertyInfo* group = own != nullptr ? own->GetPropertyInfos().FindInfo(kGraphLocatorId) : nullptr;
  if (group != nullptr && settings != nullptr) {
    // The group's own members give way to those that the locator publishes, without the entries of
    // id -1. They are cloned because the interface they come from is deleted below.
    group->RemoveAllChildren();
    for (POSITION position = settings->GetPropertyInfos().GetHeadPosition(); position != nullptr;) {
      const KcPropertyInfo* member = settings->GetPropertyInfos().GetNext(position);
      if (member->GetDispId() == -1) continue;
      KcPropertyInfo* copy = member->CloneDeep();
      group->AddChild(copy);
      copy->Release();
    }
  }
  if (settings != nullptr) {
    // Taken off the list before it is deleted, or the list would keep a dangling pointer. This
    // also happens when the graph has no group to fill, so the locator never shows up as an owner
    // of its own.
    interfaces->TPtrList<KcPropertyInterface>::Remove(settings);
    delete settings;
  }
  return true;
}

// The count does not depend on the list: a null list still gets 1 when the locator uses a
// location.
int KcLocatorGraphNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  if (!UsesLocation()) return 0;
  if (infos != nullptr) infos->AddTail(FindPropertyInfo(kGraphLocationId));
  return 1;
}

bool KcLocatorGraphNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  KcPropertyInfo* info = UsesLocation() ? FindPropertyInfo(kGraphLocationId) : nullptr;
  return info != nullptr && SetPointPropertyByInfo(info, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

// The common gate of the width, height and radius setters: an extent that the locator does not use
// is refused without a write.
bool KcLocatorGraphNode::SetNumberValue(LONG id, bool used, double number) {
  KcPropertyInfo* info = used ? FindPropertyInfo(id) : nullptr;
  return info != nullptr && SetNumberPropertyByInfo(info, number) != nullptr;
}

bool KcLocatorGraphNode::SetWidth(const KcDimension& width) {
  return SetNumberValue(kGraphWidthId, UsesWidth(), width.Inches());
}

bool KcLocatorGraphNode::SetHeight(const KcDimension& height) {
  return SetNumberValue(kGraphHeightId, UsesHeight(), height.Inches());
}

bool KcLocatorGraphNode::SetRadius(const KcDimension& radius) {
  return SetNumberValue(kGraphRadiusId, UsesRadius(), radius.Inches());
}

// A null value pointer just asks whether a number can be read. On failure the caller's variable
// keeps what it had, which Compile relies on for its default sizes.
bool KcLocatorGraphNode::GetNumberValue(LONG id, bool used, double* value) {
  KcFieldVariant field;
  double number = 0;
  if (!used || !GetPropertyField(id, &field) || !field.GetFloat(number)) return false;
  if (value != nullptr) *value = number;
  return true;
}

bool KcLocatorGraphNode::GetWidthValue(double* value) { return GetNumberValue(kGraphWidthId, UsesWidth(), value); }

bool KcLocatorGraphNode::GetHeightValue(double* value) { return GetNumberValue(kGraphHeightId, UsesHeight(), value); }

bool KcLocatorGraphNode::GetRadiusValue(double* value) { return GetNumberValue(kGraphRadiusId, UsesRadius(), value); }

bool KcLocatorGraphNode::SetBounds(const KcWBox& box) {
  const double middleX = (box.left() + box.right()) / 2;
  const double middleY = (box.lower() + box.upper()) / 2;
  // A round graph takes its radius from the box's width alone: a box 4 wide and 3 high gives a
  // radius of 2 around the box's middle.
  if (SizesByRadius()) {
    if (!SetRadius(KcDimension(box.width() / 2))) return false;
    SetLocation(KcDimension(middleX), KcDimension(middleY));
  } else {
    double x = middleX;
    double y = middleY;
    // For a box of x 1..5 and y 2..4 the location is (3, 3) for Centre, (3, 4) for UpperMiddle,
    // (1, 4) for UpperLeft and (3, 2) for LowerMiddle.
    switch (KindOf(GetLocatorType()).anchor) {
      case Anchor::Centre: break;
      case Anchor::UpperMiddle: y = box.upper(); break;
      case Anchor::UpperLeft:
        x = box.left();
        y = box.upper();
        break;
      case Anchor::LowerMiddle: y = box.lower(); break;
    }
    // The results are not checked, because a locator may use just some of these properties and the
    // setters refuse the rest.
    SetWidth(KcDimension(box.width()));
    SetHeight(KcDimension(box.height()));
    SetLocation(KcDimension(Snapped(x)), KcDimension(Snapped(y)));
  }
  // Remembered for the design picture, which prefers these bounds to the width and height
  // properties.
  m_lastBounds = box;
  return true;
}

bool KcLocatorGraphNode::Compile(KcCompileSceneContext* context) {
  // A named local, so that the scope lasts until the method returns, by whichever path.
  const KcGraphNodeScope inGraph(context, this);
  const CString name = GetObjectName();
  KcLocatorNode* locator = GetLocatorNode();
  if (!context->IsRunMode()) {
    // The picture of the locator's kind, placed and sized like the graph.
    const LocatorKind kind = KindOf(GetLocatorType());
    KcWPoint location(0, 0);
    if (!GetLocation(&location)) location = KcWPoint(0, 0);
    double width = m_lastBounds.width();
    double height = m_lastBounds.height();
    // The size comes from the last bounds, else from the property, else from the default. A
    // readable radius then overrides both, giving a square of twice the radius.
    if (width == 0 && !GetWidthValue(&width)) width = kDefaultPictureSize;
    if (height == 0 && !GetHeightValue(&height)) height = kDefaultPictureSize;
    double radius = 0;
    if (SizesByRadius() && GetRadiusValue(&radius)) width = height = 2 * radius;
    // Reverses the anchoring of SetBounds: an UpperLeft location of (1, 4) with width 4 and height
    // 2 gives the centre (3, 3).
    KcWPoint centre = location;
    if (kind.anchor == Anchor::UpperLeft) centre.x += width / 2;
    if (kind.anchor == Anchor::UpperLeft || kind.anchor == Anchor::UpperMiddle) centre.y -= height / 2;
    if (kind.anchor == Anchor::LowerMiddle) centre.y += height / 2;
    KcMultiString images;
    CString list;
    list.LoadString(IDS_LOCATOR_GRAPH_IMAGES);
    images.SetString(list);
    const CString image = kind.imageItem < images.GetSize() ? images.GetAt(kind.imageItem) : CString();
    context->EnsureStatementList();
    return CompilePlaceholder(context->GetStatements(), image, centre, true, width, height);
  }
  if (locator == nullptr) return ReportGraphError(context, IDS_LOCATOR_GRAPH_NO_LOCATOR, GetName());
  // The locator goes first because the graph's creation statement refers to it by its object name.
  // The chain stops at the first step that fails.
  if (!locator->Compile(context) ||
      !context->AddStatement(new KcStmtCreateLocatorGraph(name, locator->GetObjectName())) ||
      !CompileProperties(context) || !context->AddStatement(new KcStmtInitGraph(name)))
    return false;
  KcDrawingNodeDLP dataSets;
  // Exactly one data set is required; none or several end in the error. The test also guarantees
  // that GetHead below has an element.
  if (GetDataSetNodes(&dataSets) != 1) return ReportGraphError(context, IDS_LOCATOR_GRAPH_DATA_SETS, GetName());
  if (!dataSets.GetHead()->Compile(context)) return false;
  // Completing comes last, after the data set has compiled into the graph that was initialised
  // above.
  return context->AddStatement(new KcStmtCompleteGraph());
}
