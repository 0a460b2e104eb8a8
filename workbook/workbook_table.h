// The tables of a workbook and what they hold: columns (KcWorkbookColumn),
// primary-key lists, foreign keys (KcWorkbookForeignKey) and their lists,
// and the table itself (KcWorkbookTable) with the list of tables. A query of
// the host query product (workbook_query.h) holds the same things, so both
// derive from KcWorkbookRelation.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/afx/afx.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_list.h"

class KcWorkbookBase;
class KcWorkbookDatabase;
class KcWorkbookColumn;
class KcWorkbookTable;
class KcWorkbookForeignKey;

// The start and end qualifiers of an interval or date-time column.
enum enumIntervalPart : int {
  IP_NONE = 0,
  IP_YEAR = 1,
  IP_MONTH = 2,
  IP_DAY = 3,
  IP_HOUR = 4,
  IP_MINUTE = 5,
  IP_SECOND = 6,
  IP_FRACTION1 = 7,
  IP_FRACTION2 = 8,
  IP_FRACTION3 = 9,
  IP_FRACTION4 = 10,
  IP_FRACTION5 = 11,
};

enum enumTableType : int { TT_TABLE = 0, TT_VIEW = 1, TT_SYNONYM = 2 };

// Who made a foreign key: the catalogue import, the studio's relationship
// editor, or inference from column names.
enum KeFKType : int { FK_IMPORTED = 0, FK_USER = 1, FK_INFERRED = 2 };

// Whether owners are shown: the application profile's "Options"/"ShowOwners"
// (default 0), read once per process at the first call.
bool WorkbookShowsOwners();

// The columns of a table, a query or a row-typed column; the list does not
// delete them (their owner does).
class KcWorkbookColumnList : public TWorkbookStoredList<KcWorkbookColumn> {
 public:
  // Appends a clone of every column of the other list.
  void CopyFrom(const KcWorkbookColumnList& other);
  // The first column equal to the given one.
  KcWorkbookColumn* FindColumn(const KcWorkbookColumn* pColumn) const;
  // The first column of that name, ignoring case.
  KcWorkbookColumn* containsColumn(const CString& strName) const;
};
using KcWorkbookColumnListIter = TWorkbookItemListIter<KcWorkbookColumn>;

class KcWorkbookColumn : public CObject {
 public:
  static constexpr WORD kRecordVersion = 0x0100;

  KcWorkbookColumn() = default;
  KcWorkbookColumn(const KcWorkbookColumn&) = delete;
  KcWorkbookColumn& operator=(const KcWorkbookColumn&) = delete;
  ~KcWorkbookColumn() override;

  void Serialize(CArchive& ar) override;

  const CString& GetName() const { return m_strName; }
  const CString& GetDisplayName() const { return m_strName; }
  void SetName(LPCTSTR lpsz) { m_strName = lpsz; }
  const CString& GetAlias() const { return m_strAlias; }
  void SetAlias(LPCTSTR lpsz) { m_strAlias = lpsz; }
  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(LPCTSTR lpsz) { m_strDescription = lpsz; }
  KcWorkbookTable* GetTable() const { return m_pTable; }
  KcWorkbookTable* GetParentTable() const { return m_pTable; }
  void SetTable(KcWorkbookTable* pTable) { m_pTable = pTable; }
  void SetParentTable(KcWorkbookTable* pTable) { m_pTable = pTable; }

  KcWorkbookDatatype* GetDataType() const { return m_pDataType; }
  // Deletes the data type held when the column owns it, then takes the new
  // one; the physical code and extended type name follow the new type.
  void SetDataType(KcWorkbookDatatype* pType, bool bOwned, bool bFromWorkbookList);
  bool OwnsDataType() const { return m_bOwnsDataType; }
  bool IsDataTypeFromWorkbookList() const { return m_bDataTypeFromWorkbookList; }
  void SetDataTypeFromWorkbookList(bool b) { m_bDataTypeFromWorkbookList = b; }
  // Run after a load: a type from the workbook list is looked up again there
  // by physical code and extended name (cut before "("); a column left
  // without any type gets a default one. Recurses into child columns.
  bool SetupDataType(KcWorkbookDatatypeList* pList);

