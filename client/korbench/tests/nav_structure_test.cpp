// The navigation-structure chart: its items' geometry and offsets in a
// world of the process, and the chart of saved worlds as korproj lists it.
#include <cairo.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/worldtree/nav_chart_listing.h"
#include "client/korbench/worldtree/nav_item_kinds.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "client/korbench/worldtree/nav_tool.h"
#include "client/korbench/worldtree/nav_tree_info.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/props/field.h"
#include "gpk/props/variable.h"
#include "gpk/props/property_context.h"
#include "gpk/props/field.h"
#include "gpk/props/variable.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::nav::ItemHeight;

TEST(NavItemGeometry, HeightsFollowTheRows) {
  struct Case {
    int parameters, columns;
    bool button;
    double height;
  };
  const double title = 1.0 / 6, gap = 5.0 / 72, row = 5.0 / 36, pitch = 1.0 / 24 + 5.0 / 36;
  for (const Case& c : std::vector<Case>{
           {0, 0, false, 0.5},
           // One row: 4/9 inch, raised to the least height.
           {1, 0, false, 0.5},
           {3, 0, false, title + gap + 2 * pitch + gap + row},
           {2, 3, false, title + gap + pitch + gap + row + gap + 2 * pitch + gap + row},
           {0, 5, true, title + gap + 4 * pitch + gap + row + 1.0 / 24},
       })
    EXPECT_NEAR(ItemHeight(c.parameters, c.columns, c.button), c.height, 1e-12)
        << c.parameters << " " << c.columns << " " << c.button;
}

// The chart of a new world, on a canvas of no window.
class NavChart : public korbench_test::ProjectFixture {
 protected:
  NavChart() : canvas(new KcGraphicCanvas(nullptr)) {
    canvas->SetViewWidth(960);
    canvas->SetViewHeight(720);
    const KcWPoint topLeft(0, 720);
    canvas->SetKorscopepoint(&topLeft);
    tree = new KcNavTree(canvas, document);
  }
  ~NavChart() override {
    tree->Release();
    canvas->Release();
  }
  std::string Chart() const { return korvane::nav::ListChart(tree, korvane::nav::InchesText); }

  KcGraphicCanvas* canvas;
  KcNavTree* tree;
};

TEST_F(NavChart, ANewWorldShowsTheGeneralLevelAndItsScene) {
  ASSERT_TRUE(made);
  ASSERT_TRUE(tree->Build(document));
  const std::string chart = Chart();
  EXPECT_EQ(chart.rfind("general General\t", 0), 0u) << chart;
  EXPECT_NE(chart.find("\n  row ViewerX param black at "), std::string::npos) << chart;
  EXPECT_NE(chart.find("\n  scene Scene1\t"), std::string::npos) << chart;
  // A scene without wormholes or data sets has no expand button.
  EXPECT_EQ(chart.find("closed"), std::string::npos) << chart;
  KcNavItem* scene = tree->GetRootItem()->GetFirstChild();
  ASSERT_NE(scene, nullptr);
  EXPECT_NEAR(scene->GetLayoutBox().height(), 0.5, 1e-12);
  EXPECT_NEAR(scene->GetLayoutBox().width(), 0.8, 1e-12);
}

// Moving one box moves every other box of the same layout record, and the
// record keeps the offset; an item's children move with it.
TEST_F(NavChart, OffsetsReachEveryBoxOfTheRecord) {
  ASSERT_TRUE(made);
  ASSERT_TRUE(tree->Build(document));
  KcNavItem* root = tree->GetRootItem();
  auto* first = root->GetFirstChild();
  ASSERT_NE(first, nullptr);
  KcNavItemInfo* record = first->GetItemInfo();
  ASSERT_NE(record, nullptr);
  auto* second = new KcNavSceneItem(tree, first->GetDrawing(), record);
  root->AddChild(second, false);
  second->Release();
  tree->Relayout();
  const KcWBox before = second->GetShownBox();
  first->SetOffset(KcWPoint(1.0, -0.5), true);
  EXPECT_DOUBLE_EQ(record->GetOffset().x, 1.0);
  EXPECT_DOUBLE_EQ(record->GetOffset().y, -0.5);
  EXPECT_DOUBLE_EQ(second->GetOffset().x, 1.0);
  EXPECT_NEAR(second->GetShownBox().left(), before.left() + 1.0, 1e-9);
  EXPECT_NEAR(second->GetShownBox().top(), before.top() - 0.5, 1e-9);

  // The body glyph went along: storing reads the same offset back.
  second->StoreOffset();
  EXPECT_NEAR(second->GetOffset().x, 1.0, 1e-6);
  EXPECT_NEAR(second->GetOffset().y, -0.5, 1e-6);

  // The root's offset moves its children's boxes; theirs stay relative.
  const KcWBox child = first->GetShownBox();
  root->SetOffset(KcWPoint(0.25, 0), false);
  EXPECT_NEAR(first->GetShownBox().left(), child.left() + 0.25, 1e-9);
  EXPECT_DOUBLE_EQ(first->GetOffset().x, 1.0);
}

// The chart finds its items' layout records through an index while it is
// built; a scene and a data set renamed after one chart was built are found
// by the next under their new names: no record is made twice, and the moved
// offsets come back.
TEST_F(NavChart, RecordsAreFoundAgainAfterTheirObjectsAreRenamed) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  ASSERT_NE(scene, nullptr);
  auto* data = new KcDataSetNode;
  data->SetName("Data1");
  scene->GetLevelAt(0)->AddNode(data);
  data->Release();
  ASSERT_TRUE(tree->Build(document));
  korvane::nav::OpenEveryItemOnce(tree);
  const std::string before = Chart();
  ASSERT_NE(before.find("\n    data Scene1.Data1\t"), std::string::npos) << before;
  KcNavTreeInfo* layout = document->GetNavTreeInfo();
  const INT_PTR records = layout->GetRecords().GetCount();
  KcNavItem* sceneItem = tree->GetRootItem()->GetFirstChild();
  ASSERT_NE(sceneItem, nullptr);
  KcNavItem* dataItem = sceneItem->GetFirstChild();
  ASSERT_NE(dataItem, nullptr);
  sceneItem->SetOffset(KcWPoint(0.5, 0), true);
  dataItem->SetOffset(KcWPoint(0.25, 0), true);
  KcNavItemInfo* sceneRecord = sceneItem->GetItemInfo();
  KcNavItemInfo* dataRecord = dataItem->GetItemInfo();

  ASSERT_TRUE(document->RenameNode(scene, "Plan"));
  data->SetName("Sales");
  auto* again = new KcNavTree(canvas, document);
  ASSERT_TRUE(again->Build(document));
  korvane::nav::OpenEveryItemOnce(again);
  const std::string after = korvane::nav::ListChart(again, korvane::nav::InchesText);
  EXPECT_NE(after.find("\n    data Plan.Sales\t"), std::string::npos) << after;
  EXPECT_EQ(layout->GetRecords().GetCount(), records) << "a record was made again";
  KcNavItem* renamedScene = again->GetRootItem()->GetFirstChild();
  ASSERT_NE(renamedScene, nullptr);
  ASSERT_NE(renamedScene->GetFirstChild(), nullptr);
  EXPECT_EQ(renamedScene->GetItemInfo(), sceneRecord);
  EXPECT_EQ(renamedScene->GetFirstChild()->GetItemInfo(), dataRecord);
  EXPECT_DOUBLE_EQ(renamedScene->GetOffset().x, 0.5);
  EXPECT_DOUBLE_EQ(renamedScene->GetFirstChild()->GetOffset().x, 0.25);
  again->Release();
}

