// Tree items and the tree base: links, counts, the pre-order iterator, the
// forest built from rows (cycles refused), dropping long and deep forests,
// the visible order, focus, selection, opening and closing, hit tests, and
// the canvas tree's name order and clicks.
#include <cstring>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/axes/canvas_tree.h"
#include "gpk/axes/org_locator.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/link_obj_list.h"
#include "gpk/links/right_angle_link_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/locator_pass_driver.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::LocatorPassDriver;
using gpk_test::Ref;

KcTLItem* NewItem(KcTreeObj* tree = nullptr) { return new KcStdTreeItem(tree); }

// Builds a forest from "key:parent" texts on the locator; answers the items
// by key (the rows' references are given back: the forest holds them).
std::vector<KcTLItem*> Forest(KcTreeLocator* tree, const std::vector<std::pair<std::string, std::string>>& rows) {
  std::vector<KcTreeRowKeys> keys;
  for (const auto& [key, parent] : rows) keys.push_back({CString(key.c_str()), CString(parent.c_str())});
  std::vector<KcTLItem*> items = tree->BuildForest(keys, 100);
  for (KcTLItem* item : items) item->Release();
  return items;
}

std::string Order(const KcTreeObj* tree, const std::vector<KcTLItem*>& items,
                  const std::vector<std::string>& names) {
  std::string text;
  for (KcTLItem* item = tree->FindFirst(); item != nullptr; item = tree->FindNext(item))
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == item) text += names[i];
  return text;
}

TEST(TreeItemTest, LinksCountsAndIteration) {
  KcTLItem* parent = NewItem();
  KcTLItem* first = NewItem();
  parent->AddChild(first, true);
  EXPECT_EQ(parent->GetFirstChild(), first);
  EXPECT_EQ(parent->GetLastChild(), first);

  // parent -> (first -> (x, y, z), second): 5 deep, 2 flat.
  KcTLItem* second = NewItem();
  parent->AddChildAfter(second, nullptr);
  for (int i = 0; i < 3; ++i) {
    KcTLItem* grandchild = NewItem();
    first->AddChild(grandchild, false);
    grandchild->Release();
  }
  EXPECT_EQ(parent->GetChildCount(true), 5);
  EXPECT_EQ(parent->GetChildCount(false), 2);
  EXPECT_EQ(first->GetFirstChild()->GetLevel(), 2);
  EXPECT_TRUE(first->GetFirstChild()->IsDescendant(parent));
  EXPECT_TRUE(parent->IsAncestor(first->GetLastChild()));
  EXPECT_TRUE(parent->ContainsItem(first->GetLastChild()));
  EXPECT_EQ(first->GetLastChild()->GetRoot(), parent);

  // An item never becomes its own child or its descendant's.
  first->AddChild(parent, false);
  first->AddChild(first, false);
  EXPECT_EQ(first->GetChildCount(false), 3);

  // Unlinking the only child leaves no first or last child; the parent is
  // still answered.
  KcTLItem* lone = NewItem();
  second->AddChildBefore(lone, nullptr);
  lone->Unlink();
  EXPECT_EQ(second->GetFirstChild(), nullptr);
  EXPECT_EQ(second->GetLastChild(), nullptr);
  EXPECT_EQ(lone->GetParent(), second);
  lone->Release();

  first->Release();
  second->Release();
  parent->Release();
}

TEST(TreeItemTest, IteratorVisitsParentsBeforeChildren) {
  // Two families: a -> (a1), b -> (b1).
  KcTLItem* a = NewItem();
  KcTLItem* b = NewItem();
  KcTLItem* a1 = NewItem();
  KcTLItem* b1 = NewItem();
  a->AddSibling(b, false);
  a->AddChild(a1, false);
  b->AddChild(b1, false);
  std::vector<KcTLItem*> seen;
  for (TTreeItemIter<KcTLItem> it(a); !it.IsDone(); it.Next()) seen.push_back(it.CurrentItem());
  EXPECT_EQ(seen, (std::vector<KcTLItem*>{a, a1, b, b1}));
  // Without the siblings flag the walk stays in a's family.
  seen.clear();
  for (TTreeItemIter<KcTLItem> it(a, true, false); !it.IsDone(); it.Next()) seen.push_back(it.CurrentItem());
  EXPECT_EQ(seen, (std::vector<KcTLItem*>{a, a1}));
  for (KcTLItem* item : {a1, b1, b}) item->Release();
  a->Release();
}