  int GetWidth() const { return m_nWidth; }
  void SetWidth(int n) { m_nWidth = n; }
  unsigned long GetPrecision() const { return m_ulPrecision; }
  void SetPrecision(unsigned long ul) { m_ulPrecision = ul; }
  WORD GetScale() const { return m_wScale; }
  void SetScale(WORD w) { m_wScale = w; }
  bool IsPrimaryKey() const { return m_bPrimaryKey; }
  void SetPrimaryKey(bool b) { m_bPrimaryKey = b; }
  bool IsReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(bool b) { m_bReadOnly = b; }
  bool IsRequired() const { return m_bRequired; }
  void SetRequired(bool b) { m_bRequired = b; }
  bool IsGeneratedKey() const { return m_bGeneratedKey; }
  void SetGeneratedKey(bool b) { m_bGeneratedKey = b; }
  enumIntervalPart GetIntervalMax() const { return m_intervalMax; }
  void SetIntervalMax(enumIntervalPart part) { m_intervalMax = part; }
  enumIntervalPart GetIntervalMin() const { return m_intervalMin; }
  void SetIntervalMin(enumIntervalPart part) { m_intervalMin = part; }
  int GetPhysicalCode() const { return m_nPhysicalCode; }
  void SetPhysicalCode(int n) { m_nPhysicalCode = n; }
  const CString& GetExtendedTypeName() const { return m_strExtendedTypeName; }
  void SetExtendedTypeName(LPCTSTR lpsz) { m_strExtendedTypeName = lpsz; }
  int GetId() const { return m_nId; }
  void SetId(int n) { m_nId = n; }

  // The child columns of a row-typed column, or null before the first.
  KcWorkbookColumnList* GetListColumns() const { return m_pChildColumns; }
  // Takes ownership of the child and makes this column its row-type parent.
  void AddColumn(KcWorkbookColumn* pChild);
  KcWorkbookColumn* GetRowTypeParentColumn() const { return m_pRowTypeParent; }
  void SetRowTypeParentColumn(KcWorkbookColumn* pParent) { m_pRowTypeParent = pParent; }
  // The row-type parents' names from the outermost, each followed by the
  // separator, then this column's name.
  void GetFullName(char chSeparator, CString& strName) const;

  KcWorkbookColumn* Clone() const;
  // Copies everything but the parent table, the child columns, the row-type
  // parent and the id; the data type is cloned and owned by this column.
  void CopyFrom(const KcWorkbookColumn* pOther);

  // Same parent table (by the table's equality) and the same name,
  // case-sensitively; both columns must have a parent table.
  bool operator==(const KcWorkbookColumn& other) const;
  bool operator!=(const KcWorkbookColumn& other) const { return !(*this == other); }

 private:
  void ReleaseDataType();

  CString m_strName;
  CString m_strAlias;
  CString m_strDescription;
  KcWorkbookTable* m_pTable = nullptr;
  KcWorkbookDatatype* m_pDataType = nullptr;
  bool m_bOwnsDataType = false;
  bool m_bDataTypeFromWorkbookList = false;
  int m_nWidth = 0;
  unsigned long m_ulPrecision = 0;
  WORD m_wScale = 0;
  bool m_bPrimaryKey = false;
  bool m_bReadOnly = false;
  bool m_bRequired = false;
  bool m_bGeneratedKey = false;
  enumIntervalPart m_intervalMax = IP_NONE;
  enumIntervalPart m_intervalMin = IP_NONE;
  KcWorkbookColumnList* m_pChildColumns = nullptr;
  KcWorkbookColumn* m_pRowTypeParent = nullptr;
  int m_nPhysicalCode = 0;
  CString m_strExtendedTypeName;
  int m_nId = 0;
};