// The hover's look-up answers as the walk does over a grid of points, also
// after a box moved since the boxes were listed and after an item closed.
TEST_F(NavChart, TheItemUnderAPointFollowsMovesAndLayouts) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  ASSERT_NE(scene, nullptr);
  for (const char* name : {"Data1", "Data2"}) {
    auto* data = new KcDataSetNode;
    data->SetName(name);
    scene->GetLevelAt(0)->AddNode(data);
    data->Release();
  }
  ASSERT_TRUE(tree->Build(document));
  korvane::nav::OpenEveryItemOnce(tree);
  auto sameAsTheWalk = [&](const char* when) {
    tree->UpdateCompositeBox();
    KcSBox area;
    canvas->Convert(tree->get_bbox(), area);
    int hits = 0;
    for (LONG y = area.top() - 20; y < area.bottom() + 20; y += 3)
      for (LONG x = area.left() - 20; x < area.right() + 20; x += 3) {
        const CPoint point(x, y);
        KcTLItem* walked = tree->PointToItem(point, nullptr);
        ASSERT_EQ(tree->ItemAt(point), walked) << when << " at " << x << "," << y;
        hits += walked != nullptr;
      }
    EXPECT_GT(hits, 0) << when;
  };
  sameAsTheWalk("built");
  KcNavItem* sceneItem = tree->GetRootItem()->GetFirstChild();
  ASSERT_NE(sceneItem, nullptr);
  KcNavItem* data = sceneItem->GetFirstChild();
  ASSERT_NE(data, nullptr);
  const KcWBox before = data->GetItemObj()->get_bbox();
  KcSPoint old;
  canvas->Convert(before.center(), old);
  EXPECT_EQ(tree->ItemAt(CPoint(old.x, old.y)), data);
  data->SetOffset(KcWPoint(3, -2), false);
  EXPECT_NE(tree->ItemAt(CPoint(old.x, old.y)), data) << "the box moved away";
  KcSPoint moved;
  canvas->Convert(data->GetItemObj()->get_bbox().center(), moved);
  EXPECT_EQ(tree->ItemAt(CPoint(moved.x, moved.y)), data);
  sameAsTheWalk("moved");
  ASSERT_TRUE(tree->CloseItem(sceneItem));
  EXPECT_NE(tree->ItemAt(CPoint(moved.x, moved.y)), data) << "closed";
  sameAsTheWalk("closed");
}

// Every item places and measures its glyphs in the chart's one placing
// context, whose display information context is made once for the chart
// (not once per text). Each title (10 points) and row text (8 points) is
// laid out there exactly as in a context of its own: nothing that one text
// leaves in the shared context (a font, a transform) reaches the next.
TEST_F(NavChart, ItemsPlaceTheirTextsInTheChartsOneContextAsInTheirOwn) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(document->InsertParameter(scene, "Speed", false), nullptr);
  ASSERT_NE(document->InsertParameter(scene, "ARatherLongerParameterNameThatWraps", false), nullptr);
  for (const char* name : {"Data1", "A rather longer data set name"}) {
    auto* data = new KcDataSetNode;
    data->SetName(name);
    scene->GetLevelAt(0)->AddNode(data);
    data->Release();
  }
  ASSERT_TRUE(tree->Build(document));
  korvane::nav::OpenEveryItemOnce(tree);
  KcPropertyContext* placing = &tree->GetPlacingContext();
  const HDC measuring = placing->GetAttribDC();
  ASSERT_NE(measuring, nullptr);

  std::vector<KcBoundedTextObj*> texts;
  for (KcTLItem* base = tree->FindFirst(); base != nullptr; base = tree->FindNext(base)) {
    auto* item = static_cast<KcNavItem*>(base);
    if (auto* title = dynamic_cast<KcBoundedTextObj*>(item->GetObj("ttl"))) texts.push_back(title);
    for (const TPtrList<KcNavTextBox>* rows : {&item->GetParameterBoxes(), &item->GetColumnBoxes()})
      for (POSITION position = rows->GetHeadPosition(); position != nullptr;)
        if (auto* text = dynamic_cast<KcBoundedTextObj*>(rows->GetNext(position)->GetGlyph("txt")))
          texts.push_back(text);
  }
  ASSERT_GE(texts.size(), 6u) << "the general level, the scene, two data sets and their rows";
  bool wrapped = false;
  for (KcBoundedTextObj* text : texts) {
    ASSERT_TRUE(text->IsLayoutValid()) << text->GetText().GetString();
    const KcTextLineList shared = text->GetLines();
    KcWBox sharedBox;
    text->GetTextBoxBorder(sharedBox);
    KcPropertyContext own;
    text->OnPropertiesBegin(&own);
    text->OnPropertiesComplete(&own);
    const KcTextLineList alone = text->GetLines();
    KcWBox aloneBox;
    text->GetTextBoxBorder(aloneBox);
    ASSERT_EQ(shared.size(), alone.size()) << text->GetText().GetString();
    wrapped = wrapped || shared.size() > 1;
    for (size_t line = 0; line < shared.size(); ++line) {
      EXPECT_EQ(shared[line].m_text, alone[line].m_text);
      EXPECT_EQ(shared[line].x, alone[line].x) << text->GetText().GetString();
      EXPECT_EQ(shared[line].y, alone[line].y) << text->GetText().GetString();
      EXPECT_EQ(shared[line].m_size.cx, alone[line].m_size.cx) << text->GetText().GetString();
      EXPECT_EQ(shared[line].m_size.cy, alone[line].m_size.cy) << text->GetText().GetString();
    }
    // The layout moved the boxes on from where their texts were placed;
    // the lines stay where they were measured.
    EXPECT_NEAR(sharedBox.width(), aloneBox.width(), 1e-9);
    EXPECT_NEAR(sharedBox.height(), aloneBox.height(), 1e-9);
  }
  EXPECT_TRUE(wrapped) << "the long name breaks into lines";
  // Laying out again keeps the same context and its information context.
  tree->Relayout();
  EXPECT_EQ(&tree->GetPlacingContext(), placing);
  EXPECT_EQ(tree->GetPlacingContext().GetAttribDC(), measuring);
}

