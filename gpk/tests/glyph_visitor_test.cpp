// The traversal protocol seen by a visitor: forward visits parents before
// children, backward children before parents; a refused visit ends its
// branch, a refused entry skips only the children; the glyph stack holds
// the glyphs being visited and is empty again afterwards.
#include "gpk/canvas/glyph_visitor.h"

#include <gtest/gtest.h>

#include "gpk/tests/glyph_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Held;
using gpk_test::LoggingVisitor;
using gpk_test::TreeGlyph;

// root
//   a
//     a1
//     a2
//   b
class GlyphVisitorTest : public ::testing::Test {
 protected:
  // Each Add passes the new glyph's reference to its parent, so releasing root frees the whole
  // tree. The order of the calls fixes the order of the lists that the expected logs below rely
  // on.
  GlyphVisitorTest() {
    TreeGlyph* a = root->Add(new TreeGlyph("a"));
    a->Add(new TreeGlyph("a1"));
    a->Add(new TreeGlyph("a2"));
    root->Add(new TreeGlyph("b"));
  }

  // Members are initialised before the constructor's body runs, so root exists when the children
  // are added. Each test gets a tree of its own.
  Held<TreeGlyph> root{new TreeGlyph("root")};
};

// In both directions "enter" comes before "visit", because TreeGlyph::Traverse asks
// TraverseChildren first and picks the order of visit and children afterwards. Going backward, a
// leaf is visited only because walking its empty child list counts as success.
TEST_F(GlyphVisitorTest, VisitsInProtocolOrder) {
  const struct {
    const char* what;
    bool forward;
    std::set<std::string> refuseVisit, refuseEnter;
    bool result;
    std::vector<std::string> log;
  } cases[] = {
      {"forward",
       true,
       {},
       {},
       true,
       {"enter:root", "visit:root", "enter:a", "visit:a", "enter:a1", "visit:a1", "enter:a2",
        "visit:a2", "enter:b", "visit:b"}},
      // Backward lists are walked from their last member.
      {"backward",
       false,
       {},
       {},
       true,
       {"enter:root", "enter:b", "visit:b", "enter:a", "enter:a2", "visit:a2", "enter:a1",
        "visit:a1", "visit:a", "visit:root"}},
      {"forward, a refused: its children are never seen, the walk ends",
       true,
       {"a"},
       {},
       false,
       {"enter:root", "visit:root", "enter:a", "visit:a"}},
      {"backward, a refused: its children came first",
       false,
       {"a"},
       {},
       false,
       {"enter:root", "enter:b", "visit:b", "enter:a", "enter:a2", "visit:a2", "enter:a1",
        "visit:a1", "visit:a"}},
      {"backward, a2 refused: neither a nor the root is visited",
       false,
       {"a2"},
       {},
       false,
       {"enter:root", "enter:b", "visit:b", "enter:a", "enter:a2", "visit:a2"}},
      {"forward, a not entered: a is still visited",
       true,
       {},
       {"a"},
       true,
       {"enter:root", "visit:root", "enter:a", "visit:a", "enter:b", "visit:b"}},
      {"backward, a not entered",
       false,
       {},
       {"a"},
       true,
       {"enter:root", "enter:b", "visit:b", "enter:a", "visit:a", "visit:root"}},
      {"forward, root refused with children",
       true,
       {"root"},
       {},
       false,
       {"enter:root", "visit:root"}},
  };
  // The log, the stack and currentWasVisited build up within a visitor, so each case needs a fresh
  // one. The tree is not changed by a walk and is shared.
  for (const auto& c : cases) {
    LoggingVisitor visitor(c.forward, c.refuseVisit, c.refuseEnter);
    EXPECT_EQ(visitor.ForwardTraversal(), c.forward);
    EXPECT_EQ(root->Traverse(&visitor), c.result) << c.what;
    EXPECT_EQ(visitor.log, c.log) << c.what;
    EXPECT_TRUE(visitor.currentWasVisited) << c.what;
    // This holds for the refused walks too: TreeGlyph::Traverse has a single exit and pops its
    // glyph there, whatever the result was.
    EXPECT_EQ(visitor.GetCurrentGlyph(), nullptr) << c.what;
    EXPECT_TRUE(visitor.GetGlyphStack()->IsEmpty()) << c.what;
  }
}

TEST_F(GlyphVisitorTest, StackHoldsTheAncestorsWithReferences) {
  // Leaves TraverseChildren as the base class has it, which lets the walk into all children, as
  // the five logged paths show.
  struct StackVisitor : KcGlyphVisitor {
    StackVisitor() : KcGlyphVisitor(true) {}
    bool VisitGlyphObj(KcGlyph* glyph) override {
      std::string path;
      const TRefPtrList<KcGlyph>* stack = GetGlyphStack();
      // From head to tail the stack runs from the root to the glyph being visited, so the names
      // join up to a path such as /root/a/a1.
      for (POSITION position = stack->GetHeadPosition(); position != nullptr;)
        path += std::string("/") + stack->GetNext(position)->GetGlyphName().GetString();
      log.push_back(path);
      if (glyph->GetGlyphName() == "a1") {
        // The stack's reference on top of the one the parent holds.
        refsOfA1 = glyph->AddRef() - 1;
        // Gives back the reference that was taken only to read the count. AddRef returns the new
        // count, hence the 1 taken off above.
        glyph->Release();
      }
      return true;
    }
    std::vector<std::string> log;
    ULONG refsOfA1 = 0;
  } visitor;
  EXPECT_TRUE(root->Traverse(&visitor));
  EXPECT_EQ(visitor.log,
            (std::vector<std::string>{"/root", "/root/a", "/root/a/a1", "/root/a/a2", "/root/b"}));
  // One reference is held by the child list of a, the other by the stack while a1 is being
  // visited.
  EXPECT_EQ(visitor.refsOfA1, 2u);
}

TEST(GlyphVisitor, PushAndPopByHand) {
  LoggingVisitor visitor(true);
  visitor.PopGlyph();  // nothing on an empty stack
  EXPECT_EQ(visitor.GetCurrentGlyph(), nullptr);

  bool destroyed = false;
  auto* glyph = new TreeGlyph("g");
  glyph->WatchDestruction(&destroyed);
  // The count goes from 1 to 2 here, to 1 with the Release below and to 0 with PopGlyph, which
  // therefore deletes the glyph.
  visitor.PushGlyph(glyph);
  glyph->Release();  // the stack's reference keeps it
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(visitor.GetCurrentGlyph(), glyph);
  visitor.PopGlyph();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(visitor.GetCurrentGlyph(), nullptr);
}

// A glyph that is never popped must not leak: the visitor's destructor gives back what is still on
// the stack.
TEST(GlyphVisitor, LeftOverGlyphsAreReleasedWithTheVisitor) {
  bool destroyed = false;
  auto* glyph = new TreeGlyph("g");
  glyph->WatchDestruction(&destroyed);
  {
    LoggingVisitor visitor(false);
    visitor.PushGlyph(glyph);
    // From here the stack holds the last reference, so the glyph lives exactly until the visitor
    // goes at the closing brace.
    glyph->Release();
  }
  EXPECT_TRUE(destroyed);
}

}  // namespace
