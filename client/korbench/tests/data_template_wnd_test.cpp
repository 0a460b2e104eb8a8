// The data-template row of a scene frame where a script cannot reach it: the
// template bar's axis choosers for a template inside a rectangle graph, the
// choice of an axis from their menus, the refill when the graph gains an
// axis node, and the selector tree following a new order of the levels
// without being filled again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/design_view_container.h"
#include "client/korbench/design/scene_design_wnd.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/drawing_selector_tree.h"
#include "client/korbench/tests/studio_test_support.h"
#include "dockui/flat_control_bar.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/user/message_queue.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using Button = KcFlatControlBar::KcButtonInfo;

// The bar's buttons as "kind:text", a combo's menu as "[text=id ...]".
std::vector<std::string> BarContents(const KcFlatControlBar& bar) {
  std::vector<std::string> contents;
  for (int index = 0; index < bar.GetItemCount(); ++index) {
    const Button* button = bar.GetButton(index);
    std::string item = std::to_string(button->m_nKind) + ":" + static_cast<const char*>(button->m_text);
    if (button->m_nKind == Button::kComboMenu || button->m_nKind == Button::kClose)
      item += "#" + std::to_string(button->m_nID);
    if (button->m_nKind == Button::kComboMenu) {
      item += "[";
      for (POSITION position = button->m_menu.GetHeadPosition(); position != nullptr;) {
        const Button::KcCommand* choice = button->m_menu.GetNext(position);
        item += std::string(choice->m_text) + "=" + std::to_string(choice->m_nID) + " ";
      }
      item += "]";
    }
    contents.push_back(item);
  }
  return contents;
}

// The scene Scene1 of a project holds the rectangle graph Graph1 of the
// axes X1, X2, Y1 and the data set Data1, whose template the row edits; the
// row lives in a scene design window of a host window.
class DataTemplateBar : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = new KcDrawing("Scene1");
    graph = new KcRectangleGraphNode;
    graph->SetName("Graph1");
    for (const auto& [name, y] : std::vector<std::pair<const char*, int>>{{"X1", 0}, {"X2", 0}, {"Y1", 1}}) {
      auto* axis = new KcCartesianAxisNode(0, 0);
      axis->SetAlignment(y);
      axis->SetName(name);
      ASSERT_TRUE(graph->InsertChild(axis, nullptr));
      axes.push_back(axis);
      axis->Release();
    }
    data = new KcDataSetNode;
    data->SetName("Data1");
    ASSERT_TRUE(graph->InsertChild(data, nullptr));
    data->Release();
    ASSERT_TRUE(scene->GetLevelAt(0)->AddNode(graph));
    graph->Release();
    ASSERT_TRUE(document.AddDrawing(scene));
    scene->Release();
    ASSERT_TRUE(data->GetTemplate()->IsInDataTemplate());

    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Scene", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr,
                              0));
    window = new KcSceneDesignWnd;
    CCreateContext context;
    ASSERT_TRUE(window->Create(&host, &context, AFX_IDW_PANE_FIRST));
    window->MoveWindow(0, 0, 600, 400);
    ASSERT_TRUE(window->ShowPaneOfView(window->GetDataTemplateView()));
    korvane::DispatchPendingMessages();
    row = window->GetDataTemplateWnd();
    row->SetTemplate(data->GetTemplate());
    row->SelectLevel(data->GetTemplate()->GetLevelAt(0));
    view = row->GetTemplateView();
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (window != nullptr) {
      row->SelectLevel(nullptr);
      row->SetTemplate(nullptr);
    }
    host.DestroyWindow();
    delete window;
  }

  KcProjectDoc document;
  KcDrawing* scene = nullptr;
  KcRectangleGraphNode* graph = nullptr;
  KcDataSetNode* data = nullptr;
  std::vector<KcCartesianAxisNode*> axes;
  CWnd host;
  KcSceneDesignWnd* window = nullptr;
  KcDataTemplateWnd* row = nullptr;
  KcDesignView* view = nullptr;
};

