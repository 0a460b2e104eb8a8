// KcWaitCursor: the scoped busy indicator. While it lives the application
// shows the wait cursor and the main frame's message bar shows a waiting
// text; afterwards the text found before comes back, unless someone changed
// the message bar meanwhile. Without force the waiting text replaces only the
// idle prompt, so a menu prompt or a message of the program stays.
#pragma once

#include "platform/afx/app/app_services.h"
#include "platform/afx/cstring.h"

class CFrameWnd;

class KcWaitCursor : public CWaitCursor {
 public:
  // The waiting text is string nID (by default "Please wait, the
  // application is currently busy...").
  explicit KcWaitCursor(UINT nID = 30316, bool bForce = false);
  explicit KcWaitCursor(const CString& strText, bool bForce = false);
  virtual ~KcWaitCursor();

 protected:
  void Init();
  // The calling thread's main window when it is a frame with a window.
  CFrameWnd* GetMainFrame();
  // Shows the text in the main frame's message bar and repaints the bar.
  void SetStatusMessage(const CString& strText);
  void RestorePreviousText();
  void SaveCurrentText();
  // The message bar's text; false (and empty) without a frame or bar.
  bool GetCurrentStatusText(CString& strText);

  CString m_strPreviousText;
  CString m_strWaitText;
  bool m_bForce;
};
