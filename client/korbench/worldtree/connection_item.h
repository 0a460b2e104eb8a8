// The world tree's item of a connection: one of the project's own
// descriptors (project-owned), or an open database the project does not
// list, whose descriptor copy the item owns. The tree keeps the database
// and the resource number current (21323 while the database is open, 21324
// while it is not); the item only holds them. Editing a connection is a
// command of the tree, so the item refuses the element operations.
#pragma once

#include "client/korbench/worldtree/world_tree_item.h"

class KcDbConnInfo;
class KcDbms;
class KcQuery;

class KcConnectionItem : public KcWorldTreeItem {
 public:
  static constexpr UINT kConnectedId = 21323;
  static constexpr UINT kDisconnectedId = 21324;

  // A descriptor alone: no database, owned by the item.
  KcConnectionItem(KcWorldTree* tree, KcProjectDoc* document, KcDbConnInfo* connection);
  // Project-owned: the project's descriptor; else the item owns it.
  KcConnectionItem(KcWorldTree* tree, KcProjectDoc* document, KcDbConnInfo* connection, KcDbms* database,
                   bool projectOwned);
  // An item-owned descriptor is copied.
  KcConnectionItem(const KcConnectionItem& other);
  ~KcConnectionItem() override;

  const void* GetElement() const override { return m_connection; }
  CString GetLabel() const override { return m_label; }
  KcWorldTreeItem* Clone() const override { return new KcConnectionItem(*this); }
  // The project's first query of the connection's name (case ignored).
  KcQuery* GetQuery() const override;
  bool CanCopy() const override { return true; }
  bool HasProperties() const override { return true; }
  bool DoDefaultAction() override;
  void Refresh() override { m_label = BuildLabel(m_connection); }

  virtual KcDbConnInfo* GetConnInfo() const { return m_connection; }
  // Takes the descriptor: the project's when project-owned, else the item
  // owns it (the one owned before is deleted).
  virtual void SetConnInfo(KcDbConnInfo* connection, bool projectOwned);
  virtual KcDbms* GetDbms() const { return m_database; }
  virtual void SetDbms(KcDbms* database) { m_database = database; }
  bool IsProjectOwned() const { return m_projectOwned; }

  // "name (source - user)", "source - user" without a name, the user part
  // only with a user; "???" for a kind that names no data source.
  static CString BuildLabel(const KcDbConnInfo* connection);

 private:
  KcDbConnInfo* m_connection;
  KcDbms* m_database;
  bool m_projectOwned;
  CString m_label;
};
