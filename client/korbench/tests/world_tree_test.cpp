// The world tree of the studio's main frame: a project's branch with its
// categories and connections, the connection hints (a new query's
// connection, a removed one, the matching of descriptors), and the
// insert-image command that offers a new image to the scene of the design
// view it is given.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/factories/insert_image_factories.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "sqlmodel/query_param.h"
#include "axl/functions/exec_res.h"
#include "axl/functions/value_map_res.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "gpk/objects/shape_outline.h"
#include "gpk/objects/stock_data.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/worldtree/connection_item.h"
#include "client/korbench/worldtree/world_tree_item.h"
#include "client/korbench/worldtree/world_tree.h"
#include "common/dblink/conn_info.h"
#include "axl/world/viewpoint.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/variable.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/menu.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;

class WorldTreeTest : public korbench_test::ProjectFixture {
 protected:
  WorldTreeTest() : app("korbench_tests") {}
  void SetUp() override {
    ASSERT_TRUE(made);
    ASSERT_TRUE(app.CreateMainFrame());
    tree = GetStudioWorldTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->GetSafeHwnd(), nullptr);
  }

  KcDbConnInfoODBC* AddConnection(const char* name, const char* dsn, const char* user) {
    auto* connection = new KcDbConnInfoODBC;
    connection->SetName(name);
    connection->SetDSN(dsn);
    connection->SetUserName(user);
    EXPECT_TRUE(document->AddConnInfo(connection));
    return connection;
  }
  // What the project's load tells every window.
  void Loaded() { document->UpdateAllViewsAndFrames(nullptr, HintDocumentLoaded, document); }
  // The texts of the item's children, as the tree shows them.
  std::vector<std::string> Children(HTREEITEM parent) const {
    std::vector<std::string> texts;
    for (HTREEITEM child = tree->GetChildItem(parent); child != nullptr; child = tree->GetNextSiblingItem(child))
      texts.emplace_back(tree->GetItemText(child));
    return texts;
  }
  std::vector<std::string> Connections() const { return Children(tree->FindConnectionsCategory(document)); }
  KcConnectionItem* ConnectionItem(const char* text) const {
    HTREEITEM connections = tree->FindConnectionsCategory(document);
    for (HTREEITEM child = tree->GetChildItem(connections); child != nullptr; child = tree->GetNextSiblingItem(child))
      if (tree->GetItemText(child) == text) return dynamic_cast<KcConnectionItem*>(tree->GetWorldTreeItem(child));
    return nullptr;
  }

  // Workbooks of new queries; they outlive the studio, which knows the
  // last one used.
  KcWorkbook archive;
  KcWorkbook sales;
  KcKorbenchApp app;
  KcWorldTree* tree = nullptr;
};

TEST_F(WorldTreeTest, ALoadedWorldShowsItsBranchAndANewQuerysConnection) {
  AddConnection("Sales", "KorSys", "ann");
  AddConnection("Stock", "KorStock", "");
  Loaded();
  HTREEITEM world = tree->FindItem(document);
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(tree->GetItemText(world), "World1");
  EXPECT_EQ(tree->GetSelectedDocument(), document) << "the loaded world is selected";
  EXPECT_EQ(Children(world), (std::vector<std::string>{"General", "Scenes", "Queries"}));
  EXPECT_EQ(Children(tree->FindCategory(KcNodeCategoryItem::CategoryGeneral, world, false)),
            (std::vector<std::string>{"Connections", "Parameters", "Colour maps", "Colour sequences", "Images",
                                      "Viewer classes"}));
  EXPECT_EQ(Connections(), (std::vector<std::string>{"Sales (KorSys - ann)", "Stock (KorStock)"}));
  const UINT items = tree->GetCount();
  Loaded();
  EXPECT_EQ(tree->GetCount(), items) << "a second load hint builds no second branch";

  // A connection the project gained without a hint shows once a new query
  // uses it; a query on a connection shown already adds no item.
  AddConnection("Archive", "KorArchive", "");
  archive.SetDataSource("KorArchive");
  KcQuery* query = document->InsertQuery(CString(), &archive, KcInsertQueryCmd::TypedSql, true);
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->GetConnectionName(), "Archive");
  EXPECT_EQ(Connections(), (std::vector<std::string>{"Archive (KorArchive)", "Sales (KorSys - ann)", "Stock (KorStock)"}));
  KcConnectionItem* item = ConnectionItem("Archive (KorArchive)");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsProjectOwned());
  EXPECT_EQ(item->GetConnInfo(), document->GetConnInfo("Archive"));
  EXPECT_EQ(item->GetResourceId(), KcConnectionItem::kDisconnectedId);
  EXPECT_EQ(item->GetQuery(), query);
  sales.SetDataSource("KorSys");
  ASSERT_NE(document->InsertQuery(CString(), &sales, KcInsertQueryCmd::TypedSql, true), nullptr);
  EXPECT_EQ(Connections().size(), 3u);

  // The project's close takes the branch away.
  document->UpdateAllViewsAndFrames(nullptr, HintProjectClosing, document);
  EXPECT_EQ(tree->FindItem(document), nullptr);
  EXPECT_EQ(tree->GetCount(), 0u);
}

TEST_F(WorldTreeTest, ARemovedConnectionStaysUntilAnAddedOneOfItsSourceTakesItsPlace) {
  KcDbConnInfoODBC* sales = AddConnection("Sales", "KorSys", "ann");
  Loaded();
  KcHintRemoveConnection removed(document, sales);
  document->UpdateAllViewsAndFrames(nullptr, HintConnectionRemoved, &removed);
  document->RemoveConnInfo(sales);
  delete sales;
  KcConnectionItem* kept = ConnectionItem("Sales (KorSys - ann)");
  ASSERT_NE(kept, nullptr) << "the item stays with a copy of the descriptor";
  EXPECT_FALSE(kept->IsProjectOwned());

  // Each added descriptor: a project-owned item of the text, found again
  // or new. The data source compares with case, the user without.
  struct Case {
    const char* name;
    const char* dsn;
    const char* user;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"Other", "korsys", "", {"Other (korsys)", "Sales (KorSys - ann)"}},
      {"Bob", "KorSys", "bob", {"Bob (KorSys - bob)", "Other (korsys)", "Sales (KorSys - ann)"}},
      {"Sales2", "KorSys", "ANN", {"Bob (KorSys - bob)", "Other (korsys)", "Sales2 (KorSys - ANN)"}},
  };
  for (const Case& c : cases) {
    KcDbConnInfoODBC* added = AddConnection(c.name, c.dsn, c.user);
    KcHintAddConnection hint(document, added, nullptr);
    tree->OnUpdate(nullptr, HintConnectionAdded, &hint);
    EXPECT_EQ(Connections(), c.shown) << c.name;
    KcConnectionItem* item = nullptr;
    for (const std::string& text : c.shown)
      if (text.rfind(std::string(c.name) + " (", 0) == 0) item = ConnectionItem(text.c_str());
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_TRUE(item->IsProjectOwned()) << c.name;
    EXPECT_EQ(item->GetConnInfo(), added) << c.name;
  }
  // A hint without a descriptor, or for a world without a branch, changes
  // nothing.
  KcHintAddConnection empty(document, nullptr, nullptr);
  tree->OnUpdate(nullptr, HintConnectionAdded, &empty);
  KcProjectDoc other;
  KcDbConnInfoODBC loose;
  loose.SetDSN("Elsewhere");
  KcHintAddConnection elsewhere(&other, &loose, nullptr);
  tree->OnUpdate(nullptr, HintConnectionAdded, &elsewhere);
  EXPECT_EQ(Connections().size(), 3u);
}

