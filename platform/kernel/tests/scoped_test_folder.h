// A fresh folder of one test's own. KORVANE_HOME and TMP point at it while the
// test runs and XDG_RUNTIME_DIR (where the lock files of named mutexes and
// share modes go) at a sibling folder, all put back afterwards, so the test's
// registry, profile, temporary and lock files are its alone and the folder
// holds only what the test wrote. Shared by the tests of every library.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::test {

class ScopedTestFolder {
 public:
  ScopedTestFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "." +
                       std::to_string(getpid());
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised test names hold slashes
    }
    const char* base = std::getenv("TMP");
    m_path = std::string(base != nullptr ? base : "/tmp") + "/" + name;
    m_lockPath = m_path + ".run";
    for (const std::string& folder : {m_path, m_lockPath}) {
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
    }
    for (Variable& variable : m_variables) {
      const char* current = std::getenv(variable.name);
      variable.had = current != nullptr;
      if (variable.had) variable.value = current;
      const bool locks = std::string_view(variable.name) == "XDG_RUNTIME_DIR";
      setenv(variable.name, (locks ? m_lockPath : m_path).c_str(), 1);
    }
  }

  ~ScopedTestFolder() {
    for (const Variable& variable : m_variables) {
      if (variable.had) {
        setenv(variable.name, variable.value.c_str(), 1);
      } else {
        unsetenv(variable.name);
      }
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    std::filesystem::remove_all(m_lockPath, ignored);
  }

  ScopedTestFolder(const ScopedTestFolder&) = delete;
  ScopedTestFolder& operator=(const ScopedTestFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::string File(std::string_view name) const { return m_path + "/" + std::string(name); }
  // The names of the files in the folder.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  struct Variable {
    const char* name;
    std::string value;
    bool had = false;
  };

  std::string m_path;
  std::string m_lockPath;
  Variable m_variables[3] = {{"KORVANE_HOME", "", false}, {"TMP", "", false}, {"XDG_RUNTIME_DIR", "", false}};
};

}  // namespace korvane::test
