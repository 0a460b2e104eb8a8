// The bytes of blob files inside records: copied between a blob's file and a
// record a block at a time, so that a large object never has to fit in memory
// and a damaged size can claim no more than the input holds.
#pragma once

#include "datapak/record_reader.h"
#include "datapak/record_writer.h"
#include "platform/afx/afx.h"

class KcBlob;

namespace korvane {

// Writes the file's size (32 bits) and its bytes. A file that cannot be read,
// or one too large for the size field, raises the class library's user
// exception.
void WriteBlobFileBytes(RecordWriter& out, const CString& fileName);
void WriteBlobFileBytes(CArchive& ar, const CString& fileName);
// The same for the blob's file. A private file (KcBlob::HasPrivateFile) is
// read straight into the record's buffer, without the share-mode locks: one
// open, one status, one read per buffer's worth and one close.
void WriteBlobFileBytes(RecordWriter& out, const KcBlob& blob);

// Copies `count` bytes of the input into a new temporary blob file and gives
// its name. A count larger than the input holds raises the end-of-file
// archive exception; a file that cannot be made or written raises the user
// exception. On failure no file is left.
CString ReadBlobFileBytes(RecordReader& in, DWORD count);
CString ReadBlobFileBytes(CArchive& ar, DWORD count);

}  // namespace korvane
