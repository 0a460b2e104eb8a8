// The graph wizard's records, steps and the graph factory base without a
// window: what each record's SetColumns keeps, the steps a kind's records
// make and their numbers, the query's usable columns, and the scatter and
// XY builds with their failure paths (nothing made is left behind, which
// the sanitizer's leak check at exit would report).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/graphwizard/graph_wizard_dlg.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/graphwizard/scatter_chart.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/rect_graph_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "platform/user/list_controls.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "platform/user/tool_tips.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

// Calls the wizard's classes directly, on a document built in memory, and presses buttons by
// sending WM_COMMAND to sheets that are created but never run modally. Column choices live in
// records that a factory hands out; the wizard makes its later steps from them, and a factory's
// build reads them together with a query link to produce a node tree. One fixture holds the
// document and its queries, and a second adds a query and the helpers for such builds. References
// are counted by hand: what a test makes with new or gets from a build it must release, while
// string lists made by Names go back through Free.
KcStringDLP* Names(std::initializer_list<const char*> names) {
  auto* list = new KcStringDLP;
  for (const char* name : names) list->AddTail(new CString(name));
  return list;
}

// The list holds bare pointers, so the strings are deleted one by one before the list itself. The
// pointer passed in is dead afterwards.
void Free(KcStringDLP* list) {
  while (!list->IsEmpty()) delete list->RemoveHead();
  delete list;
}

// Gives a property as the text a user would see: a formula with its equals sign, as =pt(X, Y), or
// a plain value, as (0, 0). The tests below read the location as 1, the width as 2 and the height
// as 3.
std::string Formula(KcPropertyBag* node, LONG id) {
  CString text;
  GetPropertyText(node, id, text);
  return std::string(text);
}

TEST(GraphWizardRecords, SetColumnsKeepsOnlyChoicesTheNewQueryHolds) {
  // One flag covers both columns, because the record keeps or clears the pair together.
  struct Case {
    const char* x;
    const char* y;
    std::initializer_list<const char*> columns;
    bool kept;
  };
  // In the second case X is still among the columns but Y is gone, and both are cleared. In the
  // third the empty y choice is not in the list, which costs X its place too; in the fourth a
  // small x does not match X.
  for (const Case& c : {Case{"X", "Y", {"X", "Y", "Z"}, true}, Case{"X", "Y", {"X", "Z"}, false},
                        Case{"X", "", {"X", "Y"}, false}, Case{"x", "Y", {"X", "Y"}, false}}) {
    auto* record = new KcScatterChartOption1;
    record->m_xColumn = c.x;
    record->m_yColumn = c.y;
    KcStringDLP* columns = Names(c.columns);
    record->SetColumns(*columns);
    // The new query's columns are taken over in every case, whether or not the choices survive.
    EXPECT_EQ(record->GetColumns().GetCount(), columns->GetCount());
    EXPECT_EQ(std::string(record->m_xColumn), c.kept ? c.x : "") << c.x << "," << c.y;
    EXPECT_EQ(std::string(record->m_yColumn), c.kept ? c.y : "") << c.x << "," << c.y;
    Free(columns);
    record->Release();
  }
  // The value columns go all together when one is missing (case counts);
  // the label alone; the flags stay.
  auto* values = new KcBarChartOption1;
  // The strings pass to the record with AddTail, and the test never deletes them itself.
  values->m_valueColumns.AddTail(new CString("a"));
  values->m_valueColumns.AddTail(new CString("b"));
  KcStringDLP* same = Names({"a", "b", "c"});
  values->SetColumns(*same);
  EXPECT_EQ(values->m_valueColumns.GetCount(), 2);
  // Only b is missing here, as B differs in case, yet the count falls from 2 to 0 and not to 1.
  KcStringDLP* other = Names({"a", "B"});
  values->SetColumns(*other);
  EXPECT_EQ(values->m_valueColumns.GetCount(), 0);
  values->Release();
  auto* labels = new KcBarChartOption2;
  // These are the defaults of a fresh bar record; the labels step starts with its boxes set from
  // them.
  EXPECT_TRUE(labels->m_stacked);
  EXPECT_TRUE(labels->m_valueLabels);
  labels->m_categoryColumn = "c";
  // The two lists from above serve again: c is in same and absent from other. They are therefore
  // freed only at the end of the test.
  labels->SetColumns(*same);
  EXPECT_EQ(std::string(labels->m_categoryColumn), "c");
  labels->SetColumns(*other);
  EXPECT_EQ(std::string(labels->m_categoryColumn), "");
  EXPECT_TRUE(labels->m_stacked);
  labels->Release();
  // The column record starts unstacked where the bar record starts stacked, which the script test
  // sees as box #8181 being checked for bars only.
  EXPECT_FALSE(KcColumnChartOption2().m_stacked);
  Free(same);
  Free(other);
}

