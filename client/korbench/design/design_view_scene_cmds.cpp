// The scene editor's commands on its scene, its levels of detail and the
// selected wormhole or data set: deleting the shown level, the level
// transitions, a wormhole's destination (edited or opened), a data
// template's query, and the scene's page setup. The project document's
// operations make the undoable commands and broadcast the hints.
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/property_cmds.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/choice_dialogs.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/main_frame.h"
#include "resources/korbenchres/resource.h"

namespace {

// The page setup of scenes.
constexpr int kScenePageSetup = 2;

}  // namespace

KcWormholeNode* KcDesignView::GetSelectedWormhole() const {
  return m_selection.GetCount() == 1 ? dynamic_cast<KcWormholeNode*>(m_selection.GetHead()) : nullptr;
}

void KcDesignView::OnDeleteLevel() {
  KcProjectDoc* document = GetProjectDoc();
  KcDrawing* drawing = GetDrawing();
  if (document == nullptr || drawing == nullptr || m_level == nullptr || drawing->GetLevelCount() < 2) return;
  EndInPlaceEdit();
  document->DeleteLOD(drawing, m_level);
}

void KcDesignView::OnUpdateDeleteLevel(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetDrawing() != nullptr && GetDrawing()->GetLevelCount() > 1);
}

void KcDesignView::OnEditTransitions() {
  KcProjectDoc* document = GetProjectDoc();
  if (document != nullptr && GetDrawing() != nullptr) document->EditLODTransitions(GetDrawing(), true);
}

void KcDesignView::OnUpdateHasScene(CCmdUI* pCmdUI) { pCmdUI->Enable(GetDrawing() != nullptr); }

void KcDesignView::OnEditWormhole() {
  KcProjectDoc* document = GetProjectDoc();
  KcWormholeNode* wormhole = GetSelectedWormhole();
  if (document != nullptr && wormhole != nullptr) document->EditWormholeDestination(m_level, wormhole, nullptr, true);
}

void KcDesignView::OnOpenWormhole() {
  KcWormholeNode* wormhole = GetSelectedWormhole();
  KcMainFrame* main = GetStudioMainFrame();
  // A destination that no longer exists opens nothing.
  KcDrawing* target = wormhole != nullptr ? wormhole->GetTargetDrawing() : nullptr;
  if (target == nullptr || main == nullptr) return;
  KcGraphicsFrame* frame = main->ShowScene(GetProjectDoc(), target, nullptr, 1);
  if (frame == nullptr) return;
  // That frame's scene editor becomes its active view.
  for (POSITION position = GetProjectDoc()->GetFirstViewPosition(); position != nullptr;) {
    auto* view = dynamic_cast<KcDesignView*>(GetProjectDoc()->GetNextView(position));
    if (view != nullptr && view->GetParentFrame() == frame && view->GetDrawing() == target) {
      frame->SetActiveView(view);
      break;
    }
  }
}

void KcDesignView::OnUpdateWormhole(CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectedWormhole() != nullptr); }

void KcDesignView::OnChangeQuery() {
  KcProjectDoc* document = GetProjectDoc();
  KcDrawing* drawing = GetDrawing();
  KcDataNode* data = drawing != nullptr ? drawing->GetParentDataSet() : nullptr;
  if (document == nullptr || data == nullptr) return;
  KcDataLinkChooser chooser;
  auto* command = new KcChangeQueryCmd(document, data->GetLevel(), data, &chooser);
  if (command->DoWithParent(this)) document->RecordCommand(command);
  command->Release();
}

void KcDesignView::OnUpdateChangeQuery(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetDrawing() != nullptr && GetDrawing()->IsInDataTemplate());
}

void KcDesignView::OnPageSetup() {
  if (GetDrawing() != nullptr && GetProjectDoc() != nullptr) GetProjectDoc()->EditPageSetup(kScenePageSetup);
}
