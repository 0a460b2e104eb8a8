// The statements that bring query results into a scene: CreateQuery
// registers a run-time query in the context; CreateDataSet makes a data set
// that takes the query over; InitDataSet and InitContext start a data set or
// a control in the context. In the layout pass a data set keeps its query
// while the query registered anew is equal to it, and takes the new one
// otherwise.
#pragma once

#include "axl/stmts/axl_stmt.h"
#include "datapak/string_list.h"

class KcCGMethod;
class KcDataObj;
class KcEventMethodDLP;
class KcInitLocatorMethod;

// What the data and context statements share.
namespace axl_stmts {
// The list itself, or a new empty one for null.
KcStringDLP* OwnedList(KcStringDLP* list);
// Deletes the strings and the list; null afterwards.
void DeleteList(KcStringDLP*& list);
// Reads a string list record in place of the list held.
void ReadList(CArchive& ar, KcStringDLP*& list);
// The layout pass over a data object that took a query over: the query
// registered anew under the name leaves the context, and replaces the
// object's when the two differ. Whether it replaced it.
bool RefreshQuery(KcAxlContext* ctx, KcDataObj* dataObject, const CString& queryName);
}  // namespace axl_stmts

class KcStmtCreateQuery : public KcAxlStmt {
 public:
  // Four empty lists.
  KcStmtCreateQuery();
  // Takes the lists (null gives an empty one).
  KcStmtCreateQuery(const CString& queryName, const CString& connName, KcStringDLP* setup, const CString& select,
                    KcStringDLP* cleanup, KcStringDLP* colIds, KcStringDLP* paramIds, const CString& primaryKey,
                    const CString& spatialIndexColumnAlias, const CString& queryGroup);
  KcStmtCreateQuery(const KcStmtCreateQuery& other);
  KcStmtCreateQuery& operator=(const KcStmtCreateQuery&) = delete;
  ~KcStmtCreateQuery() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateQuery; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateQuery(*this); }
  // Registers a new query in the context.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  // Writes version 258; reads 256 (no setup, cleanup or group), 257 (no
  // group) and 258.
  void Serialize(CArchive& ar) override;

  const CString& GetQueryName() const { return m_queryName; }
  const CString& GetConnectionName() const { return m_connName; }
  const CString& GetSelectStatement() const { return m_selectStatement; }
  const KcStringDLP& GetColumnIds() const { return *m_colIds; }
  const CString& GetSpatialIndexColumnAlias() const { return m_spatialIndexColumnAlias; }
  const KcStringDLP& GetSetupStatements() const { return *m_setupStatements; }
  const KcStringDLP& GetCleanupStatements() const { return *m_cleanupStatements; }
  const CString& GetQueryGroup() const { return m_queryGroup; }

 private:
  CString m_queryName;
  CString m_connName;
  CString m_selectStatement;
  KcStringDLP* m_setupStatements;
  KcStringDLP* m_cleanupStatements;
  KcStringDLP* m_colIds;
  KcStringDLP* m_paramIds;
  CString m_primaryKey;
  CString m_spatialIndexColumnAlias;
  CString m_queryGroup;
};

class KcStmtCreateDataSet : public KcAxlStmt {
 public:
  KcStmtCreateDataSet();
  // Takes a reference to each method and the event-method list's methods
  // (null gives an empty list).
  KcStmtCreateDataSet(const CString& nameId, const CString& queryName, KcInitLocatorMethod* initLocatorMethod,
                      KcCGMethod* method, const KcEventMethodDLP* eventMethods);
  // Copies the methods.
  KcStmtCreateDataSet(const KcStmtCreateDataSet& other);
  KcStmtCreateDataSet& operator=(const KcStmtCreateDataSet&) = delete;
  ~KcStmtCreateDataSet() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateDataSet; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateDataSet(*this); }
  // Makes the data set over the context's query, which it takes over.
  void Perform(KcAxlContext* ctx) override;
  // Keeps an equal query, replaces a changed one; the data set joins the
  // context's data sets again.
  void Layout(KcAxlContext* ctx) override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  // Writes version 257; reads 256 (no locator-initialisation method) and 257.
  void Serialize(CArchive& ar) override;

  KcInitLocatorMethod* GetInitLocatorMethod() const { return m_initLocatorMethod; }
  KcCGMethod* GetMethod() const { return m_method; }

 private:
  CString m_nameId;
  CString m_queryName;
  KcInitLocatorMethod* m_initLocatorMethod = nullptr;
  KcCGMethod* m_method = nullptr;
  KcEventMethodDLP* m_eventMethodList;
};

class KcStmtCreateForm : public KcAxlStmt {
 public:
  KcStmtCreateForm();
  // Takes a reference to the method and the event-method list's methods.
  KcStmtCreateForm(const CString& nameId, const CString& queryName, KcCGMethod* method,
                   const KcEventMethodDLP* eventMethods);
  KcStmtCreateForm(const KcStmtCreateForm& other);
  KcStmtCreateForm& operator=(const KcStmtCreateForm&) = delete;
  ~KcStmtCreateForm() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateForm; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateForm(*this); }
  // Makes the form over the context's query; a form is no data set of the
  // graph.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;

  KcCGMethod* GetMethod() const { return m_method; }

 private:
  CString m_nameId;
  CString m_queryName;
  KcCGMethod* m_method = nullptr;
  KcEventMethodDLP* m_eventMethodList;
};

// Starts the named form in the context, the execution object kept.
class KcStmtInitForm : public KcAxlStmt {
 public:
  KcStmtInitForm() = default;
  explicit KcStmtInitForm(const CString& nameId) : m_nameId(nameId) {}

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return InitForm; }
  KcAxlStmt* Clone() const override { return new KcStmtInitForm(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  void Serialize(CArchive& ar) override;

 private:
  CString m_nameId;
};

// Starts the named data object of the context's data sets.
class KcStmtInitDataSet : public KcAxlStmt {
 public:
  KcStmtInitDataSet() = default;
  explicit KcStmtInitDataSet(const CString& nameId) : m_nameId(nameId) {}

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return InitDataSet; }
  KcAxlStmt* Clone() const override { return new KcStmtInitDataSet(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  void Serialize(CArchive& ar) override;

 private:
  CString m_nameId;
};

// Starts the named control in the context, or brings it up to date in the
// layout pass.
class KcStmtInitContext : public KcAxlStmt {
 public:
  KcStmtInitContext() = default;
  explicit KcStmtInitContext(const CString& nameId) : m_nameId(nameId) {}

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return InitContext; }
  KcAxlStmt* Clone() const override { return new KcStmtInitContext(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_nameId;
};
