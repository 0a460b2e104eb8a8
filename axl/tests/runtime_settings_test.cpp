// The run-time settings, answered by the scripted responder: public
// parameters only, the viewer class picked from the world's classes, a value
// that does not parse kept in edit, and OK reporting only real changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "axl/world/runtime_settings_dlg.h"
#include "axl/world/viewer_class.h"
#include "axl/world/world_app.h"
#include "axl/world/world_res.h"
#include "gpk/props/int_field.h"
#include "gpk/props/string_field.h"
#include "platform/user/controls.h"
#include "platform/user/modal_responder.h"
#include "platform/user/window.h"
#include "resources/sharedres/axl_runtime_dialogs.h"

namespace KORVANE_FILE_NAMESPACE {

// Answers the modal windows a test opens, so that DoModal returns without a user. Each test sets
// the dialog function before DoModal, as calling an empty std::function throws. That function
// works on the open window and returns the id of the button to press; round lets it answer
// differently when the same dialog asks again.
class Responder : public korvane::ModalResponder {
 public:
  std::function<int(HWND dialog, int round)> dialog;
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    return korvane::DialogAnswer{{}, dialog(query.window, query.round)};
  }
  // Answers OK to each message box and keeps its text, in order, so a test can check afterwards
  // what was reported.
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
  std::vector<std::string> boxes;
};

// Finds the grid object already attached to the control's handle. The result is null when the
// control has no such object or it is not a grid.
KcGridCtrl* Grid(HWND dialog) {
  return dynamic_cast<KcGridCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, IDC_RUNTIME_SETTINGS_GRID)));
}

// Opens the value cell of the row and types the text into its edit.
void Type(HWND dialog, int row, const char* text) {
  KcGridCtrl* grid = Grid(dialog);
  // A failed ASSERT leaves only this helper: the calling lambda goes on and still returns its
  // button.
  ASSERT_TRUE(grid->ActivateCell(row, 1, false));
  ASSERT_NE(grid->GetCurrentCellCtrl(), nullptr);
  // The text is only placed in the open edit here; taking it over is left to the button the
  // responder returns.
  grid->GetCurrentCellCtrl()->SetText(text);
}

// Gives each test a fresh world with four variables and two viewer classes. The tests address grid
// rows by number, so the order of the AddVariable calls matters: the private one gets no row,
// which makes Region row 0, Count row 1 and ViewerClass row 2.
class RuntimeSettings : public ::testing::Test {
 protected:
  RuntimeSettings() {
    m_world = new KcWorldApp;
    AddVariable("Region", SFString, new KcSFString("North"), false, "The sales region shown");
    AddVariable("Secret", SFString, new KcSFString("x"), true, "");
    AddVariable("Count", SFInt, new KcSFInt(5), false, "");
    AddVariable("ViewerClass", SFString, new KcSFString("Manager"), false, "");
    KcViewerClassHDP* classes = m_world->GetGlobalRes()->GetViewerClasses();
    for (const char* name : {"Manager", "Guest"}) {
      auto* viewerClass = new KcViewerClass(name, classes);
      classes->AddClass(viewerClass);
      viewerClass->Release();
    }
  }
  ~RuntimeSettings() override { m_world->Release(); }

  void AddVariable(const char* name, KeFieldType type, KcField* value, bool isPrivate, const char* description) {
    auto* variable = new KcVariable(name, false, type);
    variable->SetValue(value);
    variable->SetPrivate(isPrivate);
    variable->SetDescription(description);
    m_world->GetVariableList()->AddTail(variable);
    variable->Release();
  }
  // Reads the value back as text whatever its type, so the integer 5 compares as "5".
  std::string WorldValue(const char* name) const {
    CString text;
    m_world->GetVariable(name)->GetValue()->GetValue(text);
    return std::string(text);
  }

  KcWorldApp* m_world = nullptr;
};

