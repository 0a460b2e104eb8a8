#include "platform/kernel/nls.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/locale_data.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/registry_hive.h"
#include "platform/kernel/settings_file.h"

namespace korvane {
namespace {

constexpr char kInternationalKey[] = "Control Panel\\International";
constexpr char kProfileSection[] = "intl";
constexpr LANGID kEnglishUnitedStates = 0x0409;

thread_local std::optional<LCID> t_threadLocale;

// A value of the user's international key as a setting's text: texts as they
// stand, numbers in decimal. False for a value of another type.
bool ValueAsText(DWORD type, const std::vector<BYTE>& data, DWORD size, std::string& text) {
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_LINK) {
    const char* bytes = reinterpret_cast<const char*>(data.data());
    text.assign(bytes, strnlen(bytes, size));
    return true;
  }
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD number = 0;
    std::memcpy(&number, data.data(), sizeof number);
    text = std::to_string(number);
    return true;
  }
  return false;
}

// The user's international key, open for reading; null when it is missing.
class UserInternationalKey {
 public:
  UserInternationalKey() {
    const LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, kInternationalKey, 0, KEY_QUERY_VALUE, &m_key);
    if (status != ERROR_FILE_NOT_FOUND) m_status = status;
  }
  ~UserInternationalKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  UserInternationalKey(const UserInternationalKey&) = delete;
  UserInternationalKey& operator=(const UserInternationalKey&) = delete;

  // ERROR_SUCCESS unless the key exists and cannot be read.
  LONG Status() const { return m_status; }

  // Reads a value as a setting's text; nullopt when the key or the value is
  // missing. Any other failure is the status.
  LONG Read(const char* name, std::optional<std::string>& text) const {
    text.reset();
    if (m_key == nullptr) return m_status;
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExA(m_key, name, nullptr, &type, nullptr, &size);
    std::vector<BYTE> data(size + 1);
    if (status == ERROR_SUCCESS) status = RegQueryValueExA(m_key, name, nullptr, &type, data.data(), &size);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    std::string value;
    if (!ValueAsText(type, data, size, value)) return ERROR_INVALID_DATA;
    text = std::move(value);
    return ERROR_SUCCESS;
  }

 private:
  HKEY m_key = nullptr;
  LONG m_status = ERROR_SUCCESS;
};

// The names of the keys of the "intl" section of the user's profile.
std::vector<std::string> ProfileKeyNames() {
  std::vector<char> buffer(1024);
  for (;;) {
    const DWORD length = GetProfileStringA(kProfileSection, nullptr, "", buffer.data(),
                                           static_cast<DWORD>(buffer.size()));
    if (length + 2 < buffer.size()) break;
    buffer.resize(buffer.size() * 4);
  }
  std::vector<std::string> names;
  for (const char* name = buffer.data(); *name != '\0'; name += std::strlen(name) + 1) {
    names.emplace_back(name);
  }
  return names;
}

std::optional<std::string> ProfileValue(const std::vector<std::string>& keyNames, const char* name) {
  for (const std::string& key : keyNames) {
    if (!RegistryNamesEqual(key, name)) continue;
    std::vector<char> buffer(256);
    for (;;) {
      const DWORD length = GetProfileStringA(kProfileSection, name, "", buffer.data(),
                                             static_cast<DWORD>(buffer.size()));
      if (length + 1 < buffer.size()) return std::string(buffer.data(), length);
      buffer.resize(buffer.size() * 4);
    }
  }
  return std::nullopt;
}

bool IsUserLocale(LCID locale, LCID userLocale) {
  return locale == LOCALE_USER_DEFAULT || locale == LOCALE_NEUTRAL ||
         LANGIDFROMLCID(locale) == LANGIDFROMLCID(userLocale);
}

}  // namespace

LCID UserLocaleId() {
  std::optional<std::string> text;
  if (UserInternationalKey().Read("Locale", text) != ERROR_SUCCESS || !text || text->empty()) {
    return MAKELCID(kEnglishUnitedStates, SORT_DEFAULT);
  }
  char* end = nullptr;
  const unsigned long value = std::strtoul(text->c_str(), &end, 16);
  if (*end != '\0' || value == 0 || value > 0xFFFFFFFFul) return MAKELCID(kEnglishUnitedStates, SORT_DEFAULT);
  return static_cast<LCID>(value);
}

namespace {

// What the user's settings were read from: the user hive and win.ini. A
// formatting call reads the settings each time, so they are kept until one of
// the two files changes (or the settings folder moves).
struct UserSettingsSource {
  std::string folder;
  FileStamp hive;
  FileStamp profile;
  bool operator==(const UserSettingsSource&) const = default;

