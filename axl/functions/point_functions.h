// The expression family of world points: its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/shared_kinds.h"
#include "gpk/canvas/world_geometry.h"

class KcFieldVariant;

class KcPftn : public TFtnFamily<KcPftn, KcWPoint> {
 public:
  enum KePftnType : int {
    Point = 3000,
    PolyCenter = 3001,
    Conditional = 3002,
    Lookup = 3003,
    VariantToPoint = 3004,
    AddIn = 3005,
    Constant = 3006,
    SPoint = 3007,
  };
  using KeType = KePftnType;
  static constexpr KeDataType kDataType = PointFunction;
  static constexpr KePropertyType kPropertyType = PropertyPoint;
  static constexpr KeFieldType kFieldType = SFVec2;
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
  static KcPftn* CreateObject(int kind);

 protected:
  KcPftn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcPftn* node);
CArchive& operator>>(CArchive& ar, KcPftn*& node);

using KcPftnConstant = TFtnConstant<KcPftn, KcPftn::Constant>;
using KcPftnLookup = TFtnLookup<KcPftn, KcPftn::Lookup>;
using KcPftnConditional = TFtnConditional<KcPftn, KcPftn::Conditional>;
using KcPftnAddIn = TFtnAddIn<KcPftn, KcPftn::AddIn>;
using KcPftnVariantToPoint = TFtnFromVariant<KcPftn, KcPftn::VariantToPoint>;