TEST_F(RuntimeSettings, PublicParametersAreListedAndTheViewerClassIsPickedFromTheWorlds) {
  KcRuntimeSettingsDlg dialog(m_world, false);
  std::vector<std::string> names, classes;
  std::string description;
  bool typing = true;
  Responder responder;
  responder.dialog = [&](HWND window, int) {
    KcGridCtrl* grid = Grid(window);
    for (int row = 0; row < grid->GetItemCount(); ++row)
      names.push_back(std::string(grid->GetItemText(row, 0)) + "=" + std::string(grid->GetItemText(row, 1)));
    grid->OnSelRowChange(0);
    char text[128] = {};
    ::GetDlgItemTextA(window, IDC_RUNTIME_SETTINGS_DESCRIPTION, text, sizeof text);
    description = text;
    // Row 2 is ViewerClass and column 1 its value.
    typing = grid->IsEditableProperty(2, 1);
    grid->ActivateCell(2, 1, false);
    // The cell's control answers combo box messages, so its entries are read and chosen directly
    // through them.
    const HWND list = grid->GetCurrentCellCtrl()->GetWnd()->GetSafeHwnd();
    const int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char item[64] = {};
      ::SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
      classes.emplace_back(item);
    }
    ::SendMessageA(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Guest"));
    return IDOK;
  };
  // Declared after the responder and the locals its lambda captures, so it is destroyed before
  // them.
  korvane::ScopedModalResponder scope(responder);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(names, (std::vector<std::string>{"Region=North", "Count=5", "ViewerClass=Manager"}));
  EXPECT_EQ(description, "Description: The sales region shown");
  EXPECT_FALSE(typing) << "the viewer class is picked, not typed";
  // Sorted so that the check does not depend on the order in which the combo box lists the
  // classes.
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes, (std::vector<std::string>{"Guest", "Manager"})) << "the world's classes, no other";
  ASSERT_EQ(dialog.GetChangedParamList()->GetCount(), 1);
  // Compares pointers: the changed list holds the world's own variable, not a copy.
  EXPECT_EQ(dialog.GetChangedParamList()->GetHead(), m_world->GetVariable("ViewerClass"));
  EXPECT_EQ(WorldValue("ViewerClass"), "Guest");
}

TEST_F(RuntimeSettings, AValueThatDoesNotParseStaysInEdit) {
  KcRuntimeSettingsDlg dialog(m_world, false);
  bool stillEditing = false;
  Responder responder;
  responder.dialog = [&](HWND window, int round) {
    // The first round types text that is no integer and presses OK. The dialog stays open and asks
    // again, and the second round looks for the cell control before cancelling. Had OK closed the
    // dialog, stillEditing would still be false and DoModal would not return IDCANCEL.
    if (round == 0) {
      Type(window, 1, "abc");
      return IDOK;
    }
    stillEditing = Grid(window)->GetCurrentCellCtrl() != nullptr;
    return IDCANCEL;
  };
  korvane::ScopedModalResponder scope(responder);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(responder.boxes, std::vector<std::string>{"Invalid parameter value."});
  EXPECT_TRUE(stillEditing);
  EXPECT_EQ(WorldValue("Count"), "5");
}

TEST_F(RuntimeSettings, OnlyRealChangesAreReportedAndCancelChangesNothing) {
  struct Case {
    const char* text;
    int button;
    size_t changed;
    const char* region;
  };
  // The cases share one world and run in order. Retyping North changes nothing, and cancelling
  // South leaves North in place for the last case, which alone alters Region and so must come
  // last.
  const Case cases[] = {
      {"North", IDOK, 0, "North"},
      {"South", IDCANCEL, 0, "North"},
      {"South", IDOK, 1, "South"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.button == IDOK ? " OK" : " Cancel"));
    KcRuntimeSettingsDlg dialog(m_world, true);
    Responder responder;
    responder.dialog = [&](HWND window, int) {
      Type(window, 0, c.text);
      return c.button;
    };
    korvane::ScopedModalResponder scope(responder);
    EXPECT_EQ(dialog.DoModal(), c.button);
    EXPECT_EQ(static_cast<size_t>(dialog.GetChangedParamList()->GetCount()), c.changed);
    EXPECT_EQ(WorldValue("Region"), c.region);
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
