// KcDataNode: the base of the data-bound nodes of a scene, designed once and
// repeated at run time for the rows of a query. It holds the name of the
// query it reads and a template, a private scene (KcDrawing) whose levels
// hold the nodes drawn for one row; the template is renamed with the node.
// Walks enter the node (VisitDataNode) and then its template, so that
// visitors find the data nodes that enclose a template scene.
//
// KcDataSetNode (class 1200) repeats its template once per row (a plain
// data set) or builds chart data; graphs call it when their axes go or are
// renamed.
//
// Not built yet: the data link node that binds the query and its parameter
// values, the records and the compile of both classes, and the data-form
// node; until then a data node stands in memory only (its class has no
// reader, so a list holding one cannot be read back).
#pragma once

#include "client/korbench/nodes/shape_node.h"

class KcQuery;

class KcDataNode : public KcShapeNode {
 public:
  // The template is a new scene of the node's name with one empty level.
  explicit KcDataNode(UINT defaultNameId);
  // A clone of the other's template, and its query name.
  KcDataNode(const KcDataNode& other);
  ~KcDataNode() override;

  // Pushes itself, visits itself as a data node and, when that answered
  // true, lets the template accept the visitor; pops itself.
  bool Accept(KcDrawingVisitor* visitor) override;
  void SetDocument(KcProjectDoc* document) override;
  void SetOwner(KcPropertyBag* owner) override;
  // The template by its name (case ignored), or null.
  KcPropertyBag* FindChild(const CString& name) const override;
  bool AcceptsContent(UINT kind) const override { return kind == 1043; }
  // The template takes the name too.
  void SetName(const CString& name) override;
  bool CreateStatement(KcCompileSceneContext*) override { return false; }

  KcDrawing* GetTemplate() const { return m_template; }
  const CString& GetQueryName() const { return m_queryName; }
  void SetQueryName(const CString& name) { m_queryName = name; }
  // The project's query of the query name, or null.
  KcQuery* GetQuery() const;
  // Whether the template is repeated per row.
  virtual bool IsDataTemplate() const = 0;
  // Deletes from the template's levels the nodes of every axis entry that
  // names the axis (exactly).
  void RemoveAxisNodes(const CString& axisName);
  // The template's axis entries that name the old name take the axis
  // node's current name.
  void RenameAxis(KcDrawingNode* axis, const CString& oldName);

 private:
  KcDrawing* m_template;
  CString m_queryName;
};

class KcDataSetNode : public KcDataNode {
 public:
  // Plain for element type 0 or less.
  explicit KcDataSetNode(int elementType = 0);
  KcDataSetNode(const KcDataSetNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // "DataTemplate" when plain, else the chart data set's name.
  CString GetClassName() const override;
  // A plain data set: the run-time data set's properties.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  KcDrawingNode* Clone() const override { return new KcDataSetNode(*this); }
  bool IsSelectable() const override { return false; }
  bool HasBoxSelection() const override { return true; }
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}
  bool IsDataTemplate() const override { return m_plain; }

  bool IsPlainDataSet() const { return m_plain; }
  int GetElementType() const { return m_elementType; }
  // A graph's axis went: its entries leave the template.
  void OnAxisRemoved(const CString& axisName) { RemoveAxisNodes(axisName); }
  // A graph's axis was renamed.
  void OnAxisNameChanged(KcDrawingNode* axis, const CString& oldName) { RenameAxis(axis, oldName); }

 private:
  bool m_plain;
  int m_elementType;
};
