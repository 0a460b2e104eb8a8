/*
 * Keeps the property values and event method sources a designer has given one design object, and
 * reads, writes, copies and converts them. Two lists hold that state, and a separately cached set
 * of descriptions says which properties the object can have. Setters look up a description, find
 * or create the matching property by dispatch id or dotted path name, and store the value in it.
 * Readers take a stored property first and use the description's default when none is stored. The
 * lists do not free their elements, so code that drops an element must also delete it. Reading an
 * older record fills both lists before its tool tip actions are converted.
 */
#include "client/korbench/props/property_bag.h"

#include <memory>

#include "axl/stmts/event_method.h"
#include "client/korbench/actions/display_tool_tip_action.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/formula/world_function_visitor.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "gpk/canvas/platform_utils.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_path.h"
#include "resources/korbenchres/resource.h"

namespace {

// Version 0x0101 added the default name id, and 0x0200 marks records whose tool tip actions are
// already converted. When this number is raised, Serialize must name 0x0200 explicitly among the
// versions it accepts, and its "version < kBagVersion" test would otherwise run the conversion on
// 0x0200 records too.
constexpr WORD kBagVersion = 0x0200;
constexpr LPCTSTR kToolTipPropertyName = "ToolTipText";

// The new property has neither a main nor a default value until a setter fills it. The caller must
// put it in a list or delete it.
KcProperty* MakeProperty(const KcPropertyInfo* info) {
  return new KcProperty(info->GetPathName(), info->CreatePropertyPath(),
                        FieldTypeToPropertyType(info->GetFieldType()), nullptr, nullptr);
}

}  // namespace

KcPropertyBag::KcPropertyBag(UINT defaultNameId) : m_defaultNameId(defaultNameId) {}

// The reference count and the cached descriptions are not copied; the new bag builds its own
// descriptions when they are first asked for.
KcPropertyBag::KcPropertyBag(const KcPropertyBag& other) : m_defaultNameId(other.m_defaultNameId) {
  try {
    for (POSITION position = other.m_methodSources.GetHeadPosition(); position != nullptr;) {
      KcMethodSource* copy = other.m_methodSources.GetNext(position)->Clone();
      if (copy == nullptr) AfxThrowMemoryException();
      m_methodSources.AddTail(copy);
    }
    if (!m_properties.AppendClones(&other.m_properties)) AfxThrowMemoryException();
  } catch (...) {
    // A constructor that throws gets no destructor call, and the list members would drop their
    // pointers without deleting the elements. The copies made so far must therefore be deleted
    // here.
    m_methodSources.DeleteAll();
    m_properties.DeleteAll();
    throw;
  }
}

// The elements must go before the list members are destroyed, because the lists themselves leave
// them allocated.
KcPropertyBag::~KcPropertyBag() {
  m_methodSources.DeleteAll();
  m_properties.DeleteAll();
  delete m_propertyInfos;
}

// The last reference sets the count to 0 before OnFinalRelease runs, while the object is still
// whole and virtual calls still reach the derived class. The delete follows regardless, so an
// AddRef made inside OnFinalRelease does not keep the object alive.
ULONG KcPropertyBag::Release() {
  if (m_refCount == 1) {
    m_refCount = 0;
    OnFinalRelease();
    delete this;
    return 0;
  }
  return --m_refCount;
}

void KcPropertyBag::OnFinalRelease() {}

// ----------------------------------------------------- virtual operations

void KcPropertyBag::SetDefaultNameId(UINT id, bool) { m_defaultNameId = id; }

// The base accepts any value; a derived class overrides this to refuse some.
bool KcPropertyBag::ValidateProperty(KcProperty*, KcPropertyValue*) { return true; }

void KcPropertyBag::OnPropertyChanged(KcProperty*) {}

// The base resolves to itself. The description handed out carries an added reference that the
// caller must release; without outInfo no reference is taken.
KcPropertyBag* KcPropertyBag::ResolvePath(KcPropertyInfo* info, KcPropertyInfo** outInfo) {
  if (outInfo != nullptr) {
    *outInfo = info;
    if (info != nullptr) info->AddRef();
  }
  return this;
}

