// The data types of a workbook: KcWorkbookDatatype (the DBMS's type with its
// generic code and type group, its stored record) and the list that owns them
// with its lookups.
#pragma once

#include "platform/afx/afx.h"
#include "workbook/workbook_list.h"

enum enumDataType : BYTE {
  DT_UNKNOWN = 0,
  DT_CHARACTER = 1,
  DT_DECIMAL = 2,
  DT_INTEGER = 3,
  DT_FLOAT = 4,
  DT_BINARY = 5,
  DT_DATE = 6,
  DT_TIME = 7,
  DT_DATETIME = 8,
  DT_LONGTEXT = 9,
  DT_LOB = 10,
  DT_ROW = 11,
  DT_COLLECTION = 12,
  DT_FIXEDOPAQUE = 13,
  DT_LIST = 14,
  DT_SET = 15,
  DT_MULTISET = 16,
  DT_SERIAL = 17,
  DT_INTERVAL = 18,
  DT_LARGEINT = 19,
  DT_MONEY = 20,
  DT_VAROPAQUE = 21,
};

enum enumDataTypeGroup : BYTE {
  DTG_CHARACTER = 0,
  DTG_NUMERIC = 1,
  DTG_INTEGER = 2,
  DTG_BINARY = 3,
  DTG_DATETIME = 4,
  DTG_LONG = 5,
  DTG_ROW = 6,
  DTG_COLLECTION = 7,
  DTG_OPAQUE = 8,
  DTG_UNKNOWN = 9,
};

enum enumTypeNameType {
  TNT_TYPENAME = 1,
  TNT_OTHERTYPENAME = 2,
  TNT_EXTENDEDTYPENAME = 3,
  TNT_BASEEXTENDEDTYPENAME = 4,
};

class KcWorkbookDatatype;

// The data types of a workbook or of a row type's fields. The list owns its
// data types: emptying or destroying it destroys them. Copying a list copies
// the pointers only (and the can-find-virtual flag); CopyFrom copies deeply.
// Lookups scan in order, compare names ignoring case and skip virtual types
// unless the list can find them.
class KcWorkbookDatatypeList : public TWorkbookStoredList<KcWorkbookDatatype> {
 public:
  KcWorkbookDatatypeList() = default;
  KcWorkbookDatatypeList(const KcWorkbookDatatypeList& other) = default;
  KcWorkbookDatatypeList& operator=(const KcWorkbookDatatypeList& other);
  ~KcWorkbookDatatypeList() override;

  bool CanFindVirtual() const { return m_bCanFindVirtual; }
  void SetCanFindVirtual(bool bCanFind) { m_bCanFindVirtual = bCanFind; }

  void AddDataType(KcWorkbookDatatype* pType) { AddTail(pType); }
  void EmptyList();
  void Reset() { EmptyList(); }
  void CopyFrom(const KcWorkbookDatatypeList& other);

  KcWorkbookDatatype* GetDataTypeByPhysicalCode(int nCode, LPCTSTR lpszName) const;
  KcWorkbookDatatype* GetDataTypeByPhysicalName(LPCTSTR lpszName) const;
  KcWorkbookDatatype* GetDataTypeByPhysicalCodeAndName(int nCode, LPCTSTR lpszName, enumTypeNameType which) const;
  KcWorkbookDatatype* GetDataTypeByName(LPCTSTR lpszName, enumTypeNameType which) const;
  KcWorkbookDatatype* GetDataTypeByExtendedId(long lId) const;
  enumDataType GetGenericCodeFromPhysicalCode(int nCode, LPCTSTR lpszName) const;
  enumDataType GetGenericCodeFromPhysicalName(LPCTSTR lpszName) const;
  enumDataTypeGroup GetTypeGroupFromPhysicalCode(int nCode, LPCTSTR lpszName) const;
  LPCTSTR GetPhysicalNameFromGenericCode(enumDataType code) const;
  LPCTSTR GetPhysicalNameFromPhysicalCode(int nCode) const;
  int GetPhysicalCodeFromGenericCode(enumDataType code) const;
  int GetPhysicalCodeFromPhysicalName(LPCTSTR lpszName) const;
  // Copies owned by the caller, or null.
  KcWorkbookDatatype* CreateDataTypeFromPhysicalCode(int nCode, LPCTSTR lpszName) const;
  KcWorkbookDatatype* CreateDataTypeFromPhysicalCodeAndName(int nCode, LPCTSTR lpszName,
                                                            enumTypeNameType which) const;

