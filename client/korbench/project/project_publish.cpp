// Compile and publish (command 47109): the checks before the wizard, the
// wizard, a fresh compile, the world writer, the web pages and the test
// action.
#include "axl/world/world_app.h"
#include "axl/world/world_res.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_services.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/publish_wizard.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/output_sink.h"
#include "common/dblink/conn_info.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/shell_opener.h"
#include "resources/korbenchres/resource.h"

// With a null profile the wizard supplies one; otherwise no dialog asks for it. The result is true
// only if PublishWithProfile succeeded, so a cancelled wizard gives false just as a failed check
// does.
bool KcProjectDoc::CompileAndPublish(KcPublishProfile* profile) {
  TidyConnections();
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    const KcQuery* query = m_queries.GetNext(position);
    const KcDbConnInfo* connection = m_connections.GetConnInfo(query->GetConnectionName());
    // The cast gives null for connections that are not ODBC, so only an ODBC one must name a data
    // source. The first query that fails the test is reported and ends the publish.
    const auto* odbc = dynamic_cast<const KcDbConnInfoODBC*>(connection);
    if (connection == nullptr || (odbc != nullptr && odbc->GetDSN().IsEmpty())) {
      KcUtils::KorMessageBox(FormatStudioText(IDS_QUERY_WITHOUT_DATA_SOURCE, query->GetName()), AfxGetAppName(),
                             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  // A world that would miss a scene is not published: the designer hears
  // it before answering the wizard. The world compiled here is the one
  // published.
  int leftOut = 0;
  KcWorldApp* world = CompileWorld(true, &leftOut);
  if (world == nullptr || leftOut > 0) {
    // CompileWorld can return a world and still count scenes left out, so the world must be
    // released on this path as well.
    if (world != nullptr) world->Release();
    AddOutputMessage(FormatStudioText(IDS_PUBLISH_FAILED, m_projectName), OutputError);
    return false;
  }
  bool published = false;
  if (profile != nullptr) {
    published = PublishWithProfile(profile, world);
  } else {
    KcPublishWizardDlg wizard(this);
    // The profile is obtained from the wizard, so the publishing runs while the dialog object
    // still exists.
    if (wizard.DoModal() == ID_WIZFINISH) published = PublishWithProfile(wizard.GetProfile(), world);
  }
  // This drops the reference from CompileWorld; PublishWithProfile has taken its own.
  world->Release();
  return published;
}

bool KcProjectDoc::PublishWithProfile(KcPublishProfile* profile, KcWorldApp* world) {
  SetStatusTextF(IDS_PUBLISHING_WORLD, m_projectName);
  m_workspace->SetStartScene(profile->startScene);
  m_workspace->SetModifiedFlag(TRUE);
  // Marked modified without dropping the kept world: it is compiled anew
  // below and the kept one stays for the run-time view.
  m_bModified = TRUE;
  // The history goes before the world is written, so earlier edits can no longer be undone even if
  // the publish then fails.
  ClearUndoHistory();

  // Read once at the start because it decides twice: whether the compile is announced here, and
  // who holds the world at the end.
  const bool keptBefore = m_compiledWorld != nullptr;
  if (world == nullptr) {
    world = CompileWorld(keptBefore);
  } else {
    // From here on this method owns one reference in both cases, its own or the one from
    // CompileWorld. It is later either handed to m_compiledWorld or released.
    world->AddRef();
    if (!keptBefore) {
      AnnounceCompile();
      ReportCompiled(world, 0);
    }
  }
  if (world == nullptr) {
    SetStudioStatusText(CString());
    return false;
  }
  world->SetInitialScene(m_workspace->GetStartScene());
  world->SetName(profile->GetWorldName());
  // The login prompt needs both conditions: requireLogin with an empty connection list still gives
  // false.
  world->GetGlobalRes()->SetPromptLogin(profile->requireLogin && !profile->connections->IsEmpty());
  AddOutputMessage(FormatStudioText(IDS_PUBLISH_SEPARATOR, m_projectName), OutputInformation);

  const bool published = PublishWorld(profile, world);
  // If no world was kept before, this one becomes the kept world and our reference passes to
  // m_compiledWorld, whether or not publishing succeeded. Otherwise the reference is released and
  // the older world stays.
  if (!keptBefore) {
    m_compiledWorld = world;
    KcHintSceneDoc hint(this, world);
    UpdateAllViewsAndFrames(nullptr, HintWorldReplaced, &hint);
  } else {
    world->Release();
  }
  SetStudioStatusText(CString());
  if (!published) {
    AddOutputMessage(FormatStudioText(IDS_PUBLISH_FAILED, m_projectName), OutputError);
    return false;
  }
  CString done;
  done.FormatMessage(LoadStudioString(IDS_WORLD_PUBLISHED), LPCTSTR(m_projectName),
                     LPCTSTR(GetPathFileName(profile->GetOutputPath(), true)));
  AddOutputMessage(done, OutputInformation);

  // A page name stays empty unless that page is asked for, and the test action below relies on
  // this to know which pages to open.
  CString activeXPage, javaPage;
  if (profile->threeTier && profile->createPages) {
    if (profile->activeXPage) {
      activeXPage = profile->activeXPageName;
      // The world is already published at this point, so a failed page still returns true, but the
      // remaining page and the test action are skipped.
      if (!PublishWebPage(profile, profile->GetActiveXTemplate(), activeXPage)) return true;
    }
    if (profile->javaPage) {
      javaPage = profile->javaPageName;
      if (!PublishWebPage(profile, profile->GetJavaTemplate(), javaPage)) return true;
    }
  }
  korvane::ShellOpener& opener = korvane::CurrentShellOpener();
  if (profile->testAction == 2) {
    opener.Open(profile->GetOutputPath().GetString(), std::string());
  } else if (profile->testAction == 1) {
    // With only the Java page made, the ActiveX name is empty and is passed over.
    for (const CString* page : {&activeXPage, &javaPage})
      if (!page->IsEmpty()) opener.Open(page->GetString(), std::string());
  }
  return true;
}

void KcProjectDoc::OnCompileAndPublish() { CompileAndPublish(nullptr); }
