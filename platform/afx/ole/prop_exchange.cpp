#include "platform/afx/ole/prop_exchange.h"

#include <cstring>

namespace korvane::afx {

namespace {

constexpr char kMagic[4] = {'K', 'P', 'R', 'P'};

void PutU16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutText(std::string& out, const CString& text) {
  PutU32(out, static_cast<uint32_t>(text.GetLength()));
  out.append(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Reads the set's bytes front to back; every read fails past the end.
class Reader {
 public:
  explicit Reader(std::span<const BYTE> bytes) : m_bytes(bytes) {}

  bool U16(uint16_t& value) {
    if (Left() < 2) return false;
    value = static_cast<uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
    m_at += 2;
    return true;
  }
  bool U32(uint32_t& value) {
    if (Left() < 4) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | m_bytes[m_at + static_cast<size_t>(i)];
    m_at += 4;
    return true;
  }
  bool Text(CString& text) {
    uint32_t length = 0;
    if (!U32(length) || Left() < length) return false;
    text = CString(reinterpret_cast<const char*>(m_bytes.data() + m_at), static_cast<int>(length));
    m_at += length;
    return true;
  }
  bool Magic() {
    if (Left() < sizeof kMagic || std::memcmp(m_bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    m_at += sizeof kMagic;
    return true;
  }
  size_t Left() const { return m_bytes.size() - m_at; }

 private:
  std::span<const BYTE> m_bytes;
  size_t m_at = 0;
};

}  // namespace

const PropertyValue* ControlPropertySet::Find(const CString& name) const {
  for (const auto& [key, value] : properties)
    if (key == name) return &value;
  return nullptr;
}

std::string ControlPropertySet::Write() const {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, version);
  PutU32(out, static_cast<uint32_t>(properties.size()));
  for (const auto& [name, value] : properties) {
    PutText(out, name);
    if (const BOOL* flag = std::get_if<BOOL>(&value)) {
      PutU16(out, VT_BOOL);
      PutU16(out, *flag ? 0xFFFF : 0);
    } else if (const short* number = std::get_if<short>(&value)) {
      PutU16(out, VT_I2);
      PutU16(out, static_cast<uint16_t>(*number));
    } else {
      PutU16(out, VT_BSTR);
      PutText(out, std::get<CString>(value));
    }
  }
  return out;
}

std::optional<ControlPropertySet> ControlPropertySet::Read(std::span<const BYTE> bytes) {
  Reader reader(bytes);
  ControlPropertySet set;
  uint32_t count = 0;
  if (!reader.Magic() || !reader.U32(set.version) || !reader.U32(count)) return std::nullopt;
  // Each property takes at least a length, a type and two value bytes: a
  // count beyond that is damage, not a reason to reserve.
  if (count > reader.Left() / 8) return std::nullopt;
  for (uint32_t i = 0; i < count; ++i) {
    CString name;
    uint16_t type = 0;
    if (!reader.Text(name) || !reader.U16(type)) return std::nullopt;
    uint16_t word = 0;
    switch (type) {
      case VT_BOOL:
        if (!reader.U16(word) || (word != 0 && word != 0xFFFF)) return std::nullopt;
        set.properties.emplace_back(name, PropertyValue(word != 0 ? TRUE : FALSE));
        break;
      case VT_I2:
        if (!reader.U16(word)) return std::nullopt;
        set.properties.emplace_back(name, PropertyValue(static_cast<short>(word)));
        break;
      case VT_BSTR: {
        CString text;
        if (!reader.Text(text)) return std::nullopt;
        set.properties.emplace_back(name, PropertyValue(text));
        break;
      }
      default:
        return std::nullopt;
    }
  }
  if (reader.Left() != 0) return std::nullopt;
  return set;
}

}  // namespace korvane::afx

namespace {

// The value of the property's type at pv, as a set holds it.
korvane::afx::PropertyValue ValueAt(VARTYPE vt, const void* pv) {
  switch (vt) {
    case VT_BOOL: return *static_cast<const BOOL*>(pv);
    case VT_I2: return *static_cast<const short*>(pv);
    default: return *static_cast<const CString*>(pv);
  }
}

// Stores the value at pv when it has the property's type.
bool StoreValue(VARTYPE vt, const korvane::afx::PropertyValue& value, void* pv) {
  if (vt == VT_BOOL && std::holds_alternative<BOOL>(value)) {
    *static_cast<BOOL*>(pv) = std::get<BOOL>(value);
    return true;
  }
  if (vt == VT_I2 && std::holds_alternative<short>(value)) {
    *static_cast<short*>(pv) = std::get<short>(value);
    return true;
  }
  if (vt == VT_BSTR && std::holds_alternative<CString>(value)) {
    *static_cast<CString*>(pv) = std::get<CString>(value);
    return true;
  }
  return false;
}

}  // namespace

BOOL CPropExchange::ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL) {
  dwVersionLoaded = dwVersionDefault;
  m_dwVersion = dwVersionDefault;
  return TRUE;
}

CPropsetPropExchange::CPropsetPropExchange(korvane::afx::ControlPropertySet& set, BOOL bLoading) : m_set(set) {
  m_bLoading = bLoading;
  m_dwVersion = set.version;
}

BOOL CPropsetPropExchange::ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert) {
  if (!m_bLoading) {
    m_set.version = dwVersionDefault;
    m_dwVersion = dwVersionLoaded = dwVersionDefault;
    return TRUE;
  }
  dwVersionLoaded = m_dwVersion = m_set.version;
  // An older set is read property by property (missing ones take their
  // defaults) and becomes the current version at the next save.
  return m_set.version == dwVersionDefault || bConvert ? TRUE : FALSE;
}

BOOL CPropsetPropExchange::ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) {
  if (!m_bLoading) {
    m_set.properties.emplace_back(pszPropName, ValueAt(vtProp, pvProp));
    return TRUE;
  }
  const korvane::afx::PropertyValue* value = m_set.Find(pszPropName);
  if (value != nullptr && StoreValue(vtProp, *value, pvProp)) return TRUE;
  if (pvDefault != nullptr) StoreValue(vtProp, ValueAt(vtProp, pvDefault), pvProp);
  return value == nullptr ? TRUE : FALSE;
}

BOOL CResetPropExchange::ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL) {
  dwVersionLoaded = m_dwVersion = dwVersionDefault;
  return TRUE;
}

BOOL CResetPropExchange::ExchangeProp(LPCTSTR, VARTYPE vtProp, void* pvProp, const void* pvDefault) {
  if (pvDefault != nullptr) StoreValue(vtProp, ValueAt(vtProp, pvDefault), pvProp);
  return TRUE;
}

BOOL PX_Bool(CPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue, BOOL bDefault) {
  return pPX->ExchangeProp(pszPropName, VT_BOOL, &bValue, &bDefault);
}

BOOL PX_Short(CPropExchange* pPX, LPCTSTR pszPropName, short& sValue, short sDefault) {
  return pPX->ExchangeProp(pszPropName, VT_I2, &sValue, &sDefault);
}

BOOL PX_String(CPropExchange* pPX, LPCTSTR pszPropName, CString& strValue, const CString& strDefault) {
  return pPX->ExchangeProp(pszPropName, VT_BSTR, &strValue, &strDefault);
}
