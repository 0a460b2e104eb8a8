// KcIngredient: one ingredient of the earlier query designer (a table,
// function, join, nested query, constant, parameter, or-group, sort order,
// output, filter or grouping) with its place in the diagram and its named
// attributes. The studio reads them only from query records that still
// carry an earlier diagram, to recover the query's parameters.
//
// Records (the archive's encoding):
//   ingredient  WORD 256, name, x and y (doubles), kind text, the attribute
//               list (query/diagram/named_attributes.h)
//   list        WORD 256, DWORD count, per ingredient WORD 0 and its record
// Another version or marker shows 15226 and raises the user exception.
#pragma once

#include "client/korbench/query/diagram/named_attributes.h"
#include "datapak/ptr_list.h"
#include "gpk/canvas/world_geometry.h"

class CObject;

class KcIngredient {
 public:
  static constexpr WORD kRecordVersion = 256;
  enum KeKind { KindGroup = -2, KindUnknown = -1, KindTable = 0, KindFunction, KindJoin, KindQuery, KindConstant,
                KindParameter, KindOr, KindOrder, KindFilter, KindOutput };

  KcIngredient();
  KcIngredient(const CString& name, const CString& kind);
  KcIngredient(const KcIngredient&) = delete;
  KcIngredient& operator=(const KcIngredient&) = delete;

  LONG AddRef() { return ++m_refCount; }
  // Deletes the ingredient at zero.
  LONG Release();

  // The kind text compared without regard to case: TABLE 0 ... OUTPUT 9,
  // GROUP -2, any other -1.
  int GetKind() const;
  const CString& GetName() const { return m_name; }
  const KcWPoint& GetPosition() const { return m_position; }
  void SetPosition(const KcWPoint& position) { m_position = position; }
  KcAttributeDLP* GetAttributes() const { return m_attributes; }
  // The earlier diagram holding the ingredient (not stored, not owned).
  void SetOwner(CObject* owner) { m_owner = owner; }
  CObject* GetOwner() const { return m_owner; }

  // An ingredient of kind "draw_graphic" (exactly) drops its attributes
  // once read.
  void Serialize(CArchive& ar);

 private:
  ~KcIngredient();

  LONG m_refCount = 1;
  CString m_name;
  KcWPoint m_position;
  CString m_kind;
  KcAttributeDLP* m_attributes;
  CObject* m_owner = nullptr;
};

// One reference on each ingredient.
class KcIngredientDLP : public TRefPtrList<KcIngredient> {
 public:
  static constexpr WORD kListVersion = 256;

  // Reading appends; each ingredient read is held by the list alone.
  void Serialize(CArchive& ar);
};

using KcIngredientDLPiter = TRefPtrListIterator<KcIngredient>;
