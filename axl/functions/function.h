// Expression trees: the node base of every family, the data-type numbers of
// the nine families, the node list, the archive forms of members and the
// exception that converts old elevation lookups while a tree is read.
//
// A node belongs to one family by the type of value it yields; it owns its
// operands. Trees are evaluated in an execution context (KcAxlContext), which
// answers identifier lookups and receives error reports; a null context is
// allowed and silences every report.
//
// Archive forms (little-endian):
//   member of any family   16-bit data type (-1 for none), then the fixed form
//   member of a family     16-bit kind number (-1 for none), then the record
//   node record            family version (256; point sets 257), kind
//                          version, the kind's fields
//   node list              version 256, 16-bit count, members of any family
// Readers check every count against the bytes left and stop nesting at
// kMaxTreeDepth; damaged input raises the user exception (or the archive's
// end-of-file exception) and leaks nothing.
#pragma once

#include "axl/functions/owned_list.h"
#include "datapak/ptr_list.h"
#include "datapak/string_list.h"
#include "datapak/xml_archive.h"
#include "gpk/props/field_types.h"
#include "gpk/props/property_type.h"
#include "platform/afx/afx.h"
#include "platform/afx/exceptions.h"

// The version word that stored statements and functions write before their
// fields.
inline constexpr WORD kAxlStoredVersion = 0x0100;

class KcAxlContext;
class KcFieldVariant;
class KcFunctionVisitor;

// "No conversion wanted": the value keeps its family's own field type.
inline constexpr KeFieldType kAnyFieldType = static_cast<KeFieldType>(-1);

class KcFunction : public KcXMLizer {
 public:
  enum KeDataType : int {
    NumericFunction = 1,
    StringFunction = 2,
    BooleanFunction = 3,
    PointFunction = 4,
    PointsFunction = 5,
    VariantFunction = 7,
    BlobFunction = 8,
    PointsSetFunction = 9,
    StringsFunction = 10,
  };

  // Trees nest no deeper than this when they are read; the studio's formulas
  // stay far below it.
  static constexpr int kMaxTreeDepth = 512;

  KcFunction(const KcFunction&) = delete;
  KcFunction& operator=(const KcFunction&) = delete;

  // Nothing in the base.
  void StoreXML(KcXMLArchive& archive) const override;
  virtual ~KcFunction() = default;
  virtual KeDataType GetDataType() const = 0;
  virtual KePropertyType GetPropertyType() const = 0;
  // A deep copy, or null when memory runs out.
  virtual KcFunction* CloneFunction() const = 0;
  virtual bool ContainsLookupFunction() const = 0;
  virtual bool IsConstant() const = 0;
  // Whether the node's value follows from its operands' values (and its
  // own constants) alone, reading nothing of the context: false unless a
  // kind says so (a lookup reads the context).
  virtual bool ComputesFromOperandsAlone() const { return false; }
  virtual bool Traverse(KcFunctionVisitor* visitor) const = 0;
  virtual void Serialize(CArchive& ar) = 0;
  // The formula text; false, with the text unchanged, when there is none.
  virtual bool Write(CString& text) const = 0;
  // The value in the family's field type converted to `wanted` (kAnyFieldType
  // keeps it); a failed conversion reports the value's text and the type once
  // through the context.
  virtual bool Evaluate(KcAxlContext* ctx, KcFieldVariant* out, KeFieldType wanted) const = 0;
  // The lookup kinds give and replace their identifier; false for the rest.
  virtual bool GetLookupIdentifier(CString* name) const;
  virtual bool SetLookupIdentifier(const CString& name);
  // The kind's name ("BinaryOp"); empty in the base.
  virtual CString szGetType() const;

  // The family name and the kind name run together: NumericFunctionConstant.
  CString szGetFunctionName() const;
  bool operator==(const KcFunction& other) const { return this == &other; }

  // "NumericFunction" ... or "!!! error !!! invalid KeDataType value".
  static CString szGetKeDataType(int dataType);
  // The property type a property fed by a node of the family must have.
  static KePropertyType PropertyTypeOf(KeDataType dataType);

 protected:
  KcFunction() = default;
};

// The one instance thrown by the number reader when it meets a version-256
// lookup of "ViewerElevation"; catchers never delete it.
class KcElevException : public CUserException {
 public:
  KcElevException() : CUserException(FALSE) {}
  static KcElevException* Instance();
  [[noreturn]] static void Throw() { throw Instance(); }
};

// Counts the tree levels being read on this thread; one level more than
// KcFunction::kMaxTreeDepth raises the user exception.
class KcTreeDepthGuard {
 public:
  KcTreeDepthGuard();
  ~KcTreeDepthGuard();
  KcTreeDepthGuard(const KcTreeDepthGuard&) = delete;
  KcTreeDepthGuard& operator=(const KcTreeDepthGuard&) = delete;
};

// A member of any family. Writing a node of data type 6 raises the format
// exception (cause 2), of 0, 7 or an unknown number the user exception;
// reading accepts -1 and 1, 2, 3, 4, 5, 8, 9, 10.
CArchive& operator<<(CArchive& ar, const KcFunction* node);
CArchive& operator>>(CArchive& ar, KcFunction*& node);

// A node of any family is copied with CloneFunction.
inline KcFunction* CloneOwnedElement(const KcFunction* node) { return node->CloneFunction(); }

// A list of nodes of any family; the owner deletes the elements before the
// list. Its count is 16-bit.
class KcFunctionDLP : public TOwnedList<KcFunctionDLP, KcFunction, WORD> {
 public:
  // One element per node, named by its szGetFunctionName.
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcFunction> KcFunctionDLPiter;

namespace korvane {
// Deletes the texts of a list that owns them and empties it.
inline void DeleteStrings(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}
}  // namespace korvane
