// The Korvane 3D kit's chart control (class N3dChart): a windowed control
// that a container creates by class id, activates in place as a child
// window and drives through IDualChart and its sub-objects (chart_parts.h).
//
// - It keeps one model (chart_model.h) and draws it (chart_drawing.h) when
//   its window paints, when a container draws it through IViewObject2 and
//   when it is asked for its Picture. While EnableRedraw is FALSE a change
//   does not repaint the window; setting it TRUE again does.
// - Its state travels through IPersistStreamInit (state_format.h), and
//   through IPersistStorage as the same bytes in the storage's stream
//   "Contents"; a state that is refused leaves the model as it was.
// - It names the kit's View page (ISpecifyPropertyPages, view_page.h).
// - The mouse, by the event manager's MouseMode: 1 track ball (a drag turns
//   the view: rotation with x, elevation with y, a degree a pixel), 2 zoom
//   (a drag up zooms in, a per cent a pixel), 3 offset (a drag moves the
//   picture), 4 events. In event mode each mouse action whose response is 2
//   (left click, left double click, right click, right double click, move)
//   fires the event of the part under the mouse to the sinks of
//   DIID_DN3dChartEvents, with a mouse-state object: 52 DataMouse with the
//   point's indexes, 53 ChartWallMouse, 51 LabelMouse, 56 AxisMouse, 54
//   LegendDataMouse (row, column 0), 55 LegendMouse, else 50
//   BackgroundMouse. Events are held back while frozen (IOleControl).
// - The text objects' Font members hand out standard font objects, one per
//   text while the model lasts; a change made through one goes into the
//   model (and the transcript) when the font object reports it.
//
// All calls are made on the thread that made the control.
#pragma once

#include <atomic>
#include <string>

#include "kit3d/chart_drawing.h"
#include "kit3d/chart_model.h"
#include "kit3d/chart_parts.h"
#include "kit3d/kit3d_interfaces.h"
#include "kit3d/text_fonts.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/control.h"
#include "platform/ole/property_frame.h"
#include "platform/ole/storage.h"

namespace korvane::ole {
class DispatchTable;
}

namespace korvane::kit3d {

class ChartControl final : public IDualChart,
                           public IOleObject,
                           public IOleInPlaceObject,
                           public IViewObject2,
                           public IPersistStreamInit,
                           public IPersistStorage,
                           public IOleControl,
                           public IProvideClassInfo2,
                           public ISpecifyPropertyPages,
                           public PartOwner {
 public:
  static HRESULT Create(REFIID riid, void** ppv);

  // IUnknown.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;

  // IDispatch (IDualChart's members by id and name).
  HRESULT GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                 VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

  // IDualChart.
  HRESULT get_EnableRedraw(VARIANT_BOOL* value) override;
  HRESULT put_EnableRedraw(VARIANT_BOOL value) override;
  HRESULT get_Axis(LONG index, IDualAxis** value) override;
  HRESULT get_SeriesCollection(IDualSeriesCollection** value) override;
  HRESULT get_CategoryLabels(IDualChartLabelCollection** value) override;
  HRESULT get_ValueLabels(IDualChartLabelCollection** value) override;
  HRESULT get_SeriesLabels(IDualChartLabelCollection** value) override;
  HRESULT get_DataPoint(LONG x, LONG y, LONG z, IDualDataPoint** point) override;
  HRESULT get_Wall(LONG index, IDualChartWall** value) override;
  HRESULT get_View3D(IDual3DView** value) override;
  HRESULT get_Background(IDualBackground** value) override;
  HRESULT get_LightSources(IDualLightSourceCollection** value) override;
  HRESULT get_LightModel(IDualLightModel** value) override;
  HRESULT get_EventManager(IDualEventManager** value) override;
  HRESULT get_Legend(IDualChartLegend** value) override;
  HRESULT get_Picture(IPictureDisp** value) override;
  HRESULT get_Options(IDualChartOptions** value) override;
  HRESULT get_Ratio(FLOAT* value) override;
  HRESULT put_Ratio(FLOAT value) override;
  HRESULT get_Proportion(FLOAT* value) override;
  HRESULT put_Proportion(FLOAT value) override;

  // IOleObject.
  HRESULT SetClientSite(IOleClientSite* pClientSite) override;
  HRESULT GetClientSite(IOleClientSite** ppClientSite) override;
  HRESULT Close(DWORD dwSaveOption) override;
  HRESULT DoVerb(LONG iVerb, IOleClientSite* pActiveSite, HWND hwndParent, LPCRECT lprcPosRect) override;
  HRESULT GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) override;
  HRESULT SetExtent(DWORD dwDrawAspect, SIZE* psizel) override;
  HRESULT GetExtent(DWORD dwDrawAspect, SIZE* psizel) override;