// A kind whose records are a dimension record (no step) and a scatter
// record, and, once asked, one more.
// The record list holds a reference on each record: adding takes one,
// removing or emptying the list gives it back, and a record just made is
// taken over with the reference it was made with.
TEST(GraphWizardRecords, TheRecordListHoldsAReferenceOnEachRecordAndWalksThemInOrder) {
  // Starts with one reference, which belongs to the test until the last line; everything counted
  // above one belongs to a list.
  auto* scatter = new KcScatterChartOption1;
  // Release returns the references left, so the pair reads the count without changing it: a record
  // at 2 goes to 3 and is reported as 2.
  const auto count = [](KcGrWizOption* record) {
    record->AddRef();
    return record->Release();
  };
  {
    // The lists live in an inner block, so that they have been destroyed and have given back their
    // references before the final Release.
    KcGrWizOptionDLP list;
    list.AddTail(scatter);
    EXPECT_EQ(count(scatter), 2u);
    list.AddNew(new KcXYChartOption1);
    KcGrWizOptionDLP copy;
    copy.AppendHeld(list);
    // One reference each for the test, list and copy. Taking the record out of copy below brings
    // it back to 2.
    EXPECT_EQ(count(scatter), 3u);
    // AddNew took over the reference from new without adding one, so the XY record is held by list
    // and copy alone.
    EXPECT_EQ(count(copy.GetTail()), 2u);
    EXPECT_TRUE(copy.Remove(scatter));
    EXPECT_EQ(count(scatter), 2u);
    KcGrWizOptionDLP taken;
    // Moves the records instead of copying them: list ends up empty and the count stays at 2,
    // since one holder merely replaced another.
    taken.TakeAll(list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(count(scatter), 2u);
    // Records the type of each item in the order walked, so one comparison checks both the number
    // of records and their order.
    std::vector<bool> isScatter;
    KcGrWizOptionDLPiter iter(&taken);
    for (iter.First(); !iter.IsDone(); iter.Next())
      isScatter.push_back(dynamic_cast<KcScatterChartOption1*>(iter.CurrentItem()) != nullptr);
    EXPECT_EQ(isScatter, (std::vector<bool>{true, false}));
  }
  // Only the reference it was made with is left.
  EXPECT_EQ(scatter->Release(), 0u);
}

// Plays a kind whose records grow while the wizard is open. The two records made first stay the
// same objects, which lets the wizard keep the page it already has for them.
class KcTwoStepFactory : public KcScatterChartFactory {
 public:
  // Fills m_options once and hands out the same records later. The first call makes two; when
  // m_more is set, the next call makes a third, and after that the count is no longer 2, so
  // nothing more is added. A null list only makes the records, and AppendHeld gives the caller
  // references of its own.
  bool CreateOptions(KcGrWizOptionDLP* list) override {
    if (m_options.IsEmpty()) {
      m_options.AddNew(new KcChartDimensionOption);
      m_options.AddNew(new KcScatterChartOption1);
    }
    if (m_more && m_options.GetCount() == 2) m_options.AddNew(new KcXYChartOption1);
    if (list != nullptr) list->AppendHeld(m_options);
    return true;
  }
  // Set by the test between two calls, to act as a choice that brings another step with it.
  bool m_more = false;
};

class GraphWizardSteps : public ::testing::Test {
 protected:
  // Each query is released as soon as the document has it, which leaves the document to keep it
  // alive for the tests.
  GraphWizardSteps() {
    auto* query = new KcQuery("Years");
    query->SetConnectionName("Demo");
    // Three sorts of column name: an alias of digits alone, a name that merely ends in digits and
    // a plain letter. Only the first has to come back in quotes.
    query->SetSql("SELECT Amount AS \"2005\", Sales2005, X FROM Orders");
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document.AddQuery(query);
    query->Release();
    auto* nothing = new KcQuery("Nothing");
    nothing->SetConnectionName("Demo");
    // A statement that returns no columns, for the path where the wizard finds no usable names.
    nothing->SetSql("DELETE FROM T");
    nothing->SetSqlMode(true);
    nothing->GetDiagram()->SetValid(false);
    document.AddQuery(nothing);
    nothing->Release();
  }
  // Pages 0 and 1 are the fixed kind and query steps, so the list starts at index 2, the page
  // titled Step 3. It is empty for a wizard with two steps.
  static std::vector<std::string> Captions(KcGraphWizard& wizard) {
    std::vector<std::string> captions;
    for (int step = 2; step < wizard.GetStepCount(); ++step)
      captions.push_back(std::string(wizard.GetPage(step)->GetTitle()));
    return captions;
  }
  // Wizards get its address. They are locals of the test bodies and so are gone before the fixture
  // destroys the document.
  KcProjectDoc document;
};

TEST_F(GraphWizardSteps, AKindsRecordsMakeNumberedStepsAndRebuildFromTheFirstChange) {
  // The last argument is the start page counted from zero, so 1 opens the wizard at step 2.
  KcGraphWizard wizard(nullptr, &document, 1);
  EXPECT_EQ(wizard.GetStepCount(), 2);
  KcColumnChartFactory column;
  // A kind chosen before the sheet is made waits for it.
  wizard.SetFactory(&column);
  EXPECT_EQ(wizard.GetStepCount(), 2);
  EXPECT_EQ(wizard.GetFactory(), &column);
  // Asking for a rebuild makes no pages either as long as the sheet has no window.
  wizard.RefreshOptionPages();
  EXPECT_EQ(wizard.GetStepCount(), 2);
  // The qualified call uses the base class's Create, which makes a modeless sheet, so the test can
  // go on while the window exists.
  ASSERT_TRUE(wizard.CPropertySheet::Create());
  EXPECT_EQ(wizard.GetFactory(), &column);
  EXPECT_EQ(Captions(wizard), (std::vector<std::string>{"Layout Wizard: Step 3", "Layout Wizard: Step 4"}));
  // The kind's steps are made when first shown.
  EXPECT_EQ(wizard.GetPage(2)->GetSafeHwnd(), nullptr);
  // A page gets its window when it is first shown. Starting at index 1 has shown the query page
  // and not the kind page.
  EXPECT_EQ(wizard.GetKindPage()->GetSafeHwnd(), nullptr);
  EXPECT_NE(wizard.GetQueryPage()->GetSafeHwnd(), nullptr);
  KcScatterChartFactory scatter;
  wizard.SetFactory(&scatter);
  EXPECT_EQ(Captions(wizard), std::vector<std::string>{"Layout Wizard: Step 3"});
  // A record without a page takes no step number.
  KcTwoStepFactory twoStep;
  wizard.SetFactory(&twoStep);
  EXPECT_EQ(Captions(wizard), std::vector<std::string>{"Layout Wizard: Step 3"});
  // Taken before the refresh and compared after it. The rebuild begins at the first record that
  // changed, here the third, so the scatter record's page has to survive as the same object.
  KcDynWizardPpg* kept = wizard.GetPage(2);
  twoStep.m_more = true;
  wizard.RefreshOptionPages();
  EXPECT_EQ(Captions(wizard), (std::vector<std::string>{"Layout Wizard: Step 3", "Layout Wizard: Step 4"}));
  EXPECT_EQ(wizard.GetPage(2), kept);
  // Three records but only two titled steps, because the dimension record has no page.
  EXPECT_EQ(wizard.GetOptions().GetCount(), 3);
  // Without a kind the wizard falls back to its two fixed steps and drops the records. The
  // factories were declared after the wizard and are destroyed before it, so it should not end the
  // test still set to one.
  wizard.SetFactory(nullptr);
  EXPECT_EQ(wizard.GetStepCount(), 2);
  EXPECT_TRUE(wizard.GetOptions().IsEmpty());
}

TEST_F(GraphWizardSteps, UsableColumnsQuoteNamesOfDigitsAndAQueryWithoutNamesHasNone) {
  KcGraphWizard wizard(nullptr, &document, 1);
  KcStringDLP names;
  // No query has been set yet, which gives false just as a query without columns does.
  EXPECT_FALSE(wizard.GetColumnNames(&names));
  wizard.SetQuery(document.FindQuery("Years"));
  ASSERT_TRUE(wizard.GetColumnNames(&names));
  std::vector<std::string> texts;
  // GetNext returns the current string and moves position on, reaching null after the last. The
  // strings belong to the caller, who deletes them before using the list again.
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) texts.push_back(std::string(*names.GetNext(position)));
  EXPECT_EQ(texts, (std::vector<std::string>{"\"2005\"", "Sales2005", "X"}));
  while (!names.IsEmpty()) delete names.RemoveHead();
  wizard.SetQuery(document.FindQuery("Nothing"));
  EXPECT_FALSE(wizard.GetColumnNames(&names));
  // The list was emptied beforehand, so this shows that the failing call added nothing to it.
  EXPECT_TRUE(names.IsEmpty());
  KcColumnDLP columns;
  KcStringDLP* two = Names({"A", "B"});
  // Each name becomes a column that carries the text twice, as its own name and as the column it
  // reads.
  EXPECT_TRUE(KcGraphWizard::MakeColumns(*two, columns));
  EXPECT_EQ(columns.GetCount(), 2);
  EXPECT_EQ(std::string(columns.GetHead()->GetName()), "A");
  EXPECT_EQ(std::string(columns.GetHead()->GetColumn()), "A");
  Free(two);
}