// ------------------------------------------------------- inserting an image

// A 1 by 1 pixel bitmap file (24 bits) and a 1 by 1 pixel GIF89a file.
const unsigned char kBitmap[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                                 0,   0,   1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4,  0, 0, 0, 0, 0,
                                 0,   0,   0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 255, 0};
const unsigned char kGif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
                              '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};

class InsertImageTest : public WorldTreeTest {
 protected:
  std::string WriteFile(const std::string& name, const unsigned char* bytes, size_t size) {
    const std::string path = folder.Path() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return path;
  }
  static DialogAnswer Choose(const std::string& path) {
    return DialogAnswer{{DialogControlValue::Text(edt1, path)}, IDOK};
  }
  KcDrawingLevel* Level() const { return Scene("Scene1")->GetLevelAt(0); }
  int NodeCount() const { return static_cast<int>(Level()->GetChildren().GetCount()); }

  korvane::test::ScopedTestFolder folder;
};

TEST_F(InsertImageTest, ANewImageIsOfferedToTheViewsSceneAndShownByTheNodeOfItsKind) {
  Loaded();
  const std::string bitmap = WriteFile("Logo.bmp", kBitmap, sizeof(kBitmap));
  const std::string gif = WriteFile("Spin.gif", kGif, sizeof(kGif));
  const int before = NodeCount();

  // No: the image only; Yes: an image node naming it.
  answers.dialogAnswers = {Choose(bitmap)};
  answers.boxButtons = {IDNO};
  ASSERT_NE(document->InsertStockImageForView(Level(), nullptr, nullptr), nullptr);
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], "The image 'Logo' was added to the world. Do you want to add it to the scene 'Scene1' as well?");
  EXPECT_EQ(NodeCount(), before);
  answers.dialogAnswers = {Choose(bitmap)};
  answers.boxButtons = {IDYES};
  KcStockImage* logo = document->InsertStockImageForView(Level(), nullptr, nullptr);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->GetName(), "Logo1");
  ASSERT_EQ(NodeCount(), before + 1);
  auto* image = dynamic_cast<KcImageNode*>(Level()->GetChildren().GetTail());
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->IsPictureFound()) << "the node's picture is the new image";
  EXPECT_FALSE(IsAnimatedGIFImage(logo));

  // A GIF89a picture: an animated-GIF control.
  answers.dialogAnswers = {Choose(gif)};
  answers.boxButtons = {IDYES};
  KcStockImage* spin = document->InsertStockImageForView(Level(), nullptr, nullptr);
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(IsAnimatedGIFImage(spin));
  ASSERT_EQ(NodeCount(), before + 2);
  EXPECT_NE(dynamic_cast<KcControlNode*>(Level()->GetChildren().GetTail()), nullptr);

  // No view, or a tree whose selection is not this world: no question.
  answers.boxes.clear();
  answers.dialogAnswers = {Choose(bitmap)};
  ASSERT_NE(document->InsertStockImageForView(nullptr, nullptr, nullptr), nullptr);
  // (The new image's item would take the selection: the world leaves the
  // tree instead.)
  tree->RemoveDocument(document);
  answers.dialogAnswers = {Choose(bitmap)};
  ASSERT_NE(document->InsertStockImageForView(Level(), nullptr, nullptr), nullptr);
  EXPECT_TRUE(answers.boxes.empty());
  EXPECT_EQ(NodeCount(), before + 2);
}

TEST(InsertImageFactories, EachMakesTheNodeOfTheImageItNamesAndClonesToAPlainFactory) {
  KcInsertImageNodeFactory images("Logo");
  KcDrawingNode* node = images.CreateNode(nullptr, nullptr);
  auto* image = dynamic_cast<KcImageNode*>(node);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetName(), "Image");
  KcShapeNodeFactory* clone = images.Clone();
  EXPECT_EQ(dynamic_cast<KcInsertImageNodeFactory*>(clone), nullptr);
  EXPECT_NE(dynamic_cast<KcImageNodeFactory*>(clone), nullptr);
  delete clone;
  node->Release();

  KcInsertAnimatedGIFNodeFactory gifs("Spin");
  node = gifs.CreateNode(nullptr, nullptr);
  EXPECT_NE(dynamic_cast<KcControlNode*>(node), nullptr);
  if (node != nullptr) node->Release();
  EXPECT_FALSE(IsAnimatedGIFImage(nullptr));
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// A label longer than the control's text buffer (260 bytes) is cut at a
// character boundary, never inside a UTF-8 sequence.
TEST_F(WorldTreeTest, ALongLabelIsCutAtACharacterBoundary) {
  const std::string name = std::string(258, 'a') + "\xC3\xB6";
  AddConnection(name.c_str(), "D", "");
  Loaded();
  const std::vector<std::string> shown = Connections();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front(), std::string(258, 'a'));
}

// Help over the tree: an item's label or icon names the item's topic (the
// help base plus its resource number), anywhere else the tree's own.
TEST_F(WorldTreeTest, HelpAtAPointNamesTheItemsTopicElseTheTrees) {
  AddConnection("Sales", "KorSys", "ann");
  Loaded();
  HTREEITEM world = tree->FindItem(document);
  ASSERT_NE(world, nullptr);
  CRect label;
  ASSERT_TRUE(tree->GetItemRect(world, &label, TRUE));
  auto helpAt = [this](int x, int y) {
    return static_cast<DWORD>(tree->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(x, y)));
  };
  EXPECT_EQ(helpAt(label.left + 2, label.CenterPoint().y), 0x20000u + 105u);
  // The icon, left of the label.
  EXPECT_EQ(helpAt(label.left - 8, label.CenterPoint().y), 0x20000u + 105u);
  // Right of the label, and below every item.
  EXPECT_EQ(helpAt(label.right + 40, label.CenterPoint().y), 0x20000u + 17133u);
  CRect client;
  tree->GetClientRect(&client);
  EXPECT_EQ(helpAt(5, client.bottom - 2), 0x20000u + 17133u);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// The drop target's effect rules, its hit test (the nearest item that takes
