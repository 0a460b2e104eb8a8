#include "gpk/props/event.h"

#include "gpk/canvas/gpk_module.h"
#include "gpk/props/event_data.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "platform/user/input.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr UINT kEventNameIds[] = {IDS_EVENT_CLICK,     IDS_EVENT_DBLCLICK, IDS_EVENT_MOUSEDOWN,
                                  IDS_EVENT_MOUSEMOVE, IDS_EVENT_MOUSEUP,  IDS_EVENT_MOUSEOVER,
                                  IDS_EVENT_MOUSEOUT};


// Appends a new built-in variable holding the value; the list's reference
// is its only one.
void AppendArgument(KcVariableDLP* list, LPCTSTR name, KeFieldType type, KcField* value) {
  KcVariable* variable = new KcVariable(name, true, type);
  variable->SetValue(value);
  list->AddTail(variable);
  variable->Release();
}

void AppendInt(KcVariableDLP* list, LPCTSTR name, int value) {
  AppendArgument(list, name, SFInt, new KcSFInt(value));
}

void AppendFloat(KcVariableDLP* list, LPCTSTR name, double value) {
  AppendArgument(list, name, SFFloat, new KcSFFloat(value));
}

}  // namespace

KcEvent::KcEvent(const KcEventInfo& info) : m_type(info.m_eventType), m_dispId(info.m_dispId) {
  const auto* custom = dynamic_cast<const KcCustomEventData*>(info.m_eventData);
  if (custom != nullptr && custom->GetParamList() != nullptr)
    m_arguments = KcVariableDLP::Share(custom->GetParamList());
}

KcEvent::KcEvent(const CString& name, KeEventType type, LONG dispId, const KcVariableDLP* arguments)
    : m_name(name), m_type(type), m_dispId(dispId) {
  if (arguments != nullptr) m_arguments = KcVariableDLP::Share(arguments);
}

KcEvent::~KcEvent() { delete m_arguments; }

bool KcEvent::operator==(const KcEvent& other) const {
  return m_name.CompareNoCase(other.m_name) == 0;
}

const CString& KcEvent::GetName() {
  if (m_name.IsEmpty()) m_name = GetEventName(m_type);
  return m_name;
}

CString KcEvent::GetEventName(KeEventType type) {
  if (type < ClickEvent || type > MouseOutEvent) return CString();
  return LoadGpkString(kEventNameIds[type - ClickEvent]);
}

int KcEvent::GetGeneralEvents(KcEventDLP* list) {
  if (list == nullptr) return 0;
  for (int type = ClickEvent; type <= MouseOutEvent; ++type) {
    const auto eventType = static_cast<KeEventType>(type);
    list->AddTail(new KcEvent(GetEventName(eventType), eventType, 0, nullptr));
  }
  return MouseOutEvent - ClickEvent + 1;
}

bool KcEvent::GetArgumentVars(KcVariableDLP* list, KcEventData* data) {
  if (list == nullptr) return false;
  switch (m_type) {
    case CustomEvent: {
      if (auto* custom = dynamic_cast<KcCustomEventData*>(data); custom != nullptr)
        return custom->GetEventParameters(list);
      if (m_arguments != nullptr) {
        for (POSITION position = m_arguments->GetHeadPosition(); position != nullptr;)
          list->AddTail(m_arguments->GetNext(position));
      }
      return true;
    }
    case ClickEvent:
    case DblClickEvent: {
      int button = 0;
      if (auto* click = dynamic_cast<KcClickEventData*>(data); click != nullptr) {
        button = click->GetButton();
      } else if (auto* mouse = dynamic_cast<KcMouseEventData*>(data); mouse != nullptr) {
        button = mouse->GetButton();
      }
      return GetClickEventVars(list, button);
    }
    case MouseDownEvent:
    case MouseMoveEvent:
    case MouseUpEvent: {
      if (auto* mouse = dynamic_cast<KcMouseEventData*>(data); mouse != nullptr)
        return GetMouseEventVars(list, mouse->GetButton(), mouse->GetShift(),
                                 mouse->GetMousePoint());
      return GetMouseEventVars(list, 0, 0, KcWPoint(0.0, 0.0));
    }
    case MouseOverEvent:
    case MouseOutEvent:
      return true;
  }
  return false;
}

int KcEvent::GetShiftKeyState() {
  return (IsKeyDown(VK_SHIFT) ? 1 : 0) | (IsKeyDown(VK_CONTROL) ? 2 : 0) |
         (IsKeyDown(VK_MENU) ? 4 : 0);
}

bool KcEvent::GetKeyUpDownEventVars(KcVariableDLP* list, int keyCode, int shift) {
  if (list == nullptr) return false;
  if (shift < 0) shift = GetShiftKeyState();
  AppendInt(list, "KeyCode", keyCode);
  AppendInt(list, "Shift", shift);
  return true;
}

bool KcEvent::GetKeyPressEventVars(KcVariableDLP* list, int characterCode) {
  if (list == nullptr) return false;
  AppendInt(list, "KeyAscii", characterCode);
  return true;
}

bool KcEvent::GetMouseEventVars(KcVariableDLP* list, int button, int shift, const KcWPoint& point) {
  if (list == nullptr) return false;
  AppendInt(list, "Button", button);
  AppendInt(list, "Shift", shift);
  AppendFloat(list, "X", point.x);
  AppendFloat(list, "Y", point.y);
  return true;
}

bool KcEvent::GetClickEventVars(KcVariableDLP* list, int button) {
  if (list == nullptr) return false;
  AppendInt(list, "Button", button);
  return true;
}
