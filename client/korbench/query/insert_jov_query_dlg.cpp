/*
 * Offers a host workbook's queries in a list and hands back a name and SQL text for a new query.
 * OnInitDialog fills the list and stores a query pointer with each row; ChooseQuery turns the
 * selected row into a suggested name and the displayed SQL, and OnNotify runs it on clicks and
 * item changes. OnOK checks the name and sets the two result strings, which stay empty until it
 * accepts. The workbook must outlive the open dialog, since the rows point to its queries.
 */
#include "client/korbench/query/insert_jov_query_dlg.h"

#include <cctype>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "common/dblink/log_writer.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/win_app.h"
#include "platform/user/common_controls.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_jov.h"
#include "workbook/workbook_query.h"

KcInsertJovIntoWorldTree::KcInsertJovIntoWorldTree(CWnd* pParent, KcProjectDoc* pDocument, KcWorkbookJov* pWorkbook)
    : KcDialog(IDD_INSERT_JOV_QUERY, pParent), m_pDocument(pDocument), m_pWorkbook(pWorkbook) {}

// Works byte by byte: "dbo.Order Details" becomes "dbo_OrderDetails", the dot turning into an
// underscore and the blank vanishing.
CString KcInsertJovIntoWorldTree::MakeQueryName(const CString& strText) {
  CString strName;
  for (int n = 0; n < strText.GetLength(); ++n) {
    // The cast keeps bytes from 0x80 up positive; isalnum is undefined for negative values other
    // than EOF.
    const unsigned char c = static_cast<unsigned char>(strText[n]);
    if (c == ' ') continue;
    // Bytes of non-ASCII letters are kept as the letters they spell.
    strName += std::isalnum(c) != 0 || c >= 0x80 ? static_cast<char>(c) : '_';
  }
  return strName;
}

BOOL KcInsertJovIntoWorldTree::OnInitDialog() {
  KcDialog::OnInitDialog();
  PrepareStudioDialog(this, {IDC_JOV_QUERY_LIST, IDC_JOV_QUERY_TEXT, IDC_JOV_QUERY_NAME});
  CString strInterface;
  GetApiInterfaceName(strInterface);
  if (strInterface == "Transvo") {
    CString strTitle;
    GetWindowText(strTitle);
    strTitle.Replace("Jov", strInterface);
    SetWindowText(strTitle);
  }
  m_list.SubclassDlgItem(IDC_JOV_QUERY_LIST, this);
  m_largeImages.Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
  m_smallImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  const HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_DATA_LINK_QUERY));
  ImageList_AddIcon(m_largeImages.GetSafeHandle(), hIcon);
  ImageList_AddIcon(m_smallImages.GetSafeHandle(), hIcon);
  m_list.SetImageList(&m_largeImages, LVSIL_NORMAL);
  m_list.SetImageList(&m_smallImages, LVSIL_SMALL);
  if (m_pWorkbook != nullptr) {
    KcWorkbookQueryList* pQueries = m_pWorkbook->GetQueriesList();
    for (POSITION position = pQueries->GetHeadPosition(); position != nullptr;) {
      KcWorkbookQuery* pQuery = pQueries->GetNext(position);
      const CString strOwner = pQuery->GetOwnerDirect();
      const CString strText = strOwner.IsEmpty() ? pQuery->GetName() : strOwner + "." + pQuery->GetName();
      const int nItem = m_list.InsertItem(m_list.GetItemCount(), strText, 0);
      m_list.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pQuery));
    }
  }
  ChooseQuery();
  return TRUE;
}

void KcInsertJovIntoWorldTree::ChooseQuery() {
  if (m_list.GetItemCount() == 0) return;
  int nItem = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (nItem < 0) {
    nItem = 0;
    // This state change raises LVN_ITEMCHANGED, so OnNotify enters ChooseQuery again; the nested
    // call finds row 0 selected and does not set the state a second time.
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  const auto* pQuery = reinterpret_cast<const KcWorkbookQuery*>(m_list.GetItemData(nItem));
  ::SetDlgItemText(m_hWnd, IDC_JOV_QUERY_NAME, MakeQueryName(m_list.GetItemText(nItem, 0)));
  ::SetDlgItemText(m_hWnd, IDC_JOV_QUERY_TEXT, pQuery != nullptr ? pQuery->GetText() : CString());
}

BOOL KcInsertJovIntoWorldTree::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
  if (pHeader != nullptr && pHeader->idFrom == IDC_JOV_QUERY_LIST) {
    if (pHeader->code == NM_CLICK || pHeader->code == LVN_ITEMCHANGED) {
      ChooseQuery();
    } else if (pHeader->code == NM_DBLCLK) {
      // The name box is filled again from the row before OnOK reads it, so a name typed earlier
      // gives way to the row's own.
      ChooseQuery();
      OnOK();
    }
  }
  return KcDialog::OnNotify(wParam, lParam, pResult);
}

void KcInsertJovIntoWorldTree::OnOK() {
  CString strName = DialogItemText(this, IDC_JOV_QUERY_NAME);
  // Only the first line counts: a name "Sales", a line end and "Old" is cut to "Sales", and a text
  // that begins with a line end becomes empty and is refused.
  const int nLineEnd = strName.FindOneOf("\r\n");
  if (nLineEnd >= 0) strName = strName.Left(nLineEnd);
  CString strMessage;
  if (strName.IsEmpty()) {
    CString strFormat;
    strFormat.LoadString(IDS_NAME_NOT_IDENTIFIER);
    strMessage.Format(strFormat, LPCTSTR(strName));
  } else if (m_pDocument != nullptr && !m_pDocument->IsQueryNameFree(strName)) {
    CString strFormat;
    strFormat.LoadString(IDS_QUERY_ALREADY_EXISTS);
    strMessage.Format(strFormat, LPCTSTR(strName));
  }
  // An empty message means the name passed; otherwise the dialog stays open with the name selected
  // for retyping.
  if (!strMessage.IsEmpty()) {
    KcUtils::KorMessageBox(strMessage, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* pName = GetDlgItem(IDC_JOV_QUERY_NAME)) {
      pName->SetFocus();
      pName->SendMessage(EM_SETSEL, 0, -1);
    }
    return;
  }
  m_strName = strName;
  const int nItem = m_list.GetNextItem(-1, LVNI_SELECTED);
  const auto* pQuery = nItem >= 0 ? reinterpret_cast<const KcWorkbookQuery*>(m_list.GetItemData(nItem)) : nullptr;
  // The SQL is taken from the workbook's query, not from the text box, so the box's contents have
  // no effect on the result.
  m_strText = pQuery != nullptr ? pQuery->GetText() : CString();
  EndDialog(IDOK);
}