  static UserSettingsSource Now() {
    UserSettingsSource source;
    source.folder = SettingsFolder();
    source.hive = StampOfPath(JoinPath(source.folder, "HKEY_CURRENT_USER.reg"));
    source.profile = StampOfPath(JoinPath(source.folder, "win.ini"));
    return source;
  }
};

struct CachedUserSettings {
  LCID locale;
  bool noUserOverride;
  UserSettingsSource source;
  std::shared_ptr<const LocaleSettings::Items> items;
  const char* eraName;
};

std::mutex g_cacheMutex;
std::vector<CachedUserSettings> g_cache;  // guarded by g_cacheMutex

// The scopes open on this thread, and the source stamped in the outermost.
thread_local int t_scopeDepth = 0;
thread_local std::optional<UserSettingsSource> t_scopeSource;

UserSettingsSource CurrentSource() {
  if (t_scopeDepth == 0) return UserSettingsSource::Now();
  if (!t_scopeSource) t_scopeSource = UserSettingsSource::Now();
  return *t_scopeSource;
}

}  // namespace

LocaleSettingsScope::LocaleSettingsScope() { ++t_scopeDepth; }

LocaleSettingsScope::~LocaleSettingsScope() {
  if (--t_scopeDepth == 0) t_scopeSource.reset();
}

DWORD LocaleSettings::Load(LCID locale, bool noUserOverride) {
  const UserSettingsSource source = CurrentSource();
  {
    std::lock_guard<std::mutex> guard(g_cacheMutex);
    for (const CachedUserSettings& cached : g_cache) {
      if (cached.locale == locale && cached.noUserOverride == noUserOverride && cached.source == source) {
        m_items = cached.items;
        m_eraName = cached.eraName;
        return ERROR_SUCCESS;
      }
    }
  }
  auto items = std::make_shared<Items>();
  const DWORD error = Read(locale, noUserOverride, *items);
  if (error != ERROR_SUCCESS) return error;
  m_items = items;
  std::lock_guard<std::mutex> guard(g_cacheMutex);
  std::erase_if(g_cache, [&](const CachedUserSettings& cached) {
    return cached.locale == locale && cached.noUserOverride == noUserOverride;
  });
  g_cache.push_back({locale, noUserOverride, source, m_items, m_eraName});
  return ERROR_SUCCESS;
}

DWORD LocaleSettings::Read(LCID locale, bool noUserOverride, Items& items) {
  const LCID userLocaleId = UserLocaleId();
  const bool userLocale = IsUserLocale(locale, userLocaleId);
  const LANGID languageId =
      userLocale ? LANGIDFROMLCID(userLocaleId)
                 : (locale == LOCALE_SYSTEM_DEFAULT ? kEnglishUnitedStates : LANGIDFROMLCID(locale));
  const LocaleBase* base = FindLocaleBase(languageId);
  if (base == nullptr) {
    if (!userLocale) return ERROR_INVALID_PARAMETER;
    base = &DefaultLocaleBase();  // a user locale without settings of its own
  }
  items = base->items;
  m_eraName = base->eraName;
  if (!userLocale || noUserOverride) return ERROR_SUCCESS;

  const UserInternationalKey key;
  if (key.Status() != ERROR_SUCCESS) return static_cast<DWORD>(key.Status());
  std::optional<std::vector<std::string>> profileKeys;
  for (auto& [type, text] : items) {
    const char* name = UserValueName(type);
    if (name == nullptr) continue;
    std::optional<std::string> value;
    const LONG status = key.Read(name, value);
    if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
    if (!value) {
      if (!profileKeys) profileKeys = ProfileKeyNames();
      value = ProfileValue(*profileKeys, name);
    }
    if (value) text = *value;
  }
  return ERROR_SUCCESS;
}

const std::string* LocaleSettings::Find(LCTYPE type) const {
  if (!m_items) return nullptr;
  const auto it = m_items->find(type);
  return it != m_items->end() ? &it->second : nullptr;
}

const std::string& LocaleSettings::Text(LCTYPE type) const {
  static const std::string kNone;
  const std::string* text = Find(type);
  return text != nullptr ? *text : kNone;
}

int LocaleSettings::Number(LCTYPE type) const { return std::atoi(Text(type).c_str()); }

}  // namespace korvane

LCID GetUserDefaultLCID() { return korvane::UserLocaleId(); }

LCID GetSystemDefaultLCID() { return MAKELCID(korvane::kEnglishUnitedStates, SORT_DEFAULT); }

LCID GetThreadLocale() {
  return korvane::t_threadLocale ? *korvane::t_threadLocale : korvane::UserLocaleId();
}

BOOL SetThreadLocale(LCID locale) {
  korvane::LocaleSettings settings;
  const DWORD error = settings.Load(locale, true);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  korvane::t_threadLocale = locale;
  return TRUE;
}

int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size) {
  if (size < 0 || (size > 0 && data == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  korvane::LocaleSettings settings;
  const DWORD error = settings.Load(locale, (type & LOCALE_NOUSEROVERRIDE) != 0);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return 0;
  }
  const std::string* text = settings.Find(type & ~LOCALE_NOUSEROVERRIDE);
  if (text == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int needed = static_cast<int>(text->size()) + 1;
  if (size == 0) return needed;
  if (needed > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(data, text->c_str(), static_cast<size_t>(needed));
  return needed;
}

int _getmbcp() { return static_cast<int>(CP_UTF8); }
