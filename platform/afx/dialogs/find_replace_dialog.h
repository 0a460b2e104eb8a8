// CFindReplaceDialog: the class library's modeless find dialog over
// FindTextA (platform/user/find_dialog.h). The object is made with new and
// deletes itself when its window goes. Its owner hears each Find Next and
// the dialog's end through the registered message FINDMSGSTRING, whose
// lParam leads back to the object (GetNotifier); the object says what was
// asked.
#pragma once

#include "platform/afx/print_dialogs.h"
#include "platform/user/find_dialog.h"

class CFindReplaceDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFindReplaceDialog)
 public:
  CFindReplaceDialog();

  // Makes and shows the dialog with the text and the FR_ choices, owned by
  // pParentWnd, which receives its messages (null: the main window). Only
  // the find dialog is built: bFindDialogOnly FALSE (a replace dialog)
  // fails, as does a dialog that cannot be made; the caller deletes the
  // object after a failure.
  virtual BOOL Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith = nullptr,
                      DWORD dwFlags = FR_DOWN, CWnd* pParentWnd = nullptr);

  // The dialog whose message this is (the message's lParam).
  static CFindReplaceDialog* GetNotifier(LPARAM lParam);

  CString GetFindString() const { return CString(m_fr.lpstrFindWhat); }
  BOOL SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }
  BOOL FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }
  BOOL MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }
  BOOL MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }
  BOOL IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

  FINDREPLACEA m_fr;

 protected:
  void PostNcDestroy() override;

 private:
  char m_szFindWhat[128] = {};
  // Once shown, the object goes with its window.
  bool m_bShown = false;
};