// A box's title stands on one line of its title bar, whole ("RegionDetail"
// a little smaller than 10 points), or shortened with "..." when even 7
// points are too large.
TEST_F(NavChart, TitlesStandOnOneLineWholeOrShortened) {
  ASSERT_TRUE(made);
  KcDrawing* scene = document->CreateDrawing("RegionDetail");
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(document->AddDrawing(scene));
  scene->Release();
  const CString longest = "A data set name far longer than its box";
  auto* data = new KcDataSetNode;
  data->SetName(longest);
  scene->GetLevelAt(0)->AddNode(data);
  data->Release();
  ASSERT_TRUE(tree->Build(document));
  korvane::nav::OpenEveryItemOnce(tree);
  std::vector<std::string> titles;
  for (KcTLItem* base = tree->FindFirst(); base != nullptr; base = tree->FindNext(base)) {
    auto* title = dynamic_cast<KcBoundedTextObj*>(static_cast<KcNavItem*>(base)->GetObj("ttl"));
    if (title == nullptr) continue;
    EXPECT_EQ(title->GetLines().size(), 1u) << title->GetText().GetString();
    titles.push_back(std::string(title->GetText()));
  }
  EXPECT_NE(std::find(titles.begin(), titles.end(), "RegionDetail"), titles.end());
  const auto shortened = std::find_if(titles.begin(), titles.end(), [](const std::string& text) {
    return text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0;
  });
  ASSERT_NE(shortened, titles.end());
  EXPECT_EQ(std::string(longest).rfind(shortened->substr(0, shortened->size() - 3), 0), 0u) << *shortened;
}

// The chart's texts repeat a few names (every scene's data sets): each name
// is measured once at each size, the rest take the layout the chart's
// placing context kept.
TEST_F(NavChart, EachTextOfTheChartIsMeasuredOnceAtEachSize) {
  ASSERT_TRUE(made);
  KcDrawing* first = Scene("Scene1");
  ASSERT_NE(first, nullptr);
  KcDrawing* second = document->CreateDrawing("Scene2");
  document->AddDrawing(second);
  second->Release();
  for (KcDrawing* scene : {first, second}) {
    ASSERT_NE(document->InsertParameter(scene, "Speed", false), nullptr);
    for (const char* name : {"Data1", "Data2", "Data3"}) {
      auto* data = new KcDataSetNode;
      data->SetName(name);
      scene->GetLevelAt(0)->AddNode(data);
      data->Release();
    }
  }
  const uint64_t before = KcBoundedTextObj::LayoutsMeasured();
  ASSERT_TRUE(tree->Build(document));
  korvane::nav::OpenEveryItemOnce(tree);
  const uint64_t measured = KcBoundedTextObj::LayoutsMeasured() - before;
  std::set<std::string> distinct;
  size_t texts = 0;
  for (KcTLItem* base = tree->FindFirst(); base != nullptr; base = tree->FindNext(base)) {
    auto* item = static_cast<KcNavItem*>(base);
    if (auto* title = dynamic_cast<KcBoundedTextObj*>(item->GetObj("ttl"))) {
      ++texts;
      distinct.insert("title " + std::string(title->GetText()));
    }
    for (const TPtrList<KcNavTextBox>* rows : {&item->GetParameterBoxes(), &item->GetColumnBoxes()})
      for (POSITION position = rows->GetHeadPosition(); position != nullptr;) {
        KcNavTextBox* row = rows->GetNext(position);
        ++texts;
        distinct.insert(std::string(row->HasInputDot() ? "in " : "") + (row->HasOutputDot() ? "out " : "") +
                        std::string(row->GetName()));
      }
  }
  ASSERT_GE(texts, 12u) << "the general level, two scenes, six data sets and their rows";
  EXPECT_LT(distinct.size(), texts);
  EXPECT_EQ(measured, distinct.size());
}

// A row's glyphs are found by name in a table of a few buckets that its
// bounded object keeps, not in one sized for a whole world's glyphs.
TEST_F(NavChart, ARowKeepsItsGlyphsInATableOfItsOwnSize) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  ASSERT_NE(scene, nullptr);
  for (const char* name : {"Speed", "Region"}) ASSERT_NE(document->InsertParameter(scene, name, false), nullptr);
  ASSERT_TRUE(tree->Build(document));
  int rows = 0;
  for (KcTLItem* base = tree->FindFirst(); base != nullptr; base = tree->FindNext(base)) {
    auto* item = static_cast<KcNavItem*>(base);
    for (POSITION position = item->GetParameterBoxes().GetHeadPosition(); position != nullptr; ++rows) {
      KcNavTextBox* row = item->GetParameterBoxes().GetNext(position);
      ASSERT_NE(row->GetBoundedObj(), nullptr);
      const KcGlyphHDP* table = row->GetBoundedObj()->GetLookupTable();
      ASSERT_NE(table, nullptr);
      EXPECT_LE(table->GetHashTableSize(), 17u) << row->GetName().GetString();
      EXPECT_EQ(table->GetCount(), 3 + int(row->HasInputDot()) + int(row->HasOutputDot()));
      for (const char* glyph : {"tbbox", "txt", "TXT"}) EXPECT_NE(row->GetGlyph(glyph), nullptr) << glyph;
      EXPECT_EQ(row->GetInputDot() != nullptr, row->HasInputDot());
      EXPECT_EQ(row->GetOutputDot() != nullptr, row->HasOutputDot());
      EXPECT_EQ(row->GetGroup(), row->GetBoundedObj()->GetObject());
    }
  }
  EXPECT_GE(rows, 4) << "the general level's viewer rows and the scene's two";
}

// Whether a scene holds a wormhole or a data set, at any depth; a scene
// without nodes is answered without a walk.
TEST_F(NavChart, AScenesNavigationChildrenAreItsWormholesAndDataSetsAtAnyDepth) {
  ASSERT_TRUE(made);
  auto scene = [&](const char* name, const std::function<void(KcDrawingLevel*)>& fill) {
    KcDrawing* made = document->CreateDrawing(name);
    fill(made->GetLevelAt(0));
    return made;
  };
  auto data = [] {
    auto* node = new KcDataSetNode;
    node->SetName("Data1");
    return node;
  };
  std::vector<std::pair<KcDrawing*, bool>> cases = {
      {scene("Empty", [](KcDrawingLevel*) {}), false},
      {scene("Box", [](KcDrawingLevel* level) {
         auto* box = new KcRectangleNode;
         level->AddNode(box);
         box->Release();
       }),
       false},
      {scene("Data", [&](KcDrawingLevel* level) {
         KcDataSetNode* node = data();
         level->AddNode(node);
         node->Release();
       }),
       true},
      {scene("Grouped", [&](KcDrawingLevel* level) {
         auto* group = new KcCompositeNode;
         KcDataSetNode* node = data();
         ASSERT_TRUE(group->AddChild(node));
         node->Release();
         level->AddNode(group);
         group->Release();
       }),
       true},
      {scene("Wormhole", [&](KcDrawingLevel* level) {
         auto* wormhole = new KcWormholeNode(Scene("Scene1"));
         level->AddNode(wormhole);
         wormhole->Release();
       }),
       true},
  };
  EXPECT_FALSE(KcNavTree::HasNavChildren(nullptr));
  for (auto& [made, expected] : cases) {
    EXPECT_EQ(KcNavTree::HasNavChildren(made), expected) << made->GetName().GetString();
    made->Release();
  }
}

