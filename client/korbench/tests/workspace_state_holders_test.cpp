// The windows whose states the workspace keeps: registered once, kept over
// an emptied workspace, asked for their states in registration order when
// the states are collected, and the states read given the project.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/persistent_state.h"

namespace KORVANE_FILE_NAMESPACE {

// A world frame of the view number; none when the number is negative.
class WorldWindow : public KiPersistentStateImpl {
 public:
  explicit WorldWindow(int view) : m_view(view) {}
  KcPersistentStateEx* CreatePersistentState(CDocument* document) override {
    if (m_view < 0) return nullptr;
    KcPersistentStateEx* state = KcPersistentStateEx::CreateByKind(KcPersistentStateEx::WorldFrame);
    state->SetDocument(document);
    return state;
  }
  bool SaveState(KcPersistentStateEx* state) override {
    auto* world = dynamic_cast<KcWorldFrameStateEx*>(state);
    if (world == nullptr) return false;
    world->m_view = m_view;
    return true;
  }
  bool RestoreState(KcPersistentStateEx*) override { return false; }

 private:
  int m_view;
};

std::vector<int> Views(const KcPersistentStateDLP& states) {
  std::vector<int> views;
  for (POSITION position = states.GetHeadPosition(); position != nullptr;)
    views.push_back(static_cast<const KcWorldFrameStateEx*>(states.GetNext(position))->m_view);
  return views;
}

TEST(WorkspaceStateHolders, RegisteredWindowsGiveTheirStatesInOrder) {
  KcProjectDoc document;
  KcWorkspaceDoc* workspace = document.GetWorkspace();
  WorldWindow first(3), none(-1), second(5);
  EXPECT_FALSE(document.AddStateHolder(nullptr));
  EXPECT_FALSE(document.RemoveStateHolder(nullptr));
  for (KiPersistentStateImpl* holder : std::initializer_list<KiPersistentStateImpl*>{&first, &none, &second, &first})
    EXPECT_TRUE(document.AddStateHolder(holder));
  EXPECT_EQ(workspace->GetStateHolders().GetCount(), 3);

  // A state read earlier goes; each holder's comes in registration order.
  KcPersistentStateEx* read = KcPersistentStateEx::CreateByKind(KcPersistentStateEx::WorldFrame);
  workspace->GetWindowStates()->AddTail(read);
  read->Release();
  workspace->CollectWindowStates();
  EXPECT_EQ(Views(*workspace->GetWindowStates()), (std::vector<int>{3, 5}));
  EXPECT_EQ(workspace->GetWindowStates()->GetHead()->GetDocument(), &document);

  // Headless, a save keeps the states as they are: no window to capture.
  EXPECT_TRUE(document.RemoveStateHolder(&second));
  EXPECT_TRUE(document.RemoveStateHolder(&second));
  EXPECT_TRUE(document.SaveChangedWorkbooks());
  EXPECT_EQ(Views(*workspace->GetWindowStates()), (std::vector<int>{3, 5}));
  {
    // In the studio a save collects the states of the holders still
    // registered.
    KcKorbenchApp studio("korbench_tests");
    EXPECT_TRUE(document.SaveChangedWorkbooks());
    EXPECT_EQ(Views(*workspace->GetWindowStates()), (std::vector<int>{3}));
  }

  // Emptied, the workspace keeps its holders; restored states get the
  // project.
  workspace->DeleteContents();
  EXPECT_EQ(workspace->GetWindowStates()->GetCount(), 0);
  EXPECT_EQ(workspace->GetStateHolders().GetCount(), 2);
  read = KcPersistentStateEx::CreateByKind(KcPersistentStateEx::WorldFrame);
  workspace->GetWindowStates()->AddTail(read);
  read->Release();
  workspace->RestoreWindowStates();
  EXPECT_EQ(read->GetDocument(), &document);
  workspace->CollectWindowStates();
  EXPECT_EQ(Views(*workspace->GetWindowStates()), (std::vector<int>{3}));
}

}  // namespace KORVANE_FILE_NAMESPACE