// the kind) and the hover expansion after one still hover period.
// A drag within 9 pixels of the tree's top scrolls it one line up, within
// 10 of its bottom one line down; further in nothing scrolls.
TEST_F(WorldTreeTest, ADragNearTheTopOrBottomScrollsOneLine) {
  Loaded();
  HTREEITEM world = tree->FindItem(document);
  for (HTREEITEM item = world; item != nullptr; item = tree->GetNextItem(item, TVGN_NEXTVISIBLE))
    tree->Expand(item, TVE_EXPAND);
  // A few lines high, so that the branch overflows.
  tree->SetWindowPos(nullptr, 0, 0, 200, 80, SWP_NOMOVE | SWP_NOZORDER);
  CRect client;
  tree->GetClientRect(&client);
  KcWorldTreeDropTarget* drop = tree->GetDropTarget();
  auto line = [&] {
    int index = 0;
    for (HTREEITEM item = world; item != nullptr && item != tree->GetFirstVisibleItem();
         item = tree->GetNextItem(item, TVGN_NEXTVISIBLE))
      ++index;
    return index;
  };
  struct Case {
    int y;
    int lines;  // the first visible line moves by
  };
  const Case cases[] = {
      {client.bottom - 10, 1}, {client.bottom - 10, 1}, {client.bottom - 11, 0}, {client.top + 10, 0},
      {client.top + 9, -1},    {client.top, -1},
  };
  for (const Case& entry : cases) {
    const int before = line();
    EXPECT_EQ(drop->OnDragScroll(tree, 0, CPoint(50, entry.y)), DROPEFFECT_NONE);
    EXPECT_EQ(line() - before, entry.lines) << "at y " << entry.y;
  }
}

