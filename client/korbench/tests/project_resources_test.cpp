// A project's colour maps, colour sequences and global images through their
// undoable commands, the image import dialog, an image rename that follows
// the scenes' formulas, and the query operations beside them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/exec_res.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/value_map_res.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/import_image_dlg.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/tests/project_test_support.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/property_info.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;

// A 1 by 1 pixel bitmap file (24 bits, one red pixel).
const unsigned char kBitmap[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0,
                                 0,   0,   1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4,  0, 0, 0, 0, 0,
                                 0,   0,   0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  0, 255, 0};

// Drives a project's resource commands against the new world that ProjectFixture builds, and
// checks the resource, the command history and the hints sent to the view after each step. A test
// queues its dialog and box answers in the fixture's responder before the call that will ask for
// them. Hints pile up in the recording view until TakeHints empties it, so a test drains it before
// the step it wants to count. Undo and Redo work on the shared studio history with this document's
// manager. AddImageUser must run before FormulaOf, which reads the property that it picked.
class ProjectResources : public korbench_test::ProjectFixture {
 protected:
  // The base class is built first, so the world already exists when the application object is
  // made; on the way out the application goes before the fixture deletes the document.
  ProjectResources() : m_app("korbench_tests") {}

  KcDocUndoMgr* Manager() { return document->GetUndoMgr(); }
  // The command is looked up anew for every call, so repeated calls step back through the history
  // one command at a time.
  bool Undo() { return History()->Undo(History()->FindUndoCommand(Manager())); }
  bool Redo() { return History()->Redo(History()->FindRedoCommand(Manager())); }
  // The hint numbers since the last call.
  std::vector<int> TakeHints() {
    // The numbers are copied out before the clear. Numbers() leaves the 39s out, so the expected
    // lists in the tests don't mention them.
    std::vector<int> numbers = view.Numbers();
    view.hints.clear();
    return numbers;
  }
  // The name is filled in even when the button is IDCANCEL, so a cancelled dialog still has a
  // typed name that must be thrown away.
  static DialogAnswer Named(const char* name, int button = IDOK) {
    return DialogAnswer{{DialogControlValue::Text(IDC_COLOR_RES_NAME, name)}, button};
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = folder.Path() + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is handed out. Binary mode keeps the platform from translating line-end
    // bytes.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string BitmapFile(const std::string& name) {
    // The length has to be passed: the array holds zero bytes, and a string made from the pointer
    // alone would end after the first three.
    return WriteFile(name, std::string(reinterpret_cast<const char*>(kBitmap), sizeof(kBitmap)));
  }
  static DialogAnswer Choose(const std::string& path) {
    // edt1 is the file-name field of the common file dialog.
    return DialogAnswer{{DialogControlValue::Text(edt1, path)}, IDOK};
  }
  // A rectangle in the first scene whose first text property names the
  // image in a stock-image function.
  KcRectangleNode* AddImageUser(const char* name, const char* image) {
    KcDrawingLevel* level = Scene("Scene1")->GetLevelAt(0);
    auto* box = new KcRectangleNode;
    box->SetName(name);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(level->InsertNode(box, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true));
    // This gives up the creator's reference. The box is used and returned afterwards, so it relies
    // on the level keeping the node.
    box->Release();
    KcPropertyInfoDLP* infos = box->GetPropertyInfos();
    for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
      KcPropertyInfo* info = infos->GetNext(position);
      // Only the first text property gets the formula. If there were none, m_textInfo would keep
      // its earlier value, null at first, which is why the caller checks it.
      if (info->GetFieldType() != SFString) continue;
      EXPECT_NE(box->SetStringFormula(info, new KcSftnStockImage(new KcSftnConstant(CString(image)))), nullptr);
      // Remembered for FormulaOf. One field is enough for several boxes, as they are all
      // rectangles and the search stops at the same property.
      m_textInfo = info;
      break;
    }
    return box;
  }
  std::string FormulaOf(KcRectangleNode* box) {
    // A box that lacks the property reads as an empty text, so a failed lookup shows up as a
    // missing name instead of a crash.
    KcProperty* property = box->FindPropertyById(m_textInfo->GetDispId());
    return property != nullptr ? std::string(property->GetValue()->GetText()) : std::string();
  }

  CWinApp m_app;
  korvane::test::ScopedTestFolder folder;
  KcPropertyInfo* m_textInfo = nullptr;
};

