#include "datapak/column_value.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "datapak/archive_text.h"
#include "datapak/blob.h"
#include "datapak/blob_stream.h"
#include "datapak/crt_number.h"
#include "datapak/data_locale.h"
#include "datapak/db_variant.h"
#include "datapak/nested_record_guard.h"
#include "datapak/result_record.h"
#include "datapak/row.h"
#include "datapak/shared_strings.h"
#include "datapak/ui_utilities.h"
#include "datapak/value_storage.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr DWORD kNoBlob = 0xFFFFFFFFu;
constexpr int kPrintableLength = 255;

std::string_view UpToFirstZero(std::string_view text) { return text.substr(0, text.find('\0')); }

template <class T>
bool ReadBinary(const CString& binary, T& value) {
  if (binary.GetLength() < static_cast<int>(sizeof(T))) return false;
  std::memcpy(&value, binary.GetString(), sizeof(T));
  return true;
}

CString FormatShared(UINT id, const CString& insert) {
  CString text;
  text.Format(LoadSharedString(id), insert);
  return text;
}

// NaN and the infinities in the texts that SetDBVariant writes for them.
bool ReadSpecialNumber(std::string_view text, double& value) {
  if (text == "NaN") {
    value = std::numeric_limits<double>::quiet_NaN();
  } else if (text == "Infinity") {
    value = std::numeric_limits<double>::infinity();
  } else if (text == "-Infinity") {
    value = -std::numeric_limits<double>::infinity();
  } else {
    return false;
  }
  return true;
}

bool IsSpaceOnly(std::string_view text) {
  for (const char c : text)
    if (c != ' ' && (c < '\t' || c > '\r')) return false;
  return true;
}

}  // namespace

static_assert(alignof(KcColumnValue) <= korvane::ValueStorage::kAlignment);

void* KcColumnValue::operator new(std::size_t size) {
  return korvane::ValueStorage::AllocateOne(size);
}

void KcColumnValue::operator delete(void* value) noexcept { korvane::ValueStorage::Free(value); }

void KcColumnValue::CreateValues(int count, KcColumnValue** values) {
  if (count <= 0) return;
  korvane::ValueStorage::AllocateBlock(sizeof(KcColumnValue), count, reinterpret_cast<void**>(values));
  for (int index = 0; index < count; ++index) values[index] = ::new (values[index]) KcColumnValue();
}

KcColumnValue::~KcColumnValue() {
  ReleasePayload();
  if (m_locale != nullptr) m_locale->Release();
}

void KcColumnValue::ReleasePayload() {
  if (m_type == eBlobType && m_blob != nullptr) m_blob->Release();
  if (m_type == eRowType && m_row != nullptr) m_row->Release();
  m_blob = nullptr;
}

void KcColumnValue::SetNull() {
  ReleasePayload();
  m_type = eNullType;
  m_text.Empty();
}

void KcColumnValue::SetStringValue(const char* text) {
  if (text == nullptr) text = "";
  const char* held = m_text.GetString();
  const std::less_equal<const char*> notAfter;
  if (notAfter(held, text) && notAfter(text, held + m_text.GetLength())) {
    // The value's own text, which is written over below.
    SetStringValue(std::string(text).c_str());
    return;
  }
  ReleasePayload();
  m_type = eStringType;
  // The characters, a zero byte and the sub type, written in place.
  const size_t length = std::strlen(text);
  char* bytes = m_text.AssignNew(length + 2);
  std::memcpy(bytes, text, length);
  bytes[length] = '\0';
  bytes[length + 1] = static_cast<char>(eText);
}

void KcColumnValue::SetBinaryString(std::string_view text, BYTE subType, const void* binary, size_t size) {
  ReleasePayload();
  m_type = eStringType;
  const size_t length = text.size();
  char* bytes = m_text.AssignNew(length + 2 + size);
  std::memcpy(bytes, text.data(), length);
  bytes[length] = '\0';
  bytes[length + 1] = static_cast<char>(subType);
  if (size > 0) std::memcpy(bytes + length + 2, binary, size);
}