// Gives the dispatch ids from the top-level property down to the first dynamic one. The search
// with false comes first, and the search with true runs when that finds nothing. On failure the
// array is left as it was, and a null array just asks whether such a property exists.
bool KcPropertyBag::GetDynamicPropertyPath(KcDispIDArray* ids) {
  const KcPropertyInfoDLP* infos = GetPropertyInfos();
  if (infos == nullptr) return false;
  const KcPropertyInfo* found = infos->GetFirstDynamicProperty(false);
  if (found == nullptr) found = infos->GetFirstDynamicProperty(true);
  if (found == nullptr) return false;
  if (ids != nullptr) {
    int depth = 0;
    // Parents are reached from the bottom up, so the depth is counted first and the array filled
    // from its end. For a member with id 7 in a group with id 3, depth is 2: ids[1] becomes 7,
    // then ids[0] becomes 3.
    for (const KcPropertyInfo* step = found; step != nullptr; step = step->GetParent()) ++depth;
    ids->SetSize(depth);
    for (const KcPropertyInfo* step = found; step != nullptr; step = step->GetParent())
      ids->SetAt(--depth, step->GetDispId());
  }
  return true;
}

// Reading must follow the writing order: version, properties, method sources, name id. Both lists
// append what they read, so a bag that already has contents keeps them.
void KcPropertyBag::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kBagVersion);
    m_properties.Serialize(ar);
    m_methodSources.Serialize(ar);
    ar << static_cast<DWORD>(m_defaultNameId);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != 0x0100 && version != 0x0101 && version != kBagVersion) ThrowSceneFormatError();
  m_properties.Serialize(ar);
  m_methodSources.Serialize(ar);
  // A 0x0100 record has no name id, so the one given to the constructor stays.
  if (version >= 0x0101) {
    DWORD id = 0;
    ar >> id;
    m_defaultNameId = id;
  }
  // This has to come last, as the conversion walks the method sources and may find or create a
  // property among those just read.
  if (version < kBagVersion) ConvertToolTipActions();
}

// Turns a tool tip action of an older record into the main value of the tool tip property. An
// action without a text is simply cleared. One whose text finds no property to go to is left in
// place.
void KcPropertyBag::ConvertToolTipActions() {
  for (POSITION position = m_methodSources.GetHeadPosition(); position != nullptr;) {
    // GetNext moves position on before the method may be removed, so the saved position can be
    // removed without disturbing the walk.
    const POSITION at = position;
    auto* method = dynamic_cast<KcBuiltInMethod*>(m_methodSources.GetNext(position));
    auto* toolTip = method != nullptr ? dynamic_cast<KcActionDisplayToolTip*>(method->GetAction()) : nullptr;
    if (toolTip == nullptr) continue;
    if (toolTip->GetTipText() != nullptr) {
      // The text moves only where a property can show it; elsewhere the
      // action keeps it.
      const KcPropertyInfo* info = KeepsToolTipActions() ? nullptr : FindPropertyInfoByName(kToolTipPropertyName);
      KcProperty* property = info != nullptr ? GetOrCreateProperty(info->GetDispId()) : nullptr;
      if (property == nullptr) continue;
      // The action still holds its own text, so the property gets a copy. This must happen before
      // ClearAction.
      KcPropertyValue* text = toolTip->GetTipText()->Clone();
      if (text == nullptr) AfxThrowMemoryException();
      property->SetValue(text);
    }
    method->ClearAction();
    // A method that holds something besides the cleared action stays in the list.
    if (method->IsEmpty()) {
      m_methodSources.RemoveAt(at);
      delete method;
    }
  }
}

// Properties come before method sources, and the first false from either ends the walk and is
// passed on.
bool KcPropertyBag::TraverseFunctions(KcWorldFunctionVisitor* visitor) {
  for (POSITION position = m_properties.GetHeadPosition(); position != nullptr;)
    if (!m_properties.GetNext(position)->TraverseFunctions(visitor)) return false;
  for (POSITION position = m_methodSources.GetHeadPosition(); position != nullptr;)
    if (!m_methodSources.GetNext(position)->TraverseFunctions(visitor)) return false;
  return true;
}

bool KcPropertyBag::GetPropertyInterfaces(const CString&, KcPropertyInterfaceDLP*) { return false; }

bool KcPropertyBag::AddOwnPropertyInfos(KcPropertyInfoDLP* infos) { return infos != nullptr; }

