// The web request manager and its threads, driven through a host of the
// test's own: the URLs of every request, the retries of busy replies on a
// manual clock, the concurrency limit and shared fetches against a scripted
// server, and the requests and result streams against korweb serving the
// sample world.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "axl/world/data_obj.h"
#include "axl/world/query_obj.h"
#include "datapak/compound_file.h"
#include "datapak/row.h"
#include "datapak/viewer_column_info.h"
#include "platform/ole/oleauto.h"
#include "viewer/korviewer4/korviewer_ids.h"
#include "korserver/korserver_interfaces.h"
#include "platform/kernel/codepage.h"
#include "platform/ole/com.h"
#include "datapak/temp_file.h"
#include "platform/inet/tests/support/scripted_http_server.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "viewer/korviewer4/web_request_thread.h"
#include "viewer/korviewer4/tests/loopback_korweb.h"
#include "viewer/korviewer4/tests/web_request_fixtures.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/app/internet_session.h"

namespace KORVANE_FILE_NAMESPACE {

using korviewer4_test::MakeQuery;
using korviewer4_test::RowSink;
using korviewer4_test::TestHost;
using korviewer4_test::WaitFor;

using korvane::testing::ScriptedHttpServer;
using korvane::testing::ScriptedReply;

std::string FileBytes(const CString& path) { return korscope_test::FileText(path.GetString()); }

// A thread that only fetches its URL into a temporary file.
class FetchProbe : public KcWebRequestThread {
 public:
  FetchProbe(KcWebRequestMgr* pMgr, const CString& strUrl) : KcWebRequestThread(pMgr, strUrl) {}
  int GetRequestType() const override { return 3; }
  // Runs on the request's own thread after Start. The outcome is left in the thread's status,
  // error text and temporary file, which the tests read after WaitFinished.
  void DoRequest() override { FetchToTempFile(nullptr); }
  // Sends on the caller's thread, without Start. Just the result and the status leave here; the
  // reply's body and error text are dropped.
  bool Text(const CString& strUrl, DWORD& dwStatus) {
    CString body, error;
    return SendTextRequest(strUrl, dwStatus, body, error);
  }
};

TEST(WebRequestUrls, FormEveryRequestWithItsValuesEncodedOnce) {
  auto owned = std::make_unique<TestHost>();
  // The manager takes the host over below, so this plain pointer is good for as long as the
  // manager lives.
  TestHost* host = owned.get();
  // The folder part becomes the start of each URL, followed by "kserver", and the file name
  // without its extension becomes WorldName.
  host->location = "http://127.0.0.1:8642/w/demo.kor";
  host->sessionId = "0a1b";
  KcWebRequestMgr mgr(std::move(owned));
  TPtrList<KcQueryParamValue> none;
  // The blank in the value shows the two layers of encoding. "a=1 2" first becomes
  // a$3D1$202$00$00, with "=" as $3D, the blank as $20 and $00$00 at the end. Then each "$"
  // becomes %24, which gives a%243D1%24202%2400%2400.
  KcQueryParamValue a("a", "text", "1 2");
  TPtrList<KcQueryParamValue> values;
  values.AddTail(&a);
  CString scene, image, typed, library, query, spatial, next, stop, sql, keepAlive, activity, logoff;
  // Each reserved character is percent-encoded a single time: the blank as %20, "&" as %26, "=" as
  // %3D and "+" as %2B. A second pass would turn %20 into %2520.
  ASSERT_TRUE(mgr.BuildSceneUrl("Big & Small=+", scene));
  // A name without an extension is asked for as logo.img, while logo.png in the next call keeps
  // its own.
  ASSERT_TRUE(mgr.BuildImageUrl("logo", image));
  ASSERT_TRUE(mgr.BuildImageUrl("logo.png", typed));
  ASSERT_TRUE(mgr.BuildLibraryUrl("Basefuncs", library));
  ASSERT_TRUE(mgr.BuildQueryUrl("Orders", values, query));
  // The box is given as left, bottom, right, top. Its right edge of 1234567 is written with six
  // significant digits as 1.23457e+06, and the plus sign must be encoded as %2B.
  ASSERT_TRUE(mgr.BuildSpatialQueryUrl("Orders", none, KcWBox(0.5, -2, 1234567, 3), "x", spatial));
  // Packet and stop requests carry the session passed in, here 5c6d, and not the host's current
  // 0a1b, because a stream belongs to the session that opened it.
  ASSERT_TRUE(mgr.BuildNextPacketUrl(7, "5c6d", next));
  ASSERT_TRUE(mgr.BuildStopQueryUrl(7, "5c6d", stop));
  // The statement goes through the same "$" encoding as query arguments, with the quote as $27,
  // but has no $00$00 at its end.
  ASSERT_TRUE(mgr.BuildExecuteSqlUrl("Db", "update t set a='x'", sql));
  ASSERT_TRUE(mgr.BuildKeepAliveUrl(keepAlive));
  ASSERT_TRUE(mgr.BuildClientActivityUrl(activity));
  ASSERT_TRUE(mgr.BuildLogoffUrl(logoff));
  const std::string prefix = "http://127.0.0.1:8642/w/kserver?ReqType=";
  const struct {
    CString url;
    std::string expected;
  } cases[] = {
      {scene, "Scene&WorldName=demo&SceneName=Big%20%26%20Small%3D%2B&SessionId=0a1b&Version=4.0.1"},
      {image, "Image&WorldName=demo&ImageName=logo.img&SessionId=0a1b"},
      {typed, "Image&WorldName=demo&ImageName=logo.png&SessionId=0a1b"},
      {library, "Library&WorldName=demo&LibraryName=Basefuncs&Protocol=200&SessionId=0a1b"},
      {query, "Query&WorldName=demo&QueryName=Orders&Arguments=a%243D1%24202%2400%2400&SessionId=0a1b&Encoding=utf8u"},
      {spatial,
       "SpatialQuery&WorldName=demo&QueryName=Orders&Left=0.5&Top=3&Right=1.23457e%2B06&Bottom=-2&IndexColumn=x"
       "&SessionId=0a1b"},
      {next, "NextPacket&WorldName=demo&RequestId=7&SessionId=5c6d"},
      {stop, "StopQuery&WorldName=demo&RequestId=7&SessionId=5c6d"},
      {sql, "ExecuteSQL&WorldName=demo&ConnName=Db&Statement=update%2420t%2420set%2420a%243D%2427x%2427&SessionId=0a1b"},
      {keepAlive, "KeepAlive&SessionId=0a1b"},
      {activity, "ClientActivity&SessionId=0a1b"},
      {logoff, "Logoff&SessionId=0a1b"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(c.url), prefix + c.expected);

  // Without a document no URL can be formed.
  host->location.Empty();
  EXPECT_FALSE(mgr.BuildSceneUrl("Scene1", scene));
  // Fails as well, although this URL names no world: its address still comes from the document's
  // location.
  EXPECT_FALSE(mgr.BuildKeepAliveUrl(keepAlive));
}

TEST(WebRequestUrls, ANewerViewerIsOfferedOnlyOverHttpsOnTheWorldsHost) {
  // The folder has http and a port while the accepted addresses have https and none, so the
  // comparison rests on the host name alone.
  const CString folder = "http://worlds.example.com:8642/w/";
  const struct {
    const char* error;
    const char* address;
  } cases[] = {
      {"WORLDSERVER:https://worlds.example.com/viewer/", "https://worlds.example.com/viewer/"},
      {"WORLDSERVER: https://WORLDS.example.com/v.htm please", "https://WORLDS.example.com/v.htm"},
      {"WORLDSERVER:http://worlds.example.com/viewer/", ""},
      {"WORLDSERVER:https://elsewhere.example.net/viewer/", ""},
      {"WORLDSERVER:file:///bin/sh", ""},
      {"The scene is damaged", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(KcWebRequestMgr::UpgradeAddressOf(c.error, folder)), c.address) << c.error;
}

// Joins a manager, whose host lies at a local address, to a server that gives out queued replies
// in order. A test queues its replies first, starts requests, waits until their completions are
// posted and then runs those on its own thread. Requests() of the server is the record that is
// checked.
class ScriptedServerRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test has a temporary folder of its own; the names service keeps
    // the first it was given.
    KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath());
    auto owned = std::make_unique<TestHost>();
    m_host = owned.get();
    m_mgr = std::make_unique<KcWebRequestMgr>(std::move(owned));
    // The document lies on the scripted server's port, so URLs the manager builds by itself go
    // there too.
    m_host->location = CString(("http://127.0.0.1:" + std::to_string(m_server.Port()) + "/w/demo.kor").c_str());
  }
  void TearDown() override {
    // The clock set by a test is shared by the whole process, so it must not stay for the next
    // test.
    korvane::SetClock(nullptr);
    // The manager goes while m_server, a member of the fixture, is still there to answer what is
    // sent on the way out, such as a Logoff.
    m_mgr.reset();
  }
  CString Url(const char* object) {
    return CString(("http://127.0.0.1:" + std::to_string(m_server.Port()) + object).c_str());
  }

