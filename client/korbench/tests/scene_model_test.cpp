// The scene model: node, level, axis-map and scene records, naming, levels
// of detail and their boundaries, and the compile of levels and scenes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/tests/heap_meter.h"
#include "axl/world/scene_obj.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/link_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/props/class_info.h"
#include "platform/user/message_box.h"

namespace KORVANE_FILE_NAMESPACE {

using korbench_test::Bytes;
using korbench_test::Cat;
using korbench_test::LE;
using korbench_test::Load;
using korbench_test::OutputRecorder;
using korbench_test::Store;

// A new rectangle named as given (the caller holds the reference).
KcRectangleNode* Rectangle(const char* name) {
  auto* node = new KcRectangleNode;
  node->SetName(name);
  return node;
}

// Adds a rectangle to the level under the axis names given.
KcDrawingNode* AddRectangle(KcDrawingLevel* level, const char* name, std::vector<const char*> axes, bool keep = true) {
  CStringArray names;
  for (const char* axis : axes) names.Add(axis);
  KcRectangleNode* node = Rectangle(name);
  EXPECT_TRUE(level->InsertNode(node, nullptr, level->GetAxisMap().FindByNames(names, true), keep));
  node->Release();
  return node;
}

std::vector<std::string> Names(const KcDrawingNodeDLP& nodes) {
  std::vector<std::string> names;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;)
    names.emplace_back(nodes.GetNext(position)->GetName());
  return names;
}

std::string Entries(KcDrawingLevel* level) {
  std::string text;
  for (POSITION position = level->GetAxisMap().GetHeadPosition(); position != nullptr;) {
    KcAxisLocatorMap* entry = level->GetAxisMap().GetNext(position);
    text += "(" + std::string(entry->GetAxisText()) + "):";
    for (const std::string& name : Names(entry->m_nodes)) text += " " + name;
    text += ";";
  }
  return text;
}

Bytes ListBytes(KcDrawingNodeDLP& nodes) {
  return Store([&](CArchive& ar) { nodes.Serialize(ar); });
}

// The statement classes of a list, in order.
std::vector<std::string> Kinds(const KcAxlStmtDLP* statements) {
  std::vector<std::string> kinds;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;)
    kinds.emplace_back(statements->GetNext(position)->sGetType());
  return kinds;
}

// ------------------------------------------------------------------ records

TEST(SceneRecords, ClassRecordsAndEmptyLists) {
  EXPECT_EQ(Store([](CArchive& ar) { WriteNodeClass(ar, KcDrawingNodeClass(40)); }),
            (Bytes{0x00, 0x01, 0x28, 0x00, 0x00, 0x00}));
  KcDrawingNodeDLP empty;
  EXPECT_EQ(ListBytes(empty), (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
  KcDrawingDLP scenes;
  EXPECT_EQ(Store([&](CArchive& ar) { scenes.Serialize(ar); }), (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));

  struct Case {
    const char* what;
    Bytes bytes;
    std::function<void(CArchive&)> read;
  };
  KcDrawingNodeDLP nodes;
  KcDrawingDLP read;
  const std::vector<Case> refused = {
      {"class record 0x0101", Cat({LE<uint16_t>(0x0101), LE<uint32_t>(37)}),
       [](CArchive& ar) {
         KcDrawingNodeClass nodeClass;
         ReadNodeClass(ar, nodeClass);
       }},
      {"class 48 alone",
       Cat({LE<uint16_t>(0x0100), LE<uint32_t>(1), LE<uint16_t>(0x0100), LE<uint32_t>(48), Bytes(16, 0)}),
       [&](CArchive& ar) { nodes.Serialize(ar); }},
      {"scene class 2", Cat({LE<uint16_t>(0x0100), LE<int32_t>(1), LE<uint16_t>(2), Bytes(64, 0)}),
       [&](CArchive& ar) { read.Serialize(ar); }},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    gpk_test::ExpectUnknownFormat(c.bytes, c.read);
  }
  // A huge count is refused before anything is read or allocated.
  for (auto read : std::vector<std::function<void(CArchive&)>>{
           [&](CArchive& ar) { nodes.Serialize(ar); }, [&](CArchive& ar) { read.Serialize(ar); },
           [](CArchive& ar) {
             KcAxisLocatorMapDLP map;
             map.Serialize(ar);
           },
           [](CArchive& ar) {
             KcDrawingLevelDLP levels;
             levels.Serialize(ar);
           }}) {
    gpk_test::ExpectArchiveException(Cat({LE<uint16_t>(0x0100), LE<int32_t>(0x7FFFFFFF)}),
                                     CArchiveException::endOfFile, read);
  }
}

// An entry read or copied finds its nodes among the level's children by
// name, letter case aside (beyond ASCII too), the first child of a name
// winning and each node taken once; a name without a child is left out.
TEST(SceneRecords, AnEntryRebindsItsNamesIgnoringCaseTakingTheFirstOfANameOnce) {
  KcDrawingNodeDLP children;
  for (const char* name : {"Bar", "b\xC3\x89ta", "bar", "Gamma"}) {
    KcRectangleNode* node = Rectangle(name);
    children.AddTail(node);
    node->Release();
  }
  struct Case {
    std::vector<const char*> names;
    bool all;
    std::vector<std::string> taken;
  };
  const std::vector<Case> cases = {
      {{"BAR", "B\xC3\xA9TA"}, true, {"Bar", "b\xC3\x89ta"}},
      {{"bar", "Bar", "gamma"}, true, {"Bar", "Gamma"}},
      {{"Delta", "gAMMA"}, false, {"Gamma"}},
      {{}, true, {}},
  };
  for (const Case& c : cases) {
    KcAxisLocatorMap entry;
    for (const char* name : c.names) entry.m_nodeNames.AddTail(new CString(name));
    EXPECT_EQ(entry.RebindNodes(children), c.all) << c.names.size();
    EXPECT_EQ(Names(entry.m_nodes), c.taken);
  }
}

TEST(SceneRecords, ScenesRoundTripByteForByte) {
  KcDrawingDLP scenes;
  auto* scene = new KcDrawing("Main");
  scenes.AddTail(scene);
  scene->Release();
  KcDrawingLevel* first = scene->GetLevelAt(0);
  KcDrawingNode* a = AddRectangle(first, "A", {"X1", "Y1"});
  KcDrawingNode* b = AddRectangle(first, "B", {});
  auto* link = new KcShapeLink(66);
  link->SetName("Wire");
  link->SetEnds(a, b);
  first->InsertNode(link, nullptr, first->GetAxisMap().Find(nullptr, nullptr), true);
  link->Release();
  scene->AddNewLevel(false);
  scene->SetTopBound(new KcNftnConstant(500));
  const Bytes bytes = Store([&](CArchive& ar) { scenes.Serialize(ar); });
  KcDrawingDLP read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 1);
  KcDrawing* copy = read.GetHead();
  EXPECT_EQ(copy->GetLevelCount(), 2);
  EXPECT_EQ(copy->GetTransitions().GetCount(), 1);
  auto* wire = dynamic_cast<KcShapeLink*>(copy->GetLevelAt(0)->GetChildren().FindByName("Wire", false));
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->GetLinkKind(), 66);
  ASSERT_NE(wire->GetFrom(), nullptr);
  EXPECT_EQ(std::string(wire->GetTo()->GetName()), "B");
  EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), bytes);
  korbench_test::ExpectEveryCutRefused(bytes, [](CArchive& ar) {
    KcDrawingDLP scenes;
    scenes.Serialize(ar);
  });
}

