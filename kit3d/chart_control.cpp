/*
 * Joins the COM interfaces a container calls, the child window and the chart's state in one object
 * around m_model. Automation calls come in through Table() or the vtable, pass a test hook and
 * hand out part objects made on this control. A change made by a part or a setter ends in
 * Changed(), which marks the state dirty and the window's drawing stale, and invalidates the
 * window when redraw is on. m_drawing holds the layout that mouse hits are tested against, so
 * WindowDrawing() rebuilds it first when it is stale. Loading and InitNew replace the model, drop
 * the font objects and repaint without marking the state dirty.
 */
#include "kit3d/chart_control.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit3d/kit3d.h"
#include "kit3d/state_format.h"
#include "kit3d/test_hooks.h"
#include "kit3d/view_page.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/codepage.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/font.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace korvane::kit3d {

namespace {

using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;
using korvane::ole::DualCall;
using korvane::ole::DualOut;

const char kWindowClass[] = "Kit3DChartWindow";

// WM_NCCREATE carries the control passed as the last argument of CreateWindowExA, and the pointer
// is kept in the window's user data. Messages that arrive before it, or after Close or the
// destructor has zeroed the user data, find null and get the default handling, so they cannot
// reach a control that is going away.
LRESULT CALLBACK ChartWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* control = reinterpret_cast<ChartControl*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (control == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
  return control->OnMessage(window, message, wParam, lParam);
}

// The window class lives while the library is loaded: its procedure is the
// library's code.
struct ChartWindowClass {
  ChartWindowClass() {
    WNDCLASSA description{};
    // Without CS_DBLCLKS Windows sends a second button-down in place of the double click messages,
    // and actions 1 and 3 of OnMouse would not occur.
    description.style = CS_DBLCLKS;
    description.lpfnWndProc = ChartWindowProc;
    description.lpszClassName = kWindowClass;
    ::RegisterClassA(&description);
  }
  ~ChartWindowClass() { ::UnregisterClassA(kWindowClass, nullptr); }
};

// The function-local static registers the class at the first activation; later calls do nothing.
void RegisterChartWindowClass() { static ChartWindowClass windowClass; }

}  // namespace

// ------------------------------------------------------------- lifetime

ChartControl::ChartControl()
    : m_events(static_cast<IDualChart*>(this), DIID_DN3dChartEvents),
      m_container(static_cast<IDualChart*>(this), {&m_events}) {}

// The user data is cleared before DestroyWindow because destroying sends messages synchronously,
// and they must not enter OnMessage on an object in its destructor.
ChartControl::~ChartControl() {
  m_fonts.Drop();
  if (m_window != nullptr) {
    ::SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    ::DestroyWindow(m_window);
  }
  if (m_clientSite != nullptr) m_clientSite->Release();
}

HRESULT ChartControl::Create(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // A new control starts with one reference, held here. QueryInterface adds the caller's, and the
  // Release below gives up the first, so a refused interface deletes the control and a granted one
  // leaves the count at 1.
  auto* control = new ChartControl;
  const HRESULT hr = control->QueryInterface(riid, ppv);
  control->Release();
  return hr;
}

// Each interface is a separate base with its own vtable pointer, so the cast must name the base
// asked for. IUnknown is answered with the IDualChart base, as COM compares objects by that
// pointer and it has to be the same on each query. The connection point container is a member
// object, built with the control as its owner.
HRESULT ChartControl::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // A test can make the control refuse an interface it does have, to see how a caller copes.
  if (TestHooks::Refuses(riid)) return E_NOINTERFACE;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IDualChart))
    *ppv = static_cast<IDualChart*>(this);
  else if (IsEqualIID(riid, IID_IConnectionPointContainer))
    *ppv = static_cast<IConnectionPointContainer*>(&m_container);
  else if (IsEqualIID(riid, IID_IOleObject))
    *ppv = static_cast<IOleObject*>(this);
  else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow))
    *ppv = static_cast<IOleInPlaceObject*>(this);
  else if (IsEqualIID(riid, IID_IViewObject2) || IsEqualIID(riid, IID_IViewObject))
    *ppv = static_cast<IViewObject2*>(this);
  else if (IsEqualIID(riid, IID_IPersistStreamInit))
    *ppv = static_cast<IPersistStreamInit*>(this);
  else if (IsEqualIID(riid, IID_IPersistStorage))
    *ppv = static_cast<IPersistStorage*>(this);
  else if (IsEqualIID(riid, IID_IOleControl))
    *ppv = static_cast<IOleControl*>(this);
  else if (IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2))
    *ppv = static_cast<IProvideClassInfo2*>(this);
  else if (IsEqualIID(riid, IID_ISpecifyPropertyPages))
    *ppv = static_cast<ISpecifyPropertyPages*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG ChartControl::Release() {
  const ULONG count = --m_refs;
  // The count must be read from the local copy afterwards, since the member is gone once the
  // object is deleted.
  if (count == 0) delete this;
  return count;
}

