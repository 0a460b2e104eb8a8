// The project's viewer-class operations: each builds one undoable command
// (worldtree/resource_cmds.h) and runs it under the wait cursor, and the
// dialog that names a class (KcViewerClassDlg).
#include "axl/world/viewer_class.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/viewer_class_dlg.h"
#include "client/korbench/worldtree/resource_cmds.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "resources/korbenchres/resource.h"

namespace {

// Turns each viewer-class request into a command object for the document to execute, and returns
// whether that succeeded. Questions to the user come before the command is built, so a cancel
// changes nothing. EditViewerClassProperties differs: it runs no command and just hands back the
// name chosen in the dialog.
bool ExecuteViewerClassCmd(KcProjectDoc* document, KcViewerClassCmd* command) {
  return document->ExecuteCommandWaiting(command);
}

}  // namespace

KcViewerClass* KcProjectDoc::InsertViewerClass(const CString& name, KcViewerClass* parent, bool open) {
  auto* command = new KcInsertViewerClassCmd(this, name, parent, open);
  // The extra reference keeps the command alive past its execution, so that the new class can be
  // read from it. It is released on success and failure alike; a failure returns null.
  command->AddRef();
  KcViewerClass* inserted = ExecuteViewerClassCmd(this, command) ? command->GetViewerClass() : nullptr;
  command->Release();
  return inserted;
}

bool KcProjectDoc::InsertViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent, bool open) {
  return ExecuteViewerClassCmd(this, new KcInsertViewerClassCmd(this, viewerClass, parent, open));
}

bool KcProjectDoc::DeleteViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent) {
  // A class with several parents needs a choice: Yes deletes it everywhere, No takes it from the
  // given parent alone, and Cancel stops.
  if (viewerClass->HasMultipleBaseClasses()) {
    CWnd* focus = CWnd::GetFocus();
    CString text;
    AfxFormatString1(text, IDS_DELETE_EVERY_VIEWER_CLASS_COPY, viewerClass->GetName());
    const int answer = KcUtils::KorMessageBox(text, AfxGetAppName(), MB_YESNOCANCEL | MB_ICONQUESTION);
    // The window that had the focus may be gone by now, so it is checked first.
    if (focus != nullptr && ::IsWindow(focus->GetSafeHwnd())) focus->SetFocus();
    if (answer == IDCANCEL) return false;
    // Yes takes the class from every parent.
    if (answer == IDYES) parent = nullptr;
  }
  return ExecuteViewerClassCmd(this, new KcDeleteViewerClassCmd(this, viewerClass, parent));
}

bool KcProjectDoc::RenameViewerClass(KcViewerClass* viewerClass, const CString& name) {
  return ExecuteViewerClassCmd(this, new KcRenameViewerClassCmd(this, viewerClass, name, nullptr));
}

bool KcProjectDoc::EditViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent) {
  return ExecuteViewerClassCmd(this, new KcEditPropertiesViewerClassCmd(this, viewerClass, parent));
}

bool KcProjectDoc::EditViewerClassProperties(KcViewerClass* viewerClass, CString& name, KcViewerClass* parent,
                                             bool isNew) {
  CWnd* focus = CWnd::GetFocus();
  KcViewerClassDlg dialog(nullptr, this, viewerClass, parent, isNew);
  const bool chosen = dialog.DoModal() == IDOK;
  if (focus != nullptr && ::IsWindow(focus->GetSafeHwnd())) focus->SetFocus();
  // On a cancel the caller's name stays as it was.
  if (chosen) name = dialog.m_name;
  return chosen;
}

void KcProjectDoc::OnInsertViewerClass() { InsertViewerClass(CString(), nullptr, true); }