TEST(SceneRecords, EntriesAndLinksAreReboundWhenRead) {
  // Entry (X1,Y1) names A, Q and B; C stands in no entry; the link names
  // A and a missing Z.
  KcDrawingNodeDLP children;
  for (const char* name : {"A", "B", "C"}) {
    KcRectangleNode* node = Rectangle(name);
    children.AddTail(node);
    node->Release();
  }
  auto* link = new KcShapeLink;
  link->SetName("Wire");
  link->SetEnds(children.GetHead(), children.GetTail());
  children.AddTail(link);
  link->Release();
  Bytes nodeBytes = ListBytes(children);
  // The link's second end is renamed to Z in the bytes.
  const Bytes endC = Cat({Bytes{0x01}, Bytes{'C'}, LE<uint16_t>(0x0100)});
  auto at = std::find_end(nodeBytes.begin(), nodeBytes.end(), endC.begin(), endC.end());
  ASSERT_NE(at, nodeBytes.end());
  *(at + 1) = 'Z';
  auto* level = new KcDrawingLevel;
  KcDrawingLevel* empty = new KcDrawingLevel;
  const Bytes bag = Store([&](CArchive& ar) { empty->KcPropertyBag::Serialize(ar); });
  empty->Release();
  const Bytes range = Store([](CArchive& ar) {
    KcWRange none(0, 0);
    none.Serialize(ar);
  });
  const Bytes record = Cat({bag, LE<uint16_t>(0x0101), Bytes{0x00}, range, range, nodeBytes, LE<uint16_t>(0x0100),
                            LE<uint32_t>(1), LE<uint16_t>(0x0100), LE<uint32_t>(2), Bytes{0x02, 'X', '1'},
                            Bytes{0x02, 'Y', '1'}, LE<uint32_t>(3), Bytes{0x01, 'A'}, Bytes{0x01, 'Q'},
                            Bytes{0x01, 'B'}});
  OutputRecorder output;
  Load(record, [&](CArchive& ar) { level->Serialize(ar); });
  EXPECT_EQ(Entries(level), "(X1,Y1): A B;(): C;");
  EXPECT_EQ(Names(level->GetChildren()), (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "Wire is dropped: the node Z that it names is missing.");
  EXPECT_EQ(output.lines[0].second, 2);
  level->Release();
}

// ------------------------------------------------------------------- naming

TEST(SceneNaming, InsertedNodesAreNumberedPastedOnesKeptApart) {
  auto* scene = new KcDrawing("Main");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  AddRectangle(level, "Box", {}, false);
  AddRectangle(level, "Box", {}, false);
  AddRectangle(level, "Box7", {}, false);
  EXPECT_EQ(Names(level->GetChildren()), (std::vector<std::string>{"Box1", "Box2", "Box7"}));

  struct Case {
    std::vector<const char*> inLevel;
    std::vector<const char*> pasted;
    std::vector<std::string> names;
  };
  for (const Case& c : std::vector<Case>{{{}, {"Text2", "Text2"}, {"Text1", "Text2"}},
                                         {{"Text2"}, {"Text2"}, {"Text1"}},
                                         {{"Text1"}, {"Text5"}, {"Text5"}}}) {
    auto* other = new KcDrawing("Other");
    for (const char* name : c.inLevel) AddRectangle(other->GetLevelAt(0), name, {});
    KcDrawingNodeDLP pasted;
    for (const char* name : c.pasted) {
      KcRectangleNode* node = Rectangle(name);
      pasted.AddTail(node);
      node->Release();
    }
    KcDrawingNodeDLP accepted;
    EXPECT_TRUE(other->GetLevelAt(0)->PasteNodes(pasted, nullptr, accepted));
    EXPECT_EQ(Names(accepted), c.names);
    other->Release();
  }
  scene->Release();
}

TEST(SceneNaming, NamesAreFreeOnlyWithoutAClashAtAnyDepth) {
  KcProjectDoc document;
  KcDrawing* scene = document.CreateDrawing("Main");
  document.AddDrawing(scene);
  KcDrawingLevel* level = scene->GetLevelAt(0);
  auto* group = new KcCompositeNode;
  group->SetName("Outer");
  level->InsertNode(group, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
  group->Release();
  KcRectangleNode* inner = Rectangle("MyBox");
  group->AddChild(inner);
  inner->Release();
  KcDrawingNode* other = AddRectangle(level, "Other", {});
  struct Case {
    const char* name;
    bool free;
    bool clash;
  };
  for (const Case& c : std::vector<Case>{{"My Box", false, true},
                                         {"mybox", false, true},
                                         {"main", false, true},
                                         {"  ", false, false},
                                         {"Other", true, false},
                                         {"Fresh", true, false}}) {
    bool clash = !c.clash;
    EXPECT_EQ(other->IsNameFree(c.name, &clash), c.free) << c.name;
    EXPECT_EQ(clash, c.clash) << c.name;
  }
  document.RemoveDrawing(scene);
  scene->Release();
}

// A key is looked for by name or object name, case ignored, inside each
// group before the nodes after it.
TEST(SceneNaming, FindByPropertySearchesGroupsDepthFirstByNameOrObjectName) {
  KcDrawingNodeDLP nodes;
  KcRectangleNode* first = Rectangle("First");
  nodes.AddTail(first);
  first->Release();
  auto* outer = new KcCompositeNode;
  outer->SetName("Outer");
  nodes.AddTail(outer);
  outer->Release();
  auto* inner = new KcCompositeNode;
  inner->SetName("Inner");
  outer->AddChild(inner);
  inner->Release();
  KcRectangleNode* deep = Rectangle("My Box");
  inner->AddChild(deep);
  deep->Release();
  KcRectangleNode* shadow = Rectangle("mybox");
  nodes.AddTail(shadow);
  shadow->Release();
  struct Case {
    const char* key;
    bool byObjectName;
    const KcDrawingNode* found;
  };
  for (const Case& c : std::vector<Case>{{"first", false, first},
                                         {"INNER", false, inner},
                                         {"my box", false, deep},
                                         {"mybox", true, deep},
                                         {"mybox", false, shadow},
                                         {"My Box", true, nullptr},
                                         {"Box", false, nullptr},
                                         {"", false, nullptr}})
    EXPECT_EQ(nodes.FindByProperty(c.key, c.byObjectName), c.found) << c.key << " " << c.byObjectName;
  // The list's own FindByName stays on the list.
  EXPECT_EQ(nodes.FindByName("my box", false), nullptr);
}

// An object name is made with one allocation: a name without white space
// is copied whole, any other copied once without it (not grown a
// character at a time). Names past the short-string size show it.
TEST(SceneNaming, ObjectNamesAreMadeInOneAllocation) {
  if (!axl_test::HeapMeter::Available()) GTEST_SKIP() << "no allocation hooks in this build";
  struct Case {
    const char* name;
    const char* objectName;
  };
  for (const Case& c : std::vector<Case>{
           {"TheRectangleWithALongNameIndeed", "TheRectangleWithALongNameIndeed"},
           {"The Rectangle\tWith A Long\nName Indeed ", "TheRectangleWithALongNameIndeed"},
           {" Short  one ", "Shortone"}}) {
    const CString name(c.name);
    long long allocations = 0;
    CString objectName;
    {
      axl_test::HeapMeter count;
      objectName = MakeObjectName(name);
      allocations = count.Allocations();
    }
    EXPECT_EQ(std::string(objectName), c.objectName);
    EXPECT_LE(allocations, 1) << c.name;
  }
}

// A node keeps its object name beside its name, whichever way the name is
// set (made with its default, named, renamed, copied, read): asking for it
// makes nothing, where making it would copy a long name each time.
TEST(SceneNaming, ANodeKeepsItsObjectNameThroughEveryWayItsNameIsSet) {
  auto* node = new KcRectangleNode;
  EXPECT_FALSE(node->GetName().IsEmpty());
  EXPECT_EQ(node->GetObjectName(), MakeObjectName(node->GetName()));
  node->SetName("The Rectangle With A Long Name");
  EXPECT_EQ(std::string(node->GetObjectName()), "TheRectangleWithALongName");
  node->SetName("The Renamed Rectangle Of Long Name");
  EXPECT_EQ(std::string(node->GetObjectName()), "TheRenamedRectangleOfLongName");
  KcDrawingNode* copy = node->Clone();
  EXPECT_EQ(std::string(copy->GetObjectName()), "TheRenamedRectangleOfLongName");
  const Bytes bytes = Store([&](CArchive& ar) { node->Serialize(ar); });
  auto* read = new KcRectangleNode;
  Load(bytes, [&](CArchive& ar) { read->Serialize(ar); });
  EXPECT_EQ(std::string(read->GetObjectName()), "TheRenamedRectangleOfLongName");
  if (axl_test::HeapMeter::Available()) {
    long long allocations = 0;
    size_t length = 0;
    {
      axl_test::HeapMeter count;
      for (int i = 0; i < 10; ++i) length += static_cast<size_t>(read->GetObjectName().GetLength());
      allocations = count.Allocations();
    }
    EXPECT_EQ(length, 10 * std::string("TheRenamedRectangleOfLongName").size());
    EXPECT_EQ(allocations, 0);
  }
  read->Release();
  copy->Release();
  node->Release();
}

// ----------------------------------------------------------- levels of detail

TEST(SceneLevels, BoundariesOfNewAndPastedLevels) {
  auto* scene = new KcDrawing("Main");
  KcDrawingLevel* added = scene->AddNewLevel(false);
  double value = 0;
  ASSERT_TRUE(KcDrawing::GetConstantValue(scene->GetTransitionOfLevel(added), &value));
  EXPECT_EQ(value, 50);
  dynamic_cast<KcNftnConstant*>(scene->GetTransitionOfLevel(added))->SetValue(20);
  added = scene->AddNewLevel(false);
  ASSERT_TRUE(KcDrawing::GetConstantValue(scene->GetTransitionOfLevel(added), &value));
  EXPECT_EQ(value, 10);
  scene->Release();

  // Three levels bounded 40 and 10: pasting before the third divides the
  // interval geometrically.
  auto* pasteInto = new KcDrawing("Main");
  pasteInto->AddNewLevel(false);
  pasteInto->AddNewLevel(false);
  dynamic_cast<KcNftnConstant*>(pasteInto->GetTransitionOfLevel(pasteInto->GetLevelAt(1)))->SetValue(40);
  dynamic_cast<KcNftnConstant*>(pasteInto->GetTransitionOfLevel(pasteInto->GetLevelAt(2)))->SetValue(10);
  double one[1] = {};
  pasteInto->GetPasteBoundaries(pasteInto->GetLevelAt(2), 1, one);
  EXPECT_DOUBLE_EQ(one[0], 20);
  double two[2] = {};
  pasteInto->GetPasteBoundaries(pasteInto->GetLevelAt(2), 2, two);
  EXPECT_NEAR(two[0], 25.2, 0.05);
  EXPECT_NEAR(two[1], 15.9, 0.05);
  KcDrawingLevelDLP pasted;
  auto* level = new KcDrawingLevel;
  pasted.AddTail(level);
  level->Release();
  ASSERT_TRUE(pasteInto->PasteLevels(pasted, pasteInto->GetLevelAt(2)));
  ASSERT_TRUE(KcDrawing::GetConstantValue(pasteInto->GetTransitionOfLevel(level), &value));
  EXPECT_DOUBLE_EQ(value, 20);
  EXPECT_EQ(pasteInto->GetLevelAt(2), level);
  pasteInto->Release();
}

// --------------------------------------------------------------- compiling

// The composite takes the first number that no node of the level bears as
// its name, case ignored (white space counts).
TEST(SceneCompile, TheCompositeTakesTheFirstNumberNoNodeOfTheLevelHas) {
  auto* scene = new KcDrawing("V2");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  for (const char* name : {"composite1", "Box", "COMPOSITE2", "\u00c9mile", "Composite 3", "composite4"})
    AddRectangle(level, name, {});
  KcCGMethod* method = scene->Compile(1, nullptr, nullptr);
  auto* simple = dynamic_cast<KcSimpleCGM*>(method);
  ASSERT_NE(simple, nullptr);
  EXPECT_EQ(std::string(simple->GetReturnObjectId()), "Composite3");
  method->Release();
  scene->Release();
}

TEST(SceneCompile, RunModeWritesEachEntryUnderItsLocator) {
  auto* scene = new KcDrawing("V2");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  AddRectangle(level, "A", {"X1", "Y1"});
  AddRectangle(level, "B", {"X1", "Y1"});
  AddRectangle(level, "C", {});
  AddRectangle(level, "D", {"X2"});
  const Bytes before = Store([&](CArchive& ar) { level->Serialize(ar); });
  KcCGMethod* method = scene->Compile(1, nullptr, nullptr);
  auto* simple = dynamic_cast<KcSimpleCGM*>(method);
  ASSERT_NE(simple, nullptr);
  EXPECT_EQ(std::string(simple->GetReturnObjectId()), "Composite1");
  std::vector<std::string> expected;
  auto shape = [&](int times) {
    for (int i = 0; i < times; ++i)
      expected.insert(expected.end(), {"FirstCreationStmt", "BeginProperties", "EndProperties"});
  };
  expected.push_back("SetActiveLocator");
  shape(2);
  expected.insert(expected.end(), {"EndActiveLocator", "SetActiveLocator"});
  shape(1);
  expected.insert(expected.end(), {"EndActiveLocator", "SetActiveLocator"});
  shape(1);
  expected.insert(expected.end(), {"EndActiveLocator", "CreateComposite"});
  EXPECT_EQ(Kinds(simple->GetStatements()), expected);
  method->Release();

  // A design compile of axes without an entry compiles no child and makes
  // no entry.
  CStringArray axes;
  axes.Add("X9");
  method = scene->Compile(0, nullptr, level, &axes);
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(Kinds(dynamic_cast<KcSimpleCGM*>(method)->GetStatements()), (std::vector<std::string>{"CreateComposite"}));
  method->Release();
  const Bytes after = Store([&](CArchive& ar) { level->Serialize(ar); });
  EXPECT_EQ(after.size(), before.size() + std::string("Composite1").size());
  scene->Release();
}

TEST(SceneCompile, LevelsBecomeRangesAndTheCacheFollowsTheName) {
  OutputRecorder output;
  auto* scene = new KcDrawing("Main");
  AddRectangle(scene->GetLevelAt(0), "A", {});
  auto* one = dynamic_cast<KcSimpleCGM*>(scene->Compile(1, nullptr, nullptr));
  ASSERT_NE(one, nullptr);
  one->Release();

  scene->AddNewLevel(false);
  KcCGMethod* method = scene->Compile(1, nullptr, nullptr);
  auto* two = dynamic_cast<KcComplexCGM*>(method);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->GetSegments()->GetCount(), 2);
  EXPECT_EQ(two->GetSegments()->GetHead()->GetBound(), nullptr);
  method->Release();
  EXPECT_TRUE(output.lines.empty());

  // A third level without a transition point of its own is hidden behind
  // 1e300, and the designer is told.
  scene->AppendLevel(new KcDrawingLevel, false);
  scene->GetLevelAt(2)->Release();
  KcNftnDLP transitions;
  transitions.AddTail(new KcNftnConstant(50));
  scene->SetTransitions(&transitions);
  method = scene->Compile(1, nullptr, nullptr);
  auto* three = dynamic_cast<KcComplexCGM*>(method);
  ASSERT_NE(three, nullptr);
  double bound = 0;
  ASSERT_TRUE(KcDrawing::GetConstantValue(three->GetSegments()->GetTail()->GetBound(), &bound));
  EXPECT_EQ(bound, 1e300);
  method->Release();
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "Level3 has no bound of its own; it gets the bound 1e300, which hides the level before it.");

  KcCGMethod* cached = scene->GetCompiledMethod();
  EXPECT_EQ(cached, scene->PeekCompiledMethod());
  scene->SetName("Renamed");
  EXPECT_EQ(scene->PeekCompiledMethod(), nullptr);
  cached->Release();
  KcCGMethod* again = scene->GetCompiledMethod();
  EXPECT_EQ(std::string(again->GetName()), "Renamed");
  again->Release();

  EXPECT_EQ(scene->GetEventMethods(0), nullptr);
  scene->Release();
}

