// KcRtfClipboard: copies, cuts and pastes the selection of a rich-edit
// control as rich text (the registered format "Rich Text Format") and plain
// text, under the clipboard lock that all studio processes share, and loads
// a whole text or rich text into such a control. The clipboard's data is
// read while the clipboard is open; what a paste reads is a copy of its own.
#pragma once

#include "platform/afx/controls/range_controls.h"
#include "platform/afx/cstring.h"
#include "platform/user/clipboard.h"
#include "platform/user/rich_edit.h"

class KcRtfClipboard {
 public:
  // The formats a copy gives or a paste takes: 1 rich text, 2 plain text.
  enum KeFormatMask { FORMAT_RTF = 1, FORMAT_TEXT = 2, FORMAT_BOTH = 3 };

  explicit KcRtfClipboard(CRichEditCtrl* pCtrl) : m_pCtrl(pCtrl) {}
  KcRtfClipboard(const KcRtfClipboard& other) = default;
  KcRtfClipboard& operator=(const KcRtfClipboard& other) = default;
  virtual ~KcRtfClipboard();

  // The registered rich-text format (registered on first use) and the text
  // format.
  static UINT GetRtfClipboardFormat();
  static UINT GetTextClipboardFormat() { return CF_TEXT; }

  // The format a paste takes: rich text before plain text, as far as the
  // mask allows and the clipboard holds them; 0 for none.
  virtual UINT GetPreferredClipboardFormat(int nMask) const;
  virtual bool IsValidFormatAvailable(int nMask) const;
  // A copy, owned by the caller (GlobalFree), of the clipboard's data in
  // that format; null, with the message shown, when the clipboard cannot be
  // opened or holds none.
  HGLOBAL GetClipboardData(UINT nFormat);

  bool CanCopySelection() const;
  bool CopySelection(int nMask);
  bool CutSelection(int nMask);
  bool PasteClipboard(int nMask);
  static bool CanCopySelection(CRichEditCtrl* pCtrl) { return KcRtfClipboard(pCtrl).CanCopySelection(); }
  static bool CopySelection(CRichEditCtrl* pCtrl, int nMask) { return KcRtfClipboard(pCtrl).CopySelection(nMask); }
  static bool CutSelection(CRichEditCtrl* pCtrl, int nMask) { return KcRtfClipboard(pCtrl).CutSelection(nMask); }
  static bool PasteClipboard(CRichEditCtrl* pCtrl, int nMask) { return KcRtfClipboard(pCtrl).PasteClipboard(nMask); }

  // The block's text up to its first zero byte.
  static bool GetTextFormat(HGLOBAL hData, CString& strText);
  // The block's rich text: its bytes without the zero bytes that end it.
  static bool GetRtfFormat(HGLOBAL hData, CString& strText);

  // Streams the text into the control in the stream format given (SF_TEXT
  // or SF_RTF, with SFF_SELECTION to replace the selection only). Rich text
  // that does not begin with "{\rtf" is loaded as plain text, unless it holds
  // a zero byte. False with the error text 12400 or 12401.
  bool LoadContents(const CString& strText, int nStreamFormat, CString* pstrError);
  static bool LoadContents(CRichEditCtrl* pCtrl, const CString& strText, int nStreamFormat,
                           CString* pstrError) {
    return KcRtfClipboard(pCtrl).LoadContents(strText, nStreamFormat, pstrError);
  }

 protected:
  static bool OpenClipboard();
  static bool CloseClipboard();
  static DWORD CALLBACK EditStreamOutCB(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
  static DWORD CALLBACK EditStreamInCB(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);

  CRichEditCtrl* m_pCtrl;

 private:
  // Widens an empty selection to the one character after the caret.
  void WidenEmptySelection(CHARRANGE& range);
};
