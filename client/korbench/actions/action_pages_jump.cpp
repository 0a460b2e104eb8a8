/*
 * Edits a jump action through two combo boxes and a parameter grid. LoadAction or ResetPage puts
 * the texts into members, OnInitDialog carries them into the controls, and SaveAction reads the
 * controls back, checks them and builds a new action for SetAction. A change of scene takes a
 * detour through a posted message, after which the viewpoint list and the grid are brought in line
 * with the new target. IsOtherScene decides throughout whether the grid matters, since a jump
 * within the edited scene passes no parameters.
 */
#include <memory>

#include "axl/world/viewpoint.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/action_page_support.h"
#include "client/korbench/actions/action_pages.h"
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "gpk/props/field_types.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"
#include "platform/user/dialog.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl_world.h"

#ifndef WM_POSTACTION
#define WM_POSTACTION 0x1400
#endif

using namespace korvane::studio::actions;

// Picking an item and typing a text are separate notifications, so each combo needs both entries
// to notice every kind of edit.
BEGIN_MESSAGE_MAP(KcActionJumpPpg, KcActionPpg)
ON_CBN_SELCHANGE(IDC_JUMP_SCENE, OnSceneChange)
ON_CBN_EDITCHANGE(IDC_JUMP_SCENE, OnSceneChange)
ON_CBN_SELCHANGE(IDC_JUMP_VIEWPOINT, OnViewpointChange)
ON_CBN_EDITCHANGE(IDC_JUMP_VIEWPOINT, OnViewpointChange)
ON_MESSAGE(WM_POSTACTION, OnPostAction)
END_MESSAGE_MAP()

KcActionJumpPpg::KcActionJumpPpg(CWnd* owner, KcEventActionPpg* actionPage)
    : KcActionPpg(IDD_ACTION_JUMP_PAGE, owner, actionPage) {}

void KcActionJumpPpg::DoDataExchange(CDataExchange* pDX) {
  // The grid joins its window before the base saves (SaveAction reads it).
  if (m_grid.GetSafeHwnd() == nullptr && GetSafeHwnd() != nullptr) DDX_Control(pDX, IDC_PARAMETER_GRID, m_grid);
  KcActionPpg::DoDataExchange(pDX);
}

