// The studio-wide workbook options: when workbooks are built, refreshed,
// opened and saved together with connections and worlds. They live in the
// profile section "WorkbooksOptions"; a record is read where it is needed
// and thrown away after use. To suspend an option for one operation a caller
// saves a record with the value changed and afterwards one with the old
// value.
#pragma once

#include "platform/afx/afx.h"

class KcWorkbooksOptions {
 public:
  // Reads every flag from the profile with its default (a flag is true
  // when the integer read is not 0); the two database flags are always 0.
  KcWorkbooksOptions();
  virtual ~KcWorkbooksOptions() = default;

  // Removes the profile section, then writes the eleven values as 0 or 1
  // (the two database flags always 0). True.
  bool Save();

  bool m_bPromptToSaveWorkbooksInWorldLocation;  // default 0
  bool m_bOpenWorkbooksWithWorld;                // default 0
  bool m_bAutoRetargetWorkbooks;                 // default 0, kept only
  bool m_bShareWorkbookConnections;              // default 1, kept only
  bool m_bFullLogonPrompting;                    // default 0, kept only
  bool m_bDisconnectDBWhenWorkbookClosed;        // never read, written 0
  bool m_bConnectDBWhenWorkbookOpened;           // never read, written 0
  bool m_bCreateAndLoadCatalog;                  // default 1
  bool m_bAutoLoadCatalog;                       // default 1
  bool m_bPromptToRefreshWorkbook;               // default 1
  bool m_bRefreshType;                           // default 1: ODBC workbooks refresh in the background
};
