// The shell link object: a shortcut to a program or a document, kept as a
// desktop launcher file ("[Desktop Entry]", Exec, Path, Comment, Icon) or
// read from a symbolic link. It is served by its own in-process server
// library, libkorshelllink.so, registered under CLSID_ShellLink like any
// other server (its DllRegisterServer writes the keys), and created with
// CoCreateInstance(CLSID_ShellLink, ..., IID_IShellLinkA).
#pragma once

#include "platform/kernel/files.h"
#include "platform/ole/com.h"
#include "platform/ole/storage.h"

inline constexpr CLSID CLSID_ShellLink = {
    0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IShellLinkA = {
    0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistFile = {
    0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// GetPath flags.
#define SLGP_SHORTPATH 0x1
#define SLGP_UNCPRIORITY 0x2
#define SLGP_RAWPATH 0x4

struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

struct IPersistFile : IPersist {
  // S_OK when the object changed since it was loaded or saved.
  virtual HRESULT IsDirty() = 0;
  // Reads a launcher file, or a symbolic link (its target); STG_E_FILENOTFOUND
  // for a missing file, STG_E_INVALIDHEADER for a file that is neither.
  virtual HRESULT Load(LPCOLESTR pszFileName, DWORD dwMode) = 0;
  // Writes the launcher file (null: the file loaded from).
  virtual HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) = 0;
  virtual HRESULT SaveCompleted(LPCOLESTR pszFileName) = 0;
  // The file's name in task memory (CoTaskMemFree), or S_FALSE and null.
  virtual HRESULT GetCurFile(LPOLESTR* ppszFileName) = 0;

 protected:
  ~IPersistFile() = default;
};

// Texts are UTF-8; a text that does not fit its buffer is cut (and
// terminated) and the call answers S_OK, as callers of these members expect.
struct IShellLinkA : IUnknown {
  virtual HRESULT GetPath(LPSTR pszFile, int cch, WIN32_FIND_DATAA* pfd, DWORD fFlags) = 0;
  virtual HRESULT GetIDList(LPITEMIDLIST* ppidl) = 0;  // E_NOTIMPL: there are no item ids
  virtual HRESULT SetIDList(LPCITEMIDLIST pidl) = 0;   // E_NOTIMPL
  virtual HRESULT GetDescription(LPSTR pszName, int cch) = 0;
  virtual HRESULT SetDescription(LPCSTR pszName) = 0;
  virtual HRESULT GetWorkingDirectory(LPSTR pszDir, int cch) = 0;
  virtual HRESULT SetWorkingDirectory(LPCSTR pszDir) = 0;
  virtual HRESULT GetArguments(LPSTR pszArgs, int cch) = 0;
  virtual HRESULT SetArguments(LPCSTR pszArgs) = 0;
  virtual HRESULT GetHotkey(WORD* pwHotkey) = 0;
  virtual HRESULT SetHotkey(WORD wHotkey) = 0;
  virtual HRESULT GetShowCmd(int* piShowCmd) = 0;
  virtual HRESULT SetShowCmd(int iShowCmd) = 0;
  virtual HRESULT GetIconLocation(LPSTR pszIconPath, int cch, int* piIcon) = 0;
  virtual HRESULT SetIconLocation(LPCSTR pszIconPath, int iIcon) = 0;
  virtual HRESULT SetRelativePath(LPCSTR pszPathRel, DWORD dwReserved) = 0;
  // S_OK when the target exists; S_FALSE when it does not (there is no
  // search for a moved target).
  virtual HRESULT Resolve(HWND hwnd, DWORD fFlags) = 0;
  virtual HRESULT SetPath(LPCSTR pszFile) = 0;

 protected:
  ~IShellLinkA() = default;
};
typedef IShellLinkA IShellLink;

#define STG_E_PATHNOTFOUND (static_cast<HRESULT>(0x80030003u))
#define STG_E_ACCESSDENIED (static_cast<HRESULT>(0x80030005u))
#define STG_E_INVALIDHEADER (static_cast<HRESULT>(0x800300FBu))
