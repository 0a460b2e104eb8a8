/*
 * Registers the KorServer module and builds a sample world in a scratch folder by running the
 * built command line tools, then hands requests straight to the dispatcher, with no web server in
 * between. One session token is followed through keep-alive, activity, a request from a second
 * address, and log-off. The COM objects live in an inner block, so they are gone before COM is
 * closed.
 */
#include "korweb/korserver_gateway.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "korweb/dispatcher.h"
#include "korweb/tests/korweb_test_support.h"
#include "platform/ole/com.h"

namespace korweb_test {
namespace KORVANE_FILE_NAMESPACE {

// KorServer itself, registered in the test's own registry and created by
// its class id, behind the dispatcher: sessions, their tokens and their end.
TEST(KorwebOverKorServer, TokensFollowKorServersSessions) {
  korvane::test::ScopedTestFolder folder;
  const std::string bin = std::string(KORVANE_BINARY_DIR) + "/bin/";
  ASSERT_EQ(std::system((bin + "korreg register " + bin + "libkorserver.so >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((bin + "korworld sample " + folder.File("demo") + " >/dev/null").c_str()), 0);
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  {
    // Declaration order matters: the dispatcher is built on the gateway and the worlds folder, so
    // it comes last and is destroyed first.
    korweb::KcKorServerGateway gateway;
    ASSERT_EQ(gateway.Create(), S_OK);
    korweb::KcWorldsFolder worlds;
    ASSERT_TRUE(worlds.Open(folder.File("demo/worlds")));
    korweb::KcKorwebDispatcher dispatcher(gateway, worlds, nullptr);
    auto make = [](const std::string& query, const std::string& address = "10.0.0.1") {
      korweb::KcKorwebRequest request;
      request.clientAddress = address;
      std::string reason;
      EXPECT_TRUE(korweb::ParseRequestTarget("/w/kserver", query, request.target, reason));
      return request;
    };
    auto scene = make("ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0");
    const korweb::KcKorwebReply first = dispatcher.Handle(scene);
    const std::string token = first.Header("Korvane-SessionId");
    ASSERT_TRUE(korweb::IsSessionTokenForm(token)) << first.status << " " << first.body;
    EXPECT_NE(first.status, 401);

    auto keepAlive = make("ReqType=KeepAlive&SessionId=" + token);
    EXPECT_EQ(dispatcher.Handle(keepAlive).status, 200);
    auto activity = make("ReqType=ClientActivity&SessionId=" + token);
    EXPECT_EQ(dispatcher.Handle(activity).status, 200);
    // The same token from another address gets 401, yet the session lives on: the log-off from the
    // first address is still answered with 200.
    auto elsewhere = make("ReqType=KeepAlive&SessionId=" + token, "10.0.0.2");
    EXPECT_EQ(dispatcher.Handle(elsewhere).status, 401);
    auto logoff = make("ReqType=Logoff&SessionId=" + token);
    EXPECT_EQ(dispatcher.Handle(logoff).status, 200);
    EXPECT_EQ(dispatcher.Handle(keepAlive).status, 401);

    // Sessions end before the gateway is shut down, while KorServer can still be told.
    dispatcher.EndAllSessions();
    gateway.ShutDown();
  }
  CoUninitialize();
}

}  // namespace
}  // namespace korweb_test