// Builds the descriptions on first use and keeps them. When building fails, the partial list is
// freed and nothing is cached, so the next call tries again.
KcPropertyInfoDLP* KcPropertyBag::GetPropertyInfos() {
  if (m_propertyInfos == nullptr) {
    auto infos = std::make_unique<KcPropertyInfoDLP>();
    if (!BuildPropertyInfos(infos.get())) return nullptr;
    m_propertyInfos = infos.release();
  }
  return m_propertyInfos;
}

// The list returned earlier by GetPropertyInfos is gone after this call, so callers must not hold
// on to it. The next request builds a new one, which is how a changed set of properties comes to
// be seen.
void KcPropertyBag::FreePropertyInfos() {
  delete m_propertyInfos;
  m_propertyInfos = nullptr;
}

bool KcPropertyBag::GetEventIds(KcDispIDArray*) { return false; }

bool KcPropertyBag::GetEventName(LONG, CString&) { return false; }

bool KcPropertyBag::GetEventParameters(LONG, KcVariableDLP*) { return false; }

// An object without event ids of its own gets the general events instead. Otherwise an id that
// lacks a name or parameters is skipped, and the result is still true.
bool KcPropertyBag::GetEvents(KcEventDLP* events) {
  KcDispIDArray ids;
  if (!GetEventIds(&ids)) {
    KcEvent::GetGeneralEvents(events);
    return true;
  }
  for (INT_PTR index = 0; index < ids.GetSize(); ++index) {
    const LONG id = ids[index];
    CString name;
    KcVariableDLP parameters;
    if (GetEventName(id, name) && GetEventParameters(id, &parameters))
      events->AddTail(new KcEvent(name, CustomEvent, id, &parameters));
  }
  return true;
}

// ---------------------------------------------------------------- copying

bool KcPropertyBag::CopyFrom(const KcPropertyBag* other) {
  if (other == nullptr) return false;
  m_defaultNameId = other->m_defaultNameId;
  for (POSITION position = other->m_methodSources.GetHeadPosition(); position != nullptr;) {
    KcMethodSource* copy = other->m_methodSources.GetNext(position)->Clone();
    if (copy == nullptr) AfxThrowMemoryException();
    m_methodSources.AddTail(copy);
  }
  return m_properties.AppendClones(&other->m_properties);
}

// Empties the method sources as well as the properties, but keeps the default name id and the
// cached descriptions.
void KcPropertyBag::RemoveAllProperties() {
  m_properties.DeleteAll();
  m_methodSources.DeleteAll();
}

// ----------------------------------------------------------- descriptions

bool KcPropertyBag::BuildPropertyInfos(KcPropertyInfoDLP* infos) {
  // The two results are kept apart so that FillPropertyInfos still runs when AddOwnPropertyInfos
  // fails; joining the calls with && would skip it.
  const bool own = AddOwnPropertyInfos(infos);
  const bool filled = FillPropertyInfos(infos);
  return own && filled;
}

KcPropertyInfo* KcPropertyBag::FindPropertyInfo(LONG id) {
  const KcPropertyInfoDLP* infos = GetPropertyInfos();
  return infos != nullptr ? infos->FindInfo(id) : nullptr;
}

KcPropertyInfo* KcPropertyBag::FindPropertyInfoByName(const CString& name) {
  const KcPropertyInfoDLP* infos = GetPropertyInfos();
  return infos != nullptr ? infos->FindInfo(name) : nullptr;
}

// The first id is looked up among the top-level descriptions and later ones among the children of
// the one before. With {3, 7}, 3 is found at the top and 7 among its children. An empty path or an
// unknown id gives null.
KcPropertyInfo* KcPropertyBag::FindPropertyInfoByPath(const KcDispIDArray& ids) {
  if (ids.GetSize() == 0) return nullptr;
  KcPropertyInfo* info = FindPropertyInfo(ids[0]);
  for (INT_PTR index = 1; info != nullptr && index < ids.GetSize(); ++index) {
    const KcPropertyInfoDLP* children = info->GetChildren();
    info = children != nullptr ? children->FindInfo(ids[index]) : nullptr;
  }
  return info;
}

// ------------------------------------------------------------- properties

