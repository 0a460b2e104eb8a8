// The studio's element dialogs and choosers run modally with scripted
// answers: the viewpoint dialog's zoom texts, steps and untouched OK, the
// parameter dialog's checks, the connection name check, the axis and query
// choosers, and Cancel changing nothing in any of them.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "axl/world/viewpoint.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/query/query_groups.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/choice_dialogs.h"
#include "client/korbench/shell/query_group_dialogs.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "client/korbench/tests/project_test_support.h"
#include "common/dblink/conn_info.h"
#include "gpk/props/field.h"
#include "gpk/props/variable.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;

// The zoom helpers are called on the class, with no dialog, document or fixture, so this test runs
// without a world.
TEST(ViewpointZoom, TextsStepsAndStoredValues) {
  struct Case {
    const char* text;
    bool accepted;
    double percentage;
  };
  // One per cent sign is optional and blanks around it are allowed, but a second sign, trailing
  // letters or a sign in front are refused. Zero and negative values are refused although they are
  // numbers, and so is 1e999, which is too large for a double.
  const Case cases[] = {{"25 %", true, 25},   {"25% ", true, 25},   {"25", true, 25},     {"100.5%", true, 100.5},
                        {"25%%", false, 0},   {"25%a", false, 0},   {"0%", false, 0},     {"-3%", false, 0},
                        {"", false, 0},       {"abc", false, 0},    {"1e999%", false, 0}, {"% 25", false, 0}};
  for (const Case& c : cases) {
    double percentage = 0;
    EXPECT_EQ(KcViewpointDlg::ReadZoomText(c.text, &percentage), c.accepted) << c.text;
    // After a refusal the output value is not checked, so callers should rely on the return value
    // alone.
    if (c.accepted) {
      EXPECT_EQ(percentage, c.percentage) << c.text;
    }
  }
  struct Step {
    const char* text;
    int delta;
    const char* stepped;
  };
  // A negative delta raises the zoom and a positive one lowers it. A fraction is rounded in the
  // direction of the step before the step is taken: 100.5% goes up to 102% and down to 99%. The
  // value stops at 1%, text that is no number becomes 100% whatever the delta, and a delta of 0
  // hands the text back untouched, blank included.
  const Step steps[] = {{"100%", -1, "101%"}, {"100%", 1, "99%"}, {"100.5%", -1, "102%"},
                        {"100.5%", 1, "99%"}, {"1%", 1, "1%"},    {"abc", -1, "100%"}, {"50 %", 0, "50 %"}};
  for (const Step& s : steps)
    EXPECT_EQ(std::string(KcViewpointDlg::StepZoomText(s.text, s.delta)), s.stepped) << s.text << " " << s.delta;
  // The stored elevation is the inverse of the zoom, 10000 divided by the percentage, so 400 reads
  // as 25 and 200 as 50. A stored 0 cannot be divided by and reads as 100.
  EXPECT_EQ(KcViewpointDlg::PercentageOfZoom(0), 100.0);
  EXPECT_EQ(KcViewpointDlg::PercentageOfZoom(100), 100.0);
  EXPECT_EQ(KcViewpointDlg::PercentageOfZoom(400), 25.0);
  EXPECT_EQ(KcViewpointDlg::PercentageOfZoom(200), 50.0);
}

// A quote at both ends is needed before anything is removed, so a lone quote stays as it is and
// does not count as its own partner. One layer goes per call: two quotes on each side of x leave
// one on each side.
TEST(ParameterDefault, OnePairOfEnclosingQuotesGoes) {
  EXPECT_EQ(std::string(KcVariableDlg::StripQuotes("\"abc\"")), "abc");
  EXPECT_EQ(std::string(KcVariableDlg::StripQuotes("\"")), "\"");
  EXPECT_EQ(std::string(KcVariableDlg::StripQuotes("\"\"")), "");
  EXPECT_EQ(std::string(KcVariableDlg::StripQuotes("\"a")), "\"a");
  EXPECT_EQ(std::string(KcVariableDlg::StripQuotes("\"\"x\"\"")), "\"x\"");
}

