#include "datapak/row.h"

#include <cstring>
#include <memory>
#include <new>

#include "datapak/data_locale.h"
#include "datapak/result_record.h"
#include "datapak/row_info.h"
#include "datapak/value_storage.h"

namespace {

// The shortest value record: version and kind.
constexpr ULONGLONG kSmallestValueRecord = 2 + 1;

}  // namespace

static_assert(alignof(KcRow) <= korvane::ValueStorage::kAlignment);

void* KcRow::operator new(std::size_t size) { return korvane::ValueStorage::AllocateOne(size); }

void KcRow::operator delete(void* row) noexcept { korvane::ValueStorage::Free(row); }

std::size_t KcRow::RoomWithSlots(int count) {
  static_assert(sizeof(KcRow) % alignof(KcColumnValue*) == 0);
  return sizeof(KcRow) + static_cast<std::size_t>(count) * sizeof(KcColumnValue*);
}

KcColumnValue** KcRow::SlotsAfter(KcRow* row) {
  return reinterpret_cast<KcColumnValue**>(reinterpret_cast<char*>(row) + sizeof(KcRow));
}

int KcRow::ReadHead(korvane::RecordReader& in) {
  // The version word and the count in one step.
  const BYTE* head = in.Take(2 + 4);
  WORD version = 0;
  int32_t count = 0;
  std::memcpy(&version, head, sizeof version);
  std::memcpy(&count, head + 2, sizeof count);
  if (version != korvane::kResultRecordVersion) AfxThrowUserException();
  if (count < 0) AfxThrowUserException();
  in.Require(static_cast<ULONGLONG>(count) * kSmallestValueRecord);
  return count;
}

KcRow* KcRow::CreateFromRecord(korvane::RecordReader& in, korvane::ValueCarver& carver,
                               KcDataLocale* locale, const KcColumnValue::KeColumnReader* readers,
                               int readerCount, ULONG* localeReferences) {
  const int count = ReadHead(in);
  // The row and the slots of its values in one room.
  void* room = carver.Carve(RoomWithSlots(count));
  KcRow* row = ::new (room) KcRow();
  row->m_values.UseSlots(SlotsAfter(row), count);
  // The references of the values to the locale, added in one step (or
  // counted for the caller).
  const bool counted = localeReferences != nullptr;
  if (locale != nullptr && count > 0 && !counted) locale->AddRefs(static_cast<ULONG>(count));
  int made = 0;
  try {
    // The vector takes over the first reference of each value.
    auto** slots = reinterpret_cast<KcColumnValue**>(row->m_values.GetData());
    KcColumnValue::CreateFromRecords(in, carver, locale, readers, readerCount, slots, count, made);
  } catch (...) {
    if (locale != nullptr && counted) locale->AddRefs(static_cast<ULONG>(made));
    if (locale != nullptr && !counted) locale->ReleaseRefs(static_cast<ULONG>(count - made));
    row->Release();
    throw;
  }
  if (counted && locale != nullptr) *localeReferences += static_cast<ULONG>(count);
  return row;
}

KcRow* KcRow::CreateWithNullValues(int count) {
  // Where the values go, on the stack for the rows of most results.
  constexpr int kSlotsOnStack = 64;
  void* slotsOnStack[kSlotsOnStack];
  std::unique_ptr<void*[]> slotsOnHeap;
  if (count > kSlotsOnStack) {
    slotsOnHeap.reset(new (std::nothrow) void*[static_cast<size_t>(count)]);
    if (slotsOnHeap == nullptr) AfxThrowMemoryException();
  }
  void** slots = count > kSlotsOnStack ? slotsOnHeap.get() : slotsOnStack;
  void* head = korvane::ValueStorage::AllocateBlock(RoomWithSlots(count), sizeof(KcColumnValue), count, slots);
  // Every object of the block is made before anything can fail, so that
  // releasing them all gives the block back.
  KcRow* row = ::new (head) KcRow();
  for (int index = 0; index < count; ++index) slots[index] = ::new (slots[index]) KcColumnValue();
  row->m_values.UseSlots(SlotsAfter(row), count);
  // The vector takes over the first reference of each value.
  if (count > 0) std::memcpy(row->m_values.GetData(), slots, static_cast<size_t>(count) * sizeof(void*));
  return row;
}

KcRow* KcRow::Create(KcRowInfo* rowInfo) {
  ASSERT(rowInfo != nullptr);
  KcRow* row = CreateWithNullValues(rowInfo->GetColumnCount());
  rowInfo->AddRef();
  row->m_rowInfo = rowInfo;
  return row;
}

