// A canvas window with a scene that records the events of its form
// controls, and the property settings a statement would make.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/tests/test_context.h"
#include "axl/world/scene_obj.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "gpk/props/field.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/user/message_queue.h"

namespace axl_test {

// One event that reached the scene: its dispatch id and its "Button"
// parameter ("" without one).
struct FormEvent {
  LONG dispId;
  std::string button;
  bool operator==(const FormEvent&) const = default;
};

class EventScene : public KcSceneObj {
 public:
  explicit EventScene(KcGraphicCanvas* canvas) : KcSceneObj("Scene", canvas) {}
  bool OnEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KcEventInfo* info) override {
    FormEvent event{info->m_dispId, ""};
    KcVariableDLP parameters;
    if (info->m_eventData != nullptr) info->m_eventData->GetEventParameters(&parameters);
    for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) {
      KcVariable* parameter = parameters.GetNext(position);
      CString text;
      if (parameter->GetName() == "Button" && parameter->GetValue() != nullptr &&
          parameter->GetValue()->GetValue(text))
        event.button = static_cast<LPCTSTR>(text);
    }
    events.push_back(event);
    return true;
  }
  // The events of the ids, in order.
  std::vector<FormEvent> Only(std::initializer_list<LONG> ids) const {
    std::vector<FormEvent> kept;
    for (const FormEvent& event : events)
      for (LONG id : ids)
        if (event.dispId == id) kept.push_back(event);
    return kept;
  }
  std::vector<FormEvent> events;
};

// Makes each window at once, for a world of the given origin.
class FormDisplayMgr : public NullDisplayMgr {
 public:
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
  void CancelCreateWindow(KcCanvasCtrl*) override {}
  KeWorldOrigin GetWorldOrigin() override { return origin; }
  KeWorldOrigin origin = WebWorld;
};

class FormControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    m_canvas->Release();
    const KcWRange horizontal(0, 300), vertical(-200, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_scene = new EventScene(m_canvas);
    m_ctx.SetDisplayMgr(&m_display);
    m_ctx.SetExecutionObj(m_scene);
  }
  void TearDown() override {
    for (KcControlObj* control : m_controls) {
      control->DestroyControlSite();
      control->Release();
    }
    m_ctx.SetExecutionObj(nullptr);
    m_scene->Release();
  }

  // The location, in inches, of a world point.
  KcWPoint Inches(double x, double y) const {
    KcWPoint world(x, y), inches;
    m_canvas->WorldPointToInches(&world, &inches, false);
    return inches;
  }
  // Inches of a length of world units.
  double Length(double units) const { return Inches(units, 0).x - Inches(0, 0).x; }

  // One batch of settings on the control.
  template <class Set>
  void Batch(KcControlObj* control, const Set& set) {
    control->OnPropertiesBegin(&m_ctx);
    set();
    control->OnPropertiesComplete(&m_ctx);
  }
  bool SetProperty(KcControlObj* control, LONG dispId, KcFieldVariant value) {
    return control->SetPropertyEx(&m_ctx, "Control", dispId, value);
  }
  static KcFieldVariant Text(const CString& text) {
    KcFieldVariant value;
    value.SetString(text);
    return value;
  }
  static KcFieldVariant Path(const CString& text) {
    KcFieldVariant value;
    value.SetPath(text);
    return value;
  }
  static KcFieldVariant Number(double number) {
    KcFieldVariant value;
    value.SetFloat(number);
    return value;
  }
  static KcFieldVariant Flag(bool flag) {
    KcFieldVariant value;
    value.SetBoolean(flag);
    return value;
  }
  static KcFieldVariant Integer(int number) {
    KcFieldVariant value;
    value.SetInt(number);
    return value;
  }
  static KcFieldVariant Point(const KcWPoint& point) {
    KcFieldVariant value;
    value.SetPoint(point);
    return value;
  }

  // Places a new control of the kind with its top-left corner at the world
  // point, the size in world units, and starts it; the fixture keeps it.
  template <class Control>
  Control* Place(double x, double y, double width, double height, LONG locationId, LONG widthId, LONG heightId) {
    auto* control = new Control("Control", m_canvas);
    Batch(control, [&] {
      SetProperty(control, locationId, Point(Inches(x, y)));
      SetProperty(control, widthId, Number(Length(width)));
      SetProperty(control, heightId, Number(Length(height)));
    });
    EXPECT_TRUE(control->InitContext(&m_ctx));
    m_controls.push_back(control);
    return control;
  }

  // The pending events delivered.
  void Turn() { korvane::DispatchPendingMessages(); }

  gpk_test::CanvasHostWindow m_window{300, 200};
  KcStdCanvas* m_canvas = nullptr;
  EventScene* m_scene = nullptr;
  FormDisplayMgr m_display;
  TestContext m_ctx{nullptr};
  std::vector<KcControlObj*> m_controls;
};

}  // namespace axl_test
