/*
 * Keeps an option list as line-feed text outside the dialog and as CR LF lines inside its edit:
 * OnInitDialog expands m_options before the base class loads it into the edit, and OnOK reads it
 * back and reduces it again.
 */
#include "dockui/option_list_dlg.h"

#include <cstring>

#include "datapak/ui_utilities.h"

KcOptionListDlg::KcOptionListDlg(CWnd* pParent) : CDialog(kTemplateId, pParent) {}

void KcOptionListDlg::InsertChar(LPTSTR position, TCHAR character) {
  // The two ranges overlap, which memmove allows.
  std::memmove(position + 1, position, std::strlen(position) + 1);
  *position = character;
}

CString KcOptionListDlg::ToEditLines(const CString& text) {
  CString lines;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    const TCHAR c = text[i];
    // A character is added only where its partner is missing, so existing CR LF pairs pass
    // unchanged.
    if (c == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += c;
    if (c == '\r' && (i + 1 >= length || text[i + 1] != '\n')) lines += '\n';
  }
  return lines;
}

CString KcOptionListDlg::FromEditLines(const CString& text) {
  CString options = text;
  options.Remove('\r');
  // "a", a blank line and "b" keep the blank line; only the tail is cut.
  while (!options.IsEmpty() && options[options.GetLength() - 1] == '\n')
    options = options.Left(options.GetLength() - 1);
  return options;
}

void KcOptionListDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kOptionsEditId, m_edit);
  DDX_Text(pDX, kOptionsEditId, m_options);
}

BOOL KcOptionListDlg::OnInitDialog() {
  m_options = ToEditLines(m_options);
  CDialog::OnInitDialog();
  CFont* font = KcUtils::GetDefaultUIFont();
  SetFont(font);
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.SetFont(font);
  return TRUE;
}

void KcOptionListDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_options = FromEditLines(m_options);
  EndDialog(IDOK);
}
