// Axis nodes: the design models of the axes of the data-bound graphs.
// KcAxisNode is their base: a shape without location or size that walks as
// an axis node and answers the graphs' axis questions (KcGraphAxis).
//
// KcCartesianAxisNode (class 1100) is a free numeric or date-time axis of a
// rectangle graph. It owns the axis factory that the compiled CreateAxis
// statement carries to the run time (name, alignment, location, crossover,
// visibility, scale), and its properties are those of the run-time axis
// the factory describes; the ids differ between the two kinds:
//
//   property                        numeric   date-time
//   scale type (0 linear, 1 log)    1         -
//   visible                         4         3
//   autoscale lower / upper limit   16, 17    20, 21
//   opposite side                   26        30
//   show labels                     27        31
//   length fraction                 19        23
//   label font group                21        24 (major) and 25 (minor)
//
// KcChartAxisNode (class 1101) is an axis element of a chart of the chart
// server, known by its element type (201-205); its properties are those the
// chart server's class object of the type publishes. It compiles only inside
// its chart.
//
// Records: KcAxisNode the shape record, u16 0x0100. KcCartesianAxisNode
// then u16 0x0102 and the factory (16-bit scale type, the factory record);
// 0x0100 held the length fraction as a percentage under 15 (date-time 19),
// 0x0100 and 0x0101 the label font flat on the node. KcChartAxisNode then
// u16 0x0100 and the element type as u32.
#pragma once

#include "client/korbench/nodes/graphs/chart_element_class.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/shape_node.h"

class KcAxisFactory;
class KcAxisScale;

class KcAxisNode : public KcShapeNode, public KcGraphAxis {
 public:
  // Named by the string id, 18117 (the word for axis) for 0.
  explicit KcAxisNode(UINT defaultNameId);
  KcAxisNode(const KcAxisNode& other) = default;

  void Serialize(CArchive& ar) override;

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
  // The axis ids of older records keep their tool-tip actions.
  bool KeepsToolTipActions() const override { return true; }
};

class KcCartesianAxisNode : public KcAxisNode {
 public:
  // An X axis of a linear scale whose scale type property is left unset
  // (the node a record is read into; the record replaces the factory).
  KcCartesianAxisNode();
  // An X (orientation 0) or Y axis of the scale kind: 0 linear and 1
  // logarithmic (numeric), 2 date-time; any other kind shows string 22000
  // and raises the user exception.
  KcCartesianAxisNode(int orientation, int scaleKind, UINT defaultNameId = 0);
  // A clone of the other's factory.
  KcCartesianAxisNode(const KcCartesianAxisNode& other);
  // The other's properties and a clone of its factory.
  KcCartesianAxisNode& operator=(const KcCartesianAxisNode& other);
  ~KcCartesianAxisNode() override;

  void Serialize(CArchive& ar) override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // "numeric" or "date", then "XAxis" or "YAxis".
  CString GetClassName() const override;
  // The factory takes the name without white space.
  void SetName(const CString& name) override;
  KcDrawingNode* Clone() const override { return new KcCartesianAxisNode(*this); }
  // KcStmtCreateAxis of the object name and the factory; false without one.
  bool CreateStatement(KcCompileSceneContext* context) override;

  // The label fonts: group 21 of a numeric axis; on a date-time axis the
  // setters write both groups 24 and 25 and the getters answer a value only
  // when both hold it (else 2).
  bool GetBold(int* state) override;
  bool SetBold(bool on) override;
  bool GetItalic(int* state) override;
  bool SetItalic(bool on) override;
  bool GetUnderline(int* state) override;
  bool SetUnderline(bool on) override;
  int GetFontName(CString* name) override;
  bool SetFontName(const CString& name) override;
  int GetFontSize(double* size) override;
  bool SetFontSize(double size) override;
  int GetTextColor(COLORREF* color) override;
  bool SetTextColor(COLORREF color) override;

  // The graph's questions: X for alignment 0, Y otherwise (and without a
  // factory); never a chart axis.
  int IsYAxis() const override;
  int IsChartAxis() const override { return 0; }
  bool GetAutoLowerLimitState(int* state) override;
  bool GetAutoUpperLimitState(int* state) override;
  bool SetAutoLowerLimit(bool on);
  bool SetAutoUpperLimit(bool on);

  // The graph wizard's setters; false without a factory.
  bool SetAxisVisible(bool on);
  bool SetShowLabels(bool on);
  bool SetOppositeSide(bool on);
  // The share of the graph's length the axis takes (19 or 23).
  bool SetAxisValue(double fraction);

  KcAxisFactory* GetAxisFactory() const { return m_factory; }
  // Takes over the factory's reference; the old one goes.
  void SetAxisFactory(KcAxisFactory* factory);
  // Any non-zero flag makes a Y axis.
  void SetAlignment(int yAxis);
  // The factory's scale, or null.
  KcAxisScale* GetScale() const;
  bool IsDateTime() const;

 private:
  // The property id of the kind: numeric or date-time.
  LONG KindId(LONG numeric, LONG dateTime) const { return IsDateTime() ? dateTime : numeric; }
  bool SetFlag(LONG numeric, LONG dateTime, bool on);
  bool GetAutoState(LONG numeric, LONG dateTime, int* state);
  // The label font groups of the kind: one or two.
  int FontGroups(LONG* groups) const;
  int GetFontFlag(LONG member);
  bool SetFontBoolean(LONG member, bool on);
  bool SetFontNumber(LONG member, double number);

  KcAxisFactory* m_factory = nullptr;
};

class KcChartAxisNode : public KcAxisNode {
 public:
  // 201 X, 202 Y, 203 Z, 204 X label and 205 Y label axis.
  explicit KcChartAxisNode(int elementType = 201);
  KcChartAxisNode(const KcChartAxisNode& other) = default;
  // The other's properties and element type; the class object is shared.
  KcChartAxisNode& operator=(const KcChartAxisNode& other);

  // Takes an element type: the default name of the type (renaming when
  // asked); other values store nothing.
  void SetDefaultNameId(UINT elementType, bool rename) override;
  void Serialize(CArchive& ar) override;
  // The class object's properties; false without one.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  KcDrawingNode* Clone() const override { return new KcChartAxisNode(*this); }
  // KcStmtCreateChartAxis of the object name and the element type.
  bool CreateStatement(KcCompileSceneContext* context) override;

  // Y for the Y and Y label axes; a chart axis has no autoscale flags.
  int IsYAxis() const override;
  int IsChartAxis() const override { return 1; }
  bool GetAutoLowerLimitState(int*) override { return false; }
  bool GetAutoUpperLimitState(int*) override { return false; }

  int GetElementType() const { return m_class.GetElementType(); }

 private:
  KcChartElementClass m_class;
};
