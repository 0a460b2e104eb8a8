#include "axl/functions/function_library.h"

#include <string>

#include "axl/world/axl_module.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/files.h"
#include <algorithm>
#include "platform/user/message_box.h"
#include "resources/sharedres/axl.h"

namespace {

constexpr LPCTSTR kStandardLibraryName = "basefuncsu";
constexpr LPCTSTR kStandardLibraryFile = "/basefuncsu.xfl";

// The text of one of the interface's fixed error codes, or 0.
UINT FixedErrorText(uint32_t error) {
  switch (static_cast<int32_t>(error)) {
    case KOR_ERROR_OVERFLOW: return IDS_XFL_OVERFLOW;
    case KOR_ERROR_UNDERFLOW: return IDS_XFL_UNDERFLOW;
    case KOR_ERROR_DIVIDE_BY_ZERO: return IDS_XFL_DIVIDE_BY_ZERO;
    case KOR_ERROR_DOMAIN: return IDS_XFL_DOMAIN;
    case KOR_ERROR_SIGNIFICANCE: return IDS_XFL_SIGNIFICANCE;
    case KOR_ERROR_ILLEGAL_ARGUMENT: return IDS_XFL_ILLEGAL_ARGUMENT;
    case KOR_ERROR_MISSING_ARGUMENT: return IDS_XFL_MISSING_ARGUMENT;
    case KOR_ERROR_UNEXPECTED_ARGUMENT: return IDS_XFL_UNEXPECTED_ARGUMENT;
    case KOR_ERROR_UNKNOWN_FUNCTION: return IDS_XFL_UNKNOWN_FUNCTION;
    case KOR_ERROR_OUT_OF_MEMORY: return IDS_XFL_OUT_OF_MEMORY;
    case KOR_ERROR_TOO_FEW_POINTS: return IDS_XFL_TOO_FEW_POINTS;
    default: return 0;
  }
}

}  // namespace

KcFunctionLibraryDLP* KcFunctionLibraryBridge::m_pfunctionLibraries = nullptr;

KcFunctionLibrary::KcFunctionLibrary() : m_versionInfo{} {
  m_versionInfo.dwSize = KOR_EXT_VERSION_INFO_SIZE;
  m_versionInfo.dwInterfaceVersion = KOR_EXT_INTERFACE_VERSION;
}

KcFunctionLibrary::~KcFunctionLibrary() {
  if (m_module != nullptr) FreeLibrary(m_module);
}

ULONG KcFunctionLibrary::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) {
    OnFinalRelease();
    delete this;
  }
  return count;
}

bool KcFunctionLibrary::LoadLibraryW(const CString& path) {
  if (m_module != nullptr) return false;
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) return false;
  KcExtensionExports exports;
  KOR_EXT_VERSION_INFO version;
  if (!korvane::xfl::BindExtensionVersion(module, exports, version) ||
      !korvane::xfl::BindRequiredExports(module, exports)) {
    FreeLibrary(module);
    return false;
  }
  m_supportsAggregates = korvane::xfl::BindAggregateExports(module, exports);
  m_exports = exports;
  m_versionInfo = version;
  m_fileName = path;
  m_module = module;
  return true;
}

CString KcFunctionLibrary::GetVersionText() const {
  CString text;
  text.Format("%d.%.2d", static_cast<int>((m_versionInfo.dwLibraryVersion >> 8) & 0xFF),
              static_cast<int>(m_versionInfo.dwLibraryVersion & 0xFF));
  return text;
}

uint32_t KcFunctionLibrary::GetFunctionCategoryCount() const {
  return m_exports.getFunctionCategoryCount();
}

KOR_BOOL KcFunctionLibrary::GetFunctionCategoryInfo(uint32_t index, KOR_FNC_CATEGORY_INFO* info) const {
  return m_exports.getFunctionCategoryInfo(index, info);
}

uint32_t KcFunctionLibrary::GetFunctionCount() const { return m_exports.getFunctionCount(); }

KOR_BOOL KcFunctionLibrary::GetFunctionSignature(uint32_t index, KOR_FNC_SIGNATURE_INFO* info) const {
  return m_exports.getFunctionSignature(index, info);
}

uint32_t KcFunctionLibrary::GetFunctionHelp(uint32_t functionId, char16_t* buffer, uint32_t size) const {
  return m_exports.getFunctionHelp(functionId, buffer, size);
}

KOR_BOOL KcFunctionLibrary::EvaluateFunction(uint32_t functionId, const KOR_FNC_VARIANT* args,
                                             uint32_t argCount, KOR_FNC_VARIANT* result,
                                             uint32_t* error) const {
  return m_exports.evaluateFunction(functionId, args, argCount, result, error);
}

