// Graphic creation statements: objects made and registered by name, the
// align kinds, composites from parts and links, rectangle graphs with axes,
// graphs opened and closed, the layout pass, and the records.
#include <gtest/gtest.h>

#include <memory>

#include "axl/stmts/creation_stmts.h"
#include "axl/tests/refused_read.h"
#include "axl/tests/test_context.h"
#include "axl/world/graph_obj.h"
#include "axl/world/scene_obj.h"
#include "gpk/axes/org_locator.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/right_angle_link_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::TestContext;
using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// Performs creation statements on a fresh TestContext and then asks that context, by name, for the
// glyph, graph, locator or info object they should have made; what goes wrong is read from
// ctx.errors. Perform makes objects, while Layout is run on a second context that has been handed
// the first one's lookup table and enters the existing objects again. The record tests write
// statements through Store, read them through Load and compare bytes. Ids and Box supply the name
// lists and named rectangles that the statements work on.
KcStringDLP* Ids(std::initializer_list<const char*> ids) {
  auto* list = new KcStringDLP;
  for (const char* id : ids) list->AddTail(new CString(id));
  return list;
}

// Goes through KcStmtCreateGraphic rather than a constructor, so the rectangle is registered under
// its name just as other statements look it up. The pointer is borrowed from the context and is
// null when no rectangle has that name.
KcRectangleObj* Box(TestContext& ctx, const char* name, const KcWBox& box) {
  KcStmtCreateGraphic(name, RectangleObj).Perform(&ctx);
  auto* rectangle = dynamic_cast<KcRectangleObj*>(ctx.GetGlyph(name));
  if (rectangle != nullptr) rectangle->SetInnerBoxWorld(box);
  return rectangle;
}

TEST(CreationStatements, AlignKindsByKeyword) {
  struct Case {
    const char* keyword;
    int kind;
    bool valid;
  };
  for (const Case& c : {Case{"lr", 8, true}, Case{"LR", 8, true}, Case{"Tb", 5, true}, Case{"xx", 0, false}}) {
    KcStmtAlign align(c.keyword, "A", "B");
    EXPECT_EQ(align.GetAlignType(), c.kind) << c.keyword;
    EXPECT_EQ(align.IsValidOp(), c.valid) << c.keyword;
  }

  TestContext ctx;
  KcRectangleObj* fixed = Box(ctx, "A", KcWBox(0, 0, 2, 1));
  KcRectangleObj* moving = Box(ctx, "B", KcWBox(5, 5, 6, 7));
  KcStmtAlign("lr", "A", "B").Perform(&ctx);
  // B starts with its left edge at 5. Both boxes are read after the alignment, so the check is
  // that B's left edge meets A's right edge, not that either has a given coordinate.
  EXPECT_DOUBLE_EQ(moving->get_bbox().left(), fixed->get_bbox().right());
  // An unknown keyword still centres.
  KcStmtAlign("??", "A", "B").Perform(&ctx);
  EXPECT_DOUBLE_EQ(moving->get_bbox().center().x, fixed->get_bbox().center().x);
  EXPECT_DOUBLE_EQ(moving->get_bbox().center().y, fixed->get_bbox().center().y);
  // An unknown keyword is not an error, but a name that finds no object is: "CC" with "Missing"
  // adds the one report counted below.
  EXPECT_TRUE(ctx.errors.empty());
  KcStmtAlign("CC", "A", "Missing").Perform(&ctx);
  EXPECT_EQ(ctx.errors.size(), 1u);
}

TEST(CreationStatements, CompositesTakeShapesAndLinksAndReportWhatIsMissing) {
  TestContext ctx;
  KcRectangleObj* a = Box(ctx, "A", KcWBox(0, 0, 1, 1));
  KcRectangleObj* b = Box(ctx, "B", KcWBox(3, 0, 4, 1));
  auto* link = new KcRightAngleLinkObj(a, b);
  ctx.PutGlyph("L", link);
  // The context keeps the link alive past this Release, since the composite finds it by name.
  link->Release();
  // Of the four names, A and B become objects, L goes to the separate link list and Nobody is
  // reported. One bad name does not stop the rest: the group ends with two objects and one link,
  // and its right edge is B's, at 4.
  KcStmtCreateComposite composite("Group", Ids({"L", "A", "Nobody", "B"}), CompositeObj);
  composite.Perform(&ctx);
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("Nobody"), std::string::npos);
  auto* group = dynamic_cast<KcCompositeObj*>(ctx.GetGlyph("Group"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetObjects()->GetCount(), 2);
  ASSERT_NE(group->get_links(), nullptr);
  EXPECT_EQ(group->get_links()->GetCount(), 1);
  EXPECT_DOUBLE_EQ(group->get_bbox().right(), 4);
}