TEST_F(WorldTreeTest, DropsFollowTheEffectRulesAndHoveringExpandsAnItem) {
  Loaded();
  HTREEITEM world = tree->FindItem(document);
  HTREEITEM scenes = tree->FindCategory(KcNodeCategoryItem::CategoryScenes, world, false);
  ASSERT_NE(scenes, nullptr);
  HTREEITEM scene = tree->GetChildItem(scenes);
  ASSERT_NE(scene, nullptr);
  KcWorldTreeDropTarget* drop = tree->GetDropTarget();
  drop->SetKind(ClipboardScenes);
  struct Case {
    HTREEITEM source;
    HTREEITEM target;
    DWORD keys;
    DROPEFFECT effect;
  };
  const Case cases[] = {
      {world, scene, 0, DROPEFFECT_COPY},              // 1: the source lies above the target
      {scene, scene, MK_CONTROL, DROPEFFECT_MOVE},     // 2: onto itself
      {scene, scenes, MK_CONTROL, DROPEFFECT_COPY},    // 3: Ctrl copies
      {nullptr, scenes, MK_SHIFT, DROPEFFECT_MOVE},    // 3: Shift moves
      {scene, scenes, 0, DROPEFFECT_MOVE},             // 4: within its project
      {nullptr, scenes, 0, DROPEFFECT_COPY},           // 5: from elsewhere
  };
  for (const Case& entry : cases) {
    drop->SetSourceItem(entry.source);
    drop->SetKeyState(entry.keys);
    EXPECT_EQ(drop->GetDropEffect(entry.target, entry.target, nullptr), entry.effect)
        << tree->GetItemText(entry.target) << " keys " << entry.keys;
  }
  drop->SetSourceItem(nullptr);

  // A scene dropped on a scene lands in Scenes; nothing takes shapes there.
  tree->SelectAndShow(scene);
  CRect rect;
  ASSERT_TRUE(tree->GetItemRect(scene, &rect, TRUE));
  HTREEITEM hit = nullptr;
  HTREEITEM target = nullptr;
  HTREEITEM before = nullptr;
  ASSERT_TRUE(drop->HitTestDropTarget(rect.CenterPoint(), &hit, &target, &before));
  EXPECT_EQ(hit, scene);
  EXPECT_EQ(target, scenes);
  drop->SetKind(ClipboardShapes);
  EXPECT_FALSE(drop->HitTestDropTarget(rect.CenterPoint(), &hit, &target, &before));
  drop->SetKind(0);

  // Hovering: a collapsed item expands only after the cursor rested on it
  // for one tick.
  tree->Expand(scenes, TVE_COLLAPSE);
  ASSERT_TRUE(tree->GetItemRect(scenes, &rect, TRUE));
  CPoint on = rect.CenterPoint();
  tree->ClientToScreen(&on);
  tree->OnHoverTick(CPoint(on.x + 200, on.y + 200));
  tree->OnHoverTick(on);
  EXPECT_EQ(tree->GetItemState(scenes, TVIS_EXPANDED) & TVIS_EXPANDED, 0u) << "moved on: no expansion";
  tree->OnHoverTick(on);
  EXPECT_NE(tree->GetItemState(scenes, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// The first word of a clipboard block (0 for none) and the block's bytes
// after it as an archive read by `read`.
template <class Read>
WORD ReadBlock(HGLOBAL block, Read read) {
  if (block == nullptr) return 0;
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  const SIZE_T size = GlobalSize(block);
  WORD kind = 0;
  std::memcpy(&kind, bytes, sizeof kind);
  CMemFile file(const_cast<BYTE*>(bytes) + sizeof kind, static_cast<UINT>(size - sizeof kind));
  CArchive ar(&file, CArchive::load);
  read(kind, ar);
  ar.Close();
  GlobalUnlock(block);
  GlobalFree(block);
  return kind;
}

// Every copyable item of a new world's branch writes the record of its
// kind, read back whole; the items' icons come at 16, 32 and 48 pixels; the
// world item's object is the world.
TEST_F(WorldTreeTest, EachItemWritesItsClipboardRecordAndHasIconsInThreeSizes) {
  Loaded();
  HTREEITEM world = tree->FindItem(document);
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(tree->GetItemObject(world), static_cast<CObject*>(document));
  std::map<std::string, WORD> kinds;
  std::map<std::string, std::string> names;
  std::vector<HTREEITEM> pending{world};
  while (!pending.empty()) {
    HTREEITEM item = pending.back();
    pending.pop_back();
    for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child))
      pending.push_back(child);
    const KcWorldTreeItem* object = tree->GetWorldTreeItem(item);
    if (object == nullptr || !object->CanCopy()) continue;
    std::string read;
    const WORD kind = ReadBlock(object->MakeClipboardBlock(), [&read](WORD recordKind, CArchive& ar) {
      if (recordKind == ClipboardLevels) {
        KcDrawingLevelDLP levels;
        levels.Serialize(ar);
        if (levels.GetCount() == 1) read = levels.GetHead()->GetName();
      } else if (recordKind == ClipboardViewpoints) {
        KcViewpointDLP viewpoints;
        viewpoints.Serialize(ar);
        if (viewpoints.GetCount() == 1) read = viewpoints.GetHead()->GetName();
      } else if (recordKind == ClipboardParameters) {
        KcVariableDLP parameters;
        parameters.Serialize(ar);
        if (parameters.GetCount() == 1) read = parameters.GetHead()->GetName();
      }
    });
    kinds[std::string(tree->GetItemText(item))] = kind;
    names[std::string(tree->GetItemText(item))] = read;
  }
  EXPECT_EQ(kinds["Scene1"], ClipboardScenes);
  EXPECT_EQ(kinds["Level1"], ClipboardLevels);
  EXPECT_EQ(names["Level1"], "Level1");
  EXPECT_EQ(kinds["Default"], ClipboardViewpoints);
  EXPECT_EQ(names["Default"], "Default");
  EXPECT_EQ(kinds["ViewerX"], ClipboardParameters);
  EXPECT_EQ(names["ViewerX"], "ViewerX");
  // A world takes its own kinds, not levels, shapes or viewpoints.
  for (int kind : {1041, 1044, 1046, 1104, 1105, 1106, 1107})
    EXPECT_TRUE(KcWorldTreeItem::IsWorldKind(static_cast<WORD>(kind))) << kind;
  for (int kind : {1042, 1043, 1045, 1048}) EXPECT_FALSE(KcWorldTreeItem::IsWorldKind(static_cast<WORD>(kind))) << kind;

  // Icons: the world's at each size.
  const KcWorldTreeItem* item = tree->GetWorldTreeItem(world);
  const auto width = [](HICON icon) {
    ICONINFO info{};
    BITMAP bitmap{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    GetObject(info.hbmColor, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return static_cast<int>(bitmap.bmWidth);
  };
  HICON large = item->LoadLargeIcon(0);
  HICON medium = item->LoadMediumIcon(0);
  EXPECT_EQ(width(large), 48);
  EXPECT_EQ(width(medium), 32);
  EXPECT_EQ(width(item->LoadSmallIcon(0)), 16);
  DestroyIcon(large);
  DestroyIcon(medium);
}

// The bytes of a clipboard block (which is freed).
std::vector<BYTE> BlockBytes(HGLOBAL block) {
  if (block == nullptr) return {};
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  std::vector<BYTE> copy(bytes, bytes + GlobalSize(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return copy;
}

// The name of the one member of a list read from the archive; empty when
// the list holds another count.
template <class List>
std::string OnlyName(CArchive& ar) {
  List list;
  list.Serialize(ar);
  return list.GetCount() == 1 ? std::string(list.GetHead()->GetName()) : std::string();
}

// The name that the record (the bytes after the kind word) holds, read as
// its kind's reader reads it; an archive exception for a damaged record.
std::string ReadRecordName(WORD kind, const std::vector<BYTE>& bytes, size_t length) {
  CMemFile file(const_cast<BYTE*>(bytes.data()) + 2, static_cast<UINT>(length - 2));
  CArchive ar(&file, CArchive::load);
  std::string name;
  switch (kind) {
    case ClipboardShapes: {
      KcShapeOutlineDLP outlines;
      outlines.Serialize(ar);
      name = OnlyName<KcDrawingNodeDLP>(ar);
      break;
    }
    case ClipboardQueries:
      name = OnlyName<KcQueryDLP>(ar);
      break;
    case ClipboardQueryParameter: {
      KcQueryParam parameter;
      parameter.Serialize(ar);
      name = parameter.GetName();
      break;
    }
    case ClipboardColorMaps:
    case ClipboardColorSequences:
      name = OnlyName<KcExecResDLP>(ar);
      break;
    case ClipboardStockData:
      name = OnlyName<KcStockDataDLP>(ar);
      break;
    case ClipboardViewerClasses: {
      KcViewerClassHDP classes;
      classes.Serialize(ar);
      TRefPtrList<KcViewerClass> read;
      classes.GetClasses(read);
      if (read.GetCount() == 1) name = read.GetHead()->GetName();
      break;
    }
    default:
      break;
  }
  // The record is read whole: nothing is left after it.
  if (!ar.IsBufferEmpty() || file.GetPosition() != file.GetLength()) name += " (bytes left)";
  ar.Close();
  return name;
}

// The records of shapes (1043), queries (1044), a query parameter (1045),
// colour maps (1104), colour sequences (1105), images (1106) and viewer
// classes (1107)
// read back as their readers read them, their kind word
// first (little-endian); every cut of a record is refused with an archive
// exception, a cut record on the clipboard is not pasted into the world, and
// an image's whole record pastes a copy of the image.
TEST_F(WorldTreeTest, TheRecordsOfShapesQueriesResourcesAndClassesReadBackAndCutOnesAreRefused) {
  auto* box = new KcRectangleNode;
  box->SetName("Box");
  document->FindDrawing("Scene1", false)->GetLevelAt(0)->AddNode(box);
  box->Release();
  auto* query = new KcQuery("Orders");
  query->SetSql("SELECT 1");
  query->AddParameter(new KcQueryParam("Region", "Text", true));
  ASSERT_TRUE(document->AddQuery(query));
  query->Release();
  auto* colors = new KcResColorValueMap("Heat");
  ASSERT_TRUE(document->AddExecRes(colors));
  colors->Release();
  Loaded();
  // An image imported from a bitmap file, as the studio's command makes one.
  korvane::test::ScopedTestFolder folder;
  const std::string bitmap = folder.Path() + "/Logo.bmp";
  std::ofstream(bitmap, std::ios::binary).write(reinterpret_cast<const char*>(kBitmap), sizeof(kBitmap));
  answers.dialogAnswers = {DialogAnswer{{DialogControlValue::Text(edt1, bitmap)}, IDOK}};
  ASSERT_NE(document->InsertStockImage(CString()), nullptr);

  // Each kind's record from the item of the given label (any for none).
  const std::map<WORD, std::string> wanted{{ClipboardShapes, "Box"},     {ClipboardQueries, "Orders"},
                                           {ClipboardQueryParameter, "Region"}, {ClipboardColorMaps, "Heat"},
                                           {ClipboardColorSequences, ""}, {ClipboardStockData, "Logo"},
                                           {ClipboardViewerClasses, ""}};
  std::map<WORD, std::vector<BYTE>> records;
  std::map<WORD, std::string> labels;
  std::vector<HTREEITEM> pending{tree->FindItem(document)};
  while (!pending.empty()) {
    HTREEITEM item = pending.back();
    pending.pop_back();
    for (HTREEITEM child = tree->GetChildItem(item); child != nullptr; child = tree->GetNextSiblingItem(child))
      pending.push_back(child);
    const KcWorldTreeItem* object = tree->GetWorldTreeItem(item);
    if (object == nullptr) continue;
    std::vector<BYTE> bytes = BlockBytes(object->MakeClipboardBlock());
    if (bytes.size() < 2) continue;
    const WORD kind = static_cast<WORD>(bytes[0] | bytes[1] << 8);
    const std::string label(tree->GetItemText(item));
    const auto want = wanted.find(kind);
    if (want == wanted.end() || records.count(kind) != 0 || (!want->second.empty() && want->second != label)) continue;
    labels[kind] = label;
    records[kind] = std::move(bytes);
  }
  for (const auto& [kind, label] : wanted) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(records.count(kind), 1u);
    const std::vector<BYTE>& bytes = records[kind];
    EXPECT_EQ(bytes[0], kind & 0xFF);
    EXPECT_EQ(bytes[1], kind >> 8);
    EXPECT_FALSE(labels[kind].empty());
    EXPECT_EQ(ReadRecordName(kind, bytes, bytes.size()), labels[kind]);
    for (size_t length : {size_t{2}, size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
      if (length < 2 || length >= bytes.size()) continue;
      bool refused = false;
      try {
        ReadRecordName(kind, bytes, length);
      } catch (CArchiveException* e) {
        e->Delete();
        refused = true;
      }
      EXPECT_TRUE(refused) << "cut at " << length << " of " << bytes.size();
    }
  }

  // A cut query record on the clipboard: the paste says it failed and the
  // world keeps its one query.
  const std::vector<BYTE>& queryBytes = records[ClipboardQueries];
  HGLOBAL cut = GlobalAlloc(GMEM_MOVEABLE, queryBytes.size() / 2);
  std::memcpy(GlobalLock(cut), queryBytes.data(), queryBytes.size() / 2);
  GlobalUnlock(cut);
  ASSERT_TRUE(PutDrawingClipboardBlock(cut));
  answers.boxes.clear();
  EXPECT_FALSE(document->PasteClipboardData(nullptr));
  EXPECT_EQ(answers.boxes, std::vector<std::string>{"Pasting the clipboard contents failed."});
  EXPECT_EQ(document->GetQueries()->GetCount(), 1);

  // The image's whole record pasted: the world holds a second image with
  // the picture, under a name of its own.
  const std::vector<BYTE>& imageBytes = records[ClipboardStockData];
  HGLOBAL whole = GlobalAlloc(GMEM_MOVEABLE, imageBytes.size());
  std::memcpy(GlobalLock(whole), imageBytes.data(), imageBytes.size());
  GlobalUnlock(whole);
  ASSERT_TRUE(PutDrawingClipboardBlock(whole));
  EXPECT_TRUE(document->PasteClipboardData(nullptr));
  ASSERT_EQ(document->GetStockData()->GetCount(), 2);
  const auto* pasted = dynamic_cast<const KcStockImage*>(document->GetStockData()->GetTail());
  ASSERT_NE(pasted, nullptr);
  EXPECT_NE(std::string(pasted->GetName()), "Logo");
  ASSERT_NE(pasted->GetImage(), nullptr);
  EXPECT_TRUE(pasted->GetImage()->HasValidPicture());
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// Whether the tree enables a command for its selected item (no update
// handler: disabled).
class EnableProbe : public CCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  bool enabled = false;
};

// The element commands' enabling rules on each kind of item of a new world:
// Open, Open query, New level, Go to viewpoint, New viewpoint, Add subclass,
// Attach connection, Open master element, Change query, Edit level
// transitions, Insert query parameter.
TEST_F(WorldTreeTest, ElementCommandsAreEnabledByTheirRulesOnEachKindOfItem) {
  Loaded();
  HTREEITEM world = tree->FindItem(document);
  ASSERT_NE(world, nullptr);
  const auto child = [this](HTREEITEM parent, const char* label) -> HTREEITEM {
    for (HTREEITEM item = tree->GetChildItem(parent); item != nullptr; item = tree->GetNextSiblingItem(item))
      if (tree->GetItemText(item) == label) return item;
    return nullptr;
  };
  HTREEITEM scenes = child(world, "Scenes");
  HTREEITEM scene = child(scenes, "Scene1");
  HTREEITEM local = child(scene, "Local");
  HTREEITEM viewpoint = child(child(local, "Viewpoints"), "Default");
  HTREEITEM level = child(scene, "Level1");
  HTREEITEM general = child(world, "General");
  HTREEITEM parameter = child(child(general, "Parameters"), "ViewerX");
  HTREEITEM viewerClasses = child(general, "Viewer classes");
  HTREEITEM viewerClass = tree->GetChildItem(viewerClasses);
  for (HTREEITEM item : {scenes, scene, local, viewpoint, level, general, parameter, viewerClasses})
    ASSERT_NE(item, nullptr);
  const UINT commands[] = {47078, 47097, 47093, 47100, 47075, 47071, 30063, 47096, 47098, 47082, 47495};
  struct Row {
    HTREEITEM item;
    const char* expected;  // one digit per command above
  };
  const Row rows[] = {
      {world, "00000000000"},          {scenes, "00000000000"},    {scene, "10101000010"},
      {local, "00001000000"},          {viewpoint, "10111000010"}, {level, "10101000010"},
      {parameter, "00000000000"},      {viewerClasses, "00000000000"},
  };
  for (const Row& row : rows) {
    tree->SelectItem(row.item);
    std::string enabled;
    for (UINT command : commands) {
      EnableProbe probe;
      probe.m_nID = command;
      tree->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &probe, nullptr);
      enabled += probe.enabled ? '1' : '0';
    }
    EXPECT_EQ(enabled, row.expected) << tree->GetItemText(row.item);
  }
  // A viewer class takes subclasses.
  if (viewerClass != nullptr) {
    tree->SelectItem(viewerClass);
    EnableProbe probe;
    probe.m_nID = 47071;
    tree->OnCmdMsg(47071, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_TRUE(probe.enabled) << tree->GetItemText(viewerClass);
  }
}

// Rename connection (47519) takes along the queries that name the
// connection in any letter case and leaves the others; Remove from parent
// class (47072) takes the parent's name off the class. They, Attach
// connection (30063), Attach workbook (30029) and Delete connection (47524)
// change the world outside the undo history, so each clears it and no
// later Undo replays over them.
TEST_F(WorldTreeTest, RenamingAConnectionOrRemovingAParentClassClearsTheUndoHistory) {
  AddConnection("Sales", "KorSys", "");
  AddConnection("Stock", "KorStock", "");
  // The name is set after the query joins the world, which would take the
  // connection's own spelling (as a query read from a file keeps its own).
  const auto addQuery = [this](const char* name, const char* connection) {
    auto* query = new KcQuery(name);
    EXPECT_TRUE(document->AddQuery(query));
    query->SetConnectionName(connection);
    query->Release();
    return query;
  };
  KcQuery* same = addQuery("Q1", "Sales");
  KcQuery* otherCase = addQuery("Q2", "SALES");
  KcQuery* other = addQuery("Q3", "Stock");
  Loaded();
  const auto undoable = [this] { return History()->FindUndoCommand(document->GetUndoMgr()) != nullptr; };
  const auto run = [this](UINT command) { tree->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr); };
  std::function<HTREEITEM(HTREEITEM, const char*)> find = [&](HTREEITEM from, const char* label) -> HTREEITEM {
    for (HTREEITEM item = from; item != nullptr; item = tree->GetNextSiblingItem(item)) {
      if (tree->GetItemText(item) == label) return item;
      if (HTREEITEM inside = find(tree->GetChildItem(item), label)) return inside;
    }
    return nullptr;
  };

  ASSERT_NE(document->InsertParameter(nullptr, CString(), false), nullptr);
  ASSERT_TRUE(undoable());
  ASSERT_NE(find(tree->GetRootItem(), "Sales (KorSys)"), nullptr);
  tree->SelectItem(find(tree->GetRootItem(), "Sales (KorSys)"));
  answers.dialogAnswers = {DialogAnswer{{DialogControlValue::Text(IDC_CONNECTION_NAME, "Shops")}, IDOK}};
  run(ID_TREE_RENAME_CONNECTION);
  ASSERT_NE(document->GetConnInfo("Shops"), nullptr);
  EXPECT_EQ(std::string(same->GetConnectionName()), "Shops");
  EXPECT_EQ(std::string(otherCase->GetConnectionName()), "Shops");
  EXPECT_EQ(std::string(other->GetConnectionName()), "Stock");
  EXPECT_FALSE(undoable()) << "rename connection";

  // Attach connection and Attach workbook on a query, with OK, and Delete
  // connection on one a query uses, with Yes to its question.
  const struct {
    const char* item;
    UINT command;
    DialogAnswer answer;
  } steps[] = {{"Q3", ID_TREE_EDIT_CONNECTION, {{DialogControlValue::Text(IDC_EDIT_CONNECTION_LIST, "Shops")}, IDOK}},
               {"Q3", ID_TREE_ATTACH_WORKBOOK, {{}, IDOK}},
               {"Shops (KorSys)", ID_TREE_DELETE_CONNECTION, {{}, IDYES}}};
  for (const auto& step : steps) {
    ASSERT_NE(document->InsertParameter(nullptr, CString(), false), nullptr);
    ASSERT_TRUE(undoable());
    HTREEITEM item = find(tree->GetRootItem(), step.item);
    ASSERT_NE(item, nullptr) << step.item;
    tree->SelectItem(item);
    answers.dialogAnswers = {step.answer};
    run(step.command);
    EXPECT_TRUE(answers.dialogAnswers.empty()) << step.command << ": the dialog was not shown";
    EXPECT_FALSE(undoable()) << step.command;
    if (step.command == ID_TREE_EDIT_CONNECTION) {
      EXPECT_EQ(std::string(other->GetConnectionName()), "Shops");
    }
  }
  EXPECT_EQ(document->GetConnInfo("Shops"), nullptr);
  for (const KcQuery* query : {same, otherCase, other}) EXPECT_EQ(std::string(query->GetConnectionName()), "");

  KcViewerClass* cars = document->InsertViewerClass("Cars", nullptr, false);
  ASSERT_NE(cars, nullptr);
  KcViewerClass* vans = document->InsertViewerClass("Vans", cars, false);
  ASSERT_NE(vans, nullptr);
  ASSERT_EQ(vans->GetParentNames().GetCount(), 1);
  ASSERT_TRUE(undoable());
  HTREEITEM carsItem = find(tree->GetRootItem(), "Cars");
  ASSERT_NE(carsItem, nullptr);
  HTREEITEM vansItem = find(tree->GetChildItem(carsItem), "Vans");
  ASSERT_NE(vansItem, nullptr);
  tree->SelectItem(vansItem);
  run(ID_TREE_REMOVE_PARENT_CLASS);
  EXPECT_EQ(vans->GetParentNames().GetCount(), 0);
  EXPECT_FALSE(undoable()) << "remove from parent class";
}

// While a label is edited, Cut, Copy and Delete act on the editor's text
// (enabled only while some of it is selected) and Paste is always enabled;
// the scene under the label is neither copied nor deleted.
TEST_F(WorldTreeTest, WhileALabelIsEditedTheEditCommandsActOnTheEditor) {
  Loaded();
  HTREEITEM scenes = tree->FindCategory(KcNodeCategoryItem::CategoryScenes, tree->FindItem(document), false);
  ASSERT_NE(scenes, nullptr);
  HTREEITEM scene = tree->GetChildItem(scenes);
  while (scene != nullptr && !(tree->GetItemText(scene) == "Scene1")) scene = tree->GetNextSiblingItem(scene);
  ASSERT_NE(scene, nullptr);
  const auto enabled = [this] {
    std::string flags;
    for (UINT command : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR, ID_EDIT_PASTE}) {
      EnableProbe probe;
      probe.m_nID = command;
      tree->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &probe, nullptr);
      flags += probe.enabled ? '1' : '0';
    }
    return flags;
  };
  const auto run = [this](UINT command) { tree->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr); };
  tree->SelectItem(scene);
  EXPECT_EQ(enabled().substr(0, 3), "111") << "the scene item itself";

  CEdit* edit = tree->EditLabel(scene);
  ASSERT_NE(edit, nullptr);
  const auto text = [edit] {
    CString shown;
    edit->GetWindowText(shown);
    return std::string(shown);
  };
  edit->SetSel(0, 0);
  EXPECT_EQ(enabled(), "0001");
  edit->SetSel(0, 5);
  EXPECT_EQ(enabled(), "1111");
  run(ID_EDIT_CLEAR);
  EXPECT_EQ(text(), "1");
  edit->SetSel(0, 1);
  run(ID_EDIT_COPY);
  EXPECT_EQ(text(), "1");
  run(ID_EDIT_CUT);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(enabled(), "0001");
  run(ID_EDIT_PASTE);
  run(ID_EDIT_PASTE);
  EXPECT_EQ(text(), "11");
  tree->EndEditLabelNow(TRUE);
  EXPECT_NE(Scene("Scene1"), nullptr);
  EXPECT_EQ(document->GetDrawings().GetCount(), 1);
}

// New data set (47026) and New axis (47111) are enabled on a graph that
// takes them (a rectangle graph takes both), and on no other item.
TEST_F(WorldTreeTest, NewDataSetAndNewAxisAreEnabledOnAGraphThatTakesThem) {
  KcDrawingLevel* level = document->FindDrawing("Scene1", false)->GetLevelAt(0);
  auto* graph = new KcRectangleGraphNode;
  graph->SetName("Graph1");
  level->AddNode(graph);
  graph->Release();
  auto* box = new KcRectangleNode;
  box->SetName("Box");
  level->AddNode(box);
  box->Release();
  Loaded();
  std::function<HTREEITEM(HTREEITEM, const char*)> find = [&](HTREEITEM from, const char* label) -> HTREEITEM {
    for (HTREEITEM item = from; item != nullptr; item = tree->GetNextSiblingItem(item)) {
      if (tree->GetItemText(item) == label) return item;
      if (HTREEITEM inside = find(tree->GetChildItem(item), label)) return inside;
    }
    return nullptr;
  };
  for (const auto& [label, expected] : std::vector<std::pair<const char*, std::string>>{
           {"Graph1", "11"}, {"Box", "00"}, {"Scene1", "00"}, {"Level1", "00"}}) {
    HTREEITEM item = find(tree->GetRootItem(), label);
    ASSERT_NE(item, nullptr) << label;
    tree->SelectItem(item);
    std::string enabled;
    for (UINT command : {47026u, 47111u}) {
      EnableProbe probe;
      probe.m_nID = command;
      tree->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &probe, nullptr);
      enabled += probe.enabled ? '1' : '0';
    }
    EXPECT_EQ(enabled, expected) << label;
  }
}

