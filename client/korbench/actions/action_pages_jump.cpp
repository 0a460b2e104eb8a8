#include <memory>

#include "axl/world/viewpoint.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/action_pages.h"
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field_types.h"
#include "platform/afx/module_state.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl_world.h"

#ifndef WM_POSTACTION
#define WM_POSTACTION 0x1400
#endif

namespace {

CString ItemText(HWND page, int id) {
  const HWND control = ::GetDlgItem(page, id);
  const int length = ::GetWindowTextLengthA(control);
  CString text;
  ::GetWindowTextA(control, text.GetBuffer(length + 1), length + 1);
  text.ReleaseBuffer();
  return text;
}

void AskForValue(HWND page, int id) {
  CString message;
  message.LoadString(IDS_SUPPLY_A_VALUE);
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  ::SetFocus(::GetDlgItem(page, id));
}

}  // namespace

BEGIN_MESSAGE_MAP(KcActionJumpPpg, KcActionPpg)
ON_CBN_SELCHANGE(IDC_JUMP_SCENE, OnSceneChange)
ON_CBN_EDITCHANGE(IDC_JUMP_SCENE, OnSceneChange)
ON_CBN_SELCHANGE(IDC_JUMP_VIEWPOINT, OnViewpointChange)
ON_CBN_EDITCHANGE(IDC_JUMP_VIEWPOINT, OnViewpointChange)
ON_MESSAGE(WM_POSTACTION, OnPostAction)
END_MESSAGE_MAP()

KcActionJumpPpg::KcActionJumpPpg(CWnd* owner, KcEventActionPpg* actionPage)
    : KcActionPpg(IDD_ACTION_JUMP_PAGE, owner, actionPage) {}

namespace {

KcEventMethodsDlg* OwnerDialog(CWnd* owner) { return dynamic_cast<KcEventMethodsDlg*>(owner); }

}  // namespace

BOOL KcActionJumpPpg::OnInitDialog() {
  KcActionPpg::OnInitDialog();
  const HWND page = GetSafeHwnd();
  const HWND scenes = ::GetDlgItem(page, IDC_JUMP_SCENE);
  ::SendMessageA(scenes, CB_RESETCONTENT, 0, 0);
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
  const LRESULT found = ::SendMessageA(scenes, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(m_sceneText.GetString()));
  if (found >= 0)
    ::SendMessageA(scenes, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  else
    ::SetWindowTextA(scenes, m_sceneText);
  if (!FillViewpoints(document != nullptr ? document->FindDrawing(m_sceneText, false) : nullptr)) return FALSE;
  ::SetWindowTextA(::GetDlgItem(page, IDC_JUMP_VIEWPOINT), m_viewpointText);
  return TRUE;
}

void KcActionJumpPpg::ResetPage() {
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcDrawing* current = owner != nullptr ? owner->GetCurrentScene() : nullptr;
  m_sceneText = current != nullptr ? current->GetObjectName() : CString();
  m_viewpointText.LoadString(IDS_DEFAULT_VIEWPOINT);
  ClearAction();
}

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
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  const CString scene = ItemText(page, IDC_JUMP_SCENE);
  if (scene.IsEmpty()) {
    AskForValue(page, IDC_JUMP_SCENE);
    return false;
  }
  const CString viewpoint = ItemText(page, IDC_JUMP_VIEWPOINT);
  if (viewpoint.IsEmpty()) {
    AskForValue(page, IDC_JUMP_VIEWPOINT);
    return false;
  }
  if (owner == nullptr) return false;
  std::unique_ptr<KcPropertyValue> sceneValue(owner->ParseValue(scene, SFString));
  if (sceneValue == nullptr || sceneValue->GetType() != PropertyText) {
    ::SetFocus(::GetDlgItem(page, IDC_JUMP_SCENE));
    return false;
  }
  std::unique_ptr<KcPropertyValue> viewpointValue(owner->ParseValue(viewpoint, SFString));
  if (viewpointValue == nullptr || viewpointValue->GetType() != PropertyText) {
    ::SetFocus(::GetDlgItem(page, IDC_JUMP_VIEWPOINT));
    return false;
  }
  m_sceneText = scene;
  m_viewpointText = viewpoint;
  KcActionJump jump;
  jump.SetScene(sceneValue.release());
  jump.SetViewpoint(viewpointValue.release());
  return SetAction(&jump);
}

KcDrawing* KcActionJumpPpg::GetTargetScene() const {
  const HWND scenes = ::GetDlgItem(GetSafeHwnd(), IDC_JUMP_SCENE);
  const LRESULT index = ::SendMessageA(scenes, CB_GETCURSEL, 0, 0);
  if (index >= 0)
    return reinterpret_cast<KcDrawing*>(::SendMessageA(scenes, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcProjectDoc* document = owner != nullptr ? owner->GetDocument() : nullptr;
  return document != nullptr ? document->FindDrawing(ItemText(GetSafeHwnd(), IDC_JUMP_SCENE), false) : nullptr;
}

bool KcActionJumpPpg::FillViewpoints(KcDrawing* scene) {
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
  m_viewpointsScene = scene;
  return true;
}

void KcActionJumpPpg::OnSceneChange() {
  PostMessage(WM_POSTACTION, IDC_JUMP_SCENE, 0);
  SetModified();
}

void KcActionJumpPpg::OnViewpointChange() { SetModified(); }

LRESULT KcActionJumpPpg::OnPostAction(WPARAM wParam, LPARAM) {
  if (wParam == IDC_JUMP_SCENE && GetSafeHwnd() != nullptr) FillViewpoints(GetTargetScene());
  return 0;
}
