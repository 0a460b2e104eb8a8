// Data forms: the first row of a query shown once, between the form's
// BeforeQuery and AfterQuery events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/stmts/create_method.h"
#include "axl/stmts/data_stmts.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_form_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/scene_obj.h"
#include "axl/world/viewer_state.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/rectangle_obj.h"
#include "gpk/props/variable.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/modal_responder.h"

namespace KORVANE_FILE_NAMESPACE {

// Makes one rectangle "Card".
class CardStmt : public KcAxlStmt {
 public:
  KeAxlStmtType GetType() const override { return CreateRectGraph; }
  KcAxlStmt* Clone() const override { return new CardStmt(*this); }
  void Perform(KcAxlContext* ctx) override {
    auto* card = new KcRectangleObj(ctx->GetCanvas());
    card->SetInnerBoxWorld(KcWBox(10, -60, 110, -10));
    // The context takes the card under "Card", the name that the method in Show gives as its
    // result, so the reference from `new` can be dropped on the next line.
    ctx->PutGlyph("Card", card);
    card->Release();
  }
  void Layout(KcAxlContext*) override {}
  void Serialize(CArchive&) override {}
};

// A scene that records the custom events its children send up.
class RecordingScene : public KcSceneObj {
 public:
  RecordingScene() : KcSceneObj("Scene") {}
  // Ids are kept in the order of arrival, so a test can compare the whole sequence and notice a
  // missing, repeated or misplaced event.
  bool OnEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KcEventInfo* info) override {
    events.push_back(info->m_dispId);
    return true;
  }
  std::vector<LONG> events;
};

class DataForms : public ::testing::Test {
 protected:
  // Each object here is built on the one before: the request manager reads the SQLite file, the
  // host uses the request manager and also points to the viewer state. TearDown takes them apart
  // the other way round.
  void SetUp() override {
    canvas = new KcStdCanvas(window.wnd(), 0);
    window.Show(canvas);
    canvas->Release();
    const KcWRange horizontal(0, 400), vertical(-300, 0);
    canvas->reset(&horizontal, &vertical);
    // The rows go in as p0 to p49 inside one transaction, so ordering by rowid puts p0 first.
    std::vector<std::string> statements = {"begin", "create table people(name text)"};
    for (int i = 0; i < 50; ++i) statements.push_back("insert into people values('p" + std::to_string(i) + "')");
    statements.push_back("commit");
    file = std::make_unique<axl_test::SqliteFile>(folder.Path() + "/people.db", statements);
    requests = std::make_unique<axl_test::SqliteRequestMgr>(file->GetPath());
    host = std::make_unique<axl_test::HostDisplayMgr>(requests.get());
    viewerState = std::make_unique<KcViewerState>();
    host->viewerState = viewerState.get();
    scene = new RecordingScene;
  }
  void TearDown() override {
    // A fetch may still be running on a worker thread, so it has to end before the form and the
    // host that it delivers to go away.
    requests->WaitForFetches();
    // The form is null if a test stopped before making one. It leaves its parent first, because
    // the scene is released right after it.
    if (form != nullptr) {
      form->SetParent(nullptr);
      form->Release();
    }
    scene->Release();
    viewerState.reset();
    host.reset();
    requests.reset();
  }

  // Builds the form over a query and a one-card method, then runs it to the end. The form is
  // stored in the fixture before the assertion, so TearDown releases it even when InitContext
  // fails.
  void Show(const char* select) {
    auto* query = new KcQueryObj("People", "conn", nullptr, select, nullptr, nullptr, nullptr, "", "");
    auto* statements = new KcAxlStmtDLP;
    statements->AddTail(new CardStmt);
    KcCGMethod* method = new KcSimpleCGM("card", statements, "Card");
    form = new KcDataFormObj("Form", canvas, query, method, nullptr);
    method->Release();
    query->Release();
    // The parent must be set before InitContext starts the query, or the scene could miss the
    // BeforeQuery event.
    form->SetParent(scene);
    std::unique_ptr<axl_test::TestContext> ctx(host->NewContext(canvas));
    ASSERT_TRUE(form->InitContext(ctx.get()));
    // The fetch has to be over before Drain is called, so the tests look at the form only when
    // both the worker's part and the host's part are done.
    requests->WaitForFetches();
    host->Drain();
  }

  CWinApp app{"DataForms"};
  gpk_test::CanvasHostWindow window{400, 300};
  KcStdCanvas* canvas = nullptr;
  // Members are destroyed in reverse order, so the database file object goes before the folder it
  // lies in.
  korvane::test::ScopedTestFolder folder;
  std::unique_ptr<axl_test::SqliteFile> file;
  std::unique_ptr<axl_test::SqliteRequestMgr> requests;
  std::unique_ptr<axl_test::HostDisplayMgr> host;
  std::unique_ptr<KcViewerState> viewerState;
  RecordingScene* scene = nullptr;
  KcDataFormObj* form = nullptr;
};