// A test fills answers.dialogAnswers before it opens a dialog. Each answer sets its control values
// and then gives its command; when the dialog refuses the command and stays open, the next answer
// is taken. The texts of message boxes collect in answers.boxes.
class StudioDialogs : public korbench_test::ProjectFixture {
 protected:
  // The scene needs at least one viewpoint, since GetHead may not be called on an empty list. The
  // pointer is to the scene's own object, so changes made through a dialog show up in it.
  KcViewpoint* Viewpoint() { return Scene("Scene1")->GetViewpoints()->GetHead(); }
  // Runs the viewpoint dialog on the scene's first viewpoint.
  INT_PTR EditViewpoint(bool insert = false) {
    // A new dialog is made on each call, so text typed in one run cannot carry over into the next;
    // the viewpoint itself does carry over.
    KcViewpointDlg dialog(nullptr, Scene("Scene1"), Viewpoint(), insert);
    return dialog.DoModal();
  }
  INT_PTR EditParameter(KcVariable* parameter, bool insert) {
    // The dialog works on the caller's parameter, which the tests read afterwards and must still
    // release themselves.
    KcVariableDlg dialog(nullptr, document, nullptr, parameter, true, insert);
    return dialog.DoModal();
  }
};

TEST_F(StudioDialogs, AViewpointLeftAsItWasKeepsItsExactValues) {
  ASSERT_TRUE(made);
  KcViewpoint* viewpoint = Viewpoint();
  // If OK parsed the displayed texts back into the viewpoint, any rounding in those texts would
  // change these long fractions.
  viewpoint->SetLocation(KcDimension(1.23456789), KcDimension(-0.000123));
  // A stored 0 is shown as 100 per cent, so writing the zoom back from its text would turn the 0
  // into 100.
  viewpoint->SetElevation(0);
  answers.dialogAnswers = {DialogAnswer{{}, IDOK}};
  EXPECT_EQ(EditViewpoint(), IDOK);
  // These comparisons are exact on purpose; a tolerance would hide the rounding the test looks
  // for.
  EXPECT_EQ(viewpoint->GetX().Inches(), 1.23456789);
  EXPECT_EQ(viewpoint->GetY().Inches(), -0.000123);
  EXPECT_EQ(viewpoint->GetElevation(), 0.0);

  // 25 per cent stores 400; a location with a unit is read in that unit.
  answers.dialogAnswers = {DialogAnswer{{DialogControlValue::Text(IDC_VIEWPOINT_ZOOM, "25 %"),
                                         DialogControlValue::Text(IDC_VIEWPOINT_X, "2.54 cm")},
                                        IDOK}};
  EXPECT_EQ(EditViewpoint(), IDOK);
  EXPECT_EQ(viewpoint->GetElevation(), 400.0);
  // 2.54 cm is one inch. The unit conversion works in floating point, hence the tolerance here.
  EXPECT_NEAR(viewpoint->GetX().Inches(), 1.0, 1e-9);
  // Y was not typed in, so it keeps its exact value even though X and the zoom changed in the same
  // OK.
  EXPECT_EQ(viewpoint->GetY().Inches(), -0.000123);
}

TEST_F(StudioDialogs, ViewpointRefusalsKeepTheDialogAndChangeNothing) {
  ASSERT_TRUE(made);
  KcViewpoint* viewpoint = Viewpoint();
  viewpoint->SetElevation(200);
  // The copy is taken after the elevation is set, so it holds the state the dialog starts from.
  const KcViewpoint before(*viewpoint);
  // All four answers serve one DoModal: three refused OKs leave the dialog open, and the Cancel
  // then ends it and gives the return value.
  answers.dialogAnswers = {DialogAnswer{{DialogControlValue::Text(IDC_VIEWPOINT_ZOOM, "0%")}, IDOK},
                           DialogAnswer{{DialogControlValue::Text(IDC_VIEWPOINT_ZOOM, "25%%")}, IDOK},
                           DialogAnswer{{DialogControlValue::Text(IDC_VIEWPOINT_ZOOM, "50%"),
                                         DialogControlValue::Text(IDC_VIEWPOINT_X, "abc")},
                                        IDOK},
                           DialogAnswer{{}, IDCANCEL}};
  EXPECT_EQ(EditViewpoint(), IDCANCEL);
  // The count is asserted, not just expected, because the lines below index into the list.
  ASSERT_EQ(answers.boxes.size(), 3u);
  EXPECT_EQ(answers.boxes[0], "The value must be greater than 0.");
  // Text that cannot be read as a zoom gets the same message as a zoom of 0.
  EXPECT_EQ(answers.boxes[1], "The value must be greater than 0.");
  EXPECT_EQ(answers.boxes[2], "Invalid X location: location viewpoint entry. Please choose a different numeric value.");
  EXPECT_EQ(viewpoint->GetElevation(), 200.0);
  EXPECT_EQ(viewpoint->GetX(), before.GetX());
  EXPECT_EQ(std::string(viewpoint->GetName()), std::string(before.GetName()));
}

