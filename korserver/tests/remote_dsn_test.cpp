// The world server's test of a data source: a connection opened and closed
// in the process, its failure text handed back.
#include <gtest/gtest.h>

#include "korserver/tests/data_test_support.h"
#include "korserver/world_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korserver_test::W;

class RemoteDsn : public korserver_test::DataPathTest {};

TEST_F(RemoteDsn, TestRemoteDsnOpensAConnection) {
  IWorldServer* server = nullptr;
  ASSERT_EQ(KcWorldServer::CreateInstance(nullptr, IID_IWorldServer, reinterpret_cast<void**>(&server)), S_OK);
  BSTR error = nullptr;
  EXPECT_EQ(server->TestRemoteDSN(W(m_sqlite).c_str(), W("").c_str(), W("").c_str(), &error), S_OK);
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(server->TestRemoteDSN(W("KsNoSuchSource").c_str(), W("ann").c_str(), W("pw").c_str(), &error), E_FAIL);
  const std::string text = korserver_test::Take(error);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find("pw;"), std::string::npos);
  server->Release();
}

}  // namespace