 private:
  template <class Match>
  KcWorkbookDatatype* FindFirst(Match match) const;

  bool m_bCanFindVirtual = false;
};

using KcWorkbookDatatypeListIter = TWorkbookItemListIter<KcWorkbookDatatype>;

class KcWorkbookDatatype : public CObject {
 public:
  static constexpr WORD kRecordVersion = 0x0100;
  // How deep row types may nest in a record read back.
  static constexpr int kMaxComponentDepth = 64;

  KcWorkbookDatatype() = default;
  KcWorkbookDatatype(const KcWorkbookDatatype&) = delete;
  KcWorkbookDatatype& operator=(const KcWorkbookDatatype&) = delete;
  ~KcWorkbookDatatype() override = default;

  void Serialize(CArchive& ar) override;

  int GetPhysicalCode() const { return m_nPhysicalCode; }
  void SetPhysicalCode(int nCode) { m_nPhysicalCode = nCode; }
  enumDataType GetGenericCode() const { return m_genericCode; }
  void SetGenericCode(enumDataType code) { m_genericCode = code; }
  enumDataTypeGroup GetTypeGroup() const { return m_typeGroup; }
  void SetTypeGroup(enumDataTypeGroup group) { m_typeGroup = group; }
  long GetExtendedId() const { return m_lExtendedId; }
  void SetExtendedId(long lId) { m_lExtendedId = lId; }
  LPCTSTR GetTypeName() const { return m_strTypeName; }
  void SetTypeName(LPCTSTR lpsz) { m_strTypeName = lpsz; }
  LPCTSTR GetOwner() const { return m_strOwner; }
  void SetOwner(LPCTSTR lpsz) { m_strOwner = lpsz; }
  LPCTSTR GetDescription() const { return m_strDescription; }
  void SetDescription(LPCTSTR lpsz) { m_strDescription = lpsz; }
  LPCTSTR GetOtherTypeName() const { return m_strOtherTypeName; }
  void SetOtherTypeName(LPCTSTR lpsz) { m_strOtherTypeName = lpsz; }
  int GetBaseCode() const { return m_nBaseCode; }
  void SetBaseCode(int nCode) { m_nBaseCode = nCode; }
  enumDataType GetGenericBaseCode() const { return m_genericBaseCode; }
  void SetGenericBaseCode(enumDataType code) { m_genericBaseCode = code; }
  enumDataTypeGroup GetBaseTypeGroup() const { return m_baseTypeGroup; }
  void SetBaseTypeGroup(enumDataTypeGroup group) { m_baseTypeGroup = group; }
  LPCTSTR GetBaseOwner() const { return m_strBaseOwner; }
  void SetBaseOwner(LPCTSTR lpsz) { m_strBaseOwner = lpsz; }
  LPCTSTR GetBaseExtendedTypeName() const { return m_strBaseExtendedTypeName; }
  void SetBaseExtendedTypeName(LPCTSTR lpsz) { m_strBaseExtendedTypeName = lpsz; }
  LPCTSTR GetName() const { return m_strName; }
  void SetName(LPCTSTR lpsz) { m_strName = lpsz; }
  unsigned long GetPrecision() const { return m_ulPrecision; }
  // Keeps the 16 bits of the value, as the importers give it.
  void SetPrecision(WORD wPrecision) { m_ulPrecision = wPrecision; }
  WORD GetScale() const { return m_wScale; }
  void SetScale(WORD wScale) { m_wScale = wScale; }
  unsigned long GetLength() const { return m_ulLength; }
  void SetLength(unsigned long ulLength) { m_ulLength = ulLength; }
  bool IsLong() const { return m_bLong; }
  void SetLong(bool b) { m_bLong = b; }
  bool IsSizeModifiable() const { return m_bSizeModifiable; }
  void SetSizeModifiable(bool b) { m_bSizeModifiable = b; }
  bool IsClientSideTypeCastingSupported() const { return m_bClientSideCasting; }
  void SetClientSideTypeCastingSupported(bool b) { m_bClientSideCasting = b; }
  bool IsDistinct() const { return m_bDistinct; }
  void SetDistinct(bool b) { m_bDistinct = b; }
  bool IsHidden() const { return m_bHidden; }
  void SetHidden(bool b) { m_bHidden = b; }
  bool IsVirtual() const { return m_bVirtual; }
  void SetVirtual(bool b) { m_bVirtual = b; }

