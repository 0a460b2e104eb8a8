// Execution resources: a world's named tables that formulas call like a
// function of one number. A sequence is an indexed list of colours, numbers
// or texts; its index type says what an index outside the items gives. Value
// maps (value_map_res.h) map a number through break points. The string map
// keeps its names, key strings and record but has no concrete kind, so none
// is ever made or read.
//
// Archive forms (little-endian):
//   list        version 256, 32-bit count, resource members
//   member      16-bit resource type (-1 none), 16-bit subtype, the record
//   resource    version 256, the name
//   sequence    resource; version 256, index type byte; version 256, items
//   string map  resource; version 256, the key strings
//   numbers     version 256, 32-bit count, 8-byte doubles
//   colours     version 256, 32-bit count, 32-bit values
//   texts       version 256, 32-bit count, per entry a byte 1 and the text,
//               or 0 for an entry without text
// Counts are checked against the bytes left; damage raises the user
// exception (or the archive's end of file) and leaks nothing.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"
#include "gpk/props/field_types.h"
#include "platform/afx/afx.h"

class KcAxlContext;
class KcFieldVariant;
class KcFunctionDLP;

// The item vectors of the sequences and maps.
class KcVectorRes : public KcXMLizer {
 public:
  virtual KcVectorRes* CloneVector() const = 0;
  virtual void Serialize(CArchive& ar) = 0;
};

class KcFloatVectorRes : public KcVectorRes, public CArray<double, double> {
 public:
  bool GetItem(int index, double* out) const;
  int FindItem(double value) const;
  bool Copy(const KcFloatVectorRes& other);
  KcFloatVectorRes* Clone() const;
  KcVectorRes* CloneVector() const override { return Clone(); }
  void Serialize(CArchive& ar) override;
  // One "value" element per number.
  void StoreXML(KcXMLArchive& archive) const override;
};

// Colours with red in the low byte.
class KcColorVectorRes : public KcVectorRes, public CArray<COLORREF, COLORREF> {
 public:
  bool GetItem(int index, COLORREF* out) const;
  int FindItem(COLORREF value) const;
  bool Copy(const KcColorVectorRes& other);
  KcColorVectorRes* Clone() const;
  KcVectorRes* CloneVector() const override { return Clone(); }
  void Serialize(CArchive& ar) override;
  // One "color" element per colour, as an unsigned number.
  void StoreXML(KcXMLArchive& archive) const override;
};

// Owns its texts; an entry may hold none (a null pointer).
class KcStringVectorRes : public KcVectorRes, public CArray<CString*, CString*> {
 public:
  KcStringVectorRes() = default;
  KcStringVectorRes(const KcStringVectorRes&) = delete;
  KcStringVectorRes& operator=(const KcStringVectorRes&) = delete;
  ~KcStringVectorRes() override { DeleteAll(); }

  bool GetItem(int index, const CString** out) const;
  // The first entry equal to the text without regard to case; entries
  // without text never match.
  int FindItem(const CString& value) const;
  bool Copy(const KcStringVectorRes& other);
  KcStringVectorRes* Clone() const;
  KcVectorRes* CloneVector() const override { return Clone(); }
  void Serialize(CArchive& ar) override;
  // One "string" element per entry (empty for an entry without text).
  void StoreXML(KcXMLArchive& archive) const override;
  // Deletes every text and empties the vector.
  void DeleteAll();
};

class KcExecRes : public KcXMLizer, public TAxlRefCounted<KcExecRes> {
 public:
  enum KeResType : short { SequenceRes = 10, ValueMapRes = 11, StringMapRes = 12 };
  enum KeArgDelimiter : int { NoDelimiter = 0, Parentheses = 1, SquareBrackets = 2, Braces = 3 };

  KcExecRes& operator=(const KcExecRes&) = delete;
  virtual ~KcExecRes() = default;

