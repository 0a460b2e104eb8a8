// The expression family of vertex lists (point arrays): its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/shared_kinds.h"
#include "gpk/canvas/point_arrays.h"

class KcFieldVariant;

class KcVftn : public TFtnFamily<KcVftn, KcWPointArray> {
 public:
  enum KeVftnType : int {
    PointList = 4000,
    Lookup = 4001,
    TranslateXY = 4002,
    ScaleXY = 4003,
    Rotate = 4004,
    MoveCenter = 4006,
    Conditional = 4007,
    VariantToVector = 4008,
    AddIn = 4009,
    Constant = 4010,
    SPoly = 4011,
    Winding = 4012,
  };
  using KeType = KeVftnType;
  static constexpr KeDataType kDataType = PointsFunction;
  static constexpr KePropertyType kPropertyType = PropertyPointList;
  static constexpr KeFieldType kFieldType = MFVec2;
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
  static KcVftn* CreateObject(int kind);

 protected:
  KcVftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcVftn* node);
CArchive& operator>>(CArchive& ar, KcVftn*& node);

using KcVftnConstant = TFtnConstant<KcVftn, KcVftn::Constant>;
using KcVftnLookup = TFtnLookup<KcVftn, KcVftn::Lookup>;
using KcVftnConditional = TFtnConditional<KcVftn, KcVftn::Conditional>;
using KcVftnAddIn = TFtnAddIn<KcVftn, KcVftn::AddIn>;
using KcVftnVariantToVector = TFtnFromVariant<KcVftn, KcVftn::VariantToVector>;
