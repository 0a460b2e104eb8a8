// What the kit's widget controls (the legend, text and clock) share: an
// in-place control (platform/ole/in_place_control.h) that is also the
// widget's dual interface and the owner of the parts it hands out
// (chart_parts.h) over a model derived from the chart model, whose view,
// background and frame, lights, light model and event manager the widget
// uses. It answers the members every widget has (Redraw, Background, the
// 3D view, LightModel, LightSourceCollection, EventManager, Picture), holds
// the window's repaints while Redraw is FALSE, hands out the texts' font
// objects, and in the event manager's mouse mode 4 fires each mouse action
// whose response is 2 as the event the widget names for the part under the
// mouse, with a mouse-state object last.
//
// It names the kit's View page (ISpecifyPropertyPages, view_page.h).
//
// Its state (IPersistStreamInit, and IPersistStorage as the same bytes in
// the storage's stream "Contents") is 28 bytes: "K3D" and the widget's
// letter, the format (2) and three zero bytes, then the view's rotation,
// elevation and zoom (f32), its projection and the event manager's mouse
// mode (i32), little-endian. Format 1 (the header alone) is refused; the
// state carries no other look.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kit3d/chart_drawing.h"
#include "kit3d/chart_parts.h"
#include "kit3d/part_base.h"
#include "kit3d/text_fonts.h"
#include "kit3d/view_page.h"
#include "platform/ole/in_place_control.h"
#include "platform/ole/property_frame.h"
#include "platform/ole/storage.h"
#include "platform/user/input.h"
#include "platform/user/window_geometry.h"

