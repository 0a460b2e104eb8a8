/*
 * Exercises the methods that create objects: one performs its statements in a context, looks up
 * the object stored under its return name and hands it back in a bounded object with the elevation
 * range it is good for. A simple method covers every elevation, while a complex one first picks
 * the segment whose range holds the context's elevation. A test statement that stores a composite
 * stands in for real drawing statements, and the context supplies the elevation and collects
 * errors. Store and Load pass methods through an archive in memory, for round trips and for
 * damaged records.
 */
#include "axl/stmts/create_method.h"

#include <gtest/gtest.h>

#include <memory>

#include "axl/functions/number_functions.h"
#include "axl/stmts/block_stmts.h"
#include "axl/tests/test_context.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/composite_obj.h"
#include "platform/afx/mem_file.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::TestContext;

// A statement of any type number that, performed, makes a composite and
// stores it under its name; laid out, it counts.
class MakeObjectStmt : public KcAxlStmt {
 public:
  // The type can be chosen because ElevationHasContent judges a statement by its type and not by
  // what it makes.
  explicit MakeObjectStmt(const CString& name, KeAxlStmtType type = CreateRectGraph)
      : m_name(name), m_type(type) {}
  KeAxlStmtType GetType() const override { return m_type; }
  KcAxlStmt* Clone() const override { return new MakeObjectStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    auto* object = new KcCompositeObj(nullptr, nullptr);
    ctx->PutGlyph(m_name, object);
    // The context keeps the object under the name, so the reference from new is given up.
    object->Release();
  }
  // Counted in a static, because the statement belongs to its method and the tests hold no pointer
  // to it. A test must set it to 0 before it counts.
  void Layout(KcAxlContext*) override { ++layouts; }
  // Writes nothing, so a method that holds this statement cannot be read back; the test of a
  // failing copy depends on that.
  void Serialize(CArchive&) override {}

  static inline int layouts = 0;

 private:
  CString m_name;
  KeAxlStmtType m_type;
};

// A null statement gives an empty list and not a null one.
KcAxlStmtDLP* Statements(KcAxlStmt* statement) {
  auto* list = new KcAxlStmtDLP;
  if (statement != nullptr) list->AddTail(statement);
  return list;
}

// Segments bounded at the given elevations, each making an object "Lk".
KcComplexCGM* Levels(std::initializer_list<KcNftn*> bounds, KcNftn* downTo = nullptr) {
  // Bounds go from the highest down, and a null stands for a segment without a bound. Each name is
  // used twice, as the place where the statement stores its object and as the segment's return
  // name, so a segment finds what it made.
  auto* segments = new KcRangeStmtDLP;
  int level = 0;
  for (KcNftn* bound : bounds) {
    const CString name = CString("L") + CString(std::to_string(level++).c_str());
    segments->AddTail(new KcRangeStmt(bound, Statements(new MakeObjectStmt(name)), name));
  }
  return new KcComplexCGM("levels", segments, downTo);
}

struct MethodRef {
  explicit MethodRef(KcCGMethod* m) : method(m) {}
  // Null is allowed, since Load gives a null method for a null record.
  ~MethodRef() {
    if (method != nullptr) method->Release();
  }
  KcCGMethod* operator->() const { return method; }
  KcCGMethod* method;
};