  // "containerType" and "m_name".
  void StoreXML(KcXMLArchive& archive) const override;
  // A deep copy with a count of 1, or null when memory runs out.
  virtual KcExecRes* Clone() const = 0;
  virtual KeResType GetResType() const = 0;
  // The field type of what Evaluate yields.
  virtual KeFieldType GetReturnType() const = 0;
  virtual KeArgDelimiter GetArgDelimiter() const { return Parentheses; }
  // Appends the type of the one argument to `types` and clears `flag`.
  virtual bool GetArgTypes(CArray<KeFieldType, KeFieldType>* types, bool* flag) const;
  // The value for the argument list; reports through the context and fails.
  virtual bool Evaluate(KcAxlContext* ctx, const KcFunctionDLP* args, KcFieldVariant* out) = 0;
  virtual void Serialize(CArchive& ar);
  virtual CString szGetKeResType() const { return szGetKeResType(GetResType()); }
  static CString szGetKeResType(int type);

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  bool operator==(const KcExecRes& other) const { return this == &other; }

 protected:
  KcExecRes() = default;
  explicit KcExecRes(const CString& name) : m_name(name) {}
  KcExecRes(const KcExecRes& other) : KcXMLizer(other), TAxlRefCounted(other), m_name(other.m_name) {}
  void Copy(const KcExecRes& other) { m_name = other.m_name; }
  // The number of the one number node of the argument list; 12020 for any
  // other list, silence when the node fails.
  bool ComputeArgument(KcAxlContext* ctx, const KcFunctionDLP* args, double* x) const;
  // The message with the argument written with "%lg" and the name.
  void ReportArgument(KcAxlContext* ctx, UINT messageId, double x) const;

 private:
  CString m_name;
};

class KcSequenceRes : public KcExecRes {
 public:
  enum KeIndexType : BYTE { OutOfBounds_FAIL = 0, OutOfBounds_WRAP = 1, OutOfBounds_CLIP = 2 };
  enum KeSequenceType : short { ColorSequence = 0, ValueSequence = 1, StringSequence = 2 };

  // Then "sequenceType" and "indexType".
  void StoreXML(KcXMLArchive& archive) const override;
  KcExecRes* Clone() const override { return CloneSequence(); }
  KeResType GetResType() const override { return SequenceRes; }
  bool GetArgTypes(CArray<KeFieldType, KeFieldType>* types, bool* flag) const override;
  // One number node whose whole value picks an item by the index type.
  bool Evaluate(KcAxlContext* ctx, const KcFunctionDLP* args, KcFieldVariant* out) override;
  // The resource record, then the version and the index type; concrete
  // classes write their items after it.
  void Serialize(CArchive& ar) override;

  virtual KcSequenceRes* CloneSequence() const = 0;
  virtual KeSequenceType GetSequenceType() const = 0;
  // The item into the variant (null only tests the index).
  virtual bool GetItem(int index, KcFieldVariant* out) const = 0;
  // The index of the variant read as the item type, -1 when none.
  virtual int FindItem(const KcFieldVariant& value) const = 0;
  virtual int GetItemCount() const = 0;

  void SetIndexType(KeIndexType type) { m_indexType = type; }
  KeIndexType GetIndexType() const { return m_indexType; }

  static CString sGetKeIndexType(int type);
  static CString sGetKeSequenceType(int type);
  // A new empty sequence of the type; null for any other number.
  static KcSequenceRes* CreateSequence(int type);

 protected:
  KcSequenceRes() = default;
  explicit KcSequenceRes(const CString& name) : KcExecRes(name) {}
  KcSequenceRes(const KcSequenceRes& other) = default;
  // The item that an index stands for under the index type, or -1.
  int ResolveIndex(int index) const;
  // The concrete part: version 256 and the items.
  void SerializeItems(CArchive& ar, KcVectorRes& items);

 private:
  KeIndexType m_indexType = OutOfBounds_WRAP;
};

class KcResColorSequence : public KcSequenceRes {
 public:
  KcResColorSequence() = default;
  explicit KcResColorSequence(const CString& name) : KcSequenceRes(name) {}
  KcResColorSequence(const KcResColorSequence& other);

  // Everything inside "colorSequence", with "colors" last.
  void StoreXML(KcXMLArchive& archive) const override;
  KeFieldType GetReturnType() const override { return SFColor; }
  void Serialize(CArchive& ar) override;
  KcSequenceRes* CloneSequence() const override;
  KeSequenceType GetSequenceType() const override { return ColorSequence; }
  bool GetItem(int index, KcFieldVariant* out) const override;
  int FindItem(const KcFieldVariant& value) const override;
  int GetItemCount() const override { return static_cast<int>(m_items.GetSize()); }

