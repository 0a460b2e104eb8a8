#include "platform/afx/extension_module.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/afx/module_state.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/module_entry.h"
#include "platform/kernel/resources.h"

namespace {

// The application's resource chain, the library created last first.
class ResourceChain {
 public:
  static ResourceChain& Instance() {
    static auto* chain = new ResourceChain;  // libraries may leave it while the process ends
    return *chain;
  }

  void Add(CDynLinkLibrary* library) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_libraries.insert(m_libraries.begin(), library);
    ++m_generation;
  }

  void Remove(CDynLinkLibrary* library) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_libraries.erase(std::remove(m_libraries.begin(), m_libraries.end(), library), m_libraries.end());
    ++m_generation;
  }

  // Changes with every library that joins or leaves the chain.
  unsigned GetGeneration() const { return m_generation.load(); }

  // The libraries of the module (all with bAll), taken out of the chain.
  std::vector<CDynLinkLibrary*> TakeLibrariesOf(HMODULE module, BOOL bAll) {
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<CDynLinkLibrary*> taken;
    ++m_generation;
    std::erase_if(m_libraries, [&](CDynLinkLibrary* library) {
      if (!bAll && library->m_hModule != module) return false;
      taken.push_back(library);
      return true;
    });
    return taken;
  }

  int CountLibrariesOf(HMODULE module) {
    std::lock_guard<std::mutex> guard(m_mutex);
    return static_cast<int>(std::count_if(m_libraries.begin(), m_libraries.end(),
                                          [&](const CDynLinkLibrary* library) { return library->m_hModule == module; }));
  }

  // The resource modules of the chain in search order: the other libraries,
  // then the system ones.
  std::vector<HMODULE> SearchOrder() {
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<HMODULE> modules;
    for (BOOL system : {FALSE, TRUE}) {
      for (const CDynLinkLibrary* library : m_libraries) {
        if ((library->m_bSystem != FALSE) == (system != FALSE) && library->m_hResource != nullptr) {
          modules.push_back(library->m_hResource);
        }
      }
    }
    return modules;
  }

 private:
  std::mutex m_mutex;
  std::vector<CDynLinkLibrary*> m_libraries;
  std::atomic<unsigned> m_generation{0};
};

// The class library's own module: its resources (resources/korafx/korafx.rc)
// are the last of every search, so every program has them.
HMODULE ClassLibraryModule() {
  static const HMODULE module = korvane::ModuleFromAddress(reinterpret_cast<const void*>(&ClassLibraryModule));
  return module;
}

std::atomic<unsigned long> g_chainSearches{0};

// The current resource module first (by its own handle: null stands for the
// program), then the chain, then the class library's own module.
template <class Has>
HINSTANCE FindInChain(Has has) {
  ++g_chainSearches;
  const HINSTANCE current = AfxGetResourceHandle() != nullptr ? AfxGetResourceHandle() : GetModuleHandleA(nullptr);
  if (has(current)) return current;
  for (HMODULE module : ResourceChain::Instance().SearchOrder()) {
    if (has(module)) return module;
  }
  if (const HMODULE own = ClassLibraryModule(); own != nullptr && has(own)) return own;
  return nullptr;
}

// What a thread found, per key, while the chain and the current resource
// module stay as they were: a module's resources do not change while it is
// loaded, and a library that joins or leaves the chain changes its
// generation.
template <class Key, class Hash = std::hash<Key>>
class FoundModules {
 public:
  // The module found for the key, searched with `search` when not known.
  template <class Search>
  HINSTANCE Find(const Key& key, Search search) {
    const unsigned generation = ResourceChain::Instance().GetGeneration();
    const HINSTANCE current = AfxGetResourceHandle();
    if (m_generation != generation || m_current != current) {
      m_modules.clear();
      m_generation = generation;
      m_current = current;
    }
    if (const auto known = m_modules.find(key); known != m_modules.end()) return known->second;
    const HINSTANCE module = search();
    m_modules.emplace(key, module);
    return module;
  }

 private:
  unsigned m_generation = ~0u;
  HINSTANCE m_current = nullptr;
  std::unordered_map<Key, HINSTANCE, Hash> m_modules;
};

// A resource's type and name as one key: each an id ("#" and its number)
// or a text ("$" and the text).
std::string ResourceKey(LPCTSTR lpszName, LPCTSTR lpszType) {
  std::string key;
  for (LPCTSTR part : {lpszType, lpszName}) {
    if (IS_INTRESOURCE(part)) {
      key += '#';
      key += std::to_string(reinterpret_cast<ULONG_PTR>(part));
    } else {
      key += '$';
      key += part;
    }
    key += '\0';
  }
  return key;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (hModule == nullptr) return FALSE;
  state.bInitialized = TRUE;
  state.hModule = hModule;
  state.hResource = hModule;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  if (!state.bInitialized) return;
  for (CDynLinkLibrary* library : ResourceChain::Instance().TakeLibrariesOf(state.hModule, bAll)) delete library;
  state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
  ResourceChain::Instance().Add(this);
}

CDynLinkLibrary::~CDynLinkLibrary() { ResourceChain::Instance().Remove(this); }

int korvane::afx::CountChainLinks(HMODULE hModule) {
  return ResourceChain::Instance().CountLibrariesOf(hModule);
}

unsigned long korvane::afx::ResourceChainSearches() { return g_chainSearches.load(); }

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
  // Each thread keeps the module found per resource: every dialog, page,
  // button picture and menu asks again for the same few.
  thread_local FoundModules<std::string> found;
  const HINSTANCE module = found.Find(ResourceKey(lpszName, lpszType), [&] {
    return FindInChain([&](HMODULE candidate) { return FindResourceA(candidate, lpszName, lpszType) != nullptr; });
  });
  return module != nullptr ? module : AfxGetResourceHandle();
}

HINSTANCE AfxFindStringResourceHandle(UINT nID) {
  // Reports load the same strings many thousand times.
  thread_local FoundModules<UINT> found;
  return found.Find(nID, [nID] {
    return FindInChain([nID](HMODULE candidate) { return korvane::LoadResourceString(candidate, nID).has_value(); });
  });
}

HINSTANCE AfxLoadLibrary(LPCTSTR lpszModuleName) {
  korvane::ModuleLoadScope scope;
  const HINSTANCE library = korvane::LoadLibraryForCaller(lpszModuleName, 0, __builtin_return_address(0));
  if (library == nullptr) return nullptr;
  if (!scope.AttachLoadedModules()) {
    FreeLibrary(library);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return library;
}

BOOL AfxFreeLibrary(HINSTANCE hInstLib) { return FreeLibrary(hInstLib); }
