/*
 * Collects the statements of a compile in a list lent by the caller or made here, and counts
 * warnings and errors. A report climbs the chain of parents, each of which counts it too, and the
 * context at the top writes it to the output.
 */
#include "client/korbench/scene/compile_scene_context.h"

#include "client/korbench/shell/output_sink.h"
#include "resources/sharedres/winext_services.h"

KcCompileSceneContext::KcCompileSceneContext(int runMode, int purpose, KcAxlStmtDLP* statements)
    : m_statements(statements), m_runMode(runMode), m_purpose(purpose) {
  EnsureStatementList();
}

KcCompileSceneContext::~KcCompileSceneContext() {
  if (m_ownsStatements && m_statements != nullptr) {
    m_statements->DeleteAll();
    delete m_statements;
  }
}

void KcCompileSceneContext::EnsureStatementList() {
  if (m_statements != nullptr) return;
  m_statements = new KcAxlStmtDLP;
  m_ownsStatements = true;
}

// Clearing both members keeps the destructor from deleting the list handed over; AddStatement
// makes a new one when needed.
KcAxlStmtDLP* KcCompileSceneContext::TakeStatements() {
  KcAxlStmtDLP* statements = m_statements;
  m_statements = nullptr;
  m_ownsStatements = false;
  return statements;
}

int KcCompileSceneContext::ReportWarning(const CString& text) {
  Report(text, &KcCompileSceneContext::ReportWarning, OutputWarning);
  return ++m_warningCount;
}

int KcCompileSceneContext::ReportError(const CString& text) {
  Report(text, &KcCompileSceneContext::ReportError, OutputError);
  return ++m_errorCount;
}

void KcCompileSceneContext::Report(const CString& text, int (KcCompileSceneContext::*parentReport)(const CString&),
                                   int kind) {
  if (m_parent != nullptr)
    (m_parent->*parentReport)(text);
  else if (!text.IsEmpty())
    korvane::studio::AddOutputMessage(text, kind);
}

void KcCompileSceneContext::ReportOutOfMemory() {
  CString text;
  text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
  ReportError(text);
}

void KcCompileSceneContext::AttachParent(KcCompileSceneContext* parent) {
  m_parent = parent;
  // Without a parent in a table the context's own table state stays as it was, also when the
  // parent is taken away with null.
  if (parent == nullptr || !parent->m_inTable) return;
  m_inTable = true;
  m_rowIndex = 0;
  m_cellIndex = 0;
}
