#include "datapak/data_packet.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "datapak/data_locale.h"
#include "datapak/global_info.h"
#include "datapak/local_text_rewriter.h"
#include "datapak/record_reader.h"
#include "datapak/record_writer.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "datapak/shared_strings.h"
#include "datapak/value_storage.h"
#include "platform/kernel/files.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr char kHeader[] = "VIRURIDAR";
constexpr UINT kHeaderLength = 9;
constexpr WORD kFirstVersion = 0x0200;
constexpr WORD kLocaleVersion = 0x0201;  // adds the last-packet flag, the locale and 5 reserved bytes
constexpr WORD kCurrentVersion = 0x0202;  // adds the local-formatting flag
constexpr UINT kReservedLength = 5;
// The buffers of the reader and the writer: large enough that a packet costs
// few calls to the system, no larger than a small file needs.
constexpr ULONGLONG kSmallestBuffer = 128;
constexpr ULONGLONG kLargestBuffer = 256 * 1024;
// The shortest row record: version and value count.
constexpr ULONGLONG kSmallestRowRecord = 2 + 4;

// The platform's description of a failed open, or the string resource with
// the file name.
CString OpenErrorText(const CFileException& e, UINT fallback, const CString& fileName) {
  char message[512] = {};
  if (e.m_lOsError != -1 && e.GetErrorMessage(message, sizeof message)) return message;
  CString text;
  text.Format(LoadSharedString(fallback), fileName);
  return text;
}

// References to an object counted while rows are read, added in one step
// when the counter goes.
class AddedReferences {
 public:
  explicit AddedReferences(KcRefCounted* object) : m_object(object) {}
  ~AddedReferences() {
    if (m_count > 0) m_object->AddRefs(m_count);
  }
  AddedReferences(const AddedReferences&) = delete;
  AddedReferences& operator=(const AddedReferences&) = delete;
  ULONG& Count() { return m_count; }

 private:
  KcRefCounted* m_object;
  ULONG m_count = 0;
};

// A buffer of `size` bytes; the class library's memory exception when there
// is no room.
std::unique_ptr<BYTE[]> NewBuffer(size_t size) {
  std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
  if (buffer == nullptr) AfxThrowMemoryException();
  return buffer;
}

}  // namespace

KcDataPacket::KcDataPacket(KcRowDLP* rows) : m_rows(rows), m_dataLocale(new KcDataLocale()) {}

KcDataPacket::~KcDataPacket() { m_dataLocale->Release(); }

const char* KcDataPacket::GetHeader() { return kHeader; }

bool KcDataPacket::WriteFile(const char* path, bool lastPacket, LONG firstRow, LONG rowCount,
                             KeFormat format, CString* error) {
  if (error != nullptr) error->Empty();
  if (path == nullptr || *path == '\0' || format != eBinaryFormat) return false;
  m_fileName = path;
  CFile file;
  CFileException openError;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &openError)) {
    if (error != nullptr) *error = OpenErrorText(openError, IDS_ERR_FILE_CREATE, m_fileName);
    return false;
  }
  m_lastPacket = lastPacket;
  m_firstRow = firstRow;
  m_rowCount = rowCount < 0 ? static_cast<LONG>(m_rows->GetCount()) : rowCount;
  try {
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    ar.Close();
    file.Close();
    return true;
  } catch (CException* e) {
    e->Delete();
  }
  file.Abort();
  DeleteFileA(m_fileName);  // a packet cut short is of no use to anyone
  if (error != nullptr) error->Format(LoadSharedString(IDS_ERR_FILE_WRITE), m_fileName);
  return false;
}

bool KcDataPacket::ReadFile(const char* path, KeFormat* format, CString* error) {
  m_fileName = path != nullptr ? path : "";
  CFile file;
  CFileException openError;
  if (path == nullptr || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
    if (error != nullptr) *error = OpenErrorText(openError, IDS_ERR_FILE_READ, m_fileName);
    return false;
  }
  try {
    // A large buffer for a large file, a small one for a small file.
    const auto capacity =
        static_cast<size_t>(std::clamp<ULONGLONG>(file.GetLength(), kSmallestBuffer, kLargestBuffer));
    const std::unique_ptr<BYTE[]> buffer = NewBuffer(capacity);
    korvane::FileRecordReader in(file, buffer.get(), capacity);
    // The rows, their values and texts in storage sized by the file.
    korvane::ValueCarver carver(file.GetLength());
    Load(in, &carver);
    if (format != nullptr) *format = eBinaryFormat;
    return true;
  } catch (CException* e) {
    e->Delete();
  }
  if (error != nullptr) error->Empty();
  return false;
}

void KcDataPacket::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const std::unique_ptr<BYTE[]> buffer = NewBuffer(kLargestBuffer);
    korvane::RecordWriter out(ar, buffer.get(), kLargestBuffer);
    Store(out);
    out.Flush();
  } else {
    korvane::ArchiveRecordReader in(ar);
    Load(in, nullptr);
  }
}