TEST(CreationStatements, RectGraphsTakeAxesAndOpenAndClose) {
  TestContext ctx;
  Box(ctx, "Plot", KcWBox(0, 0, 4, 3));
  KcNumericAxisFactory numeric;
  KcStmtCreateAxis("x", &numeric).Perform(&ctx);
  // The axis list holds a good name and a wrong one. "Plot" exists but is a rectangle, so it is
  // reported and left out while the graph is still made with the one real axis.
  KcStmtCreateRectGraph graph("Graph", "Plot", Ids({"X", "Plot"}), nullptr);
  graph.Perform(&ctx);
  ASSERT_EQ(ctx.errors.size(), 1u);  // "Plot" is no axis
  auto* made = dynamic_cast<KcRectGraphObj*>(ctx.GetGlyph("Graph"));
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->GetAxes(), nullptr);
  EXPECT_EQ(made->GetAxes()->GetCount(), 1);
  // The axis was created as "x" and yet its name reads "X".
  EXPECT_EQ(made->GetAxes()->GetHead()->GetName(), "X");
  EXPECT_EQ(made->GetObjects()->GetCount(), 2);  // the boundary and the axis
  EXPECT_EQ(ctx.GetGraph("graph"), made);

  KcStmtInitGraph("Graph").Perform(&ctx);
  EXPECT_EQ(ctx.GetActiveGraph(), made);
  KcStmtCompleteGraph().Perform(&ctx);
  EXPECT_EQ(ctx.GetActiveGraph(), nullptr);
  KcStmtCompleteGraph().Perform(&ctx);  // no active graph: nothing
  // No graph is active at this point, so an unknown name must leave it that way rather than select
  // something.
  KcStmtInitGraph("Unknown").Perform(&ctx);
  EXPECT_EQ(ctx.GetActiveGraph(), nullptr);
}

TEST(CreationStatements, TheLayoutPassReentersAndCreatesNothing) {
  TestContext creating;
  KcStmtCreateGraphic point("P", RightAngleCPObj);
  point.Perform(&creating);
  Box(creating, "Plot", KcWBox(0, 0, 4, 3));
  KcStmtCreateRectGraph graph("Graph", "Plot", nullptr, nullptr);
  graph.Perform(&creating);

  // A later pass over a context that holds the objects.
  TestContext laying;
  // The lookup table changes hands, so from here the named objects are found through the laying
  // context.
  laying.SetLookupTable(creating.ReleaseLookupTable());
  KcGlyph* before = laying.GetGlyph("P");
  point.Layout(&laying);
  graph.Layout(&laying);
  // Q was never performed, so Layout has nothing to enter and must not make it. P, which exists,
  // has to stay the very same object and appear once among the connection points.
  KcStmtCreateGraphic("Q", RectangleObj).Layout(&laying);
  EXPECT_EQ(laying.GetGlyph("P"), before);
  EXPECT_EQ(laying.GetGlyph("Q"), nullptr);
  ASSERT_NE(laying.GetConnectionPointList(), nullptr);
  EXPECT_EQ(laying.GetConnectionPointList()->GetCount(), 1);
  EXPECT_NE(laying.GetGraph("Graph"), nullptr);
}

TEST(CreationStatements, ConnectorsNeedTwoPoints) {
  TestContext ctx;
  KcStmtCreateGraphic("From", RightAngleCPObj).Perform(&ctx);
  // One end is found and the other is not. The error names the missing end, and no half-connected
  // link is registered.
  KcStmtCreateConnection("Link", "From", "To").Perform(&ctx);
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("To"), std::string::npos);
  EXPECT_EQ(ctx.GetGlyph("Link"), nullptr);
}

TEST(CreationStatements, LocatorsAndInfoObjectsFromFactories) {
  TestContext ctx;
  KcStmtCreateLocator("Chart", ORG_LOCATOR).Perform(&ctx);
  auto* org = dynamic_cast<KcOrgLocator*>(ctx.GetGlyph("Chart"));
  ASSERT_NE(org, nullptr);
  EXPECT_EQ(org->GetName(), "Chart");
  EXPECT_EQ(ctx.GetLocator("chart"), org);

  // The layout pass re-enters the drawing locator among the locators.
  {
    TestContext laying;
    laying.SetLookupTable(ctx.ReleaseLookupTable());
    KcStmtCreateLocator("Chart", ORG_LOCATOR).Layout(&laying);
    EXPECT_EQ(laying.GetLocator("CHART"), org);
    // The table goes back because the locator graph below looks up "chart" in ctx.
    ctx.SetLookupTable(laying.ReleaseLookupTable());
  }

  // A locator graph takes the locator over: it leaves the context's
  // locators and belongs to the graph, which has no children.
  KcStmtCreateLocatorGraph("OrgGraph", "chart").Perform(&ctx);
  auto* graph = dynamic_cast<KcLocatorGraphObj*>(ctx.GetGlyph("OrgGraph"));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetDrawingLocator(), org);
  EXPECT_EQ(ctx.GetGraph("OrgGraph"), graph);
  EXPECT_EQ(ctx.GetLocator("Chart"), nullptr);
  EXPECT_EQ(static_cast<KcGraphicObj*>(org)->GetParent(), graph);
  EXPECT_TRUE(graph->GetObjects()->IsEmpty());
  // A missing locator is reported; the graph is made without one.
  KcStmtCreateLocatorGraph("Empty", "Nothing").Perform(&ctx);
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("Nothing"), std::string::npos);
  ASSERT_NE(dynamic_cast<KcLocatorGraphObj*>(ctx.GetGlyph("Empty")), nullptr);

  // An add-in factory makes no locator: the statement fails as out of memory.
  auto* addIn = new KcAddInDLFactory(CString("Gauge"));
  KcStmtCreateLocator outside("Gauge", addIn);
  // The statement keeps its own reference to the factory, which Perform still needs after this
  // Release.
  addIn->Release();
  bool raised = false;
  try {
    outside.Perform(&ctx);
  } catch (CMemoryException* e) {
    raised = true;
    // MFC exceptions are thrown as pointers, so the handler that ends one has to call Delete on
    // it.
    e->Delete();
  }
  EXPECT_TRUE(raised);

  // An info object is current until it is completed and handed to the
  // active locator.
  KcStmtCreateInfoObj("Slice", KcBuiltInInfoObjFactory::PieSliceInfo).Perform(&ctx);
  KcInfoObj* info = ctx.GetInfoObj("slice");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetName(), "Slice");
  KcStmtCompleteInfoObj("Slice").Perform(&ctx);
  EXPECT_EQ(ctx.GetInfoObj("Slice"), nullptr);
}