// A parameter that nothing passes a formula to is bound only by a value of
// its own: a default makes its row black, none leaves it red.
TEST_F(NavChart, AParameterWithoutAFormulaIsBoundOnlyByItsOwnValue) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(document->InsertParameter(scene, "Speed", false), nullptr);
  KcVariable* limit = document->InsertParameter(scene, "Limit", false);
  ASSERT_NE(limit, nullptr);
  KcField* value = KcField::CreateField(limit->GetDataType());
  ASSERT_TRUE(value->SetValue("10"));
  ASSERT_TRUE(limit->SetDefaultValue(value));
  ASSERT_TRUE(tree->Build(document));
  const std::string chart = Chart();
  EXPECT_NE(chart.find("row Speed param red at "), std::string::npos) << chart;
  EXPECT_NE(chart.find("row Limit param black at "), std::string::npos) << chart;
}

TEST_F(NavChart, RowsFollowTheParametersAndTheirLetterCase) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(document->InsertParameter(scene, "Speed", false), nullptr);
  ASSERT_TRUE(tree->Build(document));
  KcNavItem* item = tree->GetRootItem()->GetFirstChild();
  ASSERT_NE(item->FindParameterBox("Speed"), nullptr);
  // A row of a name already there, in any case, adds nothing.
  EXPECT_FALSE(item->AddParameterBox("SPEED"));
  EXPECT_EQ(item->GetParameterBoxes().GetCount(), 1);
  ASSERT_TRUE(document->EditParameterName(scene, scene->GetParameter("Speed"), "SPEED"));
  EXPECT_TRUE(item->RefreshParameters());
  ASSERT_EQ(item->GetParameterBoxes().GetCount(), 1);
  EXPECT_EQ(item->GetParameterBoxes().GetHead()->GetName(), "SPEED");
  EXPECT_FALSE(item->RefreshParameters());
  // The unlinked mark recolours the row.
  KcNavTextBox* row = item->GetParameterBoxes().GetHead();
  row->SetLinked(false);
  EXPECT_NE(Chart().find("row SPEED param red"), std::string::npos);
  row->SetLinked(true);
  EXPECT_NE(Chart().find("row SPEED param black"), std::string::npos);
}

// A link writes a lookup of the enclosing row's name into the nested
// parameter, undoably; a name that a formula cannot hold alone ("Order
// Date") is refused with a message that names it, and nothing changes.
TEST_F(NavChart, ALinkWritesALookupOfAPlainNameOnly) {
  ASSERT_TRUE(made);
  KcDrawing* main = Scene("Scene1");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(document->InsertParameter(main, "Speed", false), nullptr);
  auto* other = new KcDrawing("Other");
  auto* limit = new KcVariable("Limit", false, SFInt);
  other->AddParameter(limit);
  limit->Release();
  ASSERT_TRUE(document->AddDrawing(other));
  other->Release();
  auto* wormhole = new KcWormholeNode(other);
  wormhole->SetName("W");
  ASSERT_TRUE(main->GetLevelAt(0)->AddNode(wormhole));
  wormhole->Release();
  ASSERT_TRUE(tree->Build(document));
  KcPropertyBag* settings = wormhole->GetSettings();
  ASSERT_NE(settings, nullptr);
  auto text = [&]() {
    KcProperty* property = settings->FindProperty("Limit");
    return property != nullptr && property->GetValue() != nullptr ? std::string(property->GetValue()->GetText())
                                                                   : std::string();
  };
  auto* tool = new KcNavTool(nullptr, tree);
  EXPECT_FALSE(tool->LinkParameter(settings, "Limit", "Order Date"));
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_NE(answers.boxes[0].find("Order Date"), std::string::npos) << answers.boxes[0];
  EXPECT_EQ(text(), "");
  EXPECT_FALSE(tool->LinkParameter(settings, "NoSuchParameter", "Speed"));
  EXPECT_TRUE(tool->LinkParameter(settings, "Limit", "Speed"));
  EXPECT_EQ(text(), "=Speed");
  ASSERT_TRUE(History()->Undo(History()->FindUndoCommand(document->GetUndoMgr())));
  EXPECT_EQ(text(), "");
  tool->Release();
  for (const char* name : {"Speed", "_a1", "Région"}) EXPECT_TRUE(KcNavTool::IsPlainName(name)) << name;
  for (const char* name : {"", "Order Date", "1st", "a-b", "a.b"}) EXPECT_FALSE(KcNavTool::IsPlainName(name)) << name;
}

// ------------------------------------------------------- korproj structure

korvane::test::ProgramOutput Tool(const std::string& tool, const std::string& arguments) {
  return korvane::test::RunProgram("LSAN_OPTIONS=print_suppressions=0 " + std::string(KORVANE_OUTPUT_DIR) + "/" +
                                   tool + " " + arguments);
}

// The lines of the text that begin (after the indent) with the word.
std::vector<std::string> Lines(const std::string& text, const std::string& word) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, word.size(), word) == 0) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The sample's project with the scenes of the text in place of its own,
// saved in the folder as NAME/NAME.kpx; empty when it could not be made.
std::string MakeWorld(const std::string& folder, const std::string& name, const std::string& scenes) {
  const std::string base = folder + "/" + name;
  std::ofstream(base + ".txt") << scenes;
  if (Tool("kvscene", "build " + base + ".txt " + base + ".ksl").status != 0) return {};
  if (Tool("korproj", "orders " + base + "_sample").status != 0) return {};
  std::ofstream(base + ".kps") << "import-scenes " << base << ".ksl\ndelete-scene Scene1\ndelete-scene Customers\n";
  const std::string world = base + "/" + name + ".kpx";
  const auto made = Tool("korproj", "script " + base + ".kps " + base + "_sample/project/demo.kpx --save " + world);
  return made.status == 0 ? world : std::string();
}

// The Shop world: the sample's queries; Main with the parameter Speed, the
// wormhole W into Other passing Region "=Speed" and the data set Data1 on
// Orders; Other with the parameters Region and Limit.
std::string MakeShop(const std::string& folder) {
  return MakeWorld(folder, "Shop",
                   "scene Other\nparam Region\nparam Limit\nlevel\nnode 37 R\n"
                   "scene Main\nparam Speed\nlevel\nnode 64 W Other\npass W Region =Speed\n"
                   "node 1200 Data1\nlink Data1 Orders\n");
}