// ------------------------------------------------------------- dispatch

HRESULT ChartControl::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo == nullptr) return E_POINTER;
  *pctinfo = 0;
  return S_OK;
}

HRESULT ChartControl::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo != nullptr) *ppTInfo = nullptr;
  // GetTypeInfoCount reports 0, so there is no valid index to ask for.
  return DISP_E_BADINDEX;
}

HRESULT ChartControl::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  return Table().GetIDsOfNames(rgszNames, cNames, rgDispId);
}

HRESULT ChartControl::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                             VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  // The about box has no row in Table(), so it is answered here, before the lookup, and for method
  // calls alone.
  if (dispIdMember == kDispAboutBox && (wFlags & DISPATCH_METHOD) != 0) {
    ShowKit3DAbout("3D Chart");
    return S_OK;
  }
  return Table().Invoke(this, dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
}

const DispatchTable& ChartControl::Table() {
  using Self = ChartControl;
  // A property that can be read and written has two rows with the same id, told apart by the
  // flags. The members that take an index are also marked as methods, because some automation
  // clients call a property with arguments that way. Adjacent VTS_ strings join into one, so
  // DataPoint's three make a list of three longs.
  static const DispatchMember kMembers[] = {
      {1, "EnableRedraw", DISPATCH_PROPERTYGET, VT_BOOL, VTS_NONE, &DualOut<&Self::get_EnableRedraw>::Call},
      {1, "EnableRedraw", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_BOOL, &DualCall<&Self::put_EnableRedraw>::Call},
      {2, "Axis", DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_I4, &DualOut<&Self::get_Axis>::Call},
      {3, "SeriesCollection", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE,
       &DualOut<&Self::get_SeriesCollection>::Call},
      {4, "CategoryLabels", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_CategoryLabels>::Call},
      {5, "ValueLabels", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_ValueLabels>::Call},
      {6, "SeriesLabels", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_SeriesLabels>::Call},
      {7, "DataPoint", DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_I4 VTS_I4 VTS_I4,
       &DualOut<&Self::get_DataPoint>::Call},
      {8, "Wall", DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_I4, &DualOut<&Self::get_Wall>::Call},
      {9, "View3D", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_View3D>::Call},
      {10, "Background", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_Background>::Call},
      {11, "LightSources", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_LightSources>::Call},
      {12, "LightModel", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_LightModel>::Call},
      {13, "EventManager", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_EventManager>::Call},
      {14, "Legend", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_Legend>::Call},
      {kDispChartPicture, "Picture", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_Picture>::Call},
      {33, "Options", DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE, &DualOut<&Self::get_Options>::Call},
      {34, "Ratio", DISPATCH_PROPERTYGET, VT_R4, VTS_NONE, &DualOut<&Self::get_Ratio>::Call},
      {34, "Ratio", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_R4, &DualCall<&Self::put_Ratio>::Call},
      {35, "Proportion", DISPATCH_PROPERTYGET, VT_R4, VTS_NONE, &DualOut<&Self::get_Proportion>::Call},
      {35, "Proportion", DISPATCH_PROPERTYPUT, VT_EMPTY, VTS_R4, &DualCall<&Self::put_Proportion>::Call},
  };
  static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
  return table;
}

// -------------------------------------------------------------- members

