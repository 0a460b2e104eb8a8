// Viewer classes: type tests through parent names resolved in the
// dictionary, parents refused, renames and removals, the graph walk and the
// byte forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "axl/world/viewer_class.h"
#include "axl/tests/refused_read.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Load;
using gpk_test::Store;

// A dictionary of Viewer <- Staff <- Kiosk and Viewer <- Guest.
struct Classes {
  // Each class is released right after it is added, so from then on the dictionary's reference is
  // what keeps it alive, and Get hands out borrowed pointers.
  Classes() {
    for (const char* name : {"Viewer", "Staff", "Kiosk", "Guest"}) {
      auto* viewerClass = new KcViewerClass(name, dictionary);
      dictionary->AddClass(viewerClass);
      viewerClass->Release();
    }
    Get("Staff")->AddParentClass("Viewer");
    // The parent is given as "staff" while the class is named "Staff", so the later type tests
    // pass only if parent names are matched without regard to case.
    Get("Kiosk")->AddParentClass("staff");
    Get("Guest")->AddParentClass("Viewer");
  }
  ~Classes() { dictionary->Release(); }
  KcViewerClass* Get(const char* name) { return dictionary->GetClass(name); }
  KcViewerClassHDP* dictionary = new KcViewerClassHDP;
};

TEST(ViewerClasses, TypesFollowParentNamesThroughTheDictionary) {
  Classes classes;
  KcViewerClass* kiosk = classes.Get("KIOSK");
  ASSERT_NE(kiosk, nullptr);
  // With false as second argument the test covers the class itself and its direct parents; with
  // true it climbs further. From Kiosk, Staff is one step away and found either way, while Viewer
  // is two steps away and needs true.
  EXPECT_TRUE(kiosk->IsOfType("kiosk", false));
  EXPECT_TRUE(kiosk->IsOfType("Staff", false));
  EXPECT_FALSE(kiosk->IsOfType("Viewer", false));
  EXPECT_TRUE(kiosk->IsOfType("VIEWER", true));
  EXPECT_FALSE(kiosk->IsOfType("Guest", true));
  // Without a dictionary there is nothing to resolve parents in, yet a class still has to match
  // its own name.
  KcViewerClass alone("Alone");
  EXPECT_TRUE(alone.IsOfType("ALONE", true));

  // A parent the class already derives from is refused; a descendant as a
  // parent is taken, and the cycle it makes still ends every test and walk.
  EXPECT_FALSE(kiosk->AddParentClass("viewer"));
  EXPECT_FALSE(kiosk->AddParentClass("Kiosk"));
  EXPECT_TRUE(classes.Get("Viewer")->AddParentClass("Kiosk"));
  // After the line above, Viewer derives from Kiosk, Kiosk from Staff and Staff from Viewer. Guest
  // lies outside that ring, so this search finds no match to stop at and returns only if classes
  // already seen are not entered again.
  EXPECT_FALSE(classes.Get("Staff")->IsOfType("Guest", true));
  EXPECT_TRUE(classes.Get("Viewer")->IsOfType("Staff", true));
}

TEST(ViewerClasses, RenamesAndRemovalsReachEveryParentList) {
  Classes classes;
  KcViewerClass* staff = classes.Get("Staff");
  EXPECT_FALSE(staff->SetName("guest"));  // taken
  EXPECT_TRUE(staff->SetName("STAFF"));   // case alone: same entry
  EXPECT_EQ(classes.Get("staff"), staff);
  EXPECT_EQ(staff->GetName(), "STAFF");
  // A real rename has to move the dictionary entry and rewrite the name held in Kiosk's parent
  // list. Parents are kept by name, so a list still saying "staff" would lead nowhere.
  ASSERT_TRUE(staff->SetName("Crew"));
  EXPECT_EQ(classes.Get("Staff"), nullptr);
  EXPECT_EQ(classes.Get("crew"), staff);
  EXPECT_TRUE(classes.Get("Kiosk")->IsOfType("Crew", false));

  // Removing Viewer must also strike its name from the lists of Crew and Guest. It was the sole
  // parent of both, so they become root classes.
  classes.dictionary->RemoveClass("viewer");
  EXPECT_EQ(classes.Get("Viewer"), nullptr);
  EXPECT_TRUE(staff->IsRootClass());
  EXPECT_TRUE(classes.Get("Guest")->IsRootClass());
}

