// The expression family of string lists: its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/operand_kinds.h"
#include "axl/functions/shared_kinds.h"
#include "axl/functions/string_functions.h"
#include "datapak/string_list.h"

class KcBftn;
class KcDataBindObj;
class KcFieldVariant;
class KcNftn;

class KcLftn : public TFtnFamily<KcLftn, KcStringDLP> {
 public:
  enum KeLftnType : int {
    Constant = 7000,
    Lookup = 7001,
    Conditional = 7002,
    Variant = 7003,
    AddIn = 7004,
    Field = 7005,
    CellsetAxisDataList = 7006,
    CellsetDataList = 7007,
    TextSet = 7008,
  };
  using KeType = KeLftnType;
  static constexpr KeDataType kDataType = StringsFunction;
  static constexpr KePropertyType kPropertyType = PropertyStringList;
  static constexpr KeFieldType kFieldType = MFString;
  static constexpr WORD kFamilyVersion = 0x0100;

  virtual KeType GetType() const = 0;

  // The kind's name, or the family's error text.
  static CString szGetType(int kind);
  using TFtnFamily::szGetType;

  // The family's rules for the shared kinds (shared_kinds.h); the rule
  // functions are TFtnFamily's, defined for this family in its source.
  static constexpr bool kLookupEvaluatesDirectly = false;
  static constexpr bool kReportsCastError = true;

  // A new default node of the kind, or null for a kind without a class.
  static KcLftn* CreateObject(int kind);

 protected:
  KcLftn() = default;
};

// The family's rules, specialised in its source; declared here so that no
// source instantiates the general ones first.
template <>
void TFtnFamily<KcLftn, KcStringDLP>::FreeValue(Value& value);
template <>
KeFieldType TFtnFamily<KcLftn, KcStringDLP>::OperandWanted(KeFieldType wanted);
template <>
bool TFtnFamily<KcLftn, KcStringDLP>::ReadVariant(const KcFieldVariant& variant, Value& value);
template <>
void TFtnFamily<KcLftn, KcStringDLP>::CopyValue(Value& to, const Value& from);
template <>
bool TFtnFamily<KcLftn, KcStringDLP>::VisitFamily(KcFunctionVisitor* visitor, const KcLftn* node);
template <>
bool TFtnFamily<KcLftn, KcStringDLP>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value);
template <>
bool TFtnFamily<KcLftn, KcStringDLP>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier);
template <>
void TFtnFamily<KcLftn, KcStringDLP>::WriteConstant(CArchive& ar, const Value& value);
template <>
void TFtnFamily<KcLftn, KcStringDLP>::ReadConstant(CArchive& ar, Value& value);
template <>
bool TFtnFamily<KcLftn, KcStringDLP>::ConstantText(const Value& value, CString& text);
template <>
void TFtnFamily<KcLftn, KcStringDLP>::StoreConstantXML(KcXMLArchive& archive, const Value& value);
template <>
void TFtnFamily<KcLftn, KcStringDLP>::WriteLookupVersion(CArchive& ar);
template <>
void TFtnFamily<KcLftn, KcStringDLP>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier);
template <>
void TFtnFamily<KcLftn, KcStringDLP>::StoreVariant(KcFieldVariant& out, const Value& value);

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcLftn* node);
CArchive& operator>>(CArchive& ar, KcLftn*& node);