TEST_F(StudioDialogs, TheParameterDialogChecksNameTypeAndDefault) {
  ASSERT_TRUE(made);
  // The name is put into the document first so that "taken", typed below, clashes with it in spite
  // of the different case.
  ASSERT_NE(document->InsertParameter(nullptr, "Taken", false), nullptr);
  // The test holds the reference that new gives and lets it go with Release at the end.
  auto* parameter = new KcVariable("Speed", false, SFInt);
  // The first three answers are each refused for one reason: an empty name, a name in use, and a
  // default that is not a number. The last sets neither name nor type, so it relies on Speed and
  // Number still standing in the dialog from the round before.
  answers.dialogAnswers = {
      DialogAnswer{{DialogControlValue::Text(IDC_ELEMENT_NAME, "")}, IDOK},
      DialogAnswer{{DialogControlValue::Text(IDC_ELEMENT_NAME, "taken")}, IDOK},
      DialogAnswer{{DialogControlValue::Text(IDC_ELEMENT_NAME, "Speed"),
                    DialogControlValue::Text(IDC_PARAMETER_TYPE, "Number"),
                    DialogControlValue::Check(IDC_PARAMETER_HAS_DEFAULT, BST_CHECKED),
                    DialogControlValue::Text(IDC_PARAMETER_DEFAULT, "abc")},
                   IDOK},
      DialogAnswer{{DialogControlValue::Text(IDC_PARAMETER_DEFAULT, "\"2.5\""),
                    DialogControlValue::Text(IDC_PARAMETER_DESCRIPTION, "How fast"),
                    DialogControlValue::Check(IDC_PARAMETER_PUBLISH, BST_UNCHECKED)},
                   IDOK}};
  EXPECT_EQ(EditParameter(parameter, true), IDOK);
  ASSERT_EQ(answers.boxes.size(), 3u);
  EXPECT_EQ(answers.boxes[0], "No parameter name was given.");
  EXPECT_NE(answers.boxes[1].find("taken"), std::string::npos) << answers.boxes[1];
  EXPECT_EQ(answers.boxes[2], "The data type Number cannot take the default value abc.");
  // The parameter began as SFInt; choosing Number makes it SFFloat.
  EXPECT_EQ(parameter->GetDataType(), SFFloat);
  ASSERT_NE(parameter->GetDefaultValue(), nullptr);
  CString value;
  parameter->GetDefaultValue()->GetValue(value);
  // The default was typed with quotes around it, and they are stripped before the value is stored.
  EXPECT_EQ(std::string(value), "2.5");
  EXPECT_EQ(std::string(parameter->GetDescription()), "How fast");
  // Clearing the publish box is what makes the parameter private.
  EXPECT_TRUE(parameter->IsPrivate());
  parameter->Release();
}

