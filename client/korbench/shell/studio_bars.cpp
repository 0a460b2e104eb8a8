/*
 * Fills the palette bar with one list page per shape group and turns a selected row into the tool
 * of the active design view. The page table sets the tab order, and each list shows the factory
 * names of its group in the drawing model's order. Nothing but the row index links a name to its
 * factory, so the selection handler looks the factory up again by that index.
 */
#include "client/korbench/shell/studio_bars.h"

#include <cstdlib>

#include "client/korbench/design/design_view.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "gpk/canvas/canvas_tool.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcPaletteManagerBar, KcTabbedDialogBar)

UINT KcPaletteManagerBar::GetTitleStringID() { return IDS_PALETTE_BAR_TITLE; }

namespace {

// The palette's pages: each group's tab text and its list's control id
// (0 for the groups no command names).
struct PalettePage {
  KcDrawingModel::KeGroup group;
  UINT id;
  const char* name;
};
constexpr PalettePage kPalettePages[] = {
    {KcDrawingModel::GraphicGroup, 21210, "Basic"},
    {KcDrawingModel::WormholeGroup, 21213, "Hotspots"},
    {KcDrawingModel::GraphGroup, 21211, "Graphs"},
    {KcDrawingModel::DataSymbolGroup, 21212, "Data Symbols"},
    {KcDrawingModel::FormControlGroup, 21215, "Controls"},
    {KcDrawingModel::ActiveXGroup, 21219, "3D Controls"},
    {KcDrawingModel::ConnectionPointGroup, 21216, "Connectors"},
    {KcDrawingModel::PanelGroup, 0, "Panels"},
    {KcDrawingModel::AxisGroup, 0, "Axes"},
    {KcDrawingModel::LegendGroup, 0, "Legends"},
};

// Null when there is no main frame, no active frame, or an active view of another class; the
// palette then ignores the selection.
KcDesignView* ActiveSceneEditor() {
  KcMainFrame* main = GetStudioMainFrame();
  CFrameWnd* frame = main != nullptr ? main->GetActiveFrame() : nullptr;
  return frame != nullptr ? dynamic_cast<KcDesignView*>(frame->GetActiveView()) : nullptr;
}

}  // namespace

KcPaletteManagerBar::~KcPaletteManagerBar() {
  for (KcPaletteList* list : m_lists) delete list;
}

bool KcPaletteManagerBar::OnInitPages() {
  KcTabbedDialogBarPagesDLP pages;
  for (const PalettePage& page : kPalettePages) {
    auto* list = new KcPaletteList(page.group);
    // Recorded before Create, so the destructor also frees a list whose window could not be made.
    m_lists.push_back(list);
    // LBS_SORT would break the palette: AddString must append for row n to stay factory n of the
    // group. LBS_NOTIFY is what makes the list send LBN_SELCHANGE.
    if (!list->Create(WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 10, 10), &m_tabs,
                      page.id))
      return false;
    list->SetWindowText(page.name);
    KcShapeNodeFactoryDLP* factories = GetDrawingModel()->GetGroup(page.group);
    for (POSITION position = factories->GetHeadPosition(); position != nullptr;)
      list->AddString(factories->GetNext(position)->GetName());
    pages.AddTail(list);
  }
  SetPages(pages);
  return true;
}

BOOL KcPaletteList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_COMMAND || HIWORD(wParam) != LBN_SELCHANGE)
    return CListBox::OnChildNotify(message, wParam, lParam, result);
  KcDesignView* view = ActiveSceneEditor();
  KcShapeNodeFactoryDLP* factories = GetDrawingModel()->GetGroup(static_cast<KcDrawingModel::KeGroup>(m_group));
  const int index = GetCurSel();
  // Without a selection GetCurSel gives -1, which leaves the position null.
  POSITION position = index >= 0 ? factories->FindIndex(index) : nullptr;
  if (view == nullptr || position == nullptr) return TRUE;
  if (KcCanvasTool* tool = factories->GetAt(position)->CreateTool(view)) {
    view->SetTool(tool);
    // Gives up the reference CreateTool handed to this function, once the view has the tool.
    tool->Release();
  }
  return TRUE;
}
