// KcCalculationContext: the execution context in which the studio evaluates
// a function tree outside any scene, to know a constant formula's value at
// design time. It is built on the stack for one evaluation: no canvas, no
// loaded world (every world lookup finds nothing), elevation 100. It counts
// the errors the evaluation reports and writes them to the studio's output
// (kind 1); a caller uses the result only when the count is still 0.
#pragma once

#include "axl/world/axl_context.h"

class KcCalculationContext : public KcAxlContext {
 public:
  KcCalculationContext();
  ~KcCalculationContext() override;

  using KcAxlContext::ReportError;
  // Counts the error and, while errors are reported, writes it out.
  void ReportError(const CString& text) override;
  KcViewerClass* GetViewerClass(const CString& name) override;
  KcExecRes* GetResource(const CString& name) override;
  bool GetStockImageCookie(const CString& name, DWORD& cookie) override;
  // The extension library of that name from the studio's registered list.
  KcFunctionLibrary* GetFunctionLibrary(const CString& name) override;
  KcDbMgr* GetDbMgr(const CString& connection) override;
  KcDbConnInfo* GetConnInfo(const CString& connection) override;

  // Counts a note and, while notes are reported, writes it out (kind 2).
  virtual void ReportNote(const CString& text);

  int GetErrorCount() const { return m_errorCount; }
  int GetNoteCount() const { return m_noteCount; }
  void SetReportNotes(bool report) { m_reportNotes = report; }
  // Whether errors go to the output as well as being counted (they do from
  // the start).
  void SetReportErrors(bool report) { m_reportErrors = report; }

 private:
  int m_errorCount = 0;
  bool m_reportErrors = true;
  int m_noteCount = 0;
  bool m_reportNotes = true;
};