KcProperty* KcPropertyBag::FindPropertyById(LONG id) const {
  for (POSITION position = m_properties.GetHeadPosition(); position != nullptr;) {
    KcProperty* property = m_properties.GetNext(position);
    // GetDispId returns -1 without a path, so the path test keeps a search for -1 from matching
    // such a property. Since the id is the first in the path, a member with path {3, 7} is found
    // under 3, not 7.
    if (property->GetPath() != nullptr && property->GetDispId() == id) return property;
  }
  return nullptr;
}

// Compares the full dotted name, case included, so it tells apart the members of one group, which
// share their first dispatch id.
KcProperty* KcPropertyBag::FindProperty(const CString& name) const {
  for (POSITION position = m_properties.GetHeadPosition(); position != nullptr;) {
    KcProperty* property = m_properties.GetNext(position);
    if (property->GetName() == name) return property;
  }
  return nullptr;
}

// Looks for an existing property by first dispatch id, where FindOrCreateProperty uses the full
// name. To reach a particular member of a group, use a lookup by path or by description.
KcProperty* KcPropertyBag::GetOrCreateProperty(LONG id) {
  if (KcProperty* property = FindPropertyById(id)) return property;
  const KcPropertyInfo* info = FindPropertyInfo(id);
  if (info == nullptr) return nullptr;
  KcProperty* property = MakeProperty(info);
  m_properties.AddTail(property);
  return property;
}

KcProperty* KcPropertyBag::GetOrCreatePropertyByPath(const KcDispIDArray& ids) {
  return FindOrCreateProperty(FindPropertyInfoByPath(ids));
}

// Null means either no description or a name that is already taken; FindOrCreateProperty checks
// for the name first and so returns the existing property.
KcProperty* KcPropertyBag::CreatePropertyForInfo(const KcPropertyInfo* info) {
  if (info == nullptr || FindProperty(info->GetPathName()) != nullptr) return nullptr;
  KcProperty* property = MakeProperty(info);
  m_properties.AddTail(property);
  return property;
}

KcProperty* KcPropertyBag::FindOrCreateProperty(const KcPropertyInfo* info) {
  if (info == nullptr) return nullptr;
  if (KcProperty* property = FindProperty(info->GetPathName())) return property;
  return CreatePropertyForInfo(info);
}

bool KcPropertyBag::RemoveProperty(LONG id) {
  KcProperty* property = FindPropertyById(id);
  if (property == nullptr) return false;
  m_properties.Remove(property);
  delete property;
  return true;
}

bool KcPropertyBag::RemoveProperty(const CString& name) {
  KcProperty* property = FindProperty(name);
  if (property == nullptr) return false;
  m_properties.Remove(property);
  delete property;
  return true;
}

// The value still belongs to the property. Null covers a missing description, a property that is
// not stored and a stored one without a main value.
KcPropertyValue* KcPropertyBag::GetPropertyValue(const KcPropertyInfo* info) const {
  const KcProperty* property = info != nullptr ? FindProperty(info->GetPathName()) : nullptr;
  return property != nullptr ? property->GetValue() : nullptr;
}

KcPropertyValue* KcPropertyBag::GetDefaultValue(const KcPropertyInfo* info) const {
  const KcProperty* property = info != nullptr ? FindProperty(info->GetPathName()) : nullptr;
  return property != nullptr ? property->GetDefaultValue() : nullptr;
}

// ---------------------------------------------------------- typed setters

KcProperty* KcPropertyBag::SetTextProperty(LONG id, const CString& text) {
  KcProperty* property = GetOrCreateProperty(id);
  if (property != nullptr) property->SetValueText(text);
  return property;
}

KcProperty* KcPropertyBag::SetNumberProperty(LONG id, double number) {
  KcProperty* property = GetOrCreateProperty(id);
  if (property != nullptr) property->SetNumber(number);
  return property;
}

KcProperty* KcPropertyBag::SetBooleanProperty(LONG id, bool flag) {
  KcProperty* property = GetOrCreateProperty(id);
  if (property != nullptr) property->SetBoolean(flag);
  return property;
}

KcProperty* KcPropertyBag::SetPointProperty(LONG id, const KcWPoint& point) {
  KcProperty* property = GetOrCreateProperty(id);
  if (property != nullptr) property->SetPoint(point);
  return property;
}

