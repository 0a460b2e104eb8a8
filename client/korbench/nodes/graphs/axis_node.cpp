/*
 * Builds, copies, reads and compiles the axes of graphs. A Cartesian axis keeps its state in two
 * places, a reference-counted factory and the property bag, and the factory's kind decides which
 * property ids apply, so it has to be in place before a property is looked up. The flag setters
 * choose their id through KindId and the label font accessors their groups through FontGroups;
 * both ask the factory again on every call. Replacing the factory drops the cached property
 * descriptions. A chart axis has no factory: its element type selects the class object that
 * supplies the descriptions, and also the default name.
 */
#include "client/korbench/nodes/graphs/axis_node.h"

#include <cstdio>

#include "axl/functions/owned_list.h"
#include "axl/stmts/chart_stmts.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/world/axis_factory.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field_variant.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "plotsrv/elements/element_cls.h"
#include "resources/korbenchres/resource.h"

namespace {

// GetClass hands these numbers out for the class record, so scenes already saved depend on them.
constexpr DWORD kCartesianAxisClass = 1100;
constexpr DWORD kChartAxisClass = 1101;
constexpr WORD kAxisVersion = 0x0100;
// Serialize writes the newest version and reads all three; the two older ones mark which property
// moves a record still needs.
constexpr WORD kCartesianVersion = 0x0102;
constexpr WORD kCartesianFlatFontVersion = 0x0101;
constexpr WORD kCartesianPercentVersion = 0x0100;
// No property of an axis has this id: a font member the older record lacked.
constexpr LONG kAxisNoOldProperty = 0x7fffffff;

// The members of a label font group.
constexpr LONG kAxisFontFace = 0;
constexpr LONG kAxisFontSize = 2;
constexpr LONG kAxisFontBold = 3;
constexpr LONG kAxisFontItalic = 4;
constexpr LONG kAxisFontUnderline = 5;
constexpr LONG kAxisFontColor = 16;

constexpr LONG kAxisNumericFontGroup = 21;
constexpr LONG kAxisMajorFontGroup = 24;
constexpr LONG kAxisMinorFontGroup = 25;

// A font member is reached in two steps, group first and member second: bold of the numeric label
// font is the path 21, 3.
KcDispIDArray AxisFontPath(LONG group, LONG member) {
  KcDispIDArray path;
  path.Add(group);
  path.Add(member);
  return path;
}

bool IsChartAxisClass(KcElementCls* cls) { return dynamic_cast<KcAxisCls*>(cls) != nullptr; }

// The default name of a chart axis type, 0 for a type that is no axis.
UINT ChartAxisNameId(UINT elementType) {
  // Both callers treat 0 as "no name of its own": the KcAxisNode constructor falls back to the
  // general axis name, and KcChartAxisNode::SetDefaultNameId does nothing.
  switch (elementType) {
    case 201: return IDS_CHART_X_AXIS_NODE_NAME;
    case 202: return IDS_CHART_Y_AXIS_NODE_NAME;
    case 203: return IDS_CHART_Z_AXIS_NODE_NAME;
    case 204: return IDS_CHART_X_LABEL_AXIS_NODE_NAME;
    case 205: return IDS_CHART_Y_LABEL_AXIS_NODE_NAME;
    default: return 0;
  }
}

// Compares two constant fields of a font member: flags as booleans, names
// exactly, numbers and colours by value.
bool SameAxisFontField(const KcFieldVariant& a, const KcFieldVariant& b) {
  // A kind counts only when both fields yield it, otherwise the next kind is tried. Two fields
  // without a common kind compare as different, which the font getters report as 2.
  bool flagA = false;
  bool flagB = false;
  if (a.GetBoolean(flagA) && b.GetBoolean(flagB)) return flagA == flagB;
  CString textA;
  CString textB;
  if (a.GetString(textA) && b.GetString(textB)) return textA == textB;
  double numberA = 0;
  double numberB = 0;
  return a.GetFloat(numberA) && b.GetFloat(numberB) && numberA == numberB;
}

}  // namespace

// ------------------------------------------------------------------ axis base