TEST(TreeItemTest, StandardItemElevation) {
  auto* item = new KcStdTreeItem(nullptr);
  item->GetSTTransform()->SetXScale(0.5);
  EXPECT_DOUBLE_EQ(item->GetItemElevation(2), 4);
  EXPECT_DOUBLE_EQ(item->GetItemElevation(0), 0);
  item->Release();
}

TEST(TreeItemTest, LongAndDeepForestsDropWithoutRecursion) {
  constexpr int kCount = 100000;
  // A chain of 100,000 top-level items.
  KcTLItem* first = NewItem();
  KcTLItem* last = first;
  for (int i = 1; i < kCount; ++i) {
    KcTLItem* item = NewItem();
    item->LinkAfter(last);
    item->Release();
    last = item;
  }
  first->Release();
  // A chain of parents 100,000 deep.
  KcTLItem* root = NewItem();
  KcTLItem* parent = root;
  for (int i = 1; i < kCount; ++i) {
    KcTLItem* child = NewItem();
    parent->AddChild(child, false);
    child->Release();
    parent = child;
  }
  EXPECT_EQ(parent->GetLevel(), kCount - 1);
  EXPECT_EQ(root->GetChildCount(true), kCount - 1);
  root->Release();
}

TEST(TreeForestTest, RowsBuildTheForestAndCyclesStayTopLevel) {
  Ref<KcOrgLocator> tree(new KcOrgLocator(nullptr));
  // b's parent is itself; c and d name each other (the later one, d, goes
  // to the top); e's parent is no row; " a " is trimmed.
  const auto items = Forest(tree, {{" a ", ""}, {"b", "b"}, {"c", "d"}, {"d", "c"}, {"e", "x"}, {"f", "a "}});
  EXPECT_EQ(tree->GetRoot(), items[0]);
  EXPECT_EQ(items[1]->GetParent(), nullptr);
  EXPECT_EQ(items[2]->GetParent(), items[3]);
  EXPECT_EQ(items[3]->GetParent(), nullptr);
  EXPECT_EQ(items[5]->GetParent(), items[0]);
  std::vector<KcTLItem*> tops;
  for (KcTLItem* item = tree->GetRoot(); item != nullptr; item = item->GetNextSib()) tops.push_back(item);
  EXPECT_EQ(tops, (std::vector<KcTLItem*>{items[0], items[1], items[3], items[4]}));
  // Every walk ends.
  int count = 0;
  for (TTreeItemIter<KcTLItem> it(tree->GetRoot()); !it.IsDone(); it.Next()) ++count;
  EXPECT_EQ(count, 6);
}

TEST(TreeBaseTest, VisibleOrderFollowsOpenAndHiddenStates) {
  Ref<KcOrgLocator> tree(new KcOrgLocator(nullptr));
  tree->SetRedraw(false);
  const std::vector<std::string> names = {"R", "A", "B", "a", "b", "T", "t"};
  const auto items =
      Forest(tree, {{"R", ""}, {"A", "R"}, {"B", "R"}, {"a", "A"}, {"b", "A"}, {"T", ""}, {"t", "T"}});
  KcTLItem *R = items[0], *A = items[1], *a = items[3], *T = items[5];
  struct Case {
    const char* what;
    std::vector<KcTLItem*> open;
    std::vector<KcTLItem*> hidden;
    std::string order;
    std::string backwards;
  };
  const Case cases[] = {
      {"all open", {R, A, T}, {}, "RAabBTt", "tTBbaAR"},
      {"A closed", {R, T}, {}, "RABTt", "tTBAR"},
      {"A hidden", {R, A, T}, {A}, "RBTt", "tTBR"},
      {"root hidden", {R, A, T}, {R}, "Tt", "tT"},
      {"first child hidden", {R, A, T}, {a}, "RAbBTt", "tTBbAR"},
  };
  for (const Case& c : cases) {
    for (KcTLItem* item : items) {
      item->SetOpenState(false);
      item->SetHiddenState(false);
    }
    for (KcTLItem* item : c.open) item->SetOpenState(true);
    for (KcTLItem* item : c.hidden) item->SetHiddenState(true);
    EXPECT_EQ(Order(tree, items, names), c.order) << c.what;
    std::string back;
    for (KcTLItem* item = tree->FindLast(); item != nullptr; item = tree->FindPrev(item))
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) back += names[i];
    EXPECT_EQ(back, c.backwards) << c.what;
  }
  // With A closed, its children have no place; FindPos(0) is FindFirst.
  A->SetOpenState(false);
  R->SetHiddenState(false);
  EXPECT_EQ(tree->GetItemPos(a), -1);
  EXPECT_EQ(tree->GetItemPos(T), 3);
  EXPECT_EQ(tree->FindPos(0), tree->FindFirst());
  EXPECT_EQ(tree->FindPos(3), T);
  EXPECT_EQ(tree->FindPos(99), nullptr);
  EXPECT_TRUE(tree->ContainsItem(a));
  EXPECT_FALSE(tree->ContainsItem(T));
}

