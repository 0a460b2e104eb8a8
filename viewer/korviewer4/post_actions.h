// Posted actions: small command objects that any thread builds and the view
// window runs later, once, in posting order, on the user-interface thread
// (KcNavView::PostAction and the message 0x1400). Each owns what it holds
// and lets it go in its destructor, run or not; an action posted after the
// view window is gone is deleted unrun.
#pragma once

#include "platform/afx/afx.h"

class KcEventMethod;
class KcNavView;
class KcScene;
class KcVariableDLP;
class KcViewpoint;

class KcPostAction {
 public:
  KcPostAction() = default;
  KcPostAction(const KcPostAction&) = delete;
  KcPostAction& operator=(const KcPostAction&) = delete;
  virtual ~KcPostAction() = default;
  virtual void Run(KcNavView* pView) = 0;
};

// The control's ReportControlError: a message box or the ExecError event.
class KcPostErrorMsg : public KcPostAction {
 public:
  KcPostErrorMsg(int nCode, const CString& text) : m_nCode(nCode), m_strText(text) {}
  void Run(KcNavView* pView) override;

 private:
  int m_nCode;
  CString m_strText;
};

// The control's status events: 0 IssueQuery, 1 QueryCanceled, 2
// QueryProcessed, 3 ControlStatusChange; other kinds fire nothing.
class KcPostActionMsg : public KcPostAction {
 public:
  KcPostActionMsg(int nKind, const CString& text) : m_nKind(nKind), m_strText(text) {}
  void Run(KcNavView* pView) override;

 private:
  int m_nKind;
  CString m_strText;
};

class KcPostRowsReturned : public KcPostAction {
 public:
  KcPostRowsReturned(int nCount, const CString& text) : m_nCount(nCount), m_strText(text) {}
  void Run(KcNavView* pView) override;

 private:
  int m_nCount;
  CString m_strText;
};

class KcPostRowsDisplayed : public KcPostAction {
 public:
  KcPostRowsDisplayed(int nCount, const CString& text) : m_nCount(nCount), m_strText(text) {}
  void Run(KcNavView* pView) override;

 private:
  int m_nCount;
  CString m_strText;
};

// Reports string 12001 with code 1 and shows it in the control's box.
class KcPostOutOfMemory : public KcPostAction {
 public:
  void Run(KcNavView* pView) override;
};

// The stop button's cancel: CancelAll, then the canvas redrawn.
class KcPostCancel : public KcPostAction {
 public:
  void Run(KcNavView* pView) override;
};

class KcPostCreateCanvasCtrls : public KcPostAction {
 public:
  void Run(KcNavView* pView) override;
};

class KcPostDestroyCanvasCtrls : public KcPostAction {
 public:
  void Run(KcNavView* pView) override;
};

class KcPostRefreshProperties : public KcPostAction {
 public:
  void Run(KcNavView* pView) override;
};

// Shows a scene at a centre (inches) and zoom factor.
class KcPostNavigateAction : public KcPostAction {
 public:
  // Holds a reference to the scene.
  KcPostNavigateAction(KcScene* pScene, double x, double y, double zoom);
  ~KcPostNavigateAction() override;
  void Run(KcNavView* pView) override;

 private:
  KcScene* m_pScene;
  double m_x, m_y, m_zoom;
};

// Shows a scene at a viewpoint with the jump's variables and pre-jump
// method.
class KcPostNavigateActionEx : public KcPostAction {
 public:
  // Holds references to the scene, the viewpoint, the method (may be null)
  // and each variable of a copy of the list (may be null).
  KcPostNavigateActionEx(KcScene* pScene, KcViewpoint* pViewpoint, KcVariableDLP* pVariables,
                         KcEventMethod* pMethod);
  ~KcPostNavigateActionEx() override;
  void Run(KcNavView* pView) override;

 private:
  KcScene* m_pScene;
  KcViewpoint* m_pViewpoint;
  KcVariableDLP* m_pVariables;
  KcEventMethod* m_pMethod;
};
