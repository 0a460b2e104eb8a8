// The settings of one locale, as the locale calls of nls.h read them.
// Internal to the kernel.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/kernel/nls.h"

namespace korvane {

// The built-in settings of the locales the platform knows.
struct LocaleBase {
  LANGID languageId;
  const char* eraName;  // the era of the Gregorian calendar ("A.D.")
  std::map<LCTYPE, std::string> items;
};

// The built-in settings of the language, or null when none are known. A
// language without a sublanguage (SUBLANG_NEUTRAL) finds the first locale of
// its primary language.
const LocaleBase* FindLocaleBase(LANGID languageId);
const LocaleBase& DefaultLocaleBase();  // en-US

// The name of the user's value that overrides the item, or null for an item
// that the user cannot override (the day and month names).
const char* UserValueName(LCTYPE type);

// The user's locale identifier: the registry value "Locale", else en-US.
LCID UserLocaleId();

class LocaleSettings {
 public:
  using Items = std::map<LCTYPE, std::string>;

  // Reads the settings of the locale (LOCALE_USER_DEFAULT, LOCALE_NEUTRAL and
  // the user's own identifier are the user's locale, with the user's values
  // unless noUserOverride). ERROR_SUCCESS; ERROR_INVALID_PARAMETER for a
  // locale without settings; the registry's error when the user's values
  // cannot be read. The user's values are read again only when the user's
  // hive or win.ini has changed since the last read (looked at once in a
  // LocaleSettingsScope).
  DWORD Load(LCID locale, bool noUserOverride);

  // The item's text; nullptr for an item the platform does not have.
  const std::string* Find(LCTYPE type) const;
  // The text, or "" for an unknown item.
  const std::string& Text(LCTYPE type) const;
  // The leading number of the text (0 when it has none).
  int Number(LCTYPE type) const;
  const char* EraName() const { return m_eraName; }

 private:
  DWORD Read(LCID locale, bool noUserOverride, Items& items);

  std::shared_ptr<const Items> m_items;
  const char* m_eraName = "";
};

// While one lives on a thread, the loads of that thread look at the user's
// hive and win.ini once, at the first load, and take the settings as they
// stood then: a call that reads many items (a date parsed with the names,
// separators and pictures of its locale) stamps the two files once rather
// than once an item. Loads after the last one ends look at the files again.
// Scopes nest; the outermost one's stamp holds.
class LocaleSettingsScope {
 public:
  LocaleSettingsScope();
  ~LocaleSettingsScope();
  LocaleSettingsScope(const LocaleSettingsScope&) = delete;
  LocaleSettingsScope& operator=(const LocaleSettingsScope&) = delete;
};

}  // namespace korvane
