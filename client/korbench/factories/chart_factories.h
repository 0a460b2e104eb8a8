// The axis factories' base and the column and bar chart factories. A chart
// factory generates a ready-to-edit tree over the chosen query: a rectangle
// graph with an X and a Y axis (built by the axis group's factories), a
// data set over the query, one label bar spanning each category slot, one
// value bar per value column with its colour and formulas, optional value
// labels and, for several value columns, a legend beside the graph in a
// panel. Every formula goes through the factory parser.
#pragma once

#include "client/korbench/factories/graph_factory.h"

class KcGraphNode;
class KcPropertyBag;
class KcPropertyInfo;
class KcPropertyValueEditorCtrl;

// The axis factories of the axis group: one axis node inside a graph.
class KcAxisNodeFactory : public KcShapeNodeFactory {
 public:
  // 18117 for 0.
  explicit KcAxisNodeFactory(UINT resourceId) : KcShapeNodeFactory(resourceId != 0 ? resourceId : 18117) {}
  // Axes are not placed from a palette.
  KcDrawingNode* CreateNode(KcProjectDoc*, KcDrawingLevel*) override { return nullptr; }
  // A new axis taken by the graph (a reference for the caller), or null.
  virtual KcDrawingNode* BuildAxis(KcProjectDoc* document, KcGraphNode* graph) = 0;
  // 0 X, 1 Y, 2 Z; 0 linear, 1 logarithmic, 2 date-time.
  virtual int GetAxisKind() const = 0;
  virtual int GetScaleKind() const = 0;

  // The text of the node's top-level property with the dispatch id (its
  // value's text, else its default's); false without such a property.
  static bool GetNodePropertyText(KcPropertyBag* node, LONG dispId, CString& text);
  // Stores the text through the editor control (an undoable edit) unless
  // the property shows it already, letter case aside; false when there is
  // no such property or the store is refused.
  static bool SetNodeProperty(KcPropertyValueEditorCtrl* control, KcPropertyBag* node, LONG dispId,
                              const CString& text);
};

// The same for the property a description addresses (a group's member).
bool GetNodePropertyTextByInfo(KcPropertyBag* node, KcPropertyInfo* info, CString& text);
bool SetNodePropertyByInfo(KcPropertyValueEditorCtrl* control, KcPropertyBag* node, KcPropertyInfo* info,
                           const CString& text);

// The six axis factories of the axis group: an X (kind 0) or Y (1) axis of
// a linear (0), logarithmic (1) or date-time (2) scale, named and shown in
// the palette by the axis kind (XAxis, YAxis, ZAxis, Axis). A Z axis or any
// other kind builds nothing.
class KcCartesianAxisFactory : public KcAxisNodeFactory {
 public:
  KcCartesianAxisFactory(int axisKind, int scaleKind);
  KcShapeNodeFactory* Clone() const override { return new KcCartesianAxisFactory(*this); }
  // A KcCartesianAxisNode named by the first free number after its default
  // name (among the scene's names when the graph stands in one, else among
  // the graph's children), taken by the graph as an axis.
  KcDrawingNode* BuildAxis(KcProjectDoc* document, KcGraphNode* graph) override;
  int GetAxisKind() const override { return m_axisKind; }
  int GetScaleKind() const override { return m_scaleKind; }

 private:
  int m_axisKind;
  int m_scaleKind;
};

// The column chart; the bar chart lays the same tree on its side.
class KcColumnChartFactory : public KcGraphFactory {
 public:
  KcColumnChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcColumnChartFactory(*this); }
  // Option record 1 (value columns) and 2 (category, labels, stacked).
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  int GetCategory() const override { return ChartCategory; }
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;

 protected:
  explicit KcColumnChartFactory(UINT resourceId) : KcGraphFactory(resourceId) {}
  virtual bool IsBarChart() const { return false; }
};

class KcBarChartFactory : public KcColumnChartFactory {
 public:
  KcBarChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcBarChartFactory(*this); }
  bool CreateOptions(KcGrWizOptionDLP* list) override;

 protected:
  bool IsBarChart() const override { return true; }
};

// The label bar's formula over the value columns: the first alone, further
// ones joined by "+" when stacked, else by "," inside max(); "1.2 * " in
// front unless stacked over several columns.
CString LabelBarFormula(const KcStringDLP& columns, bool stacked);

// A value label's text over the column: the number whole, in groups of
// three digits, from a thousand on either side of 0, else with its
// significant digits (the general format), so that a float column's whole
// numbers show no decimals.
CString ValueLabelFormula(const CString& column);
