// Property exchange: the persisted properties of a control, written, read
// and reset by one piece of code, the control's DoPropExchange, which makes
// one PX_ call per property:
//
//   void CThingCtrl::DoPropExchange(CPropExchange* pPX) {
//     ExchangeVersion(pPX, MAKELONG(0, 2));
//     COleControl::DoPropExchange(pPX);
//     PX_Bool(pPX, "ShowFrame", m_bShowFrame, TRUE);
//     PX_String(pPX, "Caption", m_strCaption, "");
//   }
//
// The properties are kept as a property set: a version (major in the high
// word, minor in the low) and named, typed values. Its stream form,
// little-endian:
//
//   "KPRP" u32 version u32 count, then per property:
//     u32 name length, name bytes (UTF-8), u16 VARTYPE, the value:
//     VT_BOOL u16 (0 or 0xFFFF), VT_I2 i16, VT_BSTR u32 length and bytes.
//
// Loading takes each property by its name, so a set written by an older
// version of the control, which lacks some, gives those their defaults. A
// stream comes from a container's file: the reader checks every count and
// length against the bytes present and refuses the whole set otherwise.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/afx/cstring.h"
#include "platform/ole/variant_types.h"

namespace korvane::afx {

// One persisted value: BOOL, short or text.
using PropertyValue = std::variant<BOOL, short, CString>;

struct ControlPropertySet {
  DWORD version = 0;
  std::vector<std::pair<CString, PropertyValue>> properties;

  // The value of the name (exact case), or null.
  const PropertyValue* Find(const CString& name) const;
  std::string Write() const;
  // The set the bytes hold; nothing when they are not one whole set.
  static std::optional<ControlPropertySet> Read(std::span<const BYTE> bytes);
};

}  // namespace korvane::afx

class CPropExchange {
 public:
  virtual ~CPropExchange() = default;

  BOOL IsLoading() const { return m_bLoading; }
  // The version of the set being read or written.
  DWORD GetVersion() const { return m_dwVersion; }

  // Loading: the set's version into dwVersionLoaded; saving: writes
  // dwVersionDefault. FALSE when an older set is loaded and bConvert is
  // FALSE.
  virtual BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert);
  // One property of the type (VT_BOOL, VT_I2, VT_BSTR over BOOL, short and
  // CString): loading sets it from the set, or from the default when the set
  // lacks it; saving writes it; resetting sets the default. FALSE when the
  // set holds the name with another type (the default is taken then).
  virtual BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) = 0;

 protected:
  BOOL m_bLoading = FALSE;
  DWORD m_dwVersion = 0;
};

// Reads properties from a set, or writes them into one.
class CPropsetPropExchange : public CPropExchange {
 public:
  CPropsetPropExchange(korvane::afx::ControlPropertySet& set, BOOL bLoading);

  BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert) override;
  BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override;

 private:
  korvane::afx::ControlPropertySet& m_set;
};

// Gives every property its default.
class CResetPropExchange : public CPropExchange {
 public:
  CResetPropExchange() { m_bLoading = TRUE; }

  BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert) override;
  BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) override;
};

BOOL PX_Bool(CPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue, BOOL bDefault);
BOOL PX_Short(CPropExchange* pPX, LPCTSTR pszPropName, short& sValue, short sDefault);
BOOL PX_String(CPropExchange* pPX, LPCTSTR pszPropName, CString& strValue, const CString& strDefault);
