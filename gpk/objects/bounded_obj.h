// Bounded objects: the object that one run of a create method made, with the
// range of viewer elevations for which it stands (lower bound exclusive,
// upper bound inclusive), the level of detail that made it and the table of
// the named glyphs the run created inside it.
//
// The class starts with what the run-time world uses of it; the connection
// points that links attach to join with the connection-point classes.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "gpk/canvas/glyph.h"

class KcConnectionPointObjDLP;
class KcGraphicObj;

class KcBoundedObj {
 public:
  // Adds a reference to the object (none for null); no lookup table.
  KcBoundedObj(KcGraphicObj* object, double lowerBound, double upperBound, int levelOfDetail);
  KcBoundedObj(const KcBoundedObj&) = delete;
  KcBoundedObj& operator=(const KcBoundedObj&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // Deletes the bounded object at 0.
  ULONG Release();

  KcGraphicObj* GetObject() const { return m_object; }
  // References the new object and releases the old one; nothing for the same.
  void SetObject(KcGraphicObj* object);
  double GetLowerBound() const { return m_lowerBound; }
  double GetUpperBound() const { return m_upperBound; }
  void SetLowerBound(double value) { m_lowerBound = value; }
  void SetUpperBound(double value) { m_upperBound = value; }
  int GetLevelOfDetail() const { return m_levelOfDetail; }
  // lower < elevation <= upper.
  bool Contains(double elevation) const {
    return m_lowerBound < elevation && elevation <= m_upperBound;
  }

  // Adopts the table, deleting the previous one unless it is the same.
  void SetLookupTable(KcGlyphHDP* table);
  KcGlyphHDP* GetLookupTable() const { return m_lookupTable; }
  // The glyph stored under the upper-cased name; no reference is added.
  KcGlyph* GetChildObj(const CString& name) const;

  // The connection points made with the object; null before the first.
  const KcConnectionPointObjDLP* GetConnectionPointList() const { return m_connectionPoints; }
  // Appends the points with references (into an empty list all of them;
  // otherwise, up to the first null entry, those not yet present). Null adds
  // nothing.
  void AddConnectionPoints(const KcConnectionPointObjDLP* points);
  // Replaces the points by the given ones (none for null).
  void UpdateConnectionPointList(const KcConnectionPointObjDLP* points);
  // Releases every point; the empty list is kept.
  void RemoveAllConnectionPoints();

 private:
  ~KcBoundedObj();

  std::atomic<ULONG> m_refCount{1};
  double m_lowerBound;
  double m_upperBound;
  int m_levelOfDetail;
  KcGraphicObj* m_object = nullptr;
  KcGlyphHDP* m_lookupTable = nullptr;
  KcConnectionPointObjDLP* m_connectionPoints = nullptr;
};

// Bounded objects holding one reference each.
class KcBoundedObjDLP : public TRefPtrList<KcBoundedObj> {
 public:
  // The first entry whose range holds the elevation (up to a null entry), or
  // null; no reference is added.
  KcBoundedObj* GetBoundedObj(double elevation) const;
};
