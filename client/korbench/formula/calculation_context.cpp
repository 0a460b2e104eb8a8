/*
 * Answers the lookups of viewers, resources, stock images and databases with nothing, passes
 * library names to the loaded function libraries, and counts the errors and notes an evaluation
 * reports.
 */
#include "client/korbench/formula/calculation_context.h"

#include "axl/functions/function_library.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/shell/output_sink.h"

namespace {
constexpr double kDesignElevation = 100.0;
}  // namespace

KcCalculationContext::KcCalculationContext() : KcAxlContext(nullptr, kDesignElevation) {}

KcCalculationContext::~KcCalculationContext() = default;

void KcCalculationContext::ReportError(const CString& text) {
  // Counted before the flag is tested, so a caller that turned the output off can still see that
  // the evaluation failed.
  ++m_errorCount;
  if (m_reportErrors) korvane::studio::AddOutputMessage(text, OutputError);
}

KcViewerClass* KcCalculationContext::GetViewerClass(const CString&) { return nullptr; }
KcExecRes* KcCalculationContext::GetResource(const CString&) { return nullptr; }
bool KcCalculationContext::GetStockImageCookie(const CString&, DWORD&) { return false; }
KcDbMgr* KcCalculationContext::GetDbMgr(const CString&) { return nullptr; }
KcDbConnInfo* KcCalculationContext::GetConnInfo(const CString&) { return nullptr; }

KcFunctionLibrary* KcCalculationContext::GetFunctionLibrary(const CString& name) {
  return KcFunctionLibraryMgr::FindLoadedLibrary(name);
}

void KcCalculationContext::ReportNote(const CString& text) {
  // Notes have a count and flag of their own, so they do not make an evaluation look failed.
  ++m_noteCount;
  if (m_reportNotes) korvane::studio::AddOutputMessage(text, OutputWarning);
}