// The setters by description return null when the property refuses the value too. A property
// created by that call stays in the list all the same.
KcProperty* KcPropertyBag::SetTextPropertyByInfo(const KcPropertyInfo* info, const CString& text) {
  KcProperty* property = FindOrCreateProperty(info);
  return property != nullptr && property->SetValueText(text) ? property : nullptr;
}

KcProperty* KcPropertyBag::SetNumberPropertyByInfo(const KcPropertyInfo* info, double number) {
  KcProperty* property = FindOrCreateProperty(info);
  return property != nullptr && property->SetNumber(number) ? property : nullptr;
}

KcProperty* KcPropertyBag::SetBooleanPropertyByInfo(const KcPropertyInfo* info, bool flag) {
  KcProperty* property = FindOrCreateProperty(info);
  return property != nullptr && property->SetBoolean(flag) ? property : nullptr;
}

KcProperty* KcPropertyBag::SetPointPropertyByInfo(const KcPropertyInfo* info, const KcWPoint& point) {
  KcProperty* property = FindOrCreateProperty(info);
  return property != nullptr && property->SetPoint(point) ? property : nullptr;
}

KcProperty* KcPropertyBag::SetVerticesPropertyByInfo(const KcPropertyInfo* info, const KcWPointArray& points) {
  KcProperty* property = FindOrCreateProperty(info);
  return property != nullptr && property->SetVertices(points) ? property : nullptr;
}

KcProperty* KcPropertyBag::SetMultiPolyPropertyByInfo(const KcPropertyInfo* info,
                                                      const KcWPointArrayDLP& pointSets) {
  KcProperty* property = FindOrCreateProperty(info);
  return property != nullptr && property->SetMultiPoly(pointSets) ? property : nullptr;
}

// Stores a formula as the main value, and a constant one also as the default. A formula that is
// not constant leaves the existing default alone.
template <class Value, class Family>
KcProperty* KcPropertyBag::SetFormula(const KcPropertyInfo* info, Family* function) {
  KcProperty* property = FindOrCreateProperty(info);
  if (property == nullptr) return nullptr;
  property->SetValue(new Value(function));
  if (function == nullptr || !function->IsConstant()) return property;
  // A constant that evaluates here is also the default value; one that
  // does not (a stock image only the viewer knows) reports nothing.
  KcCalculationContext context;
  context.SetReportErrors(false);
  KcFieldVariant result;
  if (!function->Evaluate(&context, &result, kAnyFieldType) || context.GetErrorCount() != 0) return property;
  // The main value already holds the function, so the default value needs a tree of its own;
  // sharing one would tie two separately replaced values together.
  Family* copy = function->Clone();
  if (copy == nullptr) return property;
  auto* defaultValue = new Value(copy);
  // On refusal the value remains with the caller, so it must be deleted here.
  if (!property->SetDefaultValue(defaultValue)) delete defaultValue;
  return property;
}

KcProperty* KcPropertyBag::SetStringFormula(const KcPropertyInfo* info, KcSftn* function) {
  return SetFormula<KcStringPropValue>(info, function);
}

KcProperty* KcPropertyBag::SetNumberFormula(const KcPropertyInfo* info, KcNftn* function) {
  return SetFormula<KcNumericPropValue>(info, function);
}

KcProperty* KcPropertyBag::SetBooleanFormula(const KcPropertyInfo* info, KcBftn* function) {
  return SetFormula<KcBooleanPropValue>(info, function);
}

KcProperty* KcPropertyBag::SetPointFormula(const KcPropertyInfo* info, KcPftn* function) {
  return SetFormula<KcPointPropValue>(info, function);
}

KcProperty* KcPropertyBag::SetMultiPolyFormula(const KcPropertyInfo* info, KcMftn* function) {
  return SetFormula<KcMultiPolyPropValue>(info, function);
}

KcProperty* KcPropertyBag::SetNumberPropertyByPath(const KcDispIDArray& ids, double number) {
  const KcPropertyInfo* info = FindPropertyInfoByPath(ids);
  return info != nullptr ? SetNumberPropertyByInfo(info, number) : nullptr;
}

