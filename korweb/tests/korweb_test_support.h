// The fixture of the web server's tests: a worlds folder with a world "demo"
// open to anonymous users (a scene, an image, a library beside it), a world
// "closed" for named users only, the fake world data server and a
// dispatcher over them.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "korweb/dispatcher.h"
#include "korweb/tests/fake_world_server.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace korweb_test {

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Raises the limit of open files to `wanted`; false when it cannot.
inline bool EnoughFiles(rlim_t wanted) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur < wanted && files.rlim_max >= wanted) {
    files.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  return files.rlim_cur >= wanted;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The bytes of a served file (the reply's descriptor, read from its start).
inline std::string FileBody(const korweb::KcKorwebReply& reply) {
  std::string bytes;
  if (reply.file.fd < 0) return bytes;
  char buffer[4096];
  ssize_t n;
  off_t offset = 0;
  while ((n = pread(reply.file.fd, buffer, sizeof buffer, offset)) > 0) {
    bytes.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
  return bytes;
}

class KorwebFixture : public ::testing::Test {
 protected:
  KorwebFixture() {
    m_worldsPath = m_folder.File("worlds");
    m_packets = m_folder.File("packets");
    m_options.statementsFile = m_folder.File("settings/korweb/statements");
    m_options.anonymousKeyFile = m_folder.File("settings/korweb/anonymous-token-key");
    std::filesystem::create_directories(m_packets);
    WriteFile(m_worldsPath + "/w/demo.kor", "KORWORLD demo");
    WriteFile(m_worldsPath + "/w/Scene1.scn", std::string(20 * 1024, 'S'));
    WriteFile(m_worldsPath + "/w/logo.png", "PNGBYTES");
    WriteFile(m_worldsPath + "/w/funcs.xfl", "XFL");
    WriteFile(m_worldsPath + "/w/closed.kor", "KORWORLD closed");
    WriteFile(m_worldsPath + "/w/index.html", "<p>worlds</p>");
    WriteFile(m_worldsPath + "/w/notes.txt", "private");
    EXPECT_TRUE(m_worlds.Open(m_worldsPath));
    m_server = std::make_unique<FakeWorldServer>(m_packets);
    m_server->AllowAnonymous("/demo.kor");
    m_server->AddUser("ann", "TSKS1Usecret");
    m_server->AddQuery("Orders", 250);
    m_server->AddQuery("Pairs", 200);
    m_server->AddStalledQuery("Stalled");
    m_server->SetDataSources("A@B");
  }

  korweb::KcKorwebDispatcher& Dispatcher() {
    if (!m_dispatcher)
      m_dispatcher = std::make_unique<korweb::KcKorwebDispatcher>(
          *m_server, m_worlds, m_publishers.Empty() ? nullptr : &m_publishers, m_options);
    return *m_dispatcher;
  }

  korweb::KcKorwebRequest Make(const std::string& path, const std::string& query, bool secure = false,
                               const std::string& method = "GET") {
    korweb::KcKorwebRequest request;
    request.method = method;
    request.secure = secure;
    request.clientAddress = "10.0.0.1";
    std::string reason;
    EXPECT_TRUE(korweb::ParseRequestTarget(path, query, request.target, reason)) << path << "?" << query;
    return request;
  }

  korweb::KcKorwebReply Get(const std::string& path, const std::string& query, bool secure = false) {
    korweb::KcKorwebRequest request = Make(path, query, secure);
    return Dispatcher().Handle(request);
  }

  // A log-in of the user "ann" to a world of "/w/" from the address: its
  // token ("" when refused).
  std::string LogIn(const std::string& world = "demo", const std::string& address = "10.0.0.1") {
    korweb::KcKorwebRequest request = Make("/w/kserver", "ReqType=Login&WorldName=" + world, true, "POST");
    request.clientAddress = address;
    request.form = {{"UserName", "ann"}, {"Password", "TSKS1Usecret"}};
    return Dispatcher().Handle(request).Header("Korvane-SessionId");
  }

  size_t PacketFiles() const {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_packets))
      if (entry.path().filename().string().rfind("~kpkt", 0) == 0) ++count;
    return count;
  }

  korvane::test::ScopedTestFolder m_folder;
  std::string m_worldsPath;
  std::string m_packets;
  korweb::KcWorldsFolder m_worlds;
  korweb::KcPublishers m_publishers;
  korweb::KcKorwebOptions m_options;
  std::unique_ptr<FakeWorldServer> m_server;
  std::unique_ptr<korweb::KcKorwebDispatcher> m_dispatcher;
};

}  // namespace korweb_test
