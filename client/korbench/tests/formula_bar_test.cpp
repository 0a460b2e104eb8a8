// The formula bar where a script cannot look: a restore that activates
// several scene frames in a row fills the picker once, for the last level,
// and a selection asked for meanwhile is kept for it; the picker tree
// follows an object whose descriptions changed (hint 3) without listing
// the others again; a number format goes into a formula in double quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/design/command.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/propsheet/number_format_drop_list.h"
#include "client/korbench/propsheet/property_bag_combo_box_tree.h"
#include "client/korbench/propsheet/property_value_editor.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/formula_bar.h"
#include "client/korbench/tests/test_object.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/user/message_queue.h"

namespace KORVANE_FILE_NAMESPACE {


// A world of `scenes` scenes of `nodes` rectangles each (R<scene>_<n>), and
// a frame holding a formula bar.
class FormulaBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetStudioCommandMgr()->AddCommand(nullptr);
    m_document = new KcProjectDoc;
    m_document->SetTitle("Bars");
    m_document->OnNewDocument();
    for (int scene = 2; scene <= kScenes; ++scene) m_document->InsertNewDrawing(CString(), false);
    int scene = 0;
    for (POSITION position = m_document->GetDrawings().GetHeadPosition(); position != nullptr; ++scene) {
      KcDrawingLevel* level = m_document->GetDrawings().GetNext(position)->GetLevelAt(0);
      m_levels.push_back(level);
      for (int index = 0; index < kNodes; ++index) {
        auto* node = new KcRectangleNode;
        CString name;
        name.Format("R%d_%d", scene, index);
        node->SetName(name);
        level->AddNode(node);
        node->Release();
      }
    }
    m_frame = new CFrameWnd;
    ASSERT_TRUE(m_frame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600)));
    m_bar = new KcFormulaBar;
    ASSERT_TRUE(m_bar->Create(m_frame, 36888));
    korvane::DispatchPendingMessages();
  }
  void TearDown() override {
    m_bar->SetLevel(nullptr, nullptr);
    m_frame->DestroyWindow();
    delete m_bar;
    delete m_document;
    GetStudioCommandMgr()->AddCommand(nullptr);
  }
  // The names of the picker's roots in order.
  std::vector<std::string> Roots() {
    std::vector<std::string> names;
    CTreeCtrl* tree = m_bar->GetPicker().GetTreeCtrl();
    for (HTREEITEM item = tree->GetRootItem(); item != nullptr; item = tree->GetNextSiblingItem(item))
      names.emplace_back(tree->GetItemText(item).GetString());
    return names;
  }

  static constexpr int kScenes = 6;
  static constexpr int kNodes = 20;
  KcProjectDoc* m_document = nullptr;
  std::vector<KcDrawingLevel*> m_levels;
  CFrameWnd* m_frame = nullptr;
  KcFormulaBar* m_bar = nullptr;
};

TEST_F(FormulaBarTest, ARestoreOfManyFramesFillsThePickerOnceForTheLastLevel) {
  // Each restored frame makes its level the current one in turn.
  for (KcDrawingLevel* level : m_levels) m_bar->SetLevel(m_document, level);
  EXPECT_TRUE(m_bar->IsPickerPending());
  EXPECT_EQ(m_bar->GetPicker().GetFillCount(), 0);
  // The selection the last frame's view announces waits for the fill.
  KcDrawingLevel* last = m_levels.back();
  auto* picked = static_cast<KcDrawingNode*>(last->GetChildren().GetAt(last->GetChildren().FindIndex(7)));
  KcHintObjectSelChange selected(picked);
  m_bar->OnUpdate(nullptr, HintInspectorObjectChanged, &selected);
  EXPECT_EQ(m_bar->GetPicker().GetFillCount(), 0);
  // The first idle pass fills it, once.
  m_bar->OnUpdateCmdUI(m_frame, FALSE);
  m_bar->OnUpdateCmdUI(m_frame, FALSE);
  EXPECT_FALSE(m_bar->IsPickerPending());
  EXPECT_EQ(m_bar->GetPicker().GetFillCount(), 1);
  const std::vector<std::string> roots = Roots();
  ASSERT_EQ(roots.size(), static_cast<size_t>(kNodes + 1));
  EXPECT_EQ(roots[1], "R5_0");
  EXPECT_EQ(roots.back(), "R5_19");
  CString shown;
  m_bar->GetPicker().GetWindowText(shown);
  EXPECT_EQ(std::string(shown.Left(5)), "R5_7.") << shown;
  EXPECT_EQ(m_bar->GetSelectionBroadcasts(), 0);
}