TEST_F(StudioDialogs, CancelChangesNothingInAnyDialog) {
  ASSERT_TRUE(made);
  KcDrawing* scene = Scene("Scene1");
  KcViewpoint* viewpoint = Viewpoint();
  auto* parameter = new KcVariable("Speed", false, SFInt);
  KcDbConnInfoDLP connections;
  // This connection is a local that is not put into the list, so nothing has to be freed for it.
  KcDbConnInfoODBC connection("Sales", "sales", "", "", "");
  // Values typed first, then Cancel (Escape and the close box end the
  // dialog the same way).
  const auto typed = [](int id, const char* text) {
    return DialogAnswer{{DialogControlValue::Text(id, text)}, IDCANCEL};
  };
  // The dialog is made inside a function, so it does not exist until its answer has been set in
  // the loop below.
  struct Run {
    const char* name;
    std::function<INT_PTR()> run;
    DialogAnswer answer;
  };
  const std::vector<Run> runs = {
      {"viewpoint", [&] { return EditViewpoint(); }, typed(IDC_VIEWPOINT_ZOOM, "10%")},
      {"parameter", [&] { return EditParameter(parameter, false); }, typed(IDC_ELEMENT_NAME, "Other")},
      {"scene", [&] { return KcRenameDrawingDlg(nullptr, scene).DoModal(); }, typed(IDC_RENAME_NAME, "Other")},
      {"connection", [&] { return KcRenameConnection(nullptr, &connections, &connection).DoModal(); },
       typed(IDC_CONNECTION_NAME, "Other")}};
  for (const Run& r : runs) {
    // Assigning replaces the whole queue, so an answer left over from one dialog cannot reach the
    // next.
    answers.dialogAnswers = {r.answer};
    EXPECT_EQ(r.run(), IDCANCEL) << r.name;
  }
  // The typed 10% would have stored 10000 / 10 = 1000.
  EXPECT_EQ(viewpoint->GetElevation(), 100.0);
  EXPECT_EQ(std::string(parameter->GetName()), "Speed");
  EXPECT_EQ(std::string(scene->GetName()), "Scene1");
  EXPECT_EQ(std::string(connection.GetName()), "Sales");
  // Cancel must end the dialog without running the checks that OK runs, so no message appears.
  EXPECT_TRUE(answers.boxes.empty());
  parameter->Release();
}

TEST_F(StudioDialogs, AConnectionNameOfAnotherConnectionIsRefusedInAnyCase) {
  KcDbConnInfoDLP connections;
  auto* sales = new KcDbConnInfoODBC("Sales", "sales", "", "", "");
  auto* stock = new KcDbConnInfoODBC("Stock", "stock", "", "", "");
  connections.AddTail(sales);
  connections.AddTail(stock);
  // The first name belongs to the other connection in different case and is refused. The second
  // matches the edited connection's own name apart from case and blanks, so the check has to leave
  // that connection out or it could not be respelled.
  answers.dialogAnswers = {DialogAnswer{{DialogControlValue::Text(IDC_CONNECTION_NAME, "STOCK")}, IDOK},
                           DialogAnswer{{DialogControlValue::Text(IDC_CONNECTION_NAME, " SALES ")}, IDOK}};
  EXPECT_EQ(KcRenameConnection(nullptr, &connections, sales).DoModal(), IDOK);
  ASSERT_EQ(answers.boxes.size(), 1u);
  // The message quotes the name as typed, not as the other connection spells it.
  EXPECT_EQ(answers.boxes[0],
            "The connection 'STOCK' exists already in your world. Please give a different name.");
  // The blanks around the typed name are trimmed, while its case is kept.
  EXPECT_EQ(std::string(sales->GetName()), "SALES");
  EXPECT_EQ(std::string(stock->GetName()), "Stock");
  delete sales;
  delete stock;
}

TEST_F(StudioDialogs, TheAxisChooserOffersXAndYAndTakesThePalettesFactory) {
  KcSelectAxisDlg plain(nullptr);
  // The Cancel is a way out: should OK be refused, it ends the dialog and the assertion below
  // fails, with no further answer needed.
  answers.dialogAnswers = {DialogAnswer{{}, IDOK}, DialogAnswer{{}, IDCANCEL}};
  ASSERT_EQ(plain.DoModal(), IDOK);
  ASSERT_NE(plain.GetAxisFactory(), nullptr);
  // OK with nothing touched takes the dialog's initial choices, which have kind 0 for both axis
  // and scale.
  EXPECT_EQ(plain.GetAxisFactory()->GetAxisKind(), 0);
  EXPECT_EQ(plain.GetAxisFactory()->GetScaleKind(), 0);

  KcSelectAxisDlg chosen(nullptr);
  answers.dialogAnswers = {DialogAnswer{{DialogControlValue::Text(IDC_AXIS_ALIGNMENT, "Y"),
                                         DialogControlValue::Text(IDC_AXIS_SCALE, "Logarithmic")},
                                        IDOK},
                           DialogAnswer{{}, IDCANCEL}};
  ASSERT_EQ(chosen.DoModal(), IDOK);
  // Choosing Y and Logarithmic by their texts gives kind 1 for each.
  EXPECT_EQ(chosen.GetAxisFactory()->GetAxisKind(), 1);
  EXPECT_EQ(chosen.GetAxisFactory()->GetScaleKind(), 1);
}