// A list of string-list nodes; its holder deletes the elements. Its count
// is 32-bit.
class KcLftnDLP : public TOwnedList<KcLftnDLP, KcLftn, int> {
 public:
  // One element per node, named by its szGetFunctionName.
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcLftn> KcLftnDLPiter;

using KcLftnConstant = TFtnConstant<KcLftn, KcLftn::Constant>;
using KcLftnLookup = TFtnLookup<KcLftn, KcLftn::Lookup>;
using KcLftnConditional = TFtnConditional<KcLftn, KcLftn::Conditional>;
using KcLftnAddIn = TFtnAddIn<KcLftn, KcLftn::AddIn, true>;
using KcLftnVariant = TFtnFromVariant<KcLftn, KcLftn::Variant>;

extern template class TFtnNodeList<KcLftn, KcLftn::TextSet, KcSftnDLP>;

// The texts of string nodes split at line breaks: each item's pairs of a
// backslash and the letter n become line feeds, every line before a line
// feed is an entry (an empty one too), and what follows the last line feed
// is one when it is not empty. A failing item fails the node, leaving the
// entries appended before it.
class KcLftnTextSet : public TFtnNodeList<KcLftn, KcLftn::TextSet, KcSftnDLP> {
 public:
  using TFtnNodeList::TFtnNodeList;
  const KcSftnDLP* getArgs() const { return m_list; }
  KcLftn* Clone() const override { return new KcLftnTextSet(*this); }
  // Always taken for a lookup and never for a constant, whatever the items.
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }
  bool ComputeValue(KcAxlContext* ctx, KcStringDLP* out) const override;
  CString* write() const override { return WriteJoined("StrToTextSet( ", ", ", " )"); }
};

extern template class TFtnOperands<KcLftn, KcLftn::Field, KcSftn, KcSftn>;
extern template class TFtnOperands<KcLftn, KcLftn::CellsetAxisDataList, KcSftn, KcNftn, KcNftn,
                                   KcSftn, KcBftn>;
extern template class TFtnOperands<KcLftn, KcLftn::CellsetDataList, KcSftn, KcNftn, KcNftn>;

// The kinds that read a data binding object's rows or cellset: always taken
// for a lookup, never for a constant. An object name that names no binding
// is reported (12066).
template <class Frame>
class TLftnDataKind : public Frame {
 public:
  using Frame::Frame;
  bool ContainsLookupFunction() const override { return true; }
  bool IsConstant() const override { return false; }

 protected:
  // The binding of the name, or null after the report.
  static KcDataBindObj* FindBinding(KcAxlContext* ctx, const CString& name);
};

// One column of the rows a data binding object has received, read under its
// row lock; a field missing from the first row is reported (12007). The
// field name "korodbc" (any case) gives itself without reading rows, and a
// fetch that is not complete gives nothing.
class KcLftnField
    : public TLftnDataKind<TFtnOperands<KcLftn, KcLftn::Field, KcSftn, KcSftn>> {
 public:
  using TLftnDataKind::TLftnDataKind;
  const KcSftn* GetQueryName() const { return GetOperand<0>(); }
  const KcSftn* GetFieldName() const { return GetOperand<1>(); }
  KcLftn* Clone() const override { return new KcLftnField(*this); }
  bool ComputeValue(KcAxlContext* ctx, KcStringDLP* out) const override;
  CString* write() const override { return WriteCall("field"); }
};

// The member captions along one axis of a binding's cellset: one member's
// caption per position, or with member index -1 all of them joined by the
// separator. With the unique switch each text comes once, in ascending
// order of its UTF-16 code units.
class KcLftnCellsetAxisDataList
    : public TLftnDataKind<TFtnOperands<KcLftn, KcLftn::CellsetAxisDataList, KcSftn, KcNftn,
                                        KcNftn, KcSftn, KcBftn>> {
 public:
  using TLftnDataKind::TLftnDataKind;
  const KcSftn* GetQueryName() const { return GetOperand<0>(); }
  KcLftn* Clone() const override { return new KcLftnCellsetAxisDataList(*this); }
  void StoreXML(KcXMLArchive& archive) const override;
  bool ComputeValue(KcAxlContext* ctx, KcStringDLP* out) const override;
  CString* write() const override;
};

// The formatted values of the cells that share one position of one axis of
// a two-axis cellset, along the other axis.
class KcLftnCellsetDataList
    : public TLftnDataKind<TFtnOperands<KcLftn, KcLftn::CellsetDataList, KcSftn, KcNftn, KcNftn>> {
 public:
  using TLftnDataKind::TLftnDataKind;
  const KcSftn* GetQueryName() const { return GetOperand<0>(); }
  KcLftn* Clone() const override { return new KcLftnCellsetDataList(*this); }
  void StoreXML(KcXMLArchive& archive) const override;
  bool ComputeValue(KcAxlContext* ctx, KcStringDLP* out) const override;
  CString* write() const override { return WriteCall("cellsetdatalist"); }
};