TEST_F(FormulaBarTest, ALevelShownAgainAfterAnIdlePassIsFilledAgainOnlyThen) {
  m_bar->SetLevel(m_document, m_levels[0]);
  m_bar->OnUpdateCmdUI(m_frame, FALSE);
  m_bar->SetLevel(m_document, m_levels[1]);
  m_bar->SetLevel(m_document, m_levels[0]);
  m_bar->OnUpdateCmdUI(m_frame, FALSE);
  EXPECT_EQ(m_bar->GetPicker().GetFillCount(), 2);
  EXPECT_EQ(Roots()[1], "R0_0");
  // No level: nothing waits, the picker is empty.
  m_bar->SetLevel(nullptr, nullptr);
  EXPECT_FALSE(m_bar->IsPickerPending());
  EXPECT_EQ(m_bar->GetPicker().GetItemTotal(), 0);
  EXPECT_EQ(m_bar->GetMode(), KcFormulaBar::InactiveMode);
}

TEST_F(FormulaBarTest, HintThreeGivesAChangedObjectsItemsItsNewDescriptionsWithoutARefill) {
  KcDrawingLevel* level = m_levels[0];
  m_bar->SetLevel(m_document, level);
  m_bar->EnsurePicker();
  auto* node = static_cast<KcDrawingNode*>(level->GetChildren().GetAt(level->GetChildren().FindIndex(3)));
  ASSERT_TRUE(m_bar->GetPicker().SelectProperty(node, "Width"));
  // The node builds its descriptions anew (as a change of its kind does).
  node->FreePropertyInfos();
  KcPropertyInfoDLP* fresh = node->GetPropertyInfos();
  ASSERT_NE(fresh, nullptr);
  KcHintCodeChange change(level, node);
  m_bar->OnUpdate(nullptr, HintCodeChanged, &change);
  EXPECT_EQ(m_bar->GetPicker().GetFillCount(), 1);
  KcPropertyInfo* shown = m_bar->GetPicker().GetSelectedItemInfo();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown, fresh->FindInfo(CString("Width")));
  KcPropertyInterface* entry = m_bar->GetValueEditor().GetPropertyInterfaces().FindByOwner(node);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetPropertyInfos().GetHead(), fresh->GetHead());
}

TEST_F(FormulaBarTest, QueryModeDropsTheLevelAndTabMovesNothing) {
  m_bar->SetLevel(m_document, m_levels[0]);
  m_bar->EnsurePicker();
  auto* query = new KcQuery("Orders");
  m_bar->SetQueryContext(m_document, query);
  EXPECT_EQ(m_bar->GetMode(), KcFormulaBar::QueryMode);
  EXPECT_EQ(m_bar->GetLevel(), nullptr);
  EXPECT_EQ(m_bar->GetPicker().GetItemTotal(), 0);
  m_bar->GetQueryEdit().SetFocus();
  EXPECT_FALSE(m_bar->MoveFocus());
  m_bar->SetQueryContext(nullptr, nullptr);
  EXPECT_EQ(m_bar->GetMode(), KcFormulaBar::InactiveMode);
  query->Release();
}