KcAxisNode::KcAxisNode(UINT defaultNameId) : KcShapeNode(defaultNameId != 0 ? defaultNameId : IDS_AXIS_NODE_NAME) {}

void KcAxisNode::Serialize(CArchive& ar) {
  KcShapeNode::Serialize(ar);
  SerializeSceneVersion(ar, kAxisVersion);
}

bool KcAxisNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitAxisNode(this); }

// ------------------------------------------------------------- cartesian axis

KcCartesianAxisNode::KcCartesianAxisNode() : KcAxisNode(0), m_factory(new KcNumericAxisFactory) {}

KcCartesianAxisNode::KcCartesianAxisNode(int orientation, int scaleKind, UINT defaultNameId)
    : KcAxisNode(defaultNameId) {
  // Linear and logarithmic share one factory class and differ only in property 1. The factory is
  // created first because FillPropertyInfos has no descriptions to give without one.
  if (scaleKind == LINEAR || scaleKind == LOGARITHMIC) {
    m_factory = new KcNumericAxisFactory;
    SetNumberProperty(1, scaleKind);
  } else if (scaleKind == DATETIME) {
    m_factory = new KcDateTimeAxisFactory;
  } else {
    // The throw leaves the constructor unfinished, so this class's destructor does not run;
    // m_factory is still null here and nothing is left to release.
    CString format;
    format.LoadString(IDS_AXIS_TYPE_NOT_SUPPORTED);
    char text[256];
    std::snprintf(text, sizeof text, static_cast<const char*>(format), scaleKind);
    KcUtils::KorMessageBox(CString(text), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    AfxThrowUserException();
  }
  SetAlignment(orientation);
}

// Each node releases its factory in its destructor, so the copy needs a clone of its own; a null
// factory stays null.
KcCartesianAxisNode::KcCartesianAxisNode(const KcCartesianAxisNode& other)
    : KcAxisNode(other), m_factory(other.m_factory != nullptr ? other.m_factory->CloneAxisFactory() : nullptr) {}

KcCartesianAxisNode& KcCartesianAxisNode::operator=(const KcCartesianAxisNode& other) {
  // Without this test RemoveAllProperties would empty the source before CopyFrom reads it.
  if (this == &other) return *this;
  RemoveAllProperties();
  CopyFrom(&other);
  // Coming last, this also drops the cached descriptions, which may belong to the other kind when
  // a numeric axis is assigned from a date-time one.
  SetAxisFactory(other.m_factory != nullptr ? other.m_factory->CloneAxisFactory() : nullptr);
  return *this;
}

KcCartesianAxisNode::~KcCartesianAxisNode() {
  if (m_factory != nullptr) m_factory->Release();
}

// The old reference is released before the new pointer is stored, so the caller must hand over a
// reference of its own, not the one the node already holds. Null is accepted and leaves an axis
// without a factory. The descriptions go because their ids belong to the former factory's kind.
void KcCartesianAxisNode::SetAxisFactory(KcAxisFactory* factory) {
  if (m_factory != nullptr) m_factory->Release();
  m_factory = factory;
  FreePropertyInfos();
}

void KcCartesianAxisNode::SetAlignment(int yAxis) {
  if (m_factory != nullptr) m_factory->SetAlignment(yAxis != 0 ? Y_AXIS : X_AXIS);
}

KcAxisScale* KcCartesianAxisNode::GetScale() const { return m_factory != nullptr ? m_factory->GetScale() : nullptr; }

// False without a factory too, so KindId then answers the numeric id.
bool KcCartesianAxisNode::IsDateTime() const { return m_factory != nullptr && m_factory->GetScaleType() == DATETIME; }

int KcCartesianAxisNode::IsYAxis() const {
  return m_factory != nullptr && m_factory->GetAlignment() == X_AXIS ? 0 : 1;
}

void KcCartesianAxisNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kCartesianAxisClass; }

CString KcCartesianAxisNode::GetClassName() const {
  return CString(IsDateTime() ? "date" : "numeric") + (IsYAxis() != 0 ? "YAxis" : "XAxis");
}

