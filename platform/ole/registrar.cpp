#include "platform/ole/registrar.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/registry_batch.h"

namespace korvane::ole {
namespace {

struct RegistrarValue {
  bool isNumber = false;
  std::string text;
  DWORD number = 0;
};

struct RegistrarKey {
  enum class Flag { kNone, kNoRemove, kForceRemove, kDelete };
  Flag flag = Flag::kNone;
  std::string name;
  std::optional<RegistrarValue> value;
  std::vector<std::pair<std::string, RegistrarValue>> namedValues;
  std::vector<RegistrarKey> keys;
};

struct RegistrarRoot {
  HKEY root;
  std::vector<RegistrarKey> keys;
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptReader {
 public:
  ScriptReader(std::string_view text, const RegistrarReplacements& replacements)
      : m_text(text), m_replacements(replacements) {}

  std::vector<RegistrarRoot> ReadScript() {
    std::vector<RegistrarRoot> roots;
    while (SkipBlanks()) {
      const std::string name = Word();
      roots.push_back({RootKey(name), {}});
      Expect('{');
      roots.back().keys = ReadBlock(nullptr);
    }
    return roots;
  }

 private:
  static HKEY RootKey(const std::string& name) {
    if (name == "HKCR" || name == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
    if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
    if (name == "HKCU" || name == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
    throw ScriptError("unknown root key '" + name + "'");
  }

  // Keys (and, inside a key, named values) up to the closing brace.
  std::vector<RegistrarKey> ReadBlock(RegistrarKey* owner) {
    std::vector<RegistrarKey> keys;
    while (true) {
      if (!SkipBlanks()) throw ScriptError("a block has no closing brace");
      if (m_text[m_at] == '}') {
        ++m_at;
        return keys;
      }
      std::string name = Name();
      if (owner != nullptr && name == "val" && !AtQuote()) {
        std::string valueName = Name();
        Expect('=');
        owner->namedValues.emplace_back(std::move(valueName), Value());
        continue;
      }
      RegistrarKey key;
      if (name == "NoRemove" || name == "ForceRemove" || name == "Delete") {
        key.flag = name == "NoRemove"      ? RegistrarKey::Flag::kNoRemove
                   : name == "ForceRemove" ? RegistrarKey::Flag::kForceRemove
                                           : RegistrarKey::Flag::kDelete;
        name = Name();
      }
      if (name.empty() || name.find('\\') != std::string::npos) throw ScriptError("a key has no sound name");
      key.name = std::move(name);
      if (SkipBlanks() && m_text[m_at] == '=') {
        ++m_at;
        key.value = Value();
      }
      if (SkipBlanks() && m_text[m_at] == '{') {
        ++m_at;
        key.keys = ReadBlock(&key);
      }
      keys.push_back(std::move(key));
    }
  }

  RegistrarValue Value() {
    const std::string kind = Word();
    RegistrarValue value;
    if (kind == "s") {
      if (!AtQuote()) throw ScriptError("a text value is not quoted");
      value.text = Name();
    } else if (kind == "d") {
      const std::string digits = Name();
      char* end = nullptr;
      const unsigned long long number = std::strtoull(digits.c_str(), &end, 0);
      if (digits.empty() || *end != '\0' || number > 0xFFFFFFFFull) throw ScriptError("a number value does not read");
      value.isNumber = true;
      value.number = static_cast<DWORD>(number);
    } else {
      throw ScriptError("unknown value type '" + kind + "'");
    }
    return value;
  }

  bool AtQuote() { return SkipBlanks() && m_text[m_at] == '\''; }

  // A quoted name with its replacements made, or a bare word.
  std::string Name() {
    if (!SkipBlanks()) throw ScriptError("the script ends inside a key");
    if (m_text[m_at] != '\'') return Replaced(Word(true));
    std::string text;
    for (++m_at;; ++m_at) {
      if (m_at >= m_text.size()) throw ScriptError("a quoted text has no end");
      if (m_text[m_at] == '\'') {
        if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '\'') {
          text += '\'';
          ++m_at;
          continue;
        }
        ++m_at;
        return Replaced(text);
      }
      text += m_text[m_at];
    }
  }

  // A bare word; in a key's place braces belong to it ({guid}), elsewhere
  // they open and close blocks.
  std::string Word(bool bKeyName = false) {
    if (!SkipBlanks()) throw ScriptError("the script ends too early");
    const size_t start = m_at;
    while (m_at < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_at])) &&
           m_text[m_at] != '=' && m_text[m_at] != '\'' &&
           (bKeyName || (m_text[m_at] != '{' && m_text[m_at] != '}')))
      ++m_at;
    if (m_at == start) throw ScriptError(std::string("unexpected '") + m_text[m_at] + "'");
    return std::string(m_text.substr(start, m_at - start));
  }

