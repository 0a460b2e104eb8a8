/*
 * Wraps a control factory as a scene node: the factory supplies the property ids, event ids and
 * control type, and the node turns them into geometry, font formatting, a stored record and create
 * statements. Geometry and format calls ask the factory for a property id and then go through the
 * inherited property functions, so a control without that property just refuses. An optional data
 * link ties the control to one query; it is derived again from the property formulas whenever a
 * property changes, and it is compiled and bound in run mode only. The factory and the link are
 * counted references that the node releases when it is destroyed.
 */
#include "client/korbench/nodes/shapes/control_node.h"

#include <cmath>

#include "axl/functions/point_functions.h"
#include "axl/stmts/context_stmts.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/data_stmts.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/formula/control_query_visitor.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/node_geometry.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "client/korbench/shell/output_sink.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {

// The class number GetClass reports for this node.
constexpr DWORD kControlClass = 65;
// The version written today. Raise it with every change of the record and keep a reading branch in
// Serialize for the older ones.
constexpr WORD kControlVersion = 0x0103;
constexpr WORD kControlFileFormat = 0x0100;
constexpr WORD kControlFlatFonts = 0x0101;
constexpr WORD kControlWithoutLink = 0x0102;

// One row per built-in type: the class name, the string id used for the default node name, and
// whether a context statement is also wanted outside run mode.
struct ControlType {
  const char* className;
  UINT nameId;
  bool designContext;
};

// Types 0 to 34.
constexpr ControlType kTypes[] = {
    {"WebBrowser", 18101, false},   {"RichText", 18100, true},     {"ActiveMovie", 18102, false},
    {"TextBox", 18103, true},       {"CheckBox", 18104, true},     {"OptionButton", 18105, true},
    {"Button", 18106, true},        {"HorzSlider", 18107, true},   {"VertSlider", 18108, true},
    {"ComboBox", 18098, true},      {"ListBox", 18099, true},      {"Pie3D", 300, false},
    {"Pie3DSmooth", 301, false},    {"Torus3D", 302, false},       {"Bar3D", 303, false},
    {"Column3D", 304, false},       {"Oblique3D", 305, false},     {"Area3D", 306, false},
    {"Ribbon3D", 307, false},       {"Surface3D", 308, false},     {"Point3D", 309, false},
    {"Text3D", 320, false},         {"Clock3D", 321, false},       {"Legend3D", 322, false},
    {"Bubble3D", 310, false},       {"StackBar3D", 311, false},    {"StackLine3D", 313, false},
    {"StackArea3D", 314, false},    {"Stock3D", 315, false},       {"FloatBar3D", 316, false},
    {"Radar3D", 317, false},        {"Polar3D", 318, false},       {"Shmoo3D", 319, false},
    {"StackColumn3D", 312, false},  {"AnimatedGIF", 18172, false},
};

// The type number is the index into the table, so the rows must keep their order: StackColumn3D
// stays at 33 although its name id 312 would sort earlier. A number outside 0 to 34 gives null,
// which callers must test.
const ControlType* TypeRow(int type) {
  return type >= 0 && type < static_cast<int>(sizeof kTypes / sizeof kTypes[0]) ? &kTypes[type] : nullptr;
}

// A property inside a group is addressed by two ids, the group first and then the member.
KcDispIDArray Path(LONG group, LONG member) {
  KcDispIDArray path;
  path.Add(group);
  path.Add(member);
  return path;
}

