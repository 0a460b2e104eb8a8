// What the kit's tests share: a chart made and filled as the column chart
// fills one, a frame window with the chart active in it, a sink that keeps
// the chart's events, a picture's pixels and finding a colour in them.
#pragma once

#include <functional>
#include <vector>

#include "kit3d/kit3d_interfaces.h"
#include "platform/ole/com_ptr.h"

namespace kit3d_test {

using korvane::ole::ComPtr;

ComPtr<IDualChart> NewChart();

// Categories "C0".., series labels "R0".., one bar series, the value of
// DataPoint(x, 0, z) from the function; lighting as asked.
void FillColumns(IDualChart* chart, int rows, int categories, const std::function<double(int x, int z)>& value,
                 bool lighting = true);

// The pixels of a memory picture of the size, top row first.
std::vector<COLORREF> BitmapPixels(HDC memory, HBITMAP bitmap, int width, int height);

// A frame window of the size with a chart active in place over all of it.
class ChartWindow {
 public:
  ChartWindow(int width, int height);
  ChartWindow(const ChartWindow&) = delete;
  ChartWindow& operator=(const ChartWindow&) = delete;
  ~ChartWindow();

  IDualChart* Chart() const { return m_chart.Get(); }
  HWND Control() const { return m_control; }
  // Handles what waits (paints included).
  void Pump() const;
  // The control's window as it shows now, into a memory picture whose pixels
  // At reads.
  void Capture();
  COLORREF At(int x, int y) const;
  // A pixel of the colour in the last capture; false when there is none.
  bool Find(COLORREF color, POINT* where) const;
  int Count(COLORREF color) const;

 private:
  HWND m_frame = nullptr;
  HWND m_control = nullptr;
  ComPtr<IDualChart> m_chart;
  int m_width;
  int m_height;
  std::vector<COLORREF> m_pixels;
};

// An event heard by the sink: its id and its arguments left to right, the
// numbers as numbers and the mouse state's thirteen values.
struct HeardEvent {
  DISPID id;
  std::vector<LONG> numbers;
  std::vector<LONG> mouse;  // action, x, y, window, then the nine keys as -1/0
};

class EventSink final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

  // Advises the chart's event point; Unadvise before the sink goes.
  bool Advise(IDualChart* chart);
  void Unadvise();

  std::vector<HeardEvent> heard;

 private:
  ULONG m_refs = 1;
  IConnectionPoint* m_point = nullptr;
  DWORD m_cookie = 0;
};

}  // namespace kit3d_test
