// CRecentFileList, the most-recently-used list of files that the application
// keeps in its profile ("Recent File List", entries "File1" ...) and shows
// on the file menu.
#pragma once

#include "platform/afx/cstring.h"

class CCmdUI;

class CRecentFileList {
 public:
  // The list of nSize entries whose menu commands begin at nStart, kept
  // under lpszSection with entries named by the printf format lpszEntryFormat.
  CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                  int nMaxDispLen = 40);
  virtual ~CRecentFileList();
  CRecentFileList(const CRecentFileList&) = delete;
  CRecentFileList& operator=(const CRecentFileList&) = delete;

  int GetSize() const { return m_nSize; }
  CString& operator[](int nIndex) { return m_arrNames[nIndex]; }
  // Puts the file on top; a file already listed moves up.
  virtual void Add(LPCTSTR lpszPathName);
  virtual void Remove(int nIndex);
  virtual void ReadList();
  virtual void WriteList();
  // The name as the menu shows it: the file name when the folder is the
  // current one, else the path shortened to the display length.
  virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                              BOOL bAtLeastName = TRUE) const;
  // Fills the menu from the item of the first command: "&1 name" ...
  virtual void UpdateMenu(CCmdUI* pCmdUI);

  UINT m_nStart;
  CString m_strSectionName;
  CString m_strEntryFormat;
  int m_nMaxDisplayLength;
  CString m_strOriginal;  // the menu item's text when the list is empty

 protected:
  int m_nSize;
  CString* m_arrNames;
};