TEST_F(ProjectResources, ColourMapsInsertUndoRedoAndRepeatUnderUniqueNames) {
  // Drops what the setup sent, so that the first count below covers the insertion alone.
  TakeHints();
  KcExecRes* first = document->InsertColorMap(CString(), false);
  ASSERT_NE(first, nullptr);
  // An empty name asks for a generated one, numbered from 1.
  EXPECT_EQ(first->GetName(), "Colormap1");
  auto* map = dynamic_cast<KcResColorValueMap*>(first);
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->GetBreakPointCount(), 1) << "a new colour map has exactly one break point";
  // The start value differs from the expected 0.0, so a call that reports success without writing
  // the point is noticed.
  double point = -1;
  COLORREF bottom = 0;
  COLORREF value = 0;
  EXPECT_TRUE(map->GetBreakPoint(0, &point));
  EXPECT_EQ(point, 0.0);
  EXPECT_TRUE(map->GetBottomDefaultColor(&bottom));
  // A COLORREF keeps red in its lowest byte: 0x0000FF is pure red, and the 0xFF0000 below is pure
  // blue.
  EXPECT_EQ(bottom, 0x0000FFu);
  EXPECT_TRUE(map->GetColorValue(0, &value));
  EXPECT_EQ(value, 0xFF0000u);
  EXPECT_EQ(TakeHints(), std::vector<int>{33});

  ASSERT_TRUE(Undo());
  EXPECT_EQ(document->FindExecRes("Colormap1"), nullptr);
  ASSERT_TRUE(Redo());
  // Compared by pointer: redo puts the same object back, not a new one that looks like it.
  EXPECT_EQ(document->FindExecRes("Colormap1"), first);
  // The redo has put Colormap1 back, so the repeated insertion has to move on to the next free
  // number.
  ASSERT_TRUE(History()->Repeat(History()->FindRepeatCommand(Manager())));
  EXPECT_NE(document->FindExecRes("Colormap2"), nullptr) << "the repeat names another map, without a dialog";
  // One hint each for the undo, the redo and the repeat.
  EXPECT_EQ(TakeHints(), (std::vector<int>{33, 33, 33}));
  EXPECT_TRUE(answers.dialogs.empty());

  // With the dialog: its name is taken; Cancel inserts nothing.
  answers.dialogAnswers = {Named("Heat"), Named("Cold", IDCANCEL)};
  // Answers are taken from the front of the queue, so this call gets Heat with OK and the next one
  // Cold with Cancel.
  ASSERT_NE(document->InsertColorMap(CString(), true), nullptr);
  EXPECT_NE(document->FindExecRes("Heat"), nullptr);
  EXPECT_EQ(document->InsertColorMap(CString(), true), nullptr);
  EXPECT_EQ(document->FindExecRes("Cold"), nullptr);
  // The cancelled insertion opened its dialog too; it was stopped by the answer and not before the
  // question.
  EXPECT_EQ(answers.dialogs, (std::vector<int>{IDD_COLOR_MAP, IDD_COLOR_MAP}));
}

// An undo or redo whose add, remove or rename is refused (the element was
// taken away or put back behind the history's back) fails and tells no
// view.
TEST_F(ProjectResources, UndoAndRedoFailWithoutAHintWhenTheirChangeIsRefused) {
  KcExecRes* map = document->InsertColorMap("Heat", false);
  ASSERT_NE(map, nullptr);
  // Keeps the map alive for the rest of the test, whatever the removal lets go of; the Release
  // below balances it.
  map->AddRef();
  // A direct removal records no command, so the insertion is still what Undo finds, although its
  // map has gone.
  ASSERT_TRUE(document->RemoveExecRes(map));
  TakeHints();
  EXPECT_FALSE(Undo()) << "the map was no longer in the world";
  EXPECT_EQ(TakeHints(), std::vector<int>{});
  map->Release();

  KcExecRes* sequence = document->InsertColorSequence("Warm", false);
  ASSERT_NE(sequence, nullptr);
  ASSERT_TRUE(document->DeleteColorSequence(sequence));
  // Undoing the deletion brings the sequence back and leaves the deletion waiting to be redone.
  // The direct removal below then takes away what that redo would delete.
  ASSERT_TRUE(Undo());
  sequence->AddRef();
  ASSERT_TRUE(document->RemoveExecRes(sequence));
  TakeHints();
  EXPECT_FALSE(Redo()) << "the sequence was already gone";
  EXPECT_EQ(TakeHints(), std::vector<int>{});
  sequence->Release();
}

