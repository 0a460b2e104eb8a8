// The list box on a canvas window: values of several lines, reading the
// chosen values in option order, programmatic selections without Change,
// the splitting of value texts, and the hit-test area of a hidden list.
#include <gtest/gtest.h>

#include "axl/controls/control_factory.h"
#include "axl/controls/form_control.h"
#include "axl/controls/list_box_obj.h"
#include "axl/tests/form_controls_test.h"
#include "gpk/props/text_list_field.h"

namespace KORVANE_FILE_NAMESPACE {

// Compares two views of one list box: the properties a program reads and writes, and the list
// window that the user works with. Make places a box and sets its options, values and selection
// mode; SetValue then writes value texts through the property. Selected reports what the window
// has selected, while Read fetches the Value property, where chosen options are turned into their
// value texts. Tests also change the list window directly, to see what the property and the events
// make of it. The last two tests need no window.
class ListBox : public axl_test::FormControlTest {
 protected:
  KcListBoxObj* Make(const char* options, const char* values, bool multiple) {
    auto* box = Place<KcListBoxObj>(20, -20, 150, 100, KcListBoxObj::LocationDispId, KcListBoxObj::WidthDispId,
                                    KcListBoxObj::HeightDispId);
    Batch(box, [&] {
      SetProperty(box, KcListBoxObj::OptionListDispId, Text(options));
      SetProperty(box, KcListBoxObj::ValueListDispId, Text(values));
      SetProperty(box, KcListBoxObj::MultipleSelDispId, Flag(multiple));
    });
    return box;
  }
  // Both the host window and its type are taken for granted, so the box must already have been
  // placed.
  static KcListBoxCtrl* List(KcListBoxObj* box) { return static_cast<KcListBoxHost*>(box->GetControlHostWnd())->GetList(); }
  // The selected items' texts, in item order, one per line.
  static std::string Selected(KcListBoxObj* box) {
    std::string texts;
    for (int item = 0; item < List(box)->GetCount(); ++item) {
      // GetSel gives a positive number for a selected item, zero for one that is not and a
      // negative one on error, so the last two are skipped alike.
      if (List(box)->GetSel(item) <= 0) continue;
      CString text;
      List(box)->GetText(item, text);
      texts += std::string(text) + "\n";
    }
    return texts;
  }
  static std::string Read(KcListBoxObj* box) {
    KcFieldVariant value;
    // The strings in this list have to be deleted by the caller, which is done once they have been
    // joined.
    KcStringDLP lines;
    CString text;
    // The order inside the condition matters: GetProperty fills the variant that GetStringList
    // then reads.
    EXPECT_TRUE(box->GetProperty(KcListBoxObj::ValueDispId, value) && value.GetStringList(lines));
    KcMFString::ListToString(&lines, text);
    while (!lines.IsEmpty()) delete lines.RemoveHead();
    return static_cast<LPCTSTR>(text);
  }
  void SetValue(KcListBoxObj* box, const char* text) {
    Batch(box, [&] { SetProperty(box, KcListBoxObj::ValueDispId, Text(text)); });
  }
};

// The values x, y and z stand for A, B and C. A text of one line that matches replaces the
// selection, while one of several lines adds to it.
TEST_F(ListBox, SeveralLinesAddToTheSelectionAndOneReplacesIt) {
  KcListBoxObj* box = Make("A\nB\nC", "x\ny\nz", true);
  SetValue(box, "y");
  SetValue(box, "z\nx");
  EXPECT_EQ(Selected(box), "A\nB\nC\n") << "two lines add to B";
  SetValue(box, "y");
  EXPECT_EQ(Selected(box), "B\n") << "one line replaces";
  SetValue(box, "x\nz");
  // B is taken out in the window itself, behind the property's back, so the next read shows that
  // Value follows the window.
  List(box)->SetSel(1, FALSE);
  EXPECT_EQ(Read(box), "x\nz\n") << "in option order";
  SetValue(box, "w");
  EXPECT_EQ(Selected(box), "A\nC\n") << "an unmatched line leaves the selection";
}

// Two values serve three options, so choosing item 2 finds no value and reads as an empty text.
TEST_F(ListBox, ATooShortValueListReadsEmptyAndNoListReadsTheOptions) {
  KcListBoxObj* box = Make("A\nB\nC", "x\ny", false);
  List(box)->SetCurSel(2);
  EXPECT_EQ(Read(box), "");
  List(box)->SetCurSel(0);
  EXPECT_EQ(Read(box), "x\n");
  // Once the value list is empty, the option texts themselves are used both for matching and for
  // reading.
  Batch(box, [&] { SetProperty(box, KcListBoxObj::ValueListDispId, Text("")); });
  SetValue(box, "c");
  EXPECT_EQ(Selected(box), "C\n") << "case ignored";
  EXPECT_EQ(Read(box), "C\n");
  // Both lines match in a list that allows one choice. "A" wins because its line comes last,
  // although it is the first item.
  SetValue(box, "b\nA");
  EXPECT_EQ(Selected(box), "A\n") << "one choice: the last line that matches, case ignored";
}

TEST_F(ListBox, AProgramsSelectionRaisesNoChangeAndTheUsersDoes) {
  KcListBoxObj* box = Make("A\nB\nC", "", true);
  // The focus goes to the canvas window, so that the list is without it when the notice arrives.
  m_window.wnd()->SetFocus();
  Turn();
  m_scene->events.clear();
  // A list box sends no change notice for a selection made by a program, so the test sends one by
  // hand to reach the handler.
  List(box)->SetSel(1, TRUE);
  // A change notice while the list lacks the focus is no user's change.
  box->GetControlHostWnd()->SendMessage(WM_COMMAND, MAKEWPARAM(KcListBoxHost::kControlId, LBN_SELCHANGE),
                                        reinterpret_cast<LPARAM>(List(box)->GetSafeHwnd()));
  Turn();
  EXPECT_TRUE(m_scene->Only({KcListBoxObj::ChangeDispId}).empty());
  // With the focus in the list, a notice caused by a key press counts as the user's and raises
  // exactly one Change.
  List(box)->SetFocus();
  Turn();
  List(box)->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  Turn();
  EXPECT_EQ(m_scene->Only({KcListBoxObj::ChangeDispId}).size(), 1u);
  m_scene->events.clear();
  List(box)->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  Turn();
  EXPECT_EQ(m_scene->Only({KcListBoxObj::ScrollDispId}).size(), 1u);
}

TEST_F(ListBox, AHiddenListIsStillHitAtItsClientRectangle) {
  KcListBoxObj* box = Make("A\nB", "", false);
  Batch(box, [&] { SetProperty(box, KcListBoxObj::VisibleDispId, Flag(false)); });
  KcDrawContext dc(m_canvas, nullptr);
  box->PerformDraw(&dc);
  KcSBox hit;
  ASSERT_TRUE(box->GetHitTestBox(hit));
  // The left edge 20 plus the width 150 gives 170, and the top 20 plus the height 100 gives 120.
  // The canvas y of -20 appears as 20 because the box is measured downwards.
  EXPECT_EQ(hit, KcSBox(20, 20, 170, 120));
}

TEST(ListBoxLines, SplitLinesKeepsEmptyPiecesAndFindLineCountsCase) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  // A carriage return and a line feed each end a piece, so the pair leaves an empty one between
  // "a" and "b". An end at the very end of the text adds nothing more, and the blanks around "a"
  // are dropped.
  const Case cases[] = {
      {"a\nb", {"a", "b"}},
      {" a \r\nb\n", {"a", "", "b"}},
      {"", {}},
      {"\n", {""}},
  };
  for (const Case& c : cases) {
    CStringArray lines;
    KcListBoxHost::SplitLines(lines, c.text);
    std::vector<std::string> pieces;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) pieces.emplace_back(lines[i]);
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
  CStringArray lines;
  KcListBoxHost::SplitLines(lines, "x\ny");
  EXPECT_EQ(KcListBoxHost::FindLine("y", lines), 1);
  // This search minds the case, unlike the matching of selections above, and answers -1 when
  // nothing fits.
  EXPECT_EQ(KcListBoxHost::FindLine("Y", lines), -1);
}

TEST(ListBoxFactory, TypeTenMakesAListBox) {
  KcBuiltInCtrlFactory factory(ListBoxObj);
  KcControlObj* control = factory.CreateControl("L", nullptr);
  ASSERT_NE(dynamic_cast<KcListBoxObj*>(control), nullptr);
  control->Release();
  KcPropertyInfoDLP properties;
  ASSERT_TRUE(factory.GetPropertySet(&properties));
  // The number covers the whole table, so adding or removing a property means changing it here.
  EXPECT_EQ(properties.GetCount(), 22);
}

}  // namespace KORVANE_FILE_NAMESPACE
