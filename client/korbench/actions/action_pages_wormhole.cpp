#include <memory>

#include "axl/world/viewpoint.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/action_page_support.h"
#include "client/korbench/actions/action_pages.h"
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/actions/get_wormholes_visitor.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl_world.h"

#ifndef WM_POSTACTION
#define WM_POSTACTION 0x1400
#endif

using namespace korvane::studio::actions;

namespace {
namespace action_pages_wormhole {

// The first item equal to the text, letter case aside, or -1.
int FindItemNoCase(HWND combo, const CString& text) {
  const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    const LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    CString item;
    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(item.GetBuffer(static_cast<int>(length) + 1)));
    item.ReleaseBuffer();
    if (item.CompareNoCase(text) == 0) return static_cast<int>(index);
  }
  return -1;
}

// A name in matching quotes becomes the string formula of that name. One
// holding a double quote stays the constant it is: the formula would not
// parse and saving would drop it.
void QuotedToFormula(CString& text) {
  if (text.GetLength() < 2) return;
  const char first = text[0];
  if ((first != '"' && first != '\'') || text[text.GetLength() - 1] != first) return;
  const CString inner = text.Mid(1, text.GetLength() - 2);
  if (inner.Find('"') >= 0) return;
  text = "=\"" + inner + "\"";
}

}  // namespace action_pages_wormhole
}  // namespace

BEGIN_MESSAGE_MAP(KcActionWormholePpg, KcActionPpg)
ON_CBN_SELCHANGE(IDC_WORMHOLE_NAME, OnWormholeChange)
ON_CBN_EDITCHANGE(IDC_WORMHOLE_NAME, OnWormholeChange)
ON_CBN_SELCHANGE(IDC_JUMP_VIEWPOINT, OnViewpointChange)
ON_CBN_EDITCHANGE(IDC_JUMP_VIEWPOINT, OnViewpointChange)
ON_MESSAGE(WM_POSTACTION, OnPostAction)
END_MESSAGE_MAP()

KcActionWormholePpg::KcActionWormholePpg(CWnd* owner, KcEventActionPpg* actionPage)
    : KcActionPpg(IDD_ACTION_WORMHOLE_PAGE, owner, actionPage) {}

KcActionWormholePpg::~KcActionWormholePpg() = default;

bool KcActionWormholePpg::CollectWormholes() {
  if (m_collected) return true;
  m_collected = true;
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcDrawingLevel* level = owner != nullptr ? owner->GetLevel() : nullptr;
  if (level == nullptr) return true;
  // The levels from the scene down to the edited level (a data template's
  // level lies inside its data set).
  KcPropertyBagDLP path;
  if (!level->TraversePath(&path) || path.IsEmpty()) path.AddTail(level);
  for (POSITION position = path.GetHeadPosition(); position != nullptr;) {
    auto* pathLevel = dynamic_cast<KcDrawingLevel*>(path.GetNext(position));
    if (pathLevel == nullptr) continue;
    KcGetWormholesVisitor visitor(pathLevel, &m_wormholes);
    pathLevel->Accept(&visitor);
  }
  return true;
}

BOOL KcActionWormholePpg::OnInitDialog() {
  KcActionPpg::OnInitDialog();
  CollectWormholes();
  const HWND page = GetSafeHwnd();
  const WPARAM font = reinterpret_cast<WPARAM>(KcUtils::GetDefaultUIFont()->GetSafeHandle());
  ::SendDlgItemMessageA(page, IDC_WORMHOLE_NAME, WM_SETFONT, font, FALSE);
  ::SendDlgItemMessageA(page, IDC_JUMP_VIEWPOINT, WM_SETFONT, font, FALSE);
  const HWND combo = ::GetDlgItem(page, IDC_WORMHOLE_NAME);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (POSITION position = m_wormholes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* wormhole = m_wormholes.GetNext(position);
    const LRESULT index =
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wormhole->GetObjectName().GetString()));
    if (index >= 0) ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wormhole));
  }
  ::SetWindowTextA(combo, m_wormholeText);
  RefreshViewpoints();
  ::SetWindowTextA(::GetDlgItem(page, IDC_JUMP_VIEWPOINT), m_viewpointText);
  return TRUE;
}