TEST_F(ProjectResources, RenamesAndEditsOfColourResourcesAreCheckedAndUndone) {
  KcExecRes* sequence = document->FindColorSequence();
  ASSERT_NE(sequence, nullptr) << "a new world has a colour sequence";
  // A copy of the name, since the sequence itself is about to be renamed.
  const CString original = sequence->GetName();
  KcExecRes* map = document->InsertColorMap("Heat", false);
  TakeHints();
  // A taken name (any letter case) is refused with the project's message.
  EXPECT_FALSE(document->RenameColorSequence(sequence, "HEAT"));
  // The name was taken by a colour map while a sequence was being renamed, so both kinds of
  // resource share one set of names.
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_NE(answers.boxes[0].find("HEAT"), std::string::npos) << answers.boxes[0];
  EXPECT_TRUE(document->RenameColorSequence(sequence, "Palette"));
  EXPECT_EQ(sequence->GetName(), "Palette");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(sequence->GetName(), original);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(sequence->GetName(), "Palette");
  // One hint each for the rename, its undo and its redo. The refused rename adds none.
  EXPECT_EQ(TakeHints(), (std::vector<int>{34, 34, 34}));

  // The editor's change is undone through a copy of the resource.
  answers.dialogAnswers = {Named("Warm")};
  // The dialog takes the queued answer, so the edit amounts to a new name.
  ASSERT_TRUE(document->EditColorMap(map));
  EXPECT_EQ(map->GetName(), "Warm");
  ASSERT_TRUE(Undo());
  // Read through the same pointer as before: undo writes the old content back into the resource
  // and does not swap the object.
  EXPECT_EQ(map->GetName(), "Heat");
  EXPECT_EQ(dynamic_cast<KcResColorValueMap*>(map)->GetBreakPointCount(), 1);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(map->GetName(), "Warm");

  ASSERT_TRUE(document->DeleteColorMap(map));
  EXPECT_EQ(document->FindExecRes("Warm"), nullptr);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(document->FindExecRes("Warm"), map) << "the same resource comes back";
}

TEST_F(ProjectResources, TheImportDialogReadsAPictureAndRemembersItsFolder) {
  const std::string garbage = WriteFile("notes.png", "not a picture at all");
  const std::string good = BitmapFile("Logo.bmp");
  answers.dialogAnswers = {Choose(garbage)};
  // A folder other than the test's own, so that both a wrong change now and the right change later
  // can be seen.
  m_app.WriteProfileString("Settings", "PathToImages", "/tmp");
  EXPECT_EQ(document->InsertStockImage(CString()), nullptr);
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0], garbage + ": unknown image format. The file cannot be inserted.");
  EXPECT_EQ(m_app.GetProfileString("Settings", "PathToImages"), "/tmp") << "the folder stays as it was";
  // A refused import leaves no command behind, so there is nothing to undo.
  EXPECT_EQ(History()->FindUndoCommand(Manager()), nullptr);

  answers.dialogAnswers = {Choose(good)};
  KcStockImage* image = document->InsertStockImage(CString());
  ASSERT_NE(image, nullptr);
  // Logo.bmp gives Logo: the extension is dropped.
  EXPECT_EQ(image->GetName(), "Logo") << "named after the file";
  ASSERT_NE(image->GetImage(), nullptr);
  EXPECT_TRUE(image->GetImage()->HasValidPicture());
  // The folder alone is remembered, without the file name.
  EXPECT_EQ(m_app.GetProfileString("Settings", "PathToImages"), folder.Path().c_str());
  EXPECT_TRUE(document->FindImageComponent(image, nullptr)) << "the image lives in a component document";
  // Just the last hint is looked at, because this list has been growing since the fixture was set
  // up.
  EXPECT_EQ(TakeHints().back(), 35);

  // A second import of the same file gets a name of its own.
  answers.dialogAnswers = {Choose(good)};
  KcStockImage* second = document->InsertStockImage(CString());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetName(), "Logo1");
  // Takes back the second import and leaves the first, whose command is then the newest one in the
  // history.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(document->FindStockData("Logo1"), nullptr);

  // An image has no properties to edit: nothing reaches the history.
  KcCommand* last = History()->FindUndoCommand(Manager());
  EXPECT_FALSE(document->EditStockImage(image));
  EXPECT_EQ(History()->FindUndoCommand(Manager()), last);
}

