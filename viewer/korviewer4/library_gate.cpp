#include "viewer/korviewer4/library_gate.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "axl/functions/function_library.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "resources/sharedres/viewer.h"
#include "viewer/korviewer4/korviewer_app.h"

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes to a new file beside the target, then renames it over the
// target, so a half-written library is never loaded.
bool WriteLibraryFile(const std::filesystem::path& target, const CString& bytes) {
  std::filesystem::path temporary = target;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.GetString(), bytes.GetLength());
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  return !error;
}

void ReportRefusal(const CString& strName) {
  ControlMessageBox(nullptr, FormatViewerString(IDS_CANNOT_LOAD_LIBRARY, strName), MB_ICONWARNING);
}

}  // namespace

CString KcLibraryGate::GetUserLibraryFolder() {
  const std::string folder = korvane::SettingsFolder() + "/libraries";
  korvane::CreateFolders(folder);
  return CString((folder + "/").c_str());
}

bool KcLibraryGate::IsPlainLibraryName(const CString& strName) {
  const std::string name(strName.GetString(), static_cast<size_t>(strName.GetLength()));
  return !name.empty() && name[0] != '.' && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

CString KcLibraryGate::Sha256Hex(const CString& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.GetString(), static_cast<size_t>(bytes.GetLength()), digest, &length, EVP_sha256(), nullptr) != 1)
    return CString();
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 15]);
  }
  return CString(text.c_str());
}

bool KcLibraryGate::IsTrusted(const CString& strHash, const CString& strProgramFolder) {
  if (strHash.IsEmpty()) return false;
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kAcceptedKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    const bool accepted = ::RegQueryValueExA(key, strHash, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    if (accepted) return true;
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(strProgramFolder.GetString(), error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xfl") continue;
    const std::string bytes = ReadWhole(entry.path());
    if (Sha256Hex(CString(bytes.data(), static_cast<int>(bytes.size()))) == strHash) return true;
  }
  return false;
}

void KcLibraryGate::Accept(const CString& strHash, const CString& strLibraryName) {
  HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, kAcceptedKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  ::RegSetValueExA(key, strHash, 0, REG_SZ, reinterpret_cast<const BYTE*>(strLibraryName.GetString()),
                   static_cast<DWORD>(strLibraryName.GetLength() + 1));
  ::RegCloseKey(key);
}

KcFunctionLibrary* KcLibraryGate::Install(const CString& strWorldName, const CString& strName, const CString& bytes,
                                          const CString& strProgramFolder) {
  if (!IsPlainLibraryName(strName)) {
    ReportRefusal(strName);
    return nullptr;
  }
  const CString hash = Sha256Hex(bytes);
  if (!IsTrusted(hash, strProgramFolder)) {
    CString question = LoadViewerString(IDS_ACCEPT_WORLD_LIBRARY);
    question.Replace("%1", strWorldName);
    question.Replace("%2", strName);
    question.Replace("%3", hash);
    if (ControlMessageBox(nullptr, question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
      ReportRefusal(strName);
      return nullptr;
    }
    Accept(hash, strName);
  }
  const std::filesystem::path file = std::string(GetUserLibraryFolder().GetString()) + strName.GetString() + ".xfl";
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    const std::string present = ReadWhole(file);
    const bool same = present.size() == static_cast<size_t>(bytes.GetLength()) &&
                      present.compare(0, present.size(), bytes.GetString(), present.size()) == 0;
    if (!same &&
        ControlMessageBox(nullptr, FormatViewerString(IDS_LIBRARY_DIFFERS, strName), MB_YESNO | MB_DEFBUTTON2) != IDYES)
      return nullptr;
    if (!same && !WriteLibraryFile(file, bytes)) {
      ReportRefusal(strName);
      return nullptr;
    }
  } else if (!WriteLibraryFile(file, bytes)) {
    ReportRefusal(strName);
    return nullptr;
  }
  auto* library = new KcFunctionLibrary;
  if (!library->LoadLibraryW(CString(file.string().c_str()))) {
    library->Release();
    std::filesystem::remove(file, error);
    ReportRefusal(strName);
    return nullptr;
  }
  library->SetLibName(strName);
  return library;
}
