// The expression family of string lists: its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/shared_kinds.h"
#include "datapak/string_list.h"

class KcFieldVariant;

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

  // The family's rules for the shared kinds (shared_kinds.h).
  static KeFieldType OperandWanted(KeFieldType wanted);
  static bool ReadVariant(const KcFieldVariant& variant, Value& value);
  static void CopyValue(Value& to, const Value& from);
  static void FreeValue(Value& value);
  static bool VisitFamily(KcFunctionVisitor* visitor, const KcLftn* node);
  static bool VisitConstantValue(KcFunctionVisitor* visitor, const Value& value);
  static bool VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier);
  static void WriteConstant(CArchive& ar, const Value& value);
  static void ReadConstant(CArchive& ar, Value& value);
  static bool ConstantText(const Value& value, CString& text);
  static void StoreConstantXML(KcXMLArchive& archive, const Value& value);
  static void WriteLookupVersion(CArchive& ar);
  // Checks the lookup's kind version and converts the identifier it read.
  static void ReadLookupVersion(CArchive& ar, WORD version, CString& identifier);
  static constexpr bool kLookupEvaluatesDirectly = false;
  static constexpr bool kReportsCastError = true;
  static void StoreVariant(KcFieldVariant& out, const Value& value);

  // A new default node of the kind, or null for a kind without a class.
  static KcLftn* CreateObject(int kind);

 protected:
  KcLftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcLftn* node);
CArchive& operator>>(CArchive& ar, KcLftn*& node);

using KcLftnConstant = TFtnConstant<KcLftn, KcLftn::Constant>;
using KcLftnLookup = TFtnLookup<KcLftn, KcLftn::Lookup>;
using KcLftnConditional = TFtnConditional<KcLftn, KcLftn::Conditional>;
using KcLftnVariant = TFtnFromVariant<KcLftn, KcLftn::Variant>;
