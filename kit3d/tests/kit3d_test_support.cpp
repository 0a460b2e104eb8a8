/*
 * Lets the tests drive the chart control as a host would: NewChart makes a bare control,
 * ChartWindow activates one inside a frame window, and FillColumns gives it labels, a series and
 * values. Capture prints the control into a bitmap and keeps its pixels. At, Find and Count read
 * that stored picture, so a test must pump and capture again after changing the chart. EventSink
 * connects to the control's events and collects them in heard until Unadvise cuts the connection.
 */
#include "kit3d/tests/kit3d_test_support.h"

#include <algorithm>

#include "kit3d/kit3d.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/com.h"
#include "platform/ole/control.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"

namespace kit3d_test {

namespace {

const char kFrameClass[] = "Kit3DTestFrame";

void RegisterFrameClass() {
  // The static runs the registration once per process; registering the same class name again would
  // fail.
  static const bool registered = [] {
    WNDCLASSA description{};
    description.lpfnWndProc = DefWindowProcA;
    description.lpszClassName = kFrameClass;
    return RegisterClassA(&description) != 0;
  }();
  (void)registered;
}

}  // namespace

ComPtr<IDualChart> NewChart() {
  CoInitialize(nullptr);
  RegisterKit3DClasses();
  ComPtr<IDualChart> chart;
  CoCreateInstance(CLSID_N3dChart, nullptr, CLSCTX_INPROC_SERVER, IID_IDualChart,
                   reinterpret_cast<void**>(&chart));
  return chart;
}

void FillColumns(IDualChart* chart, int rows, int categories, const std::function<double(int x, int z)>& value,
                 bool lighting) {
  // Redraw is held during the filling, so the chart is not painted half filled, and must be
  // switched on again at the end.
  chart->PutEnableRedraw(VARIANT_FALSE);
  chart->GetLightModel()->PutEnableLighting(lighting ? VARIANT_TRUE : VARIANT_FALSE);
  ComPtr<IDualChartLabelCollection> categoryLabels = chart->GetCategoryLabels();
  // Four categories give the labels C0 to C3.
  for (int x = 0; x < categories; ++x) categoryLabels->Add("C" + std::to_string(x), -1);
  ComPtr<IDualChartLabelCollection> seriesLabels = chart->GetSeriesLabels();
  for (int z = 0; z < rows; ++z) seriesLabels->Add("R" + std::to_string(z), -1);
  chart->GetValueLabels()->Add("dummy", -1);
  chart->GetSeriesCollection()->Add(0);
  // The callback gets the category first and the row second; the middle index stays 0 because a
  // single series was added.
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < categories; ++x) chart->GetDataPoint(x, 0, z)->PutValue(value(x, z));
  chart->PutEnableRedraw(VARIANT_TRUE);
}

ChartWindow::ChartWindow(int width, int height) : m_chart(NewChart()), m_width(width), m_height(height) {
  RegisterFrameClass();
  // A plain popup has neither border nor caption, so its client area is the full width by height
  // handed to the control below.
  m_frame = CreateWindowExA(0, kFrameClass, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                            nullptr, nullptr);
  ComPtr<IOleObject> object;
  m_chart->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
  const RECT area{0, 0, width, height};
  object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_frame, &area);
  ComPtr<IOleInPlaceObject> inPlace;
  m_chart->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace));
  // The window is asked for after the activation above, which is what places the control in the
  // frame.
  inPlace->GetWindow(&m_control);
  Pump();
}

ChartWindow::~ChartWindow() {
  ComPtr<IOleObject> object;
  m_chart->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
  // The control is closed while its parent window still exists; destroying the frame first would
  // take the control's window down with it.
  object->Close(OLECLOSE_NOSAVE);
  DestroyWindow(m_frame);
}

void ChartWindow::Pump() const { korvane::DispatchPendingMessages(); }