TEST_F(DataTemplateBar, TheBarOffersTheGraphsAxesAndAChoiceMakesThatAxisTheViewsActiveOne) {
  ASSERT_NE(row->GetTemplateBar()->GetSafeHwnd(), nullptr);
  // The level picks the first X and Y axes.
  ASSERT_EQ(view->GetXAxis(), axes[0]);
  ASSERT_EQ(view->GetYAxis(), axes[2]);
  EXPECT_EQ(BarContents(*row->GetTemplateBar()),
            (std::vector<std::string>{"0:Data1", "1:", "0:X Axis:", "2:X1#47045[X1=47240 X2=47241 ]", "1:",
                                      "0:Y Axis:", "2:Y1#47046[Y1=47250 ]", "1:", "3:#47043"}));
  EXPECT_EQ(row->GetTemplateScrollBar(), &row->GetContainer()->GetVertScrollBar());

  // The second entry of the X menu (47241), as the frame passes it on.
  row->OnSelectXAxis(1);
  EXPECT_EQ(view->GetXAxis(), axes[1]);
  EXPECT_EQ(BarContents(*row->GetTemplateBar())[3], "2:X2#47045[X1=47240 X2=47241 ]");
  // The active axis again changes nothing; an index past the end of a menu
  // chooses no axis.
  row->OnSelectXAxis(1);
  EXPECT_EQ(view->GetXAxis(), axes[1]);
  row->OnSelectYAxis(0);
  EXPECT_EQ(view->GetYAxis(), axes[2]);
  row->OnSelectYAxis(5);
  EXPECT_EQ(view->GetYAxis(), nullptr);
  EXPECT_EQ(BarContents(*row->GetTemplateBar())[6], "2:(None)#47046[Y1=47250 ]");
}

TEST_F(DataTemplateBar, AnAxisNodeInsertedIntoTheGraphRefillsTheMenusAndOtherShapesDoNot) {
  auto* added = new KcCartesianAxisNode(0, 0);
  added->SetName("X3");
  ASSERT_TRUE(graph->InsertChild(added, nullptr));
  auto* other = new KcRectangleNode;
  const auto xMenu = [&] { return BarContents(*row->GetTemplateBar())[3]; };
  {
    KcHintInsAxlShape hint(scene->GetLevelAt(0), other, nullptr);
    window->GetDataTemplateWnd()->OnShapesChanged(nullptr, HintShapesInsertedDeleted, &hint);
  }
  EXPECT_EQ(xMenu(), "2:X1#47045[X1=47240 X2=47241 ]");
  // Another hint number, or an axis of another scene, changes nothing.
  auto* elsewhere = new KcDrawing("Elsewhere");
  {
    KcHintInsAxlShape hint(elsewhere->GetLevelAt(0), added, nullptr);
    row->OnShapesChanged(nullptr, HintShapesInsertedDeleted, &hint);
    KcHintInsAxlShape same(scene->GetLevelAt(0), added, nullptr);
    row->OnShapesChanged(nullptr, HintShapesRenamed, &same);
  }
  EXPECT_EQ(xMenu(), "2:X1#47045[X1=47240 X2=47241 ]");
  {
    KcHintInsAxlShape hint(scene->GetLevelAt(0), added, nullptr);
    row->OnShapesChanged(nullptr, HintShapesInsertedDeleted, &hint);
  }
  EXPECT_EQ(xMenu(), "2:X1#47045[X1=47240 X2=47241 X3=47242 ]");
  elsewhere->Release();
  other->Release();
  added->Release();
}

TEST_F(DataTemplateBar, ATemplateOutsideAGraphShowsItsNameAndTheCloseButtonOnly) {
  auto* loose = new KcDataSetNode;
  loose->SetName("Loose");
  ASSERT_TRUE(scene->GetLevelAt(0)->AddNode(loose));
  row->SetTemplate(loose->GetTemplate());
  EXPECT_EQ(BarContents(*row->GetTemplateBar()), (std::vector<std::string>{"0:Loose", "1:", "3:#47043"}));
  row->SetTemplate(nullptr);
  EXPECT_EQ(BarContents(*row->GetTemplateBar()), (std::vector<std::string>{"0:", "1:", "3:#47043"}));
  loose->Release();
}