// Go to viewpoint shows a viewpoint item's own viewpoint, and for any other
// item of a scene (the scene, its level) the scene's "Default"; items
// outside a scene have none.
TEST_F(WorldTreeTest, GoToViewpointFallsBackToTheScenesDefault) {
  KcDrawing* scene = document->FindDrawing("Scene1", false);
  auto* half = new KcViewpoint("Half", false);
  half->SetElevation(50);
  scene->GetViewpoints()->AddTail(half);
  half->Release();
  Loaded();
  std::function<HTREEITEM(HTREEITEM, const char*)> find = [&](HTREEITEM from, const char* label) -> HTREEITEM {
    for (HTREEITEM item = from; item != nullptr; item = tree->GetNextSiblingItem(item)) {
      if (tree->GetItemText(item) == label) return item;
      if (HTREEITEM inside = find(tree->GetChildItem(item), label)) return inside;
    }
    return nullptr;
  };
  const auto shown = [&](const char* label) -> std::string {
    HTREEITEM item = find(tree->GetRootItem(), label);
    if (item == nullptr) return "(no item)";
    const KcViewpoint* viewpoint = KcWorldTree::GetViewpointToShow(tree->GetWorldTreeItem(item));
    return viewpoint != nullptr ? std::string(viewpoint->GetName()) : "(none)";
  };
  EXPECT_EQ(shown("Half"), "Half");
  EXPECT_EQ(shown("Default"), "Default");
  EXPECT_EQ(shown("Scene1"), "Default");
  EXPECT_EQ(shown("Level1"), "Default");
  EXPECT_EQ(shown("General"), "(none)");
}