void ChartWindow::Capture() {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
  // with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, m_width, m_height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  PrintWindow(m_control, memory, 0);
  // GetDIBits requires that the bitmap is not selected into a DC, so it is taken out before the
  // pixels are read.
  SelectObject(memory, old);
  m_pixels = BitmapPixels(memory, bitmap, m_width, m_height);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

std::vector<COLORREF> BitmapPixels(HDC memory, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height asks for rows from the top down, which lets At compute an index as y * width
  // + x.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> bits(static_cast<size_t>(width) * static_cast<size_t>(height));
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS);
  std::vector<COLORREF> pixels(bits.size());
  // The bits hold red in the third byte and COLORREF holds it in the lowest: 0x00DC14A0 becomes
  // RGB(220, 20, 160).
  std::transform(bits.begin(), bits.end(), pixels.begin(),
                 [](uint32_t bgr) { return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF); });
  return pixels;
}

COLORREF ChartWindow::At(int x, int y) const {
  // The check covers the whole picture and not the row: in a capture 400 wide, (400,0) reads pixel
  // (0,1). Before the first Capture any position throws.
  return m_pixels.at(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x));
}

bool ChartWindow::Find(COLORREF color, POINT* where) const {
  // The middle of the pixels of the colour: a point well inside the face.
  long long sx = 0, sy = 0, n = 0;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x)
      if (At(x, y) == color) {
        sx += x;
        sy += y;
        ++n;
      }
  // Without a match the caller's point is left as it was.
  if (n == 0) return false;
  *where = POINT{static_cast<LONG>(sx / n), static_cast<LONG>(sy / n)};
  // The mean of two separate patches can fall between them, so the point counts as found only if
  // it has the colour itself.
  return At(where->x, where->y) == color;
}

int ChartWindow::Count(COLORREF color) const {
  return static_cast<int>(std::count(m_pixels.begin(), m_pixels.end(), color));
}

HRESULT EventSink::QueryInterface(REFIID riid, void** ppv) {
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, DIID_DN3dChartEvents)) {
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  *info = nullptr;
  return E_NOTIMPL;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  HeardEvent event{id, {}, {}};
  // Arguments come right to left.
  for (UINT i = params->cArgs; i-- > 0;) {
    const VARIANT& arg = params->rgvarg[i];
    // Other argument types are passed over without a trace in the event.
    if (arg.vt == VT_I4) {
      event.numbers.push_back(arg.lVal);
    } else if (arg.vt == VT_DISPATCH && arg.pdispVal != nullptr) {
      ComPtr<IDualMouseState> state;
      if (SUCCEEDED(arg.pdispVal->QueryInterface(IID_IDualMouseState, reinterpret_cast<void**>(&state)))) {
        // The numbers are copied during the call, so tests can read them after the mouse state is
        // released. Their order is what tests index by: 0 is the action, 1 and 2 the position.
        event.mouse = {state->GetMouseAction(), state->GetMouseX(),    state->GetMouseY(),
                       state->GetHWND(),        state->GetLeftAlt(),   state->GetRightAlt(),
                       state->GetLeftShift(),   state->GetRightShift(), state->GetLeftControl(),
                       state->GetRightControl(), state->GetAlt(),      state->GetShift(),
                       state->GetControl()};
      }
    }
  }
  heard.push_back(event);
  return S_OK;
}

bool EventSink::Advise(IDualChart* chart) {
  ComPtr<IConnectionPointContainer> container;
  if (FAILED(chart->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
    return false;
  if (FAILED(container->FindConnectionPoint(DIID_DN3dChartEvents, &m_point))) return false;
  // The cookie names this connection and is what Unadvise must hand back.
  return SUCCEEDED(m_point->Advise(static_cast<IDispatch*>(this), &m_cookie));
}

void EventSink::Unadvise() {
  // Returns at once when nothing is connected, so a second call does nothing.
  if (m_point == nullptr) return;
  m_point->Unadvise(m_cookie);
  // Gives back the reference that FindConnectionPoint handed out in Advise.
  m_point->Release();
  m_point = nullptr;
}

}  // namespace kit3d_test
