// The expression family of blobs (counted references): its base, its kind numbers and the
// kinds it shares with the other families (shared_kinds.h).
#pragma once

#include "axl/functions/shared_kinds.h"
#include "datapak/blob.h"

class KcFieldVariant;
class KcSftn;

class KcBlobFtn : public TFtnFamily<KcBlobFtn, KcBlob*> {
 public:
  enum KeBlobFtnType : int {
    File = 5000,
    Lookup = 5001,
    Conditional = 5003,
    AddIn = 5004,
  };
  using KeType = KeBlobFtnType;
  static constexpr KeDataType kDataType = BlobFunction;
  static constexpr KePropertyType kPropertyType = PropertyBinary;
  static constexpr KeFieldType kFieldType = SFBlob;
  static constexpr WORD kFamilyVersion = 0x0100;

  // The kind's blob (Value, in place of ComputeValue), holding one reference
  // for the caller; null when it cannot be produced.
  using TFtnComputeSlot<KcBlob*>::Value;
  // The blob as it is: no conversion, no cast report.
  bool Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const override;

  virtual KeType GetType() const = 0;

  // The kind's name, or the family's error text.
  static CString szGetType(int kind);
  using TFtnFamily::szGetType;

  // The family's rules for the shared kinds (shared_kinds.h); the rule
  // functions are TFtnFamily's, defined for this family in its source.
  static constexpr bool kLookupEvaluatesDirectly = false;
  static constexpr bool kReportsCastError = true;

  // A new default node of the kind, or null for a kind without a class.
  static KcBlobFtn* CreateObject(int kind);

 protected:
  KcBlobFtn() = default;
};

// A member of this family: the 16-bit kind (-1 for none) and the record.
// Reading an unknown kind raises the user exception; a node whose record
// fails is deleted and the pointer left null.
CArchive& operator<<(CArchive& ar, const KcBlobFtn* node);
CArchive& operator>>(CArchive& ar, KcBlobFtn*& node);

using KcBlobFtnLookup = TFtnLookup<KcBlobFtn, KcBlobFtn::Lookup>;
using KcBlobFtnConditional = TFtnConditional<KcBlobFtn, KcBlobFtn::Conditional>;
using KcBlobFtnAddIn = TFtnAddIn<KcBlobFtn, KcBlobFtn::AddIn, true>;

extern template class TFtnOneOperand<KcBlobFtn, KcBlobFtn::File, KcSftn>;

// A blob on the file a text names, used as computed: not made absolute, not
// searched for and not opened, so a missing file fails only when the blob's
// bytes are read. The blob never deletes the file; each evaluation makes a
// new one.
class KcBlobFtnFile : public TFtnOneOperand<KcBlobFtn, KcBlobFtn::File, KcSftn> {
 public:
  using TFtnOneOperand::TFtnOneOperand;
  KcBlobFtn* Clone() const override { return new KcBlobFtnFile(*this); }
  // Without a name: neither constant nor holding a lookup.
  bool IsConstant() const override;
  KcBlob* Value(KcAxlContext* ctx) const override;
  CString* write() const override { return WriteCall("file"); }
};
