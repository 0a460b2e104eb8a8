/*
 * Runs the dialog that chooses a position and zoom, either from a named viewpoint or as typed.
 * With a world it offers the scenes and takes the viewpoints of the chosen one; without a world
 * the combo is disabled and the dialog's own list is shown. Picking a viewpoint fills the edit
 * fields, and typing in a field clears the list selection. Selection changes are posted back to
 * the dialog and handled there. OK checks the fields before it stores their values and closes.
 */
#include "axl/world/jump_to_viewpoint_dlg.h"

#include <cmath>
#include <cstdlib>

#include "axl/world/axl_module.h"
#include "axl/world/scene.h"
#include "axl/world/world_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "resources/sharedres/axl_runtime_dialogs.h"

namespace {

// The list box's item data is the viewpoint; the dialog's lists hold it.
KcViewpoint* ItemViewpoint(HWND list, int index) {
  // LB_ERR is -1, so it is tested before the cast; otherwise a bad index would give a pointer that
  // is not null.
  const LRESULT data = ::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<KcViewpoint*>(data);
}

CString WindowText(HWND window) {
  CString text;
  // The reported length may be larger than the text, so ReleaseBuffer measures up to the
  // terminator. The extra character in the buffer is for that terminator.
  const int length = ::GetWindowTextLengthA(window);
  if (length > 0) {
    ::GetWindowTextA(window, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
  }
  return text;
}

CString ComboText(HWND combo, int index) {
  CString text;
  const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // A bad index, such as 0 in an empty combo, gives an empty text.
  if (length == CB_ERR) return text;
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(length) + 1)));
  text.ReleaseBuffer();
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(KcJumpToViewpointDlg, CDialog)
ON_EN_CHANGE(IDC_JUMP_EDIT_X, OnChangeEditX)
ON_EN_CHANGE(IDC_JUMP_EDIT_Y, OnChangeEditY)
ON_EN_CHANGE(IDC_JUMP_EDIT_ZOOM, OnChangeEditZ)
ON_CBN_SELCHANGE(IDC_JUMP_SCENE_COMBO, OnSelChangeSceneCombo)
ON_LBN_SELCHANGE(IDC_JUMP_VIEWPOINT_LIST, OnSelChangeViewpointList)
ON_LBN_DBLCLK(IDC_JUMP_VIEWPOINT_LIST, OnDblClkViewpointList)
ON_MESSAGE(KcJumpToViewpointDlg::kUserNotify, OnUserNotifyMessage)
END_MESSAGE_MAP()

KcJumpToViewpointDlg::KcJumpToViewpointDlg(KcWorldApp* world, bool help, CWnd* parent)
    : CDialog(help ? IDD_JUMP_TO_VIEWPOINT_HELP : IDD_JUMP_TO_VIEWPOINT, parent), m_world(world) {}

KcJumpToViewpointDlg::KcJumpToViewpointDlg(const KcViewpointDLP* viewpoints, bool help, CWnd* parent)
    : CDialog(help ? IDD_JUMP_TO_VIEWPOINT_HELP : IDD_JUMP_TO_VIEWPOINT, parent) {
  // A null list leaves the dialog's own list empty.
  if (viewpoints == nullptr) return;
  for (POSITION position = viewpoints->GetHeadPosition(); position != nullptr;)
    m_viewpoints.AddTail(viewpoints->GetNext(position));
}

BOOL KcJumpToViewpointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  for (const int id : {IDC_JUMP_SCENE_COMBO, IDC_JUMP_VIEWPOINT_LIST, IDC_JUMP_EDIT_X, IDC_JUMP_EDIT_Y,
                       IDC_JUMP_EDIT_ZOOM})
    if (CWnd* control = Item(id)) control->SetFont(KcUtils::GetDefaultUIFont());
  const HWND combo = Item(IDC_JUMP_SCENE_COMBO)->GetSafeHwnd();
  if (m_world != nullptr) {
    bool presetListed = false;
    if (KcSceneInfoDLP* scenes = m_world->GetSceneInfoList()) {
      for (POSITION position = scenes->GetHeadPosition(); position != nullptr;) {
        KcSceneInfo* info = scenes->GetNext(position);
        // The scene set beforehand is listed even when it is hidden, so that it can be selected
        // below.
        const bool preset = info->GetName() == m_sceneName;
        if (info->IsHidden() && !preset) continue;
        presetListed = presetListed || preset;
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(info->GetName().GetString()));
      }
    }
    // A preset name that the world does not list is added as well, so the combo can still show it.
    if (!m_sceneName.IsEmpty() && !presetListed)
      ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_sceneName.GetString()));
    // Without a preset the combo's first entry becomes the scene; this must come before
    // PopulateViewpoints, which looks the scene up by this name.
    if (m_sceneName.IsEmpty()) m_sceneName = ComboText(combo, 0);
  } else {
    if (!m_sceneName.IsEmpty())
      ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_sceneName.GetString()));
    ::EnableWindow(combo, FALSE);
  }
  ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_sceneName.GetString()));
  // Selecting by message raises no change notice, so the list is filled directly.
  PopulateViewpoints();
  const HWND list = Item(IDC_JUMP_VIEWPOINT_LIST)->GetSafeHwnd();
  const LRESULT found = m_viewpointName.IsEmpty()
                            ? LB_ERR
                            : ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(m_viewpointName.GetString()));
  if (found != LB_ERR) {
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    // LB_SETCURSEL sends no notice either, so the fields are filled here.
    SelectViewpoint(ItemViewpoint(list, static_cast<int>(found)));
  } else {
    // Null changes no value; it only writes the current position and zoom into the fields.
    SelectViewpoint(nullptr);
  }
  return TRUE;
}