// Started at step 2, the wizard never goes back to step 1, even when Back
// is pressed before the page's buttons arrive; once step 1 was left with
// Next, step 2 goes back.
TEST_F(GraphWizardSteps, StepTwoGoesBackOnlyAfterStepOneWasLeft) {
  // Declared before the wizards, so it outlives each one that is set to it.
  KcScatterChartFactory scatter;
  for (const bool fromStepOne : {false, true}) {
    SCOPED_TRACE(fromStepOne ? "from step 1" : "from step 2");
    KcGraphWizard wizard(nullptr, &document, fromStepOne ? 0 : 1);
    wizard.SetFactory(&scatter);
    ASSERT_TRUE(wizard.CPropertySheet::Create());
    // Sends what the Next button would send. SendMessage returns only when it has been handled, so
    // the active page can be checked at once.
    if (fromStepOne) wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED));
    ASSERT_EQ(wizard.GetActivePage(), wizard.GetQueryPage());
    // The page itself knows whether there is a step to return to; the sheet's button state does
    // not decide it.
    EXPECT_EQ(wizard.GetQueryPage()->CanBackStep(), fromStepOne);
    // The sheet's Back button starts enabled; the page itself refuses.
    wizard.GetDlgItem(ID_WIZBACK)->EnableWindow(TRUE);
    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZBACK, BN_CLICKED));
    // From step 1 the wizard returns to the kind page, from step 2 it stays where it is. Both
    // pointers are cast because the two page types have to meet in one type for the conditional.
    EXPECT_EQ(wizard.GetActivePage(), fromStepOne ? static_cast<CPropertyPage*>(wizard.GetKindPage())
                                                  : static_cast<CPropertyPage*>(wizard.GetQueryPage()));
  }
}

