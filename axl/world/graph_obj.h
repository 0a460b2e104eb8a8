// Graph objects: the composite glyphs that lay data out, with the glyph
// that marks their plot area (the boundary), their axes and their locators.
// A creation statement makes one and enters it in the context's graph
// dictionary; InitGraph makes it the active graph; CompleteGraph hands it
// the data sets made in between.
#pragma once

#include "axl/world/data_obj.h"
#include "axl/world/row_label_layout.h"
#include "datapak/ptr_list.h"
#include "datapak/string_hash_dictionary.h"
#include "gpk/axes/axis_obj.h"
#include "gpk/axes/locator.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/float_field.h"
#include "gpk/props/point_field.h"

class KcAxlContext;
class KcDisplayMgr;
class KcDrawingLocator;

class KcGraphObj : public KcCompositeObj {
 public:
  const CString& GetName() const { return GetGlyphName(); }

  // The first data set of exactly that name (case counts), or null.
  KcDataObj* GetDataSet(const CString& name) const;
  // Appends the data set with a reference; the graph becomes its parent.
  void AddDataSet(KcDataObj* dataSet);
  // The data set loses its parent and, when listed, its reference.
  void RemoveDataSet(KcDataObj* dataSet);
  const KcDataObjDLP* GetDataSetList() const { return &m_dataSets; }
  // The locator of the two names joined, when it is an axis locator.
  KcLocator* GetAxisLocator(const CString& first, const CString& second) const;
  // The location (centre of the plot area, drawing units) and its size;
  // (0, 0) while no location was set.
  bool HasLocation() const { return m_locationSet; }
  KcWPoint GetLocation() const { return m_locationSet ? *m_location.GetValue() : KcWPoint(0, 0); }
  double GetPlotAreaWidthValue() const { return m_plotAreaWidth.GetValue(); }
  double GetPlotAreaHeightValue() const { return m_plotAreaHeight.GetValue(); }

  // Takes the context's display manager and becomes its active graph.
  virtual bool InitContext(KcAxlContext* ctx);
  // Tells each data set that the graph is complete. True.
  virtual bool CompleteGraph();
  // Keeps a reference to each data set of the list that it does not list
  // yet.
  void SetDataSets(const KcDataObjDLP* dataSets);

  // What the data sets ask of their graph.
  // The locator that lays the rows out itself; null here.
  virtual KcDrawingLocator* GetDrawingLocator() const { return nullptr; }
  // Appends the graph's locators of the type (every type for -1), each with
  // a reference; their number.
  virtual int GetLocators(int type, KcLocatorDLP* list) const;
  // The locator listed under the key (its token name, without regard to
  // case), or null; no reference is added.
  virtual KcLocator* GetLocator(const CString& key) const;
  // The centre of the plot area in drawing units: the location, (0, 0)
  // while none was set. A data set places its rows around it, so a graph
  // located away from the origin (a cell of a panel, a graph dropped
  // anywhere) draws its rows on its own plot area.
  virtual void GetPlotCenter(KcWPoint& center) const { center = GetLocation(); }
  // A world box in the graph's drawing coordinates: the box itself.
  void WorldToGraphDrawing(const KcWBox& world, KcWBox& drawing) const { drawing = world; }
  // A data set placed or updated rows.
  virtual void OnDataProcessed(KcDataObj*) {}
  // The links and the children, then every visible data set over them;
  // the data sets' boxes extend the children's, which becomes the hit-test
  // area.
  void PerformDraw(KcDrawContext* context) override;
  // The children, then (for a visitor that wants them, with the graph on
  // its glyph stack) the data sets, front to back when forwards; the other
  // way round when backwards.
  using KcCompositeObj::Traverse;
  bool Traverse(KcGlyphVisitor* visitor) override;
  // A deep test of a graph with data sets: -1 before it was drawn, 0
  // outside its area, HitChild on a selectable data set's object; else the
  // children decide.
  int HitTest(const KcSPoint& point, int deep) override;
  // The children, the locators' plot areas and the data sets' rows move
  // together.
  void Move(const KcWPoint* offset) override;
  // The children's box, extended by the box of every data set that has
  // one, so that the rows placed since the last paint count; 0 when the
  // graph is hidden or ignored or neither gives a box, else 1.
  int UpdateCompositeBox() override;

