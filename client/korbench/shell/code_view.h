// KcCodeView: the world frame's read-only page that shows the world's
// pseudo-code report, as rich text (coloured keywords and comments) or as
// plain text. The report is rebuilt lazily: when the world was released
// (hint 39) the text goes stale and is written again at the next idle time
// while the page is on show. The display mode is one switch for the whole
// program; every new code view sets it back to rich text. Find (the find
// dialog) and Find Next are the rich edit view's.
#pragma once

#include "platform/afx/docview/control_views.h"
#include "platform/afx/gdi_objects.h"

class KcProjectDoc;

class KcCodeView : public CRichEditView {
  DECLARE_DYNCREATE(KcCodeView)
 public:
  KcCodeView();

  // Writes the report again in the current display mode and shows the
  // part before its end marker, keeping the selection and the first
  // visible line where they still exist.
  void Regenerate();
  // True while the page is not on show (its frame shows another page).
  bool IsHidden();
  int GetLinesPerPage();
  // The vertical bar (the switcher's around the view) follows the text:
  // range 0 to the line count plus half a page, a page of the lines that
  // fit, at the first visible line; disabled when nothing scrolls. The
  // horizontal bar is always disabled.
  void UpdateScrollBar();
  bool IsUpToDate() const { return m_upToDate; }
  // The rich-text (true) or plain-text display mode of every code view.
  static bool IsRichText() { return s_richText; }
  // The text the report gives in the current mode, as the page shows it:
  // in rich-text mode the RTF document (header, report, end); the part
  // after the end marker is cut off (nothing without the marker).
  static CString MakeDisplayText(KcProjectDoc* project, const CString& faceName, bool rich);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  // The switcher's bars when the view sits in a switcher, else the view's.
  CScrollBar* GetScrollBarCtrl(int nBar) const override;

  // Printing with the project's text page setup: paper and orientation go
  // to the printer settings, its margins around the text. Without a page
  // setup, 51970 and no printing. The page count is laid out on the
  // printer first; a preview hides the editor task bar meanwhile.
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) override;

  // The rich edit's questions: no context menu; no data is accepted (no
  // paste, no drop); of the clipboard operations only a copy is left to the
  // control (E_ACCESSDENIED for paste, drop, cut and drag).
  virtual HMENU GetContextMenu(WORD nSelectionType, CHARRANGE* pRange);
  virtual HRESULT QueryAcceptData(UINT nFormat, DWORD nOperation, BOOL bReally);
  virtual HRESULT GetClipboardData(CHARRANGE* pRange, DWORD nOperation);
  // The clipboard operations the rich edit asks about.
  enum KeClipboardOperation : DWORD { OpCopy = 0, OpPaste = 1, OpDrop = 2, OpCut = 3, OpDrag = 4 };

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  afx_msg void OnShowAsText();
  afx_msg void OnShowAsRichText();
  afx_msg void OnUpdateShowAs(CCmdUI* pCmdUI);
  afx_msg void OnEditCopy();
  afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
  afx_msg void OnUpdateNeverEnabled(CCmdUI* pCmdUI);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSelectionChange(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnUpdateLineColumn(CCmdUI* pCmdUI);
  afx_msg void OnFilePageSetup();
  afx_msg LRESULT OnHelpHitTest(WPARAM, LPARAM);
  afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM);
  afx_msg void OnEditPaste();
  DECLARE_MESSAGE_MAP()

 private:
  KcProjectDoc* GetProjectDocument();
  // The print margins become those of the project's text page setup.
  void TakePageSetupMargins();

  CFont m_font;
  bool m_upToDate = false;
  int m_lineHeight = 8;
  static bool s_richText;
};
