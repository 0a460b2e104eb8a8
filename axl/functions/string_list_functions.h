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

  // The family's rules for the shared kinds (shared_kinds.h); the rule
  // functions are TFtnFamily's, defined for this family in its source.
  static constexpr bool kLookupEvaluatesDirectly = false;
  static constexpr bool kReportsCastError = true;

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
using KcLftnAddIn = TFtnAddIn<KcLftn, KcLftn::AddIn, true>;
using KcLftnVariant = TFtnFromVariant<KcLftn, KcLftn::Variant>;
