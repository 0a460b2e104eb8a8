// The ODBC configuration of one test: an odbcinst.ini naming the installed
// SQLite and PostgreSQL drivers, an empty odbc.ini of system data sources and
// a user odbc.ini of the test's own, so that no test touches the machine's
// ODBC files. The driver manager remembers its system folder for the life of
// a process, so ODBCSYSINI names the one folder the test main gives each test
// process, whose files every test writes afresh; ODBCINI names a file in the
// test's own folder.
// Shared by the tests of every library that reaches data sources.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korvane::test {

// The file of an installed ODBC driver, or "" when it is not installed.
inline std::string InstalledOdbcDriverFile(const std::string& fileName) {
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc",
                             "/usr/lib64", "/usr/lib"}) {
    const std::string path = std::string(folder) + "/" + fileName;
    if (std::filesystem::exists(path)) return path;
  }
  return std::string();
}

class ScopedOdbcConfig {
 public:
  static constexpr const char* kSqliteDriver = "SQLite3";
  static constexpr const char* kPostgresDriver = "PostgreSQL Unicode";

  explicit ScopedOdbcConfig(const std::string& testFolder) {
    m_userFile = testFolder + "/user-odbc.ini";
    std::filesystem::create_directories(SystemFolder());
    std::ofstream(SystemFolder() + "/odbcinst.ini", std::ios::trunc)
        << "[" << kSqliteDriver << "]\nDescription=SQLite3 ODBC Driver\nDriver="
        << InstalledOdbcDriverFile("libsqlite3odbc.so") << "\n\n[" << kPostgresDriver
        << "]\nDescription=PostgreSQL ODBC driver (Unicode version)\nDriver="
        << InstalledOdbcDriverFile("psqlodbcw.so") << "\n";
    std::ofstream(SystemFolder() + "/odbc.ini", std::ios::trunc) << "";
    std::ofstream(m_userFile, std::ios::trunc) << "";
    setenv("ODBCSYSINI", SystemFolder().c_str(), 1);
    setenv("ODBCINI", m_userFile.c_str(), 1);
  }
  ~ScopedOdbcConfig() {
    std::ofstream(SystemFolder() + "/odbc.ini", std::ios::trunc) << "";
    setenv("ODBCINI", (SystemFolder() + "/no-user-odbc.ini").c_str(), 1);
  }
  ScopedOdbcConfig(const ScopedOdbcConfig&) = delete;
  ScopedOdbcConfig& operator=(const ScopedOdbcConfig&) = delete;

  const std::string& UserFile() const { return m_userFile; }
  std::string SystemFile() const { return SystemFolder() + "/odbc.ini"; }

  // Adds a driver of that name and file to this process's odbcinst.ini.
  static void AddDriver(const std::string& name, const std::string& file) {
    std::ofstream(SystemFolder() + "/odbcinst.ini", std::ios::app) << "\n[" << name << "]\nDriver=" << file << "\n";
  }

  // Appends an ini text to the user or system file.
  void AddUser(const std::string& text) const { std::ofstream(m_userFile, std::ios::app) << text; }
  void AddSystem(const std::string& text) const { std::ofstream(SystemFile(), std::ios::app) << text; }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // This process's system folder, which the test main gives each test
  // process (the driver manager keeps the first one it sees).
  static const std::string& SystemFolder() {
    static const std::string folder = [] {
      const char* named = std::getenv("ODBCSYSINI");
      return std::string(named != nullptr ? named : "");
    }();
    return folder;
  }

 private:
  std::string m_userFile;
};

}  // namespace korvane::test