  // IOleInPlaceObject.
  HRESULT GetWindow(HWND* phwnd) override;
  HRESULT InPlaceDeactivate() override;
  HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;

  // IViewObject2.
  HRESULT Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, void* ptd, HDC hdcTargetDev, HDC hdcDraw,
               LPCRECT lprcBounds, LPCRECT lprcWBounds) override;
  HRESULT GetExtent(DWORD dwDrawAspect, LONG lindex, void* ptd, SIZE* lpsizel) override;

  // IPersistStreamInit.
  HRESULT GetClassID(CLSID* pClassID) override;
  HRESULT IsDirty() override;
  HRESULT Load(LPSTREAM pStm) override;
  HRESULT Save(LPSTREAM pStm, BOOL fClearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) override;
  HRESULT InitNew() override;

  // IPersistStorage: the state in the stream "Contents".
  HRESULT InitNew(IStorage* pStg) override;
  HRESULT Load(IStorage* pStg) override;
  HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) override;
  HRESULT SaveCompleted(IStorage* pStgNew) override;
  HRESULT HandsOffStorage() override;

  // IOleControl.
  HRESULT GetControlInfo(CONTROLINFO* pCI) override;
  HRESULT OnAmbientPropertyChange(DISPID dispID) override;
  HRESULT FreezeEvents(BOOL bFreeze) override;

  // IProvideClassInfo2.
  HRESULT GetClassInfo(ITypeInfo** ppTI) override;
  HRESULT GetGUID(DWORD dwGuidKind, GUID* pGUID) override;

  // ISpecifyPropertyPages: the View page.
  HRESULT GetPages(CAUUID* pPages) override;

  // For the parts: the model; a change of it (the state becomes dirty and
  // the window repaints unless redraw is held); the font object of a text.
  ChartModel& Model() override { return m_model; }
  void Changed() override;
  HRESULT FontOf(const std::string& path, const Finder<TextStyle>& find, IFontDisp** font) override;

  // The window's procedure.
  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  ChartControl();
  ~ChartControl();

  static const korvane::ole::DispatchTable& Table();
  // The state's bytes into the model; STG_E_READFAULT leaves it.
  HRESULT LoadBytes(const uint8_t* data, size_t size);
  void Repaint();
  // The drawing of the window's client area, made again when the model
  // changed since.
  const ChartDrawing& WindowDrawing();
  void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
  void Drag(POINT from, POINT to);
  void FireMouseEvent(int action, POINT point, WPARAM keys);
  // Ratio and Proportion: a share of the plot's shape.
  HRESULT GetShape(const char* name, float ChartModel::*field, FLOAT* value);
  HRESULT PutShape(const char* name, float ChartModel::*field, FLOAT value);

  std::atomic<ULONG> m_refs{1};
  ChartModel m_model;
  bool m_redraw = true;
  bool m_dirty = false;
  korvane::ole::ConnectionPoint m_events;
  korvane::ole::ConnectionPointContainer m_container;
  IOleClientSite* m_clientSite = nullptr;
  HWND m_window = nullptr;
  SIZE m_extent = {10583, 7938};  // 400 by 300 pixels
  int m_frozen = 0;
  TextFonts m_fonts{this};
  // The window's drawing and whether the model changed after it.
  ChartDrawing m_drawing;
  bool m_drawingStale = true;
  bool m_dragging = false;
  POINT m_dragFrom{0, 0};
};

}  // namespace korvane::kit3d
