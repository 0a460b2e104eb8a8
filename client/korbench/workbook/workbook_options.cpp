/*
 * Loads the workbook options from one profile section into a record and writes such a record back.
 * Nothing is cached between records: each construction reads the profile again, so a saved change
 * shows in the next record built. Save rewrites the section from this record alone, so what
 * another record saved in the meantime is overwritten.
 */
#include "client/korbench/workbook/workbook_options.h"

#include "platform/afx/win_app.h"

namespace {

constexpr LPCTSTR kOptionsSection = "WorkbooksOptions";

// Without an application object the default stands, so a record can still be built. A stored 2 or
// -1 reads as true, just like 1.
bool ReadOption(LPCTSTR lpszEntry, bool bDefault) {
  CWinApp* pApp = AfxGetApp();
  const int nDefault = bDefault ? 1 : 0;
  return (pApp != nullptr ? static_cast<int>(pApp->GetProfileInt(kOptionsSection, lpszEntry, nDefault)) : nDefault) !=
         0;
}

}  // namespace

KcWorkbooksOptions::KcWorkbooksOptions()
    : m_bPromptToSaveWorkbooksInWorldLocation(ReadOption("PromptToSaveWorkbooksInWorldLocation", false)),
      m_bOpenWorkbooksWithWorld(ReadOption("OpenWorkbooksWithWorld", false)),
      m_bAutoRetargetWorkbooks(ReadOption("AutoRetargetWorkbooks", false)),
      m_bShareWorkbookConnections(ReadOption("ShareWorkbookConnections", true)),
      m_bFullLogonPrompting(ReadOption("FullLogonPrompting", false)),
      m_bDisconnectDBWhenWorkbookClosed(false),
      m_bConnectDBWhenWorkbookOpened(false),
      m_bCreateAndLoadCatalog(ReadOption("CreateAndLoadCatalog", true)),
      m_bAutoLoadCatalog(ReadOption("AutoLoadCatalog", true)),
      m_bPromptToRefreshWorkbook(ReadOption("PromptToRefreshWorkbook", true)),
      m_bRefreshType(ReadOption("RefreshType", true)) {}

bool KcWorkbooksOptions::Save() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return true;
  // A null entry name deletes the whole section, so an entry outside the table below does not
  // survive a save.
  pApp->WriteProfileString(kOptionsSection, nullptr, nullptr);
  const std::pair<LPCTSTR, bool> values[] = {
      {"PromptToSaveWorkbooksInWorldLocation", m_bPromptToSaveWorkbooksInWorldLocation},
      {"OpenWorkbooksWithWorld", m_bOpenWorkbooksWithWorld},
      {"AutoRetargetWorkbooks", m_bAutoRetargetWorkbooks},
      {"ShareWorkbookConnections", m_bShareWorkbookConnections},
      {"FullLogonPrompting", m_bFullLogonPrompting},
      {"DisconnectDBWhenWorkbookClosed", false},
      {"ConnectDBWhenWorkbookOpened", false},
      {"AutoLoadCatalog", m_bAutoLoadCatalog},
      {"CreateAndLoadCatalog", m_bCreateAndLoadCatalog},
      {"PromptToRefreshWorkbook", m_bPromptToRefreshWorkbook},
      {"RefreshType", m_bRefreshType},
  };
  for (const auto& [lpszEntry, bValue] : values) pApp->WriteProfileInt(kOptionsSection, lpszEntry, bValue ? 1 : 0);
  return true;
}
