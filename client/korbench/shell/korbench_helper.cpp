/*
 * Answers the workbook library's requests through the two pointers it was given, either of which
 * may be null: names come from the document, and output lines pass to the main frame once it has a
 * window.
 */
#include "client/korbench/shell/korbench_helper.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"

void KcKorbenchHelper::MakeUniqueQueryName(const CString& baseName, CString& name) {
  if (m_document != nullptr) name = m_document->MakeUniqueQueryName(baseName);
}

void KcKorbenchHelper::MakeUniqueQueryName(CString& name) { MakeUniqueQueryName(CString(), name); }

void KcKorbenchHelper::OutputMessage(const CString& text, int kind) {
  KcMainFrame* frame = m_app != nullptr ? m_app->GetMainFrame() : nullptr;
  if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->PostOutputMessage(text, kind);
}