TEST(CreateMethods, SegmentsCoverTheElevationsUpToTheirBound) {
  MethodRef method(Levels({new KcNftnConstant(1000), new KcNftnConstant(100)}));
  auto* complex = static_cast<KcComplexCGM*>(method.method);
  struct Case {
    double elevation;
    int index;  // -1: none
    double lower, upper;
  };
  // The upper bound belongs to a segment and the lower one does not: 1000 is in the first, 100
  // already in the second, and 0 in none.
  const Case cases[] = {{1000, 0, 100, 1000}, {500, 0, 100, 1000}, {100, 1, 0, 100},
                        {0.5, 1, 0, 100},     {1500, -1, 0, 0},    {0, -1, 0, 0}};
  for (const Case& c : cases) {
    TestContext ctx(nullptr, c.elevation);
    // Starts at a value that no expected result has, so an output left unwritten shows.
    int index = -7;
    double lower = -7, upper = -7;
    KcRangeStmt* segment = complex->GetActiveSegment(&ctx, &index, &lower, &upper);
    if (c.index < 0) {
      EXPECT_EQ(segment, nullptr) << c.elevation;
      continue;
    }
    ASSERT_NE(segment, nullptr) << c.elevation;
    EXPECT_EQ(index, c.index) << c.elevation;
    EXPECT_EQ(lower, c.lower) << c.elevation;
    EXPECT_EQ(upper, c.upper) << c.elevation;
  }
}

