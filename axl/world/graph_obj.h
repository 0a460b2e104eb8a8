// Graph objects: the composite glyphs that lay data out, with the glyph
// that marks their plot area (the boundary), their axes and their locators.
// A creation statement makes one and enters it in the context's graph
// dictionary; InitGraph makes it the active graph; CompleteGraph hands it
// the data sets made in between.
#pragma once

#include "axl/world/data_obj.h"
#include "datapak/ptr_list.h"
#include "datapak/string_hash_dictionary.h"
#include "gpk/axes/axis_obj.h"
#include "gpk/axes/locator.h"
#include "gpk/objects/composite_obj.h"

class KcAxlContext;
class KcDisplayMgr;
class KcDrawingLocator;

class KcGraphObj : public KcCompositeObj {
 public:
  const CString& GetName() const { return GetGlyphName(); }

  // Takes the context's display manager and becomes its active graph.
  virtual bool InitContext(KcAxlContext* ctx);
  // Tells each data set that the graph is complete. True.
  virtual bool CompleteGraph();
  // Keeps a reference to each data set of the list.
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
  // The centre of the plot area in world units.
  void GetPlotCenter(KcWPoint& center) const { center = m_plotCenter; }
  // A world box in the graph's drawing coordinates: relative to the plot
  // centre, where the data sets place their rows.
  void WorldToGraphDrawing(const KcWBox& world, KcWBox& drawing) const;
  // A data set placed or updated rows.
  virtual void OnDataProcessed(KcDataObj*) {}

  // The plot area in world units, as UpdateWorldPlotArea last made it;
  // empty before.
  const KcWBox& GetWorldPlotArea() const { return m_worldPlotArea; }

  KcGraphicObj* GetBoundary() const { return m_boundary; }
  const TRefPtrList<KcAxisObj>* GetAxes() const { return m_axes; }
  const KcDataObjDLP& GetDataSets() const { return m_dataSets; }
  KcDisplayMgr* GetDisplayMgr() const { return m_displayMgr; }

 protected:
  void SetPlotCenter(const KcWPoint& center) { m_plotCenter = center; }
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
  KcDisplayMgr* m_displayMgr = nullptr;
  KcGraphicObj* m_boundary;
  TRefPtrList<KcAxisObj>* m_axes;
  KcDataObjDLP m_dataSets;
  KcWPoint m_plotCenter{0, 0};
  KcWBox m_worldPlotArea;
};

// A graph laid out in a rectangle between its axes.
class KcRectGraphObj : public KcGraphObj {
 public:
  // Adopts the object list, the axis list and the locators.
  KcRectGraphObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* objects, KcGraphicObj* boundary,
                 TRefPtrList<KcAxisObj>* axes, const KcLocatorDLP* locators);

  // Also lays each axis out over the boundary: the plot area is the
  // boundary's box.
  bool InitContext(KcAxlContext* ctx) override;

  const KcLocatorDLP& GetLocators() const { return m_locators; }
  int GetLocators(int type, KcLocatorDLP* list) const override;

 protected:
  ~KcRectGraphObj() override = default;

 private:
  KcLocatorDLP m_locators;
};

class KcDrawingLocator;

// A graph laid out by a drawing locator: the locator's graphic object is its
// one child, which draws, moves and hit-tests the rows' objects.
class KcLocatorGraphObj : public KcGraphObj {
 public:
  // Holds a reference to the locator (which may be null).
  KcLocatorGraphObj(KcGraphicCanvas* canvas, KcDrawingLocator* locator);

  KcDrawingLocator* GetDrawingLocator() const override { return m_locator; }
  int GetLocators(int type, KcLocatorDLP* list) const override;

 protected:
  ~KcLocatorGraphObj() override;

 private:
  KcDrawingLocator* m_locator;
};

// Graphs in order, without references.
class KcGraphObjDLP : public TPtrList<KcGraphObj> {};
// Graphs by upper-cased name, one reference each.
class KcGraphObjHDP : public TRefStringHashDictionary<KcGraphObj> {};