  ScriptedHttpServer m_server;
  // Owned by m_mgr, so it must not be used once the manager is reset.
  TestHost* m_host = nullptr;
  std::unique_ptr<KcWebRequestMgr> m_mgr;
};

TEST_F(ScriptedServerRequests, BusyRepliesAreAskedAgainAfterTheirWaitsOnTheClock) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  // Advances the clock by `millis` less one, then by one, and answers
  // whether the request went out again only at the full wait.
  auto retriesAfter = [&](size_t before, ULONGLONG millis) {
    // The thread must already be waiting on the clock. An advance made before that could pass
    // unnoticed, and the wait would then start from the later time.
    if (!WaitFor([&] { return clock->WaitingThreads() == 1; }, 5000)) return false;
    clock->Advance(millis - 1);
    // Real time, in which a request sent too early could reach the server. Without it the next
    // check could pass just because the request was still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (m_server.Requests().size() != before) return false;
    clock->Advance(1);
    return WaitFor([&] { return m_server.Requests().size() == before + 1; }, 5000);
  };
  // Six replies serve the first probe: five 202s and the 200 that ends it. The 202 and the 200
  // after them are for the second probe.
  for (int i = 0; i < 5; ++i) m_server.Reply({202, "working"});
  m_server.Reply({200, "scene bytes"});
  m_server.Reply({202, "working"});
  m_server.Reply({200, "again"});
  auto* probe = new FetchProbe(m_mgr.get(), Url("/w/kserver?ReqType=Scene"));
  ASSERT_TRUE(probe->Start());
  // Before retry i the server has seen i requests, as the first one was sent without a wait. After
  // the loop there have been six.
  for (size_t i = 1; i <= 5; ++i) EXPECT_TRUE(retriesAfter(i, 1000)) << "202 number " << i;
  probe->WaitFinished();
  EXPECT_EQ(probe->GetStatus(), KcWebRequestThread::statusDone);
  EXPECT_EQ(FileBytes(probe->GetTempFile()), "scene bytes");
  // Copied now because the probe must not be touched after its Release.
  const std::string kept = probe->GetTempFile().GetString();
  probe->Release();
  // The posted completion holds the thread as well, so the file can go only after both this and
  // the Release above.
  m_host->DropCompletions();
  EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(kept); }, 2000)) << "the thread removes its file";

  probe = new FetchProbe(m_mgr.get(), Url("/w/kserver?ReqType=Scene"));
  ASSERT_TRUE(probe->Start());
  // The count of 202 replies goes on across requests, so this probe's first one is already the
  // sixth and waits 5000 ms instead of 1000. A 202 received earlier in the same process would
  // shift both steps. The 7 is the six requests before plus this probe's first.
  EXPECT_TRUE(retriesAfter(7, 5000)) << "the sixth 202 of the process waits five seconds";
  probe->WaitFinished();
  EXPECT_EQ(probe->GetStatus(), KcWebRequestThread::statusDone);
  probe->Release();
  for (const auto& request : m_server.Requests()) EXPECT_EQ(request.Header("Encode"), "binary/WIN32");
}

TEST_F(ScriptedServerRequests, TheKeepAliveTakesTheNewSessionAndLogsEachOneOff) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  // Two replies are for the keep-alive ticks and two for the logoffs.
  for (int i = 0; i < 4; ++i) m_server.Reply({200, ""});
  // A tick of the keep-alive: its request after two minutes of the clock.
  const auto tick = [&](size_t requests) {
    // Exactly one waiting thread is expected at both ticks, so the second StartKeepAlive must not
    // add another keep-alive thread.
    if (!WaitFor([&] { return clock->WaitingThreads() == 1; }, 5000)) return false;
    clock->Advance(KcWebKeepAliveThread::kTickMillis);
    return WaitFor([&] { return m_server.Requests().size() == requests; }, 5000);
  };
  m_mgr->SetSessionId("7a");
  m_mgr->StartKeepAlive();
  ASSERT_TRUE(tick(1));
  // A request's reply brought korweb's new token (korweb restarted).
  m_mgr->SetSessionId("9b");
  // Starting again under the new token adds it to the sessions to be logged off, and later ticks
  // use it.
  m_mgr->StartKeepAlive();
  ASSERT_TRUE(tick(2));
  // Destroying the manager sends the logoffs, so the log is read after this and holds four
  // requests.
  m_mgr.reset();
  const std::vector<korvane::testing::LoggedRequest> requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  const auto kindAndSession = [](const std::string& target) {
    const size_t type = target.find("ReqType=");
    const size_t session = target.find("SessionId=");
    if (type == std::string::npos || session == std::string::npos) return std::string("?");
    // The offsets 8 and 10 are the lengths of "ReqType=" and "SessionId=". If no "&" follows, find
    // gives npos, the count becomes huge and substr stops at the end of the text.
    // "ReqType=KeepAlive&SessionId=7a" gives "KeepAlive 7a".
    return target.substr(type + 8, target.find('&', type) - type - 8) + " " +
           target.substr(session + 10, target.find('&', session) - session - 10);
  };
  std::vector<std::string> seen;
  for (const auto& request : requests) seen.push_back(kindAndSession(request.target));
  EXPECT_EQ(seen, (std::vector<std::string>{"KeepAlive 7a", "KeepAlive 9b", "Logoff 7a", "Logoff 9b"}));
}

// A scene thread that fetches the libraries the test names, as it does for
// those a fetched scene calls.
class LibraryProbe : public KcWebRequestSceneThread {
 public:
  LibraryProbe(KcWebRequestMgr* pMgr, const CString& strUrl) : KcWebRequestSceneThread(pMgr, strUrl, "", "") {}
  // The scene itself stands as fetched (status 4).
  void DoRequest() override {
    // Comes first because the download step belongs to a scene that has arrived. The status is
    // expected to stay done whatever becomes of the libraries.
    SetStatus(statusDone);
    DownloadRequiredLibraries(libraries, versions);
  }
  KcStringDLP libraries;
  CMapStringToString versions;
};

