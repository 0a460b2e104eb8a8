// Composites and panels: children and their parents, boxes, moving,
// drawing, click decisions, traversal order, names, properties, panel
// transforms and placement; shape outlines of groups.
#include "gpk/objects/composite_obj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/objects/outline_rect.h"
#include "gpk/objects/panel_obj.h"
#include "gpk/objects/shape_outline_composite.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::TestBox;

// Records the names of the glyphs it visits.
class RecordingVisitor : public KcGlyphVisitor {
 public:
  explicit RecordingVisitor(bool forward) : KcGlyphVisitor(forward) {}
  bool VisitGlyphObj(KcGlyph* glyph) override {
    visited.emplace_back(glyph->GetGlyphName());
    return glyph->GetGlyphName() != stopAt;
  }
  std::vector<std::string> visited;
  std::string stopAt;
};

// Boxes named and boxed as given, in a new list.
KcGraphicObjDLP* MakeChildren(KcGraphicCanvas* canvas,
                              std::initializer_list<std::pair<const char*, KcWBox>> boxes) {
  auto* children = new KcGraphicObjDLP;
  for (const auto& [name, box] : boxes) {
    auto* child = new TestBox(canvas, box);
    child->SetGlyphName(name);
    children->AddTail(child);
    child->Release();
  }
  return children;
}

KcGraphicObj* ChildAt(const KcCompositeObj* group, int index) {
  return group->GetObjects()->GetAt(group->GetObjects()->FindIndex(index));
}

// A group of "left" (10,10)-(40,40) and "right" (30,30)-(80,60), drawn on a
// 100 x 100 canvas.
struct DrawnGroup {
  DrawnGroup() {
    group = Ref<KcCompositeObj>(new KcCompositeObj(
        canvas, MakeChildren(canvas, {{"left", KcWBox(10, 10, 40, 40)},
                                      {"right", KcWBox(30, 30, 80, 60)}})));
    group->SetGlyphName("group");
    Draw();
  }
  void Draw() {
    KcDrawContext context(canvas, &surface.dc());
    group->DrawAll(&context, 0);
  }
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(100, 100);
  gpk_test::DrawingSurface surface{100, 100};
  Ref<KcCompositeObj> group;
};

TEST(CompositeObj, AdoptsItsChildrenAndTakesTheirBox) {
  DrawnGroup scene;
  KcCompositeObj* group = scene.group;
  EXPECT_TRUE(group->Visible());
  EXPECT_FALSE(group->Selectable());
  EXPECT_TRUE(group->ChildrenSelectable());
  EXPECT_TRUE(group->BackgroundSelectable());
  EXPECT_EQ(ChildAt(group, 0)->GetParent(), group);
  EXPECT_EQ(group->get_bbox(), KcWBox(10, 10, 80, 60));
  EXPECT_EQ(group->GetCorner(), KcWPoint(45, 35));
  KcSBox area;
  ASSERT_TRUE(group->GetHitTestBox(area));
  EXPECT_EQ(area, KcSBox(10, 40, 80, 90));
  EXPECT_EQ(scene.surface.At(35, 65), RGB(192, 192, 192));  // children drawn

  // Hidden and ignored children do not count.
  ChildAt(group, 1)->SetIgnore(true, false);
  EXPECT_EQ(group->UpdateCompositeBox(), 1);
  EXPECT_EQ(group->get_bbox(), KcWBox(10, 10, 40, 40));
  ChildAt(group, 0)->SetVisible(false, false);
  EXPECT_EQ(group->UpdateCompositeBox(), 0);
  EXPECT_EQ(group->get_bbox(), KcWBox(10, 10, 40, 40));  // kept as it was
  group->SetVisible(false, false);
  EXPECT_EQ(group->UpdateCompositeBox(), 0);
}

TEST(CompositeObj, MovesWithItsChildren) {
  DrawnGroup scene;
  const KcWPoint offset(5, -5);
  scene.group->Move(&offset);
  EXPECT_EQ(scene.group->get_bbox(), KcWBox(15, 5, 85, 55));
  EXPECT_EQ(scene.group->GetCorner(), KcWPoint(50, 30));
  EXPECT_EQ(ChildAt(scene.group, 0)->get_bbox(), KcWBox(15, 5, 45, 35));
  EXPECT_EQ(ChildAt(scene.group, 1)->get_bbox(), KcWBox(35, 25, 85, 55));
}