void KcActionWormholePpg::ResetPage() {
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  CString listed;
  KcPropertyBag* object = owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetSelectedObject(&listed) : nullptr;
  m_wormholeText = dynamic_cast<KcWormholeNode*>(object) != nullptr ? listed : CString();
  m_viewpointText.LoadString(IDS_DEFAULT_VIEWPOINT);
  const HWND page = GetSafeHwnd();
  if (page != nullptr && ::GetDlgItem(page, IDC_WORMHOLE_NAME) != nullptr &&
      ::GetDlgItem(page, IDC_JUMP_VIEWPOINT) != nullptr) {
    ::SetWindowTextA(::GetDlgItem(page, IDC_WORMHOLE_NAME), m_wormholeText);
    RefreshViewpoints();
  }
  ClearAction();
}

bool KcActionWormholePpg::LoadAction(const KcAction* action) {
  CollectWormholes();
  const auto* enter = dynamic_cast<const KcActionEnterWormhole*>(action);
  if (enter == nullptr) return false;
  m_wormholeText = enter->GetWormholeName() != nullptr ? enter->GetWormholeName()->GetText() : CString();
  if (enter->GetViewpoint() != nullptr)
    m_viewpointText = enter->GetViewpoint()->GetText();
  else
    m_viewpointText.LoadString(IDS_DEFAULT_VIEWPOINT);
  action_pages_wormhole::QuotedToFormula(m_wormholeText);
  action_pages_wormhole::QuotedToFormula(m_viewpointText);
  return SetAction(enter);
}

bool KcActionWormholePpg::SaveAction() {
  const HWND page = GetSafeHwnd();
  const CString wormhole = ControlText(page, IDC_WORMHOLE_NAME);
  if (wormhole.IsEmpty()) {
    ::MessageBeep(MB_OK);
    ::SetFocus(::GetDlgItem(page, IDC_WORMHOLE_NAME));
    return false;
  }
  const CString viewpoint = ControlText(page, IDC_JUMP_VIEWPOINT);
  if (viewpoint.IsEmpty()) {
    ::MessageBeep(MB_OK);
    ::SetFocus(::GetDlgItem(page, IDC_JUMP_VIEWPOINT));
    return false;
  }
  std::unique_ptr<KcPropertyValue> wormholeValue = ParseStringOrFocus(m_owner, page, IDC_WORMHOLE_NAME, wormhole);
  if (wormholeValue == nullptr) return false;
  std::unique_ptr<KcPropertyValue> viewpointValue = ParseStringOrFocus(m_owner, page, IDC_JUMP_VIEWPOINT, viewpoint);
  if (viewpointValue == nullptr) return false;
  m_wormholeText = wormhole;
  m_viewpointText = viewpoint;
  KcActionEnterWormhole enter;
  enter.SetWormholeName(wormholeValue.release());
  enter.SetViewpoint(viewpointValue.release());
  return SetAction(&enter);
}

void KcActionWormholePpg::RefreshViewpoints() {
  const HWND combo = ::GetDlgItem(GetSafeHwnd(), IDC_WORMHOLE_NAME);
  LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index < 0) {
    m_wormholeText = ControlText(GetSafeHwnd(), IDC_WORMHOLE_NAME);
    index = action_pages_wormhole::FindItemNoCase(combo, m_wormholeText);
    if (index < 0) return;
  }
  auto* wormhole = reinterpret_cast<KcDrawingNode*>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  auto* node = dynamic_cast<KcWormholeNode*>(wormhole);
  FillViewpoints(node != nullptr ? node->GetTargetDrawing() : nullptr);
}

bool KcActionWormholePpg::FillViewpoints(KcDrawing* scene) {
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
  if (action_pages_wormhole::FindItemNoCase(viewpoints, m_viewpointText) < 0)
    ::SendMessageA(viewpoints, CB_SETCURSEL, 0, 0);
  else
    ::SetWindowTextA(viewpoints, m_viewpointText);
  return true;
}

void KcActionWormholePpg::OnWormholeChange() {
  PostMessage(WM_POSTACTION, IDC_WORMHOLE_NAME, 0);
  SetModified();
}

void KcActionWormholePpg::OnViewpointChange() { SetModified(); }

LRESULT KcActionWormholePpg::OnPostAction(WPARAM wParam, LPARAM) {
  if (wParam == IDC_WORMHOLE_NAME && GetSafeHwnd() != nullptr) RefreshViewpoints();
  return 1;
}