// The items of an icon-view list: each one's text, label rectangle and
// picture.
struct KsShownItem {
  std::string text;
  CRect label;
  // The index into the list control's pictures, so two items with equal indexes show the same
  // picture.
  int image;
};
// Works by list view messages alone, so the same function reads the kinds of step 1 and the
// queries of step 2.
std::vector<KsShownItem> ShownItems(CWnd* list) {
  std::vector<KsShownItem> items;
  const int count = static_cast<int>(list->SendMessage(LVM_GETITEMCOUNT));
  for (int index = 0; index < count; ++index) {
    // The control copies at most 127 characters and the closing zero. A longer name would come
    // back cut, and its measured width would then be too small for the label check.
    char text[128] = {};
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    list->SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // LVM_GETITEMRECT reads the part wanted from the rectangle's left field and then overwrites
    // all four fields with the result, so LVIR_LABEL has to be set anew for each item.
    CRect label(LVIR_LABEL, 0, 0, 0);
    list->SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&label));
    items.push_back({text, label, item.iImage});
  }
  return items;
}

// Step 1 shows each kind's name whole on one line and its own picture (the
// pie, column and bar charts three different ones); step 2 each query's
// name whole, however long.
TEST_F(GraphWizardSteps, KindsAndQueriesShowTheirNamesWholeAndEachKindItsPicture) {
  // A third query with a long name, added before the wizard is created so that step 2 lists it.
  auto* query = new KcQuery("SalesByRegionAndMonth");
  query->SetConnectionName("Demo");
  query->SetSql("SELECT Amount FROM Orders");
  query->SetSqlMode(true);
  query->GetDiagram()->SetValid(false);
  document.AddQuery(query);
  query->Release();
  KcGraphWizard wizard(nullptr, &document, 0);
  ASSERT_TRUE(wizard.CPropertySheet::Create());
  CListCtrl* layouts = static_cast<CListCtrl*>(wizard.GetKindPage()->GetDlgItem(IDC_GRWIZ_LAYOUTS));
  ASSERT_NE(layouts, nullptr);
  const std::vector<KsShownItem> kinds = ShownItems(layouts);
  ASSERT_GE(kinds.size(), 3u);
  std::vector<int> pictures;
  for (const KsShownItem& kind : kinds) {
    // The label's text starts two pixels in.
    EXPECT_GE(kind.label.Width() - 2, layouts->GetStringWidth(kind.text.c_str())) << kind.text;
    if (kind.text == "PieChart" || kind.text == "ColumnChart" || kind.text == "BarChart") {
      EXPECT_GE(kind.image, 0) << kind.text;
      // Each index is looked up among those collected so far and added afterwards, so three passes
      // mean three different pictures.
      EXPECT_EQ(std::count(pictures.begin(), pictures.end(), kind.image), 0) << kind.text;
      pictures.push_back(kind.image);
    }
  }
  // Also proves that all three kinds were listed, which the loop would not notice if one were
  // absent.
  EXPECT_EQ(pictures.size(), 3u);
  // The query page has no window and no controls until it is shown, so its list can be fetched
  // only after this.
  wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED));
  ASSERT_EQ(wizard.GetActivePage(), wizard.GetQueryPage());
  CListCtrl* queries = static_cast<CListCtrl*>(wizard.GetQueryPage()->GetDlgItem(IDC_DATA_LINK_QUERIES));
  ASSERT_NE(queries, nullptr);
  const std::vector<KsShownItem> named = ShownItems(queries);
  // The fixture's Years and Nothing and the long name added above.
  ASSERT_EQ(named.size(), 3u);
  for (const KsShownItem& item : named)
    EXPECT_GE(item.label.Width() - 2, queries->GetStringWidth(item.text.c_str())) << item.text;
}

