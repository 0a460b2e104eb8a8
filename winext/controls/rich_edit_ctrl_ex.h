// CRichEditCtrlEx: the rich edit control the studio and the scenes' rich
// text share. Made as a "RichEdit20W" window that keeps rich text with
// multi-level undo and does not switch fonts by itself for the language of
// what is typed. Its character formats are set and read with the wide
// record (CHARFORMATW) through the class library's own operations.
#pragma once

#include "platform/afx/controls/range_controls.h"

class CRichEditCtrlEx : public CRichEditCtrl {
 public:
  // The window of the class "RichEdit20W"; then rich text with multi-level
  // undo (EM_SETTEXTMODE 0x22) and the automatic-font language option
  // (bit 2) flipped.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // Whether addresses typed or put into the text are detected and shown as
  // links (EM_AUTOURLDETECT).
  virtual BOOL SetAutoUrlDetect(BOOL enable = TRUE) { return SetAutoURLDetect(enable); }
};