  // The plot area in world units, as UpdateWorldPlotArea last made it;
  // empty before.
  const KcWBox& GetWorldPlotArea() const { return m_worldPlotArea; }

  KcGraphicObj* GetBoundary() const { return m_boundary; }
  const TRefPtrList<KcAxisObj>* GetAxes() const { return m_axes; }
  const KcDataObjDLP& GetDataSets() const { return m_dataSets; }
  KcDisplayMgr* GetDisplayMgr() const { return m_displayMgr; }

 protected:
  // Store the values; a negative size is stored as 0. True.
  bool SetLocation(KcPropertyContext* context, const KcWPoint& point);
  bool SetPlotAreaWidth(KcPropertyContext* context, const KcDimension& width);
  bool SetPlotAreaHeight(KcPropertyContext* context, const KcDimension& height);
  // The property settings both graphs share: the value of the wrong type is
  // reported and refused.
  bool SetLocationProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                           KcFieldVariant& value);
  bool SetVisibleProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                          KcFieldVariant& value);
  bool SetToolTipProperty(KcPropertyContext* context, const CString& identifier, LONG dispId,
                          KcFieldVariant& value);
  // The world plot area from the location and the size, when a location
  // was set.
  void UpdateWorldPlotArea(KcPropertyContext* context);
  // When a block of property settings completes: the plot area centred on
  // the location (drawing units, inches) with the width and height, each
  // corner converted to world units through the context, becomes the world
  // plot area, the bounding box and its centre. Nothing without a location.
  void UpdateWorldPlotArea(KcPropertyContext* context, const KcWPoint* location, double width, double height);
  // The world plot area moves with the graph.
  void OffsetWorldPlotArea(const KcWPoint* offset) { m_worldPlotArea.Offset(offset); }
  // Adopts the child list and the axis list; holds a reference to the
  // boundary.
  KcGraphObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* children, KcGraphicObj* boundary,
             TRefPtrList<KcAxisObj>* axes);
  ~KcGraphObj() override;

 private:
  // The data set's box (made anew) into the graph's: the first box
  // counted replaces it, later ones extend it.
  void IncludeDataSetBox(KcDataObj* dataSet, bool& counted);
  KcDisplayMgr* m_displayMgr = nullptr;
  KcGraphicObj* m_boundary;
  TRefPtrList<KcAxisObj>* m_axes;
  KcDataObjDLP m_dataSets;
  KcWBox m_worldPlotArea;
  KcSFVec2 m_location;
  bool m_locationSet = false;
  KcSFFloat m_plotAreaWidth{0.0};
  KcSFFloat m_plotAreaHeight{0.0};
};

// A graph laid out in a rectangle between its axes.
class KcRectGraphObj : public KcGraphObj {
 public:
  enum : LONG {
    LocationDispId = 1,
    PlotAreaWidthDispId = 2,
    PlotAreaHeightDispId = 3,
    BoundaryDispId = 4,
    VisibleDispId = 5,
    ToolTipDispId = 6,
  };

  // The studio's descriptions: location, plot area width (4) and height
  // (3), boundary, tool-tip text, visible.
  static void GetPropertySet(KcPropertyInfoDLP* list);