TEST_F(StudioDialogs, TheQueryChooserNeedsAQueryAndLinksTheChosenOne) {
  ASSERT_TRUE(made);
  {
    // No query has been inserted yet, so OK has nothing to take and the dialog stays open until
    // the Cancel.
    KcSelectDataLinkDlg empty(document);
    answers.dialogAnswers = {DialogAnswer{{}, IDOK}, DialogAnswer{{}, IDCANCEL}};
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    EXPECT_EQ(answers.boxes, (std::vector<std::string>{"No query is selected."}));
    // After a Cancel there is no chosen query, and asking for a node gives null.
    EXPECT_EQ(empty.CreateQueryLinkNode(), nullptr);
  }
  KcQuery* first = document->InsertQuery("Orders", nullptr, KcInsertQueryCmd::TypedSql, false);
  ASSERT_NE(first, nullptr);
  KcDataLinkChooser chooser;
  // The answer selects nothing, so OK succeeds because the dialog already has the single query
  // selected.
  answers.dialogAnswers = {DialogAnswer{{}, IDOK}, DialogAnswer{{}, IDCANCEL}};
  KcDrawingNode* node = chooser.ChooseQueryLink(document, nullptr, nullptr);
  // The cast gives null both for a null node and for a node of another type, so one assertion
  // covers the two.
  auto* link = dynamic_cast<KcQueryLinkNode*>(node);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetQuery(), first);
  EXPECT_EQ(std::string(link->GetQueryName()), "Orders");
  // The chooser hands the new node to its caller, who must release it.
  link->Release();
  answers.dialogAnswers = {DialogAnswer{{}, IDCANCEL}};
  EXPECT_EQ(chooser.ChooseQueryLink(document, nullptr, nullptr), nullptr);
}

// The query chooser lists every query by name with the query as the item's
// data, as large icons at first; the list-view button turns it into a list
// and the two view buttons show which is pressed.
TEST_F(StudioDialogs, TheQueryChooserListsTheQueriesAsIconsOrAList) {
  ASSERT_TRUE(made);
  KcQuery* orders = document->InsertQuery("Orders", nullptr, KcInsertQueryCmd::TypedSql, false);
  KcQuery* prices = document->InsertQuery("Prices", nullptr, KcInsertQueryCmd::TypedSql, false);
  ASSERT_NE(prices, nullptr);
  KcSelectDataLinkDlg dialog(document);
  // The dialog is created modeless so that its controls can be inspected and clicked while it is
  // open; it must then be destroyed by hand.
  ASSERT_TRUE(dialog.Create(IDD_SELECT_DATA_LINK, nullptr));
  const HWND window = dialog.GetSafeHwnd();
  const HWND list = ::GetDlgItem(window, IDC_DATA_LINK_QUERIES);
  ASSERT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
  // The items are expected in the order in which the queries were inserted.
  for (const auto& [item, query] : {std::pair{0, orders}, std::pair{1, prices}}) {
    char text[64] = {};
    LVITEMA row{};
    // The mask names the fields the list fills in; without LVIF_PARAM, lParam would not be
    // fetched.
    row.mask = LVIF_TEXT | LVIF_PARAM;
    row.iItem = item;
    row.pszText = text;
    row.cchTextMax = sizeof text;
    ASSERT_TRUE(::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row)));
    EXPECT_EQ(std::string(text), std::string(query->GetName()));
    // The item's data is the query's address, so a query must outlive the items that point to it.
    EXPECT_EQ(row.lParam, reinterpret_cast<LPARAM>(query));
  }
  const auto pressed = [window](int id) {
    return (::SendDlgItemMessage(window, id, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  };
  // The view is a value held in several style bits and LVS_ICON is 0, so it has to be compared
  // under the mask and cannot be tested as a flag.
  EXPECT_EQ(::GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_ICON);
  EXPECT_TRUE(pressed(IDC_DATA_LINK_ICON_VIEW));
  EXPECT_FALSE(pressed(IDC_DATA_LINK_LIST_VIEW));
  ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_DATA_LINK_LIST_VIEW, BN_CLICKED), 0);
  // SendMessage returns after the click has been handled, so the new state can be read at once.
  EXPECT_EQ(::GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);
  EXPECT_FALSE(pressed(IDC_DATA_LINK_ICON_VIEW));
  EXPECT_TRUE(pressed(IDC_DATA_LINK_LIST_VIEW));
  dialog.DestroyWindow();
}

