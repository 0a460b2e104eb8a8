// KcOptionListDlg: the user edits a list of options, one per line, in a
// multi-line edit. The caller sets the options text (lines separated by line
// feeds) before the dialog runs and reads it back after OK, with carriage
// returns and trailing line feeds removed.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"

class KcOptionListDlg : public CDialog {
 public:
  // The studio's dialog template and its edit control.
  static constexpr UINT kTemplateId = 21300;
  static constexpr int kOptionsEditId = 8250;

  explicit KcOptionListDlg(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // Inserts the character at the position of a zero-terminated text, moving
  // the rest (with its terminating zero) one place on; the buffer must have
  // room for one more character.
  static void InsertChar(LPTSTR position, TCHAR character);

  // Each line break as a carriage return and a line feed, as the edit shows
  // lines.
  static CString ToEditLines(const CString& text);
  // Carriage returns removed, then line feeds at the end.
  static CString FromEditLines(const CString& text);

  CEdit m_edit;
  CString m_options;
};
