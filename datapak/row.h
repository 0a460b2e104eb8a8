// One row of a query result: a value per column and the layout it shares with
// the other rows of the result. A row keeps no data locale of its own: the
// locale given to it goes to each value.
//
// Archive record: the version word 0x0200, the value count n (4 bytes,
// signed), then n value records. The layout is not part of the record.
#pragma once

#include <cstddef>

#include "datapak/column_value.h"
#include "datapak/ptr_list.h"
#include "datapak/ref_counted.h"
#include "platform/afx/afx.h"

class KcBlob;
class KcDataLocale;
class KcRowInfo;

namespace korvane {
class RecordReader;
class RecordWriter;
class ValueCarver;
}  // namespace korvane

class KcRow final : public KcRefCounted {
 public:
  KcRow() = default;

  // Rows live in the storage of result values (value_storage.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* row) noexcept;
  // A new row (its count 1, no layout yet) read from a row record; the row and
  // its values share one allocation. A damaged record raises the exception
  // that LoadRecord raises, and nothing is left.
  static KcRow* CreateFromRecord(korvane::RecordReader& in);
  // The same with the row, its values and their texts carved out of the
  // storage of the input the rows are read from, and the locale given to
  // each value as SetDataLocale gives it. The value of column i is read by
  // as readers[i] says while i < readerCount (the readers chosen for
  // the packet's layout), a value past them by KcColumnValue::CreateFromRecord.
  // With `localeReferences`, the values' references to the locale are not
  // added but counted there, for the caller to add in one step for many rows
  // (before anything can release the row).
  static KcRow* CreateFromRecord(korvane::RecordReader& in, korvane::ValueCarver& carver,
                                 KcDataLocale* locale, const KcColumnValue::KeColumnReader* readers = nullptr,
                                 int readerCount = 0, ULONG* localeReferences = nullptr);

  // A new row (its count 1) with the layout (not null) and one null value per
  // column, the row, its value slots and its values in one allocation: the
  // row a rowset fills.
  static KcRow* Create(KcRowInfo* rowInfo);

  // Keeps the layout (not null); a row without values gets one null value per
  // column, a row with values keeps them.
  void SetRowInfo(KcRowInfo* rowInfo);
  // The same for a row without a layout that holds its values, taking over a
  // reference to the layout that the caller has added (or adds before anyone
  // can release the row).
  void AdoptRowInfo(KcRowInfo* rowInfo) { m_rowInfo = rowInfo; }
  KcRowInfo* GetRowInfo() const { return m_rowInfo; }

  int GetColumnCount() const { return static_cast<int>(m_values.GetSize()); }
  const KcColumnValueVector& GetColumnValueVector() const { return m_values; }
  KcColumnValue* GetColumnValue(int index) const { return m_values.GetColumn(index); }

  // The layout's answers; -1, or false with the empty text, without a layout.
  int GetColumnId(const CString& name) const;
  bool GetColumnName(int index, CString& name) const;
  bool GetColumnType(int index, CString& type) const;

  // The printable text of the value; false with the empty text when there is
  // no value there.
  bool GetColumnValue(int index, CString& text) const;
  bool GetColumnValue(const CString& name, CString& text) const;
  KcBlob* GetBlobValue(int index) const;

  // Gives the locale to each value.
  void SetDataLocale(KcDataLocale* locale);

  bool operator==(const KcRow& other) const { return this == &other; }

  void Serialize(CArchive& ar);
  // The record written to or read from the buffered records of result data
  // (record_writer.h, record_reader.h), as Serialize does.
  void StoreRecord(korvane::RecordWriter& out) const;
  void LoadRecord(korvane::RecordReader& in);

 protected:
  ~KcRow() override;

 private:
  // Replaces the values by `count` new null values.
  void CreateNullValues(int count);
  // A new row without a layout whose `count` null values share its
  // allocation.
  static KcRow* CreateWithNullValues(int count);
  // The version word and the value count of a row record, checked against
  // the bytes left.
  static int ReadHead(korvane::RecordReader& in);
  // A row read from a record keeps the slots of its values right after it,
  // in its own room: the room of a row and `count` slots, and the slots.
  static std::size_t RoomWithSlots(int count);
  static KcColumnValue** SlotsAfter(KcRow* row);
  // Gives up the row's reference on each value and empties the vector.
  void ReleaseValues(korvane::ValueStorage::Batch& storage, korvane::ReleaseRun& locales);
  // Destroys the row, which the caller holds alone, as its last Release
  // would; its room, its values' room and its references to its layout and
  // locales go to the batches given (KcRowDLP::RemoveAll).
  void DestroyHeldAlone(korvane::ValueStorage::Batch& storage, korvane::ReleaseRun& locales,
                        korvane::ReleaseRun& layouts);

  friend class KcRowDLP;

  KcRowInfo* m_rowInfo = nullptr;
  KcColumnValueVector m_values;
};

// A list of rows holding one reference per row.
class KcRowDLP : public TRefPtrList<KcRow> {
 public:
  KcRowDLP() = default;
  KcRowDLP(const KcRowDLP&) = default;
  KcRowDLP& operator=(const KcRowDLP&) = default;
  ~KcRowDLP() override { RemoveAll(); }

  // Empties the list, releasing the rows from the head on. The rows that
  // the list alone holds, with their values that no one else holds, give
  // back their room and their references to layouts and locales a step at a
  // time for each run that shares a block, a layout or a locale, instead of
  // a step per row and per value.
  void RemoveAll();
};

using KcRowDLPiter = TRefPtrListIterator<KcRow>;
