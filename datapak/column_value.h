// One typed value of a query result: a null, a text (with the binary form of
// the number, date or flag it came from), a blob, a nested row or raw bytes,
// with its numeric and printable views and its archive record. Values are
// reference counted and shared between their holders, never copied.
//
// A string value's text holds the characters, a zero byte, a sub-type byte
// and, for the binary sub types, the value's binary form (little-endian). A
// string read from an archive holds the characters only.
//
// Archive record: the version word 0x0200, the kind (1 byte), then by kind:
//   string  the text up to its first zero byte, as UTF-8 in the string form;
//   blob    the file's size (4 bytes) and bytes, then the blob literal in the
//           string form; without a blob the size 0xFFFFFFFF alone;
//   row     1 and the row's record, or 0 when the value holds none;
//   raw     the byte count (4 bytes, signed) and, when above 0, the bytes.
// A wrong version or kind, a damaged payload or a blob file that cannot be
// made raises the class library's user exception; bytes cut short raise the
// end-of-file archive exception.
#pragma once

#include <cstddef>
#include <string_view>

#include "datapak/ptr_vector.h"
#include "datapak/ref_counted.h"
#include "datapak/value_storage.h"
#include "datapak/value_text.h"
#include "platform/afx/afx.h"

class CDBVariant;
class KcBlob;
class KcDataLocale;
class KcRow;

namespace korvane {
class RecordReader;
class RecordWriter;
class ValueCarver;
}  // namespace korvane

class KcColumnValue final : public KcRefCounted {
 public:
  enum KeType : int32_t { eNullType = 0, eStringType = 1, eBlobType = 2, eRowType = 3, eRawType = 4 };
  // The type codes of the database variant that a string value came from.
  enum KeStringSubType : BYTE {
    eBoolean = 1,
    eUnsignedChar = 2,
    eShort = 3,
    eLong = 4,
    eSingle = 5,
    eDouble = 6,
    eTimestamp = 7,
    eText = 8
  };

  KcColumnValue() = default;

  // Values live in the storage of result values (value_storage.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* value) noexcept;
  // Makes `count` null values in one allocation, each with its count 1.
  static void CreateValues(int count, KcColumnValue** values);
  // A new value (its count 1) read from a value record, carved with its text,
  // with the locale (the caller has added the reference that the value
  // takes). A damaged record raises the exception that LoadRecord raises, and
  // nothing is left; the reference stays the caller's.
  static KcColumnValue* CreateFromRecord(korvane::RecordReader& in, korvane::ValueCarver& carver,
                                         KcDataLocale* locale);
  // How the value records of a column are read, chosen once per packet for
  // each column from its type (ReaderForColumn): the form that the column's
  // values usually take (a null; a text in the short string form, for any
  // column but binary data) is read straight from the input's bytes into the
  // value's room, every other form as CreateFromRecord reads it.
  enum class KeColumnReader : BYTE { eAnyRecord, eNullOrRecord, eNullTextOrRecord };
  // For an ODBC SQL type code; a column of nested rows reads any record.
  static KeColumnReader ReaderForColumn(SHORT sqlType, bool rowType);
  // CreateFromRecord of the `count` values of a row into `slots`, the value
  // of column i read as readers[i] says while i < readerCount. `made` counts
  // the values made, also when a damaged record raises the exception.
  static void CreateFromRecords(korvane::RecordReader& in, korvane::ValueCarver& carver, KcDataLocale* locale,
                                const KeColumnReader* readers, int readerCount, KcColumnValue** slots,
                                int count, int& made);
  // Gives up the reference of each slot (null slots hold none) and leaves
  // the slots as they are, for the caller to drop unreleased. The values
  // that no one else holds are destroyed; their room goes to `storage` and
  // their references to locales to `locales`, which give them back a step
  // at a time for a run of values that share a block or a locale.
  static void ReleaseValues(KcColumnValue* const* values, INT_PTR count, korvane::ValueStorage::Batch& storage,
                            korvane::ReleaseRun& locales);

  KeType GetType() const { return m_type; }
  bool IsNull() const { return m_type == eNullType; }

  void SetNull();
  // A text of sub type 8 (a null pointer gives the empty text).
  void SetStringValue(const char* text);
  // The value of a fetched field: numbers, flags and dates become string values
  // with their binary form, a text with a zero byte inside becomes raw bytes,
  // a null variant a null value; any other type leaves the value as it was.
  void SetDBVariant(const CDBVariant& variant);
  // A fetched text as SetDBVariant takes it: raw bytes when it holds a zero
  // byte before its last one, else a text of sub type 8.
  void SetFetchedText(std::string_view text);
  // Fetched numbers and flags as SetDBVariant takes them: their text and
  // their binary form.
  void SetFlag(bool value);
  void SetByte(BYTE value);
  void SetShort(int16_t value);
  void SetLong(int32_t value);
  void SetSingle(float value);
  void SetDouble(double value);
  // A double whose text ExactNumberText's is known already.
  void SetDouble(double value, std::string_view text);
  // A blob value with the literal "BLOB('name')"; a null blob makes the value null.
  void SetBlob(const CString& name, KcBlob* blob);
  // A nested row; a null row makes the value null.
  void SetRow(KcRow* row);
  // Raw bytes: a copy of `count` bytes (none for a count of 0 or less). A null
  // pointer with a positive count raises the class library's memory exception.
  void SetRawData(const char* bytes, LONG count);