void KcColumnValue::SetFlag(bool value) {
  const BYTE flag = value ? 1 : 0;
  SetBinaryString(value ? "t" : "f", eBoolean, &flag, sizeof flag);
}

void KcColumnValue::SetByte(BYTE value) {
  SetBinaryString(std::string_view(reinterpret_cast<const char*>(&value), 1), eUnsignedChar, &value, 1);
}

void KcColumnValue::SetShort(int16_t value) {
  char number[8];
  const char* end = std::to_chars(number, number + sizeof number, value).ptr;
  SetBinaryString(std::string_view(number, static_cast<size_t>(end - number)), eShort, &value, sizeof value);
}

void KcColumnValue::SetLong(int32_t value) {
  char number[16];
  const char* end = std::to_chars(number, number + sizeof number, value).ptr;
  SetBinaryString(std::string_view(number, static_cast<size_t>(end - number)), eLong, &value, sizeof value);
}

void KcColumnValue::SetSingle(float value) {
  char real[korvane::kExactNumberChars];
  SetBinaryString(std::string_view(real, korvane::WriteExactNumber(value, real)), eSingle, &value, sizeof value);
}

void KcColumnValue::SetDouble(double value) {
  char real[korvane::kExactNumberChars];
  SetBinaryString(std::string_view(real, korvane::WriteExactNumber(value, real)), eDouble, &value, sizeof value);
}

void KcColumnValue::SetDouble(double value, std::string_view text) {
  SetBinaryString(text, eDouble, &value, sizeof value);
}

void KcColumnValue::SetDBVariant(const CDBVariant& variant) {
  switch (variant.m_dwType) {
    case DBVT_NULL:
      SetNull();
      return;
    case DBVT_BOOL:
      SetFlag(variant.m_boolVal != 0);
      return;
    case DBVT_UCHAR:
      SetByte(variant.m_chVal);
      return;
    case DBVT_SHORT:
      SetShort(variant.m_iVal);
      return;
    case DBVT_LONG:
      SetLong(variant.m_lVal);
      return;
    case DBVT_SINGLE:
      SetSingle(variant.m_fltVal);
      return;
    case DBVT_DOUBLE:
      SetDouble(variant.m_dblVal);
      return;
    case DBVT_DATE: {
      if (variant.m_pdate == nullptr) return;
      const TIMESTAMP_STRUCT& date = *variant.m_pdate;
      BYTE binary[16];
      const int16_t year = date.year;
      const uint16_t parts[5] = {date.month, date.day, date.hour, date.minute, date.second};
      const uint32_t fraction = date.fraction;
      std::memcpy(binary, &year, 2);
      std::memcpy(binary + 2, parts, 10);
      std::memcpy(binary + 12, &fraction, 4);
      CString text;
      text.Format("%d/%d/%d", date.month, date.day, date.year);
      SetBinaryString(std::string_view(text.GetString(), text.GetLength()), eTimestamp, binary, sizeof binary);
      return;
    }
    case DBVT_STRING:
      if (variant.m_pstring != nullptr)
        SetFetchedText(std::string_view(variant.m_pstring->GetString(), variant.m_pstring->GetLength()));
      return;
    default:
      return;
  }
}

void KcColumnValue::SetFetchedText(std::string_view text) {
  if (text.size() > UpToFirstZero(text).size() + 1) {
    SetRawData(text.data(), static_cast<LONG>(text.size()));
    return;
  }
  SetBinaryString(text, eText, nullptr, 0);
}

void KcColumnValue::SetBlob(const CString& name, KcBlob* blob) {
  if (blob == nullptr) {
    SetNull();
    return;
  }
  blob->AddRef();
  ReleasePayload();
  m_type = eBlobType;
  m_blob = blob;
  const CString literal = FormatShared(IDS_BLOB_VALUE, name);
  m_text.Assign(std::string_view(literal.GetString(), static_cast<size_t>(literal.GetLength())));
}