TEST_F(DataForms, FiftyRowsShowTheFirst) {
  Show("select name from people order by rowid");
  // Fifty rows arrive but the method runs for the first alone: one card in the display list and,
  // below, one item added at the host.
  EXPECT_EQ(form->GetDisplayList()->get_objects().GetCount(), 1);
  ASSERT_NE(form->GetCompletedRow(), nullptr);
  CString name;
  form->GetCompletedRow()->GetRow()->GetColumnValue("name", name);
  EXPECT_EQ(name, "p0");
  EXPECT_EQ(scene->events, (std::vector<LONG>{KcDataFormObj::BeforeQueryDispId, KcDataFormObj::AfterQueryDispId}));
  EXPECT_EQ(host->itemsAdded, 1);
}

// The condition `where 0` holds for no row, so the method never makes a card, no row is completed
// and AfterQuery is not sent.
TEST_F(DataForms, NoRowsShowNothingAfterTheBeforeQueryEvent) {
  Show("select name from people where 0");
  EXPECT_EQ(form->GetDisplayList()->get_objects().GetCount(), 0);
  EXPECT_EQ(form->GetCompletedRow(), nullptr);
  EXPECT_EQ(scene->events, std::vector<LONG>{KcDataFormObj::BeforeQueryDispId});
  CString name;
  // The form still knows AfterQuery by name, so its absence from the recorded events means that it
  // was not sent.
  EXPECT_TRUE(form->GetEventName(KcDataFormObj::AfterQueryDispId, name));
  EXPECT_EQ(name, "AfterQuery");
}

TEST_F(DataForms, InitFormGivesTheFormTheContextsSceneOnce) {
  form = new KcDataFormObj("Form", canvas, nullptr, nullptr, nullptr);
  auto* other = new KcSceneObj("Other");
  std::unique_ptr<axl_test::TestContext> ctx(host->NewContext(canvas));
  ctx->PutGlyph("Form", form);
  ctx->SetSceneObj(other);
  // The glyph was put as "Form" and is looked up as "form": names match without regard to case.
  KcStmtInitForm("form").Perform(ctx.get());
  EXPECT_EQ(form->GetSceneObj(), other);
  // A form that has its scene keeps it.
  ctx->SetSceneObj(scene);
  KcStmtInitForm("Form").Perform(ctx.get());
  EXPECT_EQ(form->GetSceneObj(), other);

  // The form's own contexts carry the scene while it lives, and no longer.
  std::unique_ptr<KcAxlContext> own(form->CreateAxlContext());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetSceneObj(), other);
  // This drops the last reference to the scene. Neither the form nor its context keeps it alive,
  // so the context made next carries null.
  other->Release();
  own.reset(form->CreateAxlContext());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetSceneObj(), nullptr);
}

// Answers every message box with OK and keeps its text.
class Boxes : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    texts.push_back(box.text);
    return IDOK;
  }
  std::vector<std::string> texts;
};

TEST(DataFormEvents, TheClassNamesItsTenEventsAndTheirParameters) {
  CDWordArray ids;
  ASSERT_TRUE(KcDataFormObj::ClassObjectGetEventDispIds(ids));
  ASSERT_EQ(ids.GetSize(), 10);
  // A null name means that the name is not checked. For example, -602 must be known and have two
  // parameters whatever it is called, while 3 must be refused by both calls.
  const struct {
    LONG dispId;
    const char* name;
    int parameters;  // -1: no such event
  } cases[] = {
      {-600, "Click", 1},  {-601, "DblClick", 1}, {-602, nullptr, 2}, {-603, nullptr, 1},
      {-605, nullptr, 4},  {-607, nullptr, 4},    {1, nullptr, 0},    {2, "AfterQuery", 0},
      {3, nullptr, -1},
  };
  for (const auto& c : cases) {
    // Name and parameter list are fresh for each case, so nothing left by one id can satisfy the
    // check of the next.
    CString name;
    KcVariableDLP parameters;
    const bool known = c.parameters >= 0;
    EXPECT_EQ(KcDataFormObj::ClassObjectGetEventName(c.dispId, name), known) << c.dispId;
    if (c.name != nullptr) {
      EXPECT_EQ(name, c.name);
    }
    EXPECT_EQ(KcDataFormObj::ClassObjectGetEventParams(c.dispId, &parameters), known) << c.dispId;
    if (known) {
      EXPECT_EQ(static_cast<int>(parameters.GetCount()), c.parameters) << c.dispId;
    }
  }
}

TEST(DataFormEvents, AMissingEventNameIsShownAndFails) {
  Boxes boxes;
  // The responder must be in place before the name is loaded, since the failure opens a message
  // box that would otherwise wait for a user.
  korvane::ScopedModalResponder scope(boxes);
  CString name;
  EXPECT_FALSE(KcDataFormObj::LoadEventName(64999, name));
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Error: Cannot load the text of string 64999"});
}

}  // namespace
