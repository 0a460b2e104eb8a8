// The world tree's items of a project's global parameters and of its
// queries: the query item keeps its two categories (Parameters, Output
// columns) in step with the query, which it observes, merging the current
// parameters and columns into the tree without rebuilding it.
#pragma once

#include "client/korbench/query/query_observer.h"
#include "client/korbench/worldtree/world_tree_item.h"

class KcColumnDLP;
class KcQueryParamDLP;

class KcGlobalParameterItem : public KcWorldTreeItem {
 public:
  static constexpr UINT kResourceId = 17116;
  KcGlobalParameterItem(KcWorldTree* tree, KcProjectDoc* document, KcVariable* parameter);
  const void* GetElement() const override { return m_parameter.Get(); }
  KcVariable* GetVariable() const override { return m_parameter.Get(); }
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcGlobalParameterItem(*this); }
  bool CanCopy() const override { return true; }
  // Not for the built-in parameters.
  bool CanDelete() const override;
  bool CanRename() const override { return CanDelete(); }
  bool HasProperties() const override { return m_parameter.Get() != nullptr; }
  bool Delete() override;
  bool Rename(const CString& newName) override;
  bool EditProperties() override;
  bool DoDefaultAction() override;

 private:
  TItemRef<KcVariable> m_parameter;
};

// The base of the query items: holds the query (may be null).
class KcQueryItem : public KcWorldTreeItem {
 public:
  KcQueryItem(KcWorldTree* tree, UINT resourceId, KcQuery* query);
  KcQuery* GetQuery() const override { return m_query.Get(); }
  KcComponentDoc* GetComponentDoc() const override;
  // The properties when there are any, else the query's data frame.
  bool DoDefaultAction() override;

 private:
  TItemRef<KcQuery> m_query;
};

class KcQueryRootItem : public KcQueryItem, public KcQueryObserver {
 public:
  static constexpr UINT kResourceId = 103;
  KcQueryRootItem(KcWorldTree* tree, KcQuery* query);
  KcQueryRootItem(const KcQueryRootItem& other);
  ~KcQueryRootItem() override;

  CObject* GetObject() const override;
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcQueryRootItem(*this); }
  bool CanCopy() const override { return true; }
  bool CanDelete() const override { return true; }
  bool CanRename() const override { return true; }
  // Runs and records the undoable delete; false in every case.
  bool Delete() override;
  // The undoable rename; true without a query.
  bool Rename(const CString& newName) override;
  bool DoDefaultAction() override;

  // Inserts the two categories and fills them (right after the tree
  // inserted the item).
  void FillChildren();
  // Merges the query's current parameters and columns into the
  // categories; false when one is missing.
  bool UpdateChildren();

  void OnRemoveQueryFromDocument(KcQuery*, KcProjectDoc*) override {}
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery* query, const CString& oldName) override;
  void OnQueryModified(KcQuery* query, bool changed) override;

 private:
  void Observe();
  bool m_observing = false;
};

// A parameter of a query: the item owns a copy of it.
class KcQueryParameterItem : public KcQueryItem {
 public:
  static constexpr UINT kResourceId = 17116;
  // Takes over the parameter.
  KcQueryParameterItem(KcWorldTree* tree, KcQuery* query, KcQueryParam* parameter);
  KcQueryParameterItem(const KcQueryParameterItem& other);
  ~KcQueryParameterItem() override;
  KcQueryParameterItem& operator=(const KcQueryParameterItem&) = delete;

  const void* GetElement() const override { return m_parameter; }
  KcQueryParam* GetQueryParam() const override { return m_parameter; }
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcQueryParameterItem(*this); }
  bool CanCut() const override { return true; }
  bool CanCopy() const override { return true; }
  bool CanDelete() const override { return true; }
  bool HasProperties() const override { return true; }
  // The query's undoable parameter delete.
  bool Delete() override;
  // The parameter's record (kind 1045) into the archive, then Delete.
  virtual bool CutToArchive(CArchive& ar);
  // The query's parameter dialog; the item of the (new) name is selected
  // afterwards.
  bool EditProperties() override;
  // Takes over the parameter (the old one is deleted); relabels on a new
  // name.
  void SetParam(KcQueryParam* parameter);

 private:
  KcQueryParam* m_parameter;
};

// An output column of a query.
class KcQueryOutputColumnItem : public KcQueryItem {
 public:
  static constexpr UINT kResourceId = 18217;
  KcQueryOutputColumnItem(KcWorldTree* tree, KcQuery* query, KcColumn* column);
  KcQueryOutputColumnItem(const KcQueryOutputColumnItem& other);

  const void* GetElement() const override { return m_column.Get(); }
  KcColumn* GetColumn() const override { return m_column.Get(); }
  // The column's name, else its text.
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcQueryOutputColumnItem(*this); }
  void SetColumn(KcColumn* column);

 private:
  TItemRef<KcColumn> m_column;
};
