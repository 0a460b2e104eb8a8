// The studio query: its observers, names and parameters, the prompt for
// parameters before a run, binding to an open database, the stored form for
// publishing, and the column references its analysis makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/studio_test_support.h"
#include "common/dblink/query_res.h"
#include "platform/user/controls.h"
#include "platform/user/modal_responder.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;
using korvane::DialogAnswer;
using korvane::DialogControlValue;
using korvane::DialogQuery;
using korvane::ModalResponder;
using korvane::ScopedModalResponder;

// Records the notifications; can remove itself or register another when told.
class Observer : public KcQueryObserver {
 public:
  // The log is borrowed and shared by several observers, so one vector shows the order in which
  // they were told. It must outlive the query, whose last release still writes to it.
  explicit Observer(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {}
  void OnRemoveQueryFromDocument(KcQuery*, KcProjectDoc*) override { m_log->push_back(m_name + " removed"); }
  void OnQueryDeleted(KcQuery*) override { m_log->push_back(m_name + " deleted"); }
  // The callback runs after the change: GetName() already gives the new name, and the former one
  // comes only as the argument. Renaming "Q" to "q" therefore logs "renamed Q q".
  void OnQueryRenamed(KcQuery* query, const CString& old) override {
    m_log->push_back(m_name + " renamed " + std::string(old) + " " + std::string(query->GetName()));
  }
  void OnQueryModified(KcQuery* query, bool) override {
    m_log->push_back(m_name + " modified");
    // Both calls change the query's observer list while the query is walking it. Removal comes
    // first, so a list of A, B becomes B and then B, C, which is the order the later notifications
    // follow.
    if (removeSelf) query->RemoveObserver(this);
    if (addOther != nullptr) query->AddObserver(addOther);
  }
  bool removeSelf = false;
  Observer* addOther = nullptr;

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

// The query must cope with observers that come and go during a notification: one that leaves does
// not make the next be skipped, and one that joins is not told of the change under way.
TEST(Query, ObserversAreToldOnlyWhileRegistered) {
  std::vector<std::string> log;
  Observer first(&log, "A");
  Observer second(&log, "B");
  Observer late(&log, "C");
  auto* query = new KcQuery("Q");
  query->AddObserver(&first);
  query->AddObserver(&second);
  first.removeSelf = true;
  first.addOther = &late;
  // A removes itself and registers C here. B is still told, and C hears nothing until the next
  // notification.
  query->NotifyChanged(nullptr, true, false);
  EXPECT_EQ(log, (std::vector<std::string>{"A modified", "B modified"}));
  log.clear();
  first.addOther = nullptr;
  // The same name is no rename and tells nobody, but a change of case alone is one.
  EXPECT_FALSE(query->SetName("Q"));
  EXPECT_TRUE(query->SetName("q"));
  // The observer given as the first argument is left out, so only C logs this change; the first
  // call passed null and left out nobody.
  query->NotifyChanged(&second, true, true);
  EXPECT_FALSE(query->HasValidDiagram());
  // This is the last reference, so the query is deleted here and tells the observers still
  // registered. The log can be compared only afterwards.
  query->Release();
  EXPECT_EQ(log, (std::vector<std::string>{"B renamed Q q", "C renamed Q q", "C modified", "B deleted", "C deleted"}));
}

TEST(Query, UniqueParameterNames) {
  auto* query = new KcQuery("Q");
  // An empty wish falls back to "Param" with a number, starting at 1. A wish with text is trimmed
  // and gets a number only when it is taken.
  EXPECT_EQ(query->MakeUniqueParameterName(""), "Param1");
  EXPECT_EQ(query->MakeUniqueParameterName(" Sales "), "Sales");
  query->AddParameter(new KcQueryParam("Param1", "integer", true));
  query->AddParameter(new KcQueryParam("sales", "integer", true));
  // Param1 is now taken, so the number moves on to 2. "Sales" collides with "sales" because case
  // is ignored, and becomes "Sales1".
  EXPECT_EQ(query->MakeUniqueParameterName(""), "Param2");
  EXPECT_EQ(query->MakeUniqueParameterName("Sales"), "Sales1");
  EXPECT_FALSE(query->IsNewParameterNameValid(""));
  EXPECT_FALSE(query->IsNewParameterNameValid("SALES"));
  EXPECT_TRUE(query->IsParameterNameFree("other"));
  // Without a project there is no command to record.
  EXPECT_FALSE(query->InsertParameter());
  query->Release();
}

// Answers the parameter dialog: with a type, or cancelled.
class ParameterResponder : public ModalResponder {
 public:
  // Other dialogs get no answer from here. The count goes up before the choice between cancelling
  // and confirming, so cancelled prompts are counted too.
  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& dialog) override {
    if (dialog.templateId != IDD_PARAMETER_ING) return std::nullopt;
    ++shown;
    if (type.empty()) return DialogAnswer{{}, IDCANCEL};
    return DialogAnswer{{DialogControlValue::Text(IDC_PARAMETER_TYPE, type),
                         DialogControlValue::Check(IDC_PARAMETER_HAS_DEFAULT, BST_CHECKED),
                         DialogControlValue::Text(IDC_PARAMETER_DEFAULT, "Null")},
                        IDOK};
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDYES;
  }
  // Empty means cancel, so a new responder refuses until a test sets a type.
  std::string type;
  int shown = 0;
  std::vector<std::string> boxes;
};

// A project with one connection and a query on it.
class QueryInProject : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* info = new KcDbConnInfoODBC("Sales", "SalesDsn", "ann", "", "");
    info->SetSupportDirtyReads(true);
    document.AddConnInfo(info);
    query = new KcQuery("Orders");
    // The case differs from the connection's "Sales" on purpose: the query has to find its
    // connection regardless of case.
    query->SetConnectionName("sales");
    // The marker :who gives the query its one parameter. The statement after the semicolon becomes
    // a cleanup statement in the stored form.
    query->SetSql("select * from t where a = :who; delete from log");
    // Typed by hand: the diagram no longer describes the query.
    query->GetDiagram()->SetValid(false);
    ASSERT_TRUE(document.AddQuery(query));
    // The document keeps its own reference, so the pointer stays usable in the tests without one
    // held by the fixture.
    query->Release();
  }
  KcProjectDoc document;
  KcQuery* query = nullptr;
};

