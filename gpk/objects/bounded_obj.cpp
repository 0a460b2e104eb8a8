#include "gpk/objects/bounded_obj.h"

#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/graphic_obj.h"

KcBoundedObj::KcBoundedObj(KcGraphicObj* object, double lowerBound, double upperBound,
                           int levelOfDetail)
    : m_lowerBound(lowerBound), m_upperBound(upperBound), m_levelOfDetail(levelOfDetail) {
  SetObject(object);
}

KcBoundedObj::~KcBoundedObj() {
  if (m_object != nullptr) m_object->Release();
  delete m_lookupTable;
  delete m_connectionPoints;
}

ULONG KcBoundedObj::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcBoundedObj::SetObject(KcGraphicObj* object) {
  if (object == m_object) return;
  if (object != nullptr) object->AddRef();
  if (m_object != nullptr) m_object->Release();
  m_object = object;
}

void KcBoundedObj::SetLookupTable(KcGlyphHDP* table) {
  if (table == m_lookupTable) return;
  delete m_lookupTable;
  m_lookupTable = table;
}

KcGlyph* KcBoundedObj::GetChildObj(const CString& name) const {
  if (m_lookupTable == nullptr) return nullptr;
  CString key = name;
  key.MakeUpper();
  KcGlyph* glyph = nullptr;
  return m_lookupTable->Lookup(key, glyph) ? glyph : nullptr;
}

void KcBoundedObj::AddConnectionPoints(const KcConnectionPointObjDLP* points) {
  if (points == nullptr) return;
  if (m_connectionPoints == nullptr) m_connectionPoints = new KcConnectionPointObjDLP;
  const bool wasEmpty = m_connectionPoints->IsEmpty();
  for (POSITION position = points->GetHeadPosition(); position != nullptr;) {
    KcConnectionPointObj* point = points->GetNext(position);
    if (wasEmpty) {
      m_connectionPoints->AddTail(point);
      continue;
    }
    if (point == nullptr) break;
    if (m_connectionPoints->Find(point) == nullptr) m_connectionPoints->AddTail(point);
  }
}

void KcBoundedObj::UpdateConnectionPointList(const KcConnectionPointObjDLP* points) {
  if (m_connectionPoints == nullptr || m_connectionPoints->IsEmpty()) {
    AddConnectionPoints(points);
    return;
  }
  m_connectionPoints->RemoveAll();
  if (points != nullptr) *m_connectionPoints = *points;
}

void KcBoundedObj::RemoveAllConnectionPoints() {
  if (m_connectionPoints != nullptr) m_connectionPoints->RemoveAll();
}

KcBoundedObj* KcBoundedObjDLP::GetBoundedObj(double elevation) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcBoundedObj* bounded = GetNext(position);
    if (bounded == nullptr) return nullptr;
    if (bounded->Contains(elevation)) return bounded;
  }
  return nullptr;
}