void KcJumpToViewpointDlg::PopulateViewpoints() {
  const HWND list = Item(IDC_JUMP_VIEWPOINT_LIST)->GetSafeHwnd();
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  KcViewpointDLP* viewpoints = &m_viewpoints;
  if (m_world != nullptr) {
    KcSceneInfo* info = m_world->GetSceneInfo(m_sceneName);
    // The viewpoints belong to the scene named in m_sceneName; an unknown scene leaves the box
    // empty, since it was reset above.
    viewpoints = info != nullptr ? info->GetViewpointList() : nullptr;
  }
  if (viewpoints == nullptr) return;
  for (POSITION position = viewpoints->GetHeadPosition(); position != nullptr;) {
    KcViewpoint* viewpoint = viewpoints->GetNext(position);
    const LRESULT index =
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(viewpoint->GetName().GetString()));
    // The index comes from the insertion itself because a sorted box may place the name anywhere.
    // Negative answers are errors and get no data.
    if (index >= 0) ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(viewpoint));
  }
}

void KcJumpToViewpointDlg::SelectViewpoint(const KcViewpoint* viewpoint) {
  if (viewpoint != nullptr) {
    m_x = viewpoint->GetX();
    m_y = viewpoint->GetY();
    // The zoom is a percentage that falls as the elevation rises: 10000 gives 1%, 200 gives 50%
    // and 100 gives 100%. An elevation of 0 cannot be divided by, so the former zoom stays.
    if (viewpoint->GetElevation() != 0) m_zoom = 10000.0 / viewpoint->GetElevation();
  }
  const KcDimension::Units units = KcDimension::GetDefaultUnits();
  Item(IDC_JUMP_EDIT_X)->SetWindowText(m_x.Format(units));
  Item(IDC_JUMP_EDIT_Y)->SetWindowText(m_y.Format(units));
  CString zoom;
  // %lg writes six significant digits at most: an elevation of 300 shows as 33.3333%. OK reads the
  // zoom back from this text, so the rounded value is the one stored.
  zoom.Format("%lg%%", m_zoom);
  Item(IDC_JUMP_EDIT_ZOOM)->SetWindowText(zoom);
}

