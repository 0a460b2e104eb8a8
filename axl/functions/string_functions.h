// The expression family of texts: its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/shared_kinds.h"

class KcFieldVariant;

class KcSftn : public TFtnFamily<KcSftn, CString> {
 public:
  enum KeSftnType : int {
    Constant = 2000,
    Lookup = 2001,
    NumToStr = 2002,
    BoolToStr = 2003,
    PntToStr = 2004,
    PntsToStr = 2005,
    Conditional = 2006,
    Concatenate = 2007,
    FormatNum = 2008,
    StockImage = 2009,
    VariantToStr = 2010,
    AddIn = 2011,
    PolySetToStr = 2012,
    StringListToStr = 2013,
  };
  using KeType = KeSftnType;
  static constexpr KeDataType kDataType = StringFunction;
  static constexpr KePropertyType kPropertyType = PropertyText;
  static constexpr KeFieldType kFieldType = SFString;
  static constexpr WORD kFamilyVersion = 0x0100;

  virtual KeType GetType() const = 0;

  // The kind's name, or the family's error text.
  static CString szGetType(int kind);
  using TFtnFamily::szGetType;

  // The family's rules for the shared kinds (shared_kinds.h); the rule
  // functions are TFtnFamily's, defined for this family in its source.
  static constexpr bool kLookupEvaluatesDirectly = true;
  static constexpr bool kReportsCastError = true;

  // A new default node of the kind, or null for a kind without a class.
  static KcSftn* CreateObject(int kind);

 protected:
  KcSftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcSftn* node);
CArchive& operator>>(CArchive& ar, KcSftn*& node);

using KcSftnConstant = TFtnConstant<KcSftn, KcSftn::Constant>;
using KcSftnLookup = TFtnLookup<KcSftn, KcSftn::Lookup>;
using KcSftnConditional = TFtnConditional<KcSftn, KcSftn::Conditional>;
using KcSftnAddIn = TFtnAddIn<KcSftn, KcSftn::AddIn>;
using KcSftnVariantToStr = TFtnFromVariant<KcSftn, KcSftn::VariantToStr>;
