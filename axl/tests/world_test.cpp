// The run-time world under the context: queries and their parameters,
// identifier sets, row contexts and the viewer state's observers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "axl/world/identifier_set.h"
#include "axl/world/query_obj.h"
#include "axl/world/row_context.h"
#include "axl/world/viewer_state.h"
#include "gpk/props/float_field.h"
#include "gpk/props/percentage_field.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

// Returns a query with one reference, which the caller must release.
KcQueryObj* NewQuery(const char* select = "select a from t", const char* group = "") {
  return new KcQueryObj("Q", "db", nullptr, select, nullptr, nullptr, nullptr, "", group);
}

TEST(Query, ParametersKeepTheOrderOfTheirLastSetting) {
  KcQueryObj* a = NewQuery();
  KcQueryObj* b = NewQuery("select a from t", "another group");
  a->SetQueryParam("P", "int", "1");
  a->SetQueryParam("Q", "int", "2");
  // The name matches P without regard to case, so the count stays 2, and the setting moves to the
  // tail: the order is now Q, P.
  a->SetQueryParam("p", "int", "1");
  b->SetQueryParam("P", "int", "1");
  b->SetQueryParam("Q", "int", "2");
  EXPECT_EQ(a->GetParamValues().GetCount(), 2);
  EXPECT_EQ(std::string(a->GetParamValues().GetHead()->GetName()), "Q");
  // Both hold the same two values, but a has them as Q, P and b as P, Q, and Equals compares in
  // order.
  EXPECT_FALSE(a->Equals(b));
  // Setting P again moves it behind Q in b; in a it is last already. Both lists now read Q, P.
  b->SetQueryParam("P", "int", "1");
  a->SetQueryParam("P", "int", "1");
  EXPECT_TRUE(a->Equals(b)) << "the query group takes no part";
  ASSERT_NE(a->GetParamValue("q"), nullptr);
  KcQueryObj* other = NewQuery("SELECT a from t");
  EXPECT_FALSE(a->Equals(other));
  EXPECT_FALSE(a->IsSpatialQuery());
  KcQueryObj* copy = new KcQueryObj(*a);
  EXPECT_TRUE(copy->Equals(a));
  // The copy is an object with a reference count of its own, so it is released besides its source.
  for (KcQueryObj* query : {a, b, other, copy}) query->Release();
}

TEST(IdentifierSets, ScopesCopiesAndValues) {
  KcVariableDLP variables;
  for (const char* name : {"a", "b", "c"}) {
    auto* variable = new KcVariable(name, false, SFFloat);
    variable->SetValue(new KcSFFloat(1));
    variables.AddTail(variable);
    // The list keeps a reference of its own, so the creator's is given up here.
    variable->Release();
  }
  // A global set answers "global" as its scope name, whatever name it was made with.
  KcParameterSet* global = new KcParameterSet("scene1", KcIdentifierSet::GlobalParameters, &variables);
  EXPECT_EQ(std::string(global->GetScopeName()), "global");
  KcParameterSet* scene = new KcParameterSet("scene1", KcIdentifierSet::SceneParameters, &variables);
  KcParameterSet* event = new KcParameterSet("", KcIdentifierSet::EventParameters, &variables);
  // The event set was built from the same variables, yet a copy from it into the scene's set is
  // turned down.
  EXPECT_FALSE(scene->CopyValues(event));

  // The clone holds values of its own: writing 5 there leaves the scene's a at 1 until CopyValues
  // brings it over. Names are looked up without regard to case.
  auto* clone = static_cast<KcParameterSet*>(scene->CloneSet());
  static_cast<KcSFFloat*>(clone->GetParameter("A")->GetValue())->SetValue(5);
  EXPECT_EQ(static_cast<KcSFFloat*>(scene->GetParameter("a")->GetValue())->GetValue(), 1);
  EXPECT_TRUE(scene->CopyValues(clone));
  EXPECT_EQ(static_cast<KcSFFloat*>(scene->GetParameter("a")->GetValue())->GetValue(), 5);

  // A set whose second variable has no namesake copies the first only.
  KcVariableDLP renamed;
  for (const char* name : {"a", "z", "c"}) {
    auto* variable = new KcVariable(name, false, SFFloat);
    variable->SetValue(new KcSFFloat(9));
    renamed.AddTail(variable);
    variable->Release();
  }
  KcParameterSet* source = new KcParameterSet("s", KcIdentifierSet::SceneParameters, &renamed);
  EXPECT_FALSE(scene->CopyValues(source));
  EXPECT_EQ(static_cast<KcSFFloat*>(scene->GetParameter("a")->GetValue())->GetValue(), 9);
  // The copy ran a, then stopped at z. The 9 already written to a stays, and c keeps 1 although
  // both sets have a c. A false result therefore does not mean that nothing changed.
  EXPECT_EQ(static_cast<KcSFFloat*>(scene->GetParameter("c")->GetValue())->GetValue(), 1);
  for (KcIdentifierSet* set : {static_cast<KcIdentifierSet*>(global), static_cast<KcIdentifierSet*>(scene),
                               static_cast<KcIdentifierSet*>(event), static_cast<KcIdentifierSet*>(clone),
                               static_cast<KcIdentifierSet*>(source)})
    set->Release();
}