class RecordingVisitor : public KcViewerClassVisitor {
 public:
  bool VisitRootClass(KcViewerClass* viewerClass) override {
    visits.push_back("root " + std::string(viewerClass->GetName()));
    return true;
  }
  bool VisitSubClass(KcViewerClass* viewerClass) override {
    // The class below the visited one on the stack is the parent walked from.
    std::vector<std::string> stack;
    TRefPtrList<KcViewerClass>* classes = GetViewerClassStack();
    for (POSITION position = classes->GetHeadPosition(); position != nullptr;)
      stack.emplace_back(classes->GetNext(position)->GetName());
    // The visited class is at the tail of the stack and its parent just before it, hence size
    // minus two. This needs at least two entries, which holds for a subclass but not for a root.
    visits.push_back(std::string(viewerClass->GetName()) + " under " + stack[stack.size() - 2]);
    return true;
  }
  std::vector<std::string> visits;
};

TEST(ViewerClasses, TheWalkVisitsEveryClassBelowEachParent) {
  Classes classes;
  RecordingVisitor visitor;
  EXPECT_TRUE(classes.dictionary->TraverseViewerClass(&visitor));
  // Sorting keeps the order in which the dictionary hands out its classes from deciding the
  // result.
  std::vector<std::string> sorted = visitor.visits;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"Guest under Viewer", "Kiosk under Staff",
                                              "Staff under Viewer", "root Viewer"}));
  EXPECT_EQ(visitor.GetCurrentViewerClass(), nullptr);
}

TEST(ViewerClassRecords, ClassesAndDictionariesHaveTheirByteForms) {
  KcViewerClass kiosk("Kiosk");
  kiosk.AddParentClass("Staff");
  kiosk.SetBuiltIn(true);
  const Bytes bytes{0x01, 0x01, 0x05, 'K', 'i', 'o', 's', 'k', 0x01, 0x00, 0x00, 0x00,
                    0x05, 'S',  't',  'a', 'f', 'f', 0x01};
  // Literal bytes are compared here because a round trip would still pass if writer and reader
  // changed together.
  EXPECT_EQ(Store([&](CArchive& ar) { kiosk.Serialize(ar); }), bytes);

  // Version 256 has no flag: only "Anonymous", spelled so, is built in.
  for (auto [name, builtIn] : {std::pair{"Anonymous", true}, std::pair{"anonymous", false}}) {
    Bytes old{0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x09};
    // Both spellings are nine characters long, so name + 9 is the end of the text and the
    // terminating zero is left out.
    old.insert(old.end(), name, name + 9);
    old.insert(old.end(), {0x00, 0x00, 0x00, 0x00});
    auto* dictionary = new KcViewerClassHDP;
    Load(old, [&](CArchive& ar) { dictionary->Serialize(ar); });
    ASSERT_NE(dictionary->GetClass(name), nullptr);
    EXPECT_EQ(dictionary->GetClass(name)->IsBuiltIn(), builtIn);
    EXPECT_EQ(dictionary->GetClass(name)->GetClassList(), dictionary);
    KcViewerClassHDP* copy = dictionary->Clone();
    // A cloned class that still pointed at the source dictionary would resolve its parents there
    // instead of in the copy.
    EXPECT_EQ(copy->GetClass(name)->GetClassList(), copy);
    copy->Release();
    dictionary->Release();
  }

  for (const Bytes& damaged : {Bytes{0x00, 0x02, 0x00, 0x00}, Bytes{0x00, 0x01, 0xFF, 0x7F},
                               Bytes{0x00, 0x01, 0x01, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}}) {
    auto* dictionary = new KcViewerClassHDP;
    EXPECT_TRUE(axl_test::IsRefused(damaged, [&](CArchive& ar) { dictionary->Serialize(ar); }));
    // The release after a refused read also checks that a dictionary left half filled can still be
    // destroyed.
    dictionary->Release();
  }
}

}  // namespace