// The query of a listed data set is watched once the picker is filled: a
// change of it lists the level again (a rename made without a hint shows
// only then); a query that leaves the document, or a level no longer
// shown, is let go.
TEST_F(FormulaBarTest, TheQueryOfAListedLinkIsWatchedAndItsChangeListsTheLevelAgain) {
  KcDrawingLevel* level = m_levels[0];
  auto* query = new KcQuery("Orders");
  query->SetSql("SELECT 1 AS Amount");
  query->SetSqlMode(true);
  ASSERT_TRUE(m_document->AddQuery(query));
  query->Release();  // the document's
  auto* data = new KcDataSetNode;
  data->SetName("Data1");
  auto* link = new KcQueryLinkNode;
  data->SetDataLink(link);
  link->Release();
  ASSERT_TRUE(level->AddNode(data));
  data->SetQuery(query);
  data->Release();

  m_bar->SetLevel(m_document, level);
  EXPECT_TRUE(m_bar->GetObservedQueries().empty());  // filled when needed
  m_bar->EnsurePicker();
  ASSERT_EQ(m_bar->GetObservedQueries(), std::vector<KcQuery*>{query});
  auto* first = static_cast<KcDrawingNode*>(level->GetChildren().GetHead());
  first->SetName("Renamed");
  EXPECT_EQ(Roots()[1], "R0_0");
  query->NotifyChanged(nullptr, true, false);
  EXPECT_EQ(m_bar->GetPicker().GetFillCount(), 2);
  EXPECT_EQ(Roots()[1], "Renamed");
  // Listed again, still watched once.
  EXPECT_EQ(m_bar->GetObservedQueries().size(), 1u);

  // Another level: the query is let go.
  m_bar->SetLevel(m_document, m_levels[1]);
  EXPECT_TRUE(m_bar->GetObservedQueries().empty());
  query->NotifyChanged(nullptr, true, false);
  EXPECT_EQ(m_bar->GetPicker().GetFillCount(), 2);

  // Back, then the query leaves the document.
  m_bar->SetLevel(m_document, level);
  m_bar->EnsurePicker();
  ASSERT_EQ(m_bar->GetObservedQueries().size(), 1u);
  query->AddRef();
  ASSERT_TRUE(m_document->RemoveQuery(query));
  EXPECT_TRUE(m_bar->GetObservedQueries().empty());
  const int fills = m_bar->GetPicker().GetFillCount();
  query->NotifyChanged(nullptr, true, false);
  EXPECT_EQ(m_bar->GetPicker().GetFillCount(), fills);
  query->Release();
}

// A picker on its own, over interfaces of the test class.
class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_frame->Create(nullptr, "picker", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(m_picker.Create(m_frame, 7400, WS_CHILD | WS_VISIBLE));
    for (const char* name : {"A", "B", "C"}) {
      m_objects.push_back(new korbench_test::TestObject(18075, name));
      auto* entry = new KcPropertyInterface(name, m_objects.back());
      KcPropertyInfoDLP infos;
      m_objects.back()->FillPropertyInfos(&infos);
      entry->AddPropertyInfos(infos);
      m_interfaces.AddTail(entry);
    }
    ASSERT_TRUE(m_picker.Fill(m_interfaces));
  }
  void TearDown() override {
    m_picker.Empty();
    m_interfaces.DeleteAll();
    for (KcPropertyBag* object : m_objects) object->Release();
    m_frame->DestroyWindow();
  }

  CFrameWnd* m_frame = new CFrameWnd;
  KcFormulaComboBoxTree m_picker;
  std::vector<KcPropertyBag*> m_objects;
  KcPropertyInterfaceDLP m_interfaces;
};

TEST_F(PickerTest, RootsHoldTheirShownPropertiesAndGroupsHoldTheirMembers) {
  // Per object: the root, Visible, Width, Name, Fill with its three
  // members, ToolTipText, Caption, Location, Vertices, Percent.
  EXPECT_EQ(m_picker.GetItemTotal(), 3 * 13);
  EXPECT_TRUE(m_picker.SelectProperty(m_objects[1], "Fill.Color"));
  CString shown;
  m_picker.GetWindowText(shown);
  EXPECT_EQ(shown, "B.Fill.Color");
  KcPropertyBag* object = nullptr;
  KcPropertyInfo* info = nullptr;
  ASSERT_TRUE(m_picker.GetSelectedProperty(object, info));
  EXPECT_EQ(object, m_objects[1]);
  EXPECT_EQ(info->GetPathName(), "Fill.Color");
  object->Release();
  info->Release();
  // The group's own item is no property; the first dispatch property of
  // an object is Visible (Name has none).
  EXPECT_TRUE(m_picker.SelectProperty(m_objects[1], "Fill"));
  EXPECT_FALSE(m_picker.IsPropertySelected());
  EXPECT_TRUE(m_picker.SelectObject(m_objects[2], true));
  m_picker.GetWindowText(shown);
  EXPECT_EQ(shown, "C.Visible");
}