TEST_F(ScriptedServerRequests, ALibraryIsReplacedOnlyByANewerOne) {
  // The served library's version word is 0x0305 ("3.05").
  const std::string served = FileBytes(KORVIEWER4_TEST_XFL);
  // Stops here if the library file cannot be read, since empty replies would make the cases below
  // fail for a misleading reason.
  ASSERT_FALSE(served.empty());
  korvane::test::ScopedTestFolder folder;
  // The host writes downloads into this folder before loading them. It is declared outside the
  // loop, so the files stay in place through all the cases.
  m_host->libraryFolder = folder.Path();
  // Two comparisons are at work. The required version against the loaded one decides whether to
  // fetch, and the downloaded 3.05 against the loaded one decides whether to replace. In the
  // fourth case 4.00 is below the required 5.00, so a fetch is made, but 3.05 is below 4.00 and
  // nothing changes.
  const struct {
    const char* name;
    WORD loaded;  // 0: none loaded
    const char* required;
    bool fetched;
    WORD after;
  } cases[] = {
      {"Basefuncs", 0x0305, "3.05", false, 0x0305},  // as required: kept, no request
      {"Basefuncs", 0x0301, "3.05", true, 0x0305},   // older: the newer download replaces it
      {"Basefuncs", 0, "1.00", true, 0x0305},        // not loaded: the download is added
      {"Basefuncs", 0x0400, "5.00", true, 0x0400},   // the download is older than the loaded one: kept
      {"Basefuncs", 0x0109, "1.10", true, 0x0305},   // 1.09 is older than 1.10
      {"Otherfuncs", 0x0100, "2.00", false, 0x0100}, // only the standard library is fetched
  };
  for (const auto& c : cases) {
    // Each case starts from its own loaded version, not from what the previous one installed.
    m_host->libraryVersions.clear();
    if (c.loaded != 0) m_host->libraryVersions[c.name] = c.loaded;
    m_server.ClearLog();
    // A reply is queued only for a case that fetches. One left over would be handed to the next
    // case.
    if (c.fetched) m_server.Reply({200, served});
    auto* probe = new LibraryProbe(m_mgr.get(), Url("/w/kserver?ReqType=Scene"));
    // Filled in before Start because DoRequest reads both lists on the request's thread.
    probe->libraries.AddTail(new CString(c.name));
    probe->versions.SetAt(c.name, c.required);
    ASSERT_TRUE(probe->Start());
    probe->WaitFinished();
    EXPECT_EQ(probe->GetStatus(), KcWebRequestThread::statusDone) << c.name << " " << c.required;
    // The thread just downloads. Comparing and replacing is a separate step, done here on the
    // test's thread once the download has ended.
    probe->InstallLibraries();
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), c.fetched ? 1u : 0u) << c.name << " " << c.required;
    if (c.fetched) {
      EXPECT_NE(requests[0].target.find("ReqType=Library&WorldName=demo&LibraryName=" + std::string(c.name)),
                std::string::npos);
    }
    // Indexing a name that is missing from the map yields 0, so a library that failed to install
    // shows up as version 0.
    EXPECT_EQ(m_host->libraryVersions[c.name], c.after) << c.name << " " << c.required;
    probe->libraries = KcStringDLP();
    probe->Release();
    // Releases the completion's hold on this probe before the next case begins.
    m_host->DropCompletions();
  }
}

TEST_F(ScriptedServerRequests, UnavailableRepliesAreAskedAgainFourteenTimes) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  // Both rounds send 15 requests, the first and 14 repeats. With 14 failures the last repeat gets
  // the 200. With 15 the last one fails too, and the request gives up.
  for (int fails : {14, 15}) {
    // The numbered bodies show which reply the final error text was taken from.
    for (int i = 1; i <= fails; ++i) m_server.Reply({503, "<html><body>busy " + std::to_string(i) + "</body></html>"});
    if (fails == 14) m_server.Reply({200, "packet"});
    // The log is not cleared between the rounds, so the second one counts from 15.
    const size_t before = m_server.Requests().size();
    auto* probe = new FetchProbe(m_mgr.get(), Url("/w/kserver?ReqType=NextPacket"));
    ASSERT_TRUE(probe->Start());
    for (int i = 1; i <= 14; ++i) {
      ASSERT_TRUE(WaitFor([&] { return clock->WaitingThreads() == 1; }, 5000)) << i;
      // One advance of two seconds for each of the 14 repeats. The loop first waits for the thread
      // to be back on the clock, so no advance is spent twice on the same wait.
      clock->Advance(2000);
    }
    probe->WaitFinished();
    EXPECT_EQ(m_server.Requests().size() - before, 15u);
    if (fails == 14) {
      EXPECT_EQ(probe->GetStatus(), KcWebRequestThread::statusDone);
    } else {
      EXPECT_EQ(probe->GetStatus(), KcWebRequestThread::statusError);
      // The error is the text of the last reply without its markup, and no temporary file is left
      // behind.
      EXPECT_EQ(std::string(probe->GetErrorText()), "busy 15");
      EXPECT_TRUE(probe->GetTempFile().IsEmpty());
    }
    probe->Release();
  }
}

