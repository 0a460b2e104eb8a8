/*
 * Ties a graphic object to a range of elevations and picks the object to show at a given
 * elevation. Each entry shares its object by reference count, but owns its name table and
 * connection point list outright and deletes them with itself. The connection point list is
 * created on first use, and the methods that merely remove entries accept its absence. The list
 * class at the end walks its entries in order and returns the first whose range contains the
 * elevation.
 */
#include "gpk/objects/bounded_obj.h"

#include "gpk/links/connection_point_obj.h"
#include "gpk/objects/graphic_obj.h"

namespace {

bool Holds(const KcConnectionPointObjDLP& list, const KcConnectionPointObj* point) {
  // GetNext returns the entry at the position and moves the position on, so the loop needs no step
  // of its own. The search is linear and compares pointers, not contents.
  for (POSITION position = list.GetHeadPosition(); position != nullptr;)
    if (list.GetNext(position) == point) return true;
  return false;
}

}  // namespace

KcBoundedObj::KcBoundedObj() = default;

KcBoundedObj::KcBoundedObj(KcGraphicObj* object, double lowerBound, double upperBound,
                           int levelOfDetail)
    : m_lowerBound(lowerBound), m_upperBound(upperBound), m_levelOfDetail(levelOfDetail) {
  // SetObject takes the reference that the destructor later gives back.
  SetObject(object);
}

KcBoundedObj::~KcBoundedObj() {
  if (m_object != nullptr) m_object->Release();
  delete m_lookupTable;
  delete m_connectionPoints;
}

ULONG KcBoundedObj::Release() {
  // The count is copied out first because the member no longer exists after the delete. The entry
  // must therefore have been created with new, and a caller that receives 0 must not touch it
  // again.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcBoundedObj::SetObject(KcGraphicObj* object) {
  if (object == m_object) return;
  // The new object is referenced before the old one is released, in case the old one holds the
  // last reference to the new.
  if (object != nullptr) object->AddRef();
  if (m_object != nullptr) m_object->Release();
  m_object = object;
}

void KcBoundedObj::SetLookupTable(KcGlyphHDP* table) {
  // Takes ownership of the table. Without this test, setting the current table again would delete
  // it and keep the dead pointer.
  if (table == m_lookupTable) return;
  delete m_lookupTable;
  m_lookupTable = table;
}

KcGlyph* KcBoundedObj::GetChildObj(const CString& name) const {
  if (m_lookupTable == nullptr) return nullptr;
  CString key = name;
  // The lookup is made in upper case, so names match in any case only if the table was filled with
  // upper-case keys.
  key.MakeUpper();
  KcGlyph* glyph = nullptr;
  return m_lookupTable->Lookup(key, glyph) ? glyph : nullptr;
}

KcGlyphHDP* KcBoundedObj::ReleaseLookupTable() {
  // Ownership passes to the caller, who must delete the table. Clearing the member keeps the
  // destructor from deleting it as well, and GetChildObj finds nothing from then on.
  KcGlyphHDP* table = m_lookupTable;
  m_lookupTable = nullptr;
  return table;
}

bool KcBoundedObj::GetTokenName(const KcGlyph* glyph, CString& name) const {
  if (m_lookupTable == nullptr) return false;
  // The table is keyed by name, so finding a glyph means walking its entries. For a glyph stored
  // under several names the one reached first is returned; when none matches, name is left
  // untouched.
  for (POSITION position = m_lookupTable->GetStartPosition(); position != nullptr;) {
    CString key;
    KcGlyph* stored = nullptr;
    m_lookupTable->GetNextAssoc(position, key, stored);
    if (stored == glyph) {
      name = key;
      return true;
    }
  }
  return false;
}

// ------------------------------------------------------- connection points

KcConnectionPointObjDLP& KcBoundedObj::ConnectionPoints() {
  // The memory exception of a failed allocation leaves the object as it was.
  if (m_connectionPoints == nullptr) m_connectionPoints = new KcConnectionPointObjDLP;
  return *m_connectionPoints;
}

void KcBoundedObj::AddConnectionPoint(KcConnectionPointObj* point) {
  KcConnectionPointObjDLP& list = ConnectionPoints();
  if (!Holds(list, point)) list.AddTail(point);
}

void KcBoundedObj::AddConnectionPoints(const KcConnectionPointObjDLP* points) {
  if (points == nullptr) return;
  KcConnectionPointObjDLP& list = ConnectionPoints();
  // Decided once, before the loop adds anything. An empty list takes over the given one entry for
  // entry, duplicates and nulls included. A list that already has entries skips those it holds and
  // stops at the first null: [A] merged with [B, A, null, C] becomes [A, B].
  const bool wasEmpty = list.IsEmpty();
  for (POSITION position = points->GetHeadPosition(); position != nullptr;) {
    KcConnectionPointObj* point = points->GetNext(position);
    if (wasEmpty) {
      list.AddTail(point);
      continue;
    }
    if (point == nullptr) break;
    if (!Holds(list, point)) list.AddTail(point);
  }
}

void KcBoundedObj::UpdateConnectionPointList(KcConnectionPointObj* point) {
  if (m_connectionPoints == nullptr || m_connectionPoints->IsEmpty()) {
    AddConnectionPoint(point);
    return;
  }
  // Held for the moment the list lets go of it, should it be an entry.
  if (point != nullptr) point->AddRef();
  // Replaces the entries instead of adding to them, so the point given is the only one afterwards.
  m_connectionPoints->RemoveAll();
  m_connectionPoints->AddTail(point);
  if (point != nullptr) point->Release();
}

void KcBoundedObj::UpdateConnectionPointList(const KcConnectionPointObjDLP* points) {
  if (m_connectionPoints == nullptr || m_connectionPoints->IsEmpty()) {
    AddConnectionPoints(points);
    return;
  }
  // A copy first: the given list may be this one, or hold its last
  // references.
  const KcConnectionPointObjDLP incoming =
      points != nullptr ? *points : KcConnectionPointObjDLP();
  // With a null argument the copy is empty, so this clears the list. Entries go in without the
  // duplicate check that AddConnectionPoints makes.
  m_connectionPoints->RemoveAll();
  for (POSITION position = incoming.GetHeadPosition(); position != nullptr;)
    m_connectionPoints->AddTail(incoming.GetNext(position));
}

void KcBoundedObj::RemoveConnectionPoint(KcConnectionPointObj* point) {
  if (m_connectionPoints != nullptr) m_connectionPoints->Remove(point);
}

void KcBoundedObj::RemoveAllConnectionPoints() {
  // The list object itself is kept for reuse; only its entries go.
  if (m_connectionPoints != nullptr) m_connectionPoints->RemoveAll();
}

KcGraphicObj* KcBoundedObjDLP::GetGraphicObj(double elevation) const {
  KcBoundedObj* bounded = GetBoundedObj(elevation);
  return bounded != nullptr ? bounded->GetObject() : nullptr;
}

KcBoundedObj* KcBoundedObjDLP::GetBoundedObj(double elevation) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcBoundedObj* bounded = GetNext(position);
    // A null entry ends the search, so entries behind it are not reached.
    if (bounded == nullptr) return nullptr;
    // Where ranges overlap the earlier entry wins, so the order of the list matters. An elevation
    // that no range contains gives null, which GetGraphicObj passes on.
    if (bounded->Contains(elevation)) return bounded;
  }
  return nullptr;
}