KcProperty* KcPropertyBag::SetBooleanPropertyByPath(const KcDispIDArray& ids, bool flag) {
  const KcPropertyInfo* info = FindPropertyInfoByPath(ids);
  return info != nullptr ? SetBooleanPropertyByInfo(info, flag) : nullptr;
}

KcProperty* KcPropertyBag::SetSubPropertyText(LONG groupId, LONG memberId, const CString& text) {
  KcDispIDArray ids;
  // Group id first, member id second, as FindPropertyInfoByPath expects.
  ids.SetElements(2, groupId, memberId);
  const KcPropertyInfo* info = FindPropertyInfoByPath(ids);
  return info != nullptr ? SetTextPropertyByInfo(info, text) : nullptr;
}

KcProperty* KcPropertyBag::SetSubPropertyNumber(LONG groupId, LONG memberId, double number) {
  KcDispIDArray ids;
  ids.SetElements(2, groupId, memberId);
  return SetNumberPropertyByPath(ids, number);
}

KcProperty* KcPropertyBag::SetSubPropertyBoolean(LONG groupId, LONG memberId, bool flag) {
  KcDispIDArray ids;
  ids.SetElements(2, groupId, memberId);
  return SetBooleanPropertyByPath(ids, flag);
}

// ---------------------------------------------------------------- reading

bool KcPropertyBag::GetPropertyField(LONG id, KcFieldVariant* variant) {
  if (const KcProperty* property = FindPropertyById(id)) return property->GetConstantField(variant);
  const KcPropertyInfo* info = FindPropertyInfo(id);
  return info != nullptr && info->GetDefaultValue() != nullptr && variant->SetField(info->GetDefaultValue());
}

bool KcPropertyBag::GetPropertyFieldByInfo(const KcPropertyInfo* info, KcFieldVariant* variant) {
  if (info == nullptr) return false;
  if (const KcProperty* property = FindProperty(info->GetPathName())) return property->GetConstantField(variant);
  return info->GetDefaultValue() != nullptr && variant->SetField(info->GetDefaultValue());
}

bool KcPropertyBag::GetPropertyFieldByPath(const KcDispIDArray& ids, KcFieldVariant* variant) {
  const KcPropertyInfo* info = FindPropertyInfoByPath(ids);
  return info != nullptr && GetPropertyFieldByInfo(info, variant);
}

// Sets state to 0 or 1 for a known flag and to 2 when a boolean value is stored but cannot be
// worked out here, such as a formula over data. Without a stored boolean value the description's
// default decides. False means there is no boolean to report, and state is then untouched.
bool KcPropertyBag::GetBooleanState(const KcPropertyInfo* info, int* state) {
  if (info == nullptr || state == nullptr) return false;
  const KcPropertyValue* value = nullptr;
  if (const KcProperty* property = FindProperty(info->GetPathName())) {
    value = property->GetValue();
    if (value == nullptr || value->GetType() == PropertyInvalid) value = property->GetDefaultValue();
  }
  if (value != nullptr && value->GetType() == PropertyBoolean) {
    // The check for PropertyBoolean just above is what permits this cast. State starts at 2 and
    // changes only if the constant evaluates without errors.
    const auto* function = static_cast<const KcBftn*>(value->GetFunction());
    *state = 2;
    if (function == nullptr || !function->IsConstant()) return true;
    KcCalculationContext context;
    bool flag = false;
    if (function->ComputeValue(&context, &flag) && context.GetErrorCount() == 0) *state = flag;
    return true;
  }
  if (const auto* field = dynamic_cast<const KcSFBool*>(info->GetDefaultValue())) {
    *state = field->GetValue() ? 1 : 0;
    return true;
  }
  return false;
}

// A property that is not stored counts as constant, since no formula is attached to it.
bool KcPropertyBag::IsPropertyConstant(LONG id) const {
  const KcProperty* property = FindPropertyById(id);
  return property == nullptr || property->IsConstant();
}

// ------------------------------------------- conversions of older records

bool KcPropertyBag::SyncPropertyName(LONG id) {
  KcProperty* property = FindPropertyById(id);
  const KcPropertyInfo* info = FindPropertyInfo(id);
  if (property == nullptr || info == nullptr) return false;
  const CString name = info->GetPathName();
  const KcProperty* bearer = FindProperty(name);
  if (bearer != nullptr && bearer != property) return false;
  property->SetName(name);
  return true;
}

