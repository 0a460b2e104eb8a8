// The scene editor's Events command: the element-action dialog on the
// selected object (the scene when nothing is selected).
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/user/dialog.h"

void KcDesignView::OnObjectEvents() {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr) return;
  KcEventMethodsDlg dialog(this, document, m_level, GetCurrentObject(), nullptr);
  if (dialog.DoModal() != IDOK) return;
  // What was applied is in the document already, through undoable
  // commands; the scenes that depend on this one compile again.
  document->SetModifiedFlag();
  m_level->MarkAffectedDrawings();
  KcHintCodeChange hint(m_level, nullptr);
  document->UpdateAllViewsAndFrames(this, HintMethodsChanged, &hint);
}