// The row follows the scenes on its path: a renamed template renames the
// bar, a level added to the template is selected, and when the template's
// data set leaves the project its scene becomes the template at its first
// level.
TEST_F(DataTemplateBar, TheRowFollowsTheScenesOnItsPathAndFallsBackWhenTheTemplateGoes) {
  KcDrawing* rows = data->GetTemplate();
  data->SetName("Rows");
  ASSERT_EQ(std::string(rows->GetName()), "Rows");
  EXPECT_EQ(BarContents(*row->GetTemplateBar())[0], "0:Rows");

  KcDrawingLevel* added = rows->AddNewLevel(false);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(row->GetLevel(), added);
  EXPECT_EQ(view->GetLevel(), added);

  // A level of another scene is no concern of the row.
  auto* elsewhere = new KcDrawing("Elsewhere");
  elsewhere->AddNewLevel(false);
  elsewhere->RemoveLevel(elsewhere->GetLevelAt(1), true);
  EXPECT_EQ(row->GetDrawing(), rows);
  elsewhere->Release();

  rows->AddRef();
  ASSERT_TRUE(scene->GetLevelAt(0)->DeleteNode(graph));
  EXPECT_EQ(row->GetDrawing(), scene);
  EXPECT_EQ(row->GetLevel(), scene->GetLevelAt(0));
  EXPECT_EQ(BarContents(*row->GetTemplateBar()), (std::vector<std::string>{"0:Scene1", "1:", "3:#47043"}));
  // The scene that went is observed no more: renaming it changes nothing.
  rows->SetName("Gone");
  EXPECT_EQ(BarContents(*row->GetTemplateBar())[0], "0:Scene1");
  rows->Release();
}

// Deleting a level on the path (the scene's level that holds the graph)
// makes that scene the template at its first level.
TEST_F(DataTemplateBar, DeletingALevelOnThePathFallsBackToItsScene) {
  KcDrawingLevel* first = scene->GetLevelAt(0);
  ASSERT_NE(scene->AddNewLevel(false), nullptr);
  EXPECT_EQ(row->GetDrawing(), data->GetTemplate());
  first->AddRef();
  scene->RemoveLevel(first, true);
  EXPECT_EQ(row->GetDrawing(), scene);
  EXPECT_EQ(row->GetLevel(), scene->GetLevelAt(0));
  first->Release();
}

// The levels' entries under the scene's, top to bottom.
std::vector<KcDrawingLevel*> LevelEntries(KcDrawingSelectorTree& tree, const KcDrawing* scene,
                                          std::vector<HTREEITEM>* handles = nullptr) {
  std::vector<KcDrawingLevel*> levels;
  CTreeCtrl& control = tree.GetTreeCtrl();
  for (HTREEITEM child = control.GetChildItem(tree.FindItem(scene)); child != nullptr;
       child = control.GetNextSiblingItem(child)) {
    levels.push_back(tree.GetItemObject(child)->GetLevel());
    if (handles != nullptr) handles->push_back(child);
  }
  return levels;
}

