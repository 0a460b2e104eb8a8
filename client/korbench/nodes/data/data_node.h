// KcDataNode: the base of the data-bound nodes of a scene, designed once and
// repeated at run time for the rows of a query. It owns a data link (the
// query link that names the query and holds its parameter values) and a
// template, a private scene (KcDrawing) whose levels hold the nodes drawn
// for one row; the template is renamed with the node. Walks enter the node
// (VisitDataNode), its link (for mode-1 visitors) and then its template.
// The query's name shows as the node's "Query" property (-3); editing it
// binds the query that the node's formulas read, or the typed name.
//
// KcDataSetNode (class 1200) repeats its template once per row (a plain
// data set) or builds one chart series and its points from the rows;
// graphs call it when their axes go or are renamed. KcDataFormNode (class
// 1201) fills one form from the current row; in design mode it draws a
// mock-up of the form.
//
// Records (after the shape record): KcDataNode u16 0x0100, the link with
// its class record, the template as a class-numbered scene entry (a node
// without a link stores an empty query link, so that its record reads);
// KcDataSetNode u16 0x0101, u8 plain, i32 element type (0x0100: plain,
// type 0); KcDataFormNode u16 0x0100.
#pragma once

#include "client/korbench/nodes/graphs/chart_element_class.h"
#include "client/korbench/nodes/shape_node.h"

class KcDataLinkNode;
class KcElementCls;
class KcQuery;

class KcDataNode : public KcShapeNode {
 public:
  // The template is a new scene of the node's name with one empty level.
  explicit KcDataNode(UINT defaultNameId, KcDataLinkNode* link = nullptr);
  // Clones of the other's template and link.
  KcDataNode(const KcDataNode& other);
  ~KcDataNode() override;

  // Pushes itself, visits itself as a data node and, when that answered
  // true, lets the link (mode-1 visitors) and the template accept the
  // visitor; pops itself.
  bool Accept(KcDrawingVisitor* visitor) override;
  void Serialize(CArchive& ar) override;
  // After the node's own handling, the "Query" property (-3) rebinds the
  // link.
  void OnPropertyChanged(KcProperty* property) override;
  void SetDocument(KcProjectDoc* document) override;
  void SetOwner(KcPropertyBag* owner) override;
  // The template by its name (case ignored), else the link, or null.
  KcPropertyBag* FindChild(const CString& name) const override;
  // The node's interfaces, then the link's (its query parameters) under
  // the same name.
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;
  // The name, then "Query" (-3, a constant string, the query's name).
  bool AddOwnPropertyInfos(KcPropertyInfoDLP* infos) override;
  bool AcceptsContent(UINT kind) const override { return kind == 1043; }
  // The template takes the name too.
  void SetName(const CString& name) override;
  bool CreateStatement(KcCompileSceneContext*) override { return false; }

  KcDrawing* GetTemplate() const { return m_template; }
  KcDataLinkNode* GetDataLink() const { return m_dataLink; }
  // Takes a reference to the link (null allowed), gives it the node's
  // document and owner and names its query as the node's.
  virtual void SetDataLink(KcDataLinkNode* link);
  // Rebinds a query link by the name and sets the "Query" property.
  virtual void SetQueryName(const CString& name);
  // Hands the studio query to the link.
  virtual void SetQuery(KcQuery* query);
  // The link's query name, empty without a link.
  CString GetQueryName() const;
  // The project's query of the query name, or null.
  KcQuery* GetQuery() const;
  // Whether the template is repeated per row.
  virtual bool IsDataTemplate() const = 0;
  // Deletes from the template's levels the nodes of every axis entry that
  // names the axis (exactly).
  virtual void RemoveAxisNodes(const CString& axisName);
  // The template's axis entries that name the old name take the axis
  // node's current name.
  virtual void RenameAxis(KcDrawingNode* axis, const CString& oldName);

 protected:
  // The link's statements (run mode) after the checks every data node
  // makes: a node without a link writes an error line naming it.
  bool CompileDataLink(KcCompileSceneContext* context);
  // The template's create method (the context's run mode) and its event
  // methods; false when the template does not compile.
  bool CompileTemplate(KcCompileSceneContext* context, KcCGMethod** method, KcEventMethodDLP** events);

 private:
  KcDrawing* m_template;
  KcDataLinkNode* m_dataLink = nullptr;
};

class KcDataSetNode : public KcDataNode {
 public:
  // Plain for element type 0 or less.
  explicit KcDataSetNode(int elementType = 0, KcDataLinkNode* link = nullptr);
  KcDataSetNode(const KcDataSetNode& other) = default;

  void Serialize(CArchive& ar) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // "DataTemplate" when plain, else the chart data set's name.
  CString GetClassName() const override;
  // A plain data set: the run-time data set's properties; a chart data set:
  // its element class's (false without one).
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  // The link's statements, CreateDataSet (with the template's methods and
  // the init-locator method of its info nodes), the property block,
  // InitDataSet. A chart data set: the link's statements, then
  // CreateChartDataSet with the methods of the series and the point that
  // start its template, PushGlyphContext, the property block, InitDataSet,
  // PopGlyphContext; without a series and point, an error line naming it.
  bool Compile(KcCompileSceneContext* context) override;
  KcDrawingNode* Clone() const override { return new KcDataSetNode(*this); }
  bool IsSelectable() const override { return false; }
  bool HasBoxSelection() const override { return true; }
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}
  bool IsDataTemplate() const override { return m_plain; }

  bool IsPlainDataSet() const { return m_plain; }
  int GetElementType() const { return m_elementClass.GetElementType(); }
  // The chart server's data class of the element type (no reference for
  // the caller); null for a plain data set or a type without one.
  KcElementCls* GetElementClass() const;
  // A graph's axis went: its entries leave the template.
  void OnAxisRemoved(const CString& axisName) { RemoveAxisNodes(axisName); }
  // A graph's axis was renamed.
  void OnAxisNameChanged(KcDrawingNode* axis, const CString& oldName) { RenameAxis(axis, oldName); }

 private:
  bool CompilePlain(KcCompileSceneContext* context);
  bool CompileChart(KcCompileSceneContext* context);
  // The link's statements; when a query link was bound to another query on
  // the way, the views hear of the code change.
  bool CompileLinkNotingQuery(KcCompileSceneContext* context);
  // The column the template's locations all read, when the parent graph
  // asks for the visible area's rows; else empty.
  CString FindSpatialIndexColumn() const;

  bool m_plain;
  KcChartElementClass m_elementClass;
};

class KcDataFormNode : public KcDataNode {
 public:
  explicit KcDataFormNode(KcDataLinkNode* link = nullptr);
  KcDataFormNode(const KcDataFormNode& other) = default;

  void Serialize(CArchive& ar) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  bool GetEventIds(KcDispIDArray* ids) override;
  bool GetEventName(LONG id, CString& name) override;
  bool GetEventParameters(LONG id, KcVariableDLP* parameters) override;
  // Run mode: the link's statements, CreateForm, the property block,
  // InitForm. Design mode: a panel of the form's name with the template's
  // first level copied into its cell, or the form's marker.
  bool Compile(KcCompileSceneContext* context) override;
  KcDrawingNode* Clone() const override { return new KcDataFormNode(*this); }
  bool IsSelectable() const override { return false; }
  bool HasBoxSelection() const override { return true; }
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}
  // Placed by its point (2).
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool IsDataTemplate() const override { return true; }

 private:
  bool CompileMockUp(KcCompileSceneContext* context);
};