TEST(RowContexts, GlyphsAreFoundThroughTheirAncestors) {
  auto* outer = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 4, 4));
  auto* inner = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 2, 2));
  auto* leaf = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 1, 1));
  inner->SetParent(outer);
  leaf->SetParent(inner);
  KcRowContext* row = new KcRowContext(nullptr, nullptr);
  // Only the outer box is entered in the row, so the leaf is found by going up through inner. The
  // third argument, 100, is the number GetBoundedObj looks up; the zeros beside it are not.
  KcBoundedObj* bounded = new KcBoundedObj(outer, 0, 100, 0);
  row->GetBoundedObjs().AddTail(bounded);
  KcRowContextDLP rows;
  rows.AddTail(row);

  KcBoundedObj* found = nullptr;
  EXPECT_EQ(rows.FindRowContext(leaf, &found), row);
  EXPECT_EQ(found, bounded);
  EXPECT_EQ(row->GetBoundedObj(100), bounded);
  EXPECT_EQ(row->GetBoundedObj(0), nullptr);
  auto* stranger = new gpk_test::TestBox(nullptr, KcWBox(0, 0, 1, 1));
  // Cleared so that a failed search can be shown not to set it.
  found = nullptr;
  EXPECT_EQ(rows.FindRowContext(stranger, &found), nullptr);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(rows.FindRowContext(nullptr), nullptr);

  rows.RemoveAll();
  row->Release();
  bounded->Release();
  for (KcGlyph* glyph : {static_cast<KcGlyph*>(leaf), static_cast<KcGlyph*>(inner),
                         static_cast<KcGlyph*>(outer), static_cast<KcGlyph*>(stranger)})
    glyph->Release();
}

