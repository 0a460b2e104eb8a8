// Jump To, answered by the scripted responder: the scene list (hidden
// scenes left out but for the preset one), viewpoints filling the edits,
// and what OK accepts and refuses.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "axl/world/jump_to_viewpoint_dlg.h"
#include "axl/world/scene.h"
#include "axl/world/world_app.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "platform/user/window.h"
#include "resources/sharedres/axl_runtime_dialogs.h"

namespace KORVANE_FILE_NAMESPACE {

// Answers dialogs through a callback that each test sets, and message boxes with OK while keeping
// their texts in order. Without a callback it gives no answer.
class Responder : public korvane::ModalResponder {
 public:
  std::function<std::optional<korvane::DialogAnswer>(const korvane::DialogQuery&)> dialog;
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    return dialog ? dialog(query) : std::nullopt;
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
  std::vector<std::string> boxes;
};

// Text of a dialog control, cut to 255 characters; the zeroed buffer makes a missing text an empty
// string.
std::string Text(HWND dialog, int id) {
  char text[256] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// The scene combo's entries in the order it lists them. CB_GETLBTEXT is given no buffer size, so
// scene names in these tests have to stay below 256 characters.
std::vector<std::string> ComboItems(HWND dialog) {
  const HWND combo = ::GetDlgItem(dialog, IDC_JUMP_SCENE_COMBO);
  std::vector<std::string> items;
  const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

// Gives each test a fresh world of four scenes, two of them hidden. Several expectations rest on
// these values: Overview's elevation of 50 is the 200 % zoom checked below, and Stock is the
// visible scene that the refusal tests open.
class JumpTo : public ::testing::Test {
 protected:
  JumpTo() {
    m_world = new KcWorldApp;
    AddScene("Sales", false, {{"Overview", true, 2.0, 3.0, 50.0}, {"Detail", false, 1.0, 1.0, 100.0}});
    AddScene("Back Office", true, {});
    AddScene("Archive", true, {});
    AddScene("Stock", false, {{"Shelves", true, 4.0, 5.0, 200.0}});
  }
  ~JumpTo() override { m_world->Release(); }

  struct Point {
    const char* name;
    bool builtIn;
    double x, y, elevation;
  };
  // Builds the viewpoints first, then the scene that carries them. Each object's creating
  // reference is released once the list or the world has been given it, so the fixture itself
  // keeps only the world.
  void AddScene(const char* name, bool hidden, const std::vector<Point>& points) {
    KcViewpointDLP viewpoints;
    for (const Point& point : points) {
      auto* viewpoint = new KcViewpoint(point.name, point.builtIn);
      KcDimension x, y;
      x.SetValue(point.x, KcDimension::inches);
      y.SetValue(point.y, KcDimension::inches);
      viewpoint->SetLocation(x, y);
      viewpoint->SetElevation(point.elevation);
      viewpoints.AddTail(viewpoint);
      viewpoint->Release();
    }
    auto* info = new KcSceneInfo(name, hidden, &viewpoints);
    m_world->AddSceneInfo(info);
    info->Release();
  }

  KcWorldApp* m_world = nullptr;
};

// Takes two rounds: the first reads the list and picks another scene, the second reads the edits
// which that choice filled and presses OK. Archive is the hidden scene that must stay out, while
// Back Office is listed because it is preset.
TEST_F(JumpTo, HiddenScenesStayOutButThePresetOneAndAViewpointFillsTheEdits) {
  KcJumpToViewpointDlg dialog(m_world, false);
  dialog.m_sceneName = "Back Office";
  std::vector<std::string> scenes;
  std::string x, zoom;
  Responder responder;
  responder.dialog = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
    if (query.round == 0) {
      scenes = ComboItems(query.window);
      // Another scene selects its first built-in viewpoint.
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_JUMP_SCENE_COMBO, "Sales")}, 0};
    }
    // Read in the second round, since the edits show the new scene's viewpoint only after the
    // first answer has been applied.
    x = Text(query.window, IDC_JUMP_EDIT_X);
    zoom = Text(query.window, IDC_JUMP_EDIT_ZOOM);
    return korvane::DialogAnswer{{}, IDOK};
  };
  // Has to be in place before DoModal, and is declared after the responder so that it goes away
  // first.
  korvane::ScopedModalResponder scope(responder);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Back Office", "Sales", "Stock"}));
  EXPECT_EQ(dialog.m_sceneName, "Sales");
  EXPECT_EQ(dialog.m_viewpointName, "Overview");
  EXPECT_EQ(zoom, "200%") << "10000 over the elevation 50";
  EXPECT_DOUBLE_EQ(dialog.m_x.Value(KcDimension::inches), 2.0);
  EXPECT_DOUBLE_EQ(dialog.m_zoom, 200.0);
  // The edit's text is only required to be filled; the number behind it is checked through m_x, 2
  // inches.
  EXPECT_FALSE(x.empty());
}