// The columns of one key, in key order; it refers to columns of one table
// and never deletes them.
class KcWorkbookKeyList : public TWorkbookItemList<KcWorkbookColumn> {
 public:
  void AddKeyColumn(KcWorkbookColumn* pColumn) { AddTail(pColumn); }
  void RemoveKeyColumn(int nIndex);
  void RemoveKeyColumn(KcWorkbookColumn* pColumn);
  KcWorkbookColumn* GetFirstKeyColumn() const { return GetHead(); }
  // Before the entry at nIndex, or appended when nIndex is not below the
  // count; false for a negative index.
  bool InsertKeyColumn(KcWorkbookColumn* pColumn, int nIndex);
};
using KcWorkbookKeyListIter = TWorkbookItemListIter<KcWorkbookColumn>;

// The foreign keys of a table; the table deletes them. Keys that a load
// could not resolve are left out (and reported, see KcWorkbook).
class KcWorkbookForeignKeyList : public TWorkbookStoredList<KcWorkbookForeignKey> {
 public:
  KcWorkbookForeignKey* FindKey(const KcWorkbookForeignKey* pKey) const;

 protected:
  bool AcceptLoaded(const KcWorkbookForeignKey* pKey) const override;
};
using KcWorkbookForeignKeyListIter = TWorkbookItemListIter<KcWorkbookForeignKey>;

// A relationship seen from one table: its key columns (the origin's) match
// position by position the foreign-key columns of the destination.
class KcWorkbookForeignKey : public CObject {
 public:
  static constexpr WORD kRecordVersion = 0x0101;
  static constexpr WORD kOldestRecordVersion = 0x0100;

  KcWorkbookForeignKey() = default;
  KcWorkbookForeignKey(KcWorkbookKeyList* pKeys, KcWorkbookKeyList* pForeignKeys);
  KcWorkbookForeignKey(KcWorkbookTable* pOrigin, KcWorkbookTable* pDestination);
  KcWorkbookForeignKey(const KcWorkbookForeignKey&) = delete;
  KcWorkbookForeignKey& operator=(const KcWorkbookForeignKey&) = delete;
  ~KcWorkbookForeignKey() override;

  // Reading resolves the tables by owner and name in the workbook being
  // loaded; a key that cannot be resolved comes out bad.
  void Serialize(CArchive& ar) override;

  KcWorkbookKeyList* GetKeyList() const { return m_pKeyColumns; }
  KcWorkbookKeyList* GetForeignKeyList() const { return m_pForeignKeyColumns; }
  // Takes the list (deleting the one held); the origin follows its first
  // column when not yet set.
  void SetKey(KcWorkbookKeyList* pKeys);
  void SetKey(KcWorkbookColumn* pColumn);
  void SetForeignKey(KcWorkbookKeyList* pForeignKeys);
  void SetForeignKey(KcWorkbookColumn* pColumn);

  int Entries() const { return m_pKeyColumns != nullptr ? static_cast<int>(m_pKeyColumns->GetCount()) : 0; }
  KcWorkbookColumn* GetFirstKey() const { return m_pKeyColumns != nullptr ? m_pKeyColumns->GetHead() : nullptr; }
  KcWorkbookColumn* GetFirstForeignKey() const {
    return m_pForeignKeyColumns != nullptr ? m_pForeignKeyColumns->GetHead() : nullptr;
  }

  bool IsOneToOne() const { return m_bOneToOne; }
  void SetOneToOne(bool b) { m_bOneToOne = b; }
  void GetRelationType(bool& bOneToMany) const { bOneToMany = !m_bOneToOne; }
  void SetRelationType(bool bOneToMany) { m_bOneToOne = !bOneToMany; }
  // One-to-one when every foreign-key column is a primary-key column and
  // its table's primary key has no more columns than the key.
  void SetKeyType();