namespace {

// A getter of the control: the hooks, then the part made.
template <class I, class Make>
HRESULT HandPart(const char* member, I** out, Make make) {
  // The out pointer is tested before the hook, and cleared before anything can fail, so a caller
  // finds null on each later failure.
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  const HRESULT hr = TestHooks::Enter(member);
  // Any result but S_OK ends the call, so a hook can also make a member return another success
  // code without doing its work.
  if (hr != S_OK) return hr;
  *out = make();
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The upper bound is exclusive: with a count of 3 the indexes 0, 1 and 2 pass, and -1 and 3 do
// not.
bool InRange(LONG index, int count) { return index >= 0 && index < count; }

}  // namespace

HRESULT ChartControl::get_EnableRedraw(VARIANT_BOOL* value) {
  if (value == nullptr) return E_POINTER;
  const HRESULT hr = TestHooks::Enter("EnableRedraw");
  if (hr != S_OK) return hr;
  *value = m_redraw ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ChartControl::put_EnableRedraw(VARIANT_BOOL value) {
  const HRESULT hr = TestHooks::Enter("EnableRedraw");
  if (hr != S_OK) return hr;
  // Any value but 0 counts as TRUE, while the getter answers with VARIANT_TRUE, so writing 1 reads
  // back as -1.
  m_redraw = value != 0;
  if (TestHooks::Recording()) TestHooks::Record("EnableRedraw = " + DescribeValue(value));
  // Switching redraw on repaints whether or not something changed in the meantime. The flag is not
  // part of the model, so the state does not become dirty.
  if (m_redraw) Repaint();
  return S_OK;
}

HRESULT ChartControl::get_Axis(LONG index, IDualAxis** value) {
  // A bad index is refused before the hook is entered. A null pointer is let through on purpose:
  // HandPart answers it with E_POINTER.
  if (value != nullptr && !InRange(index, kAxisCount)) {
    *value = nullptr;
    return E_INVALIDARG;
  }
  return HandPart("Axis", value, [&] { return NewAxisPart(this, index); });
}

HRESULT ChartControl::get_SeriesCollection(IDualSeriesCollection** value) {
  return HandPart("SeriesCollection", value, [&] { return NewSeriesCollectionPart(this); });
}

HRESULT ChartControl::get_CategoryLabels(IDualChartLabelCollection** value) {
  return HandPart("CategoryLabels", value, [&] { return NewLabelsPart(this, CategoryLabels); });
}

HRESULT ChartControl::get_ValueLabels(IDualChartLabelCollection** value) {
  return HandPart("ValueLabels", value, [&] { return NewLabelsPart(this, ValueLabels); });
}

HRESULT ChartControl::get_SeriesLabels(IDualChartLabelCollection** value) {
  return HandPart("SeriesLabels", value, [&] { return NewLabelsPart(this, SeriesLabels); });
}

HRESULT ChartControl::get_DataPoint(LONG x, LONG y, LONG z, IDualDataPoint** point) {
  // The indexes are checked against the fixed limit kMaxItems and not against the data the chart
  // holds at the moment.
  if (point != nullptr && !(InRange(x, kMaxItems) && InRange(y, kMaxItems) && InRange(z, kMaxItems))) {
    *point = nullptr;
    return E_INVALIDARG;
  }
  return HandPart("DataPoint", point, [&] { return NewPointPart(this, PointKey{x, y, z}); });
}

HRESULT ChartControl::get_Wall(LONG index, IDualChartWall** value) {
  if (value != nullptr && !InRange(index, kWallCount)) {
    *value = nullptr;
    return E_INVALIDARG;
  }
  return HandPart("Wall", value, [&] { return NewWallPart(this, index); });
}

HRESULT ChartControl::get_View3D(IDual3DView** value) {
  return HandPart("View3D", value, [&] { return NewViewPart(this); });
}

HRESULT ChartControl::get_Background(IDualBackground** value) {
  return HandPart("Background", value, [&] { return NewBackgroundPart(this); });
}

HRESULT ChartControl::get_LightSources(IDualLightSourceCollection** value) {
  return HandPart("LightSources", value, [&] { return NewLightsPart(this); });
}

HRESULT ChartControl::get_LightModel(IDualLightModel** value) {
  return HandPart("LightModel", value, [&] { return NewLightModelPart(this); });
}

HRESULT ChartControl::get_EventManager(IDualEventManager** value) {
  return HandPart("EventManager", value, [&] { return NewEventManagerPart(this); });
}

HRESULT ChartControl::get_Legend(IDualChartLegend** value) {
  return HandPart("Legend", value, [&] { return NewLegendPart(this); });
}

HRESULT ChartControl::get_Options(IDualChartOptions** value) {
  return HandPart("Options", value, [&] { return NewOptionsPart(this); });
}

HRESULT ChartControl::get_Ratio(FLOAT* value) { return GetShape("Ratio", &ChartModel::ratio, value); }
HRESULT ChartControl::put_Ratio(FLOAT value) { return PutShape("Ratio", &ChartModel::ratio, value); }
HRESULT ChartControl::get_Proportion(FLOAT* value) { return GetShape("Proportion", &ChartModel::proportion, value); }
HRESULT ChartControl::put_Proportion(FLOAT value) { return PutShape("Proportion", &ChartModel::proportion, value); }

// The pointer to member picks the field, so Ratio and Proportion share one getter and one setter.
HRESULT ChartControl::GetShape(const char* name, float ChartModel::*field, FLOAT* value) {
  if (value == nullptr) return E_POINTER;
  const HRESULT hr = TestHooks::Enter(name);
  if (hr != S_OK) return hr;
  *value = m_model.*field;
  return S_OK;
}

// A shape that is not a finite number of 0 or more is refused.
HRESULT ChartControl::PutShape(const char* name, float ChartModel::*field, FLOAT value) {
  const HRESULT hr = TestHooks::Enter(name);
  if (hr != S_OK) return hr;
  // The isfinite test is needed beside the comparison, as a NaN is not less than 0 and would pass
  // it. The check comes before the store, so a refused value changes and records nothing.
  if (!std::isfinite(value) || value < 0) return E_INVALIDARG;
  m_model.*field = value;
  if (TestHooks::Recording()) TestHooks::Record(std::string(name) + " = " + DescribeValue(value));
  Changed();
  return S_OK;
}

HRESULT ChartControl::get_Picture(IPictureDisp** value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  const HRESULT hr = TestHooks::Enter("Picture");
  if (hr != S_OK) return hr;
  // The picture is drawn with a temporary ChartDrawing, which leaves the window's layout in
  // m_drawing alone; the picture's area need not match the window's.
  return DrawnPicture(m_window, [&](HDC dc, const RECT& area) { ChartDrawing().Draw(m_model, dc, area); }, value);
}

// ------------------------------------------------------------ the model

void ChartControl::Changed() {
  m_dirty = true;
  // The drawing goes stale even while redraw is held, so a mouse hit in that time is tested
  // against the model as it now is.
  m_drawingStale = true;
  if (m_redraw) Repaint();
}

void ChartControl::Repaint() {
  // Set here too, because loading, InitNew and a new window size come here without going through
  // Changed().
  m_drawingStale = true;
  // Invalidating only marks the area; Windows folds several changes in a row into one WM_PAINT.
  // FALSE asks for no background erase.
  if (m_window != nullptr) ::InvalidateRect(m_window, nullptr, FALSE);
}

HRESULT ChartControl::FontOf(const std::string& path, const Finder<TextStyle>& find, IFontDisp** font) {
  return m_fonts.FontOf(path, find, font);
}

// The order matters: the old font objects are dropped only after the state has been accepted, so a
// refused state leaves them as well as the model. Repaint() is called instead of Changed(), since
// a model just loaded is not dirty, and it invalidates the window even while redraw is held.
HRESULT ChartControl::LoadBytes(const uint8_t* data, size_t size) {
  const HRESULT hr = LoadChartState(data, size, m_model);
  if (FAILED(hr)) return hr;
  m_fonts.Drop();
  m_dirty = false;
  Repaint();
  return S_OK;
}

// ------------------------------------------------------------ IOleObject

HRESULT ChartControl::SetClientSite(IOleClientSite* pClientSite) {
  // The new site gets its reference before the old one loses its own; if both are the same object,
  // the other order could free it in between.
  if (pClientSite != nullptr) pClientSite->AddRef();
  if (m_clientSite != nullptr) m_clientSite->Release();
  m_clientSite = pClientSite;
  return S_OK;
}

// With no site set the call still succeeds and hands out null.
HRESULT ChartControl::GetClientSite(IOleClientSite** ppClientSite) {
  if (ppClientSite == nullptr) return E_POINTER;
  if (m_clientSite != nullptr) m_clientSite->AddRef();
  *ppClientSite = m_clientSite;
  return S_OK;
}

// The save option is ignored and nothing is saved. m_window is already null when the window is
// being destroyed, so the control can be activated again by a later DoVerb. Dropping the sinks and
// the site releases references that could keep container and control alive through each other.
HRESULT ChartControl::Close(DWORD) {
  if (m_window != nullptr) {
    ::SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    ::DestroyWindow(std::exchange(m_window, nullptr));
  }
  m_events.UnadviseAll();
  m_fonts.Drop();
  return SetClientSite(nullptr);
}

HRESULT ChartControl::DoVerb(LONG iVerb, IOleClientSite*, HWND hwndParent, LPCRECT lprcPosRect) {
  if (iVerb != OLEIVERB_INPLACEACTIVATE && iVerb != OLEIVERB_SHOW && iVerb != OLEIVERB_PRIMARY) return E_NOTIMPL;
  // A verb on an active control succeeds without a second window, and without looking at the
  // parent or the rectangle.
  if (m_window != nullptr) return S_OK;
  if (hwndParent == nullptr || lprcPosRect == nullptr) return E_INVALIDARG;
  RegisterChartWindowClass();
  // The rectangle gives edges and the call takes sizes: left 10 and right 410 make a width of 400.
  // Messages sent during creation reach OnMessage while m_window is still null, which Repaint()
  // allows for.
  m_window = ::CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, lprcPosRect->left, lprcPosRect->top,
                               lprcPosRect->right - lprcPosRect->left, lprcPosRect->bottom - lprcPosRect->top,
                               hwndParent, nullptr, nullptr, this);
  m_drawingStale = true;
  return m_window != nullptr ? S_OK : E_FAIL;
}

HRESULT ChartControl::GetMiscStatus(DWORD, DWORD* pdwStatus) {
  if (pdwStatus == nullptr) return E_POINTER;
  *pdwStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE |
               OLEMISC_RECOMPOSEONRESIZE;
  return S_OK;
}

// The extent is stored and given back, in hundredths of a millimetre, and does not resize the
// window; SetObjectRects does that. The starting 10583 is 400 pixels at 96 per inch: 400 * 2540 /
// 96 = 10583.3.
HRESULT ChartControl::SetExtent(DWORD, SIZE* psizel) {
  if (psizel == nullptr) return E_POINTER;
  m_extent = *psizel;
  return S_OK;
}

HRESULT ChartControl::GetExtent(DWORD, SIZE* psizel) {
  if (psizel == nullptr) return E_POINTER;
  *psizel = m_extent;
  return S_OK;
}

// ------------------------------------------------------ in place, drawing

HRESULT ChartControl::GetWindow(HWND* phwnd) {
  if (phwnd == nullptr) return E_POINTER;
  *phwnd = m_window;
  // A control that is not activated answers null and E_FAIL.
  return m_window != nullptr ? S_OK : E_FAIL;
}

HRESULT ChartControl::InPlaceDeactivate() { return S_OK; }

// The clip rectangle is not used. A changed size brings WM_SIZE, which makes the drawing stale.
HRESULT ChartControl::SetObjectRects(LPCRECT lprcPosRect, LPCRECT) {
  if (lprcPosRect == nullptr) return E_POINTER;
  if (m_window != nullptr)
    ::MoveWindow(m_window, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                 lprcPosRect->bottom - lprcPosRect->top, TRUE);
  return S_OK;
}

HRESULT ChartControl::Draw(DWORD, LONG, void*, void*, HDC, HDC hdcDraw, LPCRECT lprcBounds, LPCRECT) {
  if (hdcDraw == nullptr || lprcBounds == nullptr) return E_INVALIDARG;
  // A drawing of its own again, so that a container's rectangle does not replace the layout the
  // window's mouse hits rely on.
  ChartDrawing drawing;
  drawing.Draw(m_model, hdcDraw, *lprcBounds);
  return S_OK;
}

HRESULT ChartControl::GetExtent(DWORD, LONG, void*, SIZE* lpsizel) { return GetExtent(DVASPECT_CONTENT, lpsizel); }

// ------------------------------------------------------------ persistence

HRESULT ChartControl::GetClassID(CLSID* pClassID) {
  if (pClassID == nullptr) return E_POINTER;
  *pClassID = CLSID_N3dChart;
  return S_OK;
}

// S_FALSE is the "not dirty" answer and is a success code, so callers must compare with S_OK and
// not use SUCCEEDED.
HRESULT ChartControl::IsDirty() { return m_dirty ? S_OK : S_FALSE; }

HRESULT ChartControl::Load(LPSTREAM pStm) {
  if (pStm == nullptr) return E_POINTER;
  // The header, then each record by its length: exactly the state's bytes
  // are read, never more than the largest state.
  std::vector<uint8_t> bytes(12);
  const auto readInto = [&](size_t at, size_t count) {
    // The limit is tested before the buffer grows, so a length claimed by the stream cannot cause
    // a huge allocation. The read count is compared as well, because a stream may return fewer
    // bytes and still report success.
    if (at + count > kMaxStateBytes) return false;
    bytes.resize(at + count);
    ULONG read = 0;
    return SUCCEEDED(pStm->Read(bytes.data() + at, static_cast<ULONG>(count), &read)) && read == count;
  };
  if (!readInto(0, 12)) return STG_E_READFAULT;
  // The record count is the little-endian number in bytes 8 to 11: 02 01 00 00 gives 2 + 256 =
  // 258. Each byte is widened to unsigned first, as a shift by 24 could otherwise run into the
  // sign bit of an int.
  const uint32_t records = static_cast<uint32_t>(bytes[8]) | static_cast<uint32_t>(bytes[9]) << 8 |
                           static_cast<uint32_t>(bytes[10]) << 16 | static_cast<uint32_t>(bytes[11]) << 24;
  if (bytes[0] != 'K' || bytes[1] != '3' || bytes[2] != 'D' || bytes[3] != 'S') return STG_E_READFAULT;
  // A large record count needs no check of its own: each round takes at least 6 bytes, so the loop
  // stops at the size limit or at the end of the stream. Two records with 4 and 10 bytes of
  // content end at 12 + (6 + 4) + (6 + 10) = 38, and the stream is left just behind them.
  for (uint32_t i = 0; i < records; ++i) {
    const size_t at = bytes.size();
    if (!readInto(at, 6)) return STG_E_READFAULT;
    // The length stands after the first two bytes of the record's six-byte head and counts only
    // what follows the head.
    const uint32_t length = static_cast<uint32_t>(bytes[at + 2]) | static_cast<uint32_t>(bytes[at + 3]) << 8 |
                            static_cast<uint32_t>(bytes[at + 4]) << 16 | static_cast<uint32_t>(bytes[at + 5]) << 24;
    // Testing the length by itself first keeps the sum in readInto from wrapping where size_t has
    // 32 bits.
    if (length > kMaxStateBytes || !readInto(bytes.size(), length)) return STG_E_READFAULT;
  }
  // The model is first touched here, so a stream that breaks off earlier has changed nothing.
  return LoadBytes(bytes.data(), bytes.size());
}

HRESULT ChartControl::Save(LPSTREAM pStm, BOOL fClearDirty) {
  if (pStm == nullptr) return E_POINTER;
  const std::vector<uint8_t> bytes = SaveChartState(m_model);
  ULONG written = 0;
  // A short write is a failure even if the stream reports success. The dirty flag is then left
  // set, so the container still knows there is something to save.
  if (FAILED(pStm->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size())
    return STG_E_MEDIUMFULL;
  if (fClearDirty) m_dirty = false;
  return S_OK;
}

HRESULT ChartControl::GetSizeMax(ULARGE_INTEGER* pCbSize) {
  if (pCbSize == nullptr) return E_POINTER;
  // The state is built in full to be measured, so the answer is the exact size of a save made now
  // and costs as much as one.
  pCbSize->QuadPart = SaveChartState(m_model).size();
  return S_OK;
}

HRESULT ChartControl::InitNew() {
  m_model = ChartModel();
  m_fonts.Drop();
  m_dirty = false;
  Repaint();
  return S_OK;
}

// -------------------------------------------------------- IPersistStorage

namespace {

// Load and Save must use the same name; storages saved under another one would no longer open.
constexpr OLECHAR kContentsStream[] = u"Contents";

}  // namespace

// The storage is not kept between calls, which is why SaveCompleted and HandsOffStorage have
// nothing to do.
HRESULT ChartControl::InitNew(IStorage*) { return InitNew(); }

HRESULT ChartControl::Load(IStorage* pStg) {
  if (pStg == nullptr) return E_POINTER;
  IStream* stream = nullptr;
  HRESULT hr = pStg->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
  if (FAILED(hr)) return hr;
  // The stream is released whether or not the state was accepted, and the result of the load is
  // passed on.
  hr = Load(stream);
  stream->Release();
  return hr;
}

HRESULT ChartControl::Save(IStorage* pStgSave, BOOL) {
  if (pStgSave == nullptr) return E_POINTER;
  IStream* stream = nullptr;
  // STGM_CREATE replaces a stream left by an earlier save, so no old bytes remain behind a shorter
  // state.
  HRESULT hr = pStgSave->CreateStream(kContentsStream, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
  if (FAILED(hr)) return hr;
  hr = Save(stream, TRUE);
  stream->Release();
  return hr;
}

HRESULT ChartControl::SaveCompleted(IStorage*) { return S_OK; }

HRESULT ChartControl::HandsOffStorage() { return S_OK; }

// ------------------------------------------------------ control, class info

HRESULT ChartControl::GetControlInfo(CONTROLINFO* pCI) {
  if (pCI == nullptr) return E_POINTER;
  *pCI = CONTROLINFO{sizeof(CONTROLINFO), nullptr, 0, 0};
  return S_OK;
}

HRESULT ChartControl::OnAmbientPropertyChange(DISPID) { return S_OK; }

HRESULT ChartControl::FreezeEvents(BOOL bFreeze) {
  // Freezes nest: after two TRUE and one FALSE the count is 1 and events stay off. A FALSE too
  // many leaves it at 0, so it cannot cancel a later freeze.
  m_frozen += bFreeze ? 1 : (m_frozen > 0 ? -1 : 0);
  return S_OK;
}

HRESULT ChartControl::GetClassInfo(ITypeInfo** ppTI) {
  if (ppTI != nullptr) *ppTI = nullptr;
  return E_NOTIMPL;
}

HRESULT ChartControl::GetGUID(DWORD dwGuidKind, GUID* pGUID) {
  if (pGUID == nullptr) return E_POINTER;
  // The one kind answered is the default event interface, which lets a container find the events
  // to connect to without type information.
  if (dwGuidKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  *pGUID = DIID_DN3dChartEvents;
  return S_OK;
}

HRESULT ChartControl::GetPages(CAUUID* pPages) { return GetKitPages(pPages); }

// ----------------------------------------------------------------- window

const ChartDrawing& ChartControl::WindowDrawing() {
  RECT client{};
  if (m_window != nullptr) ::GetClientRect(m_window, &client);
  if (m_drawingStale && client.right > 0 && client.bottom > 0) {
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context because a fresh memory context holds a
    // monochrome one, and a bitmap compatible with it would be monochrome too.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    if (memory != nullptr && bitmap != nullptr) {
      // The previous bitmap has to be selected back before the cleanup, since a bitmap still
      // selected into a context cannot be deleted.
      HGDIOBJ old = ::SelectObject(memory, bitmap);
      m_drawing.Draw(m_model, memory, client);
      ::SelectObject(memory, old);
      m_drawingStale = false;
    }
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (memory != nullptr) ::DeleteDC(memory);
  }
  return m_drawing;
}

LRESULT ChartControl::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Claiming the erase is done avoids a flash of background before WM_PAINT draws over the
    // client area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(window, &paint);
      RECT client{};
      ::GetClientRect(window, &client);
      // The whole client area is drawn, not just the invalid part, so that m_drawing describes the
      // complete window for later hits.
      m_drawing.Draw(m_model, dc, client);
      m_drawingStale = false;
      ::EndPaint(window, &paint);
      return 0;
    }
    case WM_SIZE: Repaint(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      OnMouse(message, wParam, lParam);
      return 0;
    // Windows sends this when another window takes the capture, so a drag also ends when its
    // button-up goes elsewhere. ReleaseCapture brings it too, where the flag is already false.
    case WM_CAPTURECHANGED: m_dragging = false; return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
  }
}

void ChartControl::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  // The macros keep the sign: during a captured drag the mouse can be left of or above the window,
  // and -5 must not be read as 65531.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const int mode = m_model.events.mouseMode;
  if (mode >= 1 && mode <= 3) {
    if (message == WM_LBUTTONDOWN) {
      m_dragging = true;
      m_dragFrom = point;
      ::SetCapture(m_window);
    } else if (message == WM_MOUSEMOVE && m_dragging) {
      Drag(m_dragFrom, point);
      // The start point moves along, so each Drag call gets just the step since the last mouse
      // move.
      m_dragFrom = point;
    } else if (message == WM_LBUTTONUP && m_dragging) {
      m_dragging = false;
      ::ReleaseCapture();
    }
    return;
  }
  if (mode != 4) return;
  // The action number is the index into the event manager's responses. A double click arrives as
  // down, up, double click, up, so action 0 comes before action 1; the button-up messages have no
  // action.
  int action = -1;
  switch (message) {
    case WM_LBUTTONDOWN: action = 0; break;
    case WM_LBUTTONDBLCLK: action = 1; break;
    case WM_RBUTTONDOWN: action = 2; break;
    case WM_RBUTTONDBLCLK: action = 3; break;
    case WM_MOUSEMOVE: action = 4; break;
    default: return;
  }
  if (m_model.events.responses[static_cast<size_t>(action)] == 2) FireMouseEvent(action, point, wParam);
}