TEST(TreeBaseTest, FocusSelectionAndClosing) {
  Ref<KcOrgLocator> tree(new KcOrgLocator(nullptr));
  tree->SetRedraw(false);
  const auto items = Forest(tree, {{"R", ""}, {"A", "R"}, {"B", "R"}, {"a", "A"}});
  KcTLItem *R = items[0], *A = items[1], *B = items[2], *a = items[3];
  for (KcTLItem* item : {R, A}) item->SetOpenState(true);

  // A hidden item passes the focus on to the next one, or the last one to
  // the one before it.
  A->SetHiddenState(true);
  tree->SetFocusItem(A, false);
  EXPECT_EQ(tree->GetFocusItem(), B);
  EXPECT_TRUE(B->HasFocus());
  A->SetHiddenState(false);
  tree->SetFocusItem(R, false);
  B->SetHiddenState(true);
  tree->SetFocusItem(B, false);
  EXPECT_EQ(tree->GetFocusItem(), a);
  EXPECT_FALSE(B->HasFocus());
  B->SetHiddenState(false);

  // Closing the parent of the focus item takes the focus and unselects its
  // selected children (not deeper ones, not others).
  tree->SetFocusItem(A, false);
  tree->SelectItem(B, false);
  tree->SelectItem(A, false);
  tree->SelectItem(a, false);
  EXPECT_EQ(tree->GetSelectionList()->GetCount(), 3);
  tree->SetFocusItem(B, false);
  EXPECT_TRUE(tree->CloseItem(R));
  EXPECT_EQ(tree->GetFocusItem(), R);
  EXPECT_FALSE(A->IsSelected());
  EXPECT_FALSE(B->IsSelected());
  EXPECT_TRUE(a->IsSelected());
  EXPECT_EQ(tree->GetSelectionList()->GetCount(), 1);
  tree->UnselectAll();
  EXPECT_FALSE(a->IsSelected());

  // Hiding twice changes nothing the second time.
  tree->SetHiddenState(B, false, false);
  EXPECT_TRUE(B->IsHidden());
  tree->SetHiddenState(B, false, false);
  EXPECT_TRUE(B->IsHidden());
  tree->SetHiddenState(B, true, false);
  EXPECT_FALSE(B->IsHidden());

  // A leaf that gets no children on demand does not open.
  EXPECT_FALSE(tree->OpenItem(B, false));
  EXPECT_TRUE(tree->OpenItem(R, false));

  // Unlinking the root empties the tree's root.
  R->Unlink();
  EXPECT_EQ(tree->GetRoot(), nullptr);
}

// A square of `side` inches on the row's origin.
KcBoundedObj* Square(KcGraphicCanvas* canvas, KcPropertyContext& context, double side) {
  KcWBox box(-side / 2, -side / 2, side / 2, side / 2);
  context.TransformToWorld(canvas, &box, &box, false);
  return LocatorPassDriver::Bound(new gpk_test::TestBox(canvas, box));
}

