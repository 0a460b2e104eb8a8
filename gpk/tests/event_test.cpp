#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gpk/props/event.h"
#include "gpk/props/event_data.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "platform/user/input.h"
#include "platform/user/window_messages.h"

namespace KORVANE_FILE_NAMESPACE {

// Presses the keys in the calling thread's keyboard state for the scope.
class KeysDown {
 public:
  explicit KeysDown(std::initializer_list<int> keys) {
    GetKeyboardState(m_saved.data());
    std::array<BYTE, 256> state = m_saved;
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) state[key] = 0;
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state.data());
  }
  ~KeysDown() { SetKeyboardState(m_saved.data()); }

 private:
  std::array<BYTE, 256> m_saved{};
};

// Each argument as "name=value", with the type and built-in flag checked.
std::vector<std::string> Arguments(const KcVariableDLP& list) {
  std::vector<std::string> arguments;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
    const KcVariable* variable = list.GetNext(position);
    EXPECT_TRUE(variable->IsBuiltIn());
    EXPECT_TRUE(variable->IsInitialized());
    const std::string name(variable->GetName());
    const KeFieldType expected = name == "X" || name == "Y" ? SFFloat : SFInt;
    EXPECT_EQ(variable->GetDataType(), expected) << name;
    CString value;
    EXPECT_TRUE(variable->GetValue()->GetValue(value));
    arguments.push_back(name + "=" + std::string(value));
  }
  return arguments;
}

using Args = std::vector<std::string>;

TEST(Event, StandardEventsAreNamedFromTheSharedStrings) {
  const char* names[] = {"",        "Click",     "DblClick", "MouseDown", "MouseMove",
                         "MouseUp", "MouseOver", "MouseOut", ""};
  for (int type = 0; type <= 8; ++type)
    EXPECT_EQ(std::string(KcEvent::GetEventName(static_cast<KeEventType>(type))), names[type]);

  KcEventDLP events;
  EXPECT_EQ(KcEvent::GetGeneralEvents(&events), 7);
  int type = ClickEvent;
  for (POSITION position = events.GetHeadPosition(); position != nullptr; ++type) {
    KcEvent* event = events.GetNext(position);
    EXPECT_EQ(event->GetType(), type);
    EXPECT_EQ(event->GetDispId(), 0);
    EXPECT_EQ(std::string(event->GetName()), names[type]);
    delete event;
  }

  KcEvent unnamed(KcEventInfo{MouseUpEvent, 4, nullptr});
  EXPECT_EQ(unnamed.GetDispId(), 4);
  EXPECT_EQ(std::string(unnamed.GetName()), "MouseUp");
  KcEvent shouted("MOUSEUP", CustomEvent, 9, nullptr);
  EXPECT_TRUE(unnamed == shouted);
}

TEST(Event, ArgumentsFollowTheEventType) {
  KcMouseEventData mouse(1, true, false, true, KcWPoint(2.5, -1.0));
  KcClickEventData click(2);
  const struct {
    KeEventType type;
    KcEventData* data;
    bool answer;
    Args arguments;
  } cases[] = {
      {ClickEvent, &click, true, {"Button=2"}},
      {DblClickEvent, &mouse, true, {"Button=1"}},
      {ClickEvent, nullptr, true, {"Button=0"}},
      {MouseDownEvent, &mouse, true, {"Button=1", "Shift=5", "X=2.5", "Y=-1"}},
      {MouseMoveEvent, nullptr, true, {"Button=0", "Shift=0", "X=0", "Y=0"}},
      {MouseUpEvent, &click, true, {"Button=0", "Shift=0", "X=0", "Y=0"}},
      {MouseOverEvent, &mouse, true, {}},
      {MouseOutEvent, nullptr, true, {}},
      {static_cast<KeEventType>(8), &mouse, false, {}},
  };
  for (const auto& c : cases) {
    KcEvent event(KcEventInfo{c.type, 1, c.data});
    KcVariableDLP list;
    EXPECT_EQ(event.GetArgumentVars(&list, c.data), c.answer) << c.type;
    EXPECT_EQ(Arguments(list), c.arguments) << c.type;
    // The list holds the only reference to each new argument.
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
      KcVariable* variable = list.GetNext(position);
      EXPECT_EQ(variable->AddRef(), 2);
      variable->Release();
    }
  }
}