// The layout of the time of version 0x0101: a property keyed by number and
// six flat font properties moved into the font group.
void ConvertFlatFonts(KcControlNode* node, KeControlType type) {
  // The font ids have gaps (no 9 in the first set, no 11 or 15 in the second), so each set is
  // listed in full and cannot be computed from its first id. Types other than these three return
  // before anything is touched.
  LONG keyed = -1;
  LONG group = -1;
  LONG flat[6] = {};
  if (type == WebBrowserObj || type == RichTextObj) {
    keyed = 4;
    group = 14;
    const LONG ids[] = {7, 8, 10, 11, 12, 13};
    std::copy(std::begin(ids), std::end(ids), flat);
  } else if (type == ActiveMovieObj) {
    keyed = 6;
    group = 17;
    const LONG ids[] = {9, 10, 12, 13, 14, 16};
    std::copy(std::begin(ids), std::end(ids), flat);
  } else {
    return;
  }
  node->SyncPropertyName(keyed);
  node->MoveIntoFontGroup(flat[0], flat[1], flat[2], flat[3], flat[4], flat[5], group);
}

}  // namespace

// The caller keeps its own reference to the factory, as the node adds one. A null factory gives a
// node without properties that does not compile; reading a record can fill it in later.
KcControlNode::KcControlNode(KcControlFactory* factory) : KcShapeNode(0u), m_factory(factory) {
  if (m_factory == nullptr) return;
  m_factory->AddRef();
  CString token;
  if (m_factory->GetDefaultToken(token)) SetName(token);
  KeControlType type;
  if (GetBuiltInType(&type)) SetNameFromControlType(type);
}

// The copy gets a factory of its own from Clone, whose reference is taken over without an AddRef,
// unlike in the constructor above.
KcControlNode::KcControlNode(const KcControlNode& other)
    : KcShapeNode(other), m_factory(other.m_factory != nullptr ? other.m_factory->Clone() : nullptr) {
  if (other.m_dataLink != nullptr) {
    auto* link = static_cast<KcDataLinkNode*>(other.m_dataLink->Clone());
    if (link == nullptr) AfxThrowMemoryException();
    SetDataLink(link);
    // Gives up the reference that Clone returned; the one held through m_dataLink is released by
    // the destructor.
    link->Release();
  }
}

KcControlNode::~KcControlNode() {
  if (m_dataLink != nullptr) m_dataLink->Release();
  if (m_factory != nullptr) m_factory->Release();
}

void KcControlNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kControlClass; }

// On false the output is left unset, so callers must test the result before they use the type. The
// pointer may be null when only the answer matters.
bool KcControlNode::GetBuiltInType(KeControlType* type) const {
  if (m_factory == nullptr || !m_factory->IsBuiltIn()) return false;
  if (type != nullptr) *type = m_factory->GetControlType();
  return true;
}

// Empty without a factory, for a factory that is not built in, and for a type outside the table.
CString KcControlNode::GetClassName() const {
  KeControlType type;
  const ControlType* row = GetBuiltInType(&type) ? TypeRow(type) : nullptr;
  return row != nullptr ? CString(row->className) : CString();
}

void KcControlNode::SetNameFromControlType(KeControlType type) {
  if (const ControlType* row = TypeRow(type)) SetDefaultNameId(row->nameId, true);
}

// Tells whether the location property is the centre of the control or its upper left corner.
// Built-in types between ActiveMovieObj and Pie3DObj, and controls that are not built in, use the
// corner. The test relies on the order of the enumeration, so a type inserted there changes sides
// silently.
bool KcControlNode::IsCentred() const {
  KeControlType type;
  return GetBuiltInType(&type) && (type <= ActiveMovieObj || type >= Pie3DObj);
}

// Takes the factory getter as a member pointer so that the null check sits in one place. Callers
// read a negative id as a property the control does not have.
LONG KcControlNode::PropId(LONG (KcControlFactory::*id)()) const {
  return m_factory != nullptr ? (m_factory->*id)() : -1;
}

bool KcControlNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  return infos != nullptr && m_factory != nullptr && m_factory->GetPropertySet(infos);
}

// Appends to the caller's array without clearing it; on failure nothing is added.
bool KcControlNode::GetEventIds(KcDispIDArray* ids) {
  CDWordArray dispIds;
  if (ids == nullptr || m_factory == nullptr || !m_factory->GetEventDispIds(dispIds)) return false;
  for (INT_PTR i = 0; i < dispIds.GetSize(); ++i) ids->Add(static_cast<LONG>(dispIds[i]));
  return true;
}