  const KcWorkbookDatatypeList& GetListComponents() const { return m_components; }
  KcWorkbookDatatypeList& GetListComponents() { return m_components; }
  // The data type takes ownership of the component.
  void AddComponent(KcWorkbookDatatype* pComponent) { m_components.AddDataType(pComponent); }

  const CStringList& GetExtendedTypeNameList() const { return m_extendedTypeNames; }
  // The extended name at that position, or null.
  LPCTSTR GetExtendedTypeName(int nIndex) const;
  int GetExtendedTypeNameCount() const { return static_cast<int>(m_extendedTypeNames.GetCount()); }
  void AddExtendedTypeName(LPCTSTR lpszName) { m_extendedTypeNames.AddTail(CString(lpszName)); }
  // Replaces the name at that position, or appends when there is none.
  void SetExtendedTypeName(LPCTSTR lpszName, unsigned int nIndex);

  // The first extended name when it is not empty, else the type name.
  LPCTSTR GetServerName() const;
  void GetDisplayName(CString& strName) const;

  bool IsComplex() const { return m_typeGroup == DTG_ROW || m_typeGroup == DTG_COLLECTION; }
  bool IsCollection() const { return m_typeGroup == DTG_COLLECTION; }
  bool IsRow() const { return m_genericCode == DT_ROW; }
  bool IsUnnamedRow() const { return IsRow() && m_strTypeName == "row"; }
  bool IsNamedRow() const { return IsRow() && m_strTypeName != "row"; }
  bool IsSet() const { return m_genericCode == DT_SET; }
  bool IsList() const { return m_genericCode == DT_LIST; }
  bool IsMultiSet() const { return m_genericCode == DT_MULTISET; }
  bool IsOpaque() const { return m_genericCode == DT_FIXEDOPAQUE || m_genericCode == DT_VAROPAQUE; }
  bool IsGenericBinary() const { return m_genericCode == DT_BINARY || m_genericCode == DT_LOB; }

  // New data types filled by CopyFrom; the caller owns them.
  KcWorkbookDatatype* Copy() const;
  KcWorkbookDatatype* Clone() const { return Copy(); }
  // Copies every field but the owner, the description and the base owner;
  // a null argument changes nothing.
  void CopyFrom(const KcWorkbookDatatype* pOther);

 private:
  int m_nPhysicalCode = -1;
  enumDataType m_genericCode = DT_UNKNOWN;
  enumDataTypeGroup m_typeGroup = DTG_UNKNOWN;
  long m_lExtendedId = 0;
  CString m_strTypeName;
  CString m_strOwner;
  CString m_strDescription;
  CString m_strOtherTypeName;
  int m_nBaseCode = -1;
  enumDataType m_genericBaseCode = DT_UNKNOWN;
  enumDataTypeGroup m_baseTypeGroup = DTG_UNKNOWN;
  CString m_strBaseOwner;
  CString m_strBaseExtendedTypeName;
  CString m_strName;
  unsigned long m_ulPrecision = 0;
  WORD m_wScale = 0;
  unsigned long m_ulLength = 0;
  bool m_bLong = false;
  bool m_bSizeModifiable = false;
  bool m_bClientSideCasting = false;
  bool m_bDistinct = false;
  bool m_bHidden = false;
  KcWorkbookDatatypeList m_components;
  CStringList m_extendedTypeNames;
  bool m_bVirtual = false;
};

// True when the type can take part in a key: not long, row, collection or opaque.
bool IsDataTypeKeyable(const KcWorkbookDatatype* pType);

// The studio's bitmap strips of column images.
constexpr int kColumnImageStrip = 2061;
constexpr int kColumnImageStripLarge = 2066;
// The index of a column's image in one of the two strips; 0 for any other.
int GetColumnImage(int nImageList, const KcWorkbookDatatype* pType, bool bVariant);