  std::string Replaced(const std::string& text) const {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '%') {
        out += text[i];
        continue;
      }
      const size_t end = text.find('%', i + 1);
      if (end == std::string::npos) throw ScriptError("a replacement has no closing %");
      const std::string name = text.substr(i + 1, end - i - 1);
      if (name.empty()) {
        out += '%';
      } else {
        const auto found = m_replacements.find(name);
        if (found == m_replacements.end()) throw ScriptError("no replacement for %" + name + "%");
        out += found->second;
      }
      i = end;
    }
    return out;
  }

  void Expect(char ch) {
    if (!SkipBlanks() || m_text[m_at] != ch) throw ScriptError(std::string("expected '") + ch + "'");
    ++m_at;
  }

  // False at the end of the script.
  bool SkipBlanks() {
    while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) ++m_at;
    return m_at < m_text.size();
  }

  std::string_view m_text;
  const RegistrarReplacements& m_replacements;
  size_t m_at = 0;
};

class OpenKey {
 public:
  OpenKey(HKEY parent, const std::string& name, bool create) {
    const LSTATUS status =
        create ? RegCreateKeyExA(parent, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr)
               : RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &m_key);
    if (status != ERROR_SUCCESS) m_key = nullptr;
  }
  ~OpenKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

bool HasSubkeys(HKEY key) {
  char name[256];
  return RegEnumKeyA(key, 0, name, sizeof name) == ERROR_SUCCESS;
}

void DeleteTree(HKEY parent, const std::string& name) {
  {
    OpenKey key(parent, name, false);
    if (key.get() == nullptr) return;
    char child[256];
    while (RegEnumKeyA(key.get(), 0, child, sizeof child) == ERROR_SUCCESS) {
      const std::string childName = child;
      DeleteTree(key.get(), childName);
      OpenKey check(key.get(), childName, false);
      if (check.get() != nullptr) return;  // cannot be removed: stop rather than loop
    }
  }
  RegDeleteKeyA(parent, name.c_str());
}

bool SetValue(HKEY key, const char* name, const RegistrarValue& value) {
  if (value.isNumber)
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.number), sizeof value.number) ==
           ERROR_SUCCESS;
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                        static_cast<DWORD>(value.text.size() + 1)) == ERROR_SUCCESS;
}

bool RegisterKey(HKEY parent, const RegistrarKey& key) {
  if (key.flag == RegistrarKey::Flag::kDelete) {
    DeleteTree(parent, key.name);
    return true;
  }
  if (key.flag == RegistrarKey::Flag::kForceRemove) DeleteTree(parent, key.name);
  OpenKey opened(parent, key.name, true);
  if (opened.get() == nullptr) return false;
  if (key.value && !SetValue(opened.get(), nullptr, *key.value)) return false;
  for (const auto& [name, value] : key.namedValues)
    if (!SetValue(opened.get(), name.c_str(), value)) return false;
  for (const RegistrarKey& child : key.keys)
    if (!RegisterKey(opened.get(), child)) return false;
  return true;
}

void UnregisterKey(HKEY parent, const RegistrarKey& key) {
  if (key.flag == RegistrarKey::Flag::kDelete) return;
  if (key.flag == RegistrarKey::Flag::kForceRemove) {
    DeleteTree(parent, key.name);
    return;
  }
  {
    OpenKey opened(parent, key.name, false);
    if (opened.get() == nullptr) return;
    for (const auto& namedValue : key.namedValues) RegDeleteValueA(opened.get(), namedValue.first.c_str());
    for (const RegistrarKey& child : key.keys) UnregisterKey(opened.get(), child);
    if (key.flag == RegistrarKey::Flag::kNoRemove || HasSubkeys(opened.get())) return;
  }
  RegDeleteKeyA(parent, key.name.c_str());
}

}  // namespace

HRESULT RunRegistrarScript(std::string_view script, const RegistrarReplacements& replacements, bool bRegister,
                           std::string* error) {
  // One write of the hive, which other processes' writers wait for: two
  // registering the same class at once would otherwise take each other's
  // keys away (a ForceRemove) between a key's creation and its values.
  const RegistryWriteBatch batch;
  std::vector<RegistrarRoot> roots;
  try {
    roots = ScriptReader(script, replacements).ReadScript();
  } catch (const ScriptError& fault) {
    if (error != nullptr) *error = fault.what();
    return E_INVALIDARG;
  }
  for (const RegistrarRoot& root : roots) {
    for (const RegistrarKey& key : root.keys) {
      if (!bRegister) {
        UnregisterKey(root.root, key);
      } else if (!RegisterKey(root.root, key)) {
        if (error != nullptr) *error = "the key '" + key.name + "' cannot be written";
        return SELFREG_E_CLASS;
      }
    }
  }
  return S_OK;
}

}  // namespace korvane::ole
