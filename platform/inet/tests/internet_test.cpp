#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/inet/download_limits.h"
#include "platform/inet/tests/support/loopback_http_server.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::testing::HttpResponse;
using korvane::testing::LoopbackHttpServer;

// Each test reads its download limits from a settings folder of its own.
class InternetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* base = std::getenv("TMP");
    m_home = std::string(base != nullptr ? base : "/tmp") + "/" + test->name() + "." +
             std::to_string(getpid());
    std::filesystem::create_directories(m_home);
    const char* home = std::getenv("KORVANE_HOME");
    m_savedHome = home != nullptr ? home : "";
    setenv("KORVANE_HOME", m_home.c_str(), 1);
  }
  void TearDown() override {
    for (HINTERNET handle : m_handles) InternetCloseHandle(handle);
    setenv("KORVANE_HOME", m_savedHome.c_str(), 1);
    std::filesystem::remove_all(m_home);
  }

  void SetLimit(const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, korvane::kInternetSettingsKey, 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }

  HINTERNET Session() {
    return Keep(InternetOpen(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  }
  HINTERNET Open(const std::string& url) {
    return Keep(InternetOpenUrl(Session(), url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 1));
  }
  HINTERNET Keep(HINTERNET handle) {
    if (handle != nullptr) m_handles.push_back(handle);
    return handle;
  }

  // Reads the body in chunks of 100 bytes; false at the first failing read.
  static bool ReadBody(HINTERNET request, std::string* body) {
    char buffer[100];
    DWORD read = 0;
    do {
      if (!InternetReadFile(request, buffer, sizeof buffer, &read)) return false;
      body->append(buffer, read);
    } while (read > 0);
    return true;
  }

  LoopbackHttpServer m_server;

 private:
  std::string m_home;
  std::string m_savedHome;
  std::vector<HINTERNET> m_handles;
};

TEST(InternetCanonicalizeUrlTest, KeepsOnlyWebUrls) {
  struct Case {
    const char* url;
    const char* canonical;  // null: refused
    DWORD error;
  };
  const Case cases[] = {
      {"HTTP://Example.COM", "http://example.com/", 0},
      {"https://host:8443/a b?q=1", "https://host:8443/a%20b?q=1", 0},
      {"http://", nullptr, ERROR_INTERNET_INVALID_URL},
      {"ftp://host/file.gif", nullptr, ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"file:///etc/passwd", nullptr, ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"/home/user/picture.png", nullptr, ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"C:\\pictures\\logo.bmp", nullptr, ERROR_INTERNET_UNRECOGNIZED_SCHEME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    char buffer[1024];
    DWORD length = sizeof buffer;
    const BOOL ok = InternetCanonicalizeUrl(c.url, buffer, &length, 0);
    if (c.canonical == nullptr) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(GetLastError(), c.error);
      continue;
    }
    ASSERT_TRUE(ok);
    EXPECT_STREQ(buffer, c.canonical);
    EXPECT_EQ(length, std::strlen(c.canonical));
  }
}

TEST(InternetCanonicalizeUrlTest, SmallBufferAsksForTheSizeNeeded) {
  char buffer[8];
  DWORD length = sizeof buffer;
  EXPECT_FALSE(InternetCanonicalizeUrl("http://example.com/", buffer, &length, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(length, sizeof "http://example.com/");
}

TEST_F(InternetTest, ReadsTheBodyAndTellsTheResponse) {
  HttpResponse response;
  response.body = std::string(2500, 'x') + "end";
  response.contentType = "image/png";
  m_server.Serve("/picture.png", response);
  HINTERNET request = Open(m_server.Url("/picture.png"));
  ASSERT_NE(request, nullptr);

  DWORD status = 0, size = sizeof status;
  ASSERT_TRUE(HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                            &size, nullptr));
  EXPECT_EQ(status, 200u);
  char text[32];
  size = sizeof text;
  ASSERT_TRUE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr));
  EXPECT_STREQ(text, "2503");
  size = sizeof text;
  ASSERT_TRUE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_TYPE, text, &size, nullptr));
  EXPECT_STREQ(text, "image/png");

  std::string body;
  ASSERT_TRUE(ReadBody(request, &body));
  EXPECT_EQ(body, response.body);
}

