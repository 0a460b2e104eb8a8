// Compiling a world project into one run-time world (KcWorldApp), keeping
// it for the run-time view, and the compile commands 47107 and 47108.
#include <string>

#include "axl/functions/exec_res.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/world/scene.h"
#include "axl/world/viewpoint.h"
#include "axl/world/world_app.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_services.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/output_sink.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/objects/stock_data.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/exceptions.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"

namespace {

// The parts of one scene's run-time form, released unless handed on.
struct KsCompiledScene {
  KcCGMethod* init = nullptr;
  KcCGMethod* create = nullptr;
  KcEventMethodDLP* events = nullptr;
  KcVariableDLP* parameters = nullptr;
  KcViewpointDLP* viewpoints = nullptr;

  KsCompiledScene() = default;
  KsCompiledScene(const KsCompiledScene&) = delete;
  KsCompiledScene& operator=(const KsCompiledScene&) = delete;
  ~KsCompiledScene() {
    if (init != nullptr) init->Release();
    if (create != nullptr) create->Release();
    delete events;
    delete parameters;
    delete viewpoints;
  }
};

// While it lives, the output's lines also pass through it: it keeps the
// first error line and hands every line on.
class KcFirstErrorListener : public korvane::studio::KcScopedOutputListener {
 public:
  void OnOutputMessage(const CString& text, int kind) override {
    if (kind == OutputError && m_first.IsEmpty()) m_first = text;
    PassOn(text, kind);
  }
  const CString& GetFirst() const { return m_first; }

 private:
  CString m_first;
};

std::string LowerName(const CString& name) {
  CString lower = name;
  lower.MakeLower();
  return std::string(lower.GetString(), static_cast<size_t>(lower.GetLength()));
}

}  // namespace

CString KcProjectDoc::GetLeftOutReason(const CString& sceneName) const {
  const auto found = m_leftOutReasons.find(LowerName(sceneName));
  return found != m_leftOutReasons.end() ? found->second : CString();
}

KcWorldApp* KcProjectDoc::CompileWorld(bool quiet, int* leftOut) {
  if (leftOut != nullptr) *leftOut = 0;
  if (!quiet) AnnounceCompile();

  // Every scene, nested ones too, builds its create method anew in run mode.
  KcDrawingDLP allScenes;
  GetAllDrawings(&allScenes);
  for (POSITION position = allScenes.GetHeadPosition(); position != nullptr;)
    allScenes.GetNext(position)->ReleaseCompiledMethod();

  KcWorldApp* world = nullptr;
  int scenesLeftOut = 0;
  m_leftOutReasons.clear();
  bool outOfMemory = false;
  try {
    KcVariableDLP parameters;
    if (!parameters.CopyVariables(&m_globalParameters)) AfxThrowMemoryException();
    // The world's images share the project's pictures: a picture is never
    // changed once made, and copying one would decode it again.
    KcStockDataDLP* images = m_stockData->CloneSharing();
    KcPageSetup* pageSetup = GetPageSetup(KcPageSetup::GRAPHICS);
    world = new KcWorldApp(&parameters, m_viewerClasses, images, m_execResources, pageSetup);
    world->SetOrigin(KcWorldApp::StudioProject);
    world->SetName(m_projectName);

    KcGlobalRes* globals = world->GetGlobalRes();
    for (POSITION position = m_stockData->GetHeadPosition(); position != nullptr;) {
      const KcStockData* image = m_stockData->GetNext(position);
      if (image->GetType() != KcStockData::image) continue;
      CString name = image->GetName();
      name.MakeLower();
      globals->AddIdentifier(name, KcGlobalRes::image);
    }
    for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;)
      globals->AddIdentifier(m_queries.GetNext(position)->GetName(), KcGlobalRes::query);

    for (POSITION position = m_drawings.GetHeadPosition(); position != nullptr;) {
      KcDrawing* drawing = m_drawings.GetNext(position);
      const CString name = drawing->GetName();
      globals->AddIdentifier(name, KcGlobalRes::scene);
      KsCompiledScene scene;
      CString reason;
      {
        KcFirstErrorListener errors;
        scene.init = drawing->CompileProperties(1);
        if (scene.init != nullptr) scene.create = drawing->GetCompiledMethod();
        reason = errors.GetFirst();
      }
      if (scene.init == nullptr || scene.create == nullptr) {
        const CString notCompiled = FormatStudioText(IDS_SCENE_NOT_COMPILED, name);
        m_leftOutReasons[LowerName(name)] = reason.IsEmpty() ? notCompiled : reason;
        AddOutputMessage(notCompiled, OutputError);
        ++scenesLeftOut;
        continue;
      }
      // The world takes the method compiled just now, and the scene lets its
      // cached one go (compiling it again if the studio asks), so the
      // statements are held once, by the world alone.
      drawing->ReleaseCompiledMethod();
      scene.events = drawing->GetEventMethods(1);
      scene.parameters = drawing->GetParameters()->Clone();
      scene.viewpoints = drawing->GetViewpoints()->Clone();
      if (scene.events == nullptr || scene.parameters == nullptr || scene.viewpoints == nullptr)
        AfxThrowMemoryException();
      const bool adHocJumps = drawing->AllowsAdHocJumps();
      auto* info = new KcSceneInfo(name, !adHocJumps, scene.viewpoints);
      world->AddSceneInfo(info);
      info->Release();
      auto* compiled = new KcScene(name, adHocJumps, scene.init, scene.create, scene.events, scene.parameters,
                                   scene.viewpoints);
      // The run-time scene holds the three lists from now on.
      scene.events = nullptr;
      scene.parameters = nullptr;
      scene.viewpoints = nullptr;
      world->AddScene(compiled);
      compiled->Release();
    }
    world->SetInitialScene(m_workspace->GetStartScene());
  } catch (CMemoryException* e) {
    e->Delete();
    outOfMemory = true;
  }
  if (outOfMemory) {
    AddOutputMessage(LoadStudioString(IDS_INSUFFICIENT_MEMORY_CLOSE), OutputError);
    if (world != nullptr) world->Release();
    world = nullptr;
  }
  if (leftOut != nullptr) *leftOut = scenesLeftOut;
  if (!quiet) ReportCompiled(world, scenesLeftOut);
  return world;
}