// Sets or (with a negative value) removes the user's limit of concurrent
// data requests.
void SetDataRequestLimit(int limit) {
  HKEY key = nullptr;
  // A fatal assertion needs a function that returns void. On failure it leaves this helper but not
  // the test that called it.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Tessaro\\Korvane\\4.0", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD value = static_cast<DWORD>(limit);
  if (limit < 0)
    RegDeleteValueA(key, "MaxConcurrentDataRequests");
  else
    RegSetValueExA(key, "MaxConcurrentDataRequests", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

TEST_F(ScriptedServerRequests, TheEleventhDataRequestWaitsForOneToEndUnlessTheLimitIsOff) {
  // Every query's reply stalls after its headers, so its thread keeps
  // running until it is cancelled.
  for (int limit : {-1, 0}) {
    // With -1 the value is removed and the built-in limit of ten applies; with 0 the limit is
    // switched off.
    SetDataRequestLimit(limit);
    ScriptedReply stalled(200, "never sent", {{"Korvane-RequestId", "5"}});
    stalled.stopAfter = 0;
    for (int i = 0; i < 11; ++i) m_server.Reply(stalled);
    std::vector<RowSink*> sinks;
    std::vector<KcDataCache*> caches;
    std::vector<int> results;
    for (int i = 0; i < 11; ++i) {
      // Equal queries share a fetch, so each one needs a name of its own to count as a separate
      // request.
      KcQueryObj* query = MakeQuery(("Q" + std::to_string(i)).c_str());
      sinks.push_back(new RowSink(query, false));
      caches.push_back(m_mgr->CreateDataCache(nullptr, sinks.back(), query));
      // The result tells the cases apart: a positive number for a request that was started, 0 for
      // one that has to wait.
      results.push_back(m_mgr->LoadDataCache(caches.back(), nullptr));
      query->Release();
    }
    if (limit < 0) {
      EXPECT_EQ(results[10], 0) << "the eleventh waits";
      EXPECT_EQ(m_mgr->GetPendingRequestCount(), 1);
      // The end of one starts the one waiting.
      caches[0]->CancelFetches();
      // The cancelled thread posts its completion from its own thread. The manager learns that a
      // place is free when that completion runs here, so the pending count is checked only
      // afterwards.
      ASSERT_TRUE(WaitFor([&] { return !m_host->completions.empty(); }, 5000));
      m_host->RunCompletions();
      EXPECT_EQ(m_mgr->GetPendingRequestCount(), 0);
      EXPECT_TRUE(caches[10]->IsFetchPending());
    } else {
      EXPECT_GT(results[10], 0) << "no limit: nothing waits";
      EXPECT_EQ(m_mgr->GetPendingRequestCount(), 0);
    }
    m_mgr->CancelAllRequests();
    // There is no wait in between, so CancelAllRequests has to leave nothing running that could
    // still post later. The check below holds it to that.
    m_host->RunCompletions();
    EXPECT_FALSE(m_mgr->HasRunningRequests());
    for (size_t i = 0; i < caches.size(); ++i) {
      // The manager lets go of the cache first, then the test does, and the sink goes last because
      // the cache delivers to it.
      m_mgr->ReleaseDataCache(caches[i]);
      caches[i]->Release();
      sinks[i]->Release();
    }
  }
  // The value lives in the user's registry and outlasts the test, so the 0 of the last round is
  // removed again.
  SetDataRequestLimit(-1);
}

TEST_F(ScriptedServerRequests, AQueryReplyWithoutARequestNumberIsAnError) {
  // No NextPacket and no StopQuery follow for a request the server did not
  // name by number; the data object hears of the failure.
  for (const char* id : {"", "12ab"}) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (*id != 0) headers.emplace_back("Korvane-RequestId", id);
    m_server.Reply({200, "", headers});
    const size_t before = m_server.Requests().size();
    KcQueryObj* query = MakeQuery("Orders");
    auto* sink = new RowSink(query, false);
    KcDataCache* cache = m_mgr->CreateDataCache(nullptr, sink, query);
    EXPECT_GE(m_mgr->LoadDataCache(cache, nullptr), 0);
    ASSERT_TRUE(WaitFor([&] { return !m_host->completions.empty(); }, 5000));
    // The data object hears of the error when the completion runs, so the checks on the sink come
    // after this.
    m_host->RunCompletions();
    // One request means the Query alone: no packet was asked for, nothing was stopped and the
    // query was not repeated.
    EXPECT_EQ(m_server.Requests().size() - before, 1u) << id;
    EXPECT_EQ(sink->errors.size(), 1u) << id;
    EXPECT_EQ(sink->Finals(), 0);
    m_mgr->ReleaseDataCache(cache);
    cache->Release();
    sink->Release();
    query->Release();
  }
}

TEST_F(ScriptedServerRequests, AQueryEndsWithItsRowsOrTellsItsDataObjectWhy) {
  // A packet whose reply breaks off (its server killed behind a balancer)
  // is a lost connection: the query goes again and ends; a refused query
  // is told to its data object. Neither ends without a word.
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  struct Case {
    const char* name;
    std::vector<ScriptedReply> replies;
    size_t requests;
    int finals;
    size_t errors;
  };
  ScriptedReply cut{200, std::string(64, 'p'), {{"Korvane-RequestId", "5"}}};
  // Of the 64 bytes of the body 16 are sent before the connection breaks, so the client has part
  // of a packet that it must not take for a whole one.
  cut.stopAfter = 16;
  cut.breakOff = true;
  // The first case runs Query (number 5), a packet cut off, Query again (number 6) and a packet
  // marked EOF, which ends the stream: four requests, one final delivery and no error. The second
  // ends at its 500 after one request, with one error and no final delivery.
  const std::vector<Case> cases = {
      {"a packet cut off",
       {{200, "", {{"Korvane-RequestId", "5"}}}, cut, {200, "", {{"Korvane-RequestId", "6"}}},
        {200, "", {{"Korvane-RequestId", "EOF"}}}},
       4, 1, 0},
      {"a refused query", {{500, "<html><body>The database is gone</body></html>"}}, 1, 0, 1},
  };
  for (const Case& test : cases) {
    for (const ScriptedReply& reply : test.replies) m_server.Reply(reply);
    const size_t before = m_server.Requests().size();
    KcQueryObj* query = MakeQuery("Orders");
    auto* sink = new RowSink(query, false);
    KcDataCache* cache = m_mgr->CreateDataCache(nullptr, sink, query);
    ASSERT_GE(m_mgr->LoadDataCache(cache, nullptr), 0);
    // More than one expected request means a restart, and that waits a second on the manual clock.
    // The refused query does not wait, so looking for a waiting thread there would time out.
    if (test.requests > 1) {
      ASSERT_TRUE(WaitFor([&] { return clock->WaitingThreads() == 1; }, 5000)) << test.name << ": no restart";
      clock->Advance(1000);
    }
    ASSERT_TRUE(WaitFor([&] { return !m_host->completions.empty(); }, 5000)) << test.name;
    m_host->RunCompletions();
    EXPECT_EQ(m_server.Requests().size() - before, test.requests) << test.name;
    EXPECT_EQ(sink->Finals(), test.finals) << test.name;
    EXPECT_EQ(sink->errors.size(), test.errors) << test.name;
    if (test.errors > 0 && !sink->errors.empty()) {
      EXPECT_EQ(sink->errors.front(), "The database is gone") << test.name;
    }
    m_mgr->ReleaseDataCache(cache);
    cache->Release();
    sink->Release();
    query->Release();
  }
}

TEST_F(ScriptedServerRequests, StatementResultsWithoutTheMarkerReadAsSuccess) {
  m_server.Reply({200, "<html><body>done</body></html>"});
  // The line break inside the reply is dropped, so "4" and "2" join and the result reads 0[*#*]42.
  m_server.Reply({200, "0[*#*]4\r\n2"});
  m_server.Reply({403, "<html><body>Statement not allowed</body></html>"});
  KcSqlParamValueList none;
  // The call returns when the answer is there, so the result can be read at once and no completion
  // has to be run.
  EXPECT_TRUE(m_mgr->ExecSql(nullptr, "Db", "update t", none));
  // A 200 without the [*#*] marker counts as success, and the result is a text loaded through the
  // host instead of the page that was sent.
  EXPECT_EQ(std::string(m_mgr->GetExecSqlResult()), "string 12313");
  EXPECT_TRUE(m_mgr->ExecSql(nullptr, "Db", "select count(*) from t", none));
  EXPECT_EQ(std::string(m_mgr->GetExecSqlResult()), "0[*#*]42");
  // A refusal makes the call fail, keeps the page's text without markup as the result and also
  // reports it to the host with code 5.
  EXPECT_FALSE(m_mgr->ExecSql(nullptr, "Db", "drop table t", none));
  EXPECT_EQ(std::string(m_mgr->GetExecSqlResult()), "Statement not allowed");
  EXPECT_EQ(m_host->Notes().back(), "5 Statement not allowed");
}

TEST_F(ScriptedServerRequests, AQueryWhoseSessionWasLostLogsInAgainOnceAndGoesOnInTheNewSession) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  m_host->sessionId = "s1";
  m_host->sessionAfterLogin = "s2";
  // The replies in order: the Query in s1 gets number 5, its packet is refused with 401, the Query
  // repeated in s2 gets number 6, and its packet says EOF.
  m_server.Reply({200, "", {{"Korvane-RequestId", "5"}}});
  m_server.Reply({401, "<html><body>No such session</body></html>"});
  m_server.Reply({200, "", {{"Korvane-RequestId", "6"}}});
  m_server.Reply({200, "", {{"Korvane-RequestId", "EOF"}}});
  KcQueryObj* query = MakeQuery("Orders");
  auto* sink = new RowSink(query, false);
  KcDataCache* cache = m_mgr->CreateDataCache(nullptr, sink, query);
  ASSERT_GE(m_mgr->LoadDataCache(cache, nullptr), 0);
  ASSERT_TRUE(WaitFor([&] { return clock->WaitingThreads() == 1; }, 5000)) << "the first restart waits a second";
  clock->Advance(1000);
  ASSERT_TRUE(WaitFor([&] { return !m_host->completions.empty(); }, 5000));
  m_host->RunCompletions();
  EXPECT_EQ(m_host->logins, 1);
  // An empty result was delivered as final. Without a final delivery this would still be -1.
  EXPECT_EQ(sink->FinalRows(), 0);
  EXPECT_TRUE(sink->errors.empty());
  const auto requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  // The packet after the restart must carry s2 as well, and not the session in which the query
  // first went out.
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"ReqType=Query", "SessionId=s1"}, {"ReqType=NextPacket", "SessionId=s1"},
      {"ReqType=Query", "SessionId=s2"}, {"ReqType=NextPacket", "SessionId=s2"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(requests[i].target.find(expected[i].first), std::string::npos) << requests[i].target;
    EXPECT_NE(requests[i].target.find(expected[i].second), std::string::npos) << requests[i].target;
  }
  m_mgr->ReleaseDataCache(cache);
  cache->Release();
  sink->Release();
  query->Release();
}

