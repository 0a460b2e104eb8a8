/*
 * Moves two groups of settings, display preferences and import types, between memory, the
 * application's profile and an archive. The profile route goes by entry name through the small
 * helpers at the top, which fall back to defaults or do nothing when there is no application
 * object. The archive route has no names, so there the order of the fields is the format. The
 * query flag of the import types lives in the profile but not in the archive record.
 */
#include "workbook/workbook_prefs.h"

#include <array>

#include "common/dblink/log_writer.h"
#include "platform/afx/win_app.h"
#include "workbook/record_io.h"

using korvane::workbook::ReadFlag;
using korvane::workbook::ReadText;
using korvane::workbook::ReadVersion;
using korvane::workbook::WriteFlag;

namespace {

constexpr LPCTSTR kGeneralSection = "WorkbookGeneralPrefs";
constexpr LPCTSTR kImportSection = "WorkbookImportPrefs";

// Without an application object the default is returned, so reading preferences still gives usable
// values. The cast brings the framework's unsigned result back to int, which lets a negative value
// survive.
int ProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr ? static_cast<int>(pApp->GetProfileInt(lpszSection, lpszEntry, nDefault)) : nDefault;
}

bool ProfileFlag(LPCTSTR lpszSection, LPCTSTR lpszEntry, bool bDefault) {
  // Any stored number other than 0 counts as true; the default travels as 1 or 0.
  return ProfileInt(lpszSection, lpszEntry, bDefault ? 1 : 0) != 0;
}

CString ProfileText(LPCTSTR lpszSection, LPCTSTR lpszEntry) {
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr ? pApp->GetProfileString(lpszSection, lpszEntry, "") : CString();
}

void WriteProfile(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  if (CWinApp* pApp = AfxGetApp()) pApp->WriteProfileInt(lpszSection, lpszEntry, nValue);
}

void WriteProfileText(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  if (CWinApp* pApp = AfxGetApp()) pApp->WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

}  // namespace

// ---- KcWorkbookPrefs ---------------------------------------------------------

bool KcWorkbookPrefs::IsEqual(const KcWorkbookPrefs& other) const {
  // A field added to the class must be added here too, or a change to it alone will go unnoticed
  // by callers that compare.
  return m_bConfirmDelete == other.m_bConfirmDelete && m_sortType == other.m_sortType &&
         m_bShowOwners == other.m_bShowOwners && m_bIncludeOwnerText == other.m_bIncludeOwnerText &&
         m_bShowTableAlias == other.m_bShowTableAlias && m_bShowColumnAlias == other.m_bShowColumnAlias &&
         m_bShowDataNode == other.m_bShowDataNode && m_bShowTypes == other.m_bShowTypes &&
         m_bShowFunctions == other.m_bShowFunctions;
}

// Each entry that is missing takes its own default, so a partly filled section is completed field
// by field. The entry names must match those in WriteToRegistry exactly.
bool KcWorkbookPrefs::ReadFromRegistry() {
  m_bConfirmDelete = ProfileFlag(kGeneralSection, "ConfirmDelete", GetConfirmDeleteDefault());
  m_sortType = static_cast<eWorkbookSortType>(ProfileInt(kGeneralSection, "SortType", GetSortTypeDefault()));
  m_bShowOwners = ProfileFlag(kGeneralSection, "ShowOwners", GetShowOwnersDefault());
  m_bIncludeOwnerText = ProfileFlag(kGeneralSection, "IncludeOwnerText", GetIncludeOwnerTxtDefault());
  m_bShowTableAlias = ProfileFlag(kGeneralSection, "ShowTableAlias", GetShowTableAliasDefault());
  m_bShowColumnAlias = ProfileFlag(kGeneralSection, "ShowColumnAlias", GetShowColumnAliasDefault());
  m_bShowDataNode = ProfileFlag(kGeneralSection, "ShowDataNode", GetShowDataNodeDefault());
  m_bShowTypes = ProfileFlag(kGeneralSection, "ShowTypes", GetShowTypesDefault());
  m_bShowFunctions = ProfileFlag(kGeneralSection, "ShowFunctions", GetShowFunctionsDefault());
  return true;
}

bool KcWorkbookPrefs::WriteToRegistry() const {
  // A null entry name deletes the whole section, so entries no longer in use do not linger.
  // Everything to be kept must therefore be written after this call.
  WriteProfileText(kGeneralSection, nullptr, nullptr);
  WriteProfile(kGeneralSection, "ConfirmDelete", m_bConfirmDelete);
  WriteProfile(kGeneralSection, "SortType", m_sortType);
  WriteProfile(kGeneralSection, "ShowOwners", m_bShowOwners);
  WriteProfile(kGeneralSection, "IncludeOwnerText", m_bIncludeOwnerText);
  WriteProfile(kGeneralSection, "ShowTableAlias", m_bShowTableAlias);
  WriteProfile(kGeneralSection, "ShowColumnAlias", m_bShowColumnAlias);
  WriteProfile(kGeneralSection, "ShowDataNode", m_bShowDataNode);
  WriteProfile(kGeneralSection, "ShowTypes", m_bShowTypes);
  WriteProfile(kGeneralSection, "ShowFunctions", m_bShowFunctions);
  // The result is true even when there is no application object and nothing was written.
  return true;
}