  KcWorkbookTable* GetOriginTable() const { return m_pOrigin; }
  KcWorkbookTable* GetDestinationTable() const { return m_pDestination; }
  bool IsBad() const { return m_bBad; }
  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(LPCTSTR lpsz) { m_strDescription = lpsz; }
  KeFKType GetType() const { return m_type; }
  void SetType(KeFKType type) { m_type = type; }

  bool operator==(const KcWorkbookForeignKey& other) const;
  bool operator!=(const KcWorkbookForeignKey& other) const { return !(*this == other); }
  // Whether the other key is this key seen from its destination.
  bool IsImpliedKey(const KcWorkbookForeignKey& other) const;

  // The same key between two other tables, its columns found there by name;
  // null when a column is missing.
  KcWorkbookForeignKey* Clone(KcWorkbookTable* pOrigin, KcWorkbookTable* pDestination) const;

  // What a load could not resolve, for the workbook's load report.
  const CString& GetUnresolvedReason() const { return m_strUnresolved; }

 private:
  CString m_strUnresolved;
  KcWorkbookKeyList* m_pForeignKeyColumns = nullptr;
  KcWorkbookKeyList* m_pKeyColumns = nullptr;
  bool m_bOneToOne = false;
  KcWorkbookTable* m_pOrigin = nullptr;
  KcWorkbookTable* m_pDestination = nullptr;
  bool m_bBad = false;
  CString m_strDescription;
  KeFKType m_type = FK_IMPORTED;
};

class KcWorkbookTableList;

// A key described by names only, to re-create it among other tables.
class KcWorkbookForeignKeyInfo : public CObject {
 public:
  explicit KcWorkbookForeignKeyInfo(const KcWorkbookForeignKey* pKey);

  const CString& GetOriginTableOwner() const { return m_strOriginOwner; }
  const CString& GetOriginTableName() const { return m_strOriginName; }
  const CString& GetDestinationTableOwner() const { return m_strDestinationOwner; }
  const CString& GetDestinationTableName() const { return m_strDestinationName; }
  // A new key (type 0) owned by the caller, or null when a table or column
  // is missing.
  KcWorkbookForeignKey* RecreateForeignKey(const KcWorkbookTableList* pTables) const;

 private:
  bool m_bOneToOne = false;
  CString m_strOriginOwner;
  CString m_strOriginName;
  CString m_strDestinationOwner;
  CString m_strDestinationName;
  CStringList m_keyColumnNames;
  CStringList m_foreignKeyColumnNames;
  CString m_strDescription;
};

// What tables and host queries share: names, owner, columns, keys.
class KcWorkbookRelation : public CObject {
 public:
  KcWorkbookRelation() = default;
  KcWorkbookRelation(const KcWorkbookRelation&) = delete;
  KcWorkbookRelation& operator=(const KcWorkbookRelation&) = delete;
  // Deletes the columns and the foreign keys.
  ~KcWorkbookRelation() override;