// An observer that records its notifications and can leave in its camera
// notification.
class Observer : public KcViewerStateObserver {
 public:
  explicit Observer(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {}
  // Counts without deleting, since the observers are locals of the test. The count shows what the
  // viewer state took and gave back.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  void OnDestroyViewerState(KcViewerState*) override { Note("destroy"); }
  void OnCameraChange(KcViewerState* state) override {
    Note("camera");
    // Changes the observer list while the state is walking it, which the walk must survive.
    if (leaveOnCamera) state->RemoveObserver(this);
    if (joining != nullptr) state->AddObserver(joining);
  }
  void OnVariableChange(KcViewerState*, KcVariableDLP* variables) override {
    std::string names;
    for (POSITION position = variables->GetHeadPosition(); position != nullptr;)
      names += " " + std::string(variables->GetNext(position)->GetName());
    Note("variables" + names);
  }
  void OnAxlContentChange(KcViewerState*) override { Note("content"); }
  void OnWormholeWndDestroyed(KcViewerState*, KcGraphicCanvas*) override { Note("wormhole"); }

  // Starts at 1 for the test's own hold, so 2 means that the viewer state holds one reference.
  int refs = 1;
  bool leaveOnCamera = false;
  Observer* joining = nullptr;

 private:
  void Note(const std::string& what) { m_log->push_back(m_name + " " + what); }
  std::vector<std::string>* m_log;
  std::string m_name;
};

TEST(ViewerState, ObserversHearOfChangesSafely) {
  std::vector<std::string> log;
  Observer a(&log, "a");
  Observer b(&log, "b");
  Observer late(&log, "late");
  {
    // The state sits in an inner scope so that its destructor runs while the observers and the log
    // still exist; the destroy notes are checked after the scope.
    KcViewerState state;
    KcVariableDLP variables;
    auto* x = new KcVariable("ViewerX", false, SFFloat);
    auto* zoom = new KcVariable("viewerzoom", false, SFFloat);
    zoom->SetValue(new KcSFFloat(3));
    variables.AddTail(x);
    variables.AddTail(zoom);
    x->Release();
    zoom->Release();
    state.SetVariableList(&variables);

    state.AddObserver(&a);
    // The second addition is ignored: the count goes to 2, not 3.
    state.AddObserver(&a);
    EXPECT_EQ(a.refs, 2);
    // Removing an observer that was never added must not release it; late.refs is still 1 at the
    // end.
    state.RemoveObserver(&late);
    state.AddObserver(&b);
    a.leaveOnCamera = true;
    a.joining = &late;

    // The box is centred on (5, 10), so ViewerX changes. Observer a leaves during its camera note
    // and hears nothing of the variables; late joins there, misses the camera round and hears the
    // next one. The float zoom variable is not written, so it is not named.
    state.UpdateLocation(KcWBox(0, 0, 10, 20), 50, true);
    EXPECT_EQ(log, (std::vector<std::string>{"a camera", "b camera", "b variables ViewerX",
                                             "late variables ViewerX"}));
    EXPECT_EQ(a.refs, 1);
    double px = 0;
    double py = 0;
    double pz = 0;
    state.GetLocationFromParams(px, py, pz);
    EXPECT_EQ(px, 5);
    // The list has no ViewerY, so the 10 comes from the box and not from a variable.
    EXPECT_EQ(py, 10);
    EXPECT_EQ(pz, 3) << "a float ViewerZoom above 0 gives the zoom";

    // The same box again: no camera news, nothing changed.
    log.clear();
    state.UpdateLocation(KcWBox(0, 0, 10, 20), 50, true);
    EXPECT_TRUE(log.empty());
    // The centre moves to (1, 1), but with the last argument false no observer is told.
    state.UpdateLocation(KcWBox(0, 0, 2, 2), 0, false);
    EXPECT_TRUE(log.empty());
    state.IncrementContentId();
    EXPECT_EQ(state.GetAxlContentId(), 1);
    // Drops the notes of the content change, so that the comparison after the scope sees the
    // destroy notes alone.
    log.clear();
  }
  // Observer a left earlier and is not told; the other two are told and then released.
  EXPECT_EQ(log, (std::vector<std::string>{"b destroy", "late destroy"}));
  EXPECT_EQ(b.refs, 1);
  EXPECT_EQ(late.refs, 1);
}

TEST(ViewerState, TheZoomVariableFollowsOnlyAsAPercentage) {
  KcViewerState state;
  KcVariableDLP variables;
  auto* zoom = new KcVariable("ViewerZoom", false, SFPercentage);
  variables.AddTail(zoom);
  zoom->Release();
  state.SetVariableList(&variables);
  // Elevation 0 is the extreme case: the zoom written to the variable is the finite 1e300, and it
  // reads back unchanged.
  state.UpdateLocation(KcWBox(0, 0, 1, 1), 0, false);
  auto* field = dynamic_cast<KcSFPercentage*>(state.GetVariable("VIEWERZOOM")->GetValue());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetValue(), 1e300);
  double x = 0;
  double y = 0;
  double z = 0;
  state.GetLocationFromParams(x, y, z);
  EXPECT_EQ(z, 1e300);
}

}  // namespace