TEST(CreateMethods, MissingAndFailingBoundsAndTheLowestBound) {
  // A first segment without a bound reaches 1e300; a bound that fails counts
  // as 0 for the segment above it; m_downTo closes the last segment.
  MethodRef method(Levels({nullptr, new KcNftnLookup("Unknown"), new KcNftnConstant(10)},
                          new KcNftnConstant(2)));
  auto* complex = static_cast<KcComplexCGM*>(method.method);
  TestContext high(nullptr, 1e299);
  int index = -1;
  double lower = 0, upper = 0;
  ASSERT_NE(complex->GetActiveSegment(&high, &index, &lower, &upper), nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(upper, 1e300);
  EXPECT_EQ(lower, 0);  // the failing bound below it
  // 5 would also fit the last segment, between 2 and 10. But the failing bound makes the first
  // reach from 1e300 down to 0, and the search from the top stops there.
  TestContext low(nullptr, 5);
  ASSERT_NE(complex->GetActiveSegment(&low, &index, &lower, &upper), nullptr);
  EXPECT_EQ(index, 0);  // the first segment reaches down to 0

  // The third bound closes the last segment at 50, which then holds 60 but not 50 itself.
  MethodRef closed(Levels({new KcNftnConstant(1000), new KcNftnConstant(100)}, new KcNftnConstant(50)));
  auto* last = static_cast<KcComplexCGM*>(closed.method);
  TestContext above(nullptr, 60);
  ASSERT_NE(last->GetActiveSegment(&above, &index, &lower, &upper), nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(lower, 50);
  TestContext at(nullptr, 50);
  // The range outputs may be null when only the segment is wanted.
  EXPECT_EQ(last->GetActiveSegment(&at, &index, nullptr, nullptr), nullptr);
}

TEST(CreateMethods, ASimpleMethodsObjectStandsAtEveryElevation) {
  // Stored as "Drawing" and returned as "drawing": identifiers are matched without regard to case.
  MethodRef method(new KcSimpleCGM("scene", Statements(new MakeObjectStmt("Drawing")), "drawing"));
  TestContext ctx(nullptr, 42);
  KcBoundedObj* bounded = method->Execute(&ctx);
  ASSERT_NE(bounded, nullptr);
  EXPECT_EQ(bounded->GetLowerBound(), 0.0);
  EXPECT_EQ(bounded->GetUpperBound(), 1e300);
  EXPECT_EQ(bounded->GetLevelOfDetail(), 0);
  ASSERT_NE(bounded->GetObject(), nullptr);
  EXPECT_EQ(bounded->GetChildObj("drawing"), bounded->GetObject());
  EXPECT_TRUE(method->IsInitialized());

  // The update finds the objects made before through the bounded object.
  MakeObjectStmt::layouts = 0;
  // A fresh context knows none of the objects. The statements are laid out, not performed again,
  // and the bounded object passed in comes back, so there is a single reference to release.
  TestContext later(nullptr, 42);
  EXPECT_EQ(method->UpdateObjectProperties(&later, bounded), bounded);
  EXPECT_EQ(MakeObjectStmt::layouts, 1);
  EXPECT_NE(bounded->GetObject(), nullptr);
  bounded->Release();
}

TEST(CreateMethods, AMissingReturnObjectIsReported) {
  MethodRef method(new KcSimpleCGM("scene", Statements(new MakeObjectStmt("A")), "B"));
  TestContext ctx;
  EXPECT_EQ(method->Execute(&ctx), nullptr);
  // A failed lookup gives null and exactly one error that names the identifier.
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("unknown identifier 'B'"), std::string::npos) << ctx.errors[0];
}

TEST(CreateMethods, AComplexMethodBuildsTheActiveLevel) {
  MethodRef method(Levels({new KcNftnConstant(1000), new KcNftnConstant(100)}));
  // 50 lies in the second segment, above 0 and up to 100, hence level 1. The level is also written
  // to the context during the run.
  TestContext ctx(nullptr, 50);
  KcBoundedObj* bounded = method->Execute(&ctx);
  ASSERT_NE(bounded, nullptr);
  EXPECT_EQ(bounded->GetLevelOfDetail(), 1);
  EXPECT_EQ(bounded->GetLowerBound(), 0);
  EXPECT_EQ(bounded->GetUpperBound(), 100);
  EXPECT_EQ(ctx.GetLevelOfDetail(), 1);
  bounded->Release();
  // Above the highest bound there is nothing to build. This is an ordinary result: null, with no
  // error reported.
  TestContext none(nullptr, 5000);
  EXPECT_EQ(method->Execute(&none), nullptr);
  EXPECT_TRUE(none.errors.empty());
}

TEST(CreateMethods, ContentDetailAndDependencies) {
  MethodRef composite(new KcSimpleCGM(
      "c", Statements(new MakeObjectStmt("x", KcAxlStmt::CreateComposite)), "x"));
  MethodRef graph(new KcSimpleCGM("g", Statements(new MakeObjectStmt("x")), "x"));
  TestContext ctx;
  // Making a composite alone does not count as content, while making a graph does.
  EXPECT_FALSE(composite->ElevationHasContent(&ctx));
  EXPECT_TRUE(graph->ElevationHasContent(&ctx));

  MethodRef constant(Levels({new KcNftnConstant(1000), new KcNftnConstant(100)}));
  MethodRef lookup(Levels({new KcNftnConstant(1000), new KcNftnLookup("Level")}));
  // At 500 the segment below 100 is still to come, and at 50 none is. No context is passed, so a
  // bound that must be looked up cannot be known and the answer is false.
  EXPECT_TRUE(constant->HasMoreDetail(500));
  EXPECT_FALSE(constant->HasMoreDetail(50));
  EXPECT_FALSE(lookup->HasMoreDetail(500));
  EXPECT_FALSE(graph->HasMoreDetail(500));

  // True for each method here, even one whose statements never read the name, and in any case of
  // letters.
  for (const char* zoom : {"ViewerZoom", "viewerzoom", "VIEWERzoom"}) {
    EXPECT_TRUE(graph->DependsOnIdentifierValue(zoom)) << zoom;
    EXPECT_TRUE(lookup->DependsOnIdentifierValue(zoom)) << zoom;
  }
  EXPECT_TRUE(lookup->DependsOnIdentifierValue("LEVEL"));
  EXPECT_FALSE(graph->DependsOnIdentifierValue("Level"));
  EXPECT_TRUE(graph->DependsOnCameraLocation());
}

std::vector<BYTE> Store(const KcCGMethod* method) {
  CMemFile file;
  {
    // The archive holds bytes back in its buffer, so it is closed before the length of the file is
    // taken.
    CArchive ar(&file, CArchive::store);
    ar << method;
    ar.Close();
  }
  std::vector<BYTE> bytes(file.GetLength());
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

KcCGMethod* Load(std::vector<BYTE> bytes) {
  // The file reads straight from the vector's memory, so the vector is a parameter by value that
  // lives until the load is done.
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  KcCGMethod* method = nullptr;
  ar >> method;
  return method;
}

TEST(CreateMethods, RecordsRoundTripAndRefuseUnknownTypes) {
  auto* segments = new KcRangeStmtDLP;
  segments->AddTail(new KcRangeStmt(new KcNftnConstant(1000), Statements(new KcStmtBlock), "a"));
  segments->AddTail(new KcRangeStmt(nullptr, nullptr, "b"));
  MethodRef complex(new KcComplexCGM("levels", segments, new KcNftnConstant(3)));
  MethodRef simple(new KcSimpleCGM("scene", nullptr, "drawing"));
  for (const KcCGMethod* method : {complex.method, simple.method}) {
    const std::vector<BYTE> bytes = Store(method);
    MethodRef read(Load(bytes));
    ASSERT_NE(read.method, nullptr);
    EXPECT_EQ(read->GetType(), method->GetType());
    EXPECT_EQ(read->GetName(), method->GetName());
    // Storing the copy again and comparing bytes covers the segments, bounds and statements that
    // the checks above do not look at.
    EXPECT_EQ(Store(read.method), bytes);
  }
  // The simple method's record, byte by byte: type 1, version, name, version,
  // return id, an empty statement list.
  EXPECT_EQ(Store(simple.method),
            (std::vector<BYTE>{1, 0, 0, 1, 5, 's', 'c', 'e', 'n', 'e', 0, 1, 7, 'd', 'r', 'a', 'w',
                               'i', 'n', 'g', 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Load({0xFF, 0xFF}), nullptr);
  EXPECT_THROW(
      {
        try {
          // The first number is the method's type, and 3 is not a known one.
          Load({3, 0, 0, 1, 0});
        } catch (CException* e) {
          // The kind is read before Delete, because the exception is gone afterwards. It is thrown
          // on as an int, so that EXPECT_THROW has a value to catch and nothing is left to free.
          const bool user = e->IsKindOf(RUNTIME_CLASS(CUserException));
          e->Delete();
          if (user) throw 1;
        }
      },
      int);
  // Cut records raise and leak nothing.
  std::vector<BYTE> bytes = Store(complex.method);
  // Each shorter length is tried from 0 on, so the cut falls once at every byte; a load that
  // succeeds is a failure and names its length.
  for (size_t length = 0; length < bytes.size(); ++length) {
    try {
      MethodRef read(Load(std::vector<BYTE>(bytes.begin(), bytes.begin() + length)));
      ADD_FAILURE() << length;
    } catch (CException* e) {
      e->Delete();
    }
  }
}

TEST(CreateMethods, ACopyThatFailsLeavesTheMethodAsItWas) {
  MethodRef target(new KcSimpleCGM("target", Statements(new MakeObjectStmt("x")), "x"));
  MethodRef source(new KcSimpleCGM("source", Statements(new MakeObjectStmt("y")), "y"));
  // The test statement stores nothing readable, so reading it back fails.
  EXPECT_EQ(target->Copy(source.method), 0);
  // The new contents are read in full before the old ones are replaced, so name and statements are
  // both still there.
  EXPECT_EQ(target->GetName(), "target");
  EXPECT_EQ(static_cast<KcSimpleCGM*>(target.method)->GetStatements()->GetCount(), 1);

  MethodRef good(new KcSimpleCGM("good", nullptr, "z"));
  EXPECT_EQ(target->Copy(good.method), 1);
  EXPECT_EQ(target->GetName(), "good");
  EXPECT_EQ(static_cast<KcSimpleCGM*>(target.method)->GetReturnObjectId(), "z");
  EXPECT_EQ(target->Copy(nullptr), 0);
  // A method of the other type is refused as well, even with no segments in it.
  MethodRef complex(Levels({}));
  EXPECT_EQ(target->Copy(complex.method), 0);
}

}  // namespace
