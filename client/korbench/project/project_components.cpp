// Inserting an existing component file into a project: commands 47000,
// 47031 and 41600.
#include <initializer_list>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/worldtree/world_tree.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"

namespace {

// What one insert command needs: the title of its file dialog, its refusal message and the
// component kinds it takes.
struct KsInsertion {
  UINT commandId;
  UINT titleId;
  // The message for a file of a kind the command does not take.
  UINT refusalId;
  std::initializer_list<int> kinds;
};

// InsertComponentFile looks its command up here; a command without a row inserts nothing and gives
// false.
const KsInsertion kInsertions[] = {
    {ID_INSERT_EXISTING_SCENE, IDS_INSERT_EXISTING_SCENE, IDS_NOT_A_SCENE_FILE, {KcComponentDoc::KindScene}},
    {ID_INSERT_EXISTING_QUERY, IDS_INSERT_EXISTING_QUERY, IDS_NOT_A_QUERY_FILE, {KcComponentDoc::KindQuery}},
    {ID_INSERT_COMPONENT,
     IDS_INSERT_COMPONENT,
     IDS_UNKNOWN_ELEMENT_TYPE,
     {KcComponentDoc::KindImage, KcComponentDoc::KindScene, KcComponentDoc::KindQuery}},
};

void ShowInsertMessage(const CString& text) {
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool KcProjectDoc::InsertQuery(KcQuery* query, bool open) {
  KcWaitCursor wait;
  return ExecuteCommand(new KcInsertQueryCmd(this, query, open));
}

// Gives null when the command fails. The extra reference keeps the command alive until GetQuery
// has been read, whatever ExecuteCommand does with its own.
KcQuery* KcProjectDoc::InsertQuery(const CString& name, KcWorkbookBase* workbook, int method, bool open) {
  KcWaitCursor wait;
  auto* command = new KcInsertQueryCmd(this, name, workbook, method, open);
  command->AddRef();
  KcQuery* query = ExecuteCommand(command) ? command->GetQuery() : nullptr;
  command->Release();
  // The world tree shows the new query's connection (straight to it: the
  // hint concerns no view).
  KcWorldTree* tree = GetStudioWorldTree();
  if (query != nullptr && tree != nullptr) {
    KcHintAddConnection hint(this, GetConnInfo(query->GetConnectionName()), query->GetDbms());
    tree->OnUpdate(nullptr, HintConnectionAdded, &hint);
  }
  return query;
}

void KcProjectDoc::OnInsertGlobalParameter() { InsertParameter(nullptr, CString(), true); }

// No name and no workbook are given; AskMethod stands in place of a fixed method.
void KcProjectDoc::OnInsertQuery() { InsertQuery(CString(), nullptr, KcInsertQueryCmd::AskMethod, true); }

// Opens the chosen file as a component document, checks its kind and then its name, and only then
// inserts the element. False means that nothing was inserted, be it after a cancelled dialog, a
// refusal or a failed insertion.
bool KcProjectDoc::InsertComponentFile(UINT commandId) {
  const KsInsertion* insertion = nullptr;
  for (const KsInsertion& candidate : kInsertions)
    if (candidate.commandId == commandId) insertion = &candidate;
  if (insertion == nullptr) return false;
  // Taken at once and held until the method returns, so also while the file dialog and the
  // messages are open.
  CSingleLock lock(&m_componentLock, TRUE);
  KcComponentDoc* doc = CreateComponentDoc();
  if (doc == nullptr) return false;
  // Each failure from here on must leave through this: it takes the new document out of the
  // project again, drops the reference held here and gives the false to return.
  const auto fail = [this, doc]() {
    RemoveComponentDoc(doc);
    doc->Release();
    return false;
  };
  doc->SetFolderFromPath(m_strPathName);
  if (!doc->BrowseAndOpen(insertion->titleId)) return fail();
  const int kind = doc->GetComponentKind();
  bool accepted = false;
  for (const int taken : insertion->kinds) accepted = accepted || taken == kind;
  if (!accepted) {
    CString text;
    text.LoadString(insertion->refusalId);
    ShowInsertMessage(text);
    return fail();
  }
  const CString name = doc->GetComponentName();
  doc->SetModifiedFlag(TRUE);
  doc->SetPathName(doc->GetComponentPath(), FALSE);
  // A name only collides within its own kind: a scene is looked up among the scenes, so a query of
  // the same name does not stop it.
  const bool present = (kind == KcComponentDoc::KindScene && FindDrawing(name, false) != nullptr) ||
                       (kind == KcComponentDoc::KindQuery && FindQuery(name) != nullptr) ||
                       (kind == KcComponentDoc::KindImage && FindStockData(name) != nullptr);
  if (present) {
    CString format;
    format.LoadString(IDS_ELEMENT_ALREADY_IN_WORLD);
    CString text;
    text.FormatMessage(format, LPCTSTR(doc->GetComponentTypeName()), LPCTSTR(name));
    ShowInsertMessage(text);
    return fail();
  }
  bool inserted = false;
  if (kind == KcComponentDoc::KindScene) {
    // The getter fills the pointer, and its reference is released here once the insertion has been
    // tried; the other two branches do the same.
    KcDrawing* drawing = nullptr;
    doc->GetDrawing(&drawing);
    inserted = InsertDrawing(drawing, false);
    drawing->Release();
  } else if (kind == KcComponentDoc::KindQuery) {
    KcQuery* query = nullptr;
    doc->GetQuery(&query);
    inserted = InsertQuery(query, true);
    query->Release();
  } else {
    // Only an image can get here, since the table lists three kinds and the other two are handled
    // above. A fourth kind in the table would need a branch of its own.
    KcStockImage* image = nullptr;
    doc->GetStockData(&image);
    inserted = InsertStockImage(image);
    image->Release();
  }
  if (!inserted) return fail();
  // On success only the reference goes; unlike in the failure path, the document is not removed
  // from the project.
  doc->Release();
  return true;
}

void KcProjectDoc::OnInsertExistingScene() { InsertComponentFile(ID_INSERT_EXISTING_SCENE); }

void KcProjectDoc::OnInsertExistingQuery() { InsertComponentFile(ID_INSERT_EXISTING_QUERY); }

void KcProjectDoc::OnInsertComponent() { InsertComponentFile(ID_INSERT_COMPONENT); }
