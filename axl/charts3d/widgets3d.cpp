/*
 * Looks up the widgets' events in their tables, raises them, and attaches and prints the kit's
 * controls. The table of WidgetEvent rows is handed in by the caller and drives both the
 * description of an event's parameters and the building of their values, which keeps names and
 * order in step. Events leave by two paths: Initialization goes straight to the host's event
 * owner, while mouse events go through the host's GenerateEvent. A control has to be tied to its
 * site before its interface can be asked for. No state is kept here between calls.
 */
#include "axl/charts3d/widgets3d.h"

#include "axl/world/axl_module.h"
#include "axl/world/execution_obj.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "gpk/props/variable.h"
#include "platform/afx/dc.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/win_app.h"
#include "platform/ole/picture.h"
#include "resources/sharedres/charts3d.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/widgets3d.h"

using korvane::ole::ComError;

namespace korvane::charts3d {

namespace {

// The first row with the id wins. The pointer leads into the caller's table, so it is good only
// while that table lives.
const WidgetEvent* FindWidgetEvent(std::span<const WidgetEvent> events, LONG id) {
  for (const WidgetEvent& event : events)
    if (event.id == id) return &event;
  return nullptr;
}

// A null value leaves a bare declaration of name and type, as the parameter lists need. The
// Release gives up the creation's reference once the variable is in the list.
void AddWidgetVariable(KcVariableDLP* list, const char* name, KeFieldType type, KcField* value) {
  auto* variable = new KcVariable(name, true, type);
  if (value != nullptr) variable->SetValue(value);
  list->AddTail(variable);
  variable->Release();
}

}  // namespace

// Appends in table order and does not clear ids first. A negative id wraps in the cast: -1 is
// stored as 0xFFFFFFFF.
bool WidgetEventDispIds(std::span<const WidgetEvent> events, CDWordArray& ids) {
  for (const WidgetEvent& event : events) ids.Add(static_cast<DWORD>(event.id));
  return true;
}

bool WidgetEventName(std::span<const WidgetEvent> events, LONG id, CString& name) {
  const WidgetEvent* event = FindWidgetEvent(events, id);
  // An unknown id fails silently; the message box below is kept for a known event whose name does
  // not load.
  if (event == nullptr) return false;
  name = LoadAxlString(event->nameId);
  if (!name.IsEmpty()) return true;
  CString message;
  message.Format(LoadAxlString(IDS_ERR_STRING_NOT_LOADED), static_cast<int>(event->nameId));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK);
  return false;
}

bool WidgetEventParams(std::span<const WidgetEvent> events, LONG id, KcVariableDLP* params) {
  const WidgetEvent* event = FindWidgetEvent(events, id);
  if (event == nullptr) return false;
  // Without a list to fill, the call just answers whether the id is in the table.
  if (params == nullptr) return true;
  for (const char* name : event->params)
    if (name != nullptr) AddWidgetVariable(params, name, SFInt, nullptr);
  if (event->mouse) GetMouseEventParams(params);
  if (event->dataValue) AddWidgetVariable(params, "DataValue", SFString, nullptr);
  return true;
}

void FireWidgetEvent(KcControlObj* object, LONG id, IDispatch* control) {
  KcControlHostWnd* host = object->GetControlHostWnd();
  if (object->GetDisplayMgr() == nullptr || host == nullptr) return;
  KcVariableDLP none;
  KcScriptEventData data(control, &none);
  if (KcExecutionObj* owner = host->GetEventOwner()) {
    // The info and its data live on this stack frame, so they end when the direct OnEvent call
    // returns.
    KcEventInfo info{CustomEvent, id, &data};
    owner->OnEvent(host->GetSiteObj(), nullptr, &info);
  }
}

void PostWidgetMouseEvent(KcControlObj* object, std::span<const WidgetEvent> events, LONG id, IDispatch* control,
                          std::initializer_list<LONG> own, const MouseEventValues& mouse, const CString& dataValue) {
  KcControlHostWnd* host = object->GetControlHostWnd();
  const WidgetEvent* event = FindWidgetEvent(events, id);
  if (host == nullptr || control == nullptr || event == nullptr) return;
  KcVariableDLP params;
  int n = 0;
  // Values take the row's names from the front, and n < 2 is tested first to stay inside params.
  // With one name in the row and own values 4 and 7, the 4 gets the name and the 7 is dropped at
  // the null second name.
  for (const LONG value : own)
    if (n < 2 && event->params[n] != nullptr)
      AddWidgetVariable(&params, event->params[n++], SFInt, new KcSFInt(static_cast<int>(value)));
  CreateMouseEventParams(&params, mouse);
  if (event->dataValue) AddWidgetVariable(&params, "DataValue", SFString, new KcSFString(dataValue));
  host->GenerateEvent(CustomEvent, id, new KcScriptEventData(control, &params));
}

