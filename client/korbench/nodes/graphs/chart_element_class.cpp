/*
 * Manages one counted reference to a class object, fetched lazily by element type. Get fetches and
 * caches it, Drop releases it, and the copy operations add a reference per holder. The two free
 * functions change a node's element type together with its cached property descriptions, so the
 * two stay in step.
 */
#include "client/korbench/nodes/graphs/chart_element_class.h"

#include "client/korbench/props/property_bag.h"
#include "client/korbench/scene/scene_format_error.h"
#include "plotsrv/elements/element_cls.h"
#include "plotsrv/elements/plotsrv_app.h"

KcChartElementClass::KcChartElementClass(const KcChartElementClass& other)
    : m_elementType(other.m_elementType), m_check(other.m_check), m_class(other.m_class) {
  if (m_class != nullptr) m_class->AddRef();
}

KcChartElementClass& KcChartElementClass::operator=(const KcChartElementClass& other) {
  if (this == &other) return *this;
  // The new reference is taken before the old one goes; if both are the same object, its count
  // cannot reach zero in between.
  if (other.m_class != nullptr) other.m_class->AddRef();
  Drop();
  m_elementType = other.m_elementType;
  m_check = other.m_check;
  m_class = other.m_class;
  return *this;
}

KcChartElementClass::~KcChartElementClass() { Drop(); }

void KcChartElementClass::Drop() {
  if (m_class != nullptr) m_class->Release();
  // Null makes the next Get fetch again.
  m_class = nullptr;
}

void KcChartElementClass::SetElementType(int elementType) {
  if (elementType == m_elementType) return;
  Drop();
  m_elementType = elementType;
}

KcElementCls* KcChartElementClass::Get() const {
  if (m_class != nullptr) return m_class;
  KcElementCls* found = KcPlotsrvApp::GetLib().GetClassObject(m_elementType);
  if (found == nullptr) return nullptr;
  // The fetched reference belongs to this holder, so a rejected object is released here.
  if (m_check != nullptr && !m_check(found)) {
    found->Release();
    return nullptr;
  }
  m_class = found;
  return m_class;
}

bool KcChartElementClass::FillPropertyInfos(KcPropertyInfoDLP* infos) const {
  KcElementCls* found = Get();
  return infos != nullptr && found != nullptr && found->GetPropertySet(infos);
}

// The two nodes must differ: clearing comes before copying.
void AssignElementNode(KcPropertyBag& node, const KcPropertyBag& other, KcChartElementClass& own,
                       const KcChartElementClass& others) {
  node.RemoveAllProperties();
  node.CopyFrom(&other);
  own = others;
  node.FreePropertyInfos();
}

void SerializeElementType(CArchive& ar, KcPropertyBag& node, KcChartElementClass& elementClass) {
  constexpr WORD kElementRecordVersion = 0x0100;
  if (ar.IsStoring()) {
    ar << kElementRecordVersion << static_cast<uint32_t>(elementClass.GetElementType());
    return;
  }
  SerializeSceneVersion(ar, kElementRecordVersion);
  uint32_t elementType = 0;
  ar >> elementType;
  // The same type keeps the object held.
  elementClass.SetElementType(static_cast<int>(elementType));
  node.FreePropertyInfos();
}