bool KcControlNode::GetEventName(LONG id, CString& name) {
  return m_factory != nullptr && m_factory->GetEventName(id, name);
}

bool KcControlNode::GetEventParameters(LONG id, KcVariableDLP* parameters) {
  return m_factory != nullptr && m_factory->GetEventParams(id, parameters);
}

// ------------------------------------------------------------------ the link

void KcControlNode::SetDataLink(KcDataLinkNode* link) { HoldDataLink(m_dataLink, link, this); }

// An empty name drops the link. Otherwise an existing link is kept and pointed at the new query,
// unless it asks to be replaced; then it is dropped first so that a new one is made below.
void KcControlNode::SetDataLinkQuery(const CString& name) {
  if (name.IsEmpty()) {
    SetDataLink(nullptr);
    return;
  }
  if (m_dataLink != nullptr && m_dataLink->NeedsReplacement()) SetDataLink(nullptr);
  if (m_dataLink == nullptr) {
    auto* link = new KcQueryLinkNode;
    SetDataLink(link);
    link->Release();
  }
  // Only a query link takes the name; a link of another class stays as it is.
  if (auto* link = dynamic_cast<KcQueryLinkNode*>(m_dataLink)) link->SetQueryByName(name);
}

void KcControlNode::UpdateDataLinkFromFormulas() {
  KcControlQueryExecVisitor visitor;
  if (!TraversePropertyFormulas(this, &visitor)) {
    // Two queries in the formulas (in one property or two): said, and the
    // link stays as it is.
    const CString name = GetName();
    // Picks the two query names for the message. With a link to A and formulas using B and C, A is
    // the linked one and B the offending one; with formulas using A and C, the first name equals
    // the link's, so C is reported. Without a link the first query found counts as the linked one.
    const CString linked = m_dataLink != nullptr ? m_dataLink->GetQueryName() : visitor.GetQueryName();
    const CString offending =
        visitor.GetQueryName().CompareNoCase(linked) != 0 ? visitor.GetQueryName() : visitor.GetConflictingName();
    LPCTSTR inserts[] = {name, offending, linked};
    CString text;
    AfxFormatStrings(text, IDS_NODE_LINKED_TO_OTHER_QUERY, inserts, 3);
    korvane::studio::AddOutputMessage(text, OutputError);
    return;
  }
  // Formulas that name no query leave the link alone, so removing the last query from a formula
  // does not unlink the control. A single query that differs from the linked one is passed on and
  // takes its place.
  if (!visitor.GetQueryName().IsEmpty()) SetDataLinkQuery(visitor.GetQueryName());
}

// A change to one property rescans the formulas of the whole node, because a conflict can lie
// between two different properties.
void KcControlNode::OnPropertyChanged(KcProperty* property) {
  KcShapeNode::OnPropertyChanged(property);
  UpdateDataLinkFromFormulas();
}

// The link is held in a member of its own, so the document, and likewise the owner below, must be
// handed on to it explicitly.
void KcControlNode::SetDocument(KcProjectDoc* document) {
  if (m_dataLink != nullptr) m_dataLink->SetDocument(document);
  KcShapeNode::SetDocument(document);
}

void KcControlNode::SetOwner(KcPropertyBag* owner) {
  if (m_dataLink != nullptr) m_dataLink->SetOwner(owner);
  KcShapeNode::SetOwner(owner);
}

// The link is the one child that can be found here, and case is ignored.
KcPropertyBag* KcControlNode::FindChild(const CString& name) const {
  return m_dataLink != nullptr && m_dataLink->GetName().CompareNoCase(name) == 0 ? m_dataLink : nullptr;
}