class NavStructure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = std::string(std::getenv("TMP")) + "/nav_structure_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    s_folder = pattern;
    s_shop = MakeShop(s_folder);
    s_loop = MakeWorld(s_folder, "Loop", "scene Loop\nparam Depth\nlevel\nnode 64 Back Loop\npass Back Depth =Depth+1\n");
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    if (!s_folder.empty()) std::filesystem::remove_all(s_folder, ignored);
  }

  static inline std::string s_folder, s_shop, s_loop;
};

TEST_F(NavStructure, TheShopChartNestsTheWormholeAndTheDataSet) {
  ASSERT_FALSE(s_shop.empty());
  const auto structure = Tool("korproj", "structure " + s_shop);
  ASSERT_EQ(structure.status, 0) << structure.text;
  const std::string& chart = structure.text;
  std::vector<std::string> items;
  for (const char* kind : {"general ", "scene ", "wormhole ", "data "})
    for (const std::string& line : Lines(chart, kind)) items.push_back(line.substr(0, line.find('\t')));
  EXPECT_EQ(items, (std::vector<std::string>{"general General", "  scene Main", "  scene Other",
                                             "    wormhole Main.W (Other)", "    data Main.Data1"}))
      << chart;
  // Main is open (it has a wormhole and a data set), Other has no button.
  EXPECT_NE(chart.find("  scene Main\t"), std::string::npos);
  EXPECT_NE(Lines(chart, "scene Main")[0].find("\topen "), std::string::npos) << chart;
  EXPECT_EQ(Lines(chart, "scene Other")[0].find("\topen "), std::string::npos) << chart;
  // Region is fed by Main's Speed; Speed and Limit have no value of their
  // own and nothing passes one.
  const auto rows = Lines(chart, "row ");
  auto row = [&](const std::string& start) {
    for (const std::string& line : rows)
      if (line.find("row " + start) != std::string::npos) return line;
    return std::string();
  };
  EXPECT_NE(row("Speed param red at ").find(" out "), std::string::npos) << chart;
  EXPECT_NE(row("Region param black at ").find(" in "), std::string::npos) << chart;
  EXPECT_NE(row("Limit param red at ").find(" in "), std::string::npos) << chart;
  for (const char* column : {"OrderId", "Customer", "Amount"})
    EXPECT_NE(row(std::string(column) + " column black at "), "") << column << "\n" << chart;
  EXPECT_EQ(Lines(chart, "link "), std::vector<std::string>{"      link Main.Speed -> Main.W.Region"}) << chart;
}

// A wormhole into its own scene opens one level per opening: the listing
// ends, with the repeated wormhole left closed.
TEST_F(NavStructure, AWormholeIntoItsOwnSceneStopsAfterOneLevel) {
  ASSERT_FALSE(s_loop.empty());
  const auto structure = Tool("korproj", "structure " + s_loop);
  ASSERT_EQ(structure.status, 0) << structure.text;
  const auto wormholes = Lines(structure.text, "wormhole ");
  ASSERT_EQ(wormholes.size(), 1u) << structure.text;
  EXPECT_EQ(wormholes[0].substr(0, wormholes[0].find('\t')), "    wormhole Loop.Back (Loop)");
  EXPECT_NE(wormholes[0].find("\tclosed "), std::string::npos) << structure.text;
  EXPECT_EQ(Lines(structure.text, "link "),
            std::vector<std::string>{"      link Loop.Depth -> Loop.Back.Depth"})
      << structure.text;
}

// -------------------------------------------------------------- the studio

// The point "X,Y" after the word in the line.
bool PointAfter(const std::string& line, const std::string& word, int& x, int& y) {
  const size_t at = line.find(word);
  return at != std::string::npos && std::sscanf(line.c_str() + at + word.size(), "%d,%d", &x, &y) == 2;
}

// The box "L,T,R,B" after the tab of an item's line.
bool BoxOf(const std::string& line, int& left, int& top, int& right, int& bottom) {
  const size_t tab = line.find('\t');
  return tab != std::string::npos &&
         std::sscanf(line.c_str() + tab + 1, "%d,%d,%d,%d", &left, &top, &right, &bottom) == 4;
}

class NavStructureStudio : public korvane::test::StudioScriptTest {
 public:
  korvane::test::StudioRun Run(const std::string& script, const std::string& arguments) {
    return RunStudio(script, arguments);
  }
};

// The world frame charts the world; a dragged box stays where it was put,
// as a workspace change that Undo takes back.
TEST_F(NavStructureStudio, TheFrameChartsTheWorldAndKeepsMovedBoxes) {
  const std::string shop = MakeShop(folder);
  ASSERT_FALSE(shop.empty());
  const auto first = RunStudio("command 47110\n"   // 0
                               "dump windows\n"    // 1
                               "dump tree view\n"  // 2
                               "command 47039\n"   // 3
                               "dump tree view\n"  // 4: no chart while the code shows
                               "command 47038\n"   // 5
                               "dump tree view\n"  // 6
                               "command 57648\n"   // 7: a second window
                               "dump windows\n",   // 8
                               shop);
  const std::vector<std::string> sections = korvane::test::Sections(first.output);
  ASSERT_EQ(sections.size(), 9u) << first.output;
  EXPECT_NE(sections[8].find("\"World : Shop.kpx:1\""), std::string::npos) << sections[8];
  EXPECT_NE(sections[8].find("\"World : Shop.kpx:2\""), std::string::npos) << sections[8];
  EXPECT_NE(sections[1].find(" KcWorldFrame #"), std::string::npos) << sections[1];
  EXPECT_NE(sections[1].find("\"World : Shop.kpx\""), std::string::npos) << sections[1];
  EXPECT_NE(sections[1].find(" KcStructureView #"), std::string::npos) << sections[1];
  EXPECT_EQ(sections[2].rfind("general General\t", 0), 0u) << sections[2];
  EXPECT_NE(sections[2].find("\n  scene Other\t"), std::string::npos) << sections[2];
  EXPECT_EQ(sections[4], "failed: no structure view\n") << first.output;
  EXPECT_EQ(sections[6], sections[2]);
  const auto other = Lines(sections[2], "scene Other");
  ASSERT_EQ(other.size(), 1u) << sections[2];
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(BoxOf(other[0], left, top, right, bottom)) << other[0];
  // Pressed on the body's right edge, beside the parameter rows.
  const int x = right - 3, y = (top + bottom) / 2;
  const std::string drag = "drag view " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 100) +
                           " " + std::to_string(y) + "\n";
  const auto second = RunStudio("command 47110\n"   // 0
                                + drag +             // 1
                                "dump tree view\n"  // 2
                                "dump world\n"      // 3
                                "dump undo\n"       // 4
                                "key view Ctrl+Z\n" // 5
                                "dump tree view\n"  // 6
                                + drag +             // 7: moved again and saved
                                "command 57603\n",  // 8
                                shop);
  const std::vector<std::string> moves = korvane::test::Sections(second.output);
  ASSERT_EQ(moves.size(), 9u) << second.output;
  const auto moved = Lines(moves[2], "scene Other");
  ASSERT_EQ(moved.size(), 1u) << moves[2];
  int movedLeft = 0, movedTop = 0, movedRight = 0, movedBottom = 0;
  ASSERT_TRUE(BoxOf(moved[0], movedLeft, movedTop, movedRight, movedBottom)) << moved[0];
  EXPECT_NEAR(movedLeft, left + 100, 1) << moves[2];
  EXPECT_NEAR(movedTop, top, 1) << moves[2];
  EXPECT_NE(moves[3].find("modified 0"), std::string::npos) << moves[3];
  EXPECT_EQ(moves[4].rfind("undo Move\n", 0), 0u) << moves[4];
  EXPECT_EQ(moves[6], sections[2]) << second.output;

  // Moved again and saved, the box keeps its place in the next run, also after
  // the scene was renamed (to a name that keeps its place in the name
  // order) and the world saved again.
  const auto fourth = RunStudio("command 47110\ndump tree view\n", shop);
  const auto kept = Lines(fourth.output, "scene Other");
  ASSERT_EQ(kept.size(), 1u) << fourth.output;
  EXPECT_EQ(kept[0], moved[0]) << fourth.output;
  const std::string rename = folder + "/rename.kps";
  std::ofstream(rename) << "rename-scene Other Outside\nsave\n";
  ASSERT_EQ(Tool("korproj", "script " + rename + " " + shop).status, 0);
  const auto fifth = RunStudio("command 47110\ndump tree view\n", shop);
  const auto renamed = Lines(fifth.output, "scene Outside");
  ASSERT_EQ(renamed.size(), 1u) << fifth.output;
  int renamedLeft = 0, renamedTop = 0, renamedRight = 0, renamedBottom = 0;
  ASSERT_TRUE(BoxOf(renamed[0], renamedLeft, renamedTop, renamedRight, renamedBottom)) << renamed[0];
  EXPECT_NEAR(renamedLeft, movedLeft, 1) << fifth.output;
  EXPECT_NEAR(renamedTop, movedTop, 1) << fifth.output;
}

