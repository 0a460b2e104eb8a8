// Views that are a control: the view's window is a list view, a tree view or
// a rich edit control, which paints itself. Notifications the control sends
// its parent come back to the view through reflection (ON_NOTIFY_REFLECT).
#pragma once

#include <vector>

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/afx/docview/view.h"

class CDialog;

class CCtrlView : public CView {
  DECLARE_DYNCREATE(CCtrlView)
 public:
  CCtrlView(LPCTSTR lpszClass, DWORD dwStyle);
  ~CCtrlView() override;
  // The control draws itself; printing draws nothing of its own.
  void OnDraw(CDC* pDC) override;
  // The control's own notifications come back to the view's map.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  CCtrlView();
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg void OnPaint();

  CString m_strClass;
  DWORD m_dwDefaultStyle = 0;
  DECLARE_MESSAGE_MAP()
};

class CListView : public CCtrlView {
  DECLARE_DYNCREATE(CListView)
 public:
  CListView();
  ~CListView() override;
  // The view's own window as a list control.
  CListCtrl& GetListCtrl() const;

 private:
  mutable CListCtrl m_list;
};

class CTreeView : public CCtrlView {
  DECLARE_DYNCREATE(CTreeView)
 public:
  CTreeView();
  ~CTreeView() override;
  CTreeCtrl& GetTreeCtrl() const;

 private:
  mutable CTreeCtrl m_tree;
};

// A rich edit view prints its text page after page: each page is laid out
// on the printer (EM_FORMATRANGE) inside the page less the print margins,
// from the character where the page before it ended.
//
// It finds text: Edit > Find (ID_EDIT_FIND) opens the find dialog, whose
// Find Next searches the view that opened it; the repeat (ID_EDIT_REPEAT)
// looks again for what was asked last. The text, its choices and the one
// find dialog are shared by the rich edit views of the thread.
class CRichEditView : public CCtrlView {
  DECLARE_DYNCREATE(CRichEditView)
 public:
  CRichEditView();
  ~CRichEditView() override;
  CRichEditCtrl& GetRichEditCtrl() const;

  // The print margins, left, top, right and bottom, in twips.
  CRect m_rectMargin{1800, 1440, 1800, 1440};

  // The page of the device in twips, and the part of it inside the margins.
  CRect GetPageRect(CDC* pDC) const;
  CRect GetPrintRect(CDC* pDC) const;
  // Lays out (and, when bDraw, draws) one page from the character; the
  // first character that did not fit.
  long PrintPage(CDC* pDC, long nIndexStart, bool bDraw);
  // The pages the text takes on the device; the layout is cleared after.
  UINT CountPages(CDC* pDC);

  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

  // Looks for the text from the selection towards the end (bNext) or the
  // start, with letter case (bCase) and whole words (bWord) as asked; when
  // it is not there, once more from the other end of the text, round to the
  // selection. The occurrence is selected and scrolled into view.
  virtual BOOL FindText(LPCTSTR lpszFind, BOOL bCase = TRUE, BOOL bWord = TRUE, BOOL bNext = TRUE);
  // The search from the selection to the end (start) alone.
  virtual BOOL FindTextSimple(LPCTSTR lpszFind, BOOL bCase = TRUE, BOOL bWord = TRUE, BOOL bNext = TRUE);
  // The text was not found: a beep.
  virtual void OnTextNotFound(LPCTSTR lpszFind);
  // Moves the dialog off the selection when it covers it.
  virtual void AdjustDialogPosition(CDialog* pDlg);

 protected:
  // Opens the find dialog (or brings it up) with the selection, when it
  // lies on one line, or else the text asked last.
  afx_msg void OnEditFind();
  // Looks again for the text asked last, with its choices.
  afx_msg void OnEditRepeat();
  // Enabled while there is text and something was asked.
  afx_msg void OnUpdateNeedFind(CCmdUI* pCmdUI);
  // The find dialog's Find Next and end.
  afx_msg LRESULT OnFindReplaceCmd(WPARAM, LPARAM lParam);
  // A find dialog that searches this view goes with it.
  afx_msg void OnDestroy();
  void OnEditFindReplace(BOOL bFindOnly);
  // Keeps what was asked, then looks for it.
  virtual void OnFindNext(LPCTSTR lpszFind, BOOL bNext, BOOL bCase, BOOL bWord);

  // Where each page laid out so far begins (page 1 first).
  std::vector<long> m_aPageStart;
  DECLARE_MESSAGE_MAP()

 private:
  // Selects the occurrence of the text the search finds in the range.
  BOOL FindAndSelect(LPCTSTR lpszFind, DWORD dwFlags, CHARRANGE range);

  mutable CRichEditCtrl m_edit;
};