// The text of the tool tip over the window.
std::string ToolTipText(CToolTipCtrl& tips, CWnd* tool) {
  // The tool is looked up by its parent window and by its own handle as the id, so both fields
  // must be filled. If none matches, the zeroed buffer stays as it is and the result is empty.
  TOOLINFO info{};
  info.cbSize = sizeof info;
  info.hwnd = ::GetParent(tool->m_hWnd);
  info.uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
  char text[80] = {};
  info.lpszText = text;
  tips.SendMessage(TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&info));
  return text;
}

// Whether the button shows its pressed picture: the top edge of the up
// picture is white, of the down picture black.
bool ShowsPressed(CWnd* button) {
  // Paints what is still waiting, since otherwise the pixel would show the button as it was before
  // the last press.
  button->UpdateWindow();
  HDC dc = ::GetDC(button->m_hWnd);
  const COLORREF edge = ::GetPixel(dc, 8, 0);
  ::ReleaseDC(button->m_hWnd, dc);
  // Any other colour means that neither picture was drawn there, which the plain true or false
  // returned could not tell.
  EXPECT_TRUE(edge == RGB(255, 255, 255) || edge == RGB(0, 0, 0)) << std::hex << edge;
  return edge == RGB(0, 0, 0);
}

// Step 2's view buttons are owner-drawn with the up and down pictures their
// window texts name, the one of the view mode shown pressed, and each has
// its tool tip.
TEST_F(GraphWizardSteps, TheQueryStepsViewButtonsShowTheirPicturesAndToolTips) {
  KcGraphWizard wizard(nullptr, &document, 1);
  ASSERT_TRUE(wizard.CPropertySheet::Create());
  KcGraphWizard2* page = wizard.GetQueryPage();
  CWnd* list = page->GetDlgItem(IDC_DATA_LINK_LIST_VIEW);
  CWnd* icons = page->GetDlgItem(IDC_DATA_LINK_ICON_VIEW);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(icons, nullptr);
  for (CWnd* button : {list, icons}) {
    // The button types are values within the masked bits and not separate flags, so they are
    // compared only after masking.
    EXPECT_EQ(button->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    CRect client;
    button->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(22, 20)) << "sized to its picture";
  }
  // Sends the page the notification a clicked button sends to its parent, with the id, the code
  // and the button's handle, so no mouse input is needed.
  const auto press = [&](UINT id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page->GetDlgItem(id)->m_hWnd));
  };
  // Both modes are pressed in turn and both buttons read each time, so a change of view has to
  // repaint the one that is let go as well.
  press(IDC_DATA_LINK_LIST_VIEW);
  EXPECT_TRUE(ShowsPressed(list));
  EXPECT_FALSE(ShowsPressed(icons));
  press(IDC_DATA_LINK_ICON_VIEW);
  EXPECT_FALSE(ShowsPressed(list));
  EXPECT_TRUE(ShowsPressed(icons));
  CToolTipCtrl& tips = page->GetToolTips();
  ASSERT_NE(tips.GetSafeHwnd(), nullptr);
  EXPECT_EQ(tips.GetToolCount(), 2);
  EXPECT_EQ(ToolTipText(tips, list), "List");
  EXPECT_EQ(ToolTipText(tips, icons), "Large Icons");
}