TEST_F(ScriptedServerRequests, ASessionTheServerLostIsNotLoggedOff) {
  auto clock = std::make_shared<korvane::ManualClock>();
  korvane::SetClock(clock);
  // The keep-alive holds the first session's Logoff; that session is lost
  // twice over: a reply names a session of its own in its place (korweb
  // restarted and made a new one), which is then refused (401).
  m_host->sessionId = "s1";
  m_host->sessionAfterLogin = "s3";
  m_mgr->StartKeepAlive();
  // This header replaces s1 with s2 in the middle of the query. The packet request that follows
  // gets the 401, and the log-in then gives s3.
  m_server.Reply({200, "", {{"Korvane-RequestId", "5"}, {"Korvane-SessionId", "s2"}}});
  m_server.Reply({401, "<html><body>No such session</body></html>"});
  m_server.Reply({200, "", {{"Korvane-RequestId", "6"}}});
  m_server.Reply({200, "", {{"Korvane-RequestId", "EOF"}}});
  m_server.Reply({200, ""});
  KcQueryObj* query = MakeQuery("Orders");
  auto* sink = new RowSink(query, false);
  KcDataCache* cache = m_mgr->CreateDataCache(nullptr, sink, query);
  ASSERT_GE(m_mgr->LoadDataCache(cache, nullptr), 0);
  // Two threads wait on the clock here, the keep-alive for its next tick and the query for its
  // restart.
  ASSERT_TRUE(WaitFor([&] { return clock->WaitingThreads() == 2; }, 5000)) << "the restart waits a second";
  // One second ends the restart's wait but is far below the keep-alive's two minutes, so no
  // KeepAlive request uses up a queued reply.
  clock->Advance(1000);
  ASSERT_TRUE(WaitFor([&] { return !m_host->completions.empty(); }, 5000));
  m_host->RunCompletions();
  m_mgr->ReleaseDataCache(cache);
  cache->Release();
  sink->Release();
  query->Release();
  // The Logoff is sent here and takes the fifth reply, so the log is searched afterwards.
  m_mgr.reset();
  // Only the session held at the end is logged off.
  std::vector<std::string> logoffs;
  for (const auto& request : m_server.Requests())
    if (request.target.find("ReqType=Logoff") != std::string::npos)
      logoffs.push_back(request.target.substr(request.target.find("SessionId=")));
  // The session is the last value in a Logoff URL, so the text from "SessionId=" to the end is the
  // pair alone. Neither s1 nor s2 may appear.
  EXPECT_EQ(logoffs, std::vector<std::string>{"SessionId=s3"});
}

TEST(SilentServer, AQueryEndsAtTheUsersReceiveTimeOutWithAnError) {
  // The user's settings give a reply one second of silence (the viewer's
  // own default is a minute).
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Tessaro\\Korvane\\4.0", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD seconds = 1;
  RegSetValueExA(key, "InternetReceiveTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seconds), sizeof seconds);
  korscope_test::SilentPort silent;
  ASSERT_NE(silent.Port(), 0);
  // The host's constructor creates the internet session, and that is when the time-out is read.
  // The value must therefore be set before this line and can be deleted right after it.
  auto owned = std::make_unique<TestHost>();
  TestHost* host = owned.get();
  // Removed at once, so that it does not shorten the time-outs of later tests, even if a check
  // below ends this one early.
  RegDeleteValueA(key, "InternetReceiveTimeout");
  RegCloseKey(key);
  host->location = CString(("http://127.0.0.1:" + std::to_string(silent.Port()) + "/w/demo.kor").c_str());
  KcWebRequestMgr mgr(std::move(owned));
  KcQueryObj* query = MakeQuery("Orders");
  auto* sink = new RowSink(query, false);
  KcDataCache* cache = mgr.CreateDataCache(nullptr, sink, query);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_GE(mgr.LoadDataCache(cache, nullptr), 0);
  // The wait is longer than the bound checked next, so a slow time-out is reported as slow and not
  // as missing. Ten seconds also lies well below the default of a minute, so passing shows that
  // the user's setting was used.
  ASSERT_TRUE(WaitFor([&] { return !host->completions.empty(); }, 20000));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  host->RunCompletions();
  ASSERT_EQ(host->Notes().size(), 1u);
  // rfind with position 0 tests for a prefix: the note must begin with code 9, whatever text
  // follows.
  EXPECT_EQ(host->Notes()[0].rfind("9 ", 0), 0u) << host->Notes()[0];
  EXPECT_FALSE(mgr.HasRunningRequests());
  mgr.ReleaseDataCache(cache);
  cache->Release();
  sink->Release();
  query->Release();
}

// KorServer in this process serving a world of the sample's parts, as a
// document opened from a path does.
class LocalServerRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath());
    // Paired with CoUninitialize in TearDown, which comes after the last interface is released.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    const std::string sample = korscope_test::ProcessSample::Path();
    ASSERT_FALSE(sample.empty());
    // Registers the server library, so that CoCreateInstance below can find the class. The quotes
    // keep a folder with blanks in one argument.
    const std::string server = korscope_test::Bin() + "korreg register '" + korscope_test::Bin() + "libkorserver.so'";
    ASSERT_EQ(std::system(server.c_str()), 0);
    // A world file with its access file, globals, scene and query.
    const std::string parts = sample + "/worlds/w/demo/";
    m_world = m_folder.Path() + "/two tier.kor";
    KcCompoundFile file(m_world.c_str());
    bool written = file.OpenForWrite() && file.WriteHeader("RIRIRAVI", 0x0200);
    for (const char* entry : {"demo.kwa", "demo.gbl", "Scene1.scn", "Orders.qry"}) {
      const std::string bytes = korscope_test::FileText(parts + entry);
      // An empty part counts as a failure, since it means that the sample file could not be read.
      // The length is passed along because the parts may hold zero bytes. After one failure
      // nothing more is written.
      written = written && !bytes.empty() &&
                file.WriteStream(entry, CString(bytes.data(), static_cast<int>(bytes.size())));
    }
    // Close has to succeed before the server opens the file by its path.
    ASSERT_TRUE(written && file.Close());
    ASSERT_EQ(CoCreateInstance(CLSID_WorldServer, nullptr, CLSCTX_INPROC_SERVER, IID_IWorldServer,
                               reinterpret_cast<void**>(&m_server)),
              S_OK);
    ASSERT_EQ(m_server->GetSessionManager(&m_sessions), S_OK);
    const std::u16string world = korvane::Utf8ToUtf16(m_world);
    ASSERT_EQ(m_sessions->CreateAnonymousSession(world.c_str(), u"127.0.0.1", &m_session), S_OK);
    ASSERT_EQ(m_session->GetWorld(world.c_str(), &m_localWorld), S_OK);
    auto owned = std::make_unique<TestHost>();
    m_host = owned.get();
    m_host->location = CString(m_world.c_str());
    // This switches the host to local mode, so the manager reads through the session's interfaces
    // and not over HTTP. It is set before the manager is created.
    m_host->localSession = m_session;
    m_host->localWorld = m_localWorld;
    m_mgr = std::make_unique<KcWebRequestMgr>(std::move(owned));
  }
  void TearDown() override {
    // The host has the session and the world as plain pointers without references of its own, so
    // the manager that owns it must go before they are released.
    m_mgr.reset();
    // Released from the inside out: world, session, session manager, server. SetUp may have
    // stopped part of the way, hence the check for null.
    for (IUnknown* pInterface : std::initializer_list<IUnknown*>{m_localWorld, m_session, m_sessions, m_server})
      if (pInterface != nullptr) pInterface->Release();
    CoUninitialize();
  }

  // Destroyed after TearDown, so the world file stays in place while the server still uses it.
  korvane::test::ScopedTestFolder m_folder;
  std::string m_world;
  IWorldServer* m_server = nullptr;
  ISessionManager* m_sessions = nullptr;
  ISession* m_session = nullptr;
  IWorld* m_localWorld = nullptr;
  TestHost* m_host = nullptr;
  std::unique_ptr<KcWebRequestMgr> m_mgr;
};