void ChartControl::Drag(POINT from, POINT to) {
  View& view = m_model.view;
  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  switch (m_model.events.mouseMode) {
    case 1:
      // The remainder lies between -180 and 180, and a negative one is lifted by 360. From 350 a
      // drag of 20 gives 370 and then 10; from 5 a drag of -15 gives -10 and then 350.
      view.rotation = std::remainder(view.rotation + static_cast<float>(dx), 360.0f);
      if (view.rotation < 0) view.rotation += 360;
      view.elevation = std::clamp(view.elevation + static_cast<float>(dy), -90.0f, 90.0f);
      break;
    // Screen y grows downwards, so a drag up has a negative dy: from 100, 25 pixels up give 125.
    // The lower bound keeps the zoom from reaching zero or turning negative.
    case 2: view.zoom = std::clamp(view.zoom - static_cast<float>(dy), 1.0f, 10000.0f); break;
    case 3: {
      RECT client{};
      ::GetClientRect(m_window, &client);
      // The offset is a share of the client area: 40 pixels in a width of 400 add 0.1. The tests
      // avoid dividing by zero in an empty window.
      if (client.right > 0) view.offsetX += static_cast<float>(dx) / static_cast<float>(client.right);
      if (client.bottom > 0) view.offsetY += static_cast<float>(dy) / static_cast<float>(client.bottom);
      break;
    }
    default: return;
  }
  // Turning, zooming and moving are changes of the model, so a drag makes the state dirty.
  Changed();
}

