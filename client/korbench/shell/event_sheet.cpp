/*
 * Keeps an owner-drawn list box in step with one object's events. ShowObject takes a reference on
 * the object, has it fill m_events and gives each list item a pointer to its event as item data;
 * drawing, selection and the commands read the event back from there. Since the items point at
 * events this sheet deletes, the list is emptied before the events go. Whether an event has a
 * method is looked up by name at each paint and command, so a repaint is enough to show a change.
 * CreateSheet makes the two fonts that drawing selects.
 */
#include "client/korbench/shell/event_sheet.h"

#include <cstdio>

#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/event.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/application.h"

IMPLEMENT_DYNAMIC(KcEventSheet, CListBox)

BEGIN_MESSAGE_MAP(KcEventSheet, CListBox)
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_COMMAND(ID_EDIT_METHOD, OnEditMethod)
ON_UPDATE_COMMAND_UI(ID_EDIT_METHOD, OnUpdateEditMethod)
ON_COMMAND(ID_DELETE_METHOD, OnDeleteMethod)
ON_UPDATE_COMMAND_UI(ID_DELETE_METHOD, OnUpdateDeleteMethod)
END_MESSAGE_MAP()

KcEventSheet::KcEventSheet() : m_events(std::make_unique<KcEventDLP>()) {}

KcEventSheet::~KcEventSheet() {
  // The events are deleted through the pointers in m_events, then the reference ShowObject took on
  // the object is given back.
  DeleteEvents();
  if (m_object != nullptr) m_object->Release();
}

void KcEventSheet::DeleteEvents() {
  // GetNext returns the event and moves the position on, so the loop has no step of its own.
  // RemoveAll then drops the pointers, which are dangling by now.
  for (POSITION position = m_events->GetHeadPosition(); position != nullptr;) delete m_events->GetNext(position);
  m_events->RemoveAll();
}

bool KcEventSheet::CreateSheet(CWnd* parent, UINT id, DWORD style) {
  // LBS_HASSTRINGS makes an owner-drawn list keep the names itself, which leaves the item data
  // free for the event pointer.
  if (!CListBox::Create(style | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                        CRect(0, 0, 10, 10), parent, id))
    return false;
  LOGFONTA description{};
  if (::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description) == 0) return false;
  CClientDC screen(nullptr);
  description.lfWidth = 0;
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  // A negative height asks for the character height without internal leading: at 96 pixels per
  // inch, 8 * 96 / 72 rounds to 11, so lfHeight is -11. The zero width above lets the system
  // choose the width that suits it.
  description.lfHeight = -MulDiv(8, screen.GetDeviceCaps(LOGPIXELSY), 72);
  const CString face = KcUtils::GetDefaultUIFontFace();
  snprintf(description.lfFaceName, LF_FACESIZE, "%s", face.GetString());
  if (!m_normalFont.CreateFontIndirect(&description)) return false;
  description.lfWeight = FW_BOLD;
  return m_boldFont.CreateFontIndirect(&description) != FALSE;
}

bool KcEventSheet::ShowObject(KcPropertyBag* object) {
  // The new reference comes before the old one is released, so showing the same object again
  // cannot drop its last reference in between.
  if (object != nullptr) object->AddRef();
  if (m_object != nullptr) m_object->Release();
  m_object = object;
  const bool visible = GetSafeHwnd() != nullptr && IsWindowVisible();
  if (visible) SetRedraw(FALSE);
  // The items must go before DeleteEvents runs, as they still point at the old events.
  if (GetSafeHwnd() != nullptr) ResetContent();
  DeleteEvents();
  bool added = true;
  if (m_object != nullptr) m_object->GetEvents(m_events.get());
  if (GetSafeHwnd() != nullptr)
    for (POSITION position = m_events->GetHeadPosition(); position != nullptr;) {
      KcEvent* event = m_events->GetNext(position);
      const int index = AddString(event->GetName());
      // LB_ERR and LB_ERRSPACE are both negative. Events after the failing one stay in m_events,
      // without an item.
      if (index < 0) {
        added = false;
        break;
      }
      SetItemData(index, reinterpret_cast<DWORD_PTR>(event));
    }
  if (visible) {
    SetRedraw(TRUE);
    Invalidate();
  }
  return added;
}

void KcEventSheet::Refresh() {
  if (GetSafeHwnd() != nullptr && IsWindowVisible()) Invalidate();
}

KcEvent* KcEventSheet::GetSelectedEvent() const {
  if (GetSafeHwnd() == nullptr) return nullptr;
  const int index = GetCurSel();
  if (index < 0) return nullptr;
  const DWORD_PTR data = GetItemData(index);
  // GetItemData reports failure as LB_ERR, which is -1 and would otherwise be taken for a pointer.
  return data == static_cast<DWORD_PTR>(LB_ERR) ? nullptr : reinterpret_cast<KcEvent*>(data);
}

bool KcEventSheet::HasMethod(KcEvent* event) const {
  return event != nullptr && m_object != nullptr && m_object->FindBuiltInMethod(event->GetName()) != nullptr;
}

void KcEventSheet::MeasureItem(LPMEASUREITEMSTRUCT measure) { measure->itemHeight = kItemHeight; }