bool GuardWidgetCall(KcControlObj* object, const std::function<void()>& apply, const std::function<void()>& recover) {
  // Only ComError is caught; other exceptions pass through. The recover step does not run after
  // success, so apply must itself undo whatever it switched off.
  try {
    apply();
    return true;
  } catch (const ComError& error) {
    CString message;
    message.Format(LoadAxlString(IDS_ERR_WIDGET3D_CONTROL_CALL), static_cast<LPCTSTR>(object->GetName()),
                   error.what());
    object->OnControlError(message);
    try {
      recover();
    } catch (const ComError&) {
      // A control that fails again stays as it is; the report is made.
    }
    return false;
  }
}

IDispatch* AttachWidgetControl(KcControlHostWnd* host, UINT id, CWnd& window, const IID& iid, bool* attached) {
  // The site must exist and have no window yet before the subclassing is tried. A null result with
  // *attached true means the window is bound but the interface was not answered.
  COleControlSite* site = host->m_pCtrlCont != nullptr ? host->m_pCtrlCont->FindItem(id) : nullptr;
  *attached = site != nullptr && site->m_pWndCtrl == nullptr && window.SubclassDlgItem(id, host);
  if (!*attached) return nullptr;
  // Site and window are linked both ways before the query, because GetControlUnknown reaches the
  // control through m_pCtrlSite.
  site->m_pWndCtrl = &window;
  window.m_pCtrlSite = site;
  IDispatch* control = WidgetDispatchOf(window, iid);
  if (control == nullptr)
    KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), 0);
  return control;
}

IDispatch* WidgetDispatchOf(CWnd& window, const IID& iid) {
  IUnknown* control = window.m_hWnd != nullptr ? window.GetControlUnknown() : nullptr;
  IDispatch* widget = nullptr;
  if (control == nullptr || FAILED(control->QueryInterface(iid, reinterpret_cast<void**>(&widget)))) return nullptr;
  return widget;
}

bool PrintWidgetPicture(KcControlHostWnd* host, KcControlObj* owner, IPictureDisp* picture, CDC* dc) {
  // True says that the context is a printer's, not that something was drawn: a null picture or a
  // failed handle query also ends in true.
  if (owner == nullptr || owner->GetDCType(dc) != KcDrawContext::PrinterDC) return false;
  if (picture == nullptr) return true;
  CRect hostRect, client;
  host->GetClientRect(&hostRect);
  owner->GetClientRect(client);
  int unitX = 1, unitY = 1, borderX = 0, borderY = 0;
  if (owner->GetBorderType() == KcControlObj::SunkenBorder) owner->GetBorderSize(unitX, unitY, borderX, borderY);
  // Moves the drawing's zero point to the inside of the border. With client.left 10 and borderX 2
  // the window origin shifts by -12, so x = 0 lands 12 units further right. The old origin is kept
  // and put back at the end.
  const CPoint origin = dc->OffsetWindowOrg(-(client.left + borderX), -(client.top + borderY));
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT handle;
  VariantInit(&handle);
  // Dispatch id 0 of IPictureDisp is the picture's handle, converted to a 32-bit integer before it
  // is read.
  if (SUCCEEDED(picture->Invoke(0, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &handle, nullptr, nullptr)) &&
      SUCCEEDED(VariantChangeType(&handle, &handle, 0, VT_I4))) {
    const auto bitmap = HandleFromOle<HBITMAP>(static_cast<OLE_HANDLE>(handle.lVal));
    CDC memory;
    if (memory.CreateCompatibleDC(dc)) {
      // The earlier bitmap has to be selected back before DeleteObject, since GDI does not delete
      // a bitmap that is still selected into a context.
      const HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
      dc->BitBlt(0, 0, hostRect.Width(), hostRect.Height(), &memory, 0, 0, SRCCOPY);
      ::SelectObject(memory.GetSafeHdc(), previous);
    }
    ::DeleteObject(bitmap);
  }
  VariantClear(&handle);
  dc->SetWindowOrg(origin);
  return true;
}

}  // namespace korvane::charts3d