TEST(CompositeObj, DecidesWhetherTheGroupOrAChildTakesTheClick) {
  // Device points: (20, 80) inside "left" only, (35, 65) in both children
  // ("right" on top), (70, 80) on the group's background, (95, 5) outside.
  const struct {
    bool selectable, childrenSelectable, backgroundSelectable;
    int deep;
    int onChild, onBackground, outside;
  } cases[] = {
      {true, false, true, 0, 1, 1, 0},
      {true, false, true, 1, 1, 1, 0},
      {true, true, true, 0, 1, 1, 0},
      {true, true, true, 1, 2, 1, 0},
      {false, true, true, 1, 2, 0, 0},
      {false, true, true, 0, 0, 0, 0},
      {false, false, true, 1, 0, 0, 0},
      {true, false, false, 0, 1, 0, 0},  // background not selectable: children searched
      {true, true, false, 1, 2, 0, 0},
  };
  for (const auto& c : cases) {
    DrawnGroup scene;
    scene.group->SetSelectable(c.selectable, false);
    scene.group->SetChildrenSelectable(c.childrenSelectable);
    scene.group->SetBackgroundSelectable(c.backgroundSelectable);
    const std::string what = std::to_string(c.selectable) + std::to_string(c.childrenSelectable) +
                             std::to_string(c.backgroundSelectable) + std::to_string(c.deep);
    EXPECT_EQ(scene.group->HitTest(KcSPoint(20, 80), c.deep), c.onChild) << what;
    EXPECT_EQ(scene.group->HitTest(KcSPoint(35, 65), c.deep), c.onChild) << what;
    EXPECT_EQ(scene.group->HitTest(KcSPoint(70, 80), c.deep), c.onBackground) << what;
    EXPECT_EQ(scene.group->HitTest(KcSPoint(95, 5), c.deep), c.outside) << what;
  }
}

TEST(CompositeObj, HiddenChildrenAreNotHit) {
  DrawnGroup scene;
  scene.group->SetSelectable(true, false);
  ChildAt(scene.group, 0)->SetVisible(false, false);
  EXPECT_EQ(scene.group->HitTest(KcSPoint(20, 80), 1), 1);  // the background
  EXPECT_EQ(scene.group->HitTest(KcSPoint(35, 65), 1), KcCompositeObj::HitChild);
  // Never drawn: a selectable group answers -1 on its background.
  Ref<KcCompositeObj> fresh(new KcCompositeObj(scene.canvas, nullptr));
  fresh->SetSelectable(true, false);
  EXPECT_EQ(fresh->HitTest(KcSPoint(20, 80), 1), -1);
}

TEST(CompositeObj, VisitsItselfAndItsChildrenInTraversalOrder) {
  DrawnGroup scene;
  const struct {
    bool forward;
    const char* stopAt;
    std::vector<std::string> visited;
    bool result;
  } cases[] = {
      {true, "", {"group", "left", "right"}, true},
      {false, "", {"right", "left", "group"}, true},  // the topmost child first
      {true, "group", {"group"}, false},  // a refused group hides its parts
      {false, "right", {"right"}, false},
  };
  for (const auto& c : cases) {
    RecordingVisitor visitor(c.forward);
    visitor.stopAt = c.stopAt;
    EXPECT_EQ(scene.group->Traverse(&visitor), c.result);
    EXPECT_EQ(visitor.visited, c.visited) << c.forward << c.stopAt;
    EXPECT_EQ(visitor.GetGlyphStack()->GetCount(), 0);
  }
}

TEST(CompositeObj, ReplacesItsChildren) {
  DrawnGroup scene;
  KcGraphicObj* left = ChildAt(scene.group, 0);
  left->AddRef();
  KcGraphicObjDLP replacement;
  auto* newcomer = new TestBox(scene.canvas, KcWBox(0, 0, 1, 1));
  replacement.AddTail(newcomer);
  newcomer->Release();
  EXPECT_TRUE(scene.group->SetChildObjects(&replacement));
  EXPECT_EQ(scene.group->GetObjects()->GetCount(), 1);
  EXPECT_EQ(newcomer->GetParent(), scene.group.get());
  EXPECT_EQ(left->GetParent(), nullptr);
  left->Release();

  // Its own list given back keeps the children.
  EXPECT_TRUE(scene.group->SetChildObjects(scene.group->GetObjects()));
  EXPECT_EQ(scene.group->GetObjects()->GetCount(), 1);
  EXPECT_EQ(newcomer->GetParent(), scene.group.get());

  EXPECT_TRUE(scene.group->SetChildObjects(nullptr));
  EXPECT_TRUE(scene.group->GetObjects()->IsEmpty());
  EXPECT_EQ(newcomer->GetParent(), nullptr);
  EXPECT_EQ(scene.group->get_bbox(), KcWBox(10, 10, 80, 60));  // until the next update
}

