// The scene editor's Events command: the element-action dialog on the
// selected object (the scene when nothing is selected); and Insert
// Drill-down: the drill-down wizard on the selected element of a data set's
// template.
#include "client/korbench/actions/drilldown_wizard.h"
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/dialogs/property_sheet.h"
#include "platform/afx/win_app.h"
#include "resources/korbenchres/resource.h"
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

namespace {
namespace design_view_events {

// The event whose method the drill-down makes.
constexpr char kClickEvent[] = "Click";

// The one selected node when it lies in a data set's template (the view
// may show the template itself, or select into it from the scene that
// holds the data set), with its level and the data set; null otherwise.
KcDrawingNode* TemplateElement(const KcDrawingNodeDLP& selection, KcDrawingLevel** level, KcDataNode** dataSet) {
  if (selection.GetCount() != 1) return nullptr;
  KcDrawingNode* node = selection.GetHead();
  KcDrawing* scene = nullptr;
  KcDrawingLevel* owner = node->GetLevel(&scene);
  if (scene == nullptr) scene = node->GetDrawing();
  KcDataNode* set = scene != nullptr ? scene->GetParentDataSet() : nullptr;
  if (owner == nullptr || set == nullptr) return nullptr;
  if (level != nullptr) *level = owner;
  if (dataSet != nullptr) *dataSet = set;
  return node;
}

}  // namespace design_view_events
}  // namespace

void KcDesignView::OnUpdateInsertDrilldown(CCmdUI* pCmdUI) {
  pCmdUI->Enable(design_view_events::TemplateElement(m_selection, nullptr, nullptr) != nullptr);
}

void KcDesignView::OnInsertDrilldown() {
  KcProjectDoc* document = GetProjectDoc();
  KcDrawingLevel* level = nullptr;
  KcDataNode* dataSet = nullptr;
  KcDrawingNode* element = design_view_events::TemplateElement(m_selection, &level, &dataSet);
  if (document == nullptr || element == nullptr) return;
  if (element->FindBuiltInMethod(design_view_events::kClickEvent) != nullptr &&
      KcUtils::KorMessageBox(this, LoadStudioString(IDS_DRILLDOWN_REPLACE_CLICK), AfxGetAppName(),
                             MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  element->AddRef();
  {
    KcDrilldownWizard wizard(this, dataSet->GetQuery(), level->GetDrawing(), document, level, element);
    if (wizard.DoModal() == ID_WIZFINISH) {
      wizard.PrepareFinish();
      // The scene, its parameters and the Click jump in one step.
      document->InsertDrilldown(&wizard, element, level);
    }
  }
  element->Release();
}
