// A large object of a result kept in a temporary file: a KcBlob that owns
// its file, which goes with the last reference. Made from bytes already read
// (a "~kblob" file) or from a large-object handle read from a rowset (a
// "~klo" file), copied in the way of the rowset's DBMS. Both kinds of file
// are made exclusively, readable by the user alone.
#pragma once

#include "datapak/blob.h"
#include "platform/odbc/database.h"
#include "platform/odbc/long_binary.h"

#include <cstdint>
#include <functional>

class KcCalveraProcedure;
class KcOdbcRowset;

namespace korvane {
class TempBlobFile;
}

class KcLOTempFile : public KcBlob {
 public:
  // The object of the handle, copied from the rowset's database; none, with
  // the reason in pError, when it cannot be copied. One copy at a time runs
  // in the process.
  static KcLOTempFile* Load(KcOdbcRowset* pRowset, const CLongBinary& handle, CString* pError);
  // The bytes in a new file; none, with the reason in pError, when the file
  // cannot be written.
  static KcLOTempFile* Load(const void* pBytes, LONG nLength, CString* pError);
  // The binary value of a column (from 1) of the statement's current row,
  // read with SQLGetData in pieces of kPieceBytes straight into a new file,
  // so that no copy of the whole value is made; none for a null value (with
  // bNull set) or, with the reason in pError, when the file cannot be
  // written. Driver errors raise the database's exception.
  static KcLOTempFile* Stream(CDatabase* pDatabase, HSTMT hstmt, unsigned short nColumn, bool& bNull,
                              CString* pError);
  static constexpr size_t kPieceBytes = 1 << 20;
  // Writes one piece of a value to its file; false when it cannot (the
  // reader then stops).
  using PieceWriter = std::function<bool(const void* pBytes, size_t nCount)>;
  // The value a reader hands over a piece at a time, in a new file; none,
  // with the reason in pError, when the file cannot be written, or when the
  // reader answers false (a null value, with nothing in pError). Exceptions
  // of the reader pass on, with the file removed.
  static KcLOTempFile* Collect(const std::function<bool(const PieceWriter& write)>& read, CString* pError);
  // Two lower-case hexadecimal digits per byte.
  static void BinaryToStr(const CLongBinary& value, CString& strText);

  // The hexadecimal form of the handle it was made from; empty from bytes.
  const CString& GetKey() const { return m_strKey; }

 private:
  KcLOTempFile(const CString& strKey, const CString& strFileName);

  // Makes the file and copies the object into it.
  bool GetLargeObject(KcOdbcRowset* pRowset, const CLongBinary& handle, CString* pError);
  // Copies the object into the open file; false, with the reason, when it
  // cannot. A DBMS whose handles hold no object copies nothing (false
  // without a reason).
  static bool LargeObjectToFile(KcOdbcRowset* pRowset, const CLongBinary& handle, korvane::TempBlobFile& file,
                                CString* pError);
  // The Calvera copy: the object opened, read in chunks of 8192 bytes (or
  // whole, by LargeObjectToFile2, for drivers 3.31 and later), and closed.
  static bool CalveraLargeObjectToFile(KcOdbcRowset* pRowset, const CLongBinary& handle,
                                       korvane::TempBlobFile& file, CString* pError);
  // Reads the open object of the descriptor in one read sized from its
  // status (driver 3.31 only up to 1 MB).
  static bool LargeObjectToFile2(KcOdbcRowset* pRowset, KcCalveraProcedure& statement, int32_t& descriptor,
                                 int major, int minor, korvane::TempBlobFile& file, CString* pError);

  // String 11052 with the file's name, to the log and the error text.
  static void ReportWriteFailure(const CString& strFileName, CString* pError);
  // Writes the bytes of a handle's block.
  static bool WriteBlock(const CLongBinary& value, korvane::TempBlobFile& file, CString* pError);

  CString m_strKey;
};