uint32_t KcFunctionLibrary::GetCustomErrorMessage(uint32_t error, char16_t* buffer, uint32_t size) const {
  return m_exports.getCustomErrorMessage(error, buffer, size);
}

KOR_BOOL KcFunctionLibrary::AggregateInit(uint32_t functionId, uint32_t itemCount,
                                          KOR_NEXT_ITEM_FUNCTION* step, KOR_AGGREGATE* accumulator,
                                          uint32_t* error) const {
  return m_exports.aggregateInit(functionId, itemCount, step, accumulator, error);
}

KOR_BOOL KcFunctionLibrary::AggregateItem(KOR_AGGREGATE accumulator, uint32_t position,
                                          const KOR_FNC_VARIANT* args, uint32_t argCount) const {
  return m_exports.aggregateItem(accumulator, position, args, argCount);
}

KOR_BOOL KcFunctionLibrary::AggregateBadItem(KOR_AGGREGATE accumulator, uint32_t position) const {
  return m_exports.aggregateBadItem(accumulator, position);
}

KOR_BOOL KcFunctionLibrary::AggregateGetResult(KOR_AGGREGATE accumulator, KOR_FNC_VARIANT* result,
                                               uint32_t* error) const {
  return m_exports.aggregateGetResult(accumulator, result, error);
}

uint32_t KcFunctionLibrary::AggregateGetCustomErrorMessage(KOR_AGGREGATE accumulator, uint32_t error,
                                                           char16_t* buffer, uint32_t size) const {
  return m_exports.aggregateGetCustomErrorMessage(accumulator, error, buffer, size);
}

void KcFunctionLibrary::AggregateCleanup(KOR_AGGREGATE accumulator) const {
  m_exports.aggregateCleanup(accumulator);
}

template <class Call>
bool KcFunctionLibrary::ReadCustomText(Call call, CString& text) {
  const uint32_t length = call(nullptr, 0);
  if (length == 0) return false;
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  if (call(buffer.data(), length) == 0) {
    text.Empty();
    return false;
  }
  buffer.resize(length);
  // A library may end its text early with a zero.
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  text = CString(korvane::Utf16ToUtf8(buffer));
  return true;
}

bool KcFunctionLibrary::GetErrorMessage(uint32_t error, CString& text) const {
  if (const UINT id = FixedErrorText(error)) {
    text = LoadAxlString(id);
    return true;
  }
  return ReadCustomText(
      [&](char16_t* buffer, uint32_t size) { return GetCustomErrorMessage(error, buffer, size); }, text);
}

bool KcFunctionLibrary::AggregateGetErrorMessage(KOR_AGGREGATE accumulator, uint32_t error,
                                                 CString& text) const {
  if (const UINT id = FixedErrorText(error)) {
    text = LoadAxlString(id);
    return true;
  }
  return ReadCustomText(
      [&](char16_t* buffer, uint32_t size) {
        return AggregateGetCustomErrorMessage(accumulator, error, buffer, size);
      },
      text);
}

// ------------------------------------------------------------ library list

CString KcFunctionLibraryDLP::GetLibraryPath() {
  char path[4096];
  const DWORD length = GetModuleFileNameA(GetAxlModule(), path, sizeof path);
  const CString file(path, static_cast<int>(length));
  const int slash = std::max(file.ReverseFind('/'), file.ReverseFind('\\'));
  if (slash >= 0) return file.Left(slash);
  const int colon = file.ReverseFind(':');
  return colon >= 0 ? file.Left(colon + 1) : CString();
}

int KcFunctionLibraryDLP::LoadLibraries() { return LoadLibrariesIn(GetLibraryPath()); }

int KcFunctionLibraryDLP::LoadLibrariesIn(const CString& folder) {
  // The folder is searched for the standard library's file name, without
  // regard to letter case, so every spelling of it that lies there loads.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(folder + kStandardLibraryFile, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    auto* library = new KcFunctionLibrary;
    if (library->LoadLibraryW(folder + "/" + found.cFileName)) {
      library->SetLibName(kStandardLibraryName);
      AddTail(library);
      ++count;
    }
    library->Release();
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

KcFunctionLibrary* KcFunctionLibraryDLP::GetLibrary(const CString& name, bool report) {
  CString lower = name;
  lower.MakeLower();
  if (lower.Find("basefuncs") < 0) return nullptr;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcFunctionLibrary* library = GetNext(position);
    if (library != nullptr && library->GetLibName().CompareNoCase(kStandardLibraryName) == 0)
      return library;
  }
  if (!report) return nullptr;
  for (INT_PTR i = 0; i < m_reportedNames.GetSize(); ++i)
    if (m_reportedNames[i].CompareNoCase(name) == 0) return nullptr;
  m_reportedNames.Add(name);
  CString message;
  message.Format(LoadAxlString(IDS_ERR_LIBRARY_NOT_FOUND), name);
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  return nullptr;
}