TEST(CreationStatementRecords, TheIssuesBytes) {
  KcAxlStmtDLP list;
  list.AddTail(new KcStmtCreateGraphic("Box1", RectangleObj));
  // These bytes pin the stored form. They are compared when writing and then read back, so a
  // change made alike to both directions still fails here.
  const Bytes bytes{0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x01, 0x04, 0x42,
                    0x6F, 0x78, 0x31, 0x00, 0x00, 0x00, 0x01, 0x06, 0x00, 0x00, 0x00};
  EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), bytes);
  list.DeleteAll();
  KcAxlStmtDLP read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 1);
  auto* factory = static_cast<KcStmtCreateGraphic*>(read.GetHead())->GetFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(static_cast<KcObjectFactory*>(factory)->GetGlyphType(), RectangleObj);
  read.DeleteAll();

  // A composite of version 256 gets a composite factory and is written as
  // 257.
  const Bytes old{0x00, 0x01, 0x01, 'G', 0x01, 0x00, 0x00, 0x00, 0x01, 'A'};
  KcStmtCreateComposite composite;
  Load(old, [&](CArchive& ar) { composite.Serialize(ar); });
  ASSERT_NE(composite.GetFactory(), nullptr);
  EXPECT_EQ(static_cast<KcObjectFactory*>(composite.GetFactory())->GetGlyphType(), CompositeObj);
  Bytes current = old;
  // The version is stored low byte first: 00 01 is 256, and setting the first byte to 1 makes it
  // 257. The eight bytes added next are the factory, which the older record lacks.
  current[0] = 0x01;
  current.insert(current.end(), {0x00, 0x00, 0x00, 0x01, 0x0B, 0x00, 0x00, 0x00});
  EXPECT_EQ(Store([&](CArchive& ar) { composite.Serialize(ar); }), current);

  // Every kind reads back to its bytes.
  KcAxlStmtDLP kinds;
  kinds.AddTail(new KcStmtAlign("LR", "A", "B"));
  kinds.AddTail(new KcStmtCreateComposite("G", Ids({"A", "B"}), CompositeObj));
  KcNumericAxisFactory numeric;
  kinds.AddTail(new KcStmtCreateAxis("x", &numeric));
  kinds.AddTail(new KcStmtCreateRectGraph("Graph", "Plot", Ids({"X"}), nullptr));
  kinds.AddTail(new KcStmtCreateConnection("L", "P", "Q"));
  kinds.AddTail(new KcStmtCreateControl("Ok", ButtonObj));
  kinds.AddTail(new KcStmtCreateLocator("Org", ORG_LOCATOR));
  kinds.AddTail(new KcStmtCreateInfoObj("Slice", KcBuiltInInfoObjFactory::PieSliceInfo));
  kinds.AddTail(new KcStmtCreateLocatorGraph("OrgGraph", "Org"));
  kinds.AddTail(new KcStmtInitGraph("Graph"));
  kinds.AddTail(new KcStmtCompleteGraph);
  kinds.AddTail(new KcStmtCompleteInfoObj("Info"));
  const Bytes all = Store([&](CArchive& ar) { kinds.Serialize(ar); });
  kinds.DeleteAll();
  KcAxlStmtDLP back;
  Load(all, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(back.GetCount(), 12);
  // Writing the list again and comparing bytes covers the stored fields of all twelve kinds at
  // once. A field that is neither written nor read would go unnoticed.
  EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), all);
  back.DeleteAll();

  // A glyph factory of type 1 or version 257 is refused.
  for (size_t at : {15u, 17u}) {
    Bytes damaged = bytes;
    damaged[at] = 0x01;
    KcAxlStmtDLP refused;
    EXPECT_TRUE(axl_test::IsRefused(damaged, [&](CArchive& ar) { refused.Serialize(ar); }));
    // Reading may have added statements to the list before it was refused, so they are deleted
    // here too.
    refused.DeleteAll();
  }
}

}  // namespace