// The centre of the row's text box in the item (by path) of the chart.
bool RowPoint(const std::string& chart, const std::string& item, const std::string& row, int& x, int& y) {
  std::istringstream in(chart);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('\t')));
    std::string kind, path;
    words >> kind >> path;
    if (kind == "row" && inside && path == row) return PointAfter(line, " at ", x, y);
    if (kind != "row" && kind != "link") inside = path == item;
  }
  return false;
}

// Two clicks on rows bind the nested parameter to the enclosing row, as an
// undoable change of the world; rows out of scope or the same row are
// refused with a message that says why.
// The script lines that open Main and scroll the chart up so that the
// nested rows show, and the chart listing after them; empty on failure.
std::pair<std::string, std::string> OpenMain(NavStructureStudio& test, const std::string& shop) {
  const auto closed = test.Run("command 47110\ndump tree view\n", shop);
  const auto main = Lines(closed.output, "scene Main");
  int bx = 0, by = 0;
  if (main.size() != 1 || !PointAfter(main[0], "closed ", bx, by)) return {};
  const std::string open =
      "click view " + std::to_string(bx) + " " + std::to_string(by) + "\nkey view Down\nkey view Down\n";
  const auto opened = test.Run("command 47110\n" + open + "dump tree view\n", shop);
  const std::vector<std::string> sections = korvane::test::Sections(opened.output);
  if (sections.size() != 5u) return {};
  return {open, sections[4]};
}

TEST_F(NavStructureStudio, TwoClicksLinkANestedParameter) {
  const std::string shop = MakeShop(folder);
  ASSERT_FALSE(shop.empty());
  const auto [open, chart] = OpenMain(*this, shop);
  ASSERT_FALSE(chart.empty());
  auto click = [&](const std::string& item, const std::string& row) {
    int x = 0, y = 0;
    EXPECT_TRUE(RowPoint(chart, item, row, x, y)) << item << "." << row << "\n" << chart;
    return "click view " + std::to_string(x) + " " + std::to_string(y) + "\n";
  };
  const std::string speed = click("Main", "Speed");
  const std::string limit = click("Main.W", "Limit");
  const std::string region = click("Other", "Region");

  // Speed onto Other's Region: out of scope; Speed twice: the same row.
  const auto refused = RunStudio("command 47110\n" + open + speed + region + speed + speed, shop);
  const std::vector<std::string> answers = korvane::test::Sections(refused.output);
  ASSERT_EQ(answers.size(), 8u) << refused.output;
  EXPECT_NE(answers[5].find("message No link can be made to this parameter or column because it is not in scope.\n"),
            std::string::npos)
      << refused.output;
  EXPECT_NE(answers[7].find("message No link can be made to the same parameter or column.\n"), std::string::npos)
      << refused.output;

  // Undone before saving, no link is left.
  const auto undone = RunStudio("command 47110\n" + open + speed + limit + "key view Ctrl+Z\ncommand 57603\n", shop);
  EXPECT_EQ(korvane::test::Sections(undone.output).size(), 8u) << undone.output;
  auto links = [&]() {
    const auto structure = Tool("korproj", "structure " + shop);
    EXPECT_EQ(structure.status, 0) << structure.text;
    std::vector<std::string> found;
    for (const std::string& line : Lines(structure.text, "link ")) found.push_back(line.substr(line.find("link ")));
    return found;
  };
  EXPECT_EQ(links(), std::vector<std::string>{"link Main.Speed -> Main.W.Region"});

  // Linked and saved, the nested parameter takes the enclosing one's value.
  const auto linked = RunStudio("command 47110\n" + open + speed + limit + "dump undo\ncommand 57603\n", shop);
  const std::vector<std::string> steps = korvane::test::Sections(linked.output);
  ASSERT_EQ(steps.size(), 8u) << linked.output;
  EXPECT_EQ(steps[6].find("message "), std::string::npos) << linked.output;
  EXPECT_EQ(steps[6].rfind("undo Edit Binding\n", 0), 0u) << linked.output;
  EXPECT_EQ(links(), (std::vector<std::string>{"link Main.Speed -> Main.W.Region", "link Main.Speed -> Main.W.Limit"}));
}