void KcColumnValue::SetRow(KcRow* row) {
  if (row == nullptr) {
    SetNull();
    return;
  }
  row->AddRef();
  ReleasePayload();
  m_type = eRowType;
  m_row = row;
  m_text.Empty();
}

void KcColumnValue::SetRawData(const char* bytes, LONG count) {
  ReleasePayload();
  m_type = eRawType;
  // A count below 0 holds no bytes: the value reports 0, never a negative
  // size that a caller would take for a huge one.
  m_rawCount = count > 0 ? count : 0;
  if (count <= 0) {
    m_text.Empty();
    return;
  }
  if (bytes == nullptr) {
    m_text.Empty();
    m_rawCount = 0;
    AfxThrowMemoryException();
  }
  m_text.Assign(std::string_view(bytes, static_cast<size_t>(count)));
}

bool KcColumnValue::GetValue(CString& text) const {
  if (m_type != eStringType) {
    text.Empty();
    return false;
  }
  text = CString(UpToFirstZero(m_text.View()));
  return true;
}

bool KcColumnValue::GetRawData(CString& bytes) const {
  if (m_type != eRawType) return false;
  bytes = m_text;
  return true;
}

bool KcColumnValue::GetRawData(const char** bytes, LONG* count) const {
  if (m_type != eRawType) return false;
  if (bytes != nullptr) *bytes = m_text.GetString();
  if (count != nullptr) *count = m_rawCount;
  return true;
}

bool KcColumnValue::GetStringSubType(KeStringSubType* subType, CString* binary) const {
  if (m_type != eStringType) return false;
  const std::string_view whole = m_text.View();
  const size_t textLength = UpToFirstZero(whole).size();
  if (whole.size() <= textLength + 1) return false;
  const auto code = static_cast<BYTE>(whole[textLength + 1]);
  if (code >= eBoolean && code <= eTimestamp) {
    if (subType != nullptr) *subType = static_cast<KeStringSubType>(code);
    if (binary != nullptr) *binary = CString(whole.substr(textLength + 2));
    return true;
  }
  if (code == eText) {
    if (subType != nullptr) *subType = eText;
    if (binary != nullptr) *binary = CString(whole.substr(0, textLength));
    return true;
  }
  return false;
}

bool KcColumnValue::BooleanFromBinary(KeStringSubType subType, const CString& binary, bool& value) {
  BYTE flag = 0;
  if (subType != eBoolean || !ReadBinary(binary, flag)) return false;
  value = flag != 0;
  return true;
}

bool KcColumnValue::IntFromBinary(KeStringSubType subType, const CString& binary, int& value) {
  if (subType == eShort) {
    int16_t number = 0;
    if (!ReadBinary(binary, number)) return false;
    value = number;
    return true;
  }
  if (subType == eLong) {
    int32_t number = 0;
    if (!ReadBinary(binary, number)) return false;
    value = number;
    return true;
  }
  return false;
}

bool KcColumnValue::DoubleFromBinary(KeStringSubType subType, const CString& binary, double& value) {
  switch (subType) {
    case eSingle: {
      float number = 0;
      if (!ReadBinary(binary, number)) return false;
      value = number;
      return true;
    }
    case eDouble:
      return ReadBinary(binary, value);
    case eTimestamp: {
      if (binary.GetLength() < 16) return false;
      int16_t year = 0;
      uint16_t parts[5] = {};
      uint32_t fraction = 0;
      std::memcpy(&year, binary.GetString(), 2);
      std::memcpy(parts, binary.GetString() + 2, 10);
      std::memcpy(&fraction, binary.GetString() + 12, 4);
      COleDateTime date(year, parts[0], parts[1], parts[2], parts[3], parts[4]);
      // A timestamp that is no date (month 13, say) has no serial.
      if (date.GetStatus() != COleDateTime::valid) return false;
      if (fraction != 0) date += COleDateTimeSpan(fraction * 0.001 / 86400);
      value = date.m_dt;
      return true;
    }
    default:
      return false;
  }
}