TEST_F(PickerTest, AnObjectWhoseDescriptionsChangedIsListedAgainInItsPlace) {
  ASSERT_TRUE(m_picker.SelectProperty(m_objects[1], "Caption"));
  HTREEITEM before = m_picker.FindRootByObject(m_objects[1]);
  // New descriptions of the same shape: the items stay and take them.
  KcPropertyInterface* entry = m_interfaces.Find("B");
  KcPropertyInfoDLP same;
  m_objects[1]->FillPropertyInfos(&same);
  entry->SetPropertyInfos(same);
  ASSERT_TRUE(m_picker.RefreshObject(m_objects[1]));
  EXPECT_EQ(m_picker.FindRootByObject(m_objects[1]), before);
  KcPropertyInfo* info = m_picker.GetSelectedItemInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info, same.FindInfo(CString("Caption")));
  // One description fewer: B is listed again between A and C, the picked
  // property still picked.
  KcPropertyInfoDLP fewer;
  for (POSITION position = same.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* description = same.GetNext(position);
    if (description->GetName() != "Width") fewer.AddTail(description);
  }
  entry->SetPropertyInfos(fewer);
  ASSERT_TRUE(m_picker.RefreshObject(m_objects[1]));
  EXPECT_EQ(m_picker.GetItemTotal(), 3 * 13 - 1);
  CTreeCtrl* tree = m_picker.GetTreeCtrl();
  HTREEITEM b = tree->GetNextSiblingItem(tree->GetRootItem());
  EXPECT_EQ(tree->GetItemText(b), "B");
  EXPECT_EQ(m_picker.FindRootByObject(m_objects[1]), b);
  CString shown;
  m_picker.GetWindowText(shown);
  EXPECT_EQ(shown, "B.Caption");
  // A rename changes the root's text in place.
  entry->SetName("Bee");
  ASSERT_TRUE(m_picker.RenameObject(m_objects[1]));
  m_picker.GetWindowText(shown);
  EXPECT_EQ(shown, "Bee.Caption");
  m_picker.RemoveObject(m_objects[1]);
  EXPECT_EQ(m_picker.GetItemTotal(), 2 * 13);
  EXPECT_EQ(m_picker.FindRootByObject(m_objects[1]), nullptr);
}

TEST(FormulaBarNumberFormat, TheFormatGoesInDoubleQuotesInPlaceOfTheSelection) {
  struct Case {
    const char* text;
    int start;
    int end;
    const char* format;
    const char* result;
    int insertedEnd;
  };
  const std::vector<Case> cases = {
      {"", 0, -1, "0.00", "\"0.00\"", 6},
      {"=FormatNum(, x)", 11, 11, "0", "=FormatNum(\"0\", x)", 14},
      {"=abc", 1, 4, "#,##0", "=\"#,##0\"", 8},
      // A format of two lines outside quotes joins them with NewLine.
      {"=", 1, 1, "a\nb", "=\"a\" + NewLine + \"b\"", 20},
  };
  for (const Case& c : cases) {
    int insertedEnd = 0;
    EXPECT_EQ(KcPropertyValueEditor::InsertFormatText(c.text, c.start, c.end, c.format, insertedEnd), c.result)
        << c.text;
    EXPECT_EQ(insertedEnd, c.insertedEnd) << c.text;
  }
}

TEST(FormulaBarNumberFormat, TheDropListOffersTheTemplatesThenMoreFormats) {
  CStringArray entries;
  CNumberFormatDropList::GetEntries(entries);
  ASSERT_GE(entries.GetSize(), 3);
  EXPECT_EQ(entries[0], "0");
  EXPECT_EQ(entries[1], "0.00");
  EXPECT_EQ(entries[entries.GetSize() - 1], "More Formats...");
  for (int index = 0; index < entries.GetSize(); ++index) EXPECT_NE(entries[index], "General");
}

}  // namespace KORVANE_FILE_NAMESPACE