TEST(Event, CustomEventsPassTheirParameters) {
  KcVariableDLP own;
  KcVariable* amount = new KcVariable("Amount", false, SFFloat);
  amount->SetValue(new KcSFFloat(1.5));
  own.AddTail(amount);
  amount->Release();
  KcEvent custom("Changed", CustomEvent, 3, &own);

  KcVariableDLP passed;
  KcVariable* row = new KcVariable("Row", true, SFInt);
  row->SetValue(new KcSFInt(7));
  passed.AddTail(row);
  row->Release();
  KcCustomEventData data(&passed);
  KcClickEventData click(1);

  KcVariableDLP fromData;
  EXPECT_TRUE(custom.GetArgumentVars(&fromData, &data));
  ASSERT_EQ(fromData.GetCount(), 1);
  EXPECT_EQ(fromData.GetHead(), row);

  KcVariableDLP fromEvent;
  EXPECT_TRUE(custom.GetArgumentVars(&fromEvent, &click));
  ASSERT_EQ(fromEvent.GetCount(), 1);
  EXPECT_EQ(fromEvent.GetHead(), amount);
  KcVariableDLP withoutData;
  EXPECT_TRUE(custom.GetArgumentVars(&withoutData, nullptr));
  EXPECT_EQ(withoutData.GetHead(), amount);

  // An event made from an occurrence keeps the occurrence's parameters.
  KcScriptEventData script(nullptr, &passed);
  KcEvent occurred(KcEventInfo{CustomEvent, 2, &script});
  KcVariableDLP kept;
  EXPECT_TRUE(occurred.GetArgumentVars(&kept, nullptr));
  EXPECT_EQ(kept.GetHead(), row);
  EXPECT_EQ(script.GetControl(), nullptr);

  // Copies of custom data share the variables in lists of their own.
  KcCustomEventData copy(data);
  EXPECT_NE(copy.GetParamList(), data.GetParamList());
  EXPECT_EQ(copy.GetParamList()->GetHead(), row);
  KcCustomEventData none(nullptr);
  KcVariableDLP empty;
  EXPECT_TRUE(none.GetEventParameters(&empty));
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(Event, MouseDataReadsMessageFlagsAndTheAltKey) {
  {
    KeysDown keys({});
    KcMouseEventData data(MK_LBUTTON | MK_MBUTTON | MK_CONTROL, KcWPoint(1.0, 2.0));
    EXPECT_EQ(data.GetButton(), 5);
    EXPECT_TRUE(data.GetControlKey());
    EXPECT_FALSE(data.GetShiftKey());
    EXPECT_FALSE(data.GetAltKey());
    EXPECT_EQ(data.GetShift(), 2);
    EXPECT_EQ(KcMouseEventData::GetShift(MK_SHIFT | MK_RBUTTON), 1);
    KcVariableDLP list;
    EXPECT_TRUE(data.GetEventParameters(&list));
    EXPECT_EQ(Arguments(list), (Args{"Button=5", "Shift=2", "X=1", "Y=2"}));
  }
  {
    KeysDown keys({VK_MENU});
    KcMouseEventData data(MK_RBUTTON | MK_SHIFT, KcWPoint());
    EXPECT_EQ(data.GetButton(), 2);
    EXPECT_TRUE(data.GetAltKey());
    EXPECT_EQ(data.GetShift(), 5);
    EXPECT_EQ(KcMouseEventData::GetShift(MK_CONTROL), 6);
  }
}

TEST(Event, KeyboardArguments) {
  KeysDown keys({VK_SHIFT, VK_MENU});
  EXPECT_EQ(KcEvent::GetShiftKeyState(), 5);
  const struct {
    int shift;
    Args arguments;
  } cases[] = {
      {-1, {"KeyCode=65", "Shift=5"}},
      {0, {"KeyCode=65", "Shift=0"}},
      {2, {"KeyCode=65", "Shift=2"}},
  };
  for (const auto& c : cases) {
    KcVariableDLP list;
    EXPECT_TRUE(KcEvent::GetKeyUpDownEventVars(&list, 65, c.shift));
    EXPECT_EQ(Arguments(list), c.arguments) << c.shift;
  }
  KcVariableDLP press;
  EXPECT_TRUE(KcEvent::GetKeyPressEventVars(&press, 97));
  EXPECT_EQ(Arguments(press), (Args{"KeyAscii=97"}));
}

}  // namespace