  // Adopts the object list, the axis list and the locators; the plot area
  // is 4 by 3.
  KcRectGraphObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* objects, KcGraphicObj* boundary,
                 TRefPtrList<KcAxisObj>* axes, const KcLocatorDLP* locators);

  // Lays each axis out over the plot area: the graph's location and size
  // when a location was set (the boundary takes them too), else the
  // boundary's box. The X axes share the width from left to right and the Y
  // axes the height from the top down, each by its length fraction over the
  // sum of its direction's, neighbours alternating their stagger side.
  bool InitContext(KcAxlContext* ctx) override;
  // Each axis scale autoscales to the data placed so far; when a limit
  // changed, the canvas is refreshed (for a visible axis) and every data set
  // places its objects on the new scales (once its waiting rows are placed,
  // or sooner as its placed rows grow: see KcDataSetObj::OnAxisScaleChange).
  // Then the rows' texts thin out where they would overlap
  // (row_label_layout.h).
  void OnDataProcessed(KcDataObj* dataObject) override;
  const KcRowLabelLayout& GetRowLabelLayout() const { return m_labelLayout; }
  // The data sets draw clipped to the boundary.
  bool IsDataClipped() const { return GetBoundary() != nullptr; }
  // Without children nothing; else the children, then the data sets (with
  // a boundary, the device clipped to the boundary's screen box). The box
  // becomes the children's extended by the world plot area, and the
  // hit-test area its screen box.
  void PerformDraw(KcDrawContext* context) override;
  // 0 when not visible, ignored or without children; else the box as in
  // drawing, with the children's boxes recomputed first, and 1.
  int UpdateCompositeBox() override;
  // The graph's move, and the world plot area with it.
  void Move(const KcWPoint* offset) override;
  void GetPlotArea(KcWBox& box) const { box = GetWorldPlotArea(); }

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;

  const KcLocatorDLP& GetLocators() const { return m_locators; }
  int GetLocators(int type, KcLocatorDLP* list) const override;
  // Looks in the graph's own list, without copying it: every row's
  // statements ask.
  KcLocator* GetLocator(const CString& key) const override;

 protected:
  ~KcRectGraphObj() override = default;

 private:
  // The box from the children's current boxes and the world plot area;
  // false when neither gives one.
  bool ComputeGraphBox();
  // The rows' texts thinned where they would overlap or be cut.
  void UpdateRowLabels();
  KcLocatorDLP m_locators;
  KcRowLabelLayout m_labelLayout;
};

class KcDrawingLocator;

// A graph laid out by a drawing locator. It has no children: its data set
// shows the locator among its own objects, and the locator draws, moves and
// hit-tests the rows' objects, so the graph reaches them through its data
// sets.
class KcLocatorGraphObj : public KcGraphObj {
 public:
  enum : LONG {
    LocationDispId = 1,
    LocatorDispId = 2,
    PlotAreaWidthDispId = 3,
    PlotAreaHeightDispId = 4,
    PlotAreaRadiusDispId = 5,
    VisibleDispId = 6,
    ToolTipDispId = 7,
  };

  // The studio's descriptions: location, locator (a group without
  // members), plot area width (3), height (3) and radius (1.5), tool-tip
  // text, visible.
  static void GetPropertySet(KcPropertyInfoDLP* list);

  // Holds a reference to the locator (which may be null); no children, and
  // the plot area is 3 by 3.
  KcLocatorGraphObj(KcGraphicCanvas* canvas, KcDrawingLocator* locator);

  // Width and height both twice the radius.
  bool SetPlotAreaRadius(KcPropertyContext* context, double radius);
  // Width and height start at 0 in every block, so that only the sizes the
  // block sets stand.
  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // The sizes only as far as the locator declares them (GetPlotAreaFlags);
  // the radius is half the width.
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;

  KcDrawingLocator* GetDrawingLocator() const override { return m_locator; }
  int GetLocators(int type, KcLocatorDLP* list) const override;
  // A data set placed or updated rows: the locator arranges its items
  // (a tree stands at the top of the plot area, a matrix on its grid), and
  // a graph that is shown asks its host to redraw the canvas.
  void OnDataProcessed(KcDataObj* dataObject) override;
  // A shallow test never hits the graph itself; a deep one is the graph's,
  // through its data sets and the locator to the rows' objects.
  int HitTest(const KcSPoint& point, int deep) override;

 protected:
  ~KcLocatorGraphObj() override;

 private:
  KcDrawingLocator* m_locator;
};

// Graphs in order, without references.
class KcGraphObjDLP : public TPtrList<KcGraphObj> {};
// Graphs by upper-cased name, one reference each.
class KcGraphObjHDP : public TRefStringHashDictionary<KcGraphObj> {};