void KcProjectDoc::AnnounceCompile() {
  AddOutputMessage(FormatStudioText(IDS_COMPILING_WORLD, m_projectName), OutputInformation);
}

void KcProjectDoc::ReportCompiled(const KcWorldApp* world, int scenesLeftOut) {
  if (world == nullptr) {
    AddOutputMessage(FormatStudioText(IDS_WORLD_NOT_COMPILED, m_projectName), OutputInformation);
  } else if (scenesLeftOut > 0) {
    // A world without some of its scenes is no success: the designer
    // hears how many are missing.
    CString count, text;
    count.Format("%d", scenesLeftOut);
    text.FormatMessage(LoadStudioString(IDS_WORLD_COMPILED_LEFT_OUT), LPCTSTR(m_projectName), LPCTSTR(count));
    AddOutputMessage(text, OutputWarning);
  } else {
    AddOutputMessage(FormatStudioText(IDS_WORLD_COMPILED, m_projectName), OutputInformation);
  }
}

KcWorldApp* KcProjectDoc::GetWorldApp(bool quiet) {
  if (m_compiledWorld == nullptr) m_compiledWorld = CompileWorld(quiet);
  return m_compiledWorld;
}

KcWorldApp* KcProjectDoc::Recompile(bool quiet) {
  if (m_compiledWorld != nullptr) {
    m_compiledWorld->Release();
    m_compiledWorld = nullptr;
  }
  m_compiledWorld = CompileWorld(quiet);
  if (m_compiledWorld != nullptr) {
    KcHintSceneDoc hint(this, m_compiledWorld);
    UpdateAllViewsAndFrames(nullptr, HintWorldReplaced, &hint);
  }
  return m_compiledWorld;
}

bool KcProjectDoc::IsAutoCompile() const { return m_workspace->IsAutoCompile(); }

void KcProjectDoc::OnCompile() { Recompile(false); }

void KcProjectDoc::OnUpdateCompile(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void KcProjectDoc::OnAutoCompile() { m_workspace->SetAutoCompile(!m_workspace->IsAutoCompile()); }

void KcProjectDoc::OnUpdateAutoCompile(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(m_workspace->IsAutoCompile() ? 1 : 0);
}