void KcEventSheet::DrawItem(LPDRAWITEMSTRUCT draw) {
  // An empty list is drawn with item -1 to show its focus. Data of 0 is an item that AddString has
  // added and SetItemData has not reached yet.
  if (draw->itemID == static_cast<UINT>(-1) || draw->itemData == 0) return;
  auto* event = reinterpret_cast<KcEvent*>(draw->itemData);
  CDC* dc = CDC::FromHandle(draw->hDC);
  // The selection is highlighted only while the list has the focus; otherwise the selected item
  // looks like the others.
  const bool highlighted = (draw->itemState & ODS_SELECTED) != 0 && (draw->itemState & ODS_FOCUS) != 0;
  const COLORREF back = ::GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  dc->SetBkColor(back);
  dc->SetTextColor(::GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  dc->SetBkMode(OPAQUE);
  CFont* old = dc->SelectObject(HasMethod(event) ? &m_boldFont : &m_normalFont);
  CRect item(draw->rcItem);
  const CString& name = event->GetName();
  // ETO_OPAQUE fills the whole item rectangle with the background colour along with the text, so
  // no separate erase is needed.
  dc->ExtTextOut(item.left, item.top + 1, ETO_CLIPPED | ETO_OPAQUE, &item, name, name.GetLength(), nullptr);
  dc->SelectObject(old);
}

BOOL KcEventSheet::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
    if (pMsg->wParam == VK_INSERT) {
      OnEditMethod();
      return TRUE;
    }
    if (pMsg->wParam == VK_DELETE) {
      OnDeleteMethod();
      return TRUE;
    }
  }
  return CListBox::PreTranslateMessage(pMsg);
}

void KcEventSheet::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CListBox::OnLButtonDblClk(nFlags, point);
  OnEditMethod();
}

void KcEventSheet::OnRButtonDown(UINT nFlags, CPoint point) {
  // A list box does not select on a right press, so the item is worked out here: with item 3 on
  // top and y at 30, 30 / 14 is 2, giving item 5. A press below the last item leaves the selection
  // alone.
  const int index = GetTopIndex() + point.y / kItemHeight;
  if (point.y >= 0 && index < GetCount()) SetCurSel(index);
  // The focus makes the inspector the bar that the main frame routes the
  // menu's commands to.
  SetFocus();
  CListBox::OnRButtonDown(nFlags, point);
}

void KcEventSheet::OnRButtonUp(UINT nFlags, CPoint point) {
  CMenu menu;
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_EVENT_SHEET_MENU), RT_MENU);
  if (menu.Attach(::LoadMenuA(module, MAKEINTRESOURCE(IDR_EVENT_SHEET_MENU)))) {
    if (CMenu* popup = menu.GetSubMenu(0)) {
      CPoint screen(point.x + 2, point.y + 2);
      ClientToScreen(&screen);
      // The menu's commands go to the main window, which routes them on; without one the sheet
      // takes them through its own message map.
      CWnd* owner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : this;
      popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner);
    }
    menu.DestroyMenu();
  }
  CListBox::OnRButtonUp(nFlags, point);
}

void KcEventSheet::OnUpdateEditMethod(CCmdUI* pCmdUI) {
  // Editing needs no existing method, only a selected event; deleting needs the method itself.
  pCmdUI->Enable(GetSelectedEvent() != nullptr && m_object != nullptr);
}

void KcEventSheet::OnUpdateDeleteMethod(CCmdUI* pCmdUI) { pCmdUI->Enable(HasMethod(GetSelectedEvent())); }

void KcEventSheet::OnEditMethod() {
  KcEvent* event = GetSelectedEvent();
  if (event == nullptr || m_object == nullptr || m_bar == nullptr) return;
  KcProjectDoc* document = m_object->GetDocument();
  KcDrawingLevel* level = m_bar->GetLevel();
  if (document == nullptr || level == nullptr) return;
  // The dialog's changes rebuild this list through their hints; the
  // object and the event's name stay ours until it closes.
  KcPropertyBag* object = m_object;
  object->AddRef();
  // A copy, because ShowObject deletes the event when the list is rebuilt. After DoModal neither
  // `event` nor m_object may be used as if unchanged.
  const CString name = event->GetName();
  {
    KcEventMethodsDlg dialog(AfxGetMainWnd(), document, level, object, &name);
    dialog.DoModal();
  }
  object->Release();
}

void KcEventSheet::OnDeleteMethod() {
  KcEvent* event = GetSelectedEvent();
  // Each lookup that cannot be made gives null, so a single test below covers a missing selection,
  // method, document or level. A deletion that fails gets the same beep.
  KcMethodSource* method =
      event != nullptr && m_object != nullptr ? m_object->FindBuiltInMethod(event->GetName()) : nullptr;
  KcProjectDoc* document = m_object != nullptr ? m_object->GetDocument() : nullptr;
  KcDrawingLevel* level = m_bar != nullptr ? m_bar->GetLevel() : nullptr;
  // One undoable step: the studio's undo puts the method back.
  if (method == nullptr || document == nullptr || level == nullptr ||
      !document->DeleteMethodSource(m_object, level, method))
    ::MessageBeep(MB_OK);
}