TEST_F(LocalServerRequests, AQueryStreamsItsRowsAndAStatementGetsTheServersAnswer) {
  KcQueryObj* query = MakeQuery("Orders");
  auto* sink = new RowSink(query, true);
  KcDataCache* cache = m_mgr->CreateDataCache(nullptr, sink, query);
  ASSERT_GE(m_mgr->LoadDataCache(cache, nullptr), 0);
  ASSERT_TRUE(WaitFor([&] { return !m_host->completions.empty(); }, 60000));
  m_host->RunCompletions();
  EXPECT_FALSE(m_mgr->HasRunningRequests());
  // An incremental sink gets the rows twice over, first in packets that add up to 10000 and then
  // as the whole result.
  EXPECT_EQ(sink->PacketRows(), 10000);
  EXPECT_EQ(sink->FinalRows(), 10000);
  EXPECT_EQ(sink->firstValue, "1");
  EXPECT_TRUE(sink->errors.empty());
  m_mgr->ReleaseDataCache(cache);
  cache->Release();
  sink->Release();
  query->Release();
  // A statement: the sample's world runs none for its clients.
  KcSqlParamValueList none;
  EXPECT_FALSE(m_mgr->ExecSql(nullptr, "KorvaneDemo", "update orders set amount = 1", none));
  EXPECT_FALSE(m_mgr->GetExecSqlResult().IsEmpty());
}

TEST_F(LocalServerRequests, AStopEndsTheStreamAtOnceAndClosesItsRequest) {
  // The requests the session holds open.
  const auto openRequests = [this] {
    int open = 0;
    // Counts by trying the numbers 0 to 255, so an open request with a higher number would be
    // missed. Each context found is released at once, or the count itself would keep it open.
    for (long id = 0; id < 256; ++id) {
      IRequestContext* pContext = nullptr;
      if (m_session->GetRequestContext(id, &pContext) == S_OK) {
        ++open;
        pContext->Release();
      }
    }
    return open;
  };
  KcQueryObj* query = MakeQuery("Orders");
  auto* sink = new RowSink(query, true);
  KcDataCache* cache = m_mgr->CreateDataCache(nullptr, sink, query);
  ASSERT_GE(m_mgr->LoadDataCache(cache, nullptr), 0);
  // Stopping after the first packet makes sure the stream has begun. The checks for fewer than
  // 10000 rows and no final delivery then show that it was cut short.
  ASSERT_TRUE(WaitFor([&] { return sink->PacketRows() > 0; }, 30000));
  EXPECT_EQ(openRequests(), 1) << "the stream is under way";
  cache->CancelFetches();
  // The one-second check may fail without ending the test. The longer wait after it lets a slow
  // stop finish, so the clean-up does not run into a live thread.
  EXPECT_TRUE(WaitFor([&] { return !m_host->completions.empty(); }, 1000)) << "the stop ends the thread at once";
  ASSERT_TRUE(WaitFor([&] { return !m_host->completions.empty(); }, 30000));
  m_host->RunCompletions();
  EXPECT_FALSE(m_mgr->HasRunningRequests());
  EXPECT_EQ(openRequests(), 0) << "the server's request was closed";
  EXPECT_LT(sink->PacketRows(), 10000);
  EXPECT_EQ(sink->Finals(), 0);
  m_mgr->ReleaseDataCache(cache);
  cache->Release();
  sink->Release();
  query->Release();
}

// korweb serving the sample world, its requests logged.
class KorwebRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath());
    const std::string sample = m_folder.Path() + "/sample";
    // Writes a fresh sample into the test's own folder, so the tests do not see each other's data.
    const std::string line = korscope_test::Bin() + "korworld orders '" + sample + "' >/dev/null";
    ASSERT_EQ(std::system(line.c_str()), 0);
    // These name the folder and file in which unixODBC looks up data sources. They are set before
    // korweb starts, so that it finds the sample's database.
    setenv("ODBCSYSINI", (sample + "/odbc").c_str(), 1);
    setenv("ODBCINI", (sample + "/odbc/odbc.ini").c_str(), 1);
    const std::string server = korscope_test::Bin() + "korreg register '" + korscope_test::Bin() + "libkorserver.so'";
    ASSERT_EQ(std::system(server.c_str()), 0);
    // Kept so that a test can start a second korweb over the same sample.
    m_sample = sample;
    m_korweb = std::make_unique<korscope_test::LoopbackKorweb>(sample, true);
    ASSERT_FALSE(m_korweb->Origin().empty()) << m_korweb->Log();
    auto owned = std::make_unique<TestHost>();
    m_host = owned.get();
    m_host->location = CString((m_korweb->Origin() + "/w/demo.kor").c_str());
    m_mgr = std::make_unique<KcWebRequestMgr>(std::move(owned));
  }
  void TearDown() override {
    // The manager's end may send a Logoff, so korweb has to be running until it is gone.
    m_mgr.reset();
    m_korweb.reset();
  }
  // Waits for the data request's end and runs it.
  bool Finish() {
    // A false result means that nothing arrived within a minute and nothing was run.
    if (!WaitFor([&] { return !m_host->completions.empty(); }, 60000)) return false;
    m_host->RunCompletions();
    return true;
  }
  int LogCount(const std::string& text) {
    const std::string log = m_korweb->Log();
    int count = 0;
    // The blanks in the searched text matter: " Query 200" does not match a SpatialQuery or
    // StopQuery line, because there a letter stands before "Query".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }

  korvane::test::ScopedTestFolder m_folder;
  std::string m_sample;
  std::unique_ptr<korscope_test::LoopbackKorweb> m_korweb;
  TestHost* m_host = nullptr;
  std::unique_ptr<KcWebRequestMgr> m_mgr;
};

TEST_F(KorwebRequests, EveryRequestKindIsUnderstood) {
  KcQueryParamValue a("a", "text", "1 2");
  TPtrList<KcQueryParamValue> values, none;
  values.AddTail(&a);
  // All the URLs are built before the first is sent, so they carry the session the host had at
  // that time, even if a reply brings another.
  CString urls[11];
  ASSERT_TRUE(m_mgr->BuildSceneUrl("Scene1", urls[0]));
  ASSERT_TRUE(m_mgr->BuildImageUrl("logo.png", urls[1]));
  ASSERT_TRUE(m_mgr->BuildLibraryUrl("Basefuncs", urls[2]));
  ASSERT_TRUE(m_mgr->BuildQueryUrl("FirstOrders", values, urls[3]));
  ASSERT_TRUE(m_mgr->BuildSpatialQueryUrl("Orders", none, KcWBox(0.5, -2, 1234567, 3), "OrderId", urls[4]));
  ASSERT_TRUE(m_mgr->BuildNextPacketUrl(1, m_mgr->GetSessionId(), urls[5]));
  ASSERT_TRUE(m_mgr->BuildStopQueryUrl(1, m_mgr->GetSessionId(), urls[6]));
  ASSERT_TRUE(m_mgr->BuildExecuteSqlUrl("KorvaneDemo", "update orders set amount=1", urls[7]));
  ASSERT_TRUE(m_mgr->BuildKeepAliveUrl(urls[8]));
  ASSERT_TRUE(m_mgr->BuildClientActivityUrl(urls[9]));
  ASSERT_TRUE(m_mgr->BuildLogoffUrl(urls[10]));
  // The probe is not started; it just lends its sending method, so the URL it is given here is not
  // fetched by itself.
  auto* probe = new FetchProbe(m_mgr.get(), urls[0]);
  for (const CString& url : urls) {
    DWORD status = 0;
    EXPECT_TRUE(probe->Text(url, status)) << url;
    // Other refusals are allowed: the sample does not run the update, and no request number 1 need
    // be open. A 400 alone would mean that korweb could not read the request.
    EXPECT_NE(status, 400u) << url;
    EXPECT_EQ(std::string(url).find("Password"), std::string::npos);
  }
  probe->Release();
  EXPECT_EQ(LogCount(" 400 "), 0) << m_korweb->Log();
}