// PopNode must run on every path, also when the visitor stops, or its node stack would no longer
// match the tree. The link is visited only in traversal mode 1 and only if the visitor wants to go
// on.
bool KcControlNode::Accept(KcDrawingVisitor* visitor) {
  visitor->PushNode(this);
  bool goOn = visitor->VisitControlNode(this);
  if (goOn && m_dataLink != nullptr && visitor->GetTraversalMode() == 1) goOn = m_dataLink->Accept(visitor);
  visitor->PopNode();
  return goOn;
}

bool KcControlNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  return KcShapeNode::GetPropertyInterfaces(prefix, interfaces) &&
         AddDataLinkInterfaces(m_dataLink, prefix, this, interfaces);
}

// ---------------------------------------------------------------- the record

void KcControlNode::Serialize(CArchive& ar) {
  KcShapeNode::Serialize(ar);
  if (ar.IsStoring()) {
    // Only a built-in factory has a record a reader accepts.
    if (m_factory != nullptr && !m_factory->IsBuiltIn()) {
      CString text;
      AfxFormatString1(text, IDS_FACTORY_NOT_STORABLE, GetName());
      // The user is told here, before the throw, because a CUserException conventionally means
      // that the message has already been shown. A null factory passes the test and is stored as
      // null.
      AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
      AfxThrowUserException();
    }
    // The order is version, factory, link flag, then the link with its class; the reading half
    // below must follow it exactly.
    ar << kControlVersion << m_factory;
    ar << static_cast<uint8_t>(m_dataLink != nullptr ? 1 : 0);
    if (m_dataLink != nullptr) WriteNodeWithClass(ar, m_dataLink);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version < kControlFileFormat || version > kControlVersion) ThrowSceneFormatError();
  // Read into a local first: if reading throws, the node still has its old factory. The reference
  // from the archive is then taken over without an AddRef.
  KcControlFactory* factory = nullptr;
  ar >> factory;
  if (m_factory != nullptr) m_factory->Release();
  m_factory = factory;
  // This version passes the range check so that it gets an error of its own. The throw comes after
  // the factory is stored in the node, so the node's destructor still releases it.
  if (version == kControlFileFormat) KcFileFormatException::Throw(2);
  KeControlType type;
  // The factory must be in place by now, since the type decides which ids are converted. Version
  // 0x0102 needs no conversion.
  if (version == kControlFlatFonts && GetBuiltInType(&type)) ConvertFlatFonts(this, type);
  // Records up to 0x0102 end here and have no link flag; reading one would eat the first byte of
  // whatever follows.
  if (version <= kControlWithoutLink) return;
  uint8_t hasLink = 0;
  ar >> hasLink;
  if (hasLink != 1) return;
  KcDrawingNode* node = ReadNodeWithClass(ar);
  // A node of another class is read and dropped, which still leaves the archive behind it. The
  // Release below gives up the reading reference in both cases.
  if (auto* link = dynamic_cast<KcDataLinkNode*>(node)) SetDataLink(link);
  node->Release();
}

// ---------------------------------------------------------------- compiling

bool KcControlNode::Compile(KcCompileSceneContext* context) {
  if (m_factory == nullptr) return false;
  const bool run = context->IsRunMode();
  if (run && m_dataLink != nullptr && !m_dataLink->CompileFor(context, this)) return false;
  if (!context->AddStatement(new KcStmtCreateControl(GetObjectName(), m_factory))) return false;
  if (run && m_dataLink != nullptr &&
      !context->AddStatement(new KcStmtBindControl(GetObjectName(), m_dataLink->GetQueryName())))
    return false;
  KeControlType type;
  const bool builtIn = GetBuiltInType(&type);
  // Must come before CompileProperties, so that the properties are compiled with the adjusted
  // defaults.
  if (!run && builtIn && (type == HorzSliderObj || type == VertSliderObj)) ReconcileSliderValues();
  if (!CompileProperties(context)) return false;
  const ControlType* row = builtIn ? TypeRow(type) : nullptr;
  // Run mode sets up the context for every control. Design mode does so only for built-in types
  // flagged in the table, so a control that is not built in goes without.
  if (run || (row != nullptr && row->designContext))
    return context->AddStatement(new KcStmtInitContext(GetObjectName()));
  return true;
}

