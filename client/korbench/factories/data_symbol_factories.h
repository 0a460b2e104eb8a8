// The palette factories of data symbols: each makes a KcDataSymbolNode of
// one glyph kind with the starting values of its kind (slot, width, bar
// value, colours). A symbol other than the marker needs a graph with an X
// and a Y cartesian axis.
#pragma once

#include "client/korbench/factories/shape_node_factory.h"

class KcDataSymbolNode;
class KcGraphNode;

class KcDataSymbolFactory : public KcShapeNodeFactory {
 public:
  using KcShapeNodeFactory::KcShapeNodeFactory;
  virtual bool AcceptsGraph(KcGraphNode* graph) = 0;
};

class KcDiscreteSymbolFactory : public KcDataSymbolFactory {
 public:
  KcDiscreteSymbolFactory(UINT resourceId, int symbolKind)
      : KcDataSymbolFactory(resourceId), m_symbolKind(symbolKind) {}

  KcShapeNodeFactory* Clone() const override { return new KcDiscreteSymbolFactory(*this); }
  // The template's clone as it is; else a new node of the kind named after
  // the factory, given the document and its starting values.
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  // The marker fits every graph; the others want an X and a Y cartesian
  // axis among the graph's axes.
  bool AcceptsGraph(KcGraphNode* graph) override;
  // The starting values of the kind.
  virtual bool InitNode(KcDataSymbolNode* node);
  // A rectangle creation tool: a symbol is placed by dragging its box.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;

  int GetSymbolKind() const { return m_symbolKind; }

 private:
  int m_symbolKind;
};

#define KORVANE_SYMBOL_FACTORY(Class)                                        \
  class Class : public KcDiscreteSymbolFactory {                            \
   public:                                                                  \
    Class();                                                                \
    KcShapeNodeFactory* Clone() const override { return new Class(*this); } \
  };
KORVANE_SYMBOL_FACTORY(KcVertValueBarFactory)
KORVANE_SYMBOL_FACTORY(KcVertLabelBarFactory)
KORVANE_SYMBOL_FACTORY(KcHorzValueBarFactory)
KORVANE_SYMBOL_FACTORY(KcHorzLabelBarFactory)
KORVANE_SYMBOL_FACTORY(KcStockSymbolFactory)
KORVANE_SYMBOL_FACTORY(KcCandleStickFactory)
KORVANE_SYMBOL_FACTORY(KcEventBandFactory)
KORVANE_SYMBOL_FACTORY(KcThresholdBandFactory)
#undef KORVANE_SYMBOL_FACTORY

// The marker: a click places one.
class KcMarkerNodeFactory : public KcDiscreteSymbolFactory {
 public:
  KcMarkerNodeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcMarkerNodeFactory(*this); }
  // A marker creation tool.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;
};