// An item's context menu: Position Automatically puts a dragged box back
// as one undoable "Move"; a data set's Open Query opens its query's frame.
TEST_F(NavStructureStudio, TheContextMenusPlaceBoxesAndOpenQueries) {
  const std::string shop = MakeShop(folder);
  ASSERT_FALSE(shop.empty());
  const auto [open, chart] = OpenMain(*this, shop);
  ASSERT_FALSE(chart.empty());
  int left = 0, top = 0, right = 0, bottom = 0;
  const auto other = Lines(chart, "scene Other");
  ASSERT_EQ(other.size(), 1u) << chart;
  ASSERT_TRUE(BoxOf(other[0], left, top, right, bottom));
  const int x = (left + right) / 2, y = top + 5;
  const auto data = Lines(chart, "data Main.Data1");
  ASSERT_EQ(data.size(), 1u) << chart;
  int dl = 0, dt = 0, dr = 0, db = 0;
  ASSERT_TRUE(BoxOf(data[0], dl, dt, dr, db));
  const auto run = Run("command 47110\n" + open + "drag view " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(x + 100) + " " + std::to_string(y) + "\nrclick view " +
                           std::to_string(x + 100) + " " + std::to_string(y) +
                           "\nmenu Position Automatically\ndump tree view\ndump undo\nrclick view " +
                           std::to_string((dl + dr) / 2) + " " + std::to_string(dt + 5) +
                           "\nmenu Open Query\ndump windows\n",
                       shop);
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  ASSERT_EQ(sections.size(), 12u) << run.output;
  EXPECT_EQ(Lines(sections[7], "scene Other"), other) << run.output;
  EXPECT_EQ(sections[8].rfind("undo Move\nundo Move\n", 0), 0u) << sections[8];
  EXPECT_NE(sections[11].find(" KcDataFrame #"), std::string::npos) << sections[11];
  EXPECT_NE(sections[11].find("\"Query : Shop.Orders\""), std::string::npos) << sections[11];
}

// A press on a box (its body, beside the rows) selects it; a press on
// empty space clears the selection, and a rubber band from there selects
// every box it touches, the first in the chart's order with the focus.
TEST_F(NavStructureStudio, ABandSelectsTheBoxesItTouchesAndEmptySpaceClearsTheSelection) {
  const std::string shop = MakeShop(folder);
  ASSERT_FALSE(shop.empty());
  const auto closed = Run("command 47110\ndump tree view\n", shop);
  const auto main = Lines(closed.output, "scene Main");
  const auto other = Lines(closed.output, "scene Other");
  ASSERT_EQ(main.size(), 1u) << closed.output;
  ASSERT_EQ(other.size(), 1u) << closed.output;
  int ml = 0, mt = 0, mr = 0, mb = 0, ol = 0, ot = 0, orr = 0, ob = 0;
  ASSERT_TRUE(BoxOf(main[0], ml, mt, mr, mb));
  ASSERT_TRUE(BoxOf(other[0], ol, ot, orr, ob));
  const int left = std::min(ml, ol), right = std::max(mr, orr);
  const int top = std::min(mt, ot), bottom = std::max(mb, ob);
  ASSERT_GT(left, 8) << closed.output;
  const auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  const auto run = Run("command 47110\n"                                                     // 0
                       "click view " + at(orr - 3, (ot + ob) / 2) + "\n"                    // 1
                       "dump tree view selected\n"                                           // 2
                       "click view " + at(left - 6, bottom + 2) + "\n"                       // 3
                       "dump tree view selected\n"                                           // 4
                       "drag view " + at(left - 4, top - 3) + " " + at(right + 4, bottom + 3) + "\n"  // 5
                       "dump tree view selected\n",                                          // 6
                       shop);
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  ASSERT_EQ(sections.size(), 7u) << run.output;
  EXPECT_EQ(sections[2], "selected Other focus\nok\n") << run.output;
  EXPECT_EQ(sections[4], "ok\n") << run.output;
  const std::string first = ml <= ol ? "Main" : "Other";
  EXPECT_NE(sections[6].find("selected Main"), std::string::npos) << sections[6];
  EXPECT_NE(sections[6].find("selected Other"), std::string::npos) << sections[6];
  EXPECT_EQ(sections[6].find("General"), std::string::npos) << sections[6];
  EXPECT_EQ(sections[6].find(" focus"), sections[6].find("selected Main") + 13) << sections[6];
}

// The item menu inserts a parameter into the box's scene and deletes the
// scene, each an undoable change of the world.
TEST_F(NavStructureStudio, TheItemMenuInsertsAParameterAndDeletesTheScene) {
  const std::string shop = MakeShop(folder);
  ASSERT_FALSE(shop.empty());
  const auto closed = Run("command 47110\ndump tree view\n", shop);
  const auto other = Lines(closed.output, "scene Other");
  ASSERT_EQ(other.size(), 1u) << closed.output;
  int ol = 0, ot = 0, orr = 0, ob = 0;
  ASSERT_TRUE(BoxOf(other[0], ol, ot, orr, ob));
  const std::string on = std::to_string(orr - 3) + " " + std::to_string((ot + ob) / 2);
  const auto run = Run("command 47110\n"                 // 0
                       "rclick view " + on + "\n"        // 1
                       "menu Insert Parameter...\n"      // 2
                       "dump tree view\n"                // 3
                       "dump undo\n"                     // 4
                       "rclick view " + on + "\n"        // 5
                       "menu Delete\n"                   // 6
                       "dump tree view\n"                // 7
                       "key view Ctrl+Z\n"               // 8
                       "dump tree view\n",               // 9
                       shop);
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  ASSERT_EQ(sections.size(), 10u) << run.output;
  EXPECT_EQ(Lines(sections[3], "row Param1 param").size(), 1u) << sections[3];
  EXPECT_EQ(Lines(closed.output, "row Param1 param").size(), 0u) << closed.output;
  EXPECT_EQ(sections[4].rfind("undo ", 0), 0u) << sections[4];
  EXPECT_EQ(Lines(sections[7], "scene Other").size(), 0u) << sections[7];
  EXPECT_EQ(Lines(sections[9], "scene Other").size(), 1u) << sections[9];
}