// The query groups of a world: a group per name (case ignored, spelled as
// its first query), the queries of no group under "UNASSIGNED"; written
// back, "UNASSIGNED" in any case means no group.
TEST_F(StudioDialogs, QueryGroupsFollowTheQueriesNamesAndGoBackIntoThem) {
  const struct {
    const char* query;
    const char* group;
  } queries[] = {{"A", "Sales"}, {"B", "sales"}, {"C", ""}, {"D", "Unassigned"}};
  for (const auto& entry : queries) {
    auto* query = new KcQuery;
    query->SetName(entry.query);
    query->SetQueryGroup(entry.group);
    query->SetDocument(document);
    // The list takes its own reference, which is why the test can release its own straight
    // afterwards.
    document->GetQueries()->AddTail(query);
    query->Release();
  }
  KcQueryGroupList groups;
  BuildQueryGroups(document, groups);
  std::vector<std::string> built;
  for (POSITION position = groups.GetHeadPosition(); position != nullptr;) {
    // GetNext returns the group at the position and moves the position on, ending the loop with
    // null after the last one.
    KcQueryGroup* group = groups.GetNext(position);
    // Each group becomes one line of its name and its queries' names, such as "Sales:AB", so that
    // order and membership are compared together.
    std::string line = std::string(group->GetName()) + ":";
    for (POSITION at = group->GetQueries().GetHeadPosition(); at != nullptr;)
      line += std::string(group->GetQueries().GetNext(at)->GetName());
    built.push_back(line);
  }
  // The unassigned group comes first even though the first query belongs to Sales. D joins C there
  // because its stored "Unassigned" counts as no group.
  EXPECT_EQ(built, (std::vector<std::string>{"UNASSIGNED:CD", "Sales:AB"}));
  EXPECT_EQ(FindQueryGroup(groups, "SALES"), groups.GetTail());
  // The user renames Sales to unassigned: no group at all.
  groups.GetTail()->SetName("unassigned");
  // Building the world may have marked the document already, so the flag is cleared to show that
  // ApplyQueryGroups sets it.
  document->SetModifiedFlag(FALSE);
  ApplyQueryGroups(groups);
  // A and B lose their group through the rename, and D's stored "Unassigned" is replaced by an
  // empty text as well.
  for (POSITION position = document->GetQueries()->GetHeadPosition(); position != nullptr;)
    EXPECT_EQ(std::string(document->GetQueries()->GetNext(position)->GetQueryGroup()), "");
  EXPECT_TRUE(document->IsModified());
  // This also empties the list, which is filled again below and must then hold a single group.
  DeleteQueryGroups(groups);
  // A world without queries: the one empty group.
  KcProjectDoc empty;
  BuildQueryGroups(&empty, groups);
  ASSERT_EQ(groups.GetCount(), 1);
  EXPECT_TRUE(groups.GetHead()->IsUnassigned());
  EXPECT_TRUE(groups.GetHead()->GetQueries().IsEmpty());
  DeleteQueryGroups(groups);
}