// Brings the slider to minimum <= value <= maximum by changing only properties that are not
// constant. With three constants there is nothing it may change. A property whose field cannot be
// fetched counts as 0.
void KcControlNode::ReconcileSliderValues() {
  constexpr LONG kValue = 1, kMinimum = 2, kMaximum = 3;
  if (IsPropertyConstant(kValue) && IsPropertyConstant(kMinimum) && IsPropertyConstant(kMaximum)) return;
  double value = 0, minimum = 0, maximum = 0;
  GetNumber(kValue, &value);
  GetNumber(kMinimum, &minimum);
  GetNumber(kMaximum, &maximum);
  const double before[] = {minimum, maximum, value};
  // The upper limit first. A constant maximum of 100 with a formula value of 150 pulls the value
  // down to 100, while a maximum that is not constant grows to the larger of value and minimum. If
  // the constants themselves clash, such as a value of 120 over a maximum of 100, it returns with
  // nothing written.
  if (std::max(value, minimum) >= maximum) {
    if (IsPropertyConstant(kMaximum)) {
      if ((IsPropertyConstant(kMinimum) && minimum > maximum) || (IsPropertyConstant(kValue) && value > maximum))
        return;
      if (minimum > maximum) minimum = maximum;
      if (value > maximum) value = maximum;
    } else {
      maximum = value > minimum ? value : minimum;
    }
  }
  // By now minimum <= maximum holds, so raising the value to the minimum cannot pass the maximum.
  // A constant value of 5 under a formula minimum of 10 lowers the minimum to 5 instead; if both
  // are constant, nothing is written.
  if (value < minimum) {
    if (IsPropertyConstant(kValue)) {
      if (IsPropertyConstant(kMinimum)) return;
      minimum = value;
    } else {
      value = minimum;
    }
  }
  // Both arrays must keep the order of the before array: minimum, maximum, value. Only numbers
  // that changed are written, and only as the property's default.
  const LONG ids[] = {kMinimum, kMaximum, kValue};
  const double after[] = {minimum, maximum, value};
  for (int i = 0; i < 3; ++i) {
    KcProperty* property = FindPropertyById(ids[i]);
    if (after[i] != before[i] && property != nullptr && property->GetType() == PropertyNumber)
      property->SetDefaultNumber(after[i]);
  }
}

// ---------------------------------------------------------------- geometry

bool KcControlNode::GetNumber(LONG id, double* number) {
  KcFieldVariant value;
  return id >= 0 && GetPropertyField(id, &value) && value.GetFloat(*number);
}

bool KcControlNode::GetWidth(double* width) { return GetNumber(PropId(&KcControlFactory::GetWidthPropId), width); }

bool KcControlNode::GetHeight(double* height) {
  return GetNumber(PropId(&KcControlFactory::GetHeightPropId), height);
}

bool KcControlNode::CanSetWidth() const { return PropId(&KcControlFactory::GetWidthPropId) >= 0; }

bool KcControlNode::CanSetHeight() const { return PropId(&KcControlFactory::GetHeightPropId) >= 0; }

bool KcControlNode::SetWidth(const KcDimension& width) {
  const LONG id = PropId(&KcControlFactory::GetWidthPropId);
  return id >= 0 && SetNumberProperty(id, width.Inches()) != nullptr;
}

bool KcControlNode::SetHeight(const KcDimension& height) {
  const LONG id = PropId(&KcControlFactory::GetHeightPropId);
  return id >= 0 && SetNumberProperty(id, height.Inches()) != nullptr;
}