// Copy on a scene's item puts the scene on the clipboard and Paste on the
// general level adds it to the world as a new scene; Cut takes the scene
// away once copied; each is one undoable step.
TEST_F(NavStructureStudio, TheItemMenuCopiesCutsAndPastesScenes) {
  const std::string shop = MakeShop(folder);
  ASSERT_FALSE(shop.empty());
  const auto closed = Run("command 47110\ndump tree view\n", shop);
  const auto other = Lines(closed.output, "scene Other");
  const auto general = Lines(closed.output, "general General");
  ASSERT_EQ(other.size(), 1u) << closed.output;
  ASSERT_EQ(general.size(), 1u) << closed.output;
  auto at = [](const std::string& line) {
    int l = 0, t = 0, r = 0, b = 0;
    EXPECT_TRUE(BoxOf(line, l, t, r, b)) << line;
    return std::to_string(r - 3) + " " + std::to_string((t + b) / 2);
  };
  const std::string onOther = at(other[0]);
  const std::string onGeneral = at(general[0]);
  const auto pasted = Run("command 47110\n"                    // 0
                          "rclick view " + onOther + "\n"      // 1
                          "menu Copy\n"                        // 2
                          "rclick view " + onGeneral + "\n"    // 3
                          "menu Paste\n"                       // 4
                          "dump tree view\n"                   // 5
                          "key view Ctrl+Z\n"                  // 6
                          "dump tree view\n",                  // 7
                          shop);
  std::vector<std::string> sections = korvane::test::Sections(pasted.output);
  ASSERT_EQ(sections.size(), 8u) << pasted.output;
  EXPECT_EQ(Lines(closed.output, "scene ").size(), 2u) << closed.output;
  EXPECT_EQ(Lines(sections[5], "scene ").size(), 3u) << sections[5];
  EXPECT_EQ(Lines(sections[7], "scene ").size(), 2u) << sections[7];

  const auto cut = Run("command 47110\n"                       // 0
                       "rclick view " + onOther + "\n"         // 1
                       "menu Cut\n"                            // 2
                       "dump tree view\n"                      // 3
                       "key view Ctrl+Z\n"                     // 4
                       "dump tree view\n",                     // 5
                       shop);
  sections = korvane::test::Sections(cut.output);
  ASSERT_EQ(sections.size(), 6u) << cut.output;
  EXPECT_EQ(Lines(sections[3], "scene Other").size(), 0u) << sections[3];
  EXPECT_EQ(Lines(sections[5], "scene Other").size(), 1u) << sections[5];
}

// Change destination on a wormhole's item asks for the scene in the wormhole
// dialog, as one undoable step: the item then shows the new destination
// and its parameters; Undo leads it back.
TEST_F(NavStructureStudio, TheItemMenuChangesAWormholesDestinationUndoably) {
  const std::string shop = MakeShop(folder);
  ASSERT_FALSE(shop.empty());
  const auto [open, chart] = OpenMain(*this, shop);
  ASSERT_FALSE(chart.empty());
  const auto wormhole = Lines(chart, "wormhole Main.W (Other)");
  ASSERT_EQ(wormhole.size(), 1u) << chart;
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(BoxOf(wormhole[0], l, t, r, b)) << wormhole[0];
  const std::string on = std::to_string(r - 3) + " " + std::to_string((t + b) / 2);
  const auto run = Run("command 47110\n" + open +                 // 0-3
                           "rclick view " + on + "\n"             // 4
                           "menu Change Destination...\n"         // 5
                           "select dialog/#7202 Main\n"           // 6
                           "key dialog Return\n"                  // 7
                           "dump tree view\n"                     // 8
                           "dump undo\n"                          // 9
                           "key view Ctrl+Z\n"                    // 10
                           "dump tree view\n",                    // 11
                       shop);
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  ASSERT_EQ(sections.size(), 12u) << run.output;
  EXPECT_EQ(Lines(sections[8], "wormhole Main.W (Main)").size(), 1u) << sections[8];
  EXPECT_EQ(Lines(sections[8], "wormhole Main.W (Other)").size(), 0u) << sections[8];
  EXPECT_EQ(sections[9].rfind("undo ", 0), 0u) << sections[9];
  EXPECT_EQ(Lines(sections[11], "wormhole Main.W (Other)").size(), 1u) << sections[11];
}

// A new scene joins the chart without building it again: Main stays open
// and keeps its nested items.
TEST_F(NavStructureStudio, ANewSceneJoinsTheChartAndOpenItemsStayOpen) {
  const std::string shop = MakeShop(folder);
  ASSERT_FALSE(shop.empty());
  const auto [open, chart] = OpenMain(*this, shop);
  ASSERT_FALSE(chart.empty());
  const auto run = Run("command 47110\n" + open + "command 47527\nkey dialog Return\ncommand 47110\ndump tree view\n",
                       shop);
  const std::vector<std::string> sections = korvane::test::Sections(run.output);
  ASSERT_EQ(sections.size(), 8u) << run.output;
  const std::string& after = sections[7];
  EXPECT_EQ(Lines(after, "scene Scene1").size(), 1u) << after;
  const auto main = Lines(after, "scene Main");
  ASSERT_EQ(main.size(), 1u) << after;
  EXPECT_NE(main[0].find("\topen "), std::string::npos) << after;
  EXPECT_EQ(Lines(after, "wormhole Main.W").size(), 1u) << after;
  EXPECT_EQ(Lines(after, "scene ").size(), 3u) << after;
}

// On an X server: the studio's main window is on the screen while the world
// frame opens, and the structure view's picture shows the chart's boxes
// where the listing puts them: the general level's dark title bar and blue
// body on the view's grey.
TEST_F(NavStructureStudio, OnAnXServerTheFrameDrawsTheChart) {
  const std::string shop = MakeShop(folder);
  ASSERT_FALSE(shop.empty());
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 990));
  const std::string png = folder + "/s.png";
  const std::string scriptPath = folder + "/screen.txt";
  std::ofstream(scriptPath) << "command 47110\nwait-idle 1\ndump tree view\npng view " << png << "\n";
  const std::string command = "exec env KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp DISPLAY=" +
                              screen.display() + " KORVANE_HEADLESS=0 " + std::string(KORVANE_OUTPUT_DIR) +
                              "/korbench --size 900x700 --script " + scriptPath + " " + shop + " >" + folder +
                              "/screen.out 2>" + folder + "/screen.err";
  const korvane::test::StudioScreenRun run = korvane::test::RunStudioOnScreen(
      command, "DISPLAY=" + screen.display() + " xdotool search --name '^Shop.kpx - Korvane Studio$' 2>/dev/null");
  screen.Stop();
  EXPECT_FALSE(run.search.empty());
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  std::ifstream in(folder + "/screen.out");
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto general = Lines(output, "general General");
  ASSERT_EQ(general.size(), 1u) << output;
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(BoxOf(general[0], left, top, right, bottom)) << general[0];
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  auto channels = [&](int x, int y) {
    const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return std::vector<int>{int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
  };
  // Down the box's right side, below the title: the body's blue; beside
  // the box: the view's grey; along the title bar: dark.
  int body = 0, beside = 0, title = 0;
  const int rows = bottom - top - 30;
  for (int y = top + 20; y < bottom - 10; ++y) {
    const std::vector<int> in = channels(right - 4, y), out = channels(right + 12, y);
    body += in[2] > 160 && in[0] < 100;
    beside += out[0] == out[2] && out[0] > 150;
  }
  for (int x = left + 2; x < right - 2; ++x) {
    const std::vector<int> bar = channels(x, top + 3);
    title += bar[0] < 80 && bar[1] < 80 && bar[2] < 80;
  }
  cairo_surface_destroy(picture);
  EXPECT_GT(body, rows * 9 / 10) << left << "," << top << "," << right << "," << bottom;
  EXPECT_GT(beside, rows * 9 / 10);
  EXPECT_GT(title, (right - left - 4) * 9 / 10);
}

}  // namespace KORVANE_FILE_NAMESPACE