// Every page of every wizard run shows one side picture, decoded and
// masked once: the pages' picture controls show the same list, and its
// magenta stands as the dialog's face.
TEST_F(GraphWizardSteps, EveryPageShowsTheSidePictureDecodedOnce) {
  KcScatterChartFactory scatter;
  // Kept across both runs. The first page seen sets it and the three that follow are compared with
  // it, so the handle has to stay the same after the first wizard is gone.
  HIMAGELIST shown = nullptr;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    KcGraphWizard wizard(nullptr, &document, 0);
    wizard.SetFactory(&scatter);
    ASSERT_TRUE(wizard.CPropertySheet::Create());
    // Shows the second page, so that both pages checked below have been made.
    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED));
    ASSERT_EQ(wizard.GetActivePage(), wizard.GetQueryPage());
    for (KcDynWizardPpg* page : {static_cast<KcDynWizardPpg*>(wizard.GetKindPage()),
                                 static_cast<KcDynWizardPpg*>(wizard.GetQueryPage())}) {
      ASSERT_NE(page->GetPictureList(), nullptr);
      if (shown == nullptr) shown = page->GetPictureList();
      EXPECT_EQ(page->GetPictureList(), shown);
    }
    CWnd* picture = wizard.GetQueryPage()->GetDlgItem(IDC_WIZARD_BITMAP);
    ASSERT_NE(picture, nullptr);
    picture->UpdateWindow();
    HDC dc = ::GetDC(picture->m_hWnd);
    CRect client;
    picture->GetClientRect(&client);
    // Counts over every third pixel across and down, about one in nine, which is enough to tell a
    // drawn picture from bare background.
    int face = 0;
    int magenta = 0;
    for (int y = 0; y < client.Height(); y += 3)
      for (int x = 0; x < client.Width(); x += 3) {
        const COLORREF pixel = ::GetPixel(dc, x, y);
        face += pixel == ::GetSysColor(COLOR_BTNFACE);
        magenta += pixel == RGB(255, 0, 255);
      }
    ::ReleaseDC(picture->m_hWnd, dc);
    EXPECT_EQ(magenta, 0);
    // A client area of 90 by 90 gives 30 times 30 = 900 samples and a limit of 8100 / 9 = 900, so
    // an area of nothing but face colour fails. Some samples must therefore have another colour.
    EXPECT_LT(face, client.Width() * client.Height() / 9) << "the picture is drawn";
  }
}