TEST(SceneCompile, ANestedErrorCountsInBothAndIsWrittenOnce) {
  OutputRecorder output;
  KcCompileSceneContext outer(1, 1);
  KcCompileSceneContext inner(1, 1);
  inner.AttachParent(&outer);
  inner.ReportError("Broken");
  EXPECT_EQ(inner.GetErrorCount(), 1);
  EXPECT_EQ(outer.GetErrorCount(), 1);
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0], (std::pair<std::string, int>{"Broken", 1}));
}

TEST(SceneCompile, LinksComeLastAndGroupsCompileTheirChildrenFirst) {
  auto* scene = new KcDrawing("Main");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  auto* group = new KcCompositeNode;
  group->SetName("G");
  KcRectangleNode* inner = Rectangle("In");
  group->AddChild(inner);
  inner->Release();
  level->InsertNode(group, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
  group->Release();
  KcCompileSceneContext context(0, 1);
  KcDrawingNodeDLP nodes;
  nodes.AddTail(group);
  ASSERT_TRUE(CompileNodeList(nodes, &context));
  EXPECT_EQ(Kinds(context.GetStatements()),
            (std::vector<std::string>{"FirstCreationStmt", "BeginProperties", "EndProperties", "CreateComposite",
                                      "BeginProperties", "SetBooleanProperty", "SetBooleanProperty",
                                      "SetBooleanProperty", "EndProperties"}));
  // A shape link has no compiled form: it writes nothing, after the shapes,
  // and warns naming itself; the list compiles on.
  auto* link = new KcShapeLink;
  link->SetName("Wire");
  nodes.AddHead(link);
  link->Release();
  OutputRecorder output;
  KcCompileSceneContext second(0, 1);
  EXPECT_TRUE(CompileNodeList(nodes, &second));
  EXPECT_EQ(Kinds(second.GetStatements()).size(), 9u);
  EXPECT_EQ(second.GetWarningCount(), 1);
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0].first, "Wire joins shapes only in the designer: it is left out of the compiled scene.");
  scene->Release();
}