TEST_F(ProjectResources, RenamingAnImageFollowsTheFormulasAsTheUserAnswers) {
  auto* image = new KcStockImage("Logo", nullptr);
  // This overload takes a finished image and needs no dialog. The test drops its own reference
  // next and goes on using the image through the project's.
  ASSERT_TRUE(document->InsertStockImage(image));
  image->Release();
  // B spells the name in another case and must follow the rename; C names another image and must
  // not.
  std::vector<KcRectangleNode*> boxes = {AddImageUser("A", "Logo"), AddImageUser("B", "logo"),
                                         AddImageUser("C", "Other")};
  ASSERT_NE(m_textInfo, nullptr);
  const std::string before = FormulaOf(boxes[0]);
  // Makes sure that the formula's text shows the image name at all, or the searches below would
  // prove nothing.
  ASSERT_NE(before.find("Logo"), std::string::npos) << before;

  // The field changed counts the formulas that are rewritten, which is also how many hints
  // numbered 3 must arrive.
  struct Case {
    int answer;
    bool renamed;
    int changed;
    const char* name;
  };
  // The cases share one image and build on each other. Its name goes Logo, Logo, Mark, Brand, and
  // Brand is still free for the last case because the first was cancelled.
  const Case cases[] = {
      {IDCANCEL, false, 0, "Brand"},  // Cancel renames nothing
      {IDYES, true, 2, "Mark"},       // Yes once changes every reference
      {IDNO, true, 0, "Brand"},       // No renames the image, not the formulas
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const CString oldName = image->GetName();
    // Boxes from the case before would spoil the count of one question.
    answers.boxes.clear();
    answers.boxButtons = {c.answer};
    TakeHints();
    EXPECT_EQ(document->RenameStockImage(image, c.name), c.renamed);
    EXPECT_EQ(image->GetName(), c.renamed ? CString(c.name) : oldName);
    EXPECT_EQ(answers.boxes.size(), 1u) << "one question";
    std::vector<int> hints = TakeHints();
    // With Yes, A and B each give one such hint and C gives none, hence 2.
    EXPECT_EQ(std::count(hints.begin(), hints.end(), 3), c.changed);
    if (c.changed > 0) {
      EXPECT_NE(FormulaOf(boxes[0]).find(c.name), std::string::npos) << FormulaOf(boxes[0]);
      EXPECT_NE(FormulaOf(boxes[1]).find(c.name), std::string::npos) << FormulaOf(boxes[1]);
      EXPECT_EQ(FormulaOf(boxes[2]).find(c.name), std::string::npos);
    }
  }
  // The image is called Brand by now, while the formulas still say Mark from the case before.
  EXPECT_NE(FormulaOf(boxes[0]).find("Mark"), std::string::npos) << "No left the formulas as they were";
  // One step back undoes the last rename alone, so the name returns to Mark and not to Logo.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(image->GetName(), "Mark");
}

