// A block of the rows of a query result, as the world data server writes it
// to a packet file and the viewer reads it back: the rows, the number of the
// first row within the whole result, the row count, a last-packet flag, the
// data locale in which the rows' texts were written, and whether the reader
// may rewrite number and date texts in its own regional format.
//
// Packet file (numbers little-endian):
//   "VIRURIDAR"                      9 bytes, no terminating zero
//   version                          2 bytes: written 0x0202; 0x0200 to 0x0202 read
//   first row, row count             4 bytes each, signed
//   last packet                      1 byte     (0x0201 on)
//   data locale                      4 bytes    (0x0201 on)
//   allow local formatting           1 byte     (0x0202)
//   reserved                         5 zero bytes (0x0201 on)
//   row layout, rows                 when the row count is above 0: the layout
//                                    of the first row, then the row records
#pragma once

#include "platform/afx/afx.h"

class KcDataLocale;
class KcRowDLP;

namespace korvane {
class RecordReader;
class RecordWriter;
class ValueCarver;
}  // namespace korvane

class KcDataPacket {
 public:
  enum KeFormat { eBinaryFormat = 0 };

  // The rows stay the caller's: the writer takes them from the list, the
  // reader appends to it.
  explicit KcDataPacket(KcRowDLP* rows);
  virtual ~KcDataPacket();
  KcDataPacket(const KcDataPacket&) = delete;
  KcDataPacket& operator=(const KcDataPacket&) = delete;

  const CString& GetFileName() const { return m_fileName; }
  LONG GetFirstRow() const { return m_firstRow; }
  LONG GetRowCount() const { return m_rowCount; }
  bool IsLastPacket() const { return m_lastPacket; }
  // The packet's own locale; no reference is added.
  KcDataLocale* GetDataLocale() const { return m_dataLocale; }
  bool AllowLocalFormatting() const { return m_allowLocalFormatting; }
  void AllowLocalFormatting(bool allow) { m_allowLocalFormatting = allow; }

  // "VIRURIDAR".
  static const char* GetHeader();

  // Writes the first `rowCount` rows of the list (all of them for -1) to a new
  // file. False, with an error text when asked for, when there is no path, the
  // format is not 0, or the file cannot be made or written; a file that could
  // not be written whole is removed.
  bool WriteFile(const char* path, bool lastPacket, LONG firstRow, LONG rowCount, KeFormat format,
                 CString* error);
  // Appends the packet's rows to the list. False when the file cannot be opened
  // (with an error text) or is damaged (with an empty error text); rows read
  // before the damage stay in the list.
  bool ReadFile(const char* path, KeFormat* format, CString* error);

  // Writes or reads the body of the file. A damaged body raises the class
  // library's user or archive exception.
  void Serialize(CArchive& ar);

 private:
  void Store(korvane::RecordWriter& out);
  // Rows are carved out of the carver's storage when there is one.
  void Load(korvane::RecordReader& in, korvane::ValueCarver* carver);

  KcRowDLP* m_rows;
  CString m_fileName;
  LONG m_firstRow = 0;
  LONG m_rowCount = -1;
  bool m_lastPacket = false;
  KcDataLocale* m_dataLocale;
  bool m_allowLocalFormatting = false;
};