bool KcColumnValue::GetFloatValue(double& value, const KcDataLocale* locale) const {
  KeStringSubType subType = eText;
  CString binary;
  if (GetStringSubType(&subType, &binary)) {
    switch (subType) {
      case eBoolean: {
        bool flag = false;
        if (!BooleanFromBinary(subType, binary, flag)) return false;
        value = flag ? 1.0 : 0.0;
        return true;
      }
      case eShort:
      case eLong: {
        int number = 0;
        if (!IntFromBinary(subType, binary, number)) return false;
        value = number;
        return true;
      }
      case eSingle:
      case eDouble:
      case eTimestamp:
        return DoubleFromBinary(subType, binary, value);
      default:
        break;  // characters and texts are read from the text
    }
  }
  if (m_type != eStringType) return false;
  const std::string_view text = UpToFirstZero(m_text.View());
  if (ReadSpecialNumber(text, value)) return true;
  if (locale == nullptr) locale = m_locale;
  if (locale != nullptr) return locale->ParseDouble(std::string(text).c_str(), nullptr, &value);
  double number = 0;
  const size_t read = korvane::ReadCrtNumber(text, '.', &number);
  if (read == 0 || !IsSpaceOnly(text.substr(read))) return false;
  value = number;
  return true;
}

CString KcColumnValue::GetPrintableValue() const {
  switch (m_type) {
    case eRowType: {
      if (m_row == nullptr) return CString();
      KcDataLocale* locale = new KcDataLocale();
      const CString separator = CString(locale->GetLocalListSeparator()) + ' ';
      locale->Release();
      CString values;
      const KcColumnValueVector& vector = m_row->GetColumnValueVector();
      for (INT_PTR index = 0; index < vector.GetSize(); ++index) {
        if (index > 0) values += separator;
        const KcColumnValue* value = vector.GetAt(index);
        values += '\'' + (value != nullptr ? value->GetPrintableValue() : CString()) + '\'';
      }
      return FormatShared(IDS_ROW_VALUE, values);
    }
    case eRawType: {
      const CString shown(UpToFirstZero(m_text.View().substr(0, kPrintableLength)));
      return FormatShared(IDS_RAWDATA_VALUE, shown);
    }
    case eBlobType: {
      CString contents;
      if (m_blob != nullptr && m_blob->GetFileContents(contents, nullptr)) {
        if (contents.Find('\0') < 0) return contents;
        if (m_text.GetLength() > kPrintableLength && m_text.View().substr(0, 6) == "BLOB('")
          return CString(m_text.View().substr(0, kPrintableLength));
      }
      return m_text;
    }
    case eStringType: {
      // A real shows the text that reads back to it, from its binary form.
      KeStringSubType subType = eText;
      CString binary;
      float single = 0;
      double number = 0;
      if (GetStringSubType(&subType, &binary)) {
        if (subType == eSingle && ReadBinary(binary, single)) return CString(korvane::ExactNumberText(single));
        if (subType == eDouble && ReadBinary(binary, number)) return CString(korvane::ExactNumberText(number));
      }
      return CString(UpToFirstZero(m_text.View()));
    }
    default:
      return CString();
  }
}

void KcColumnValue::SetDataLocale(KcDataLocale* locale) {
  if (locale != nullptr) locale->AddRef();
  if (m_locale != nullptr) m_locale->Release();
  m_locale = locale;
  if (m_type == eRowType && m_row != nullptr) m_row->SetDataLocale(locale);
}

void KcColumnValue::SetDataLocale(KcColumnValue* const* values, INT_PTR count, KcDataLocale* locale) {
  if (locale != nullptr) {
    ULONG holders = 0;
    for (INT_PTR index = 0; index < count; ++index) holders += values[index] != nullptr ? 1 : 0;
    locale->AddRefs(holders);
  }
  for (INT_PTR index = 0; index < count; ++index) {
    KcColumnValue* value = values[index];
    if (value == nullptr) continue;
    KcDataLocale* old = value->m_locale;
    value->m_locale = locale;
    if (old != nullptr) old->Release();
    if (value->m_type == eRowType && value->m_row != nullptr) value->m_row->SetDataLocale(locale);
  }
}