void ChartControl::FireMouseEvent(int action, POINT point, WPARAM) {
  // Events are dropped while frozen, not queued for later.
  if (m_frozen > 0) return;
  const ChartHit hit = WindowDrawing().HitTest(point);
  if (hit.kind == ChartHit::None) return;
  MouseValues values;
  values.action = action;
  values.x = point.x;
  values.y = point.y;
  // Window handles carry 32 significant bits even in a 64-bit process, so the narrowing loses
  // nothing.
  values.window = static_cast<LONG>(reinterpret_cast<intptr_t>(m_window));
  const int keys[9] = {VK_LMENU, VK_RMENU, VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_MENU, VK_SHIFT, VK_CONTROL};
  // The high bit means the key is down; the low one is the toggle state and is masked out.
  // GetKeyState answers as of the message being handled, not as of now.
  for (int i = 0; i < 9; ++i) values.keys[i] = (::GetKeyState(keys[i]) & 0x8000) != 0;

  // Stays in force for a hit that none of the cases below names.
  DISPID id = kEventBackgroundMouse;
  std::vector<LONG> numbers;
  switch (hit.kind) {
    case ChartHit::Data:
      id = kEventDataMouse;
      numbers = {hit.a, hit.b, hit.c};
      break;
    case ChartHit::Wall:
      id = kEventChartWallMouse;
      numbers = {hit.a};
      break;
    case ChartHit::Label:
      id = kEventLabelMouse;
      numbers = {hit.a};
      break;
    case ChartHit::Axis:
      id = kEventAxisMouse;
      numbers = {hit.a};
      break;
    case ChartHit::LegendData:
      id = kEventLegendDataMouse;
      numbers = {hit.a, hit.b};
      break;
    case ChartHit::Legend: id = kEventLegendMouse; break;
    default: break;
  }
  IDualMouseState* state = NewMouseState(values);
  // Right to left: the mouse state last.
  std::vector<VARIANT> args(numbers.size() + 1);
  args[0].vt = VT_DISPATCH;
  args[0].pdispVal = state;
  // IDispatch takes arguments in reverse: for numbers a, b, c the array becomes state, c, b, a,
  // with a at index 3, so the sink sees a, b, c, state.
  for (size_t i = 0; i < numbers.size(); ++i) {
    VARIANT& arg = args[numbers.size() - i];
    arg.vt = VT_I4;
    arg.lVal = numbers[i];
  }
  // A sink may let the control go while it is told.
  AddRef();
  m_events.Fire(id, args.data(), static_cast<UINT>(args.size()));
  // The reference from NewMouseState is given up here; a sink that wants to keep the object has to
  // take its own.
  state->Release();
  // This may delete the control, so neither this method nor OnMouse and OnMessage, which called
  // it, may touch a member afterwards.
  Release();
}

}  // namespace korvane::kit3d