void KcWorkbookPrefs::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion;
    WriteFlag(ar, m_bConfirmDelete);
    // The sort type takes one byte in the record, so its values must stay within 0 to 255.
    ar << static_cast<BYTE>(m_sortType);
    for (bool bFlag : {m_bShowOwners, m_bIncludeOwnerText, m_bShowTableAlias, m_bShowColumnAlias, m_bShowDataNode,
                       m_bShowTypes, m_bShowFunctions})
      WriteFlag(ar, bFlag);
    return;
  }
  ReadVersion(ar, kRecordVersion, kRecordVersion);
  m_bConfirmDelete = ReadFlag(ar);
  BYTE bySortType = 0;
  ar >> bySortType;
  m_sortType = static_cast<eWorkbookSortType>(bySortType);
  // The flags are read in the order in which the storing branch writes them. They carry no names,
  // so swapping two in one list only would silently exchange their values.
  for (bool* pFlag : {&m_bShowOwners, &m_bIncludeOwnerText, &m_bShowTableAlias, &m_bShowColumnAlias, &m_bShowDataNode,
                      &m_bShowTypes, &m_bShowFunctions})
    *pFlag = ReadFlag(ar);
}

// ---- KcWorkbookImportTypes ---------------------------------------------------

void KcWorkbookImportTypes::CopyFrom(const KcWorkbookImportTypes& other) {
  // The assignment overwrites every field, so this object's query flag is saved first and put
  // back. If it is false here and true in the source, it stays false while the other fields follow
  // the source.
  const bool bQueries = m_bQueries;
  *this = other;
  m_bQueries = bQueries;
}

bool KcWorkbookImportTypes::ReadFromRegistry() {
  // Each row pairs an entry name with the field to fill and its default. The array size must equal
  // the number of rows: a spare element would hold a null field pointer, and the loop would write
  // through it.
  const std::array<std::pair<LPCTSTR, std::pair<bool*, bool>>, 11> flags{{
      {"Tables", {&m_bTables, GetTablesDefault()}},
      {"Views", {&m_bViews, GetViewsDefault()}},
      {"Synonyms", {&m_bSynonyms, GetSynonymsDefault()}},
      {"Procedures", {&m_bProcedures, GetProceduresDefault()}},
      {"Operators", {&m_bOperators, GetOperatorsDefault()}},
      {"BooleanFunctions", {&m_bBooleanFunctions, GetBooleanFunctionsDefault()}},
      {"GeneralFunctions", {&m_bGeneralFunctions, GetGeneralFunctionsDefault()}},
      {"Aggregates", {&m_bAggregates, GetAggregatesDefault()}},
      {"IncludeSystem", {&m_bIncludeSystem, GetIncludeSystemDefault()}},
      {"Keys", {&m_bKeys, GetKeysDefault()}},
      {"InferRelationships", {&m_bInfer, GetInferDefault()}},
  }};
  for (const auto& [lpszEntry, flag] : flags) *flag.first = ProfileFlag(kImportSection, lpszEntry, flag.second);
  CString strInterface;
  GetApiInterfaceName(strInterface);
  // When the interface name is "none" the entry is not read and the query flag keeps the value it
  // had. Otherwise a missing entry counts as true.
  if (strInterface != "none") m_bQueries = ProfileFlag(kImportSection, "Jov Querys", true);
  m_strOwner = ProfileText(kImportSection, "Owner");
  return true;
}

bool KcWorkbookImportTypes::WriteToRegistry() const {
  // Clears the section first, as the general preferences do, then writes all twelve flags. The
  // query flag is written whatever the interface name is, although reading it depends on that
  // name.
  WriteProfileText(kImportSection, nullptr, nullptr);
  const std::array<std::pair<LPCTSTR, bool>, 12> flags{{
      {"Tables", m_bTables},
      {"Views", m_bViews},
      {"Synonyms", m_bSynonyms},
      {"Procedures", m_bProcedures},
      {"Operators", m_bOperators},
      {"BooleanFunctions", m_bBooleanFunctions},
      {"GeneralFunctions", m_bGeneralFunctions},
      {"Aggregates", m_bAggregates},
      {"IncludeSystem", m_bIncludeSystem},
      {"Keys", m_bKeys},
      {"InferRelationships", m_bInfer},
      {"Jov Querys", m_bQueries},
  }};
  for (const auto& [lpszEntry, bFlag] : flags) WriteProfile(kImportSection, lpszEntry, bFlag ? 1 : 0);
  WriteProfileText(kImportSection, "Owner", m_strOwner);
  return true;
}

void KcWorkbookImportTypes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion;
    for (bool bFlag : {m_bTables, m_bViews, m_bSynonyms, m_bProcedures, m_bOperators, m_bBooleanFunctions,
                       m_bGeneralFunctions, m_bAggregates, m_bIncludeSystem, m_bKeys})
      WriteFlag(ar, bFlag);
    ar << m_strOwner;
    // The infer flag follows the owner text instead of joining the other flags, because records
    // below version 0x0101 end at the owner. Moving it up would shift every later field for those
    // records.
    WriteFlag(ar, m_bInfer);
    return;
  }
  const WORD wVersion = ReadVersion(ar, kOldestRecordVersion, kRecordVersion);
  for (bool* pFlag : {&m_bTables, &m_bViews, &m_bSynonyms, &m_bProcedures, &m_bOperators, &m_bBooleanFunctions,
                      &m_bGeneralFunctions, &m_bAggregates, &m_bIncludeSystem, &m_bKeys})
    *pFlag = ReadFlag(ar);
  m_strOwner = ReadText(ar);
  // For an older record the flag keeps its present value. Reading it regardless would take a byte
  // that belongs to whatever follows in the archive.
  if (wVersion >= 0x0101) m_bInfer = ReadFlag(ar);
}
