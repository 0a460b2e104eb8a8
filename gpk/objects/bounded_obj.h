// Bounded objects: the object that one run of a create method made, with the
// range of viewer elevations for which it stands (lower bound exclusive,
// upper bound inclusive), the level of detail that made it and the table of
// the named glyphs the run created inside it, and the connection points
// that links may attach to. It holds these things only: it is no glyph and
// draws nothing.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "gpk/canvas/glyph.h"

class KcConnectionPointObj;
class KcConnectionPointObjDLP;
class KcGraphicObj;

class KcBoundedObj {
 public:
  // No object, the range (0, 1e300], level 0.
  KcBoundedObj();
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
  // Hands the table to the caller and forgets it.
  KcGlyphHDP* ReleaseLookupTable();
  // The glyph stored under the upper-cased name; no reference is added.
  KcGlyph* GetChildObj(const CString& name) const;
  // The first name under which the table holds the glyph, as stored.
  bool GetTokenName(const KcGlyph* glyph, CString& name) const;

  // Null before the first connection point.
  const KcConnectionPointObjDLP* GetConnectionPointList() const { return m_connectionPoints; }
  // Appends the point with a reference unless the list holds it already.
  void AddConnectionPoint(KcConnectionPointObj* point);
  // Appends the list's points (up to a null entry) with references, each
  // once; nothing for null.
  void AddConnectionPoints(const KcConnectionPointObjDLP* points);
  // The point, or the list's points, become the only entries.
  void UpdateConnectionPointList(KcConnectionPointObj* point);
  void UpdateConnectionPointList(const KcConnectionPointObjDLP* points);
  // Removes and releases the point's first entry.
  void RemoveConnectionPoint(KcConnectionPointObj* point);
  // Releases every entry and keeps the empty list.
  void RemoveAllConnectionPoints();

  // The same object only.
  bool operator==(const KcBoundedObj& other) const { return this == &other; }

 private:
  ~KcBoundedObj();

  std::atomic<ULONG> m_refCount{1};
  double m_lowerBound = 0.0;
  double m_upperBound = 1e300;
  int m_levelOfDetail = 0;
  KcGraphicObj* m_object = nullptr;
  KcGlyphHDP* m_lookupTable = nullptr;
  KcConnectionPointObjDLP* m_connectionPoints = nullptr;

  KcConnectionPointObjDLP& ConnectionPoints();
};

// Bounded objects holding one reference each.
class KcBoundedObjDLP : public TRefPtrList<KcBoundedObj> {
 public:
  // The first entry whose range holds the elevation (up to a null entry), or
  // null; no reference is added.
  KcBoundedObj* GetBoundedObj(double elevation) const;
  // The object of that entry, or null.
  KcGraphicObj* GetGraphicObj(double elevation) const;
};

using KcBoundedObjDLPiter = TRefPtrListIterator<KcBoundedObj>;