namespace korvane::kit3d {

template <class Interface, class WidgetModel>
class WidgetControl : public korvane::ole::InPlaceControl,
                      public Interface,
                      public IPersistStorage,
                      public ISpecifyPropertyPages,
                      public PartOwner {
 public:
  // IUnknown and IDispatch, for both bases.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    void* found = nullptr;
    if (IsEqualIID(riid, Interface::kIid))
      found = static_cast<Interface*>(this);
    else if (IsEqualIID(riid, IID_IPersistStorage))
      found = static_cast<IPersistStorage*>(this);
    else if (IsEqualIID(riid, IID_ISpecifyPropertyPages))
      found = static_cast<ISpecifyPropertyPages*>(this);
    if (ppv != nullptr && found != nullptr) {
      if (TestHooks::Refuses(riid)) {
        *ppv = nullptr;
        return E_NOINTERFACE;
      }
      *ppv = found;
      AddRef();
      return S_OK;
    }
    return InPlaceControl::QueryInterface(riid, ppv);
  }
  ULONG AddRef() override { return InPlaceControl::AddRef(); }
  ULONG Release() override { return InPlaceControl::Release(); }
  HRESULT GetTypeInfoCount(UINT* count) override { return InPlaceControl::GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return InPlaceControl::GetTypeInfo(index, lcid, info);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return InPlaceControl::GetIDsOfNames(riid, names, count, lcid, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT* argErr) override {
    if (id == kDispAboutBox && (flags & DISPATCH_METHOD) != 0) {
      const char letter = m_stateTag[3];
      ShowKit3DAbout(letter == 'L' ? "3D Legend" : letter == 'T' ? "3D Text" : "3D Clock");
      return S_OK;
    }
    return this->Table().Invoke(this, id, riid, lcid, flags, params, result, excep, argErr);
  }

  // IPersistStreamInit and IPersistStorage: the state in the stream
  // "Contents".
  HRESULT GetClassID(CLSID* pClassID) override { return InPlaceControl::GetClassID(pClassID); }
  HRESULT IsDirty() override { return InPlaceControl::IsDirty(); }
  using InPlaceControl::InitNew;
  using InPlaceControl::Load;
  using InPlaceControl::Save;
  HRESULT InitNew(IStorage*) override { return InPlaceControl::InitNew(); }
  HRESULT Load(IStorage* storage) override {
    if (storage == nullptr) return E_POINTER;
    IStream* stream = nullptr;
    HRESULT hr = storage->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(hr)) return hr;
    hr = InPlaceControl::Load(stream);
    stream->Release();
    return hr;
  }
  HRESULT Save(IStorage* storage, BOOL) override {
    if (storage == nullptr) return E_POINTER;
    IStream* stream = nullptr;
    HRESULT hr = storage->CreateStream(kContentsStream, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (FAILED(hr)) return hr;
    hr = InPlaceControl::Save(stream, TRUE);
    stream->Release();
    return hr;
  }
  HRESULT SaveCompleted(IStorage*) override { return S_OK; }
  HRESULT HandsOffStorage() override { return S_OK; }

  // ISpecifyPropertyPages: the View page.
  HRESULT GetPages(CAUUID* pages) override { return GetKitPages(pages); }

  // The members every widget has.
  HRESULT get_Redraw(VARIANT_BOOL* value) override { return Number("Redraw", m_redraw ? -1 : 0, value); }
  HRESULT put_Redraw(VARIANT_BOOL value) override {
    const HRESULT hr = TestHooks::Enter("Redraw");
    if (hr != S_OK) return hr;
    m_redraw = value != 0;
    if (TestHooks::Recording()) TestHooks::Record("Redraw = " + DescribeValue(value != 0));
    if (m_redraw) Repaint();
    return S_OK;
  }
  HRESULT get_Background(IDualBackground** value) override { return Made("Background", value, NewBackgroundPart(this)); }
  HRESULT get_3DView(IDual3DView** value) override { return Made("Get3DView", value, NewViewPart(this)); }
  HRESULT get_LightModel(IDualLightModel** value) override {
    return Made("LightModel", value, NewLightModelPart(this));
  }
  HRESULT get_EventManager(IDualEventManager** value) override {
    return Made("EventManager", value, NewEventManagerPart(this));
  }
  HRESULT get_LightSourceCollection(IDualLightSourceCollection** value) override {
    return Made("LightSourceCollection", value, NewLightsPart(this));
  }
  HRESULT get_Picture(IPictureDisp** value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    const HRESULT hr = TestHooks::Enter("Picture");
    if (hr != S_OK) return hr;
    return DrawnPicture(
        this->Window(),
        [&](HDC dc, const RECT& area) {
          ChartDrawing drawing;
          Draw(dc, area, drawing);
        },
        value);
  }

  // PartOwner.
  ChartModel& Model() override { return m_model; }
  void Changed() override {
    if (m_redraw) this->Repaint();
  }
  HRESULT FontOf(const std::string& path, const Finder<TextStyle>& find, IFontDisp** font) override {
    return m_fonts.FontOf(path, find, font);
  }

 protected:
  WidgetControl(const CLSID& clsid, const IID& events, char letter)
      : InPlaceControl(clsid, events, SIZE{7620, 5080}), m_stateTag{'K', '3', 'D', letter} {}
  ~WidgetControl() override {
    this->CloseWindow();
    m_fonts.Drop();
  }

  // The widget's picture into the context over the bounds, keeping where
  // its parts went.
  virtual void Draw(HDC dc, const RECT& bounds, ChartDrawing& out) = 0;
  // The event for a mouse action over a hit part (its leading numbers in
  // *numbers); 0 for none.
  virtual DISPID EventFor(const ChartHit& hit, std::vector<LONG>* numbers) = 0;

  void Paint(HDC dc, const RECT& bounds) override { Draw(dc, bounds, m_drawing); }
  size_t StateSize() const override { return kStateBytes; }
  bool LoadState(const uint8_t* bytes) override {
    if (std::memcmp(bytes, m_stateTag, sizeof m_stateTag) != 0 || bytes[4] != kStateFormat) return false;
    View view = m_model.view;
    view.rotation = StateFloat(bytes + 8);
    view.elevation = StateFloat(bytes + 12);
    view.zoom = StateFloat(bytes + 16);
    view.projection = StateInt(bytes + 20);
    const int32_t mouseMode = StateInt(bytes + 24);
    if (!std::isfinite(view.rotation) || !std::isfinite(view.elevation) || !std::isfinite(view.zoom) ||
        view.projection < 0 || view.projection > 1 || mouseMode < 0 || mouseMode > 4)
      return false;
    m_model.view = view;
    m_model.events.mouseMode = mouseMode;
    Changed();
    return true;
  }
  void SaveState(uint8_t* bytes) const override {
    std::memset(bytes, 0, kStateBytes);
    std::memcpy(bytes, m_stateTag, sizeof m_stateTag);
    bytes[4] = kStateFormat;
    PutStateFloat(bytes + 8, m_model.view.rotation);
    PutStateFloat(bytes + 12, m_model.view.elevation);
    PutStateFloat(bytes + 16, m_model.view.zoom);
    PutStateInt(bytes + 20, m_model.view.projection);
    PutStateInt(bytes + 24, m_model.events.mouseMode);
  }
  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    int action = -1;
    switch (message) {
      case WM_ERASEBKGND: return 1;
      case WM_LBUTTONDOWN: action = 0; break;
      case WM_LBUTTONDBLCLK: action = 1; break;
      case WM_RBUTTONDOWN: action = 2; break;
      case WM_RBUTTONDBLCLK: action = 3; break;
      case WM_MOUSEMOVE: action = 4; break;
      default: return InPlaceControl::OnMessage(window, message, wParam, lParam);
    }
    if (m_model.events.mouseMode == 4 && m_model.events.responses[static_cast<size_t>(action)] == 2)
      FireMouse(action, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
  }

  // A read of a number, through the hooks.
  template <class M, class V>
  HRESULT Number(const char* member, const M& field, V* value) {
    if (value == nullptr) return E_POINTER;
    const HRESULT hr = TestHooks::Enter(member);
    if (hr != S_OK) return hr;
    *value = static_cast<V>(field);
    return S_OK;
  }
  // A put of a field, through the hooks, into the transcript.
  template <class M>
  HRESULT Put(const char* member, M& field, M value) {
    const HRESULT hr = TestHooks::Enter(member);
    if (hr != S_OK) return hr;
    field = value;
    if (TestHooks::Recording()) TestHooks::Record(std::string(member) + " = " + DescribeValue(value));
    Changed();
    return S_OK;
  }
  HRESULT PutFlag(const char* member, bool& field, VARIANT_BOOL value) { return Put(member, field, value != 0); }
  HRESULT GetFlag(const char* member, bool field, VARIANT_BOOL* value) {
    return Number(member, field ? VARIANT_TRUE : VARIANT_FALSE, value);
  }
  // A sub-object made for the caller, through the hooks.
  template <class I>
  HRESULT Made(const char* member, I** out, I* made) {
    if (out != nullptr) *out = nullptr;
    const HRESULT hr = out == nullptr ? E_POINTER : TestHooks::Enter(member);
    if (hr != S_OK) {
      if (made != nullptr) made->Release();
      return hr;
    }
    *out = made;
    return made != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  WidgetModel m_model;
  bool m_redraw = true;
  ChartDrawing m_drawing;
  TextFonts m_fonts{this};

 private:
  static constexpr size_t kStateBytes = 28;
  static constexpr uint8_t kStateFormat = 2;
  static constexpr OLECHAR kContentsStream[] = u"Contents";

  static int32_t StateInt(const uint8_t* at) {
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
  }
  static float StateFloat(const uint8_t* at) {
    const int32_t bits = StateInt(at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  static void PutStateInt(uint8_t* at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  static void PutStateFloat(uint8_t* at, float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutStateInt(at, bits);
  }

  void FireMouse(int action, POINT point) {
    const ChartHit hit = m_drawing.HitTest(point);
    if (hit.kind == ChartHit::None) return;
    std::vector<LONG> numbers;
    const DISPID id = EventFor(hit, &numbers);
    if (id == 0) return;
    MouseValues values;
    values.action = action;
    values.x = point.x;
    values.y = point.y;
    values.window = static_cast<LONG>(reinterpret_cast<intptr_t>(this->Window()));
    const int keys[9] = {VK_LMENU, VK_RMENU, VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_MENU, VK_SHIFT, VK_CONTROL};
    for (int i = 0; i < 9; ++i) values.keys[i] = (::GetKeyState(keys[i]) & 0x8000) != 0;
    // Right to left: the mouse state last.
    std::vector<VARIANT> args(numbers.size() + 1);
    args[0].vt = VT_DISPATCH;
    args[0].pdispVal = NewMouseState(values);
    for (size_t i = 0; i < numbers.size(); ++i) {
      VARIANT& arg = args[numbers.size() - i];
      arg.vt = VT_I4;
      arg.lVal = numbers[i];
    }
    this->Fire(id, args.data(), static_cast<UINT>(args.size()));
    args[0].pdispVal->Release();
  }

  char m_stateTag[4];
};

// A new widget control of the class asked for the interface.
template <class Control>
HRESULT CreateWidgetControl(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  auto* control = new (std::nothrow) Control();
  if (control == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = control->QueryInterface(riid, ppv);
  control->Release();
  return hr;
}

}  // namespace korvane::kit3d
