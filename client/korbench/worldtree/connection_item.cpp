/*
 * Holds one connection descriptor for the tree, together with the label derived from it and, when
 * one is set, its open database. One flag decides ownership: an item deletes its descriptor unless
 * the project owns it, and the constructors, the copy, the destructor and SetConnInfo all keep to
 * that. The label is cached, so a new descriptor has to go through Refresh before the tree is told
 * to reindex the item.
 */
#include "client/korbench/worldtree/connection_item.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/worldtree/world_tree.h"
#include "common/dblink/conn_info.h"
#include "datapak/ui_utilities.h"

KcConnectionItem::KcConnectionItem(KcWorldTree* tree, KcProjectDoc* document, KcDbConnInfo* connection)
    : KcConnectionItem(tree, document, connection, nullptr, false) {}

KcConnectionItem::KcConnectionItem(KcWorldTree* tree, KcProjectDoc* document, KcDbConnInfo* connection,
                                   KcDbms* database, bool projectOwned)
    : KcWorldTreeItem(tree, document, kDisconnectedId),
      m_connection(connection),
      m_database(database),
      m_projectOwned(projectOwned),
      m_label(BuildLabel(connection)) {}

// Two items deleting the same descriptor would free it twice, so only a project-owned or null
// pointer is shared here. The database pointer is shared in either case, as the item never deletes
// it.
KcConnectionItem::KcConnectionItem(const KcConnectionItem& other)
    : KcWorldTreeItem(other),
      m_connection(other.m_projectOwned || other.m_connection == nullptr ? other.m_connection
                                                                         : other.m_connection->Copy()),
      m_database(other.m_database),
      m_projectOwned(other.m_projectOwned),
      m_label(other.m_label) {}

KcConnectionItem::~KcConnectionItem() {
  if (!m_projectOwned) delete m_connection;
}

void KcConnectionItem::SetConnInfo(KcDbConnInfo* connection, bool projectOwned) {
  // Passing the current descriptor only changes the ownership flag; deleting first would leave the
  // item holding a freed pointer.
  if (connection == m_connection) {
    m_projectOwned = projectOwned;
  } else {
    if (!m_projectOwned) delete m_connection;
    m_connection = connection;
    m_projectOwned = projectOwned;
  }
  Refresh();
  if (GetTree() != nullptr) GetTree()->ReindexItem(this);
}

KcQuery* KcConnectionItem::GetQuery() const {
  if (GetDocument() == nullptr || m_connection == nullptr) return nullptr;
  const KcQueryDLP* queries = GetDocument()->GetQueries();
  for (POSITION position = queries->GetHeadPosition(); position != nullptr;) {
    KcQuery* query = queries->GetNext(position);
    if (query->GetConnectionName().CompareNoCase(m_connection->GetName()) == 0) return query;
  }
  return nullptr;
}

bool KcConnectionItem::DoDefaultAction() {
  if (HasProperties()) EditProperties();
  return true;
}

CString KcConnectionItem::BuildLabel(const KcDbConnInfo* connection) {
  if (connection == nullptr ||
      (connection->GetType() != DBCONNINFO_ODBC && connection->GetType() != DBCONNINFO_JOV))
    return "???";
  // The cast to the data source type holds only for the two kinds let through above. Source
  // "Sales", user "amy" and name "Main" give "Main (Sales - amy)".
  const auto* source = static_cast<const KcDbConnInfoDataSource*>(connection);
  CString label = source->GetDSN();
  if (!connection->GetUserNameW().IsEmpty()) label += " - " + connection->GetUserNameW();
  if (!connection->GetName().IsEmpty()) label = connection->GetName() + " (" + label + ")";
  if (KcUtils::IsAppBiDiEnabled()) label += "\xE2\x80\x8E";  // left-to-right mark
  return label;
}
