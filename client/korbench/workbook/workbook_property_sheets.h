// The modal property sheet of a workbook (the workbook tree's Properties
// command on a workbook item) with its General page: the workbook's
// description is the one field the designer edits; the rest shows where the
// workbook is kept and what its catalogue holds. The page writes into the
// workbook; the tree records the undoable command around the sheet.
#pragma once

#include <initializer_list>

#include "common/dblink/dbms_type.h"
#include "platform/afx/dialogs/property_sheet.h"

// The string id of the DBMS type's name (Generic for a type without one).
UINT DbmsTypeText(KeDBMSType type);

// The controls of the workbook sheets, pages and dialogs: a control's text,
// its check state, and the default user-interface font for the listed
// controls (every child without a list).
void SetControlText(CWnd* pDialog, int nId, const CString& strText);
CString ControlText(CWnd* pDialog, int nId);
void SetControlCheck(CWnd* pDialog, int nId, bool bChecked);
bool IsControlChecked(CWnd* pDialog, int nId);
void UseDefaultUIFont(CWnd* pDialog, std::initializer_list<int> ids = {});

class KcPSWorkbook;
class KcWorkbookBase;

class KcPPWorkbookGeneral : public CPropertyPage {
 public:
  explicit KcPPWorkbookGeneral(KcPSWorkbook* pSheet);
  void SetWorkbook(KcWorkbookBase* pWorkbook) { m_pWorkbook = pWorkbook; }
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnOK() override;

 private:
  // The name field trimmed: not empty, not the new-workbook placeholder;
  // else the message and the field selected.
  bool CheckName();
  void Apply();
  afx_msg void OnChanged();
  DECLARE_MESSAGE_MAP()

  KcPSWorkbook* m_pSheet;
  KcWorkbookBase* m_pWorkbook = nullptr;
  bool m_bChanged = false;
};

class KcPSQuery;
class KcWorkbookQuery;

// The General page of a host query: its name, owner, text, data source and
// workbook, all read-only; it changes nothing.
class KcPPQueryGeneral : public CPropertyPage {
 public:
  explicit KcPPQueryGeneral(KcPSQuery* pSheet);
  void SetWorkbook(KcWorkbookBase* pWorkbook) { m_pWorkbook = pWorkbook; }
  void SetQuery(KcWorkbookQuery* pQuery) { m_pQuery = pQuery; }
  BOOL OnInitDialog() override;

 private:
  KcWorkbookBase* m_pWorkbook = nullptr;
  KcWorkbookQuery* m_pQuery = nullptr;
};

class KcPSQuery : public CPropertySheet {
 public:
  KcPSQuery(UINT nCaptionId, CWnd* pParent = nullptr, UINT nSelectPage = 0);
  ~KcPSQuery() override;
  void SetQuery(KcWorkbookQuery* pQuery);
  // The caption names the workbook ("Query Properties - NAME").
  void SetWorkbook(KcWorkbookBase* pWorkbook);

 private:
  KcPPQueryGeneral* m_pGeneral;
};

class KcPSWorkbook : public CPropertySheet {
 public:
  KcPSWorkbook(UINT nCaptionId, CWnd* pParent = nullptr, UINT nSelectPage = 0);
  ~KcPSWorkbook() override;
  // Gives the workbook to the page; a workbook with a display name names
  // the caption ("Workbook Properties - NAME").
  void SetWorkbook(KcWorkbookBase* pWorkbook);
  // Whether the document holding the workbook is kept in a database.
  void SetStoredInDatabase(bool bStored) { m_bStoredInDatabase = bStored; }
  bool IsStoredInDatabase() const { return m_bStoredInDatabase; }

 private:
  KcPPWorkbookGeneral* m_pGeneral;
  KcWorkbookBase* m_pWorkbook = nullptr;
  bool m_bStoredInDatabase = false;
};
