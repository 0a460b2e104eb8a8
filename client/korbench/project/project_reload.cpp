/*
 * Offers to load a project again after its file was changed outside, by closing the open document
 * and opening the remembered path. The object keeps a bare document pointer and a copy of the
 * path, and Execute checks the pointer against the template's open documents before and after the
 * question. Unsaved changes only alter the wording and the default answer.
 */
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/project/reload_project.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"

KcReloadProject::KcReloadProject(KcProjectDoc* document) : m_document(document), m_path(document->GetPathName()) {}

bool KcReloadProject::HoldsChanges(KcProjectDoc* document) {
  if (document->IsModified()) return true;
  // An edited component document counts as well, since closing the project would lose it even if
  // the project itself is unmodified.
  const KcComponentDocDLP& components = document->GetComponentDocs();
  for (POSITION position = components.GetHeadPosition(); position != nullptr;)
    if (components.GetNext(position)->IsModified()) return true;
  return false;
}

void KcReloadProject::Execute() {
  KcKorbenchApp* app = GetStudioApp();
  KcProjectDocTemplate* projectTemplate = app != nullptr ? app->FindProjectDocTemplate() : nullptr;
  if (projectTemplate == nullptr || m_path.IsEmpty()) return;
  bool open = false;
  // Only addresses are compared, so a pointer to a document closed long ago is not followed. The
  // path test after the loop also drops the request if the document was saved under another name.
  for (POSITION position = projectTemplate->GetFirstDocPosition(); position != nullptr && !open;)
    open = projectTemplate->GetNextDoc(position) == m_document;
  if (!open || m_document->GetPathName() != m_path) return;
  const bool changes = HoldsChanges(m_document);
  CString format;
  format.LoadString(changes ? IDS_WORLD_CHANGED_OUTSIDE_LOSING : IDS_WORLD_CHANGED_OUTSIDE);
  CString text;
  text.FormatMessage(format, LPCTSTR(m_path));
  // When changes would be lost, No becomes the default button, so pressing Enter does not discard
  // them.
  const UINT style = MB_YESNO | MB_ICONQUESTION | (changes ? MB_DEFBUTTON2 : 0);
  if (KcUtils::KorMessageBox(text, AfxGetAppName(), style) != IDYES) return;
  // The box ran a modal loop: the world may have gone meanwhile.
  open = false;
  for (POSITION position = projectTemplate->GetFirstDocPosition(); position != nullptr && !open;)
    open = projectTemplate->GetNextDoc(position) == m_document;
  if (!open) return;
  m_document->OnCloseDocument();
  // The document is gone by now, which is why the path comes from the copy made in the
  // constructor.
  app->OpenWorldFromFile(m_path, true);
}