// The descriptions come from the factory alone; this is why the lookups by KindId depend on the
// factory's kind.
bool KcCartesianAxisNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr || m_factory == nullptr) return false;
  m_factory->GetPropertySet(infos);
  return true;
}

// The name is kept twice, as given on the node and in MakeObjectName's form on the factory.
void KcCartesianAxisNode::SetName(const CString& name) {
  KcAxisNode::SetName(name);
  if (m_factory != nullptr) m_factory->SetName(MakeObjectName(name));
}

bool KcCartesianAxisNode::CreateStatement(KcCompileSceneContext* context) {
  if (m_factory == nullptr) return false;
  const CString name = GetObjectName();
  // SetAxisFactory does not pass the node's name on, so a factory installed that way can carry
  // another one; it is brought into line before the statement takes it.
  if (m_factory->GetName() != name) m_factory->SetName(name);
  return context->AddStatement(new KcStmtCreateAxis(name, m_factory));
}

void KcCartesianAxisNode::Serialize(CArchive& ar) {
  KcAxisNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kCartesianVersion << m_factory;
    return;
  }
  // The order of reading is fixed: base record, version word, factory, and only then the property
  // moves, since their ids depend on the kind of the factory just read.
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version < kCartesianPercentVersion || version > kCartesianVersion) ThrowSceneFormatError();
  KcAxisFactory* factory = nullptr;
  ar >> factory;
  SetAxisFactory(factory);
  const bool dateTime = IsDateTime();
  // A 0x0100 record goes through both moves, first the length and then the font; a 0x0101 record
  // only through the font move. For a numeric axis the length goes from 15 to 19, for a date-time
  // axis from 19 to 23. A property under the old id that is not a number is left where it is.
  if (version == kCartesianPercentVersion) {
    // The length was a percentage under another id.
    const LONG from = dateTime ? 19 : 15;
    if (const KcProperty* old = FindPropertyById(from); old != nullptr && old->GetType() == PropertyNumber)
      MovePercentProperty(from, dateTime ? 23 : 19);
  }
  if (version <= kCartesianFlatFontVersion) {
    // The label font lay flat on the node: face, size, bold, italic, colour.
    if (dateTime) {
      // The old ids are given in the order face, size, bold, italic, colour. A date-time axis had
      // two such runs, 4 to 8 for the major labels and 9 to 13 for the minor ones.
      MoveIntoFontGroup(4, 5, 6, 7, 8, kAxisNoOldProperty, kAxisMajorFontGroup);
      MoveIntoFontGroup(9, 10, 11, 12, 13, kAxisNoOldProperty, kAxisMinorFontGroup);
    } else {
      MoveIntoFontGroup(5, 6, 7, 8, 9, kAxisNoOldProperty, kAxisNumericFontGroup);
    }
  }
  // Only an axis still without a default name id gets one here. It waits for the factory, which
  // knows the alignment; false keeps the current name.
  if (GetDefaultNameId() == 0) KcDrawingNode::SetDefaultNameId(IsYAxis() != 0 ? IDS_Y_AXIS_NODE_NAME : IDS_X_AXIS_NODE_NAME, false);
}

// ----------------------------------------------------- autoscale and wizard

bool KcCartesianAxisNode::SetFlag(LONG numeric, LONG dateTime, bool on) {
  if (m_factory == nullptr) return false;
  const KcPropertyInfo* info = FindPropertyInfo(KindId(numeric, dateTime));
  return info != nullptr && SetBooleanPropertyByInfo(info, on) != nullptr;
}

// The reading twin of SetFlag, with the same choice of id; without a factory or a description the
// state is left untouched.
bool KcCartesianAxisNode::GetAutoState(LONG numeric, LONG dateTime, int* state) {
  if (m_factory == nullptr) return false;
  const KcPropertyInfo* info = FindPropertyInfo(KindId(numeric, dateTime));
  return info != nullptr && GetBooleanState(info, state);
}