// The add-group dialog, watched round by round: what its name edit shows
// and whether OK is enabled, before each answer is given.
class GroupDialogWatcher : public korvane::ModalResponder {
 public:
  struct Seen {
    std::string name;
    bool okEnabled;
  };
  // The state is recorded before the answer is given, so each entry in seen shows the effect of
  // the answers before it, and the first shows the dialog as it opened.
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    char name[64] = {};
    ::GetDlgItemTextA(dialog.window, IDC_QG_NAME, name, sizeof name);
    seen.push_back({name, ::IsWindowEnabled(::GetDlgItem(dialog.window, IDOK)) != FALSE});
    // With the queue used up the dialog is cancelled, so a script that runs short ends DoModal and
    // does not leave it waiting.
    if (answers.empty()) return korvane::DialogAnswer{{}, IDCANCEL};
    korvane::DialogAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<Seen> seen;
  std::deque<korvane::DialogAnswer> answers;
};

// A new group is proposed as the first free "QueryGroup" number (case
// ignored); OK waits for a query and refuses a name that another group has
// in any case, and an empty one.
TEST_F(StudioDialogs, TheAddGroupDialogProposesAFreeNameAndEnablesOkForAGoodGroup) {
  for (const char* name : {"A", "B"}) {
    auto* query = new KcQuery;
    query->SetName(name);
    query->SetConnectionName("KvLite");
    query->SetDocument(document);
    document->GetQueries()->AddTail(query);
    query->Release();
  }
  const struct {
    std::vector<const char*> taken;
    const char* proposed;
  } cases[] = {{{}, "QueryGroup1"}, {{"QueryGroup1", "querygroup2"}, "QueryGroup3"}, {{"QueryGroup2"}, "QueryGroup1"}};
  // The lowest free number is proposed, not the one after the highest: with QueryGroup2 alone
  // taken it is QueryGroup1. With 1 and 2 taken, the second in lower case, it is QueryGroup3.
  for (const auto& c : cases) {
    KcQueryGroupList groups;
    BuildQueryGroups(document, groups);
    // These groups are allocated here and freed by DeleteQueryGroups at the end of the round.
    for (const char* name : c.taken) groups.AddTail(new KcQueryGroup(name));
    GroupDialogWatcher watcher;
    // The watcher answers the dialogs for as long as this scope lives. It is declared first so
    // that it outlives the scope that refers to it.
    korvane::ScopedModalResponder scope(watcher);
    KcQueryGroup group{CString()};
    KcAddQueryGroup dialog(nullptr, false, &groups, &group);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].name, c.proposed);
    EXPECT_FALSE(watcher.seen[0].okEnabled);  // no query yet
    DeleteQueryGroups(groups);
  }
  KcQueryGroupList groups;
  BuildQueryGroups(document, groups);
  groups.AddTail(new KcQueryGroup("Sales"));
  GroupDialogWatcher watcher;
  korvane::ScopedModalResponder scope(watcher);
  using korvane::DialogControlValue;
  // A command of 0 presses nothing: the name is typed and the dialog comes round again, so the
  // next record shows what the typing did to OK.
  watcher.answers = {korvane::DialogAnswer{{}, IDC_QG_ADD_ALL},
                     korvane::DialogAnswer{{DialogControlValue::Text(IDC_QG_NAME, "sales")}, 0},
                     korvane::DialogAnswer{{DialogControlValue::Text(IDC_QG_NAME, "  ")}, 0},
                     korvane::DialogAnswer{{DialogControlValue::Text(IDC_QG_NAME, " North ")}, 0},
                     korvane::DialogAnswer{{}, IDOK}};
  // The dialog fills in this local group, so it must not be in the list when the list's groups are
  // deleted.
  KcQueryGroup group{CString()};
  KcAddQueryGroup dialog(nullptr, false, &groups, &group);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  std::vector<bool> enabled;
  for (const auto& seen : watcher.seen) enabled.push_back(seen.okEnabled);
  // OK is disabled at first for lack of a query and enabled once Add All has brought some in. It
  // is disabled again by "sales", which clashes with Sales, and by a blank name, then enabled by
  // North.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, false, true}));
  EXPECT_EQ(std::string(group.GetName()), "North");
  // Both queries were added in the first round and stay in the group through the name changes that
  // follow.
  EXPECT_EQ(group.GetQueries().GetCount(), 2);
  DeleteQueryGroups(groups);
}

}  // namespace KORVANE_FILE_NAMESPACE
