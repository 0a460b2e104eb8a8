// Two small records that travel inside every workbook: the display
// preferences of its tree (KcWorkbookPrefs) and the kinds of catalogue item
// an import reads (KcWorkbookImportTypes). A new record takes the user's
// defaults from the application profile ("WorkbookGeneralPrefs" and
// "WorkbookImportPrefs"); a process without an application object has no
// profile and takes the built-in defaults, and writes nothing.
#pragma once

#include "platform/afx/afx.h"

// The values are written out and the base is int, so the numbers stay the same on every build. Add
// a new sort type after the last one rather than renumbering.
enum eWorkbookSortType : int { WST_NAME = 0, WST_TYPE = 1 };

// A plain value of nine settings: it holds no pointers, so copies are independent of each other.
// Only the default constructor goes to the profile. Copying takes the values of the other object
// as they are.
class KcWorkbookPrefs {
 public:
  static constexpr WORD kRecordVersion = 0x0100;

  // The member initialisers run before this body, so the fields already hold the built-in defaults
  // when the profile is read, and a field that the read leaves alone keeps its default. The result
  // is dropped, so a failed read is not visible to the code that creates the object.
  KcWorkbookPrefs() { ReadFromRegistry(); }
  KcWorkbookPrefs(const KcWorkbookPrefs& other) = default;
  KcWorkbookPrefs& operator=(const KcWorkbookPrefs& other) = default;
  virtual ~KcWorkbookPrefs() = default;
  virtual void Serialize(CArchive& ar);

  void CopyFrom(const KcWorkbookPrefs& other) { *this = other; }
  // Goes through the copy constructor, so the profile is not read again. The caller owns the new
  // object.
  KcWorkbookPrefs* Clone() const { return new KcWorkbookPrefs(*this); }
  bool IsEqual(const KcWorkbookPrefs& other) const;

  // The setters change this object only. The profile keeps its values until WriteToRegistry is
  // called.
  bool GetConfirmDelete() const { return m_bConfirmDelete; }
  void SetConfirmDelete(bool b) { m_bConfirmDelete = b; }
  eWorkbookSortType GetSortType() const { return m_sortType; }
  void SetSortType(eWorkbookSortType type) { m_sortType = type; }
  bool GetShowOwners() const { return m_bShowOwners; }
  void SetShowOwners(bool b) { m_bShowOwners = b; }
  bool GetIncludeOwnerTxt() const { return m_bIncludeOwnerText; }
  void SetIncludeOwnerTxt(bool b) { m_bIncludeOwnerText = b; }
  bool GetShowTableAlias() const { return m_bShowTableAlias; }
  void SetShowTableAlias(bool b) { m_bShowTableAlias = b; }
  bool GetShowColumnAlias() const { return m_bShowColumnAlias; }
  void SetShowColumnAlias(bool b) { m_bShowColumnAlias = b; }
  bool GetShowDataNode() const { return m_bShowDataNode; }
  void SetShowDataNode(bool b) { m_bShowDataNode = b; }
  bool GetShowTypes() const { return m_bShowTypes; }
  void SetShowTypes(bool b) { m_bShowTypes = b; }
  bool GetShowFunctions() const { return m_bShowFunctions; }
  void SetShowFunctions(bool b) { m_bShowFunctions = b; }

  // These defaults repeat the member initialisers at the end of the class, for example false here
  // and false in m_bShowOwners. Change both together, or a new object and a caller that asks for
  // the default will disagree.
  static bool GetConfirmDeleteDefault() { return true; }
  static eWorkbookSortType GetSortTypeDefault() { return WST_NAME; }
  static bool GetShowOwnersDefault() { return false; }
  static bool GetIncludeOwnerTxtDefault() { return false; }
  static bool GetShowTableAliasDefault() { return true; }
  static bool GetShowColumnAliasDefault() { return true; }
  static bool GetShowDataNodeDefault() { return true; }
  static bool GetShowTypesDefault() { return true; }
  static bool GetShowFunctionsDefault() { return true; }

  // Runs inside the default constructor too, so it has to work on an object that holds nothing but
  // its initialisers.
  bool ReadFromRegistry();
  // Removes the section, then writes the nine values.
  bool WriteToRegistry() const;

 private:
  bool m_bConfirmDelete = true;
  eWorkbookSortType m_sortType = WST_NAME;
  bool m_bShowOwners = false;
  bool m_bIncludeOwnerText = false;
  bool m_bShowTableAlias = true;
  bool m_bShowColumnAlias = true;
  bool m_bShowDataNode = true;
  bool m_bShowTypes = true;
  bool m_bShowFunctions = true;
};