// A shape item's context menu comes from the resources by the node's kind:
// a lone shape's 17119, a group's 17115 (with Paste), a graph's 17217 (with
// the data-set and axis inserts) and a wormhole's 17187 (its destination).
TEST_F(WorldTreeTest, EveryShapeItemOpensTheContextMenuOfItsKind) {
  KcDrawingLevel* level = document->FindDrawing("Scene1", false)->GetLevelAt(0);
  const auto add = [&](KcShapeNode* node, const char* name, KcGroupNode* parent = nullptr) {
    node->SetName(name);
    if (parent != nullptr)
      parent->AddChild(node);
    else
      level->AddNode(node);
    node->Release();
  };
  add(new KcRectangleNode, "Box");
  auto* group = new KcCompositeNode;
  add(group, "Pair");
  add(new KcRectangleNode, "Inner", group);
  auto* graph = new KcRectangleGraphNode;
  add(graph, "Graph1");
  add(new KcRectangleNode, "Plot", graph);
  add(new KcWormholeNode, "Hole");
  Loaded();
  std::function<HTREEITEM(HTREEITEM, const char*)> find = [&](HTREEITEM from, const char* label) -> HTREEITEM {
    for (HTREEITEM item = from; item != nullptr; item = tree->GetNextSiblingItem(item)) {
      // A wormhole's item adds its destination in brackets.
      if (const CString text = tree->GetItemText(item); text == label || text.Find(CString(label) + " (") == 0)
        return item;
      if (HTREEITEM inside = find(tree->GetChildItem(item), label)) return inside;
    }
    return nullptr;
  };
  // The commands of the menu's popup, submenus walked.
  std::function<void(HMENU, std::vector<UINT>&)> commands = [&](HMENU menu, std::vector<UINT>& out) {
    for (int index = 0; index < ::GetMenuItemCount(menu); ++index)
      if (HMENU sub = ::GetSubMenu(menu, index))
        commands(sub, out);
      else if (const UINT id = ::GetMenuItemID(menu, index); id != 0 && id != UINT(-1))
        out.push_back(id);
  };
  struct Case {
    const char* label;
    UINT menu;
    std::vector<UINT> has;
    std::vector<UINT> hasNot;
  };
  for (const Case& c : std::vector<Case>{
           {"Box", 17119, {57635, 57634, 57632, 47161, 47482, 47483}, {57637, 47026, 47095}},
           {"Inner", 17119, {57634, 57632}, {57637}},
           {"Pair", 17115, {57635, 57634, 57637, 57632, 47161, 47482, 47483}, {47026, 47111}},
           {"Graph1", 17217, {57634, 57637, 47026, 47111, 57632, 47161}, {47095}},
           {"Hole", 17187, {57634, 57632, 47161, 47095, 47094}, {57637, 47026}}}) {
    HTREEITEM item = find(tree->GetRootItem(), c.label);
    ASSERT_NE(item, nullptr) << c.label;
    EXPECT_EQ(tree->GetMenuIdAt(item), c.menu) << c.label;
    HMENU menu = ::LoadMenuA(AfxFindResourceHandle(MAKEINTRESOURCE(c.menu), RT_MENU), MAKEINTRESOURCE(c.menu));
    ASSERT_NE(menu, nullptr) << c.label << ": menu " << c.menu << " is not in the resources";
    ASSERT_NE(::GetSubMenu(menu, 0), nullptr) << c.label;
    std::vector<UINT> ids;
    commands(::GetSubMenu(menu, 0), ids);
    ::DestroyMenu(menu);
    for (UINT id : c.has) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << c.label << " lacks " << id;
    for (UINT id : c.hasNot) EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << c.label << " has " << id;
  }
}