TEST(TreeBaseTest, DrawsAndHitsItemObjects) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcOrgLocator> tree(new KcOrgLocator(canvas));
  CollectingContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(tree);
  driver.AddRows({{1, -1}, {2, 1}, {3, 1}});
  driver.RunInit(nullptr);
  driver.RunCreate([&](int, gpk_test::DriverRow&) { return Square(canvas, context, 0.5); });
  const KcWBox plot(0, 0, 960, 720);
  tree->SetPlotAreaWorld(&plot);
  driver.DataProcessed();

  KcSPoint outside(5, 5);
  EXPECT_EQ(tree->HitTest(outside, 1), -1);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  {
    KcDrawContext draw(canvas, &dc);
    tree->UpdateCompositeBox();
    tree->PerformDraw(&draw);
  }
  KcSBox rootArea;
  canvas->Convert(driver.Rows()[0].item->GetItemObj()->get_bbox(), rootArea);
  const KcSPoint inRoot((rootArea.left() + rootArea.right()) / 2, (rootArea.top() + rootArea.bottom()) / 2);
  EXPECT_EQ(tree->HitTest(inRoot, 1), 2);
  EXPECT_EQ(tree->HitTest(outside, 1), 0);
  CRect rect;
  EXPECT_EQ(tree->PointToItem(CPoint(inRoot.x, inRoot.y), &rect), driver.Rows()[0].item);
  EXPECT_EQ(rect, CRect(rootArea));
}

// A canvas tree of named items, each a box made on demand.
class NamedItem : public KcCanvasTreeItem {
 public:
  NamedItem(KcCanvasTree* tree, const char* name) : KcCanvasTreeItem(tree, name) {}
  KcGraphicObj* CreateItemObj() override {
    if (GetItemObj() == nullptr) {
      auto* box = new gpk_test::TestBox(GetCanvas(), KcWBox(0, 0, 48, 24));
      SetItemObj(box);
      box->Release();
    }
    GetItemObj()->AddRef();
    return GetItemObj();
  }
  void MoveItemTo(KcPropertyContext*, double x, double y) override {
    KcWPoint inches(x, y);
    KcWPoint world;
    GetCanvas()->InchesToWorldPoint(&inches, &world, false);
    KcWPoint offset(world.x - GetItemObj()->get_bbox().center().x, world.y - GetItemObj()->get_bbox().center().y);
    GetItemObj()->Move(&offset);
  }
};

std::string ChildNames(KcCanvasTreeItem* parent) {
  std::string names;
  for (KcCanvasTreeItem* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSib())
    names += std::string(child->GetName().GetString()) + " ";
  return names;
}

// Names compare as their upper-case forms do byte by byte, whether both
// are ASCII (compared in place) or not.
TEST(CanvasTreeTest, NamesCompareAsTheirUpperCaseForms) {
  auto sign = [](int value) { return (value > 0) - (value < 0); };
  const char* names[] = {"a", "B", "b", "_x", "ax", "Zeta", "zetas", "abc", "ABC", "", "\xc3\xa4rger", "\xc3\x84rger",
                         "arger", "\xc3\xa9", "f", "a\xc3\xa9", "A\xc3\x89", "a[", "A{"};
  for (const char* left : names)
    for (const char* right : names) {
      CString upperLeft(left);
      CString upperRight(right);
      upperLeft.MakeUpper();
      upperRight.MakeUpper();
      EXPECT_EQ(sign(KcCanvasTreeItem::CompareNames(left, right)),
                sign(std::strcmp(upperLeft.GetString(), upperRight.GetString())))
          << "[" << left << "] [" << right << "]";
    }
}

