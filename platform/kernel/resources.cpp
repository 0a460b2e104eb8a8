#include "platform/kernel/resources.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource_format.h"
#include "platform/kernel/resource_table_reader.h"

namespace korvane {
namespace {

namespace format = resource_format;

// The object that defines the symbol at `address` is the one loaded as `handle`
// (dlsym also searches the libraries a module depends on; only a module's own
// table is its resources).
bool DefinedIn(void* handle, const void* address) {
  link_map* module = nullptr;
  link_map* owner = nullptr;
  Dl_info info;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &module) != 0) return false;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0) return false;
  return module == owner;
}

// The resource table of the loaded module `handle`, or nullopt when it has none
// or a damaged one.
std::optional<ResourceTableReader> ReadModuleTable(void* handle) {
  auto* data = static_cast<const BYTE*>(dlsym(handle, format::kResourceDataSymbol));
  auto* size = static_cast<const uint64_t*>(dlsym(handle, format::kResourceSizeSymbol));
  if (data == nullptr || size == nullptr || !DefinedIn(handle, data) || !DefinedIn(handle, size)) return std::nullopt;
  return ResourceTableReader::Open(std::span(data, *size));
}

// The tables of the modules asked for, each found and checked once, and the
// strings looked up in them: a module's table stays as it is while the module
// is loaded, and FreeLibrary forgets them all (ForgetModuleResources). Without
// this every string loaded checked the whole table of each module of the
// resource chain again.
class ModuleTables {
 public:
  static ModuleTables& Instance() {
    static auto* instance = new ModuleTables;  // never destroyed: resources may be used while the process ends
    return *instance;
  }

  std::optional<ResourceTableReader> Table(void* handle) {
    std::lock_guard lock(mutex_);
    return EntryOf(handle).reader;
  }

  std::optional<std::string_view> String(void* handle, UINT id) {
    std::lock_guard lock(mutex_);
    Entry& entry = EntryOf(handle);
    auto found = entry.strings.find(id);
    if (found != entry.strings.end()) return found->second;
    std::optional<std::string_view> text = entry.reader ? entry.reader->FindString(id) : std::nullopt;
    entry.strings.emplace(id, text);
    return text;
  }

  void Forget() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  struct Entry {
    std::optional<ResourceTableReader> reader;
    std::unordered_map<UINT, std::optional<std::string_view>> strings;
  };

  Entry& EntryOf(void* handle) {
    auto found = entries_.find(handle);
    if (found == entries_.end()) found = entries_.emplace(handle, Entry{ReadModuleTable(handle), {}}).first;
    return found->second;
  }

  std::mutex mutex_;
  std::unordered_map<void*, Entry> entries_;
};

void* ResourceModuleHandle(HMODULE module) {
  return NativeModuleHandle(module != nullptr ? module : GetModuleHandleA(nullptr));
}

// The resource table of the module, or nullopt when it has none or a damaged one.
std::optional<ResourceTableReader> ModuleResources(HMODULE module) {
  void* handle = ResourceModuleHandle(module);
  if (handle == nullptr) return std::nullopt;
  return ModuleTables::Instance().Table(handle);
}

// String resource `id` of the module, or nullopt.
std::optional<std::string_view> ModuleString(HMODULE module, UINT id) {
  void* handle = ResourceModuleHandle(module);
  if (handle == nullptr) return std::nullopt;
  return ModuleTables::Instance().String(handle, id);
}

// The resources that FindResource has handed out. A resource's HRSRC, and the
// HGLOBAL that LoadResource gives for it, are its place in this list plus one.
class FoundResources {
 public:
  static FoundResources& Instance() {
    static auto* instance = new FoundResources;  // never destroyed: resources may be used while the process ends
    return *instance;
  }

  ULONG_PTR Add(std::span<const BYTE> data) {
    std::lock_guard lock(mutex_);
    auto [it, added] = numbers_.try_emplace({data.data(), data.size()}, resources_.size() + 1);
    if (added) resources_.push_back(data);
    return it->second;
  }

  std::optional<std::span<const BYTE>> Get(ULONG_PTR number) const {
    std::lock_guard lock(mutex_);
    if (number == 0 || number > resources_.size()) return std::nullopt;
    return resources_[number - 1];
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::span<const BYTE>> resources_;
  std::map<std::pair<const BYTE*, size_t>, ULONG_PTR> numbers_;
};

std::optional<std::span<const BYTE>> FoundResource(const void* handle) {
  return FoundResources::Instance().Get(reinterpret_cast<ULONG_PTR>(handle));
}

// A copy of the text cut to fit `capacity` bytes with the terminating zero,
// without splitting a UTF-8 character; returns the bytes copied.
int CopyCut(std::string_view text, LPSTR buffer, int capacity) {
  size_t count = std::min(text.size(), static_cast<size_t>(capacity - 1));
  if (count < text.size())
    while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) --count;
  text.copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace

std::optional<std::string> LoadResourceString(HINSTANCE module, UINT id) {
  auto text = ModuleString(module, id);
  if (!text) return std::nullopt;
  return std::string(*text);
}

void ForgetModuleResources() { ModuleTables::Instance().Forget(); }

}  // namespace korvane

using korvane::FoundResource;
using korvane::FoundResources;
using korvane::ModuleResources;
using korvane::ModuleString;
using korvane::ResourceName;

HRSRC FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
  auto table = ModuleResources(hModule);
  if (!table) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  auto data = table->Find(ResourceName::FromPointer(lpType), ResourceName::FromPointer(lpName), wLanguage);
  if (!data) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(FoundResources::Instance().Add(*data));
}

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  return FindResourceExA(hModule, lpType, lpName, MAKELANGID(LANG_NEUTRAL, 0));
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
  if (!FoundResource(hResInfo)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(hResInfo);
}

LPVOID LockResource(HGLOBAL hResData) {
  auto data = FoundResource(hResData);
  return data ? const_cast<BYTE*>(data->data()) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
  auto data = FoundResource(hResInfo);
  if (!data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(data->size());
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax < 0) return 0;
  std::optional<std::string_view> text = korvane::ModuleString(hInstance, uID);
  if (cchBufferMax == 0) {
    if (!text) return 0;
    *reinterpret_cast<LPCSTR*>(lpBuffer) = text->data();
    return static_cast<int>(text->size());
  }
  if (!text) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    lpBuffer[0] = '\0';
    return 0;
  }
  return korvane::CopyCut(*text, lpBuffer, cchBufferMax);
}