// Returns how many infos were appended, which is 0 or 1.
int KcControlNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  const LONG id = PropId(&KcControlFactory::GetLocationPropId);
  KcPropertyInfo* info = id >= 0 ? FindPropertyInfo(id) : nullptr;
  if (info == nullptr || infos == nullptr) return 0;
  infos->AddTail(info);
  return 1;
}

// The point passed in is the centre of the control. For a corner-placed control it is turned into
// the upper left corner, and y grows upwards, so half the height is added: centre (4, 3) with
// width 2 and height 1 stores (3, 3.5). A size that cannot be read leaves its coordinate
// uncorrected.
bool KcControlNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  const LONG id = PropId(&KcControlFactory::GetLocationPropId);
  if (id < 0) return false;
  KcWPoint point(x.Inches(), y.Inches());
  if (!IsCentred()) {
    double width = 0, height = 0;
    if (GetWidth(&width)) point.x -= width / 2;
    if (GetHeight(&height)) point.y += height / 2;
  }
  return SetPointProperty(id, point) != nullptr;
}

bool KcControlNode::MoveBy(const KcWPoint& delta) {
  KcGroupNode* parent = GetParent();
  // A parent that places this child decides its position, so the parent is moved instead.
  if (parent != nullptr && parent->PlacesChild(this)) return parent->MoveBy(delta);
  const LONG id = PropId(&KcControlFactory::GetLocationPropId);
  const KcProperty* property = id >= 0 ? FindPropertyById(id) : nullptr;
  const auto* function = property != nullptr && property->GetValue() != nullptr
                             ? dynamic_cast<const KcPftnConstant*>(property->GetValue()->GetFunction())
                             : nullptr;
  // Only a constant location can be shifted; one given by a formula is refused, not overwritten
  // with a number.
  if (function == nullptr) return false;
  KcCalculationContext context;
  KcWPoint point;
  if (!function->ComputeValue(&context, &point) || context.GetErrorCount() != 0) return false;
  KcPropertyInfo* info = FindPropertyInfo(id);
  return info != nullptr && SetPointFormula(info, new KcPftnConstant(KcWPoint(point.x + delta.x, point.y + delta.y))) != nullptr;
}

bool KcControlNode::Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) {
  if (IsCentred()) return KcShapeNode::Resize(oldBox, newBox, width, height);
  // Tested before the move, so that a control lacking a needed size property is refused while
  // still in its old place.
  if ((width && !CanSetWidth()) || (height && !CanSetHeight())) return false;
  const KcWPoint delta(SnapNearZero(newBox.left()) - SnapNearZero(oldBox.left()),
                       SnapNearZero(newBox.top()) - SnapNearZero(oldBox.top()));
  // Runs even when the corner stays put, so a location MoveBy refuses also blocks a drag of the
  // right or bottom edge. Old corner (1, 5) and new corner (0.5, 5.5) give a delta of (-0.5, 0.5).
  if (!MoveBy(delta)) return false;
  if (width && !SetWidth(KcDimension(newBox.right() - newBox.left()))) return false;
  if (height && !SetHeight(KcDimension(newBox.top() - newBox.bottom()))) return false;
  return true;
}

// Fails unless location, width and height can all be read. Size 2 by 1 gives left 3, top 3.5,
// right 5, bottom 2.5 both for a centred control at (4, 3) and for a corner-placed one at (3,
// 3.5).
bool KcControlNode::GetBounds(KcWBox* box) {
  KcWPoint location;
  double width = 0, height = 0;
  if (box == nullptr || !GetLocation(&location) || !GetWidth(&width) || !GetHeight(&height)) return false;
  if (IsCentred())
    box->Set(location.x - width / 2, location.y + height / 2, location.x + width / 2, location.y - height / 2);
  else
    box->Set(location.x, location.y, location.x + width, location.y - height);
  return true;
}

void KcControlNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  AddGrownBoxGrips(view, this, glyph, grips);
}

// ------------------------------------------------------------------ format