void KcColumnValue::Serialize(CArchive& ar) { korvane::SerializeRecord(ar, *this); }

void KcColumnValue::StoreRecord(korvane::RecordWriter& out) const {
  // The version word and the kind, in one write.
  const BYTE head[3] = {korvane::kResultRecordVersion & 0xFF, korvane::kResultRecordVersion >> 8,
                        static_cast<BYTE>(m_type)};
  out.Write(head, sizeof head);
  switch (m_type) {
    case eStringType:
      if (const char* inside = m_text.InsideBytes()) {
        if (korvane::WriteShortPlainText(out, inside, static_cast<size_t>(m_text.GetLength()))) break;
      }
      korvane::WriteUtf8Text(out, m_text.View());
      break;
    case eBlobType:
      if (m_blob == nullptr) {
        out.Put(kNoBlob);
        break;
      }
      korvane::WriteBlobFileBytes(out, *m_blob);
      korvane::WriteArchiveString(out, m_text.GetString(), static_cast<size_t>(m_text.GetLength()));
      break;
    case eRowType:
      out.PutByte(m_row != nullptr ? 1 : 0);
      if (m_row != nullptr) m_row->StoreRecord(out);
      break;
    case eRawType:
      out.Put(static_cast<int32_t>(m_rawCount));
      if (m_rawCount > 0) out.Write(m_text.GetString(), static_cast<size_t>(m_rawCount));
      break;
    default:
      break;
  }
}

void KcColumnValue::LoadRecord(korvane::RecordReader& in) {
  const BYTE kind = ReadHead(in);
  if (m_type != eNullType || !m_text.IsEmpty()) SetNull();  // a new value is null already
  LoadPayload(in, kind);
}

BYTE KcColumnValue::ReadHead(korvane::RecordReader& in) {
  // The version word and the kind, in one read: a result holds a value per cell.
  const BYTE* head = in.Take(3);
  const BYTE kind = head[2];
  if (head[0] != (korvane::kResultRecordVersion & 0xFF) || head[1] != (korvane::kResultRecordVersion >> 8) ||
      kind > eRawType)
    AfxThrowUserException();
  return kind;
}

