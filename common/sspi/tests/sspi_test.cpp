#include "common/sspi/sspi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace KORVANE_FILE_NAMESPACE {

// The test provider beside this program knows the accounts named here.
class SspiTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("KORVANE_TEST_SSPI_ACCOUNTS", "CORP\\ann=secret;.\\bob=pw", 1); }
  void TearDown() override { unsetenv("KORVANE_TEST_SSPI_ACCOUNTS"); }

  // Runs the exchange of the trusted login; the server's last state.
  static sspi::ExchangeState Exchange(const char16_t* domain, const char16_t* user, const char16_t* password) {
    sspi::SspiServer server(sspi::SspiPackage(u"NTLM"));
    sspi::SspiClient client(sspi::SspiPackage(u"NTLM"));
    server.AcquireCredentials();
    client.SetCredentials(domain, user, password);
    uint8_t* clientToken = client.Initialize(nullptr);
    for (;;) {
      uint8_t* serverToken = server.Accept(clientToken);
      sspi::FreeToken(clientToken);
      if (server.GetState() != sspi::Continue) {
        sspi::FreeToken(serverToken);
        return server.GetState();
      }
      clientToken = client.Initialize(serverToken);
      sspi::FreeToken(serverToken);
    }
  }

  template <class Call>
  static std::unique_ptr<sspi::SspiException> Raised(Call call) {
    try {
      call();
    } catch (sspi::SspiException* e) {
      return std::unique_ptr<sspi::SspiException>(e);
    }
    return nullptr;
  }
};

TEST_F(SspiTest, TheExchangeAuthenticatesAKnownAccountAndDeniesAWrongPassword) {
  EXPECT_EQ(sspi::Authenticated, Exchange(u"CORP", u"ann", u"secret"));
  EXPECT_EQ(sspi::Authenticated, Exchange(u".", u"bob", u"pw"));
  EXPECT_EQ(sspi::Denied, Exchange(u"CORP", u"ann", u"wrong"));
}

TEST_F(SspiTest, FailuresRaiseTheirKinds) {
  auto unknown = Raised([] { sspi::SspiPackage package(u"Kerberos"); });
  ASSERT_NE(nullptr, unknown);
  EXPECT_EQ(sspi::SspiException::ErrorNoPackage, unknown->GetKind());
  EXPECT_EQ(SEC_E_SECPKG_NOT_FOUND, unknown->GetStatus());

  auto noToken = Raised([] {
    sspi::SspiServer server(sspi::SspiPackage(u"NTLM"));
    server.Accept(nullptr);
  });
  ASSERT_NE(nullptr, noToken);
  EXPECT_EQ(sspi::SspiException::ErrorNullPointer, noToken->GetKind());

  auto empty = Raised([] { sspi::SspiPackage().GetInfo(); });
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(sspi::SspiException::ErrorNoPackage, empty->GetKind());

  sspi::SspiPackageList list;
  ASSERT_EQ(2, list.GetCount());
  auto index = Raised([&] { list.GetAt(list.GetCount()); });
  ASSERT_NE(nullptr, index);
  EXPECT_EQ(sspi::SspiException::ErrorInvalidArrayIndex, index->GetKind());

  // A token the server cannot read fails the exchange with its status.
  auto garbage = Raised([] {
    sspi::SspiServer server(sspi::SspiPackage(u"NTLM"));
    server.AcquireCredentials();
    const uint8_t token[] = {3, 0, 0, 0, 'x', 'y', 'z'};
    server.Accept(token);
  });
  ASSERT_NE(nullptr, garbage);
  EXPECT_EQ(sspi::SspiException::ErrorAuthFailed, garbage->GetKind());
  EXPECT_EQ(SEC_E_INVALID_TOKEN, garbage->GetStatus());
}

TEST_F(SspiTest, ExceptionsAndPackagesPrintTheirTexts) {
  std::ostringstream out;
  out << sspi::SspiException("sspi.cpp", 12, 20, 0x1234);
  EXPECT_EQ("sspi.cpp(12):\nErrorUnknown: unknown error\nSspi Error Code: 1234\n", out.str());

  std::ostringstream package;
  package << sspi::SspiPackageList().GetAt(0);
  EXPECT_EQ(
      "Package: NTLM\nDescription: Test NTLM package\nCapabilities: \n"
      "SECPKG_FLAG_INTEGRITY: Supports message integrity.\n"
      "SECPKG_FLAG_PRIVACY: Supports message encription.\n"
      "SECPKG_FLAG_CONNECTION: Supports connection-oriented style authentication.\n"
      "SECPKG_FLAG_IMPERSONATION: Supports Win32 impersonation in server contexts.\n",
      package.str());

  const sspi::SspiPackage copy = sspi::SspiPackageList().GetAt(1);
  EXPECT_TRUE(copy.HasCapability(0x400));
  EXPECT_FALSE(copy.HasCapability(0x401));
  EXPECT_EQ(u"Negotiate", std::u16string(copy.GetInfo().Name));
}

}  // namespace