TEST(CompositeObj, FindsADirectChildByNameIgnoringCase) {
  DrawnGroup scene;
  KcGlyph* child = nullptr;
  ASSERT_TRUE(scene.group->GetChildGlyph("RIGHT", &child));
  EXPECT_EQ(child, ChildAt(scene.group, 1));
  EXPECT_EQ(child->AddRef(), 3u);  // the list's, ours and this one
  child->Release();
  child->Release();
  EXPECT_TRUE(scene.group->GetChildGlyph("left", nullptr));
  EXPECT_FALSE(scene.group->GetChildGlyph("group", &child));
}

TEST(CompositeObj, SetsAndAnswersItsProperties) {
  auto canvas = MakeTestCanvas(100, 100);
  Ref<KcCompositeObj> group(new KcCompositeObj(canvas, nullptr));
  gpk_test::CollectingContext context;
  const struct {
    LONG dispId;
    bool value;
    bool (*read)(const KcCompositeObj*);
  } cases[] = {
      {KcCompositeObj::VisibleDispId, false, [](const KcCompositeObj* g) { return g->Visible(); }},
      {KcCompositeObj::SelectableDispId, true,
       [](const KcCompositeObj* g) { return g->Selectable(); }},
      {KcCompositeObj::ChildrenSelectableDispId, false,
       [](const KcCompositeObj* g) { return g->ChildrenSelectable(); }},
      {KcCompositeObj::BackgroundSelectableDispId, false,
       [](const KcCompositeObj* g) { return g->BackgroundSelectable(); }},
  };
  for (const auto& c : cases) {
    KcFieldVariant value;
    value.SetBoolean(c.value);
    EXPECT_TRUE(group->SetPropertyEx(&context, "p", c.dispId, value));
    EXPECT_EQ(c.read(group), c.value) << c.dispId;
    KcFieldVariant back;
    ASSERT_TRUE(group->GetProperty(c.dispId, back));
    bool read = !c.value;
    EXPECT_TRUE(back.GetBoolean(read));
    EXPECT_EQ(read, c.value);
  }
  KcFieldVariant tip;
  tip.SetString(CString("Totals"));
  EXPECT_TRUE(group->SetPropertyEx(&context, "tip", KcCompositeObj::ToolTipTextDispId, tip));
  EXPECT_EQ(group->GetToolTipText(), "Totals");
  EXPECT_TRUE(context.errors.empty());

  KcFieldVariant point;
  point.SetPoint(KcWPoint(1, 2));
  EXPECT_FALSE(group->SetPropertyEx(&context, "visible", KcCompositeObj::VisibleDispId, point));
  EXPECT_FALSE(group->SetPropertyEx(&context, "nothing", 99, tip));
  EXPECT_EQ(context.errors.size(), 2u);
  EXPECT_FALSE(group->GetProperty(99, tip));
}

TEST(CompositeObj, PublishesItsPropertiesWithTheDefaultsOfANewGroup) {
  auto canvas = MakeTestCanvas(100, 100);
  Ref<KcCompositeObj> group(new KcCompositeObj(canvas, nullptr));
  group->SetBackgroundSelectable(false);  // the table keeps the class's defaults
  KcPropertyInfoDLP list;
  KcCompositeObj::GetPropertySet(&list);
  const struct {
    const char* name;
    LONG dispId;
    const char* value;
  } rows[] = {{"Visible", 1, "True"},
              {"Selectable", 2, "False"},
              {"ChildrenSelectable", 3, "True"},
              {"BackgroundSelectable", 4, "True"},
              {"ToolTipText", 5, ""}};
  ASSERT_EQ(list.GetCount(), 5);
  POSITION position = list.GetHeadPosition();
  for (const auto& row : rows) {
    const KcPropertyInfo* info = list.GetNext(position);
    EXPECT_EQ(info->GetName(), row.name);
    EXPECT_EQ(info->GetDispId(), row.dispId);
    CString text;
    ASSERT_TRUE(info->GetDefaultValue()->GetValue(text));
    EXPECT_EQ(text, row.value) << row.name;
  }
  CString name;
  ASSERT_TRUE(group->GetClassInfo()->GetPropertyName(4, name));
  EXPECT_EQ(name, "BackgroundSelectable");

  Ref<KcStdPanelObj> panel(new KcStdPanelObj(canvas));
  KcPropertyInfoDLP panelList;
  ASSERT_TRUE(panel->GetPropertyInfo(&panelList));
  ASSERT_EQ(panelList.GetCount(), 1);
  EXPECT_EQ(panelList.GetHead()->GetName(), "Location");
  EXPECT_EQ(panelList.GetHead()->GetFieldType(), SFVec2);
}

