#include "platform/kernel/module.h"
#include "platform/kernel/module_entry.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/resource_table_reader.h"

namespace korvane {
namespace {

class ModuleObject final : public KernelObject {
 public:
  ModuleObject(void* dl, link_map* map, bool pinned) : dl(dl), map(map), pinned(pinned) {}
  bool ClosesWithCloseHandle() const override { return false; }

  // Guarded by ModulesMutex().
  void* const dl;
  link_map* const map;
  // A pinned module (the program, or a library found by address or name
  // rather than loaded) holds a dlopen reference of its own and stays listed.
  const bool pinned;
  int loadCount = 0;  // LoadLibrary calls not yet freed, one dlopen reference each
  HMODULE handle = nullptr;
};

std::recursive_mutex& ModulesMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

std::vector<std::shared_ptr<ModuleObject>>& Modules() {
  static auto* modules = new std::vector<std::shared_ptr<ModuleObject>>;
  return *modules;
}

link_map* LinkMapOf(void* dl) {
  link_map* map = nullptr;
  return dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

// Called with ModulesMutex() held.
std::shared_ptr<ModuleObject> FindByMap(const link_map* map) {
  for (const auto& module : Modules()) {
    if (module->map == map) return module;
  }
  return nullptr;
}

// Lists the module that the dlopen reference `dl` stands for, or finds it
// listed already. A load (countsAsLoad) hands its reference to the module, to
// be given back by FreeLibrary; otherwise a listed module gives the reference
// back at once, and a new one keeps it for good (pinned). Called with
// ModulesMutex() held.
std::shared_ptr<ModuleObject> Enlist(void* dl, bool pinned, bool countsAsLoad) {
  link_map* map = LinkMapOf(dl);
  if (map == nullptr) {
    dlclose(dl);
    return nullptr;
  }
  std::shared_ptr<ModuleObject> module = FindByMap(map);
  if (!module) {
    module = std::make_shared<ModuleObject>(dl, map, pinned);
    module->handle = static_cast<HMODULE>(InsertHandle(module));
    if (module->handle == nullptr) {
      dlclose(dl);
      return nullptr;
    }
    Modules().push_back(module);
  } else if (!countsAsLoad) {
    dlclose(dl);
  }
  if (countsAsLoad) ++module->loadCount;
  return module;
}

std::shared_ptr<ModuleObject> MainProgram() {
  std::lock_guard<std::recursive_mutex> guard(ModulesMutex());
  static std::shared_ptr<ModuleObject>* program = nullptr;
  if (program == nullptr) {
    void* dl = dlopen(nullptr, RTLD_LAZY);
    std::shared_ptr<ModuleObject> module = dl != nullptr ? Enlist(dl, true, false) : nullptr;
    if (!module) return nullptr;
    program = new std::shared_ptr<ModuleObject>(module);
  }
  return *program;
}

std::shared_ptr<ModuleObject> ModuleOf(HMODULE handle) {
  if (handle == nullptr) return MainProgram();
  return LookupHandleAs<ModuleObject>(handle);
}

std::string ProgramPath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return "";
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

std::string PathOf(const ModuleObject& module) {
  const char* name = module.map->l_name;
  if (name == nullptr || *name == '\0') return ProgramPath();
  if (name[0] == '/') return name;
  char* resolved = realpath(name, nullptr);
  if (resolved == nullptr) return name;
  std::string path(resolved);
  std::free(resolved);
  return path;
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The file names a module name stands for: "name.dll" (or "name") ->
// "libname.so", then with the name in lower case; any other extension ->
// the name as it is.
std::vector<std::string> FileNamesFor(const std::string& name) {
  const size_t dot = name.rfind('.');
  std::string stem;
  if (dot == std::string::npos) {
    stem = name;
  } else if (dot + 1 == name.size()) {
    return {name.substr(0, dot)};  // a trailing '.' says: no extension
  } else if (AsciiLower(name.substr(dot + 1)) == "dll") {
    stem = name.substr(0, dot);
  } else {
    return {name};
  }
  std::vector<std::string> names{"lib" + stem + ".so"};
  const std::string lower = "lib" + AsciiLower(stem) + ".so";
  if (lower != names.front()) names.push_back(lower);
  return names;
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FolderOfModuleAt(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (address == nullptr ||
      dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      map == nullptr) {
    return "";
  }
  if (map->l_name == nullptr || *map->l_name == '\0') return FolderOfPath(ProgramPath());
  return FolderOfPath(map->l_name);
}

// Lists a library that dlopen has just opened within `scope` and runs the
// entry functions of what the load brought in; a refusal frees the library.
HMODULE FinishLoad(void* dl, ModuleLoadScope& scope) {
  HMODULE handle = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(ModulesMutex());
    std::shared_ptr<ModuleObject> module = Enlist(dl, false, true);
    if (!module) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    handle = module->handle;
  }
  if (!scope.AttachLoadedModules()) {
    FreeLibrary(handle);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return handle;
}

// Loads the file at `path`, which exists.
HMODULE LoadFile(const std::string& path) {
  ModuleLoadScope scope;
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (dl == nullptr) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  return FinishLoad(dl, scope);
}

// Finds a loaded object whose file name (or, for a name with a folder, whole
// path) is `wanted`, and returns its path.
std::string LoadedPathNamed(const std::string& wanted) {
  struct Search {
    const std::string* wanted;
    bool byPath;
    std::string found;
  } search{&wanted, wanted.find('/') != std::string::npos, ""};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name == nullptr || *info->dlpi_name == '\0') return 0;
        const std::string name = info->dlpi_name;
        if ((s->byPath ? name : FileNameOfPath(name)) == *s->wanted) {
          s->found = name;
          return 1;
        }
        return 0;
      },
      &search);
  return search.found;
}

}  // namespace

HMODULE LoadLibraryForCaller(LPCSTR fileName, DWORD, const void* callerAddress) {
  if (fileName == nullptr || *fileName == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string given = NormalizeSeparators(fileName);
  const std::string folder = FolderOfPath(given);
  const std::vector<std::string> names = FileNamesFor(FileNameOfPath(given));

  std::vector<std::string> folders;
  if (given.find('/') != std::string::npos) {
    folders.push_back(folder.empty() ? "/" : folder);
  } else {
    const std::string callerFolder = FolderOfModuleAt(callerAddress);
    if (!callerFolder.empty()) folders.push_back(callerFolder);
    const std::string programFolder = FolderOfPath(ProgramPath());
    if (!programFolder.empty() && programFolder != callerFolder) folders.push_back(programFolder);
  }
  for (const std::string& place : folders) {
    for (const std::string& name : names) {
      const std::string path = JoinPath(place, name);
      if (IsFile(path)) return LoadFile(path);
    }
  }
  if (given.find('/') == std::string::npos) {
    // The system's search path (LD_LIBRARY_PATH, the run path, the cache).
    for (const std::string& name : names) {
      ModuleLoadScope scope;
      void* dl = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (dl != nullptr) return FinishLoad(dl, scope);
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

void* NativeModuleHandle(HMODULE module) {
  std::shared_ptr<ModuleObject> object = ModuleOf(module);
  return object ? object->dl : nullptr;
}

HMODULE ModuleFromAddress(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (address == nullptr ||
      dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      map == nullptr) {
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(ModulesMutex());
  if (std::shared_ptr<ModuleObject> module = FindByMap(map)) return module->handle;
  std::shared_ptr<ModuleObject> program = MainProgram();
  if (program && program->map == map) return program->handle;
  void* dl = dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD);
  if (dl == nullptr) return nullptr;
  std::shared_ptr<ModuleObject> module = Enlist(dl, true, false);
  return module ? module->handle : nullptr;
}

}  // namespace korvane

HMODULE LoadLibraryA(LPCSTR fileName) {
  return korvane::LoadLibraryForCaller(fileName, 0, __builtin_return_address(0));
}

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE, DWORD flags) {
  return korvane::LoadLibraryForCaller(fileName, flags, __builtin_return_address(0));
}

BOOL FreeLibrary(HMODULE handle) {
  std::lock_guard<std::recursive_mutex> guard(korvane::ModulesMutex());
  std::shared_ptr<korvane::ModuleObject> module = korvane::LookupHandleAs<korvane::ModuleObject>(handle);
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (module->loadCount == 0) return TRUE;  // listed, never loaded by LoadLibrary
  --module->loadCount;
  void* dl = module->dl;
  if (module->loadCount == 0 && !module->pinned) {
    auto& modules = korvane::Modules();
    modules.erase(std::find(modules.begin(), modules.end(), module));
    korvane::RemoveHandle(handle);
  }
  dlclose(dl);
  korvane::ForgetModuleResources();
  return TRUE;
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR procName) {
  std::shared_ptr<korvane::ModuleObject> module = korvane::ModuleOf(handle);
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Ordinals (a number in place of the name) are not kept here.
  if (procName == nullptr || reinterpret_cast<ULONG_PTR>(procName) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(module->dl, procName);
  Dl_info info{};
  link_map* owner = nullptr;
  // dlsym also searches the libraries the module uses; only the module's own
  // definitions count.
  if (symbol == nullptr ||
      dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
      owner != module->map) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName == nullptr) {
    std::shared_ptr<korvane::ModuleObject> program = korvane::MainProgram();
    return program ? program->handle : nullptr;
  }
  const std::string given = korvane::NormalizeSeparators(moduleName);
  const std::string folder = korvane::FolderOfPath(given);
  for (const std::string& name : korvane::FileNamesFor(korvane::FileNameOfPath(given))) {
    const std::string wanted = folder.empty() ? name : korvane::JoinPath(folder, name);
    const std::string path = korvane::LoadedPathNamed(wanted);
    if (path.empty()) continue;
    void* dl = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (dl == nullptr) continue;
    std::lock_guard<std::recursive_mutex> guard(korvane::ModulesMutex());
    if (std::shared_ptr<korvane::ModuleObject> module = korvane::Enlist(dl, true, false)) {
      return module->handle;
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileNameA(HMODULE handle, LPSTR fileName, DWORD size) {
  std::shared_ptr<korvane::ModuleObject> module = korvane::ModuleOf(handle);
  if (!module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string path = korvane::PathOf(*module);
  if (fileName == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() < size) {
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
  }
  std::memcpy(fileName, path.data(), size - 1);
  fileName[size - 1] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}