// Builds graphs straight from the factories, with no sheet on the screen and with a responder in
// place for modal questions.
class PointChartBuild : public GraphWizardSteps {
 protected:
  PointChartBuild() : m_scope(m_answers) {
    auto* query = new KcQuery("XY");
    query->SetConnectionName("Demo");
    query->SetSql("SELECT X, Y FROM Orders");
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document.AddQuery(query);
    query->Release();
  }
  // The document is set first because the query is named within it. The caller owns the returned
  // reference.
  KcQueryLinkNode* Link() {
    auto* link = new KcQueryLinkNode;
    link->SetDocument(&document);
    link->SetQueryByName("XY");
    return link;
  }
  // The graph built over XY with the columns (null when none was built).
  KcDrawingNode* Build(KcPointChartFactory& factory, const char* x, const char* y, bool withLink = true) {
    // Holds the factory's own records, not copies. Columns set on the record found here therefore
    // reach BuildFromWizard, which is not given the list.
    KcGrWizOptionDLP records;
    factory.CreateOptions(&records);
    if (auto* record = records.Find<KcPointChartOption>()) {
      record->m_xColumn = x;
      record->m_yColumn = y;
    }
    KcQueryLinkNode* link = withLink ? Link() : nullptr;
    KcDrawingNode* graph = factory.BuildFromWizard(&document, link, nullptr);
    // The test's reference is given back whether or not a graph was built; a graph that was built
    // is the caller's to release.
    if (link != nullptr) link->Release();
    return graph;
  }
  // Walks from the graph to its first data set, then to the template's first level and that
  // level's first child. It gives null without a data set or a child. The casts are unchecked, so
  // it must be passed a graph node.
  static KcDrawingNode* TemplateNode(KcDrawingNode* graph) {
    KcDrawingNodeDLP dataSets;
    static_cast<KcGraphNode*>(graph)->GetDataSetNodes(&dataSets);
    if (dataSets.IsEmpty()) return nullptr;
    KcDrawingLevel* level = static_cast<KcDataNode*>(dataSets.GetHead())->GetTemplate()->GetLevelAt(0);
    return level->GetChildren().IsEmpty() ? nullptr : level->GetChildren().GetHead();
  }

 private:
  // Overrides nothing, so modal questions get the base class's answers.
  struct KsNoAnswers : korvane::ModalResponder {};
  KsNoAnswers m_answers;
  // Declared after m_answers, which it refers to: members are built in this order and destroyed in
  // reverse, so the responder exists for as long as the scope does.
  korvane::ScopedModalResponder m_scope;
};

TEST_F(PointChartBuild, ThePanelFollowsTheChosenColumnsAndUnchosenOnesAreZero) {
  KcScatterChartFactory scatter;
  struct Case {
    const char* x;
    const char* y;
    std::string location;
  };
  // A column left out becomes 0 inside the formula, as in =pt(X, 0). With both left out no column
  // is involved, and the location is the plain value (0, 0).
  for (const Case& c : {Case{"X", "Y", "=pt(X, Y)"}, Case{"X", "", "=pt(X, 0)"}, Case{"", "", "(0, 0)"}}) {
    KcDrawingNode* graph = Build(scatter, c.x, c.y);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(std::string(graph->GetName()), "ScatterChart");
    KcDrawingNode* panel = TemplateNode(graph);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(std::string(panel->GetName()), "AlignPanel1");
    EXPECT_EQ(Formula(panel, 1), c.location);
    graph->Release();
  }
  KcXYChartFactory xy;
  KcDrawingNode* line = Build(xy, "X", "Y");
  ASSERT_NE(line, nullptr);
  KcDrawingNode* panel = TemplateNode(line);
  ASSERT_NE(panel, nullptr);
  // The XY chart's panel holds a connector as its only child, where the scatter chart's panel
  // holds a marker.
  const KcDrawingNodeDLP& children = static_cast<KcGroupNode*>(panel)->GetChildren();
  ASSERT_EQ(children.GetCount(), 1);
  EXPECT_EQ(std::string(children.GetHead()->GetName()), "Connector1");
  line->Release();
}