// Moves a number stored as a percentage to another property as a fraction, so a main value of 50
// becomes 0.5. A missing source counts as success; a source of another type is left untouched and
// gives false.
bool KcPropertyBag::MovePercentProperty(LONG from, LONG to) {
  KcProperty* source = FindPropertyById(from);
  if (source == nullptr) return true;
  if (source->GetType() != PropertyNumber) return false;
  KcProperty* target = GetOrCreateProperty(to);
  if (target == nullptr) return false;
  // Copies first: the target may be the source itself.
  auto divided = [](const KcPropertyValue* value) -> KcPropertyValue* {
    const auto* number = dynamic_cast<const KcNumericPropValue*>(value);
    if (number == nullptr) return nullptr;
    auto* copy = static_cast<KcNumericPropValue*>(number->Clone());
    if (copy == nullptr) AfxThrowMemoryException();
    copy->DivideBy(100.0);
    return copy;
  };
  KcPropertyValue* value = divided(source->GetValue());
  KcPropertyValue* defaultValue = divided(source->GetDefaultValue());
  if (value != nullptr) target->SetValue(value);
  if (defaultValue != nullptr && !target->SetDefaultValue(defaultValue)) delete defaultValue;
  // With equal ids the divided values were put back into the source itself, and removing it would
  // lose them.
  if (from != to) RemoveProperty(from);
  return true;
}

// Moves both values of a property to the one the description names. A target of the same type
// takes the values, even over existing ones, and the source is deleted. When the types differ the
// source stays as it was.
void KcPropertyBag::MovePropertyTo(LONG from, const KcPropertyInfo* info) {
  KcProperty* source = FindPropertyById(from);
  if (source == nullptr || info == nullptr) return;
  // This has to be asked before FindOrCreateProperty, which would make the answer true in either
  // case.
  const bool existed = FindProperty(info->GetPathName()) != nullptr;
  KcProperty* target = FindOrCreateProperty(info);
  if (target == nullptr || target == source) return;
  if (target->GetType() == source->GetType()) {
    target->CopyValuesFrom(source);
    m_properties.Remove(source);
    delete source;
  } else if (!existed) {
    // A target of another type made here goes again; one the designer
    // already set keeps its values.
    m_properties.Remove(target);
    delete target;
  }
}

// Pairs from[index] with members[index], so both arrays need at least count entries. A member the
// group does not have is skipped and its source stays where it was.
void KcPropertyBag::MoveIntoGroup(LONG groupId, const LONG* from, const LONG* members, int count) {
  // A local set is filled, so the conversion neither uses nor creates the cached descriptions. The
  // group and member pointers come from this set and must not be used after it goes.
  KcPropertyInfoDLP infos;
  FillPropertyInfos(&infos);
  const KcPropertyInfo* group = infos.FindInfo(groupId);
  const KcPropertyInfoDLP* children = group != nullptr ? group->GetChildren() : nullptr;
  if (children == nullptr) return;
  for (int index = 0; index < count; ++index) {
    const KcPropertyInfo* member = children->FindInfo(members[index]);
    if (member != nullptr) MovePropertyTo(from[index], member);
  }
}

void KcPropertyBag::MoveIntoFontGroup(LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG groupId) {
  const LONG from[] = {a, b, c, d, e, f};
  // The order matters: a goes to member 0, b to 2, c to 3, d to 4, e to 16 and f to 17.
  static constexpr LONG kMembers[] = {0, 2, 3, 4, 16, 17};
  MoveIntoGroup(groupId, from, kMembers, 6);
}

void KcPropertyBag::MoveIntoLineStyleGroup(LONG a, LONG b, LONG c, LONG groupId) {
  const LONG from[] = {a, b, c};
  // The ids are not in ascending order: b goes to member 102 and c to 101.
  static constexpr LONG kMembers[] = {100, 102, 101};
  MoveIntoGroup(groupId, from, kMembers, 3);
}

void KcPropertyBag::MoveIntoFillStyleGroup(LONG a, LONG b, LONG c, LONG d, LONG e, LONG groupId) {
  const LONG from[] = {a, b, c, d, e};
  // Here b goes to member 1001, outside the run of the other four.
  static constexpr LONG kMembers[] = {100, 1001, 102, 103, 104};
  MoveIntoGroup(groupId, from, kMembers, 5);
}