  const CString& GetName() const { return m_strName; }
  CString GetDisplayName() const { return m_strName; }
  void SetName(LPCTSTR lpsz) { m_strName = lpsz; }
  const CString& GetAlias() const { return m_strAlias; }
  void SetAlias(LPCTSTR lpsz) { m_strAlias = lpsz; }
  const CString& GetOwnerDirect() const { return m_strOwner; }
  // The stored owner, or with bRespectShowOwners the owner only while owners
  // are shown (else empty).
  const CString& GetOwner(bool bRespectShowOwners) const;
  void SetOwner(LPCTSTR lpsz) { m_strOwner = lpsz; }
  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(LPCTSTR lpsz) { m_strDescription = lpsz; }
  const CString& GetBaseServerName() const { return m_strBaseServerName; }
  void SetBaseServerName(LPCTSTR lpsz) { m_strBaseServerName = lpsz; }
  const CString& GetBaseDBName() const { return m_strBaseDBName; }
  void SetBaseDBName(LPCTSTR lpsz) { m_strBaseDBName = lpsz; }
  const CString& GetBaseOwner() const { return m_strBaseOwner; }
  void SetBaseOwner(LPCTSTR lpsz) { m_strBaseOwner = lpsz; }
  const CString& GetBaseName() const { return m_strBaseName; }
  void SetBaseName(LPCTSTR lpsz) { m_strBaseName = lpsz; }
  KcWorkbookDatabase* GetDatabase() const { return m_pDatabase; }
  void SetDatabase(KcWorkbookDatabase* p) { m_pDatabase = p; }
  KcWorkbookDatatypeList* GetDatatypeList() const { return m_pDatatypeList; }
  void SetDatatypeList(KcWorkbookDatatypeList* p) { m_pDatatypeList = p; }
  bool JustImported() const { return m_bJustImported; }
  void JustImported(bool b) { m_bJustImported = b; }

  KcWorkbookColumnList* GetColumnList() { return &m_columns; }
  const KcWorkbookColumnList* GetColumnList() const { return &m_columns; }
  KcWorkbookColumnList* GetColumns() { return &m_columns; }
  KcWorkbookForeignKeyList* GetForeignKeyList() { return &m_foreignKeys; }
  const KcWorkbookForeignKeyList* GetForeignKeyList() const { return &m_foreignKeys; }
  KcWorkbookKeyList* GetPrimaryKeyList() { return &m_primaryKey; }
  const KcWorkbookKeyList* GetPrimaryKeyList() const { return &m_primaryKey; }

  // Takes ownership; the caller sets the column's parent table.
  void AddColumn(KcWorkbookColumn* pColumn) { m_columns.AddTail(pColumn); }
  void AddPrimaryKeyColumn(KcWorkbookColumn* pColumn) { m_primaryKey.AddTail(pColumn); }
  void AddForeignKey(KcWorkbookForeignKey* pKey) { m_foreignKeys.AddTail(pKey); }
  KcWorkbookColumn* GetColumn(int nIndex) const;
  KcWorkbookColumn* FindColumn(const CString& strName) const { return m_columns.containsColumn(strName); }
  KcWorkbookColumn* FindColumnByDisplayName(const CString& strName) const { return FindColumn(strName); }
  KcWorkbookColumn* FindColumnById(int nId) const;
  void DeleteColumn(KcWorkbookColumn* pColumn);
  void DeleteForeignKey(KcWorkbookForeignKey* pKey);
  void DeleteAllForeignKeys();
  KcWorkbookForeignKey* GetFirstForeignKey() const { return m_foreignKeys.GetHead(); }
  // Whether a key of this relation has the column among its key columns.
  bool DoAnyKeysUseThisColumn(const KcWorkbookColumn* pColumn) const;

  // Appends "owner.name", "name (owner)" with bParenthesised, or the name
  // alone without an owner (or while owners are hidden and respected).
  void GetNameWithOwner(CString& strOut, bool bParenthesised, int nRespectShowOwners) const;
  void GetDisplayNameWithOwner(CString& strOut, bool bParenthesised, int nRespectShowOwners) const {
    GetNameWithOwner(strOut, bParenthesised, nRespectShowOwners);
  }

  // Shown owners and names equal, case-sensitively.
  bool IsSameRelation(const KcWorkbookRelation& other) const;

 protected:
  // Writes or reads the fields from the name to the columns (record fields
  // 2 to 7 of a table or a query).
  void SerializeHead(CArchive& ar, BYTE& byType);
  void SerializeBaseNames(CArchive& ar);
  void CopyHeadFrom(const KcWorkbookRelation& other);