TEST_F(PointChartBuild, TheHostChartModeTakesTheDimensionRecordOrBuildsNothing) {
  KcScatterChartFactory scatter;
  document.GraphCreationMode = KcGraphFactory::kHostChartMode;
  // The factory's own records include no dimension record, and in this mode the build refuses to
  // go on without one.
  EXPECT_EQ(Build(scatter, "X", "Y"), nullptr);
  // The mode is put back to 0 even when the build fails, so it applies to one build and cannot
  // leak into the next.
  EXPECT_EQ(document.GraphCreationMode, 0);

  KcGrWizOptionDLP records;
  auto* size = new KcChartDimensionOption;
  size->m_width = 5;
  size->m_height = 4;
  records.AddNew(size);
  auto* columns = new KcScatterChartOption1;
  columns->m_yColumn = "Y";
  records.AddNew(columns);
  // Replaces the records left from the failed build with this list, which now has the size the
  // mode needs.
  scatter.SetOptions(records);
  // Has to be set again, since the build above cleared it.
  document.GraphCreationMode = KcGraphFactory::kHostChartMode;
  KcQueryLinkNode* link = Link();
  KcDrawingNode* graph = scatter.BuildFromWizard(&document, link, nullptr);
  link->Release();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(document.GraphCreationMode, 0);
  // The graph's size comes from the dimension record, 5 by 4, and not from the factory's own
  // defaults.
  EXPECT_EQ(Formula(graph, 2), "5");
  EXPECT_EQ(Formula(graph, 3), "4");
  KcDrawingNode* panel = TemplateNode(graph);
  ASSERT_NE(panel, nullptr);
  KcDrawingNode* marker = static_cast<KcGroupNode*>(panel)->GetChildren().GetHead();
  // Only Y was chosen in the record, and the marker inside the panel carries it as a formula.
  EXPECT_EQ(Formula(marker, 8), "=Y");
  graph->Release();
}

TEST_F(PointChartBuild, ARefusedDataSetOrMissingAxesBuildNothing) {
  KcScatterChartFactory scatter;
  // Without a query link there is nothing to make the data set from, so the build gives null.
  EXPECT_EQ(Build(scatter, "X", "Y", false), nullptr);
  // A registry without axis factories.
  KcDrawingModel model;
  model.GetAxisFactories()->DeleteAll();
  KcDrawingModel::SetApplicationModel(&model);
  KcDrawingNode* graph = Build(scatter, "X", "Y");
  // Reset before anything is checked, because model is a local and the application must not keep
  // its address beyond the test.
  KcDrawingModel::SetApplicationModel(nullptr);
  EXPECT_EQ(graph, nullptr);
  // A column chart without value columns builds nothing either.
  KcColumnChartFactory column;
  // The link is valid here, so the missing value columns alone are the reason for the null. It is
  // released in spite of the failure.
  KcQueryLinkNode* link = Link();
  EXPECT_EQ(column.BuildFromWizard(&document, link, nullptr), nullptr);
  link->Release();
}

TEST_F(PointChartBuild, AFactoryWithATemplateNodeNeverRunsTheWizard) {
  KcScatterChartFactory scatter;
  // Takes the wizard's place while it is in scope and notes the arguments of the last run, so
  // CreateNode can finish without a window.
  KcScriptedGraphWizardMaker wizard("XY", nullptr);
  KcDrawingNode* built = scatter.CreateNode(&document, nullptr);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(wizard.m_lastArguments[0], 1) << "opened at step 2";
  // Puts in a value that no start page has. If the wizard ran again it would be overwritten, so
  // finding -1 at the end shows that it did not.
  wizard.m_lastArguments[0] = -1;
  // From here on the factory copies this node, and CreateNode has to return a new node and not the
  // template itself.
  scatter.SetTemplateNode(static_cast<KcShapeNode*>(built));
  KcDrawingNode* clone = scatter.CreateNode(&document, nullptr);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, built);
  EXPECT_EQ(wizard.m_lastArguments[0], -1);
  // The clone and the template are separate nodes, each with a reference the test has to give
  // back.
  clone->Release();
  built->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