TEST(CompositeObj, OutlinesItsChildren) {
  DrawnGroup scene;
  Ref<KcShapeOutline> outline(scene.group->CreateShapeOutline());
  ASSERT_NE(outline.get(), nullptr);
  ASSERT_EQ(outline->GetType(), KcShapeOutline::CompositeOutline);
  const auto* composite = static_cast<const KcOutlineComposite*>(outline.get());
  EXPECT_EQ(composite->GetOutlines().GetCount(), 2);
  KcWBox inches;
  outline->GetBoundingBox(inches);
  KcWBox expected;
  scene.canvas->WorldBoxToInches(&scene.group->get_bbox(), &expected, true);
  EXPECT_EQ(inches, expected);
}

// ------------------------------------------------------------------ panels

TEST(PanelObj, OnlyItsChildrenAreHit) {
  auto canvas = MakeTestCanvas(100, 100);
  gpk_test::DrawingSurface surface(100, 100);
  Ref<KcStdPanelObj> panel(new KcStdPanelObj(canvas));
  panel->SetSelectable(true, false);
  KcGraphicObjDLP* children = MakeChildren(canvas, {{"a", KcWBox(10, 10, 40, 40)},
                                                   {"b", KcWBox(50, 10, 90, 40)}});
  panel->SetChildren(children);
  delete children;
  KcDrawContext context(canvas, &surface.dc());
  panel->DrawAll(&context, 0);
  EXPECT_EQ(panel->HitTest(KcSPoint(20, 80), 1), 2);
  EXPECT_EQ(panel->HitTest(KcSPoint(45, 80), 1), 0);  // background
  EXPECT_EQ(panel->HitTest(KcSPoint(20, 80), 0), 0);
  panel->ClearChildren();
  EXPECT_TRUE(panel->GetObjects()->IsEmpty());
}

TEST(PanelObj, TakesTheTransformsAwayWhileItsChildrenAreBuilt) {
  auto canvas = MakeTestCanvas(100, 100);
  Ref<KcStdPanelObj> panel(new KcStdPanelObj(canvas));
  KcPropertyContext context;
  Ref<KcTranslation> shift(new KcTranslation);
  context.PushTransform(shift);
  context.PushTransform(shift);
  panel->ClearTransforms(&context);
  EXPECT_TRUE(context.GetTransformStack() == nullptr || context.GetTransformStack()->IsEmpty());
  panel->RestoreTransforms(&context);
  ASSERT_NE(context.GetTransformStack(), nullptr);
  EXPECT_EQ(context.GetTransformStack()->GetCount(), 2);
  // Restoring again, without clearing first, leaves no transforms.
  panel->RestoreTransforms(&context);
  EXPECT_TRUE(context.GetTransformStack()->IsEmpty());
}

TEST(PanelObj, PlacesItsChildrenAtItsLocation) {
  auto canvas = MakeTestCanvas(100, 100);
  Ref<KcStdPanelObj> panel(new KcStdPanelObj(canvas));
  gpk_test::CollectingContext context;
  KcFieldVariant location;
  location.SetPoint(KcWPoint(0.5, 0.25));
  ASSERT_TRUE(panel->SetPropertyEx(&context, "location", KcStdPanelObj::LocationDispId, location));
  KcWPoint world;
  canvas->InchesToWorldPoint(panel->GetLocation(), &world, false);
  EXPECT_EQ(panel->GetWorldLocation(), world);
  EXPECT_EQ(panel->get_bbox(), KcWBox(&world, &world));

  KcGraphicObjDLP* children = MakeChildren(canvas, {{"a", KcWBox(0, 0, 10, 10)}});
  panel->SetChildren(children);
  delete children;
  panel->PlaceChildren();
  EXPECT_EQ(ChildAt(panel, 0)->get_bbox(), KcWBox(world.x, world.y, world.x + 10, world.y + 10));
  EXPECT_EQ(panel->get_bbox(), ChildAt(panel, 0)->get_bbox());

  KcFieldVariant back;
  ASSERT_TRUE(panel->GetProperty(KcStdPanelObj::LocationDispId, back));
  KcWPoint read;
  EXPECT_TRUE(back.GetPoint(read));
  EXPECT_EQ(read, KcWPoint(0.5, 0.25));
  KcFieldVariant text;
  text.SetBoolean(true);
  EXPECT_FALSE(panel->SetPropertyEx(&context, "location", KcStdPanelObj::LocationDispId, text));
  EXPECT_EQ(context.errors.size(), 1u);
}

}  // namespace
