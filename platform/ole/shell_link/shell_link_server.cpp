// The shell link object's server library: the object over desktop launcher
// files and symbolic links, its class factory and its registration.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/ole/registration.h"
#include "platform/ole/shell_link.h"
#include "platform/ole/launcher_file.h"

namespace {

using korvane::ole::LauncherFile;

// Serves one COM class from a static factory. CreateInstance makes a ShellLink, which keeps its
// texts in a LauncherFile filled by ReadShortcut and written out by WriteLauncherFile. Both
// interfaces work on that one object, so a path set through IShellLinkA is what IPersistFile::Save
// writes, and Load replaces what the text getters return. Text setters go through Set, which
// raises the dirty flag that Load and a remembered Save clear. DllCanUnloadNow answers from the
// two counters here.
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

constexpr int kShowNormal = 1;

// Cuts by bytes and keeps one place for the terminator: with cch 5, "shortcut" is stored as "shor"
// and a null. Without the check on cch, a value of 0 would make cch - 1 a huge size_t and the copy
// would overrun the buffer.
HRESULT CopyText(const std::string& text, LPSTR buffer, int cch) {
  if (buffer == nullptr || cch <= 0) return E_INVALIDARG;
  const size_t n = std::min(text.size(), static_cast<size_t>(cch - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return S_OK;
}

class ShellLink final : public IShellLinkA, public IPersistFile {
 public:
  ShellLink() { ++g_objects; }

  // The two interfaces are separate bases, so the casts give different addresses and cannot be
  // left out. IUnknown is answered with the IShellLinkA base whichever interface is asked, which
  // keeps COM's identity rule: equal IUnknown pointers mean the same object.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IShellLinkA)) {
      *ppv = static_cast<IShellLinkA*>(this);
    } else if (IsEqualIID(riid, IID_IPersistFile) || IsEqualIID(riid, IID_IPersist)) {
      *ppv = static_cast<IPersistFile*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // Kept in a local because m_refs no longer exists after the delete.
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }

  HRESULT GetPath(LPSTR pszFile, int cch, WIN32_FIND_DATAA* pfd, DWORD) override {
    if (pfd != nullptr) std::memset(pfd, 0, sizeof *pfd);
    const HRESULT hr = CopyText(m_link.target, pszFile, cch);
    if (FAILED(hr)) return hr;
    // An empty target still leaves a terminated empty string in the buffer; S_FALSE tells the
    // caller that no path is set.
    return m_link.target.empty() ? S_FALSE : S_OK;
  }
  HRESULT GetIDList(LPITEMIDLIST* ppidl) override {
    if (ppidl != nullptr) *ppidl = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetIDList(LPCITEMIDLIST) override { return E_NOTIMPL; }
  HRESULT GetDescription(LPSTR pszName, int cch) override { return CopyText(m_link.description, pszName, cch); }
  HRESULT SetDescription(LPCSTR pszName) override { return Set(m_link.description, pszName); }
  HRESULT GetWorkingDirectory(LPSTR pszDir, int cch) override { return CopyText(m_link.folder, pszDir, cch); }
  HRESULT SetWorkingDirectory(LPCSTR pszDir) override { return Set(m_link.folder, pszDir); }
  HRESULT GetArguments(LPSTR pszArgs, int cch) override { return CopyText(m_link.arguments, pszArgs, cch); }
  HRESULT SetArguments(LPCSTR pszArgs) override { return Set(m_link.arguments, pszArgs); }
  HRESULT GetHotkey(WORD* pwHotkey) override {
    if (pwHotkey == nullptr) return E_POINTER;
    *pwHotkey = m_hotkey;
    return S_OK;
  }
  HRESULT SetHotkey(WORD wHotkey) override {
    m_hotkey = wHotkey;
    return S_OK;
  }
  HRESULT GetShowCmd(int* piShowCmd) override {
    if (piShowCmd == nullptr) return E_POINTER;
    *piShowCmd = m_showCmd;
    return S_OK;
  }
  HRESULT SetShowCmd(int iShowCmd) override {
    m_showCmd = iShowCmd;
    return S_OK;
  }
  HRESULT GetIconLocation(LPSTR pszIconPath, int cch, int* piIcon) override {
    if (piIcon != nullptr) *piIcon = 0;
    return CopyText(m_link.icon, pszIconPath, cch);
  }
  HRESULT SetIconLocation(LPCSTR pszIconPath, int) override { return Set(m_link.icon, pszIconPath); }
  HRESULT SetRelativePath(LPCSTR, DWORD) override { return S_OK; }
  HRESULT Resolve(HWND, DWORD) override {
    struct stat info;
    // stat follows symbolic links, so a target that is a dangling link counts as missing. A
    // relative target is looked up from the process's current directory.
    return !m_link.target.empty() && stat(m_link.target.c_str(), &info) == 0 ? S_OK : S_FALSE;
  }
  HRESULT SetPath(LPCSTR pszFile) override { return Set(m_link.target, pszFile); }

  HRESULT GetClassID(CLSID* pClassID) override {
    if (pClassID == nullptr) return E_POINTER;
    *pClassID = CLSID_ShellLink;
    return S_OK;
  }
  HRESULT IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
  HRESULT Load(LPCOLESTR pszFileName, DWORD) override {
    if (pszFileName == nullptr) return E_POINTER;
    const std::string path = korvane::Utf16ToUtf8(std::u16string_view(pszFileName));
    // Read into a local first, so a failed read leaves the fields, the file name and the dirty
    // flag as they were.
    LauncherFile link;
    const HRESULT hr = korvane::ole::ReadShortcut(path, link);
    if (FAILED(hr)) return hr;
    m_link = link;
    m_file = path;
    m_dirty = false;
    return S_OK;
  }
  HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) override {
    // A null name falls back on the file last loaded or remembered. An object that has neither
    // holds an empty m_file and is refused below.
    const std::string path =
        pszFileName != nullptr ? korvane::Utf16ToUtf8(std::u16string_view(pszFileName)) : m_file;
    if (path.empty()) return E_INVALIDARG;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << korvane::ole::WriteLauncherFile(m_link, path);
    // Closing flushes the buffer, so a write error that appears only then, such as a full disk, is
    // seen by the test that follows.
    out.close();
    if (!out) return STG_E_ACCESSDENIED;
    // Saving to a given name without fRemember only writes a copy: m_file and the dirty flag go on
    // describing the object's own file.
    if (fRemember || pszFileName == nullptr) {
      m_file = path;
      m_dirty = false;
    }
    return S_OK;
  }
  HRESULT SaveCompleted(LPCOLESTR) override { return S_OK; }
  HRESULT GetCurFile(LPOLESTR* ppszFileName) override {
    if (ppszFileName == nullptr) return E_POINTER;
    *ppszFileName = nullptr;
    if (m_file.empty()) return S_FALSE;
    const std::u16string wide = korvane::Utf8ToUtf16(m_file);
    // The extra unit is for the terminator, which c_str() supplies: a name of ten units takes 22
    // bytes.
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
    if (copy == nullptr) return E_OUTOFMEMORY;
    std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
    *ppszFileName = copy;
    return S_OK;
  }

 private:
  ~ShellLink() { --g_objects; }

  // A null text changes nothing, while an empty one clears the field. Setting the value a field
  // already has still marks the object as changed.
  HRESULT Set(std::string& field, LPCSTR text) {
    if (text == nullptr) return E_INVALIDARG;
    field = text;
    m_dirty = true;
    return S_OK;
  }

  // Starts at 1 for the maker, so CreateInstance has a reference of its own to give back.
  std::atomic<ULONG> m_refs{1};
  LauncherFile m_link;
  std::string m_file;
  bool m_dirty = false;
  WORD m_hotkey = 0;
  int m_showCmd = kShowNormal;
};

class ShellLinkFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }  // static
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    ShellLink* link = new ShellLink;
    // A successful query raises the count from 1 to 2 and the Release leaves the caller's 1. If
    // the interface is refused, the same Release takes the count to 0 and deletes the object, with
    // *ppv null.
    const HRESULT hr = link->QueryInterface(riid, ppv);
    link->Release();
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      ++g_locks;
    else
      --g_locks;
    return S_OK;
  }
};

ShellLinkFactory g_factory;

korvane::ole::ServerRegistration Registration() {
  korvane::ole::ServerRegistration server;
  server.clsid = CLSID_ShellLink;
  server.description = "Shortcut";
  // The address passed is that of this very function, so it lies inside this library and not in
  // the program that loaded it.
  server.modulePath = korvane::ole::ModulePathOf(reinterpret_cast<const void*>(&Registration));
  return server;
}

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(rclsid, CLSID_ShellLink)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, ppv);
}

extern "C" HRESULT DllCanUnloadNow() { return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE; }
extern "C" HRESULT DllRegisterServer() { return korvane::ole::RegisterServer(Registration()); }
extern "C" HRESULT DllUnregisterServer() { return korvane::ole::UnregisterServer(Registration()); }