TEST(CanvasTreeTest, NameOrderAndClicks) {
  Ref<KcOrgTree> tree(new KcOrgTree(nullptr));
  tree->SetRedraw(false);
  auto* root = new NamedItem(tree, "root");
  tree->SetRoot(root);
  root->Release();
  for (const char* name : {"beta", "Alpha", "alpha"}) {
    auto* child = new NamedItem(tree, name);
    root->AddSortedChild(child, nullptr, nullptr);
    child->Release();
  }
  EXPECT_EQ(ChildNames(root), "Alpha alpha beta ");
  EXPECT_FALSE(root->SortChildren(nullptr, nullptr));

  auto* other = new NamedItem(tree, "other");
  for (const char* name : {"c", "a", "b"}) {
    auto* child = new NamedItem(tree, name);
    other->AddChild(child, false);
    child->Release();
  }
  EXPECT_TRUE(other->SortChildren(nullptr, nullptr));
  EXPECT_EQ(ChildNames(other), "a b c ");
  EXPECT_FALSE(other->SortChildren(nullptr, nullptr));
  EXPECT_EQ(other->GetLastChild()->GetName(), "c");
  other->Release();

  auto* alpha = root->GetFirstChild();
  auto* beta = root->GetLastChild();
  tree->OnClickItem(alpha, static_cast<KeMouseButton>(0), false, false);
  EXPECT_TRUE(alpha->IsSelected());
  EXPECT_EQ(tree->GetFocusItem(), alpha);
  // A right click on a selected item changes nothing.
  tree->SetFocusItem(beta, false);
  tree->OnClickItem(alpha, static_cast<KeMouseButton>(2), false, false);
  EXPECT_EQ(tree->GetFocusItem(), beta);
  EXPECT_EQ(tree->GetSelectionList()->GetCount(), 1);
  // A right click on an unselected one selects it alone.
  tree->OnClickItem(beta, static_cast<KeMouseButton>(2), false, false);
  EXPECT_TRUE(beta->IsSelected());
  EXPECT_FALSE(alpha->IsSelected());
  // Toggling the only selected item leaves nothing selected, the focus kept.
  tree->OnClickItem(beta, static_cast<KeMouseButton>(0), true, false);
  EXPECT_TRUE(tree->GetSelectionList()->IsEmpty());
  EXPECT_EQ(tree->GetFocusItem(), beta);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

TEST(OrgTreeTest, LinksRunFromParentsDownToChildren) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(960, 720);
  Ref<KcOrgTree> tree(new KcOrgTree(canvas));
  tree->SetRedraw(false);
  auto* root = new NamedItem(tree, "root");
  tree->SetRoot(root);
  root->Release();
  for (const char* name : {"b", "a"}) {
    auto* child = new NamedItem(tree, name);
    root->AddSortedChild(child, nullptr, nullptr);
    child->Release();
  }
  root->SetOpenState(true);
  CollectingContext context;
  tree->UpdateLayout(&context);
  ASSERT_NE(root->GetItemObj(), nullptr);
  KcLinkObjDLP* links = tree->get_links();
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->GetCount(), 2);
  for (POSITION position = links->GetHeadPosition(); position != nullptr;) {
    KcLinkObj* link = links->GetNext(position);
    EXPECT_EQ(link->GetFromObj(), root->GetItemObj());
    KcFieldVariant value;
    int number = 0;
    ASSERT_TRUE(link->GetProperty(KcRightAngleLinkObj::FromAttachDispId, value));
    ASSERT_TRUE(value.GetInt(number));
    EXPECT_EQ(number, 7);
    ASSERT_TRUE(link->GetProperty(KcRightAngleLinkObj::ToAttachDispId, value));
    ASSERT_TRUE(value.GetInt(number));
    EXPECT_EQ(number, 1);
    bool pipes = true;
    ASSERT_TRUE(link->GetProperty(KcRightAngleLinkObj::PipeStyleDispId, value));
    ASSERT_TRUE(value.GetBoolean(pipes));
    EXPECT_FALSE(pipes);
    KcPropertyTarget* line = link->GetPropertyInterface(KcRightAngleLinkObj::LineStyleDispId);
    ASSERT_NE(line, nullptr);
    COLORREF colour = 1;
    ASSERT_TRUE(line->GetProperty(100, value));
    ASSERT_TRUE(value.GetColor(colour));
    EXPECT_EQ(colour, 0u);
    double width = 0;
    ASSERT_TRUE(line->GetProperty(101, value));
    ASSERT_TRUE(value.GetFloat(width));
    EXPECT_DOUBLE_EQ(width, 2.0);
  }
  // The children stand one row below, centred under the root.
  const KcWBox& a = root->GetFirstChild()->GetItemObj()->get_bbox();
  const KcWBox& b = root->GetLastChild()->GetItemObj()->get_bbox();
  EXPECT_NEAR((a.center().x + b.center().x) / 2, root->GetItemObj()->get_bbox().center().x, 1e-6);
  EXPECT_LT(a.top(), root->GetItemObj()->get_bbox().bottom());
  // A second layout replaces the links.
  tree->UpdateLayout(&context);
  EXPECT_EQ(tree->get_links()->GetCount(), 2);
  EXPECT_EQ(root->GetItemObj()->get_links()->GetCount(), 2);
}

}  // namespace
