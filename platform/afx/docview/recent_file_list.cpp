/*
 * Keeps file paths in a fixed array of slots, newest first, with an empty string marking a free
 * slot. Add and Remove shift entries within the array, ReadList and WriteList copy it from and to
 * the application's profile, and UpdateMenu turns a command id into a slot and its display name.
 * Changes stay in memory until WriteList is called.
 */
#include "platform/afx/docview/recent_file_list.h"

#include "platform/afx/cmd_target.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/crt_format.h"

// A size of zero or less becomes 1, so slot 0 exists for Add and UpdateMenu. The array can use
// m_nSize because that member is declared, and so initialized, before it.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat,
                                 int nSize, int nMaxDispLen)
    : m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nMaxDisplayLength(nMaxDispLen), m_nSize(nSize > 0 ? nSize : 1),
      m_arrNames(new CString[static_cast<size_t>(m_nSize)]) {}

CRecentFileList::~CRecentFileList() { delete[] m_arrNames; }

void CRecentFileList::Add(LPCTSTR lpszPathName) {
  if (lpszPathName == nullptr || *lpszPathName == '\0') return;
  // Copied first, since the argument may point into an entry that the shifting below overwrites.
  const CString path = lpszPathName;
  // The entry that moves up is the file's own, or else the last.
  int nIndex = 0;
  while (nIndex < m_nSize - 1 && m_arrNames[nIndex] != path) ++nIndex;
  // Adding C to A, B, C stops at index 2 and gives C, A, B; adding D also stops at 2, drops C and
  // gives D, A, B.
  for (; nIndex > 0; --nIndex) m_arrNames[nIndex] = m_arrNames[nIndex - 1];
  m_arrNames[0] = path;
}

void CRecentFileList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) return;
  for (int i = nIndex; i < m_nSize - 1; ++i) m_arrNames[i] = m_arrNames[i + 1];
  m_arrNames[m_nSize - 1].Empty();
}

void CRecentFileList::ReadList() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  for (int i = 0; i < m_nSize; ++i) {
    // Entry numbers start at 1 while slots start at 0.
    const std::string entry = korvane::CrtFormat(m_strEntryFormat.GetString(), i + 1);
    m_arrNames[i] = pApp->GetProfileString(m_strSectionName, entry.c_str());
  }
}

void CRecentFileList::WriteList() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  // The section is written anew, so that entries past the list's end go.
  pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
  for (int i = 0; i < m_nSize; ++i) {
    // Empty slots are skipped but the numbering still follows the slot, so an entry is read back
    // into the slot it came from.
    if (m_arrNames[i].IsEmpty()) continue;
    const std::string entry = korvane::CrtFormat(m_strEntryFormat.GetString(), i + 1);
    pApp->WriteProfileString(m_strSectionName, entry.c_str(), m_arrNames[i]);
  }
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir,
                                     int nCurDir, BOOL bAtLeastName) const {
  if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty()) return FALSE;
  const CString& path = m_arrNames[nIndex];
  // Without a slash the index is -1: the folder is empty and Mid(0) yields the whole string as the
  // name.
  const int slash = path.ReverseFind('/');
  const CString folder = slash >= 0 ? path.Left(slash) : CString();
  if (lpszCurDir != nullptr && nCurDir > 0 && folder == CString(lpszCurDir, nCurDir)) {
    strName = path.Mid(slash + 1);
  } else if (path.GetLength() <= m_nMaxDisplayLength) {
    strName = path;
  } else {
    // The start of the path, "...", and its end: at least the file's name.
    const CString name = path.Mid(slash + 1);
    const int nKeep = m_nMaxDisplayLength - name.GetLength() - 4;
    // With a display length of 40, a name of 36 characters leaves nothing for the start of the
    // path; the caller then gets the bare name, or FALSE with strName unchanged.
    if (nKeep <= 0) {
      if (!bAtLeastName) return FALSE;
      strName = name;
    } else {
      strName = path.Left(nKeep) + "/.../" + name;
    }
  }
  return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
  // The menu shows the first entry's command; the list's own entries are
  // enabled when there is a file for them.
  const BOOL bHasFile = !m_arrNames[0].IsEmpty();
  pCmdUI->Enable(bHasFile);
  if (bHasFile) {
    CString name;
    // The third command, m_nStart + 2, shows slot 2 as "&3 name". An id outside the list or an
    // empty slot fails here and leaves the item's text alone.
    if (GetDisplayName(name, static_cast<int>(pCmdUI->m_nID - m_nStart), nullptr, 0)) {
      pCmdUI->SetText(CString(korvane::CrtFormat("&%u ", pCmdUI->m_nID - m_nStart + 1).c_str()) +
                      name);
    }
  }
}