TEST_F(QueryInProject, APromptForATypelessParameterCanBeCancelled) {
  OutputRecorder output;
  ParameterResponder responder;
  ScopedModalResponder installed(responder);
  // A marker's parameter takes "(literal)"; one without a type is asked for.
  EXPECT_EQ(query->GetParameters()->GetHead()->GetType(), "(literal)");
  query->GetParameters()->GetHead()->SetType("");
  KcQueryParamDLP run;
  // The responder's type is still empty, so the prompt is cancelled: the run list stays empty and
  // the reason goes to the output.
  EXPECT_FALSE(query->GetRunParameters(&run, true));
  EXPECT_TRUE(run.IsEmpty());
  EXPECT_EQ(output.lines.back(),
            std::make_pair(std::string("Error: The data type of query parameter who is not defined."), int(OutputError)));
  KcQueryRes* res = nullptr;
  CString error;
  EXPECT_FALSE(query->CreateQueryRes(nullptr, &res, &error));
  EXPECT_EQ(error, "Error: The parameters of the query Orders could not be determined.");

  // Confirmed: the parameter itself takes the type; "Null" is a default
  // without a value.
  responder.type = "integer";
  EXPECT_TRUE(query->GetRunParameters(&run, true));
  // The run list holds copies, which the caller deletes; the query's own parameter is a separate
  // object and remains.
  ASSERT_EQ(run.GetCount(), 1);
  EXPECT_EQ(run.GetHead()->GetType(), "integer");
  const KcQueryParam* own = query->GetParameters()->GetHead();
  EXPECT_TRUE(own->IsExplicitlyDefined());
  EXPECT_TRUE(own->HasDefault());
  EXPECT_EQ(own->GetDefaultValue(), nullptr);
  EXPECT_TRUE(document.IsModified());
  while (!run.IsEmpty()) delete run.RemoveHead();
  // Without prompting nothing is asked.
  const int shown = responder.shown;
  // The type is cleared again so that a prompt would be due. With prompting off the call succeeds
  // all the same and the dialog count stays as it was.
  query->GetParameters()->GetHead()->SetType("");
  EXPECT_TRUE(query->GetRunParameters(&run, false));
  EXPECT_EQ(responder.shown, shown);
  while (!run.IsEmpty()) delete run.RemoveHead();
}