bool KcCartesianAxisNode::SetAutoLowerLimit(bool on) { return SetFlag(16, 20, on); }
bool KcCartesianAxisNode::SetAutoUpperLimit(bool on) { return SetFlag(17, 21, on); }
bool KcCartesianAxisNode::GetAutoLowerLimitState(int* state) { return GetAutoState(16, 20, state); }
bool KcCartesianAxisNode::GetAutoUpperLimitState(int* state) { return GetAutoState(17, 21, state); }
bool KcCartesianAxisNode::SetAxisVisible(bool on) { return SetFlag(4, 3, on); }
bool KcCartesianAxisNode::SetShowLabels(bool on) { return SetFlag(27, 31, on); }
bool KcCartesianAxisNode::SetOppositeSide(bool on) { return SetFlag(26, 30, on); }

// The fraction is stored as given, with no range check here.
bool KcCartesianAxisNode::SetAxisValue(double fraction) {
  if (m_factory == nullptr) return false;
  const KcPropertyInfo* info = FindPropertyInfo(KindId(19, 23));
  return info != nullptr && SetNumberPropertyByInfo(info, fraction) != nullptr;
}

// ----------------------------------------------------------- the label fonts

int KcCartesianAxisNode::FontGroups(LONG* groups) const {
  if (m_factory != nullptr && !IsDateTime()) {
    groups[0] = kAxisNumericFontGroup;
    return 1;
  }
  groups[0] = kAxisMajorFontGroup;
  groups[1] = kAxisMinorFontGroup;
  return 2;
}

// The member's constant in every group, or false (2 for the caller) when a
// group holds none or the groups differ.
static bool CommonFontField(KcCartesianAxisNode* node, const LONG* groups, int count, LONG member,
                            KcFieldVariant* common) {
  // The first group sets the value and later groups must match it. With bold on in group 24 and
  // off in group 25, the second pass finds a difference and the caller answers 2. A numeric axis
  // has one group, so nothing is compared.
  for (int index = 0; index < count; ++index) {
    KcFieldVariant value;
    if (!node->GetPropertyFieldByPath(AxisFontPath(groups[index], member), &value)) return false;
    if (index == 0)
      *common = value;
    else if (!SameAxisFontField(*common, value))
      return false;
  }
  return true;
}

int KcCartesianAxisNode::GetFontFlag(LONG member) {
  LONG groups[2];
  KcFieldVariant value;
  bool flag = false;
  // The array is passed as an address and FontGroups fills it while the arguments are evaluated,
  // so CommonFontField sees the ids whatever the order of evaluation.
  if (!CommonFontField(this, groups, FontGroups(groups), member, &value) || !value.GetBoolean(flag)) return 2;
  return flag ? 1 : 0;
}

// The set call stands before "&& set" so that a failure in the first group does not skip the
// second; the result is true only when each group took the value.
bool KcCartesianAxisNode::SetFontBoolean(LONG member, bool on) {
  LONG groups[2];
  const int count = FontGroups(groups);
  bool set = true;
  for (int index = 0; index < count; ++index)
    set = SetBooleanPropertyByPath(AxisFontPath(groups[index], member), on) != nullptr && set;
  return set;
}

bool KcCartesianAxisNode::SetFontNumber(LONG member, double number) {
  LONG groups[2];
  const int count = FontGroups(groups);
  bool set = true;
  for (int index = 0; index < count; ++index)
    set = SetNumberPropertyByPath(AxisFontPath(groups[index], member), number) != nullptr && set;
  return set;
}

// The return value is true even for a mixed font; the answer lies in the state: 0 off, 1 on, 2
// differing or not constant.
bool KcCartesianAxisNode::GetBold(int* state) {
  if (state != nullptr) *state = GetFontFlag(kAxisFontBold);
  return true;
}

bool KcCartesianAxisNode::SetBold(bool on) { return SetFontBoolean(kAxisFontBold, on); }

bool KcCartesianAxisNode::GetItalic(int* state) {
  if (state != nullptr) *state = GetFontFlag(kAxisFontItalic);
  return true;
}

bool KcCartesianAxisNode::SetItalic(bool on) { return SetFontBoolean(kAxisFontItalic, on); }

bool KcCartesianAxisNode::GetUnderline(int* state) {
  if (state != nullptr) *state = GetFontFlag(kAxisFontUnderline);
  return true;
}