BOOL KcActionJumpPpg::OnInitDialog() {
  // The base call comes first: MFC's dialog initialization runs the data exchange, which attaches
  // the grid that is initialized further down.
  KcActionPpg::OnInitDialog();
  const HWND page = GetSafeHwnd();
  const HWND scenes = ::GetDlgItem(page, IDC_JUMP_SCENE);
  ::SendMessageA(scenes, CB_RESETCONTENT, 0, 0);
  // The combo of a new window is empty. Had the scene listed last been kept here, FillViewpoints
  // would take it as already listed and return without adding anything.
  m_viewpointsScene = nullptr;
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcProjectDoc* document = owner != nullptr ? owner->GetDocument() : nullptr;
  if (document != nullptr) {
    const KcDrawingDLP& drawings = document->GetDrawings();
    for (POSITION position = drawings.GetHeadPosition(); position != nullptr;) {
      KcDrawing* drawing = drawings.GetNext(position);
      const LRESULT index =
          ::SendMessageA(scenes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drawing->GetObjectName().GetString()));
      if (index < 0) return FALSE;
      ::SendMessageA(scenes, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(drawing));
    }
  }
  // Starting at -1 searches the whole list, ignoring letter case. A formula matches no item and is
  // written into the edit field instead.
  const LRESULT found = ::SendMessageA(scenes, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(m_sceneText.GetString()));
  if (found >= 0)
    ::SendMessageA(scenes, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  else
    ::SetWindowTextA(scenes, m_sceneText);
  KcDrawing* target = document != nullptr ? document->FindDrawing(m_sceneText, false) : nullptr;
  if (!FillViewpoints(target)) return FALSE;
  ::SetWindowTextA(::GetDlgItem(page, IDC_JUMP_VIEWPOINT), m_viewpointText);
  if (!m_grid.Initialize(owner)) return FALSE;
  // A page made anew starts its grid from the held action.
  m_grid.ClearRows();
  m_grid.LoadSettings(nullptr, nullptr);
  if (IsOtherScene(m_sceneText)) {
    const auto* jump = dynamic_cast<const KcActionJump*>(m_action);
    m_grid.LoadSettings(target, jump != nullptr ? jump->GetSettings() : nullptr);
    m_grid.ShowWindow(SW_SHOW);
  } else {
    m_grid.ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void KcActionJumpPpg::ResetPage() {
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcDrawing* current = owner != nullptr ? owner->GetCurrentScene() : nullptr;
  m_sceneText = current != nullptr ? current->GetObjectName() : CString();
  m_viewpointText.LoadString(IDS_DEFAULT_VIEWPOINT);
  // The grid may have no window yet when the page is reset; then only the texts are set and
  // OnInitDialog fills the grid later.
  if (m_grid.GetSafeHwnd() != nullptr) {
    m_grid.ClearRows();
    m_grid.LoadSettings(current, nullptr);
  }
  ClearAction();
}

// A null action or one of another kind fails the cast and leaves the texts as they were. An action
// without a scene is shown with the edited scene's name, and one without a viewpoint with the
// default viewpoint's text.
bool KcActionJumpPpg::LoadAction(const KcAction* action) {
  const auto* jump = dynamic_cast<const KcActionJump*>(action);
  if (jump == nullptr) return false;
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcDrawing* current = owner != nullptr ? owner->GetCurrentScene() : nullptr;
  if (jump->GetScene() != nullptr)
    m_sceneText = jump->GetScene()->GetText();
  else
    m_sceneText = current != nullptr ? current->GetObjectName() : CString();
  if (jump->GetViewpoint() != nullptr)
    m_viewpointText = jump->GetViewpoint()->GetText();
  else
    m_viewpointText.LoadString(IDS_DEFAULT_VIEWPOINT);
  return SetAction(jump);
}

bool KcActionJumpPpg::SaveAction() {
  const HWND page = GetSafeHwnd();
  const CString scene = ControlText(page, IDC_JUMP_SCENE);
  if (scene.IsEmpty()) {
    AskForValue(page, IDC_JUMP_SCENE);
    return false;
  }
  const CString viewpoint = ControlText(page, IDC_JUMP_VIEWPOINT);
  if (viewpoint.IsEmpty()) {
    AskForValue(page, IDC_JUMP_VIEWPOINT);
    return false;
  }
  // The open cell is stored first, so that the check of the settings and their copy into the
  // action below include it.
  if (m_grid.GetSafeHwnd() != nullptr && !m_grid.SaveCurrentCellValue()) return false;
  std::unique_ptr<KcPropertyValue> sceneValue = ParseStringOrFocus(m_owner, page, IDC_JUMP_SCENE, scene);
  if (sceneValue == nullptr) return false;
  std::unique_ptr<KcPropertyValue> viewpointValue = ParseStringOrFocus(m_owner, page, IDC_JUMP_VIEWPOINT, viewpoint);
  if (viewpointValue == nullptr) return false;
  // A value that does not parse for its parameter would compile into
  // nothing: its cell opens again and the jump is not saved.
  if (IsOtherScene(scene) && m_grid.GetSafeHwnd() != nullptr) {
    int row = 0;
    for (POSITION position = m_grid.GetSettingList()->GetHeadPosition(); position != nullptr;) {
      const KcParamSetting* setting = m_grid.GetSettingList()->GetNext(position);
      if (setting->IsValid()) continue;
      // Column 0 holds the parameter's name, which leads to the row of the invalid setting. If no
      // row carries the name, row ends equal to the item count and no cell opens, but the save is
      // still refused.
      for (row = 0; row < m_grid.GetItemCount(); ++row)
        if (m_grid.GetItemText(row, 0) == setting->GetName()) break;
      if (row < m_grid.GetItemCount()) m_grid.ActivateCell(row, 1, true);
      return false;
    }
  }
  // Both texts have parsed and no setting was found invalid, so the members may change now; the
  // returns above leave them at their former texts.
  m_sceneText = scene;
  m_viewpointText = viewpoint;
  KcActionJump jump;
  // release() gives the pointer up, so the unique_ptr does not delete a value that the action now
  // refers to.
  jump.SetScene(sceneValue.release());
  jump.SetViewpoint(viewpointValue.release());
  // Settings go into the action only for another scene, and an empty list skips the copy, so a
  // scene without parameters cannot make the save fail here.
  if (IsOtherScene(scene) && m_grid.GetSafeHwnd() != nullptr && !m_grid.GetSettingList()->IsEmpty() &&
      !m_grid.GetSettings(jump.GetSettings()))
    return false;
  return SetAction(&jump);
}

// Without a current scene any name counts as another scene. With "Hall" as the edited scene,
// "hall" gives false and "Attic" gives true.
bool KcActionJumpPpg::IsOtherScene(const CString& name) const {
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcDrawing* current = owner != nullptr ? owner->GetCurrentScene() : nullptr;
  return current == nullptr || current->GetObjectName().CompareNoCase(name) != 0;
}

KcDrawing* KcActionJumpPpg::GetTargetScene() const {
  const HWND scenes = ::GetDlgItem(GetSafeHwnd(), IDC_JUMP_SCENE);
  const LRESULT index = ::SendMessageA(scenes, CB_GETCURSEL, 0, 0);
  // A selected item carries its drawing as item data, stored by OnInitDialog. Without a selection
  // the text is looked up in the project.
  if (index >= 0)
    return reinterpret_cast<KcDrawing*>(::SendMessageA(scenes, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcProjectDoc* document = owner != nullptr ? owner->GetDocument() : nullptr;
  return document != nullptr ? document->FindDrawing(ControlText(GetSafeHwnd(), IDC_JUMP_SCENE), false) : nullptr;
}

bool KcActionJumpPpg::FillViewpoints(KcDrawing* scene) {
  // Listing the same scene again is skipped, which also keeps a viewpoint typed in the meantime.
  // Null never takes this way out, so the old list is cleared when the target is unknown.
  if (scene == m_viewpointsScene && scene != nullptr) return true;
  const HWND viewpoints = ::GetDlgItem(GetSafeHwnd(), IDC_JUMP_VIEWPOINT);
  ::SendMessageA(viewpoints, CB_RESETCONTENT, 0, 0);
  if (scene != nullptr) {
    KcViewpointDLP* list = scene->GetViewpoints();
    for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
      KcViewpoint* viewpoint = list->GetNext(position);
      const LRESULT index =
          ::SendMessageA(viewpoints, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(viewpoint->GetName().GetString()));
      if (index < 0) return false;
      ::SendMessageA(viewpoints, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(viewpoint));
    }
  }
  ::SetWindowTextA(viewpoints, m_viewpointText);
  // Set last, so that a list broken off by a failed add does not count as filled and is built
  // again on the next call.
  m_viewpointsScene = scene;
  return true;
}

void KcActionJumpPpg::OnSceneChange() {
  // The work is posted so that the combo can finish its own update before its selection and text
  // are read in OnPostAction.
  PostMessage(WM_POSTACTION, IDC_JUMP_SCENE, 0);
  SetModified();
}

void KcActionJumpPpg::OnViewpointChange() { SetModified(); }

void KcActionJumpPpg::ShowGridFor(KcDrawing* target) {
  if (target != nullptr && !IsOtherScene(target->GetObjectName())) {
    m_grid.ShowWindow(SW_HIDE);
    m_grid.ClearRows();
    m_grid.LoadSettings(nullptr, nullptr);
    return;
  }
  // Typing a name that matches no scene leads here at each keystroke; a grid that is already
  // visible without a scene is left alone.
  if (target == nullptr && m_grid.GetLoadedScene() == nullptr && m_grid.IsWindowVisible()) return;
  const auto* jump = dynamic_cast<const KcActionJump*>(m_action);
  const KcParamSettingDLP* settings = nullptr;
  // The held settings fit only the scene named in m_sceneText. If that is "Hall", returning to
  // "Hall" brings them back, while "Attic" is loaded with null.
  if (target != nullptr && jump != nullptr && target->GetObjectName() == m_sceneText) settings = jump->GetSettings();
  if (target == nullptr) m_grid.ClearRows();
  m_grid.LoadSettings(target, settings);
  m_grid.ShowWindow(SW_SHOW);
}

LRESULT KcActionJumpPpg::OnPostAction(WPARAM wParam, LPARAM) {
  if (wParam != IDC_JUMP_SCENE || GetSafeHwnd() == nullptr) return 0;
  KcDrawing* target = GetTargetScene();
  FillViewpoints(target);
  ShowGridFor(target);
  return 0;
}
