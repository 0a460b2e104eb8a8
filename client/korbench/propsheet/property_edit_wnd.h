// KcPropertyEditWnd: the edit window in which property values and formulas
// are typed. It has a font of its own (8 points of the user-interface
// face), selects a formula's word on a double click, pastes Unicode text
// under the studio's clipboard lock, and keeps Delete from the frame's
// accelerators.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"

class KcPropertyEditWnd : public CEdit {
  DECLARE_DYNAMIC(KcPropertyEditWnd)
 public:
  KcPropertyEditWnd() = default;
  ~KcPropertyEditWnd() override;

  // The edit with an empty rectangle, the extended style and its own font.
  bool CreateEditWnd(CWnd* parent, UINT id, DWORD style, DWORD exStyle);
  // The characters that end a word of a formula.
  virtual bool IsDelimiter(int character) const;
  static bool IsFormulaDelimiter(int character);
  // The range a double click at the character `at` selects in the text
  // (the end past the text selects all of it); start == end puts the caret.
  static void FindWordAt(const CString& text, int at, int& start, int& end);

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  DECLARE_MESSAGE_MAP()

 private:
  bool MakeFont();

  CFont m_font;
};
