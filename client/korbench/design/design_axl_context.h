// The design context: the execution context of a world that runs inside the
// studio, as far as its data needs it. It resolves a world connection's name
// to the open database of its data source (the connection's spatial
// criteria go with it) and to the connection's descriptor, and keeps the
// errors and warnings a run reports, writing each distinct text once to the
// studio's output: at most 100 errors and then one closing message, at most
// 101 warnings. Reports may come from any thread; a lock keeps the counts.
#pragma once

#include <mutex>
#include <set>
#include <string>

#include "axl/world/axl_context.h"

class KcDrawingView;
class KcProjectDoc;

class KcDesignAxlContext : public KcAxlContext {
 public:
  static constexpr size_t kMaxReportedErrors = 100;

  KcDesignAxlContext(KcProjectDoc* pDocument, KcGraphicCanvas* pCanvas, double dElevation);

  // The view whose output the reports go through (posted to the
  // user-interface thread from any other); without one they go straight
  // to the studio's output.
  void SetOutputView(KcDrawingView* view) { m_outputView = view; }
  KcDrawingView* GetOutputView() const { return m_outputView; }

  using KcAxlContext::ReportError;
  void ReportError(const CString& strText) override;
  void ReportWarning(const CString& strText) override;
  // The project's viewer class of the name, or null.
  KcViewerClass* GetViewerClass(const CString& strName) override;
  // The studio's extension library of the name, loaded when needed.
  KcFunctionLibrary* GetFunctionLibrary(const CString& name) override;
  KcExecRes* GetResource(const CString& strName) override;
  bool GetStockImageCookie(const CString& strName, DWORD& dwCookie) override;
  // Whether the name (case ignored) is one of the studio's built-in stock
  // images: string 214's, the data form's, the unknown image's and the
  // graph pictures of string 17959.
  static bool IsBuiltInStockImage(const CString& name);
  // The open database of the connection's data source, or null.
  KcDbMgr* GetDbMgr(const CString& strConnection) override;
  // The world's connection of that name (case ignored), or null.
  KcDbConnInfo* GetConnInfo(const CString& strConnection) override;

 private:
  void Output(const CString& text, int category);

  KcProjectDoc* m_pDocument;
  KcDrawingView* m_outputView = nullptr;
  std::mutex m_lock;
  std::set<std::string> m_reportedErrors;
  size_t m_errorCount = 0;
  std::set<std::string> m_reportedWarnings;
  size_t m_warningCount = 0;
};