// Open master element on a data node's item makes the axes of the data
// node's graph current: the graph found is the parent only when it is a
// graph (GetParentGraph); a data node in a plain group has none.
TEST_F(WorldTreeTest, AShapesParentGraphIsItsParentOnlyWhenThatIsAGraph) {
  auto* graph = new KcRectangleGraphNode;
  auto* inGraph = new KcRectangleNode;
  graph->AddChild(inGraph);
  auto* group = new KcCompositeNode;
  auto* inGroup = new KcRectangleNode;
  group->AddChild(inGroup);
  auto* alone = new KcRectangleNode;
  EXPECT_EQ(inGraph->GetParentGraph(), graph);
  EXPECT_EQ(inGroup->GetParentGraph(), nullptr);
  EXPECT_EQ(alone->GetParentGraph(), nullptr);
  EXPECT_EQ(graph->GetParentGraph(), nullptr);
  for (KcShapeNode* node : std::vector<KcShapeNode*>{inGraph, inGroup, alone, graph, group}) node->Release();
}

// Counts the items inserted into a tree while its redrawing is on (its own
// visible flag set) and while it is off.
namespace redraw_spy {
WNDPROC g_previous = nullptr;
int g_insertsDrawn = 0;
int g_insertsHeld = 0;
LRESULT CALLBACK Hook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TVM_INSERTITEMA) ++((GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) ? g_insertsDrawn : g_insertsHeld);
  return CallWindowProcA(g_previous, window, message, wParam, lParam);
}
}  // namespace redraw_spy

