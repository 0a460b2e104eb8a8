// The busy register: entries counted per name from any thread.
#include "platform/kernel/busy_register.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace korvane {
namespace KORVANE_FILE_NAMESPACE {

TEST(BusyRegister, EntriesAreCountedPerNameInTheOrderTheyEntered) {
  EXPECT_EQ(BusyCount(), 0);
  {
    BusyScope load("catalogue");
    EnterBusy("fetch");
    EnterBusy("catalogue");
    EXPECT_EQ(BusyCount(), 3);
    EXPECT_EQ(BusyNames(), (std::vector<std::string>{"catalogue", "fetch"}));
    LeaveBusy("catalogue");
    LeaveBusy("fetch");
    // A leave without its enter changes nothing.
    LeaveBusy("fetch");
    LeaveBusy("never");
    EXPECT_EQ(BusyNames(), (std::vector<std::string>{"catalogue"}));
  }
  EXPECT_EQ(BusyCount(), 0);
  EXPECT_TRUE(BusyNames().empty());
}

TEST(BusyRegister, ThreadsEnterAndLeaveAtOnce) {
  std::vector<std::thread> threads;
  for (int index = 0; index < 8; ++index)
    threads.emplace_back([index] {
      for (int round = 0; round < 500; ++round) BusyScope scope("worker " + std::to_string(index % 3));
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(BusyCount(), 0);
}

}  // namespace KORVANE_FILE_NAMESPACE
}  // namespace korvane
