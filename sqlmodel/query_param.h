// Query parameters: named values that a query's SQL text refers to, with their
// stored record, and the list of them that the studio's documents store.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/props/field_types.h"
#include "platform/afx/afx.h"

class KcQueryParam {
 public:
  static constexpr WORD kRecordVersion = 0x0102;

  KcQueryParam() = default;
  KcQueryParam(const CString& strName, const CString& strType, bool bExplicitlyDefined);
  KcQueryParam(const KcQueryParam& other) { Copy(&other); }
  KcQueryParam& operator=(const KcQueryParam& other);
  virtual ~KcQueryParam() { delete m_pDefaultValue; }

  // Equality is identity.
  bool operator==(const KcQueryParam& other) const { return this == &other; }

  KcQueryParam* Clone() const { return new KcQueryParam(*this); }
  // Copies every field; the default value is copied, never shared. A null
  // pointer changes nothing.
  void Copy(const KcQueryParam* pOther);

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& strName) { m_strName = strName; }
  const CString& GetType() const { return m_strType; }
  void SetType(const CString& strType) { m_strType = strType; }
  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(const CString& strDescription) { m_strDescription = strDescription; }
  bool HasDefault() const { return m_bHasDefault; }
  void SetHasDefault(bool bHasDefault) { m_bHasDefault = bHasDefault; }
  // Null when the default is NULL.
  const CString* GetDefaultValue() const { return m_pDefaultValue; }
  void SetDefaultValue(const CString* pValue);
  bool IsExplicitlyDefined() const { return m_bExplicitlyDefined; }
  void SetExplicitlyDefined(bool bExplicit) { m_bExplicitlyDefined = bExplicit; }

  // The default value's text, "NULL" for a null default, empty without a default.
  void GetFormattedDefaultValue(CString& strValue) const;
  // The field type named by the parameter's type; a string for any other name.
  KeFieldType GetDataType() const;

  static bool IsValidName(LPCTSTR lpszName);
  static bool IsValidType(LPCTSTR lpszType);

  void Serialize(CArchive& ar);

 private:
  CString m_strName;
  CString m_strType;
  CString m_strDescription;
  bool m_bHasDefault = false;
  CString* m_pDefaultValue = nullptr;
  // Parameters made without the flag, and read from records older than
  // 0x0102, count as not explicitly defined.
  bool m_bExplicitlyDefined = false;
};

// The parameters of a query; the list does not own them.
class KcQueryParamDLP : public TPtrList<KcQueryParam> {
 public:
  static constexpr WORD kListVersion = 0x0100;

  // The first parameter whose trimmed name equals lpszName ignoring case.
  KcQueryParam* GetParameter(LPCTSTR lpszName) const;
  // Appends a clone of each parameter of the other list.
  void CopyParams(const KcQueryParamDLP* pOther);
  void Serialize(CArchive& ar) override;
};

using KcQueryParamDLPiter = TPtrListIterator<KcQueryParam>;
