// Two-dimensional charts drawn by the chart server. The chart object is the
// graph that owns a chart element and draws it; the axis, series and point
// objects are composite glyphs that each stand for one element of the chart
// and pass their properties to it; the chart data object is the data object
// that makes, per query row, a point glyph under one series glyph.
#pragma once

#include "axl/world/data_obj.h"
#include "axl/world/graph_obj.h"
#include "axl/world/row_context.h"
#include "gpk/objects/composite_obj.h"
#include "platform/afx/sync_objects.h"

class KcAxisElem;
class KcChartDataObj;
class KcChartElem;
class KcDataElem;
class KcElement;
class KcPointElem;
class KcSeriesElem;

// Passes a glyph's property operations to a chart element; false or null
// without one. The chart glyphs share these bodies.
class KcChartElemProperties {
 public:
  static void Begin(KcElement* element, KcPropertyContext* context);
  static bool Set(KcElement* element, KcPropertyContext* context, const CString& identifier, LONG dispId,
                  KcFieldVariant& value);
  static void Complete(KcElement* element, KcPropertyContext* context);
  static bool Get(KcElement* element, LONG dispId, KcFieldVariant& value);
  static KcPropertyTarget* Interface(KcElement* element, LONG dispId);
};

// A composite glyph standing for one chart element, held with a reference.
template <class Element>
class TChartElemObj : public KcCompositeObj {
 public:
  TChartElemObj(KcGraphicCanvas* canvas, Element* element);

  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;

 protected:
  ~TChartElemObj() override;
  Element* GetElement() const { return m_element; }

 private:
  Element* m_element;
};

class KcChartAxisObj : public TChartElemObj<KcAxisElem> {
 public:
  using TChartElemObj::TChartElemObj;
  KcAxisElem* GetAxisElem() const { return GetElement(); }
};

class KcChartSeriesObj : public TChartElemObj<KcSeriesElem> {
 public:
  using TChartElemObj::TChartElemObj;
  KcSeriesElem* GetSeriesElem() const { return GetElement(); }
};

class KcChartPointObj : public TChartElemObj<KcPointElem> {
 public:
  using TChartElemObj::TChartElemObj;
  KcPointElem* GetPointElem() const { return GetElement(); }
};

class KcChartObj : public KcGraphObj {
 public:
  // Holds a reference to the chart element.
  KcChartObj(KcGraphicCanvas* canvas, KcChartElem* chart);

  KcChartElem* GetChartElem() const { return m_chart; }
  // Each joins with a reference.
  void AddChartDataObj(KcChartDataObj* dataObject);
  void AddChartAxisObj(KcChartAxisObj* axis);
  const TRefPtrList<KcChartDataObj>& GetChartDataObjs() const { return m_dataObjects; }
  const TRefPtrList<KcChartAxisObj>& GetChartAxisObjs() const { return m_axes; }

  // Tells every chart data object that the chart is complete. True.
  bool CompleteGraph() override;
  // The bounding box becomes the world plot area and the chart element
  // draws the whole chart into it.
  void PerformDraw(KcDrawContext* context) override;
  // The glyph, its children and the world plot area move together.
  void Move(const KcWPoint* offset) override;
  // The children's box extended by the world plot area, or the plot area
  // alone without children.
  int UpdateCompositeBox() override;
  // The chart's centre, width and height (inches): the element's first three
  // properties. False without a centre.
  bool GetPlotLocation(KcWPoint& center) const;
  double GetPlotAreaWidth() const;
  double GetPlotAreaHeight() const;

  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Updates the world plot area from the context, then the element.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;

 protected:
  ~KcChartObj() override;

 private:
  KcChartElem* m_chart;
  TRefPtrList<KcChartDataObj> m_dataObjects;
  TRefPtrList<KcChartAxisObj> m_axes;
};

class KcChartDataObj : public KcDataObj {
 public:
  // Holds a reference to the data element and the point method; the series
  // method is the create method.
  KcChartDataObj(const CString& name, KcGraphicCanvas* canvas, KcChartObj* chart, KcDataElem* dataElem,
                 KcQueryObj* query, KcCGMethod* seriesMethod, KcCGMethod* pointMethod,
                 const KcEventMethodDLP* eventMethods);

  KcDataElem* GetDataElem() const { return m_dataElem; }
  KcCGMethod* GetSeriesDrawMethod() const { return GetCreateMethod(); }
  KcCGMethod* GetPointDrawMethod() const { return m_pointMethod; }
  KcChartObj* GetChart() const { return m_chart; }
  int GetItemsShown() const { return m_itemsShown; }

  // The chart is complete: incremental delivery the first time, then the
  // request when visible.
  void OnCompleteGraph();
  // The chart element draws the points: nothing to draw here.
  virtual void Draw(KcDrawContext*) {}
  // No further points are made.
  virtual void DetachFromGraph();

  bool IsVisible() override { return Visible(); }
  bool DataOverlapsViewArea() override { return true; }
  bool WantIncrementalDataUpdates(int*) override { return false; }
  void OnDataReceived(KcCellset*, bool, bool) override {}
  void OnDataReceived(KcRowDLP* rows, bool report, bool final) override;
  void ClearPendingRows() override;
  // Makes a point glyph per pending row under the series glyph.
  bool ProcessPendingRows() override;
  void ClearCompletedRows() override;
  void ClearChildItems() override {}
  bool RequestData() override;
  bool BringToFront(KcBoundedObj*, KcGlyph*) override { return false; }

  void ExecuteMethod(const CString&, KcEventMethod*, KcAxlContext*) override {}
  bool OnEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KcEventInfo*) override { return false; }
  bool HasClickableEventMethod(KcGlyph*) override { return false; }
  KcAxlContext* CreateAxlContext() override;
  KcAxlContext* CreateEventContext(KcRowContext* row, KcEventInfo* info) override;
  void UpdateObjectProperties() override;
  int UpdateCompositeBox() override { return 0; }
  void SetVisible(bool visible, bool recurse) override;
  void OnCameraChange(KcViewerState* state) override;

  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;

 protected:
  ~KcChartDataObj() override;

 private:
  bool m_incrementalSet = false;
  KcChartObj* m_chart;
  KcDataElem* m_dataElem;
  KcRowContextDLP m_completedRows;
  bool m_updatePending = false;
  int m_itemsShown = 0;
  KcCGMethod* m_pointMethod;
  CCriticalSection m_rowsLock;
  KcRowContextDLP m_pendingRows;
  int m_incrementalCount = 0;
};