KcRow* KcRow::CreateFromRecord(korvane::RecordReader& in) {
  KcRow* row = CreateWithNullValues(ReadHead(in));
  try {
    for (INT_PTR index = 0; index < row->m_values.GetSize(); ++index) row->m_values.GetAt(index)->LoadRecord(in);
  } catch (...) {
    row->Release();
    throw;
  }
  return row;
}

KcRow::~KcRow() {
  // Values that no one else holds go in a few steps, in one pass.
  {
    korvane::ValueStorage::Batch storage;
    korvane::ReleaseRun locales;
    ReleaseValues(storage, locales);
  }
  if (m_rowInfo != nullptr) m_rowInfo->Release();
}

void KcRow::ReleaseValues(korvane::ValueStorage::Batch& storage, korvane::ReleaseRun& locales) {
  KcColumnValue::ReleaseValues(reinterpret_cast<KcColumnValue* const*>(m_values.GetData()), m_values.GetSize(),
                               storage, locales);
  m_values.DropReleased();
}

void KcRow::DestroyHeldAlone(korvane::ValueStorage::Batch& storage, korvane::ReleaseRun& locales,
                             korvane::ReleaseRun& layouts) {
  ReleaseValues(storage, locales);
  layouts.Add(m_rowInfo);
  m_rowInfo = nullptr;
  this->~KcRow();
  storage.Free(this);  // as operator delete would
}

void KcRowDLP::RemoveAll() {
  korvane::ValueStorage::Batch storage;
  korvane::ReleaseRun locales;
  korvane::ReleaseRun layouts;
  while (!IsEmpty()) {
    KcRow* row = TPtrList<KcRow>::RemoveHead();
    if (row == nullptr) continue;
    if (row->IsHeldAlone())
      row->DestroyHeldAlone(storage, locales, layouts);
    else
      row->Release();
  }
}

void KcRow::SetRowInfo(KcRowInfo* rowInfo) {
  ASSERT(rowInfo != nullptr);
  rowInfo->AddRef();
  if (m_rowInfo != nullptr) m_rowInfo->Release();
  m_rowInfo = rowInfo;
  if (m_values.GetSize() > 0) return;
  CreateNullValues(rowInfo->GetColumnCount());
}

void KcRow::CreateNullValues(int count) {
  m_values.RemoveAll();
  m_values.SetSize(count);
  // The vector takes over the first reference of each value.
  KcColumnValue::CreateValues(count, reinterpret_cast<KcColumnValue**>(m_values.GetData()));
}

int KcRow::GetColumnId(const CString& name) const {
  return m_rowInfo != nullptr ? m_rowInfo->GetColumnId(name) : -1;
}

bool KcRow::GetColumnName(int index, CString& name) const {
  if (m_rowInfo != nullptr) return m_rowInfo->GetColumnName(index, name);
  name.Empty();
  return false;
}

bool KcRow::GetColumnType(int index, CString& type) const {
  if (m_rowInfo != nullptr) return m_rowInfo->GetColumnType(index, type);
  type.Empty();
  return false;
}

bool KcRow::GetColumnValue(int index, CString& text) const {
  const KcColumnValue* value = m_values.GetColumn(index);
  if (value == nullptr) {
    text.Empty();
    return false;
  }
  text = value->GetPrintableValue();
  return true;
}

bool KcRow::GetColumnValue(const CString& name, CString& text) const {
  return GetColumnValue(GetColumnId(name), text);
}

KcBlob* KcRow::GetBlobValue(int index) const {
  const KcColumnValue* value = m_values.GetColumn(index);
  return value != nullptr ? value->GetBlob() : nullptr;
}

void KcRow::SetDataLocale(KcDataLocale* locale) {
  const auto* values = reinterpret_cast<KcColumnValue* const*>(m_values.GetData());
  KcColumnValue::SetDataLocale(values, m_values.GetSize(), locale);
}

void KcRow::Serialize(CArchive& ar) { korvane::SerializeRecord(ar, *this); }

void KcRow::StoreRecord(korvane::RecordWriter& out) const {
  korvane::WriteResultRecordVersion(out);
  out.Put(static_cast<int32_t>(GetColumnCount()));
  for (INT_PTR index = 0; index < m_values.GetSize(); ++index) {
    const KcColumnValue* value = m_values.GetAt(index);
    if (value != nullptr) {
      value->StoreRecord(out);
    } else {
      // An empty slot is stored as the null value it stands for.
      korvane::WriteResultRecordVersion(out);
      out.PutByte(KcColumnValue::eNullType);
    }
  }
}

void KcRow::LoadRecord(korvane::RecordReader& in) {
  const int count = ReadHead(in);
  CreateNullValues(count);  // freed with the row when a record is damaged
  for (int index = 0; index < count; ++index) m_values.GetAt(index)->LoadRecord(in);
}