  bool GetItem(int index, COLORREF* out) const { return m_items.GetItem(index, out); }
  int FindItem(COLORREF value) const { return m_items.FindItem(value); }
  // The thirteen default colours under WRAP.
  bool InitDefault();
  KcColorVectorRes& GetVector() { return m_items; }

 private:
  KcColorVectorRes m_items;
};

class KcResValueSequence : public KcSequenceRes {
 public:
  KcResValueSequence() = default;
  explicit KcResValueSequence(const CString& name) : KcSequenceRes(name) {}
  KcResValueSequence(const KcResValueSequence& other);

  // Then "values".
  void StoreXML(KcXMLArchive& archive) const override;
  KeFieldType GetReturnType() const override { return SFFloat; }
  void Serialize(CArchive& ar) override;
  KcSequenceRes* CloneSequence() const override;
  KeSequenceType GetSequenceType() const override { return ValueSequence; }
  bool GetItem(int index, KcFieldVariant* out) const override;
  int FindItem(const KcFieldVariant& value) const override;
  int GetItemCount() const override { return static_cast<int>(m_items.GetSize()); }

  bool GetItem(int index, double* out) const { return m_items.GetItem(index, out); }
  int FindItem(double value) const { return m_items.FindItem(value); }
  KcFloatVectorRes& GetVector() { return m_items; }

 private:
  KcFloatVectorRes m_items;
};

class KcResStringSequence : public KcSequenceRes {
 public:
  KcResStringSequence() = default;
  explicit KcResStringSequence(const CString& name) : KcSequenceRes(name) {}
  KcResStringSequence(const KcResStringSequence& other);

  // Then "strings".
  void StoreXML(KcXMLArchive& archive) const override;
  KeFieldType GetReturnType() const override { return SFString; }
  void Serialize(CArchive& ar) override;
  KcSequenceRes* CloneSequence() const override;
  KeSequenceType GetSequenceType() const override { return StringSequence; }
  bool GetItem(int index, KcFieldVariant* out) const override;
  int FindItem(const KcFieldVariant& value) const override;
  int GetItemCount() const override { return static_cast<int>(m_items.GetSize()); }

  bool GetItem(int index, const CString** out) const { return m_items.GetItem(index, out); }
  int FindItem(const CString& value) const { return m_items.FindItem(value); }
  KcStringVectorRes& GetVector() { return m_items; }

 private:
  KcStringVectorRes m_items;
};

// The string map's names and record. No kind derives from it, so
// CreateStringMap never makes one and a stored map cannot be read.
class KcStringMapRes : public KcExecRes {
 public:
  enum KeMapType : short {
    ColorMap = 0,
    ValueMap = 1,
    StringMap = 2,
    BoolMap = 3,
    PointMap = 4,
    PointSeriesMap = 5
  };

  // Then "MapType" and "m_keyStrings".
  void StoreXML(KcXMLArchive& archive) const override;
  KeResType GetResType() const override { return StringMapRes; }
  void Serialize(CArchive& ar) override;
  virtual KeMapType GetMapType() const = 0;

  static CString szGetKeMapType(int type);
  // No map type has a class: null for every number.
  static KcStringMapRes* CreateStringMap(int type);

 protected:
  KcStringMapRes() = default;

 private:
  KcStringVectorRes m_keyStrings;
};

// Resources holding one reference each.
class KcExecResDLP : public TRefPtrList<KcExecRes>, public KcXMLizer {
 public:
  KcExecResDLP() : TRefPtrList<KcExecRes>(10) {}
  KcExecResDLP(const KcExecResDLP& other) = default;
  KcExecResDLP& operator=(const KcExecResDLP& other) = default;

  // Version 256, the 32-bit count and each resource; every entry read must
  // make a resource.
  void Serialize(CArchive& ar) override;
  // The resources one after the other.
  void StoreXML(KcXMLArchive& archive) const override;
  // A clone of every element, or null when one fails.
  KcExecResDLP* Clone() const;
  // The first resource named so without regard to case, without a reference.
  KcExecRes* Find(const CString& name) const;
};

typedef TRefPtrListIterator<KcExecRes> KcExecResDLPiter;

CArchive& operator<<(CArchive& ar, const KcExecRes* resource);
// The caller owns the one reference of what is read (null for type -1).
CArchive& operator>>(CArchive& ar, KcExecRes*& resource);
