// CRichEditCtrlEx: the rich edit control the studio and the scenes' rich
// text share. Made as a "RichEdit20W" window that keeps rich text with
// several code pages and does not switch fonts by itself for the language of
// what is typed. Its character formats are set and read with the wide
// record (CHARFORMATW) through the class library's own operations.
#pragma once

#include "platform/afx/controls/range_controls.h"

// True when the rich edit window classes are there to make windows of. They
// belong to the window system here, so nothing is loaded: the answer is
// looked up on the first call and kept.
bool LoadRichEdit20();

class CRichEditCtrlEx : public CRichEditCtrl {
 public:
  // Fails without a window when LoadRichEdit20 does. Else the window of the
  // class "RichEdit20W"; then rich text over several code pages
  // (EM_SETTEXTMODE 0x22) and the automatic-font language option (bit 2)
  // flipped, which turns it off.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // Whether addresses typed or put into the text are detected and shown as
  // links (EM_AUTOURLDETECT).
  virtual BOOL SetAutoUrlDetect(BOOL enable = TRUE) { return SetAutoURLDetect(enable); }
};