// Renaming a colour map or a viewer class rewrites the formulas that call
// the map or test for the class (any case), without asking; Undo and Redo
// take the formulas along.
TEST_F(ProjectResources, RenamingAColourMapOrViewerClassRewritesTheFormulasNamingIt) {
  KcExecRes* map = document->InsertColorMap("Heat", false);
  ASSERT_NE(map, nullptr);
  KcViewerClass* guests = document->InsertViewerClass("Guests", nullptr, false);
  ASSERT_NE(guests, nullptr);
  KcDrawingLevel* level = Scene("Scene1")->GetLevelAt(0);
  auto* box = new KcRectangleNode;
  box->SetName("Box");
  ASSERT_TRUE(level->InsertNode(box, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true));
  box->Release();
  const KcPropertyInfo* number = nullptr;
  const KcPropertyInfo* boolean = nullptr;
  KcPropertyInfoDLP* infos = box->GetPropertyInfos();
  for (POSITION position = infos->GetHeadPosition(); position != nullptr;) {
    const KcPropertyInfo* info = infos->GetNext(position);
    // The null tests keep the first match of each kind. The loop runs to the end because both
    // kinds are wanted.
    if (number == nullptr && (info->GetFieldType() == SFFloat || info->GetFieldType() == SFInt)) number = info;
    if (boolean == nullptr && info->GetFieldType() == SFBool) boolean = info;
  }
  ASSERT_NE(number, nullptr);
  ASSERT_NE(boolean, nullptr);
  auto* arguments = new KcFunctionDLP;
  arguments->AddTail(new KcNftnConstant(2.0));
  // The call is spelled in lower case on purpose, to show that the map is matched without regard
  // to case.
  ASSERT_NE(box->SetNumberFormula(number, new KcNftnUserFtn(new KcSftnConstant("heat"), arguments)), nullptr);
  ASSERT_NE(box->SetBooleanFormula(boolean, new KcBftnIsViewer(new KcSftnConstant("Guests"))), nullptr);
  // Looks the property up again at every call, so the text is the current one even if a rename or
  // undo replaced the property.
  const auto text = [&](const KcPropertyInfo* info) {
    KcProperty* property = box->FindPropertyById(info->GetDispId());
    return property != nullptr ? std::string(property->GetValue()->GetText()) : std::string();
  };
  const std::string callBefore = text(number);
  const std::string testBefore = text(boolean);
  ASSERT_NE(callBefore.find("heat"), std::string::npos) << callBefore;
  ASSERT_NE(testBefore.find("Guests"), std::string::npos) << testBefore;

  TakeHints();
  ASSERT_TRUE(document->RenameColorMap(map, "Glow"));
  EXPECT_NE(text(number).find("Glow"), std::string::npos) << text(number);
  std::vector<int> hints = TakeHints();
  // The viewer test formula is not among those changed, as it names no colour map.
  EXPECT_EQ(std::count(hints.begin(), hints.end(), 3), 1) << "one formula changed";
  ASSERT_TRUE(document->RenameViewerClass(guests, "Visitors"));
  EXPECT_NE(text(boolean).find("Visitors"), std::string::npos) << text(boolean);
  EXPECT_EQ(text(number).find("Visitors"), std::string::npos);

  // Undo runs backwards: this one takes back the viewer class, the next one the colour map.
  ASSERT_TRUE(Undo());
  EXPECT_NE(text(boolean).find("Guests"), std::string::npos) << text(boolean);
  ASSERT_TRUE(Undo());
  // The formula began as heat, became Glow and now reads Heat. Undo renames back to the map's own
  // name and does not restore the old spelling.
  EXPECT_NE(text(number).find("Heat"), std::string::npos) << text(number);
  ASSERT_TRUE(Redo());
  EXPECT_NE(text(number).find("Glow"), std::string::npos) << text(number);
}

TEST_F(ProjectResources, QueriesRenameUnderFreeNamesAndAClosedDatabaseUnbindsThem) {
  // Both objects live on the stack and go before the fixture's document does; the close at the end
  // unbinds the queries while the database still exists.
  KcDbConnInfoODBC info("c", "Sales", "", "", "");
  KcDbms database(&info);
  for (const char* name : {"Orders", "Stock"}) {
    auto* query = new KcQuery(name);
    ASSERT_TRUE(document->AddQuery(query));
    query->SetDbms(&database);
    query->Release();
  }
  KcQuery* orders = document->FindQuery("Orders");
  // Refused because Stock is taken, in whatever letter case.
  EXPECT_FALSE(document->RenameQuery(orders, "STOCK"));
  // A query's own name does not count as taken, so renaming it to itself succeeds.
  EXPECT_TRUE(document->RenameQuery(orders, "Orders"));
  EXPECT_TRUE(document->RenameQuery(orders, "Sales"));
  EXPECT_EQ(document->FindQuery("sales"), orders);
  TakeHints();
  document->OnDatabaseClosed(nullptr);
  EXPECT_EQ(orders->GetDbms(), nullptr);
  EXPECT_EQ(document->FindQuery("Stock")->GetDbms(), nullptr) << "no database named: every query";
  // One hint covers the whole close, although two queries were unbound.
  EXPECT_EQ(TakeHints(), std::vector<int>{53});
}

}  // namespace KORVANE_FILE_NAMESPACE