  // The whole text with its tail, for a string value; else null.
  const korvane::ValueText* GetStringValue() const { return m_type == eStringType ? &m_text : nullptr; }
  // The text up to its first zero byte, for a string value.
  bool GetValue(CString& text) const;
  KcBlob* GetBlob() const { return m_type == eBlobType ? m_blob : nullptr; }
  KcRow* GetRow() const { return m_type == eRowType ? m_row : nullptr; }
  bool GetRawData(CString& bytes) const;
  bool GetRawData(const char** bytes, LONG* count) const;

  // The sub type and its binary form (for sub type 8 the text); false when the
  // value is no string or has no sub type.
  bool GetStringSubType(KeStringSubType* subType, CString* binary) const;
  // The value as a number: from its binary form when it has one, else its text
  // read in the given locale, or the value's own, or the C run time's form.
  bool GetFloatValue(double& value, const KcDataLocale* locale) const;
  // The text shown for the value.
  CString GetPrintableValue() const;

  static bool BooleanFromBinary(KeStringSubType subType, const CString& binary, bool& value);
  static bool IntFromBinary(KeStringSubType subType, const CString& binary, int& value);
  // Numbers, and timestamps as day serials (days since 30 December 1899, the
  // time as the fraction of a day, the fraction field at 0.001 second a unit).
  static bool DoubleFromBinary(KeStringSubType subType, const CString& binary, double& value);

  KcDataLocale* GetDataLocale() const { return m_locale; }
  // Keeps a reference to the locale and hands it on to a nested row.
  void SetDataLocale(KcDataLocale* locale);
  // SetDataLocale on each value that is not null, with the references to the
  // locale added in one step: a row gives all its values one locale.
  static void SetDataLocale(KcColumnValue* const* values, INT_PTR count, KcDataLocale* locale);

  void Serialize(CArchive& ar);
  // The record written to or read from the buffered records of result data
  // (record_writer.h, record_reader.h), as Serialize does.
  void StoreRecord(korvane::RecordWriter& out) const;
  void LoadRecord(korvane::RecordReader& in);

 protected:
  ~KcColumnValue() override;

 private:
  void ReleasePayload();
  // The version word and the kind of a value record.
  static BYTE ReadHead(korvane::RecordReader& in);
  // The rest of a record of the kind, into a null value.
  void LoadPayload(korvane::RecordReader& in, BYTE kind);
  // CreateFromRecord of a string value, after the kind.
  static KcColumnValue* CreateStringFromRecord(korvane::RecordReader& in, korvane::ValueCarver& carver);
  // The value of a record in the common form of its column lying whole in
  // the `kCommonFormSpan` bytes at `at` (a null, or with kTexts a text in
  // the short string form), carved with its text, and the record's length
  // in `taken`; else null, with nothing carved.
  template <bool kTexts>
  static KcColumnValue* ReadCommonForm(const BYTE* at, korvane::ValueCarver& carver, size_t& taken);
  static constexpr size_t kCommonFormSpan = 3 + 1 + 0xFE;
  // DecodeUnlessKept of a value just read; the value is released when that
  // fails.
  [[gnu::noinline]] static void DecodeReadText(KcColumnValue* value);
  // The text read, kept as it is when it is plain or well-formed UTF-8 without
  // zero bytes, else decoded as texts read from records are.
  void DecodeUnlessKept();
  void SetBinaryString(std::string_view text, BYTE subType, const void* binary, size_t size);

  KeType m_type = eNullType;
  korvane::ValueText m_text;
  union {
    KcBlob* m_blob = nullptr;
    KcRow* m_row;
    LONG m_rawCount;
  };
  KcDataLocale* m_locale = nullptr;
};

class KcColumnValueVector : public TRefPtrVector<KcColumnValue> {
 public:
  // The value at the index, or null when out of range.
  KcColumnValue* GetColumn(int index) const {
    return index >= 0 && index < GetSize() ? GetAt(index) : nullptr;
  }

  // Makes the empty vector hold `count` null slots in `slots`, room that the
  // caller keeps as long as the vector lives (a row keeps its slots in its
  // own room); the vector never frees it, and moves to room of its own when
  // it grows past it.
  void UseSlots(KcColumnValue** slots, int count) {
    UseOutsideStorage(reinterpret_cast<void**>(slots), count);
  }
  // Empties the vector without releasing anything: for a holder that has
  // given up every slot's reference already (KcColumnValue::ReleaseValues).
  void DropReleased() { CPtrArray::SetSize(0); }
};

using KcColumnValueVectoriter = TRefPtrVectorIterator<KcColumnValue>;