// The row is a splitter of two columns inside the scene design window's two
// rows: painting itself, it has the outer splitter's bar between the rows
// painted again over its column bar; with one column it leaves the outer
// window alone.
TEST_F(DataTemplateBar, TheRowsPaintingRepaintsTheOuterBarsOnlyWhileItShowsTwoColumns) {
  ASSERT_EQ(window->GetRowCount(), 2);
  ASSERT_EQ(row->GetColumnCount(), 2);
  EXPECT_EQ(row->GetPane(0, 0), row->GetSelectorPane());
  EXPECT_EQ(row->GetPane(0, 1), row->GetTemplatePane());
  CRect editor, lower;
  window->GetSceneEditor()->GetWindowRect(&editor);
  row->GetWindowRect(&lower);
  window->ScreenToClient(&editor);
  window->ScreenToClient(&lower);
  const auto outerRepaintAfterRowPaints = [&]() {
    korvane::DispatchPendingMessages();
    window->UpdateWindow();
    window->ValidateRect(nullptr);
    row->Invalidate(FALSE);
    row->UpdateWindow();
    CRect update;
    return window->GetUpdateRect(&update) ? update : CRect();
  };
  const CRect repaint = outerRepaintAfterRowPaints();
  EXPECT_LE(repaint.top, editor.bottom);
  EXPECT_GE(repaint.bottom, lower.top);
  EXPECT_GT(repaint.Width(), lower.Width() - 2);
  row->ShowSelector(false);
  ASSERT_EQ(row->GetColumnCount(), 1);
  EXPECT_EQ(row->GetPane(0, 0), row->GetTemplatePane());
  EXPECT_FALSE(row->IsSelectorShown());
  EXPECT_TRUE(outerRepaintAfterRowPaints().IsRectEmpty());
  row->ShowSelector(true);
  EXPECT_EQ(row->GetColumnCount(), 2);
  EXPECT_EQ(row->GetPane(0, 0), row->GetSelectorPane());
  EXPECT_EQ(row->GetColumnGap().left, KcDataTemplateWnd::kSelectorWidth);
}

TEST(DrawingSelectorTree, ReorderedLevelsAreSortedInTheScenesOrderWithoutNewEntries) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 300), nullptr, 0));
  auto* scene = new KcDrawing("Scene1");
  ASSERT_NE(scene->AddNewLevel(false), nullptr);
  ASSERT_NE(scene->AddNewLevel(false), nullptr);
  KcDrawingLevel* first = scene->GetLevelAt(0);
  KcDrawingLevel* second = scene->GetLevelAt(1);
  KcDrawingLevel* third = scene->GetLevelAt(2);
  {
    KcDrawingSelectorTree tree;
    ASSERT_TRUE(tree.Create(&host, AFX_IDW_PANE_FIRST, nullptr));
    tree.SetRoot(scene);
    tree.Fill();
    std::vector<HTREEITEM> before;
    ASSERT_EQ(LevelEntries(tree, scene, &before), (std::vector<KcDrawingLevel*>{first, second, third}));
    EXPECT_EQ(std::string(tree.GetItemObject(before[2])->GetText()), "Level3");

    // The third level moved to the front.
    third->AddRef();
    scene->RemoveLevel(third, false);
    ASSERT_TRUE(scene->InsertLevel(third, first, false));
    third->Release();
    {
      KcHintReorderLayouts hint(nullptr, scene);
      tree.OnUpdate(nullptr, HintLevelsReordered, &hint);
    }
    std::vector<HTREEITEM> after;
    EXPECT_EQ(LevelEntries(tree, scene, &after), (std::vector<KcDrawingLevel*>{third, first, second}));
    EXPECT_EQ(after, (std::vector<HTREEITEM>{before[2], before[0], before[1]}));
    // Each entry is named by its level's new position.
    EXPECT_EQ(std::string(tree.GetItemObject(after[0])->GetText()), "Level1");

    // The comparison: the levels' positions; levels that the scene given
    // does not hold compare equal.
    auto* loose = new KcDrawing("Loose");
    const auto compare = [&](HTREEITEM a, HTREEITEM b, KcDrawing* order) {
      return KcDrawingSelectorTree::CompareLevels(reinterpret_cast<LPARAM>(tree.GetItemObject(a)),
                                                  reinterpret_cast<LPARAM>(tree.GetItemObject(b)),
                                                  reinterpret_cast<LPARAM>(order));
    };
    EXPECT_LT(compare(after[0], after[1], scene), 0);
    EXPECT_GT(compare(after[2], after[0], scene), 0);
    EXPECT_EQ(compare(after[1], after[1], scene), 0);
    EXPECT_EQ(compare(after[0], after[2], loose), 0);
    loose->Release();
  }
  host.DestroyWindow();
  scene->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