// Refused are a second percent sign, text that is no number, zero and negative values; a space
// before the sign is fine.
TEST_F(JumpTo, TheZoomTakesANumberWithOnePercentSign) {
  struct Case {
    const char* zoom;
    bool accepted;
    double value;
  };
  const Case cases[] = {
      {"150 %", true, 150}, {"75", true, 75}, {"150%%", false, 0}, {"abc", false, 0}, {"0", false, 0}, {"-1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    KcJumpToViewpointDlg dialog(m_world, false);
    dialog.m_sceneName = "Stock";
    Responder responder;
    responder.dialog = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
      // A second round means that OK was refused and the dialog stayed open, so cancelling ends
      // it. The result of DoModal thus tells the two outcomes apart: "75" ends with IDOK in round
      // 0, "abc" with IDCANCEL in round 1.
      if (query.round > 0) return korvane::DialogAnswer{{}, IDCANCEL};
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_JUMP_EDIT_X, "1"),
                                    korvane::DialogControlValue::Text(IDC_JUMP_EDIT_Y, "2"),
                                    korvane::DialogControlValue::Text(IDC_JUMP_EDIT_ZOOM, c.zoom)},
                                   IDOK};
    };
    korvane::ScopedModalResponder scope(responder);
    // Made anew for each case, so the beeps counted belong to that case alone: one for a refused
    // zoom, none for an accepted one.
    korvane::MessageBoxRecorder recorder;
    EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(recorder.Beeps().size(), c.accepted ? 0u : 1u);
    // A bad zoom is refused with the beep only, unlike an empty edit, which brings up a message
    // box.
    EXPECT_TRUE(responder.boxes.empty());
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(dialog.m_zoom, c.value);
    }
  }
}

// Clearing Y and pressing OK must bring up the message box, which the responder answers, and leave
// the dialog open for another round.
TEST_F(JumpTo, AnEmptyYAsksForAValueAndKeepsTheFocusThere) {
  KcJumpToViewpointDlg dialog(m_world, false);
  dialog.m_sceneName = "Stock";
  dialog.m_viewpointName = "Shelves";
  bool focusInY = false;
  Responder responder;
  responder.dialog = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
    if (query.round == 0)
      return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_JUMP_EDIT_Y, "")}, IDOK};
    // Looked at in the second round, while the dialog's window still exists. The flag starts
    // false, so a dialog that closed at once would fail the test too.
    focusInY = ::GetFocus() == ::GetDlgItem(query.window, IDC_JUMP_EDIT_Y);
    return korvane::DialogAnswer{{}, IDCANCEL};
  };
  korvane::ScopedModalResponder scope(responder);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(responder.boxes, std::vector<std::string>{"Please supply a value"});
  EXPECT_TRUE(focusInY);
}

TEST_F(JumpTo, WithoutAWorldOnlyThePresetSceneShowsDisabled) {
  // Declared before the dialog that is given its address, so it outlives the dialog.
  KcViewpointDLP viewpoints;
  auto* viewpoint = new KcViewpoint("Home", true);
  viewpoints.AddTail(viewpoint);
  viewpoint->Release();
  KcJumpToViewpointDlg dialog(&viewpoints, true);
  dialog.m_sceneName = "Draft";
  dialog.m_viewpointName = "Home";
  std::vector<std::string> scenes;
  // Starts as the opposite of what is expected, so the check also fails if the script never runs.
  bool enabled = true;
  Responder responder;
  responder.dialog = [&](const korvane::DialogQuery& query) -> std::optional<korvane::DialogAnswer> {
    scenes = ComboItems(query.window);
    enabled = ::IsWindowEnabled(::GetDlgItem(query.window, IDC_JUMP_SCENE_COMBO)) != FALSE;
    return korvane::DialogAnswer{{}, IDOK};
  };
  korvane::ScopedModalResponder scope(responder);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(scenes, std::vector<std::string>{"Draft"});
  EXPECT_FALSE(enabled);
  EXPECT_EQ(dialog.m_viewpointName, "Home");
  // Home is never given an elevation; a zoom of 100 is what 10000 over an elevation of 100 would
  // give.
  EXPECT_DOUBLE_EQ(dialog.m_zoom, 100.0);
}

}  // namespace KORVANE_FILE_NAMESPACE
