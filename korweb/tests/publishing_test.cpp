/*
 * Tests the publishers file by itself, then publishing requests passed through the dispatcher. The
 * first two tests write a file with AddPublisher or by hand, load it and look at what Check and
 * Empty then say. The fixture tests build requests with Publish or Upload and judge the reply's
 * status, the fake server's unload count and the files left in the worlds folder. UsePublishers
 * has to run first in a test that expects anything but 403.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "korweb/dispatcher.h"
#include "korweb/publishers.h"
#include "korweb/tests/korweb_test_support.h"

namespace korweb_test {
namespace KORVANE_FILE_NAMESPACE {

// Fewer rounds than a real file's keep the tests quick.
constexpr unsigned kTestRounds = 1000;

using korweb::KcKorwebReply;
using korweb::KcPublishers;

// "Basic " and the base64 form of "pub:letmein".
constexpr char kGoodCredentials[] = "Basic cHViOmxldG1laW4=";
// "pub:wrong".
constexpr char kWrongCredentials[] = "Basic cHViOndyb25n";

TEST(KorwebPublishers, TheFileKeepsSaltedHashesOnly) {
  korvane::test::ScopedTestFolder folder;
  const std::string path = folder.File("publishers");
  std::string reason;
  ASSERT_TRUE(KcPublishers::AddPublisher(path, "pub", "letmein", reason, kTestRounds)) << reason;
  ASSERT_TRUE(KcPublishers::AddPublisher(path, "other", "letmein", reason, kTestRounds)) << reason;
  // Both entries share one password, so a single search of the raw text covers both lines.
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.find("letmein"), std::string::npos);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Two users with one password still get different hashes (their salts differ).
  const std::string first = text.substr(0, text.find('\n'));
  const std::string second = text.substr(text.find('\n') + 1);
  EXPECT_NE(first.substr(first.rfind(':')), second.substr(second.rfind(':')));

  KcPublishers publishers;
  ASSERT_TRUE(publishers.Load(path, reason)) << reason;
  EXPECT_TRUE(publishers.Check("pub", "letmein"));
  // A trailing blank makes another password; input is compared as given, not trimmed.
  EXPECT_FALSE(publishers.Check("pub", "letmein "));
  EXPECT_FALSE(publishers.Check("nobody", "letmein"));

  // Adding a name again replaces its line.
  ASSERT_TRUE(KcPublishers::AddPublisher(path, "pub", "changed", reason, kTestRounds));
  // The second Load has to replace what the first one put in memory. If it merged the two, the old
  // password would still pass the next check.
  ASSERT_TRUE(publishers.Load(path, reason));
  EXPECT_FALSE(publishers.Check("pub", "letmein"));
  EXPECT_TRUE(publishers.Check("pub", "changed"));

  // A colon separates the parts of a line, so a name holding one would shift the parts after it.
  // An empty name, an empty password and 999 rounds are refused too; 1000 rounds, as used above,
  // are accepted.
  EXPECT_FALSE(KcPublishers::AddPublisher(path, "a:b", "x", reason, kTestRounds));
  EXPECT_FALSE(KcPublishers::AddPublisher(path, "", "x", reason, kTestRounds));
  EXPECT_FALSE(KcPublishers::AddPublisher(path, "c", "", reason, kTestRounds));
  EXPECT_FALSE(KcPublishers::AddPublisher(path, "c", "x", reason, 999));
  // A publisher added without a count gets the full rounds.
  ASSERT_TRUE(KcPublishers::AddPublisher(path, "full", "x", reason));
  EXPECT_NE(ReadFile(path).find("full:pbkdf2-sha256:100000:"), std::string::npos);
}

TEST(KorwebPublishers, DamagedFilesAreRefused) {
  korvane::test::ScopedTestFolder folder;
  // Five parts: name, scheme, rounds, salt in hex and hash in hex. The 64 digits stand for 32
  // bytes, the size of a SHA-256 result.
  const std::string good = "pub:pbkdf2-sha256:1000:00112233:" + std::string(64, 'a');
  const char* damaged[] = {
      "pub:pbkdf2-sha256:1000:00112233",                          // a part missing
      "pub:md5:1000:00112233:aaaa",                               // another scheme
      "pub:pbkdf2-sha256:10:00112233:aaaa",                       // too few rounds
      "pub:pbkdf2-sha256:x:00112233:aaaa",                        // no number
      "pub:pbkdf2-sha256:1000:0011223:aaaa",                      // odd hex
      "pub:pbkdf2-sha256:1000:00112233:zz",                       // no hex
      "pub:pbkdf2-sha256:1000:00112233:aaaa",                     // short hash
      "pub:pbkdf2-sha256:1000:00112233:aaaa:extra",
  };
  KcPublishers publishers;
  std::string reason;
  // The comment line and the blank line must be skipped, not taken as damaged entries.
  WriteFile(folder.File("good"), "# publishers\n\n" + good + "\n");
  EXPECT_TRUE(publishers.Load(folder.File("good"), reason)) << reason;
  for (const char* line : damaged) {
    // The good line comes first, and the object still holds the publisher from the load above.
    // Empty() afterwards therefore shows that one bad line discards the whole file and the earlier
    // entries as well.
    WriteFile(folder.File("bad"), good + "\n" + line + "\n");
    EXPECT_FALSE(publishers.Load(folder.File("bad"), reason)) << line;
    EXPECT_TRUE(publishers.Empty());
  }
  EXPECT_FALSE(publishers.Load(folder.File("missing"), reason));
}

class KorwebPublishing : public KorwebFixture {
 protected:
  void UsePublishers() {
    std::string reason;
    ASSERT_TRUE(KcPublishers::AddPublisher(m_folder.File("publishers"), "pub", "letmein", reason, kTestRounds));
    ASSERT_TRUE(m_publishers.Load(m_folder.File("publishers"), reason));
  }

  // The defaults make a request that passes, https with the right credentials, so a test changes
  // just the part it is about.
  KcKorwebReply Publish(const std::string& query, bool secure = true, const std::string& credentials = kGoodCredentials) {
    korweb::KcKorwebRequest request = Make("/w/kserver", query, secure);
    request.authorization = credentials;
    return Dispatcher().Handle(request);
  }

  // Sets the fields a received upload would have: the sent name, and the path of a temporary file
  // already holding the bytes. Handle has to move or remove that file. Each call writes the same
  // path again, so a leftover can be noticed after the call.
  KcKorwebReply Upload(const std::string& name, const std::string& bytes, const std::string& folder = "/w/kserver") {
    korweb::KcKorwebRequest request = Make(folder, "ReqType=CreateReplaceFile", true, "POST");
    request.authorization = kGoodCredentials;
    request.uploadName = name;
    request.uploadFile = m_worldsPath + "/.korweb-upload-test";
    WriteFile(request.uploadFile, bytes);
    return Dispatcher().Handle(request);
  }
};

// UsePublishers is not called here, so even right credentials over https are refused, with the
// bare status text as the body.
TEST_F(KorwebPublishing, WithoutAPublishersFileEveryPublishingRequestIsForbidden) {
  for (const char* type : {"SupportsRemotePublishing", "CheckExistence&FileName=demo.kor", "UnloadWorld&WorldName=demo",
                           "UnloadAllWorlds", "GetRemoteDSNs", "TestRemoteDSN&DSN=A"}) {
    KcKorwebReply reply = Publish(std::string("ReqType=") + type);
    EXPECT_EQ(reply.status, 403) << type;
    EXPECT_EQ(reply.body, "403 Forbidden") << type;
  }
  // The refusal must come before any work: neither unload request may reach the server.
  EXPECT_EQ(m_server->UnloadCalls(), 0);
}

TEST_F(KorwebPublishing, PublishersNeedHttpsAndTheirCredentials) {
  UsePublishers();
  KcKorwebReply plain = Publish("ReqType=SupportsRemotePublishing", false);
  EXPECT_EQ(plain.status, 403);
  EXPECT_NE(plain.body, "403 Forbidden") << "the studio shows why";
  // No credentials gives 401 with a challenge, which is what makes a client ask for a name and
  // password; plain http above gives 403 even with the right ones.
  KcKorwebReply anonymous = Publish("ReqType=SupportsRemotePublishing", true, "");
  EXPECT_EQ(anonymous.status, 401);
  EXPECT_NE(anonymous.Header("WWW-Authenticate").find("Basic"), std::string::npos);
  EXPECT_EQ(Publish("ReqType=SupportsRemotePublishing", true, kWrongCredentials).status, 401);
  EXPECT_EQ(Publish("ReqType=SupportsRemotePublishing").status, 200);

  EXPECT_EQ(Publish("ReqType=CheckExistence&FileName=demo.kor").status, 200);
  EXPECT_EQ(Publish("ReqType=CheckExistence&FileName=nothing.kor").status, 404);
  // %5c decodes to a backslash, so the name is "..\demo.kor". It gets 400 as a bad name, not 404
  // as a missing file.
  EXPECT_EQ(Publish("ReqType=CheckExistence&FileName=..%5cdemo.kor").status, 400);
  KcKorwebReply names = Publish("ReqType=GetRemoteDSNs");
  EXPECT_EQ(names.status, 200);
  EXPECT_EQ(names.body, "A@B");
  EXPECT_EQ(Publish("ReqType=TestRemoteDSN&DSN=my%20db%261&UserName=ann&Password=TSKS1Usecret").status, 200);
  EXPECT_EQ(m_server->LastTestedDsn(), "my db&1");
  // The publisher's credentials are right here as well; this 401 comes from the data source login
  // given in the query.
  EXPECT_EQ(Publish("ReqType=TestRemoteDSN&DSN=my%20db%261&UserName=ann&Password=no").status, 401);
  EXPECT_EQ(Publish("ReqType=UnloadWorld&WorldName=demo").status, 200);
  EXPECT_EQ(Publish("ReqType=UnloadWorld&WorldName=missing").status, 404);
  EXPECT_EQ(Publish("ReqType=UnloadAllWorlds").status, 200);
  // Three unload requests were sent, but the one answered 404 adds nothing to the count.
  EXPECT_EQ(m_server->UnloadCalls(), 2);
}

TEST_F(KorwebPublishing, UploadsLandAsPlainNamesInsideTheFolder) {
  UsePublishers();
  // The body 73 2E 6B 6F 72 00 52 45: the name "s.kor", a zero, then "RE".
  const std::string body("\x73\x2E\x6B\x6F\x72\x00\x52\x45", 8);
  // The explicit length 8 keeps the bytes after the zero, which would otherwise end the literal.
  // The zero is at index 5, so the name is bytes 0 to 4 and the content starts at 6.
  const size_t zero = body.find('\0');
  EXPECT_EQ(Upload(body.substr(0, zero), body.substr(zero + 1)).status, 200);
  EXPECT_EQ(ReadFile(m_worldsPath + "/w/s.kor"), "RE");
  EXPECT_EQ(Upload("s.kor", "NEW").status, 200);
  EXPECT_EQ(ReadFile(m_worldsPath + "/w/s.kor"), "NEW");
  // A world's parts wait beside the folder until its world file comes.
  EXPECT_EQ(Upload("fresh\\fresh.kwa", "ACCESS").status, 200);
  EXPECT_FALSE(std::filesystem::exists(m_worldsPath + "/w/fresh"));
  EXPECT_EQ(Upload("fresh.kor", "WORLD").status, 200);
  EXPECT_EQ(ReadFile(m_worldsPath + "/w/fresh/fresh.kwa"), "ACCESS");
  EXPECT_EQ(ReadFile(m_worldsPath + "/w/fresh.kor"), "WORLD");

  // The link's target does not exist. A write that followed the link would create "elsewhere",
  // which is looked for at the end.
  std::filesystem::create_symlink(m_folder.File("elsewhere"), m_worldsPath + "/w/trap.kor");
  // One folder before the name is allowed, as with "fresh\fresh.kwa" above, but "a\b\c" has two.
  // The length 3 keeps the zero inside "a\0b".
  const std::string bad[] = {"..\\x", "a\\..\\..\\x", "/x", "a\\b\\c", std::string("a\0b", 3), "", "trap.kor",
                             "a/b"};
  for (const std::string& name : bad) {
    EXPECT_EQ(Upload(name, "X").status, 400) << name;
    EXPECT_FALSE(std::filesystem::exists(m_worldsPath + "/.korweb-upload-test")) << "the temporary file is removed";
  }
  EXPECT_FALSE(std::filesystem::exists(m_folder.File("x")));
  EXPECT_FALSE(std::filesystem::exists(m_folder.File("elsewhere")));
  // The name was fine in /w, so the refusal is due to the folder.
  EXPECT_EQ(Upload("s.kor", "X", "/nofolder/kserver").status, 400);
}

}  // namespace
}  // namespace korweb_test