TEST_F(KorwebRequests, AQueryStreamsItsPacketsAndEndsWithEveryRow) {
  KcQueryObj* query = MakeQuery("Orders");
  auto* whole = new RowSink(query, false);
  auto* incremental = new RowSink(query, true);
  KcDataCache* first = m_mgr->CreateDataCache(nullptr, whole, query);
  KcDataCache* second = m_mgr->CreateDataCache(nullptr, incremental, query);
  const int serial = m_mgr->LoadDataCache(first, nullptr);
  EXPECT_GE(serial, 0);
  EXPECT_TRUE(m_host->working);
  // The second, equal query shares the fetch once its first packet is in.
  int joined = -1;
  ASSERT_TRUE(WaitFor(
      [&] {
        // A joinable fetch comes back with a reference for the caller, so the test must release it
        // on each successful look.
        auto* cache = static_cast<KcWebDataCache*>(first);
        KcWebFetch* fetch = cache->GetJoinableFetch();
        if (fetch == nullptr) return false;
        fetch->Release();
        return true;
      },
      30000));
  joined = m_mgr->LoadDataCache(second, nullptr);
  // The same serial number shows that the second cache joined the running fetch and did not start
  // one.
  EXPECT_EQ(joined, serial);
  // The fetch is shared, so its single completion brings the final result to both sinks.
  ASSERT_TRUE(Finish());
  EXPECT_FALSE(m_mgr->HasRunningRequests());
  EXPECT_FALSE(m_host->working);
  EXPECT_EQ(whole->FinalRows(), 10000);
  EXPECT_EQ(whole->PacketRows(), 0) << "no packets for a data object that wants the whole result";
  EXPECT_EQ(incremental->FinalRows(), 10000);
  EXPECT_GT(incremental->PacketRows(), 0);
  EXPECT_EQ(LogCount(" Query 200"), 1) << "one fetch for both";
  EXPECT_GE(LogCount(" NextPacket 200"), 2);
  // The stream ran to its end, so there was nothing left to stop.
  EXPECT_EQ(LogCount(" StopQuery "), 0);
  // korweb's token replaced the "-1" the first request sent.
  EXPECT_EQ(m_host->sessionId.GetLength(), 32) << m_host->sessionId;

  // A third, after the end, gets every row at once from the finished fetch.
  auto* late = new RowSink(query, false);
  KcDataCache* third = m_mgr->CreateDataCache(nullptr, late, query);
  // The rows are delivered inside this call: no completion is run before the check below.
  EXPECT_EQ(m_mgr->LoadDataCache(third, nullptr), serial);
  EXPECT_EQ(late->FinalRows(), 10000);
  EXPECT_EQ(LogCount(" Query 200"), 1);

  for (auto [cache, sink] : {std::pair{first, whole}, {second, incremental}, {third, late}}) {
    m_mgr->ReleaseDataCache(cache);
    cache->Release();
    sink->Release();
  }
  query->Release();
  // The first success started the keep-alive; its end logs the session off.
  m_mgr.reset();
  EXPECT_TRUE(WaitFor([&] { return LogCount(" Logoff 200") == 1; }, 5000)) << m_korweb->Log();
}

TEST_F(KorwebRequests, CancellingAStreamStopsItsQueryAtOnceAndLeavesNoFile) {
  KcQueryObj* query = MakeQuery("Orders");
  auto* sink = new RowSink(query, true);
  KcDataCache* cache = m_mgr->CreateDataCache(nullptr, sink, query);
  ASSERT_GE(m_mgr->LoadDataCache(cache, nullptr), 0);
  ASSERT_TRUE(WaitFor([&] { return sink->PacketRows() > 0; }, 30000)) << m_korweb->Log();
  const auto cancelled = std::chrono::steady_clock::now();
  m_mgr->CancelRequests(cache);
  ASSERT_TRUE(WaitFor([&] { return !m_host->completions.empty(); }, 5000));
  // Measured up to the completion's arrival, so the stop must break into a running transfer and
  // not wait for the stream to end.
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1));
  m_host->RunCompletions();
  // Taken after the completions ran and compared again once the StopQuery is in korweb's log,
  // which shows that no packet slipped in between.
  const int rows = sink->PacketRows();
  EXPECT_LT(rows, 10000);
  EXPECT_EQ(sink->Finals(), 0);
  EXPECT_TRUE(WaitFor([&] { return LogCount(" StopQuery ") == 1; }, 5000)) << m_korweb->Log();
  EXPECT_EQ(sink->PacketRows(), rows) << "no rows after the stop";
  const std::string folder = KcTempFile::GetInstance()->GetTempFilePath().GetString();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_NE(entry.path().filename().string().rfind("~kwr", 0), 0u) << entry.path();
  m_mgr->ReleaseDataCache(cache);
  cache->Release();
  sink->Release();
  query->Release();
}

TEST_F(KorwebRequests, AStreamOutlivesARestartOfKorwebWithEveryRowOnce) {
  KcQueryObj* query = MakeQuery("Orders");
  auto* sink = new RowSink(query, true);
  KcDataCache* cache = m_mgr->CreateDataCache(nullptr, sink, query);
  ASSERT_GE(m_mgr->LoadDataCache(cache, nullptr), 0);
  ASSERT_TRUE(WaitFor([&] { return sink->PacketRows() > 0; }, 30000)) << m_korweb->Log();
  const CString firstSession = m_host->sessionId;
  // The port is the text after the last colon of the origin.
  const int port = std::stoi(m_korweb->Origin().substr(m_korweb->Origin().rfind(':') + 1));
  // The old korweb must be gone before the new one can take over its port. The same port is needed
  // because the manager still has the old address.
  m_korweb.reset();
  m_korweb = std::make_unique<korscope_test::LoopbackKorweb>(m_sample, true, port);
  ASSERT_FALSE(m_korweb->Origin().empty()) << m_korweb->Log();
  ASSERT_TRUE(Finish());
  // The message after << is evaluated only when the check fails, so errors[0] is not read from an
  // empty list.
  EXPECT_TRUE(sink->errors.empty()) << sink->errors[0] << m_korweb->Log();
  EXPECT_EQ(sink->FinalRows(), 10000);
  // The repeated query begins again at the first row, so rows already delivered have to be
  // skipped. Otherwise the packets would add up to more than 10000.
  EXPECT_EQ(sink->PacketRows(), 10000) << "no row twice";
  EXPECT_NE(m_host->sessionId, firstSession) << "the new korweb's token";
  // One Query from before the restart and one after it.
  EXPECT_EQ(LogCount(" Query 200"), 2) << m_korweb->Log();
  m_mgr->ReleaseDataCache(cache);
  cache->Release();
  sink->Release();
  query->Release();
}