void KcJumpToViewpointDlg::OnEditChange(int id) {
  CWnd* edit = Item(id);
  // SetWindowText raises the same change notice as typing. The focus test tells them apart;
  // without it, SelectViewpoint would clear the very selection whose values it is showing.
  if (edit != nullptr && ::GetFocus() == edit->GetSafeHwnd())
    ::SendMessageA(Item(IDC_JUMP_VIEWPOINT_LIST)->GetSafeHwnd(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void KcJumpToViewpointDlg::OnChangeEditX() { OnEditChange(IDC_JUMP_EDIT_X); }
void KcJumpToViewpointDlg::OnChangeEditY() { OnEditChange(IDC_JUMP_EDIT_Y); }
void KcJumpToViewpointDlg::OnChangeEditZ() { OnEditChange(IDC_JUMP_EDIT_ZOOM); }

// Posting lets the control finish its own handling before the dialog reads the selection and
// refills the list.
void KcJumpToViewpointDlg::OnSelChangeSceneCombo() { PostMessage(kUserNotify, IDC_JUMP_SCENE_COMBO, 0); }
void KcJumpToViewpointDlg::OnSelChangeViewpointList() { PostMessage(kUserNotify, IDC_JUMP_VIEWPOINT_LIST, 0); }
// A double click passes the same checks as the OK button.
void KcJumpToViewpointDlg::OnDblClkViewpointList() { OnOK(); }

LRESULT KcJumpToViewpointDlg::OnUserNotifyMessage(WPARAM wParam, LPARAM lParam) {
  return OnUserNotify(wParam, lParam);
}

LRESULT KcJumpToViewpointDlg::OnUserNotify(WPARAM wParam, LPARAM) {
  const HWND list = Item(IDC_JUMP_VIEWPOINT_LIST)->GetSafeHwnd();
  if (wParam == IDC_JUMP_VIEWPOINT_LIST) {
    const LRESULT selected = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR) SelectViewpoint(ItemViewpoint(list, static_cast<int>(selected)));
  } else if (wParam == IDC_JUMP_SCENE_COMBO) {
    const HWND combo = Item(IDC_JUMP_SCENE_COMBO)->GetSafeHwnd();
    const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    const CString scene = selected == CB_ERR ? CString() : ComboText(combo, static_cast<int>(selected));
    // Choosing the current scene again keeps the list and its selection.
    if (scene != m_sceneName) {
      m_sceneName = scene;
      PopulateViewpoints();
      const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
      int builtIn = -1;
      // The first built-in viewpoint of the new scene is selected. If there is none, builtIn stays
      // -1, which clears the selection, and the fields keep their values.
      for (int i = 0; i < count && builtIn < 0; ++i) {
        const KcViewpoint* viewpoint = ItemViewpoint(list, i);
        if (viewpoint != nullptr && viewpoint->IsBuiltIn()) builtIn = i;
      }
      ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(builtIn), 0);
      if (builtIn >= 0) SelectViewpoint(ItemViewpoint(list, builtIn));
    }
  }
  return 0;
}

// Reads a number followed by at most one percent sign, with blanks and tabs allowed around it:
// "50", "50%" and "50 %" all give 50, while "50%%" and "50x" fail. On failure `zoom` is left
// unchanged.
bool KcJumpToViewpointDlg::GetZValue(double& zoom) const {
  const CString text = WindowText(Item(IDC_JUMP_EDIT_ZOOM)->GetSafeHwnd());
  const char* start = text.GetString();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  // strtod leaves the end at the start when it finds no number.
  if (end == start) return false;
  int percents = 0;
  for (const char* rest = end; *rest != '\0'; ++rest) {
    if (*rest == '%') {
      if (++percents > 1) return false;
    } else if (*rest != ' ' && *rest != '\t') {
      return false;
    }
  }
  // strtod also accepts "inf" and "nan", and an overflowing "1e999" comes back as infinity, so a
  // finite value above zero is asked for.
  if (!std::isfinite(value) || value <= 0) return false;
  zoom = value;
  return true;
}

void KcJumpToViewpointDlg::OnOK() {
  const int edits[] = {IDC_JUMP_EDIT_X, IDC_JUMP_EDIT_Y, IDC_JUMP_EDIT_ZOOM};
  // Empty fields are dealt with first, so they get their own message and not the one for a
  // malformed entry.
  for (const int id : edits) {
    if (!WindowText(Item(id)->GetSafeHwnd()).IsEmpty()) continue;
    KcUtils::KorMessageBox(this, LoadAxlString(IDS_SUPPLY_A_VALUE), AfxGetAppName(), MB_OK);
    Item(id)->SetFocus();
    return;
  }
  const KcDimension::Units units = KcDimension::GetDefaultUnits();
  // Parsed into locals, so a failure in a later field leaves the members as they were.
  KcDimension x, y;
  const struct {
    int edit, label;
    KcDimension* value;
  } locations[] = {{IDC_JUMP_EDIT_X, IDC_JUMP_LABEL_X, &x}, {IDC_JUMP_EDIT_Y, IDC_JUMP_LABEL_Y, &y}};
  for (const auto& location : locations) {
    // A nonzero answer means the text was parsed; zero goes on to the message and returns the user
    // to the field with its text selected.
    if (location.value->ParseDimension(WindowText(Item(location.edit)->GetSafeHwnd()), units, nullptr, nullptr) != 0)
      continue;
    CString label = WindowText(Item(location.label)->GetSafeHwnd());
    // The ampersand marks the label's access key and would show up in the message: "&X" becomes
    // "X".
    label.Remove('&');
    CString message;
    message.Format(LoadAxlString(IDS_INVALID_LOCATION_ENTRY), static_cast<LPCTSTR>(label));
    KcUtils::KorMessageBox(this, message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    ::SendMessageA(Item(location.edit)->GetSafeHwnd(), EM_SETSEL, 0, -1);
    Item(location.edit)->SetFocus();
    return;
  }
  double zoom = 0;
  if (!GetZValue(zoom)) {
    ::MessageBeep(0);
    ::SendMessageA(Item(IDC_JUMP_EDIT_ZOOM)->GetSafeHwnd(), EM_SETSEL, 0, -1);
    Item(IDC_JUMP_EDIT_ZOOM)->SetFocus();
    return;
  }
  const HWND combo = Item(IDC_JUMP_SCENE_COMBO)->GetSafeHwnd();
  const LRESULT scene = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // Without a selection in the combo the former scene name stays.
  if (scene != CB_ERR) m_sceneName = ComboText(combo, static_cast<int>(scene));
  const HWND list = Item(IDC_JUMP_VIEWPOINT_LIST)->GetSafeHwnd();
  const LRESULT selected = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
  const KcViewpoint* viewpoint = selected == LB_ERR ? nullptr : ItemViewpoint(list, static_cast<int>(selected));
  // Typing in a field has cleared the selection, so a position entered by hand comes back with an
  // empty viewpoint name.
  m_viewpointName = viewpoint != nullptr ? viewpoint->GetName() : CString();
  m_x = x;
  m_y = y;
  m_zoom = zoom;
  EndDialog(IDOK);
}