bool KcControlNode::GetFontState(LONG member, int* state) {
  const LONG font = PropId(&KcControlFactory::GetFontPropId);
  KcPropertyInfo* info = font >= 0 ? FindPropertyInfoByPath(Path(font, member)) : nullptr;
  if (info == nullptr) return false;
  int found = 2;
  // State 2 stands for neither on nor off. It is set again on failure in case the call changed it.
  // The method returns false only if the control has no such font member.
  if (!GetBooleanState(info, &found)) found = 2;
  if (state != nullptr) *state = found;
  return true;
}

bool KcControlNode::SetFontBoolean(LONG member, bool on) {
  const LONG font = PropId(&KcControlFactory::GetFontPropId);
  return font >= 0 && SetBooleanPropertyByPath(Path(font, member), on) != nullptr;
}

// Three results, shared by the size, colour and alignment getters below: 0 if the control has no
// such property, 2 if it has one whose value cannot be read, 1 if the value was found. The output
// is written only with 1 and may be null.
int KcControlNode::GetFontName(CString* name) {
  const LONG font = PropId(&KcControlFactory::GetFontPropId);
  if (font < 0) return 0;
  KcFieldVariant value;
  CString text;
  if (!GetPropertyFieldByPath(Path(font, 0), &value) || !value.GetString(text)) return 2;
  if (name != nullptr) *name = text;
  return 1;
}

bool KcControlNode::SetFontName(const CString& name) {
  const LONG font = PropId(&KcControlFactory::GetFontPropId);
  return font >= 0 && SetSubPropertyText(font, 0, name) != nullptr;
}

// In the font group member 0 is the name, 2 the size and 16 the text colour.
int KcControlNode::GetFontSize(double* size) {
  const LONG font = PropId(&KcControlFactory::GetFontPropId);
  if (font < 0) return 0;
  KcFieldVariant value;
  double number = 0;
  if (!GetPropertyFieldByPath(Path(font, 2), &value) || !value.GetFloat(number)) return 2;
  if (size != nullptr) *size = number;
  return 1;
}

bool KcControlNode::SetFontSize(double size) {
  const LONG font = PropId(&KcControlFactory::GetFontPropId);
  return font >= 0 && SetSubPropertyNumber(font, 2, size) != nullptr;
}

int KcControlNode::GetTextColor(COLORREF* color) {
  const LONG font = PropId(&KcControlFactory::GetFontPropId);
  // A font group may lack the colour member, so it is looked up separately; otherwise a missing
  // colour would be reported as 2, unreadable, and not as 0.
  if (font < 0 || FindPropertyInfoByPath(Path(font, 16)) == nullptr) return 0;
  KcFieldVariant value;
  COLORREF found = 0;
  if (!GetPropertyFieldByPath(Path(font, 16), &value) || !value.GetColor(found)) return 2;
  if (color != nullptr) *color = found;
  return 1;
}

bool KcControlNode::SetTextColor(COLORREF color) {
  const LONG font = PropId(&KcControlFactory::GetFontPropId);
  // The colour is stored as a plain number, and a double holds every 32-bit COLORREF exactly:
  // RGB(255, 0, 0) becomes 255.
  return font >= 0 && SetSubPropertyNumber(font, 16, static_cast<double>(color)) != nullptr;
}

int KcControlNode::GetHorzAlignment(int* alignment) {
  const LONG id = PropId(&KcControlFactory::GetAlignPropId);
  if (id < 0) return 0;
  KcFieldVariant value;
  int found = 0;
  if (!GetPropertyField(id, &value) || !value.GetInt(found)) return 2;
  if (alignment != nullptr) *alignment = found;
  return 1;
}

bool KcControlNode::SetHorzAlignment(int alignment) {
  // Alignment is a property of its own outside the font group, hence a single id and no path.
  const LONG id = PropId(&KcControlFactory::GetAlignPropId);
  return id >= 0 && SetNumberProperty(id, alignment) != nullptr;
}
