// The host window read from the command line the host starts the studio
// with, the registered message's number, and the host product recorded
// for the connection library.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/korbench/shell/host_exchange.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/log_writer.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "platform/user/message_queue.h"

namespace KORVANE_FILE_NAMESPACE {

// These tests check how the studio learns of its host and passes that on. ParseHostWindow finds
// the keyword in any letter case, also after other words, and reads the next word as a hexadecimal
// window handle, giving null when that word is absent or not hexadecimal.
TEST(HostExchange, TheHostWindowFollowsTheWordInHexadecimal) {
  const struct {
    const char* line;
    uintptr_t window;
  } cases[] = {{"joveditlayout 1A2B", 0x1A2B},       {"korbench JovEditLayout 1a2b", 0x1A2B},
               {"JOVEDITLAYOUT ff", 0xFF},             {"joveditlayout\t7", 7},
               {"joveditlayout", 0},                  {"joveditlayout zz", 0},
               {"\"world.kpx\"", 0},                  {"", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ParseHostWindow(c.line)), c.window) << c.line;
}

TEST(HostExchange, TheRequestMessageIsRegisteredOnceByName) {
  const UINT message = GetHostRequestMessage();
  // Windows numbers registered messages from 0xC000 up and returns the same number for the same
  // name.
  EXPECT_GE(message, 0xC000u);
  EXPECT_EQ(GetHostRequestMessage(), message);
  EXPECT_EQ(::RegisterWindowMessageA("JovRequestData"), message);
}

TEST(HostExchange, TheHostProductInUseIsRecordedForTheConnectionLibrary) {
  // The loop overwrites a value in the shared registry, so the current one is kept and written
  // back at the end. The checks in between are EXPECTs, which do not leave the test before that.
  CString before;
  GetApiInterfaceName(before);
  KcKorbenchApp app("korbench_tests");
  for (const auto& [product, name] : {std::pair{1, "Jov"}, std::pair{2, "Transvo"}, std::pair{0, "none"}}) {
    app.SetHostProduct(product);
    app.WriteApiInterfaceName();
    CString recorded;
    GetApiInterfaceName(recorded);
    EXPECT_EQ(recorded, name) << product;
  }
  KcRegistry(HKEY_LOCAL_MACHINE).SetStringValue(kProductRegistryKey, "APIInterfaceName", before);
}

}  // namespace KORVANE_FILE_NAMESPACE
