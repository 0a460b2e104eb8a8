// KcExecAxlContext: the viewer's execution context. The view makes one for
// each canvas whose statements run (KcNavView::CreateAxlContext) and the
// control one to assign a parameter. It answers the run-time world's host
// questions from the view's world (viewer classes, resources, stock images)
// and the control module (function libraries); the viewer has no database
// managers. Each context reports at most 100 distinct errors, each text once
// (code 9), then the limit notice (code 4) once; the view in turn reports a
// text and code once until its reported errors are cleared.
#pragma once

#include "axl/world/axl_context.h"
#include "platform/afx/lists.h"
#include "platform/afx/sync_objects.h"

class KcNavView;
class KcWorldApp;

class KcExecAxlContext : public KcAxlContext {
 public:
  static constexpr int kErrorLimit = 100;

  KcExecAxlContext(KcNavView* pView, KcGraphicCanvas* canvas, double elevation);
  ~KcExecAxlContext() override;

  using KcAxlContext::ReportError;
  void ReportError(const CString& message) override;
  KcViewerClass* GetViewerClass(const CString& name) override;
  // 1102 with the name when the world has none.
  KcExecRes* GetResource(const CString& name) override;
  // The world's stock image, else a picture of the viewer's own registered
  // under the name.
  bool GetStockImageCookie(const CString& name, DWORD& cookie) override;
  KcFunctionLibrary* GetFunctionLibrary(const CString& name) override;
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }

  int GetErrorCount() const { return m_nErrors; }

 private:
  CCriticalSection m_lock;
  CStringList m_errors;
  KcNavView* m_pView;
  KcWorldApp* m_pWorld;
  int m_nErrors = 0;
};
