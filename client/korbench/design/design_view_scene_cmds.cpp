// The scene editor's commands on its scene, its levels of detail and the
// selected wormhole or data set: deleting the shown level, the level
// transitions, a wormhole's destination (edited or opened), the data
// templates of the selected data set or graph, a data template's query,
// the scene's page setup, Jump To, and the canvas tools (which end the
// in-place editing first). The project document's operations make the
// undoable commands and broadcast the hints.
#include "axl/world/jump_to_viewpoint_dlg.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/nodes/groups/group_node.h"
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
#include "resources/sharedres/navigation_bar.h"

namespace {

// The page setup of scenes.
constexpr int kScenePageSetup = 2;

}  // namespace

// Null unless exactly one node is selected, so a wormhole selected together with other nodes
// counts as no wormhole, and the commands built on this do nothing.
KcWormholeNode* KcDesignView::GetSelectedWormhole() const {
  return m_selection.GetCount() == 1 ? dynamic_cast<KcWormholeNode*>(m_selection.GetHead()) : nullptr;
}

void KcDesignView::OnDeleteLevel() {
  KcProjectDoc* document = GetProjectDoc();
  KcDrawing* drawing = GetDrawing();
  // A scene with a single level is left alone: with fewer than two levels the delete would take
  // the last one.
  if (document == nullptr || drawing == nullptr || m_level == nullptr || drawing->GetLevelCount() < 2) return;
  // The edit has to end while m_level still exists, because EndInPlaceEdit makes its own undoable
  // command on that level and may record it just before the deletion.
  EndInPlaceEdit();
  document->DeleteLOD(drawing, m_level);
}

void KcDesignView::OnUpdateDeleteLevel(CCmdUI* pCmdUI) {
  // Same limit as in OnDeleteLevel, which tests it again for itself.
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
  // No frame means there is nothing to activate.
  if (frame == nullptr) return;
  // That frame's scene editor becomes its active view.
  for (POSITION position = GetProjectDoc()->GetFirstViewPosition(); position != nullptr;) {
    // The document lists views of other kinds and of other frames too, so a view must be a design
    // view, sit in the returned frame and show the target scene. The first match is enough.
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
  // The query belongs to the data set whose template this scene is, not to a selected node. That
  // is why the command below gets the data set's own level and not m_level.
  KcDataNode* data = drawing != nullptr ? drawing->GetParentDataSet() : nullptr;
  if (document == nullptr || data == nullptr) return;
  KcDataLinkChooser chooser;
  auto* command = new KcChangeQueryCmd(document, data->GetLevel(), data, &chooser);
  // The command is recorded only when it was carried out. Release then gives up the reference held
  // here in both cases, so the pointer must not be used after it.
  if (command->DoWithParent(this)) document->RecordCommand(command);
  command->Release();
}

void KcDesignView::OnUpdateChangeQuery(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetDrawing() != nullptr && GetDrawing()->IsInDataTemplate());
}

void KcDesignView::OnPageSetup() {
  if (GetDrawing() != nullptr && GetProjectDoc() != nullptr) GetProjectDoc()->EditPageSetup(kScenePageSetup);
}

// ------------------------------------------------------- data templates

void KcDesignView::GetTemplatesToOpen(KcDrawingNodeDLP& dataSets) const {
  // Appends to the list without clearing it. A single data set yields itself, a single graph
  // yields its data sets, and anything else, several selected nodes included, yields nothing.
  if (m_selection.GetCount() != 1) return;
  KcDrawingNode* node = m_selection.GetHead();
  if (dynamic_cast<KcDataNode*>(node) != nullptr) {
    dataSets.AddTail(node);
    return;
  }
  auto* graph = dynamic_cast<KcGraphNode*>(node);
  KcDrawingNodeDLP found;
  // For a node that is not a graph, found stays empty and the loop below does not run.
  if (graph != nullptr) graph->GetDataSetNodes(&found);
  for (POSITION position = found.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* each = found.GetNext(position);
    if (dynamic_cast<KcDataNode*>(each) != nullptr) dataSets.AddTail(each);
  }
}

void KcDesignView::OnOpenTemplate() {
  KcDrawingNodeDLP dataSets;
  GetTemplatesToOpen(dataSets);
  auto* frame = dynamic_cast<KcGraphicsFrame*>(GetParentFrame());
  if (dataSets.IsEmpty() || frame == nullptr) return;
  KcDrawingNodeDLP chosen;
  // A single data set needs no question. With more, the dialog chooses, and cancelling it opens
  // nothing.
  if (dataSets.GetCount() == 1) {
    chosen.AddTail(dataSets.GetHead());
  } else {
    KcSelectDataElementsDlg dialog(dataSets, this);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetSelectedNodes(chosen);
  }
  // One choice is shown in the frame this view already lives in. An empty choice falls through to
  // the loop, which then has nothing to do.
  if (chosen.GetCount() == 1) {
    frame->ShowNode(chosen.GetHead(), nullptr);
    return;
  }
  // Several: each template in a frame of its own.
  KcMainFrame* main = GetStudioMainFrame();
  for (POSITION position = chosen.GetHeadPosition(); position != nullptr && main != nullptr;) {
    auto* data = dynamic_cast<KcDataNode*>(chosen.GetNext(position));
    // A chosen data set without a template is skipped and the others still open.
    KcDrawing* templ = data != nullptr ? data->GetTemplate() : nullptr;
    if (templ != nullptr) main->ShowScene(GetProjectDoc(), templ, nullptr, 1);
  }
}

void KcDesignView::OnUpdateOpenTemplate(CCmdUI* pCmdUI) {
  KcDrawingNodeDLP dataSets;
  // Uses the same search as OnOpenTemplate, so the command is enabled just when that search finds
  // a data set.
  GetTemplatesToOpen(dataSets);
  pCmdUI->Enable(!dataSets.IsEmpty());
}

// ------------------------------------------------------------ the view

void KcDesignView::OnCanvasToolCommand(UINT id) {
  EndInPlaceEdit();
  OnNavToolCommand(id);
}

void KcDesignView::OnRestoreZoomCommand() {
  EndInPlaceEdit();
  OnRestoreDefaultZoom();
}

void KcDesignView::OnJumpToLocation() {
  EndInPlaceEdit();
  KcDrawing* drawing = GetDrawing();
  if (drawing == nullptr || m_pCanvas == nullptr) return;
  KcJumpToViewpointDlg dialog(drawing->GetViewpoints(), false, this);
  KcWPoint centre;
  GetCenter(centre);
  KcWPoint inches;
  // The dialog starts from the point now at the centre of the view, given in inches, so accepting
  // it unchanged keeps the place.
  m_pCanvas->WorldPointToInches(&centre, &inches, false);
  const double elevation = GetCurrentElevation();
  dialog.m_sceneName = drawing->GetName();
  dialog.m_x.SetValue(inches.x, KcDimension::inches);
  dialog.m_y.SetValue(inches.y, KcDimension::inches);
  // The dialog's zoom is a percentage that falls as the elevation rises: elevation 100 gives 100,
  // elevation 50 gives 200. Zero or a negative elevation would divide badly or turn the sign, so
  // 100 stands in.
  dialog.m_zoom = elevation > 0.0 ? 10000.0 / elevation : 100.0;
  if (dialog.DoModal() != IDOK) return;
  // UpdateLocation takes a factor, not a percentage: 200 in the dialog becomes 2.0.
  UpdateLocation(dialog.m_x.Value(KcDimension::inches), dialog.m_y.Value(KcDimension::inches), dialog.m_zoom / 100.0);
}
