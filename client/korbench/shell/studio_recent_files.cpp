/*
 * Keeps one recent list that mixes file paths and database connections. Both have their text in
 * m_arrNames; for a connection that text is a display key, and m_connections holds its record
 * under the same key. A text without a record counts as a file path, which is how WriteList tells
 * the two apart, so the array and the map must change together.
 */
#include "client/korbench/shell/studio_recent_files.h"

#include <filesystem>

#include "client/korbench/query/dbms.h"
#include "common/dblink/conn_info.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/crt_format.h"
#include "resources/korbenchres/resource.h"

namespace {

std::string Key(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

CString EntryName(UINT formatId, int position) {
  CString format;
  format.LoadString(formatId);
  return CString(korvane::CrtFormat(format.GetString(), position).c_str());
}

}  // namespace

KcRecentFileList::KcRecentFileList(UINT nStart, LPCTSTR lpszSection, int nSize)
    : CRecentFileList(nStart, lpszSection, "File%d", nSize, 50) {}

KcRecentFileList::~KcRecentFileList() = default;

// The key also decides identity: connections with the same name, DSN and schema share one entry.
// The type is checked first because the cast holds only for ODBC.
CString KcRecentFileList::MakeDisplayKey(const KcDbConnInfo* connection) {
  if (connection == nullptr || connection->GetType() != DBCONNINFO_ODBC) return CString();
  const auto* odbc = static_cast<const KcDbConnInfoODBC*>(connection);
  CString format;
  CString key;
  if (odbc->GetDefaultSchema().IsEmpty()) {
    format.LoadString(IDS_RECENT_DB_KEY);
    key.FormatMessage(format, LPCTSTR(odbc->GetName()), LPCTSTR(odbc->GetDSN()));
  } else {
    format.LoadString(IDS_RECENT_DB_KEY_SCHEMA);
    key.FormatMessage(format, LPCTSTR(odbc->GetName()), LPCTSTR(odbc->GetDSN()), LPCTSTR(odbc->GetDefaultSchema()));
  }
  return key;
}

void KcRecentFileList::Add(LPCTSTR lpszPathName) {
  if (lpszPathName == nullptr || *lpszPathName == '\0') return;
  // The error code keeps a failure from throwing; the path then goes in as given. Otherwise
  // "/w/a/../b.kpx" is stored as "/w/b.kpx", giving both spellings one text.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(lpszPathName), error);
  CRecentFileList::Add(error ? lpszPathName : absolute.lexically_normal().string().c_str());
}

void KcRecentFileList::AddWithConnection(const CString& name, KcDbms* database) {
  if (database == nullptr || database->GetConnInfo() == nullptr) return;
  // The list owns this copy, so setting the name leaves the database's own record as it was.
  std::unique_ptr<KcDbConnInfo> copy(database->GetConnInfo()->Copy());
  copy->SetName(name);
  const CString key = MakeDisplayKey(copy.get());
  m_connections[Key(key)] = std::move(copy);
  // The key moves to the top: the entries above its place shift down.
  int place = m_nSize - 1;
  // A key not found leaves place at the last slot, whose entry drops off. With A B C D, adding C
  // gives C A B D and adding E gives E A B C.
  for (int index = 0; index < m_nSize - 1; ++index)
    if (m_arrNames[index] == key) {
      place = index;
      break;
    }
  for (int index = place; index > 0; --index) m_arrNames[index] = m_arrNames[index - 1];
  m_arrNames[0] = key;
}

void KcRecentFileList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) return;
  // Must precede the base call, which moves the later names up, so that nIndex would then mean
  // another entry.
  m_connections.erase(Key(m_arrNames[nIndex]));
  CRecentFileList::Remove(nIndex);
}

// The list keeps ownership: the pointer ends when the entry is removed or added again, or the list
// is reread.
KcDbConnInfo* KcRecentFileList::GetConnection(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty()) return nullptr;
  auto found = m_connections.find(Key(m_arrNames[nIndex]));
  return found != m_connections.end() ? found->second.get() : nullptr;
}

CString KcRecentFileList::GetEntry(int nIndex) const {
  return nIndex >= 0 && nIndex < m_nSize ? m_arrNames[nIndex] : CString();
}

// The base works on m_pMenu, so a submenu is put there for the call and the command's own menu is
// restored afterwards.
void KcRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
  CMenu* const menu = pCmdUI->m_pMenu;
  CMenu* const subMenu = pCmdUI->m_pSubMenu;
  if (subMenu != nullptr) pCmdUI->m_pMenu = subMenu;
  CRecentFileList::UpdateMenu(pCmdUI);
  pCmdUI->m_pMenu = menu;
}

void KcRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  m_connections.clear();
  for (int index = 0; index < m_nSize; ++index) {
    m_arrNames[index] = app->GetProfileString(m_strSectionName, EntryName(IDS_RECENT_FILE_ENTRY, index + 1));
    if (!m_arrNames[index].IsEmpty()) continue;
    const CString value = app->GetProfileString(m_strSectionName, EntryName(IDS_RECENT_DB_ENTRY, index + 1));
    if (value.IsEmpty()) continue;
    KcMultiString items(value);
    if (items.GetSize() < 3) continue;
    // WriteList hands over DSN, name and user in that order; a change there must be matched here.
    auto connection = std::make_unique<KcDbConnInfoODBC>(items[1], items[0], items[2], "", "");
    const CString key = MakeDisplayKey(connection.get());
    m_arrNames[index] = key;
    m_connections[Key(key)] = std::move(connection);
  }
}

void KcRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  // A null entry name deletes the whole section. Otherwise a position that changed from file to
  // connection would keep its old file entry, and ReadList, which looks for a file first, would
  // take that.
  app->WriteProfileString(m_strSectionName, nullptr, nullptr);
  for (int index = 0; index < m_nSize; ++index) {
    if (m_arrNames[index].IsEmpty()) continue;
    const KcDbConnInfo* connection = GetConnection(index);
    if (connection == nullptr) {
      app->WriteProfileString(m_strSectionName, EntryName(IDS_RECENT_FILE_ENTRY, index + 1), m_arrNames[index]);
    } else if (connection->GetType() == DBCONNINFO_ODBC) {
      const auto* odbc = static_cast<const KcDbConnInfoODBC*>(connection);
      CString format;
      format.LoadString(IDS_RECENT_DB_VALUE);
      CString value;
      value.FormatMessage(format, LPCTSTR(odbc->GetDSN()), LPCTSTR(odbc->GetName()), LPCTSTR(odbc->GetUserNameW()));
      app->WriteProfileString(m_strSectionName, EntryName(IDS_RECENT_DB_ENTRY, index + 1), value);
    }
  }
}
