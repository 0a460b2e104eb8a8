/*
 * Offers file names in a multiple-selection list and hands back the selected ones: OnInitDialog
 * fills the list from m_filesToOffer, and OnYes copies the selection into m_filesChosen.
 */
#include "dockui/save_files_dlg.h"

#include <vector>

#include "datapak/ui_utilities.h"

BEGIN_MESSAGE_MAP(KcSaveFilesDlg, CDialog)
ON_BN_CLICKED(IDYES, OnYes)
ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

namespace {

// The list holds plain pointers, so each string is deleted as it is taken out.
void DeleteStrings(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace

KcSaveFilesDlg::KcSaveFilesDlg(CWnd* pParent) : CDialog(kTemplateId, pParent) {}

KcSaveFilesDlg::~KcSaveFilesDlg() {
  DeleteStrings(m_filesToOffer);
  DeleteStrings(m_filesChosen);
}

void KcSaveFilesDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kFileListId, m_list);
}

BOOL KcSaveFilesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CFont* font = KcUtils::GetDefaultUIFont();
  SetFont(font);
  m_list.SetFont(font);
  m_list.SetRedraw(FALSE);
  for (POSITION pos = m_filesToOffer.GetHeadPosition(); pos != nullptr;) {
    const CString* file = m_filesToOffer.GetNext(pos);
    const int index = file != nullptr ? m_list.AddString(*file) : -1;
    // A null entry or a failed insertion cancels the whole dialog, with redrawing switched on
    // again first.
    if (index < 0) {
      m_list.SetRedraw(TRUE);
      EndDialog(IDCANCEL);
      return TRUE;
    }
    // AddString's index is used because a sorting list box need not add at the end.
    m_list.SetSel(index, TRUE);
  }
  m_list.SetRedraw(TRUE);
  return TRUE;
}

void KcSaveFilesDlg::OnYes() {
  const int count = m_list.GetSelCount();
  if (count <= 0) return;
  std::vector<int> selected(static_cast<size_t>(count));
  const int got = m_list.GetSelItems(count, selected.data());
  for (int i = 0; i < got; ++i) {
    CString text;
    m_list.GetText(selected[static_cast<size_t>(i)], text);
    // The destructor deletes these strings, so a caller must copy what it keeps longer than the
    // dialog.
    m_filesChosen.Append(new CString(text));
  }
  EndDialog(IDYES);
}

void KcSaveFilesDlg::OnNo() { EndDialog(IDNO); }