  CString m_strName;
  CString m_strAlias;
  CString m_strOwner;
  CString m_strDescription;
  KcWorkbookColumnList m_columns;
  KcWorkbookForeignKeyList m_foreignKeys;
  CString m_strBaseServerName;
  CString m_strBaseDBName;
  CString m_strBaseOwner;
  CString m_strBaseName;
  KcWorkbookKeyList m_primaryKey;
  KcWorkbookDatabase* m_pDatabase = nullptr;
  KcWorkbookDatatypeList* m_pDatatypeList = nullptr;
  bool m_bJustImported = false;
};

class KcWorkbookTable : public KcWorkbookRelation {
 public:
  static constexpr WORD kRecordVersion = 0x0100;

  KcWorkbookTable() = default;

  void Serialize(CArchive& ar) override;

  enumTableType GetType() const { return m_type; }
  void SetType(enumTableType type) { m_type = type; }
  int GetTableId() const { return m_nTableId; }
  void SetTableId(int n) { m_nTableId = n; }
  int GetBaseTableId() const { return m_nBaseTableId; }
  void SetBaseTableId(int n) { m_nBaseTableId = n; }
  KcWorkbookBase* GetWorkbook() const { return m_pWorkbook; }
  void SetWorkbook(KcWorkbookBase* p) { m_pWorkbook = p; }

  // Deletes every key of the table that uses the column on its own side,
  // with its implied key in the other table.
  void DeleteKeysThatUseThisColumn(const KcWorkbookColumn* pColumn);

  KcWorkbookTable* Clone() const;
  // A deep copy of the fields and columns; no keys, primary key or pointers.
  void CopyFrom(const KcWorkbookTable* pOther);

  bool operator==(const KcWorkbookTable& other) const { return IsSameRelation(other); }
  bool operator!=(const KcWorkbookTable& other) const { return !(*this == other); }

 private:
  enumTableType m_type = TT_TABLE;
  int m_nTableId = 0;
  int m_nBaseTableId = 0;
  KcWorkbookBase* m_pWorkbook = nullptr;
};

// The tables of a workbook; the workbook deletes them.
class KcWorkbookTableList : public TWorkbookSortableList<TWorkbookStoredList<KcWorkbookTable>> {
 public:
  // Stored owner and name equal, ignoring case.
  KcWorkbookTable* FindTable(const CString& strOwner, const CString& strName) const;
  KcWorkbookTable* FindTableNoOwner(const CString& strName) const;
  KcWorkbookTable* FindTableById(int nId) const;
  // Takes the table found as FindTable finds it out of the list, then
  // deletes it.
  void RemoveTable(const CString& strOwner, const CString& strName);
  // In a sorted list, before the first table that ranks after it (equal
  // names keep their order of insertion); otherwise appended.
  void AddItemForSort(KcWorkbookTable* pTable);
  int Compare(const KcWorkbookTable* pA, const KcWorkbookTable* pB) const;
  // A new list of clones of every table.
  KcWorkbookTableList* Clone() const;
  void CopyFrom(const KcWorkbookTableList& other);
};
using KcWorkbookTableListIter = TWorkbookItemListIter<KcWorkbookTable>;

// Tables by stored owner and name, ignoring case, answering the first table
// in list order as KcWorkbookTableList::FindTable does, without a scan: the
// workbook's loads and merges look up every key's tables through one.
class KcWorkbookTableIndex {
 public:
  explicit KcWorkbookTableIndex(const KcWorkbookTableList& tables);
  KcWorkbookTable* FindTable(const CString& strOwner, const CString& strName) const;

 private:
  static std::string Key(const CString& strOwner, const CString& strName);

  std::unordered_map<std::string, KcWorkbookTable*> m_tables;
};

// Expands the columns of row and collection types into child columns that
// mirror the type's fields; ends every load and merge.
bool ExpandColumns(KcWorkbookTableList* pTables, KcWorkbookDatatypeList* pTypes);

// Images of the studio's lists.
int GetTableImage(int nImageList, const KcWorkbookTable* pTable, enumTableType type, int, int);
int GetOwnerImage(int nImageList);