TEST_F(QueryInProject, TheStoredFormForPublishing) {
  // With a type set, the parameter needs no prompt and the stored form can be made.
  query->GetParameters()->GetHead()->SetType("integer");
  KcPublishProfile profile;
  struct Case {
    bool limitOn;
    LONG expected;
  };
  // Only the switch is set, so 1000 is the limit a new profile carries; -1 stands for no limit.
  for (const Case& c : {Case{true, 1000}, Case{false, -1}}) {
    profile.SetRowLimitOn(c.limitOn);
    KcQueryRes* res = nullptr;
    ASSERT_TRUE(query->CreateQueryRes(&profile, &res, nullptr));
    EXPECT_EQ(res->GetDefaultRowLimit(), c.expected);
    // The select keeps its semicolon, and the delete behind it is split off as the one cleanup
    // statement.
    EXPECT_EQ(res->GetSelectStatement(), "select * from t where a = :who;");
    ASSERT_EQ(res->GetCleanupStatements()->GetCount(), 1);
    EXPECT_TRUE(res->GetSupportDirtyRead());
    ASSERT_EQ(res->GetParamList()->GetCount(), 1);
    EXPECT_EQ(res->GetParamList()->GetHead()->GetType(), "integer");
    res->Release();
  }
  // A query of no project has no row limit.
  auto* loose = new KcQuery("Loose");
  loose->SetSql("select 1");
  KcQueryRes* res = nullptr;
  ASSERT_TRUE(loose->CreateQueryRes(&profile, &res, nullptr));
  EXPECT_EQ(res->GetDefaultRowLimit(), -1);
  // The dirty read setting comes from the connection, which a query outside a project cannot look
  // up.
  EXPECT_FALSE(res->GetSupportDirtyRead());
  res->Release();
  loose->Release();
  // The host product's placeholder on the connection "Jov".
  auto* jov = new KcQuery(KcQuery::kJovQueryName);
  jov->SetConnectionName("Jov");
  // No SQL was set on this query; the statement is a fixed text chosen by its name and connection.
  ASSERT_TRUE(jov->CreateQueryRes(&profile, &res, nullptr));
  EXPECT_EQ(res->GetSelectStatement(), "Get data from Jov");
  EXPECT_EQ(res->GetDefaultRowLimit(), -1);
  res->Release();
  jov->Release();
}

TEST_F(QueryInProject, BindingToADatabaseAlignsTheConnection) {
  KcDbConnInfoODBC other("Db", "OtherDsn", "bob", "pw", "");
  KcDbms sameKind(&other);
  auto* info = static_cast<KcDbConnInfoODBC*>(document.GetConnInfo("Sales"));
  // A string naming the old source is set first, so that the binding can be seen to empty it while
  // it takes over the source and user of the database.
  info->SetConnectionString("DSN=SalesDsn");
  query->SetDbms(&sameKind);
  EXPECT_EQ(info->GetDSN(), "OtherDsn");
  EXPECT_EQ(info->GetUserNameW(), "bob");
  EXPECT_TRUE(info->GetConnectionString().IsEmpty());
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(query->GetDbms(), &sameKind);
  // Unbinding empties the connection string and keeps the rest.
  info->SetConnectionString("DSN=OtherDsn");
  query->SetDbms(nullptr);
  EXPECT_TRUE(info->GetConnectionString().IsEmpty());
  EXPECT_EQ(info->GetDSN(), "OtherDsn");
  // A database of the other kind replaces the connection in place, under
  // its name, so the query still finds it.
  document.AddConnInfo(new KcDbConnInfoODBC("After", "X", "", "", ""));
  // From the next binding on, info may no longer point to the document's connection, so the checks
  // look it up again.
  KcDbConnInfoJov host("Host", "JovDsn", "", "", "");
  KcDbms jovKind(&host);
  query->SetDbms(&jovKind);
  ASSERT_NE(query->GetConnInfo(), nullptr);
  EXPECT_EQ(query->GetConnectionType(), DBCONNINFO_JOV);
  // "After" was added behind "Sales" to make the position visible: still first, and still two in
  // all, means replaced and not appended.
  EXPECT_EQ(document.GetConnections()->GetHead()->GetName(), "Sales");
  EXPECT_EQ(document.GetConnections()->GetCount(), 2);
  // The databases are locals and go before the fixture's query does, so the query must let go of
  // this one here.
  query->SetDbms(nullptr);
}

TEST(Query, ColumnReferences) {
  KcColumnDLP columns;
  for (KcColumn* column : {new KcColumn("t.c"), new KcColumn("Total", "sum(x)"), new KcColumn(), new KcColumn("TOTAL", "y")}) {
    columns.AddTail(column);
    // The list holds its own reference to each column.
    column->Release();
  }
  EXPECT_EQ(columns.Find("T.C"), columns.GetHead());
  // The search compares names without regard to case, never expressions. Of "Total" and "TOTAL"
  // the first one added is found, hence sum(x) and not y.
  EXPECT_EQ(columns.Find("sum(x)"), nullptr);
  EXPECT_EQ(columns.Find("total")->GetColumn(), "sum(x)");
  // One of the four columns was made without a name, so 3 is the number left, the two totals both
  // included.
  EXPECT_EQ(columns.RemoveUnnamed(), 3);
}

}  // namespace KORVANE_FILE_NAMESPACE
