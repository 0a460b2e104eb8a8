// The data kinds of the variant family: the value of one field of one row
// of a named query, and the counts, captions, cells and text of its current
// cellset. The query is the data binding object of that name among the
// context's glyphs; every evaluation looks it up again, so a node yields
// the data once it has arrived.
//
// Rows are read under the binding's row lock; the cellset is taken counted
// under its own lock, so a host thread replacing it never frees what is
// read. Every number that becomes a row, axis, position, member or cell
// index is checked against its list before it is used.
//
// Record (after the family's version): version 256, then the query name and
// the kind's operands as members of their families.
#pragma once

#include "axl/functions/variant_functions.h"

class KcCellset;
class KcDataBindObj;
class KcNftn;
class KcSftn;

class KcXftnData : public KcXftn {
 public:
  // The most number operands a kind has.
  static constexpr int kMaxNumbers = 6;

  KcXftnData(const KcXftnData&) = delete;
  KcXftnData& operator=(const KcXftnData&) = delete;
  ~KcXftnData() override;

  // FieldValue: its operands under their function names; the cellset kinds:
  // one element per member ("m_queryName", "m_axis" ...).
  void StoreXML(KcXMLArchive& archive) const override;
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // "kindname(name, operands...)".
  bool Write(CString& text) const override;
  bool Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const override;

  const KcSftn* GetQueryName() const { return m_queryName; }
  int GetNumberCount() const;
  const KcNftn* GetNumber(int i) const { return m_numbers[i]; }

 protected:
  KcXftnData() = default;
  // Adopts the operands: the query name, FieldValue's field name (null for
  // the cellset kinds) and the numbers in record order.
  KcXftnData(KcSftn* queryName, KcSftn* fieldName, std::initializer_list<KcNftn*> numbers);
  void CopyOperands(const KcXftnData& other);

  KcSftn* m_queryName = nullptr;
  KcSftn* m_fieldName = nullptr;
  KcNftn* m_numbers[kMaxNumbers] = {};

 private:
  // The kind's value as a text or a count; false fails silently. `identifier`
  // is what a cast report names.
  bool FindValue(KcAxlContext* ctx, KcDataBindObj* binding, const CString& queryName, const CString& fieldName,
                 const double* numbers, KcFieldVariant* out, CString* identifier) const;
  bool FindCellsetValue(const KcCellset& cellset, const double* numbers, KcFieldVariant* out) const;
};

template <KcXftn::KeXftnType Kind>
class TXftnData final : public KcXftnData {
 public:
  TXftnData() = default;
  TXftnData(KcSftn* queryName, std::initializer_list<KcNftn*> numbers) : KcXftnData(queryName, nullptr, numbers) {}
  TXftnData(const TXftnData& other) : KcXftnData() { CopyOperands(other); }
  KeXftnType GetType() const override { return Kind; }
  KcXftn* Clone() const override { return new TXftnData(*this); }
};

class KcXftnFieldValue final : public KcXftnData {
 public:
  KcXftnFieldValue() = default;
  KcXftnFieldValue(KcSftn* queryName, KcSftn* fieldName, KcNftn* rowNum)
      : KcXftnData(queryName, fieldName, {rowNum}) {}
  KcXftnFieldValue(const KcXftnFieldValue& other) : KcXftnData() { CopyOperands(other); }
  KeXftnType GetType() const override { return FieldValue; }
  KcXftn* Clone() const override { return new KcXftnFieldValue(*this); }

  const KcSftn* GetFieldValueName() const { return m_fieldName; }
  const KcNftn* GetRowNum() const { return m_numbers[0]; }
};

using KcXftnCellsetRowCount = TXftnData<KcXftn::CellsetRowCount>;
using KcXftnCellsetColumnCount = TXftnData<KcXftn::CellsetColumnCount>;
using KcXftnCellsetPositionCount = TXftnData<KcXftn::CellsetPositionCount>;
using KcXftnCellsetAxisCount = TXftnData<KcXftn::CellsetAxisCount>;
using KcXftnCellsetMemberCount = TXftnData<KcXftn::CellsetMemberCount>;
using KcXftnCellsetAxisDataAt = TXftnData<KcXftn::CellsetAxisDataAt>;
using KcXftnCellsetDataAt = TXftnData<KcXftn::CellsetDataAt>;
using KcXftnCellsetDataAtExt = TXftnData<KcXftn::CellsetDataAtExt>;
using KcXftnCellsetText = TXftnData<KcXftn::CellsetText>;

// A new empty node of a data kind (2 to 11), or null.
KcXftn* CreateDataKind(int kind);