void KcColumnValue::LoadPayload(korvane::RecordReader& in, BYTE kind) {
  switch (kind) {
    case eStringType: {
      CString text;
      korvane::ReadUtf8Text(in, text);
      m_text.Assign(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
      m_type = eStringType;
      break;
    }
    case eBlobType: {
      const DWORD size = in.Read<DWORD>();
      m_type = eBlobType;
      if (size == kNoBlob) break;
      // The blob is released with the value when the literal is cut short.
      m_blob = KcBlob::AdoptTempFile(korvane::ReadBlobFileBytes(in, size));
      CString literal;
      korvane::ReadArchiveString(in, literal);
      m_text.Assign(std::string_view(literal.GetString(), static_cast<size_t>(literal.GetLength())));
      break;
    }
    case eRowType: {
      const BYTE hasRow = in.ReadByte();
      m_type = eRowType;
      if (hasRow == 0) break;
      korvane::NestedRecordGuard nesting;
      m_row = new KcRow();  // released with the value when the row is damaged
      m_row->LoadRecord(in);
      break;
    }
    case eRawType: {
      const auto count = in.Read<int32_t>();
      m_type = eRawType;
      m_rawCount = 0;
      if (count <= 0) break;
      in.Require(static_cast<ULONGLONG>(count));
      in.Read(m_text.AssignNew(static_cast<size_t>(count)), static_cast<size_t>(count));
      m_rawCount = count;
      break;
    }
    default:
      break;
  }
}

KcColumnValue* KcColumnValue::CreateFromRecord(korvane::RecordReader& in, korvane::ValueCarver& carver,
                                               KcDataLocale* locale) {
  const BYTE kind = ReadHead(in);
  KcColumnValue* value = nullptr;
  if (kind == eStringType) {
    value = CreateStringFromRecord(in, carver);
  } else {
    value = ::new (carver.Carve(sizeof(KcColumnValue))) KcColumnValue();
    try {
      value->LoadPayload(in, kind);
    } catch (...) {
      value->Release();
      throw;
    }
    if (value->m_type == eRowType && value->m_row != nullptr) value->m_row->SetDataLocale(locale);
  }
  value->m_locale = locale;  // the caller's reference
  return value;
}

KcColumnValue* KcColumnValue::CreateStringFromRecord(korvane::RecordReader& in, korvane::ValueCarver& carver) {
  constexpr size_t kInside = korvane::ValueText::kInsideCapacity;
  const BYTE first = in.ReadByte();
  const korvane::Utf8TextPrefix prefix =
      first < 0xFF ? korvane::Utf8TextPrefix{first, false} : korvane::ReadUtf8TextPrefix(in, first);
  const size_t length = prefix.length;
  if (!prefix.unicode) in.Require(length);
  // A short text lies inside the value, a longer one right after it in the
  // same room.
  const bool inside = prefix.unicode || length <= kInside;
  void* room = carver.Carve(sizeof(KcColumnValue) + (inside ? 0 : length + 1));
  KcColumnValue* value = ::new (room) KcColumnValue();
  value->m_type = eStringType;
  try {
    if (prefix.unicode) {
      CString text;
      korvane::ReadUtf8Body(in, prefix, text);
      value->m_text.Assign(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
      return value;
    }
    if (inside) {
      char* bytes = value->m_text.InsideRoom(length);
      if (in.Buffered() > kInside) {
        // Checked where it lies and copied with the bytes after it, which the
        // room inside has space for.
        const BYTE* source = in.Take(length);
        const bool plain = korvane::IsShortPlainAscii(reinterpret_cast<const char*>(source), length);
        std::memcpy(bytes, source, kInside + 1);
        bytes[length] = '\0';
        if (!plain) value->DecodeUnlessKept();
        return value;
      }
      in.Read(bytes, length);
      bytes[length] = '\0';
      value->DecodeUnlessKept();
      return value;
    }
    char* bytes = static_cast<char*>(room) + sizeof(KcColumnValue);
    bool plain = false;
    if (in.Buffered() >= length) {
      const char* source = reinterpret_cast<const char*>(in.Take(length));
      plain = korvane::CopyCountingPlainAscii(bytes, source, length) == length;
    } else {
      in.Read(bytes, length);
    }
    bytes[length] = '\0';
    value->m_text.Lend(bytes, length);
    if (!plain) value->DecodeUnlessKept();
  } catch (...) {
    value->Release();
    throw;
  }
  return value;
}

namespace {

// The first three bytes of a value record of the kind (the version word and
// the kind), as the low bytes of a little-endian word.
constexpr uint32_t RecordHead(BYTE kind) {
  return korvane::kResultRecordVersion | static_cast<uint32_t>(kind) << 16;
}

}  // namespace

template <bool kTexts>
[[gnu::always_inline]] inline KcColumnValue* KcColumnValue::ReadCommonForm(const BYTE* at,
                                                                          korvane::ValueCarver& carver,
                                                                          size_t& taken) {
  constexpr size_t kInside = korvane::ValueText::kInsideCapacity;
  static_assert(kCommonFormSpan >= 4 + kInside + 1);  // a short text's room is read whole
  uint32_t head = 0;
  std::memcpy(&head, at, sizeof head);
  const uint32_t kind = head & 0xFFFFFF;
  const size_t length = head >> 24;  // the one-byte length of the short form
  if (kTexts && kind == RecordHead(eStringType) && length < 0xFF) {
    const char* source = reinterpret_cast<const char*>(at + 4);
    taken = 4 + length;
    KcColumnValue* value = nullptr;
    bool plain = false;
    if (length <= kInside) {
      value = ::new (carver.Carve(sizeof(KcColumnValue))) KcColumnValue();
      char* bytes = value->m_text.InsideRoom(length);
      std::memcpy(bytes, source, kInside + 1);
      bytes[length] = '\0';
      plain = korvane::IsShortPlainAscii(source, length);
    } else {
      // The text right after the value, in the same room.
      void* room = carver.Carve(sizeof(KcColumnValue) + length + 1);
      value = ::new (room) KcColumnValue();
      char* bytes = static_cast<char*>(room) + sizeof(KcColumnValue);
      plain = korvane::CopyPlainAscii(bytes, source, length);
      bytes[length] = '\0';
      value->m_text.Lend(bytes, length);
    }
    value->m_type = eStringType;
    if (__builtin_expect(!plain, 0)) DecodeReadText(value);
    return value;
  }
  if (kind == RecordHead(eNullType)) {
    taken = 3;
    return ::new (carver.Carve(sizeof(KcColumnValue))) KcColumnValue();
  }
  return nullptr;
}

void KcColumnValue::CreateFromRecords(korvane::RecordReader& in, korvane::ValueCarver& carver,
                                      KcDataLocale* locale, const KeColumnReader* readers, int readerCount,
                                      KcColumnValue** slots, int count, int& made) {
  const int withReaders = std::min(count, readerCount);
  int index = made;
  for (; index < withReaders; made = ++index) {
    const KeColumnReader reader = readers[index];
    KcColumnValue* value = nullptr;
    if (reader != KeColumnReader::eAnyRecord && in.Buffered() >= kCommonFormSpan) {
      size_t taken = 0;
      value = reader == KeColumnReader::eNullTextOrRecord ? ReadCommonForm<true>(in.Next(), carver, taken)
                                                          : ReadCommonForm<false>(in.Next(), carver, taken);
      in.Skip(taken);
    }
    if (value != nullptr)
      value->m_locale = locale;  // the caller's reference
    else
      value = CreateFromRecord(in, carver, locale);
    slots[index] = value;
  }
  for (; index < count; made = ++index) slots[index] = CreateFromRecord(in, carver, locale);
}

void KcColumnValue::DecodeReadText(KcColumnValue* value) {
  try {
    value->DecodeUnlessKept();
  } catch (...) {
    value->Release();
    throw;
  }
}

KcColumnValue::KeColumnReader KcColumnValue::ReaderForColumn(SHORT sqlType, bool rowType) {
  if (rowType) return KeColumnReader::eAnyRecord;
  switch (sqlType) {
    case -4:  // binary data: blobs and raw bytes
    case -3:
    case -2:
      return KeColumnReader::eNullOrRecord;
    default:  // characters, numbers, dates and flags: texts
      return KeColumnReader::eNullTextOrRecord;
  }
}

void KcColumnValue::DecodeUnlessKept() {
  if (korvane::IsUtf8KeptAsRead(m_text.View())) return;
  const CString decoded = KcUtils::UTFEIGHT2T(CString(m_text.View()));
  m_text.Assign(std::string_view(decoded.GetString(), static_cast<size_t>(decoded.GetLength())));
}

void KcColumnValue::ReleaseValues(KcColumnValue* const* values, INT_PTR count,
                                  korvane::ValueStorage::Batch& storage, korvane::ReleaseRun& locales) {
  for (INT_PTR index = 0; index < count; ++index) {
    KcColumnValue* value = values[index];
    if (value == nullptr) continue;
    if (!value->IsHeldAlone()) {
      value->Release();
      continue;
    }
    locales.Add(value->m_locale);
    // A value with nothing of its own to give back (no blob, row or text
    // allocation) is not destroyed one by one, nor written to: its room
    // simply goes.
    if (value->m_text.OwnsAllocation() || value->m_type == eBlobType || value->m_type == eRowType) {
      value->m_locale = nullptr;  // given back above
      value->~KcColumnValue();
    }
    storage.Free(value);
  }
}