// Twelve flags and an owner name. The queries flag is the odd one: it belongs to the object in
// memory and does not travel with the record or with CopyFrom.
class KcWorkbookImportTypes {
 public:
  static constexpr WORD kRecordVersion = 0x0101;
  // Stays at the first version while kRecordVersion moves on with the layout. Here the two differ
  // by one step, 0x0100 and 0x0101.
  static constexpr WORD kOldestRecordVersion = 0x0100;

  KcWorkbookImportTypes() { ReadFromRegistry(); }
  // The copy constructor and the assignment take every field, the queries flag included, unlike
  // CopyFrom. Which of them a caller uses therefore decides whether the flag of the target
  // survives.
  KcWorkbookImportTypes(const KcWorkbookImportTypes& other) = default;
  KcWorkbookImportTypes& operator=(const KcWorkbookImportTypes& other) = default;
  virtual ~KcWorkbookImportTypes() = default;
  // The queries flag is not stored.
  virtual void Serialize(CArchive& ar);

  // Every field but the queries flag.
  void CopyFrom(const KcWorkbookImportTypes& other);

  bool GetQueries() const { return m_bQueries; }
  void SetQueries(bool b) { m_bQueries = b; }
  bool GetTables() const { return m_bTables; }
  void SetTables(bool b) { m_bTables = b; }
  bool GetViews() const { return m_bViews; }
  void SetViews(bool b) { m_bViews = b; }
  bool GetSynonyms() const { return m_bSynonyms; }
  void SetSynonyms(bool b) { m_bSynonyms = b; }
  bool GetProcedures() const { return m_bProcedures; }
  void SetProcedures(bool b) { m_bProcedures = b; }
  // Returns a reference into the object, so copy the text if it must outlive the object or the
  // next SetOwner.
  const CString& GetOwner() const { return m_strOwner; }
  void SetOwner(LPCTSTR lpsz) { m_strOwner = lpsz; }
  bool GetOperators() const { return m_bOperators; }
  void SetOperators(bool b) { m_bOperators = b; }
  bool GetBooleanFunctions() const { return m_bBooleanFunctions; }
  void SetBooleanFunctions(bool b) { m_bBooleanFunctions = b; }
  bool GetGeneralFunctions() const { return m_bGeneralFunctions; }
  void SetGeneralFunctions(bool b) { m_bGeneralFunctions = b; }
  bool GetAggregates() const { return m_bAggregates; }
  void SetAggregates(bool b) { m_bAggregates = b; }
  bool GetIncludeSystem() const { return m_bIncludeSystem; }
  void SetIncludeSystem(bool b) { m_bIncludeSystem = b; }
  bool GetKeys() const { return m_bKeys; }
  void SetKeys(bool b) { m_bKeys = b; }
  bool GetInfer() const { return m_bInfer; }
  void SetInfer(bool b) { m_bInfer = b; }

  // Matches the initialisers below one for one and must be kept in step with them. The owner has
  // no function here, since its default is simply an empty string.
  static bool GetQueriesDefault() { return true; }
  static bool GetTablesDefault() { return true; }
  static bool GetViewsDefault() { return true; }
  static bool GetSynonymsDefault() { return true; }
  static bool GetProceduresDefault() { return true; }
  static bool GetOperatorsDefault() { return true; }
  static bool GetBooleanFunctionsDefault() { return true; }
  static bool GetGeneralFunctionsDefault() { return true; }
  static bool GetAggregatesDefault() { return true; }
  static bool GetIncludeSystemDefault() { return false; }
  static bool GetKeysDefault() { return true; }
  static bool GetInferDefault() { return false; }

  // With the host automation interface "none", the queries flag is not read
  // and keeps its value (the default, true, for a new object).
  bool ReadFromRegistry();
  bool WriteToRegistry() const;

 private:
  bool m_bQueries = true;
  bool m_bTables = true;
  bool m_bViews = true;
  bool m_bSynonyms = true;
  bool m_bProcedures = true;
  // Needs no initialiser, because a CString starts out empty.
  CString m_strOwner;
  bool m_bOperators = true;
  bool m_bBooleanFunctions = true;
  bool m_bGeneralFunctions = true;
  bool m_bAggregates = true;
  bool m_bIncludeSystem = false;
  bool m_bKeys = true;
  bool m_bInfer = false;
};
