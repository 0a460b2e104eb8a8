/*
 * Answers queries about a class's properties from a set filled at the first need and from two
 * lookups built over it, one by dispatch id and one by upper-case name. Building a lookup fills
 * the set first, and ClearCache empties all three, so the next query builds them again. A small
 * table of name pairs lets the chart elements publish their own names while name queries still
 * accept the library's. The guarded create call gives callers null in place of an MFC exception.
 */
#include "plotsrv/elements/element_cls.h"

#include <vector>

#include "gpk/canvas/gpk_module.h"
#include "gpk/props/property_target.h"
#include "resources/sharedres/chart_kinds.h"
#include "resources/sharedres/resource.h"

namespace {

// The graphics library's name string of a number, and the chart elements'
// own name of it.
struct ChartName {
  UINT library;
  UINT chart;
};

constexpr ChartName kChartNames[] = {
    {IDS_PROP_LOCATION, IDS_PROP_CHART_CENTER},
    {IDS_PROP_TOOLTIP_TEXT, IDS_PROP_CHART_CAPTION},
    {IDS_PROP_TEXT, IDS_PROP_CHART_VALUE},
    {IDS_PROP_SHADOW_COLOR, IDS_PROP_CHART_RESERVED_COLOR},
};

}  // namespace

bool KcElementCls::LoadChartPropertyData(std::span<const tagPROPINITDATA> table,
                                         const KcFieldVector& defaults, KcPropertyInfoDLP* list) {
  // The table is read-only, so the renaming works on a copy. Only the name number of a row
  // changes. The search goes on after a match, so a chart number must not appear as the library
  // number of a later pair, or the row would be renamed twice.
  std::vector<tagPROPINITDATA> rows(table.begin(), table.end());
  for (tagPROPINITDATA& row : rows)
    for (const ChartName& name : kChartNames)
      if (row.nameStringId == name.library) row.nameStringId = name.chart;
  return KcPropertyTarget::LoadPropertyData(rows, defaults, list);
}

KcElementCls::~KcElementCls() { ClearCache(); }

bool KcElementCls::InitSet() {
  if (!m_setBuilt) {
    // A failed fill still counts as built: queries answer from what it left.
    FillPropertySet(&m_propertySet);
    m_setBuilt = true;
  }
  return true;
}

bool KcElementCls::InitIdLookup() {
  if (m_idLookupBuilt) return true;
  InitSet();
  for (POSITION position = m_propertySet.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = m_propertySet.GetNext(position);
    // If two descriptions share a dispatch id, the later one in the set wins.
    m_byDispId.SetAt(info->GetDispId(), info);
  }
  m_idLookupBuilt = true;
  return true;
}

bool KcElementCls::InitNameLookup() {
  if (m_nameLookupBuilt) return true;
  InitSet();
  for (POSITION position = m_propertySet.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = m_propertySet.GetNext(position);
    CString key(info->GetName());
    // Keys are stored in upper case, and GetPropertyDispId converts its argument the same way,
    // which makes name queries ignore case.
    key.MakeUpper();
    m_byName.SetAt(key, info);
  }
  // The library's names of the renamed numbers answer as well, unless the
  // class publishes that name itself.
  for (const ChartName& name : kChartNames) {
    CString own = LoadGpkString(name.chart);
    CString library = LoadGpkString(name.library);
    own.MakeUpper();
    library.MakeUpper();
    KcPropertyInfo* info = nullptr;
    KcPropertyInfo* taken = nullptr;
    // This needs the class's own names entered first. If a class publishes the chart caption under
    // id 7 and has no property with the library's tooltip name, both names answer 7; if it has
    // one, that property keeps its name.
    if (m_byName.Lookup(own, info) && !m_byName.Lookup(library, taken)) m_byName.SetAt(library, info);
  }
  m_nameLookupBuilt = true;
  return true;
}

void KcElementCls::ClearCache() {
  // The lookups hold pointers to the set's descriptions, so they are emptied before the set.
  m_byName.RemoveAll();
  m_byDispId.RemoveAll();
  m_propertySet.RemoveAll();
  m_setBuilt = m_idLookupBuilt = m_nameLookupBuilt = false;
}

// The result carries no reference for the caller; GetProperyInfo adds one before handing it out.
KcPropertyInfo* KcElementCls::FindById(LONG dispId) {
  InitIdLookup();
  KcPropertyInfo* info = nullptr;
  return m_byDispId.Lookup(dispId, info) ? info : nullptr;
}

bool KcElementCls::GetPropertyName(LONG dispId, CString& name) {
  const KcPropertyInfo* info = FindById(dispId);
  if (info == nullptr) return false;
  name = info->GetName();
  return true;
}

bool KcElementCls::GetPropertyDispId(const CString& name, LONG* dispId) {
  CString key(name);
  key.MakeUpper();
  InitNameLookup();
  KcPropertyInfo* info = nullptr;
  if (!m_byName.Lookup(key, info)) return false;
  // A null target turns the call into a plain test for the name; an unknown name leaves the target
  // untouched.
  if (dispId != nullptr) *dispId = info->GetDispId();
  return true;
}

bool KcElementCls::GetPropertySet(KcPropertyInfoDLP* list) {
  InitSet();
  if (list == nullptr) return true;
  for (POSITION position = m_propertySet.GetHeadPosition(); position != nullptr;)
    list->AddTail(m_propertySet.GetNext(position));
  return true;
}

KcPropertyInfo* KcElementCls::GetProperyInfo(LONG dispId) {
  KcPropertyInfo* info = FindById(dispId);
  if (info != nullptr) info->AddRef();
  return info;
}

KcElement* CreateElementGuarded(KcElementCls* cls, const CString& name, KcGraphicCanvas* canvas) {
  try {
    return cls->CreateElement(name, canvas);
  } catch (CException* e) {
    // MFC throws its exceptions by pointer, so the handler has to delete them. Exceptions not
    // derived from CException pass through.
    e->Delete();
    return nullptr;
  }
}

namespace {
bool StoreDispId(LONG* target, LONG dispId) {
  if (target != nullptr) *target = dispId;
  return true;
}
}  // namespace

bool KcChartCls::GetCenterDispId(LONG* dispId) const { return StoreDispId(dispId, 1); }
bool KcChartCls::GetWidthDispId(LONG* dispId) const { return StoreDispId(dispId, 2); }
bool KcChartCls::GetHeightDispId(LONG* dispId) const { return StoreDispId(dispId, 3); }

// Adds no descriptions yet reports success, so with this fill alone a query by id or name finds
// nothing.
bool KcDataCls::FillPropertySet(KcPropertyInfoDLP*) { return true; }
