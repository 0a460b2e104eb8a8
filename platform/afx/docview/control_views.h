// Views that are a control: the view's window is a list view, a tree view or
// a rich edit control, which paints itself. Notifications the control sends
// its parent come back to the view through reflection (ON_NOTIFY_REFLECT).
#pragma once

#include <vector>

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/afx/docview/view.h"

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

 protected:
  // Where each page laid out so far begins (page 1 first).
  std::vector<long> m_aPageStart;

 private:
  mutable CRichEditCtrl m_edit;
};
