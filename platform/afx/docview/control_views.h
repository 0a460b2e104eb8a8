// Views that are a control: the view's window is a list view, a tree view or
// a rich edit control, which paints itself. Notifications the control sends
// its parent come back to the view through reflection (ON_NOTIFY_REFLECT).
#pragma once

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

class CRichEditView : public CCtrlView {
  DECLARE_DYNCREATE(CRichEditView)
 public:
  CRichEditView();
  ~CRichEditView() override;
  CRichEditCtrl& GetRichEditCtrl() const;

 private:
  mutable CRichEditCtrl m_edit;
};