// ------------------------------------------------ inspector and names

bool KcPropertyBag::AddPropertyInterface(KcPropertyInterfaceDLP* interfaces, const CString& name) {
  // The descriptions the object keeps, when it has built them (they follow
  // its changes); otherwise a set built for the interface alone, so that a
  // walk over a whole world leaves no descriptions behind on its objects.
  KcPropertyInfoDLP built;
  const KcPropertyInfoDLP* infos = m_propertyInfos;
  if (infos == nullptr) {
    BuildPropertyInfos(&built);
    infos = &built;
  }
  // An object without descriptions adds no entry, and the result is true all the same.
  if (!infos->IsEmpty()) {
    auto entry = std::make_unique<KcPropertyInterface>(name, this);
    entry->AddPropertyInfos(*infos);
    interfaces->AddTail(entry.release());
  }
  return true;
}

// Joins the names in list order with dots: "Page 1" and "Box 2" give "Page 1.Box 2", or
// "Page1.Box2" without blanks.
CString KcPropertyBag::MakeObjectPath(const KcPropertyBagDLP& objects, bool withoutBlanks) {
  CString path;
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    const CString name = objects.GetNext(position)->GetName();
    if (!path.IsEmpty()) path += ".";
    path += withoutBlanks ? RemoveWhiteSpace(name) : name;
  }
  return path;
}

// Needs a document, and returns false without one. The visitor is given this object and the list,
// goes over the document's drawings and then tells whether the object was found.
bool KcPropertyBag::TraversePath(KcPropertyBagDLP* objects) {
  KcProjectDoc* document = GetDocument();
  if (document == nullptr) return false;
  KcTraversePathVisitor visitor(this, objects);
  document->ForEachDrawing(&visitor);
  return visitor.IsFound();
}

// "Text12" gives "Text", "A1B" stays as it is, and a name made up of digits gives an empty string.
CString KcPropertyBag::StripTrailingDigits(const CString& name) {
  int length = name.GetLength();
  while (length > 0 && name[length - 1] >= '0' && name[length - 1] <= '9') --length;
  return name.Left(length);
}

// --------------------------------------------------------- method sources

KcMethodSource* KcPropertyBag::FindBuiltInMethod(const CString& name) const {
  for (POSITION position = m_methodSources.GetHeadPosition(); position != nullptr;) {
    KcMethodSource* source = m_methodSources.GetNext(position);
    if (source->GetName().CompareNoCase(name) == 0) return source;
  }
  return nullptr;
}

// Takes ownership only when it returns true; after false the source still belongs to the caller.
bool KcPropertyBag::AddMethodSource(KcMethodSource* source) {
  if (source == nullptr || FindBuiltInMethod(source->GetName()) != nullptr) return false;
  m_methodSources.AddTail(source);
  return true;
}

void KcPropertyBag::RemoveMethodSource(const CString& name) {
  KcMethodSource* source = FindBuiltInMethod(name);
  if (source == nullptr) return;
  m_methodSources.Remove(source);
  delete source;
}

// Empty sources are passed over silently. One that has content but yields no method is reported as
// a warning when there is a context, and the others are still collected.
bool KcPropertyBag::CollectEventMethods(const CString& objectName, int levelOfDetail,
                                        KcEventMethodDLP* eventMethods, KcCompileSceneContext* context) {
  for (POSITION position = m_methodSources.GetHeadPosition(); position != nullptr;) {
    const KcMethodSource* source = m_methodSources.GetNext(position);
    if (source->IsEmpty()) continue;
    KcEventMethod* method = source->CreateEventMethod(levelOfDetail);
    if (method == nullptr) {
      if (context != nullptr) {
        CString warning;
        AfxFormatString2(warning, IDS_WARN_EVENT_COMPILES_TO_NOTHING, objectName, source->GetName());
        context->ReportWarning(warning);
      }
      continue;
    }
    // Object "Box1" with source "Click" gives the method name "Box1_Click".
    method->SetName(objectName + "_" + source->GetName());
    eventMethods->AddTail(method);
    // Gives up the reference received from CreateEventMethod, so the method must not be used here
    // afterwards; the list has to hold its own.
    method->Release();
  }
  return true;
}