TEST_F(InternetTest, ErrorStatusIsAnsweredNotFailed) {
  HINTERNET request = Open(m_server.Url("/missing.gif"));
  ASSERT_NE(request, nullptr);
  DWORD status = 0, size = sizeof status;
  ASSERT_TRUE(HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                            &size, nullptr));
  EXPECT_EQ(status, 404u);
}

TEST_F(InternetTest, FollowsRedirectsToWebUrlsOnly) {
  HttpResponse target;
  target.body = "moved here";
  m_server.Serve("/target", target);
  HttpResponse moved;
  moved.status = 302;
  moved.headers = {{"Location", "/target"}};
  m_server.Serve("/moved", moved);
  HttpResponse toFile;
  toFile.status = 302;
  toFile.headers = {{"Location", "file:///etc/passwd"}};
  m_server.Serve("/to-file", toFile);

  HINTERNET request = Open(m_server.Url("/moved"));
  ASSERT_NE(request, nullptr);
  std::string body;
  ASSERT_TRUE(ReadBody(request, &body));
  EXPECT_EQ(body, "moved here");

  EXPECT_EQ(Open(m_server.Url("/to-file")), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_UNRECOGNIZED_SCHEME));
}

TEST_F(InternetTest, RefusesOtherSchemesBeforeConnecting) {
  for (const char* url : {"ftp://127.0.0.1/file.gif", "file:///etc/hosts", "/etc/hosts"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Open(url), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_UNRECOGNIZED_SCHEME));
  }
}

TEST_F(InternetTest, AnnouncedBodyOverTheCapIsRefusedAtOpening) {
  SetLimit(korvane::kMaxDownloadBytesValue, 1000);
  HttpResponse response;
  response.body = std::string(5000, 'b');
  m_server.Serve("/big", response);
  EXPECT_EQ(Open(m_server.Url("/big")), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
}

TEST_F(InternetTest, UnannouncedBodyOverTheCapIsCutOffWhileReading) {
  SetLimit(korvane::kMaxDownloadBytesValue, 1000);
  HttpResponse response;
  response.body = std::string(5000, 'b');
  response.announceLength = false;
  m_server.Serve("/big", response);
  HINTERNET request = Open(m_server.Url("/big"));
  ASSERT_NE(request, nullptr);
  std::string body;
  EXPECT_FALSE(ReadBody(request, &body));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  EXPECT_LE(body.size(), 1000u);
}

TEST_F(InternetTest, SlowServerIsCutOffByTheTimeLimit) {
  SetLimit(korvane::kDownloadTimeLimitValue, 1);
  HttpResponse response;
  response.body = std::string(300, 's');
  response.stallAfter = 10;
  m_server.Serve("/slow", response);
  HINTERNET request = Open(m_server.Url("/slow"));
  ASSERT_NE(request, nullptr);
  std::string body;
  EXPECT_FALSE(ReadBody(request, &body));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

TEST_F(InternetTest, LimitsAreReadFromTheSettings) {
  EXPECT_EQ(korvane::DownloadLimits::FromSettings().maxBytes,
            korvane::DownloadLimits::kDefaultMaxBytes);
  SetLimit(korvane::kMaxDownloadBytesValue, 4096);
  SetLimit(korvane::kDownloadTimeLimitValue, 0);  // 0 keeps the default
  const auto limits = korvane::DownloadLimits::FromSettings();
  EXPECT_EQ(limits.maxBytes, 4096u);
  EXPECT_EQ(limits.timeLimitSeconds, korvane::DownloadLimits::kDefaultTimeLimitSeconds);
}

TEST_F(InternetTest, HandlesAreCheckedByKind) {
  HINTERNET session = Session();
  char buffer[4];
  DWORD read = 0;
  EXPECT_FALSE(InternetReadFile(session, buffer, sizeof buffer, &read));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(InternetOpenUrl(nullptr, "http://127.0.0.1/", nullptr, 0, 0, 1), nullptr);
  HINTERNET other = InternetOpen("test", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(InternetCloseHandle(other));
  EXPECT_FALSE(InternetCloseHandle(other));
}

}  // namespace