bool KcCartesianAxisNode::SetUnderline(bool on) { return SetFontBoolean(kAxisFontUnderline, on); }

// Unlike the flag getters, this answers through its return value: 1 with the name stored, 2 with
// the caller's string untouched. Null asks only whether there is a common name.
int KcCartesianAxisNode::GetFontName(CString* name) {
  LONG groups[2];
  KcFieldVariant value;
  CString text;
  if (!CommonFontField(this, groups, FontGroups(groups), kAxisFontFace, &value) || !value.GetString(text)) return 2;
  if (name != nullptr) *name = text;
  return 1;
}

bool KcCartesianAxisNode::SetFontName(const CString& name) {
  LONG groups[2];
  const int count = FontGroups(groups);
  bool set = true;
  for (int index = 0; index < count; ++index) {
    // The property is created when the group has none yet. As in SetFontBoolean, "set" is tested
    // last so that both groups are written.
    KcProperty* property = GetOrCreatePropertyByPath(AxisFontPath(groups[index], kAxisFontFace));
    set = property != nullptr && property->SetValueText(name) && set;
  }
  return set;
}

int KcCartesianAxisNode::GetFontSize(double* size) {
  LONG groups[2];
  KcFieldVariant value;
  double number = 0;
  if (!CommonFontField(this, groups, FontGroups(groups), kAxisFontSize, &value) || !value.GetFloat(number)) return 2;
  if (size != nullptr) *size = number;
  return 1;
}

bool KcCartesianAxisNode::SetFontSize(double size) { return SetFontNumber(kAxisFontSize, size); }

int KcCartesianAxisNode::GetTextColor(COLORREF* color) {
  LONG groups[2];
  KcFieldVariant value;
  COLORREF found = 0;
  if (!CommonFontField(this, groups, FontGroups(groups), kAxisFontColor, &value) || !value.GetColor(found)) return 2;
  if (color != nullptr) *color = found;
  return 1;
}

// A double holds any 32-bit COLORREF exactly: red 255, green 128, blue 0 is 33023 and is stored as
// that number.
bool KcCartesianAxisNode::SetTextColor(COLORREF color) { return SetFontNumber(kAxisFontColor, static_cast<double>(color)); }

// ------------------------------------------------------------------ chart axis

KcChartAxisNode::KcChartAxisNode(int elementType)
    : KcAxisNode(ChartAxisNameId(static_cast<UINT>(elementType))), m_class(elementType, &IsChartAxisClass) {}

KcChartAxisNode& KcChartAxisNode::operator=(const KcChartAxisNode& other) {
  // AssignElementNode clears the target's properties first, so assigning a node to itself has to
  // stop here.
  if (this == &other) return *this;
  AssignElementNode(*this, other, m_class, other.m_class);
  return *this;
}

// The argument is an element type, not a string id as in the base class; 202 becomes the name id
// of the Y axis.
void KcChartAxisNode::SetDefaultNameId(UINT elementType, bool rename) {
  if (const UINT id = ChartAxisNameId(elementType)) KcAxisNode::SetDefaultNameId(id, rename);
}

void KcChartAxisNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kChartAxisClass; }

int KcChartAxisNode::IsYAxis() const {
  const int type = GetElementType();
  return type == 202 || type == 205 ? 1 : 0;
}

bool KcChartAxisNode::FillPropertyInfos(KcPropertyInfoDLP* infos) { return m_class.FillPropertyInfos(infos); }

bool KcChartAxisNode::CreateStatement(KcCompileSceneContext* context) {
  return context->AddStatement(new KcStmtCreateChartAxis(GetObjectName(), GetElementType()));
}

// The default name is derived again after reading, because the type in the record may differ from
// the one the node was built with; false leaves the name alone.
void KcChartAxisNode::Serialize(CArchive& ar) {
  KcAxisNode::Serialize(ar);
  SerializeElementType(ar, *this, m_class);
  if (!ar.IsStoring()) SetDefaultNameId(static_cast<UINT>(GetElementType()), false);
}