void KcDataPacket::Store(korvane::RecordWriter& out) {
  // Never more rows than the list holds, so that the count always matches
  // the records that follow it.
  const LONG rowCount = std::min<LONG>(m_rowCount, static_cast<LONG>(m_rows->GetCount()));
  out.Write(kHeader, kHeaderLength);
  out.Put(kCurrentVersion);
  out.Put(static_cast<int32_t>(m_firstRow));
  out.Put(static_cast<int32_t>(rowCount));
  out.PutByte(m_lastPacket ? 1 : 0);
  m_dataLocale->StoreRecord(out);
  out.PutByte(m_allowLocalFormatting ? 1 : 0);
  const BYTE reserved[kReservedLength] = {};
  out.Write(reserved, kReservedLength);
  if (rowCount <= 0) return;

  KcRowDLPiter rows(m_rows);
  KcRowInfo* layout = rows.CurrentItem()->GetRowInfo();
  if (layout != nullptr) {
    layout->StoreRecord(out);
  } else {
    KcRowInfo* none = new KcRowInfo();  // a row without layout: a layout of no columns
    none->StoreRecord(out);
    none->Release();
  }
  for (LONG index = 0; index < rowCount; ++index) rows()->StoreRecord(out);
}

void KcDataPacket::Load(korvane::RecordReader& in, korvane::ValueCarver* carver) {
  const BYTE* head = in.Take(kHeaderLength + sizeof(WORD));
  WORD version = 0;
  std::memcpy(&version, head + kHeaderLength, sizeof version);
  if (std::memcmp(head, kHeader, kHeaderLength) != 0 || version < kFirstVersion ||
      version > kCurrentVersion)
    AfxThrowUserException();
  const auto firstRow = in.Read<int32_t>();
  const auto rowCount = in.Read<int32_t>();
  m_firstRow = firstRow;
  m_rowCount = rowCount;
  m_lastPacket = false;
  if (version >= kLocaleVersion) {
    m_lastPacket = in.ReadByte() != 0;
    m_dataLocale->LoadRecord(in);
    if (version >= kCurrentVersion) m_allowLocalFormatting = in.ReadByte() != 0;
    in.Take(kReservedLength);
  }
  if (rowCount <= 0) return;

  KcRowInfo* layout = new KcRowInfo();
  const POSITION lastOldRow = m_rows->GetTailPosition();
  try {
    layout->LoadRecord(in);
    in.Require(static_cast<ULONGLONG>(rowCount) * kSmallestRowRecord);
    // The reader of each column's values, chosen once for all rows.
    std::vector<KcColumnValue::KeColumnReader> readers;
    if (carver != nullptr) {
      readers.resize(static_cast<size_t>(layout->GetColumnCount()));
      for (int column = 0; column < layout->GetColumnCount(); ++column) {
        const KcColumnInfo* info = layout->GetColumnInfo(column);
        readers[static_cast<size_t>(column)] =
            info != nullptr ? KcColumnValue::ReaderForColumn(info->GetType(), info->IsRowType())
                            : KcColumnValue::KeColumnReader::eAnyRecord;
      }
    }
    // The rows' references to the layout and their values' to the locale,
    // added in one step each when the reading ends, however it ends, and
    // before anything can release a row.
    AddedReferences layoutReferences(layout);
    AddedReferences localeReferences(m_dataLocale);
    for (int index = 0; index < rowCount; ++index) {
      if (carver != nullptr) {
        KcRow* row = KcRow::CreateFromRecord(in, *carver, m_dataLocale, readers.data(),
                                             static_cast<int>(readers.size()), &localeReferences.Count());
        if (row->GetColumnCount() > 0) {
          row->AdoptRowInfo(layout);
          ++layoutReferences.Count();
        } else {
          row->SetRowInfo(layout);
          row->SetDataLocale(m_dataLocale);  // the null values of the layout
        }
        m_rows->TPtrList<KcRow>::AddTail(row);  // the list takes the creation reference
        continue;
      }
      KcRow* row = KcRow::CreateFromRecord(in);
      row->SetRowInfo(layout);
      row->SetDataLocale(m_dataLocale);
      m_rows->TPtrList<KcRow>::AddTail(row);  // the list takes the creation reference
    }
  } catch (...) {
    layout->Release();
    throw;
  }

  if (m_allowLocalFormatting && !KcGlobalInfo::IsClientServerMode()) {
    // Only the rows of this packet: rows already in the list were rewritten
    // when they were read.
    KcLocalTextRewriter rewriter(*layout);
    if (rewriter.HasColumns()) {
      POSITION position = lastOldRow;
      if (position != nullptr)
        m_rows->GetNext(position);
      else
        position = m_rows->GetHeadPosition();
      while (position != nullptr) rewriter.Rewrite(*m_rows->GetNext(position));
    }
  }
  layout->Release();
}
