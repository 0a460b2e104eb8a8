// The expression family of point sets (lists of point arrays): its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/shared_kinds.h"
#include "gpk/canvas/point_arrays.h"

class KcFieldVariant;

class KcMftn : public TFtnFamily<KcMftn, KcWPointArrayDLP> {
 public:
  enum KeMftnType : int {
    Constant = 6001,
    Lookup = 6002,
    AddIn = 6003,
    Variant = 6004,
    PolySet = 6005,
    SPolySet = 6006,
    Conditional = 6007,
  };
  using KeType = KeMftnType;
  static constexpr KeDataType kDataType = PointsSetFunction;
  static constexpr KePropertyType kPropertyType = PropertyPointSets;
  static constexpr KeFieldType kFieldType = MFMultiPoly;
  static constexpr WORD kFamilyVersion = 0x0101;

  // Reads 257, or 256 followed by four bytes that are skipped.
  void Serialize(CArchive& ar) override;

  virtual KeType GetType() const = 0;

  // The kind's name, or the family's error text.
  static CString szGetType(int kind);
  using TFtnFamily::szGetType;

  // The family's rules for the shared kinds (shared_kinds.h); the rule
  // functions are TFtnFamily's, defined for this family in its source.
  static constexpr bool kLookupEvaluatesDirectly = false;
  static constexpr bool kReportsCastError = false;

  // A new default node of the kind, or null for a kind without a class.
  static KcMftn* CreateObject(int kind);

 protected:
  KcMftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcMftn* node);
CArchive& operator>>(CArchive& ar, KcMftn*& node);

using KcMftnConstant = TFtnConstant<KcMftn, KcMftn::Constant>;
using KcMftnLookup = TFtnLookup<KcMftn, KcMftn::Lookup>;
using KcMftnConditional = TFtnConditional<KcMftn, KcMftn::Conditional>;
using KcMftnAddIn = TFtnAddIn<KcMftn, KcMftn::AddIn>;
using KcMftnVariant = TFtnFromVariant<KcMftn, KcMftn::Variant>;
