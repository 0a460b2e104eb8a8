// The expression family of booleans: its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/shared_kinds.h"

class KcFieldVariant;

class KcBftn : public TFtnFamily<KcBftn, bool> {
 public:
  enum KeBftnType : int {
    Constant = 0,
    Lookup = 1,
    NegateOp = 2,
    LogicalOp = 3,
    RelationalOp = 4,
    StringRelationalOp = 5,
    Conditional = 6,
    IsViewer = 7,
    NumToBool = 8,
    TreeOp = 9,
    VariantToBool = 10,
    AddIn = 11,
    IsNull = 12,
  };
  using KeType = KeBftnType;
  static constexpr KeDataType kDataType = BooleanFunction;
  static constexpr KePropertyType kPropertyType = PropertyBoolean;
  static constexpr KeFieldType kFieldType = SFBool;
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
  static KcBftn* CreateObject(int kind);

 protected:
  KcBftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcBftn* node);
CArchive& operator>>(CArchive& ar, KcBftn*& node);

using KcBftnConstant = TFtnConstant<KcBftn, KcBftn::Constant>;
using KcBftnLookup = TFtnLookup<KcBftn, KcBftn::Lookup>;
using KcBftnConditional = TFtnConditional<KcBftn, KcBftn::Conditional>;
using KcBftnAddIn = TFtnAddIn<KcBftn, KcBftn::AddIn>;
using KcBftnVariantToBool = TFtnFromVariant<KcBftn, KcBftn::VariantToBool>;