// A world loaded before the main frame is first shown (a start-up with a
// world) fills the tree with its redrawing off, so the rows are laid out
// once, not after every insert; the tree shows again afterwards. Its close
// takes every item out of the index, and a second load finds each node's
// item again.
TEST_F(WorldTreeTest, AWorldLoadedBeforeTheFrameShowsFillsTheTreeWithRedrawingOff) {
  KcDrawingLevel* level = document->FindDrawing("Scene1", false)->GetLevelAt(0);
  std::vector<KcRectangleNode*> boxes;
  for (int index = 0; index < 5; ++index) {
    auto* box = new KcRectangleNode;
    box->SetName(("Box" + std::to_string(index + 1)).c_str());
    level->AddNode(box);
    boxes.push_back(box);
    box->Release();
  }
  ASSERT_FALSE(app.m_pMainWnd->IsWindowVisible());
  ASSERT_TRUE(tree->GetStyle() & WS_VISIBLE);
  redraw_spy::g_insertsDrawn = redraw_spy::g_insertsHeld = 0;
  redraw_spy::g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(tree->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(redraw_spy::Hook)));
  Loaded();
  SetWindowLongPtrA(tree->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(redraw_spy::g_previous));
  EXPECT_GT(redraw_spy::g_insertsHeld, 5);
  EXPECT_EQ(redraw_spy::g_insertsDrawn, 0) << "items went into a hidden frame's tree with its redrawing on";
  EXPECT_TRUE(tree->GetStyle() & WS_VISIBLE);
  for (KcRectangleNode* box : boxes) EXPECT_NE(tree->FindNodeItem(box, nullptr, true), nullptr);

  const UINT items = tree->GetCount();
  document->UpdateAllViewsAndFrames(nullptr, HintProjectClosing, document);
  EXPECT_EQ(tree->GetCount(), 0u);
  EXPECT_EQ(tree->FindNodeItem(boxes.front(), nullptr, true), nullptr);
  Loaded();
  EXPECT_EQ(tree->GetCount(), items);
  for (KcRectangleNode* box : boxes) {
    HTREEITEM item = tree->FindNodeItem(box, nullptr, true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(tree->GetWorldTreeItem(item)->GetElement(), static_cast<const KcDrawingNode*>(box));
  }
}

namespace data_spy {
WNDPROC g_previous = nullptr;
int g_dataAsked = 0;
LRESULT CALLBACK Hook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TVM_GETITEMA && lParam != 0 && (reinterpret_cast<const TVITEMA*>(lParam)->mask & TVIF_PARAM) != 0)
    ++g_dataAsked;
  return CallWindowProcA(g_previous, window, message, wParam, lParam);
}
}  // namespace data_spy

// Filling the tree with a world's shapes finds each item's object from the
// tree's own index instead of asking the control for the item's data once
// or more per shape; an item the control deletes leaves the index at once,
// so a closed world's handles find no object.
TEST_F(WorldTreeTest, FillingTheTreeTakesItemObjectsFromItsIndexNotFromTheControl) {
  KcDrawingLevel* level = document->FindDrawing("Scene1", false)->GetLevelAt(0);
  constexpr int kBoxes = 200;
  std::vector<KcRectangleNode*> boxes;
  for (int index = 0; index < kBoxes; ++index) {
    auto* box = new KcRectangleNode;
    box->SetName(("Box" + std::to_string(index + 1)).c_str());
    level->AddNode(box);
    boxes.push_back(box);
    box->Release();
  }
  data_spy::g_dataAsked = 0;
  data_spy::g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(tree->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(data_spy::Hook)));
  Loaded();
  std::vector<HTREEITEM> items;
  for (KcRectangleNode* box : boxes) {
    HTREEITEM item = tree->FindNodeItem(box, nullptr, true);
    ASSERT_NE(item, nullptr);
    KcWorldTreeItem* object = tree->GetWorldTreeItem(item);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetElement(), static_cast<const KcDrawingNode*>(box));
    EXPECT_EQ(object, reinterpret_cast<KcWorldTreeItem*>(tree->GetItemData(item)));
    items.push_back(item);
  }
  SetWindowLongPtrA(tree->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(data_spy::g_previous));
  // The check above asked once per box itself.
  EXPECT_LT(data_spy::g_dataAsked, kBoxes + 20);
  // One deleted by the control: its object goes with it.
  tree->DeleteItem(items.back());
  EXPECT_EQ(tree->GetWorldTreeItem(items.back()), nullptr);
  document->UpdateAllViewsAndFrames(nullptr, HintProjectClosing, document);
  for (HTREEITEM item : items) EXPECT_EQ(tree->GetWorldTreeItem(item), nullptr);
}

}  // namespace KORVANE_FILE_NAMESPACE
