// The data link of a data-bound node (a data set, a data form, a control):
// the logic node that ties it to its data. It is owned by that node, never
// a child of a level.
//
// KcQueryLinkNode (class 49) names a studio query of the project, keeps the
// values of the query's parameters as its own properties and compiles, in
// run mode, into the statements that create the run-time query and set its
// parameters; in design mode it emits nothing. While it has a document the
// bound query follows the stored name; the name outlives the query, so a
// link whose query was deleted still names it (and fails its compile).
//
// Records: KcDataLinkNode the logic record, u16 0x0100; KcQueryLinkNode
// then u16 0x0100, the query name, the spatial index column. Other versions
// are refused with the user exception (no message).
#pragma once

#include "client/korbench/nodes/logic_node.h"

class KcDrawingLevel;
class KcParamDependencyDLP;
class KcVariableDLP;
class KcQuery;

class KcDataLinkNode : public KcLogicNode {
 public:
  using KcLogicNode::KcLogicNode;

  void Serialize(CArchive& ar) override;
  // A link refers to no node of the scene.
  bool GetReferencedNodes(KcDrawingNodeDLP*) const override { return false; }

  // Whether a holder must replace the link before naming a query.
  virtual bool NeedsReplacement() const = 0;
  virtual void SetSpatialIndexColumn(const CString& column) = 0;
  virtual bool IsQueryValid() = 0;
  virtual bool SetQuery(KcQuery* query) = 0;
  virtual CString GetQueryName() const = 0;
  // The compile of the link as `holder` (the data set, form or control
  // that owns it) reads it, so that an error can say where it is.
  virtual bool CompileFor(KcCompileSceneContext* context, const KcDrawingNode* holder) {
    (void)holder;
    return Compile(context);
  }
};

class KcQueryLinkNode : public KcDataLinkNode {
 public:
  // The name of string 18239; no query.
  KcQueryLinkNode();
  // The same query and name; no spatial index column.
  KcQueryLinkNode(const KcQueryLinkNode& other);
  ~KcQueryLinkNode() override;

  void Serialize(CArchive& ar) override;
  // With a document, binds the document's query of the name; without one,
  // keeps the bound query's name and releases it.
  void SetDocument(KcProjectDoc* document) override;
  // One property description per run parameter of the bound query (dispatch
  // ids from 1); the node's properties of other names are removed.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // Run mode: KcStmtCreateQuery, then one KcStmtSetQueryParam per run
  // parameter; design mode: nothing. Errors go to the output as error lines;
  // with a holder, a parameter without a value is said with the scene, the
  // holder, the query and the property of the holder to set.
  bool Compile(KcCompileSceneContext* context) override { return CompileFor(context, nullptr); }
  bool CompileFor(KcCompileSceneContext* context, const KcDrawingNode* holder) override;
  KcDrawingNode* Clone() const override { return new KcQueryLinkNode(*this); }

  bool NeedsReplacement() const override { return false; }
  void SetSpatialIndexColumn(const CString& column) override { m_spatialIndexColumn = column; }
  bool IsQueryValid() override;
  // Binds the query (a reference) and takes its name; whether one is bound.
  bool SetQuery(KcQuery* query) override;
  // The bound query's name, else the stored one.
  CString GetQueryName() const override;

  // The bound query (no reference added), its name refreshed.
  KcQuery* GetQuery();
  // Stores the name; with a document the query of that name is bound
  // (a bound query of another name is released first).
  void SetQueryByName(const CString& name);
  bool GetSpatialIndexColumn(CString& column) const;
  // One dependency per run parameter of the bound query (asked without
  // prompting), given the function of the property of its name; how many.
  int CollectParamDependencies(KcParamDependencyDLP* dependencies);
  // Each run parameter of the bound query that has no value of its own and
  // bears the name of one of the parameters (compared without regard to
  // case) takes the formula that looks that parameter up, as the parameter
  // is spelt there: a data set made in a scene whose parameter its query
  // asks for reads the scene's value. The names given a value are appended
  // to `bound`; a value the link already has is never replaced.
  void BindToParameters(const KcVariableDLP& parameters, CStringArray* bound);

 private:
  // The parameter's value function, or null after the error line.
  KcSftn* CreateParameterFunction(const class KcQueryParam* parameter, const KcDrawingNode* holder) const;

  CString m_queryName;
  CString m_spatialIndexColumn;
  KcQuery* m_query = nullptr;
};

// A link the graph wizard made for a level: BindToParameters with the
// parameters a formula of the level's scene may name (the global ones, the
// scene's and those of the scenes enclosing it).
void BindToSceneParameters(KcQueryLinkNode* link, KcDrawingLevel* level);

// What a data node and a control do with the link they own: `slot` takes a
// reference to the link (null allowed), which gets the holder's document
// and owner; the link held before is released.
void HoldDataLink(KcDataLinkNode*& slot, KcDataLinkNode* link, const KcDrawingNode* holder);
// The link's interfaces (its query's parameters) under the holder's
// qualified name; true without a link.
bool AddDataLinkInterfaces(KcDataLinkNode* link, const CString& prefix, const KcDrawingNode* holder,
                           KcPropertyInterfaceDLP* interfaces);

// The ids a query link gives a query's output columns: each column's output
// name (its alias, or the name after the last "." of a plain column), else
// its select expression.
CString GetColumnId(const class KcColumn* column);