// The event methods of a scene whose shapes answer no event: no shape's
// dotted path is made, so the walk allocates nothing per shape (each
// path here would take several allocations, being longer than a short
// string).
TEST(SceneCompile, ShapesWithoutEventsMakeNoPathsForEventMethods) {
  if (!axl_test::HeapMeter::Available()) GTEST_SKIP() << "no allocation hooks in this build";
  auto* scene = new KcDrawing("Main");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  auto* group = new KcCompositeNode;
  group->SetName("AGroupWithAFairlyLongName");
  constexpr int kShapes = 40;
  for (int i = 0; i < kShapes; ++i) {
    KcRectangleNode* inner = Rectangle(("ARectangleWithALongName" + std::to_string(i)).c_str());
    group->AddChild(inner);
    inner->Release();
  }
  level->InsertNode(group, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
  group->Release();
  long long allocations = 0;
  {
    axl_test::HeapMeter count;
    KcEventMethodDLP* methods = scene->GetEventMethods(1);
    allocations = count.Allocations();
    ASSERT_NE(methods, nullptr);
    EXPECT_TRUE(methods->IsEmpty());
    delete methods;
  }
  EXPECT_LT(allocations, kShapes / 2);
  scene->Release();
}

// A rectangle that counts the visits it is walked through. Counting is a
// visit of its own, so it is no plain shape unless a test makes it one to
// see whether a walk passes basic shapes by.
class KcCountedRectangle : public KcRectangleNode {
 public:
  int visits = 0;
  bool plain = false;
  // How often it was asked whether it is a logic node or a link.
  mutable int kindQuestions = 0;
  bool IsPlainShape() const override { return plain; }
  bool IsLogic() const override {
    ++kindQuestions;
    return KcRectangleNode::IsLogic();
  }
  bool IsLink() const override {
    ++kindQuestions;
    return KcRectangleNode::IsLink();
  }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override {
    ++visits;
    return KcRectangleNode::VisitWith(visitor);
  }
};

// The event methods of a scene of three levels come from one walk: each
// shape is visited once, not once per level.
TEST(SceneCompile, EventMethodsOfEveryLevelComeFromOneWalk) {
  auto* scene = new KcDrawing("Main");
  scene->AppendLevel(new KcDrawingLevel, false);
  scene->GetLevelAt(1)->Release();
  scene->AppendLevel(new KcDrawingLevel, false);
  scene->GetLevelAt(2)->Release();
  std::vector<KcCountedRectangle*> shapes;
  for (int index = 0; index < 3; ++index) {
    KcDrawingLevel* level = scene->GetLevelAt(index);
    for (int i = 0; i < 4; ++i) {
      auto* shape = new KcCountedRectangle;
      shape->SetName(("R" + std::to_string(index) + std::to_string(i)).c_str());
      level->InsertNode(shape, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
      shape->Release();
      shapes.push_back(shape);
    }
  }
  for (KcCountedRectangle* shape : shapes) shape->visits = 0;
  KcEventMethodDLP* methods = scene->GetEventMethods(1);
  ASSERT_NE(methods, nullptr);
  delete methods;
  for (const KcCountedRectangle* shape : shapes) EXPECT_EQ(shape->visits, 1) << shape->GetName().GetString();
  scene->Release();
}

// A level's compile and its scene's event methods walk no basic shape
// that answers no event, and the compile asks a basic shape nothing more
// about its kind: the composite's name is still the first one free
// (Composite1 is taken), and the shapes, once no plain shapes, are asked
// and walked once, for the event methods (the composite's name comes from
// the level's name index, without a walk).
TEST(SceneCompile, BasicShapesAreWalkedNeitherForTheCompositeNorForEventMethods) {
  auto* scene = new KcDrawing("Main");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  std::vector<KcCountedRectangle*> shapes;
  for (const char* name : {"Composite1", "Box1", "Box2"}) {
    auto* shape = new KcCountedRectangle;
    shape->SetName(name);
    shape->plain = true;
    level->InsertNode(shape, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
    shape->Release();
    shapes.push_back(shape);
  }
  for (KcCountedRectangle* shape : shapes) shape->visits = shape->kindQuestions = 0;
  KcCGMethod* method = scene->Compile(1, nullptr, nullptr);
  auto* simple = dynamic_cast<KcSimpleCGM*>(method);
  ASSERT_NE(simple, nullptr);
  EXPECT_EQ(std::string(simple->GetReturnObjectId()), "Composite2");
  method->Release();
  KcEventMethodDLP* methods = scene->GetEventMethods(1);
  ASSERT_NE(methods, nullptr);
  EXPECT_TRUE(methods->IsEmpty());
  delete methods;
  for (const KcCountedRectangle* shape : shapes) {
    EXPECT_EQ(shape->visits, 0) << shape->GetName().GetString();
    EXPECT_EQ(shape->kindQuestions, 0) << shape->GetName().GetString();
  }

  for (KcCountedRectangle* shape : shapes) shape->plain = false;
  method = scene->Compile(1, nullptr, nullptr);
  ASSERT_NE(method, nullptr);
  method->Release();
  methods = scene->GetEventMethods(1);
  delete methods;
  for (const KcCountedRectangle* shape : shapes) {
    EXPECT_EQ(shape->visits, 1) << shape->GetName().GetString();
    EXPECT_GT(shape->kindQuestions, 0) << shape->GetName().GetString();
  }
  scene->Release();
}

// Whether two description trees agree in everything a description tells.
void ExpectSameDescriptions(const KcPropertyInfoDLP& made, const KcPropertyInfoDLP& built, const std::string& where) {
  ASSERT_EQ(made.GetCount(), built.GetCount()) << where;
  for (POSITION a = made.GetHeadPosition(), b = built.GetHeadPosition(); a != nullptr && b != nullptr;) {
    const KcPropertyInfo* mine = made.GetNext(a);
    const KcPropertyInfo* theirs = built.GetNext(b);
    const std::string name = where + "/" + std::string(theirs->GetName());
    EXPECT_EQ(std::string(mine->GetName()), std::string(theirs->GetName())) << name;
    EXPECT_EQ(mine->GetDispId(), theirs->GetDispId()) << name;
    EXPECT_EQ(mine->GetFieldType(), theirs->GetFieldType()) << name;
    EXPECT_EQ(mine->GetVarType(), theirs->GetVarType()) << name;
    EXPECT_EQ(mine->IsPublic(), theirs->IsPublic()) << name;
    EXPECT_EQ(mine->IsDispatchData(), theirs->IsDispatchData()) << name;
    EXPECT_EQ(mine->IsAboutData(), theirs->IsAboutData()) << name;
    ASSERT_EQ(mine->GetDefaultValue() != nullptr, theirs->GetDefaultValue() != nullptr) << name;
    if (mine->GetDefaultValue() != nullptr) {
      EXPECT_TRUE(mine->GetDefaultValue()->Equals(theirs->GetDefaultValue())) << name;
    }
    // Ad hoc jumps take no formula in a scene.
    const bool dynamic = theirs->GetSupportDynamicValues() && theirs->GetDispId() != KcSceneObj::AllowAdHocJumpsDispId;
    EXPECT_EQ(mine->GetSupportDynamicValues(), dynamic) << name;
    const KcPropertyInfoDLP none;
    ExpectSameDescriptions(mine->GetChildren() != nullptr ? *mine->GetChildren() : none,
                           theirs->GetChildren() != nullptr ? *theirs->GetChildren() : none, name);
  }
}

// A scene's descriptions, after its own name, are the scene class's as its
// table builds them afresh, each scene holding copies of its own: a change
// to one scene's leaves another's and the class's as they were.
TEST(SceneCompile, AScenesDescriptionsAreItsClasssOwnCopies) {
  auto* first = new KcDrawing("Main");
  auto* second = new KcDrawing("Other");
  KcPropertyInfoDLP built;
  KcSceneObj::GetPropertySet(&built);
  for (KcDrawing* scene : {first, second}) {
    const KcPropertyInfoDLP* infos = scene->GetPropertyInfos();
    ASSERT_NE(infos, nullptr);
    ASSERT_GT(infos->GetCount(), 1);
    EXPECT_EQ(std::string(infos->GetHead()->GetName()), "Name");
    KcPropertyInfoDLP classes;
    for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
      KcPropertyInfo* info = infos->GetNext(position);
      if (info != infos->GetHead()) classes.AddTail(info);
    }
    ExpectSameDescriptions(classes, built, std::string(scene->GetName()));
  }
  KcPropertyInfo* mine = first->GetPropertyInfos()->FindInfo(KcSceneObj::BkColorDispId);
  ASSERT_NE(mine, nullptr);
  mine->SetPublic(!mine->IsPublic());
  EXPECT_NE(second->GetPropertyInfos()->FindInfo(KcSceneObj::BkColorDispId)->IsPublic(), mine->IsPublic());
  KcPropertyInfoDLP shared;
  KcSceneObj::GetClassInfoStatic()->GetPropertySet(&shared);
  EXPECT_NE(shared.FindInfo(KcSceneObj::BkColorDispId)->IsPublic(), mine->IsPublic());
  first->Release();
  second->Release();
}

// A scene "Main" whose first level holds the rectangles prefix0, prefix1 ...
// (the caller holds the reference).
KcDrawing* SceneOfRectangles(int count, const std::string& prefix) {
  auto* scene = new KcDrawing("Main");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  for (int i = 0; i < count; ++i) {
    KcRectangleNode* shape = Rectangle((prefix + std::to_string(i)).c_str());
    level->InsertNode(shape, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
    shape->Release();
  }
  return scene;
}

// A walk over a level of shapes side by side pushes and pops each on the
// visitor's node stack without an allocation per shape.
TEST(SceneCompile, AWalkPushesShapesWithoutAnAllocationEach) {
  if (!axl_test::HeapMeter::Available()) GTEST_SKIP() << "no allocation hooks in this build";
  constexpr int kShapes = 100;
  KcDrawing* scene = SceneOfRectangles(kShapes, "R");
  long long allocations = 0;
  {
    KcDrawingVisitor walk(0);
    axl_test::HeapMeter count;
    EXPECT_TRUE(scene->Accept(&walk));
    allocations = count.Allocations();
  }
  EXPECT_LT(allocations, kShapes / 10);
  scene->Release();
}

// A level of shapes compiles with far fewer heap blocks than it has shapes:
// the statements take the statement storage's slots, shapes of one type
// share their factory, the level's list takes its nodes in blocks sized to
// the level, object names are kept, not made, the level's composite holds
// its members' names in one array, and children that share one axis entry
// are compiled from the level's own list, their entry found by a cursor
// along it (no sorted table).
TEST(SceneCompile, ALevelOfShapesCompilesWithFarFewerHeapBlocksThanShapes) {
  if (!axl_test::HeapMeter::Available()) GTEST_SKIP() << "no allocation hooks in this build";
  constexpr int kShapes = 200;
  KcDrawing* scene = SceneOfRectangles(kShapes, "The Box ");
  KcDrawingLevel* level = scene->GetLevelAt(0);
  // The first compile builds the shapes' descriptions.
  KcCGMethod* first = scene->Compile(1, nullptr, level, nullptr);
  ASSERT_NE(first, nullptr);
  first->Release();
  long long allocations = 0;
  KcCGMethod* method = nullptr;
  {
    axl_test::HeapMeter count;
    method = scene->Compile(1, nullptr, level, nullptr);
    allocations = count.Allocations();
  }
  const auto* simple = dynamic_cast<const KcSimpleCGM*>(method);
  ASSERT_NE(simple, nullptr);
  // A creation, a begin and an end of properties per shape, and the rest.
  EXPECT_GE(simple->GetStatements()->GetCount(), 3 * kShapes);
  EXPECT_GE(simple->GetStatements()->GetBlockSize(), 64);
  EXPECT_LT(allocations, kShapes / 10);
  method->Release();
  scene->Release();
}

// ------------------------------------------------------------------ editing

TEST(SceneEditing, GroupUngroupLinkAndDeleteKeepTheEntries) {
  KcProjectDoc document;
  KcDrawing* scene = document.CreateDrawing("Main");
  document.AddDrawing(scene);
  KcDrawingLevel* level = scene->GetLevelAt(0);
  KcDrawingNode* a = AddRectangle(level, "A", {"X1", "Y1"});
  KcDrawingNode* b = AddRectangle(level, "B", {"X1", "Y1"});
  KcDrawingNode* c = AddRectangle(level, "C", {});
  KcDrawingNode* e = AddRectangle(level, "E", {});
  KcDrawingNode* link = level->CreateShapeLink(c, e);
  ASSERT_NE(link, nullptr);
  KcCGMethod* cached = scene->GetCompiledMethod();
  ASSERT_NE(cached, nullptr);  // the link is left out with a warning
  cached->Release();

  // A and C are in different entries; C and E are joined by a link that
  // would stay outside; A and B group.
  KcDrawingNodeDLP pair;
  pair.AddTail(a);
  pair.AddTail(c);
  EXPECT_FALSE(level->CanGroup(pair));
  KcDrawingNodeDLP linked;
  linked.AddTail(c);
  linked.AddTail(e);
  EXPECT_FALSE(level->CanGroup(linked));
  pair.RemoveTail()->Release();
  pair.AddTail(b);
  KcGroupNode* group = level->GroupNodes(pair, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(std::string(group->GetName()), "Group1");
  EXPECT_EQ(Names(level->GetChildren()), (std::vector<std::string>{"Group1", "C", "E", ""}));
  EXPECT_EQ(Entries(level), "(X1,Y1): Group1;(): C E;");
  EXPECT_TRUE(level->ContainsNode(a));

  KcDrawingNodeDLP moved;
  ASSERT_TRUE(level->UngroupNode(group, &moved));
  EXPECT_EQ(Names(moved), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Entries(level), "(X1,Y1): A B;(): C E;");

  // Deleting C deletes the link to it; deleting E then empties and drops
  // the entry without axes.
  ASSERT_TRUE(level->DeleteNode(c));
  EXPECT_EQ(Names(level->GetChildren()), (std::vector<std::string>{"A", "B", "E"}));
  ASSERT_TRUE(level->DeleteNode(e));
  EXPECT_EQ(Entries(level), "(X1,Y1): A B;");
  EXPECT_TRUE(level->MoveNode(b, a, true));
  EXPECT_EQ(Names(level->GetChildren()), (std::vector<std::string>{"B", "A"}));
  EXPECT_FALSE(level->MoveNode(b, a, true));

  // Any change drops the cached method.
  cached = scene->GetCompiledMethod();
  ASSERT_NE(cached, nullptr);
  cached->Release();
  AddRectangle(level, "D", {});
  EXPECT_EQ(scene->PeekCompiledMethod(), nullptr);
  cached = scene->GetCompiledMethod();
  cached->Release();
  scene->InvalidateCompiledMethods();
  EXPECT_EQ(scene->PeekCompiledMethod(), nullptr);

  KcSceneObj* run = scene->CreateRuntimeSceneObj(nullptr);
  ASSERT_NE(run, nullptr);
  run->Release();
  document.RemoveDrawing(scene);
  scene->Release();
}

TEST(SceneEditing, SceneNamesAreCheckedAgainstTheProject) {
  KcProjectDoc document;
  KcDrawing* first = document.CreateDrawing("Main");
  document.AddDrawing(first);
  KcDrawing* second = document.CreateDrawing("Other");
  document.AddDrawing(second);
  bool duplicate = false;
  EXPECT_FALSE(second->IsSceneNameAvailable("MAIN", &duplicate));
  EXPECT_TRUE(duplicate);
  EXPECT_FALSE(second->IsSceneNameAvailable(" ", &duplicate));
  EXPECT_FALSE(duplicate);
  EXPECT_TRUE(second->IsSceneNameAvailable("Third", &duplicate));
  document.RemoveDrawing(first);
  document.RemoveDrawing(second);
  first->Release();
  second->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