TEST_F(KorwebRequests, AMissingSceneIsFetchedOnceAndThenComesFromTheKeptDownload) {
  // A second request while the first runs joins it; a later one is answered
  // from the completed download without asking korweb again.
  ASSERT_TRUE(m_mgr->RequestScene("Scene1"));
  // Even if the first download has already ended, its completion cannot run before Finish, so this
  // call finds the request still open and joins it. The single note below confirms it.
  ASSERT_TRUE(m_mgr->RequestScene("Scene1"));
  ASSERT_TRUE(Finish());
  EXPECT_EQ(m_host->Notes(), std::vector<std::string>{"0 arrived Scene1"});
  EXPECT_EQ(m_mgr->GetCompletedRequestCount(), 1);
  ASSERT_TRUE(m_mgr->RequestScene("Scene1"));
  // The kept download is also answered through a posted completion and not from inside
  // RequestScene. It is there at once, so no wait is needed.
  EXPECT_EQ(m_host->RunCompletions(), 1);
  EXPECT_EQ(m_host->Notes().size(), 2u);
  // korweb logs a request after answering it: wait for its line to come.
  EXPECT_TRUE(WaitFor([&] { return LogCount(" Scene 200") >= 1; }, 5000)) << m_korweb->Log();
  EXPECT_EQ(LogCount(" Scene 200"), 1) << m_korweb->Log();
  // A scene korweb does not have fails with its answer's text.
  ASSERT_TRUE(m_mgr->RequestScene("Nowhere"));
  ASSERT_TRUE(Finish());
  // The missing scene's note must have some text of korweb's after the colon; just the part before
  // it is fixed.
  EXPECT_EQ(m_host->Notes().back().rfind("0 failed Nowhere: ", 0), 0u) << m_host->Notes().back();
  // A new world's opening lets the kept downloads go.
  m_mgr->ClearCompletedRequests();
  EXPECT_EQ(m_mgr->GetCompletedRequestCount(), 0);
}

// A container's data provider of a small table: each cell as the variant
// the table gives.
class TableProvider : public IKorDataProvider {
 public:
  struct Column {
    const char* name;
    LONG sqlType;
  };
  std::vector<Column> columns;
  // Row by row, with one variant for each column. The provider owns them, and its destructor frees
  // the strings they hold.
  std::vector<std::vector<VARIANT>> cells;

  ~TableProvider() {
    for (auto& row : cells)
      for (VARIANT& cell : row) VariantClear(&cell);
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IKorDataProvider)) return E_NOINTERFACE;
    *out = static_cast<IKorDataProvider*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  // Does not delete at zero, because the provider is a local variable of the test and not a heap
  // object.
  ULONG Release() override { return --m_refs; }
  HRESULT GetRowCount(LONG* count) override {
    *count = static_cast<LONG>(cells.size());
    return S_OK;
  }
  HRESULT GetColumnCount(LONG* count) override {
    *count = static_cast<LONG>(columns.size());
    return S_OK;
  }
  HRESULT GetValue(LONG row, LONG column, VARIANT* value) override {
    // The caller gets a copy of its own to clear, strings included. The indexes are not checked,
    // so they must lie within the counts reported above.
    return VariantCopy(value, &cells[static_cast<size_t>(row)][static_cast<size_t>(column)]);
  }
  HRESULT GetColumnInfo(LONG column, CColumnInfo* info) override {
    info->setName(columns[static_cast<size_t>(column)].name);
    info->setType(columns[static_cast<size_t>(column)].sqlType);
    return S_OK;
  }

 private:
  ULONG m_refs = 1;
};

// Keeps the text of every cell of the final delivery.
class TextSink : public korviewer4_test::RowSink {
 public:
  explicit TextSink(KcQueryObj* query) : RowSink(query, false) {}
  void OnDataReceived(KcRowDLP* rows, bool report, bool final) override {
    // The texts are collected before the base class counts the delivery. The sink is not
    // incremental, so the rows of the final call are the ones to come here, each once.
    for (POSITION pos = rows->GetHeadPosition(); pos != nullptr;) {
      KcRow* row = rows->GetNext(pos);
      std::vector<std::string> texts;
      for (int i = 0; i < row->GetColumnCount(); ++i) {
        CString text;
        // "<null>" marks a cell without a value, which keeps it apart from one whose text is
        // empty.
        texts.push_back(row->GetColumnValue(i, text) ? text.GetString() : "<null>");
      }
      table.push_back(texts);
    }
    RowSink::OnDataReceived(rows, report, final);
  }
  std::vector<std::vector<std::string>> table;
};

VARIANT Cell(VARTYPE type, double number, const char* text = nullptr) {
  VARIANT cell;
  VariantInit(&cell);
  cell.vt = type;
  switch (type) {
    case VT_I2: cell.iVal = static_cast<SHORT>(number); break;
    case VT_I4: cell.lVal = static_cast<LONG>(number); break;
    case VT_R8: cell.dblVal = number; break;
    case VT_DATE: cell.date = number; break;
    // Allocates a string that belongs to the returned variant. Once it is in the provider's cells,
    // the provider's destructor frees it.
    case VT_BSTR: cell.bstrVal = korvane::ole::BstrFromUtf8(text); break;
    default: break;
  }
  return cell;
}

TEST(DataProviderRows, AProviderQueryGetsTheProvidersTableAtOnceAndWaitsWithoutOne) {
  // Declared before the manager and therefore destroyed after it, so the manager does not outlive
  // the provider it was given.
  TableProvider provider;
  auto owned = std::make_unique<korviewer4_test::TestHost>();
  // The host has no location here, so no URL could be formed and the rows can come from the
  // provider alone.
  KcWebRequestMgr mgr(std::move(owned));
  KcQueryObj* query = new KcQueryObj("JOV_QUERY", "JOV", nullptr, "", nullptr, nullptr, nullptr, "", "");
  auto* sink = new TextSink(query);
  KcDataCache* cache = mgr.CreateDataCache(nullptr, sink, query);
  ASSERT_NE(cache, nullptr);
  // The result 0 means waiting. The same cache is loaded again below, once there is a provider.
  EXPECT_EQ(mgr.LoadDataCache(cache, nullptr), 0) << "no provider yet";

  // The column's type decides how a cell is read, and the variant may be of another kind. In Count
  // the text "0042" becomes 42 and "x" becomes 0. In Price "12.50" becomes 12.5 and "1e3" becomes
  // 1000. In Name the date is written as 12/15/2025, without its time.
  provider.columns = {{"Id", 4}, {"Count", 4}, {"Price", 8}, {"Name", 12}, {"Small", 5}, {"Other", 12}};
  // 46006.4375 is 15 December 2025, 10:30.
  provider.cells.push_back({Cell(VT_I4, 7), Cell(VT_BSTR, 0, "0042"), Cell(VT_BSTR, 0, "12.50"),
                            Cell(VT_BSTR, 0, "Bob & Co"), Cell(VT_I2, -3), Cell(VT_BOOL, 0)});
  provider.cells.push_back({Cell(VT_R8, 2.5), Cell(VT_BSTR, 0, "x"), Cell(VT_BSTR, 0, "1e3"),
                            Cell(VT_DATE, 46006.4375), Cell(VT_BSTR, 0, "9"), Cell(VT_EMPTY, 0)});
  ASSERT_TRUE(mgr.SetDataProvider(&provider));
  EXPECT_EQ(mgr.LoadDataCache(cache, nullptr), 1);
  // No completion has been run, so the delivery must have come from within LoadDataCache.
  EXPECT_EQ(sink->Finals(), 1) << "delivered on the calling thread";
  // The last column shows that the false boolean and the empty variant both arrive as an empty
  // text and not as "<null>". In Id the value 2.5 keeps its fraction.
  EXPECT_EQ(sink->table, (std::vector<std::vector<std::string>>{
                             {"7", "42", "12.5", "Bob & Co", "-3", ""}, {"2.5", "0", "1000", "12/15/2025", "9", ""}}));
  mgr.ReleaseDataCache(cache);
  cache->Release();
  sink->Release();
  query->Release();
}

}  // namespace KORVANE_FILE_NAMESPACE
