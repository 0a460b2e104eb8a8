// The clipboard lock shared by studio processes, with a second process that
// holds the clipboard through the lock, or without it.
#include "winext/app/interprocess_clipboard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "helpers/reg_key.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/clipboard.h"
#include "winext/app/application.h"
#include "winext/tests/clipboard_holder.h"

namespace KORVANE_FILE_NAMESPACE {

using winext_test::HolderProcess;

// Whether another thread (which does not share this one's ownership of the
// mutex) can take the lock at once.
bool LockIsFree() {
  bool free = false;
  std::thread other([&] {
    CMutex mutex(FALSE, KcInterProcessClipboard::MUTEX_NAME);
    CSingleLock lock(&mutex);
    free = lock.Lock(0) != FALSE;
  });
  other.join();
  return free;
}

class InterProcessClipboard : public ::testing::Test {
 protected:
  korvane::test::ScopedTestFolder m_folder;
};

TEST_F(InterProcessClipboard, AnOpenWaitsUntilTheOtherProcessClosesTheClipboard) {
  HolderProcess holder("lock");
  ASSERT_EQ(holder.ReadLine(), "open");
  KcInterProcessClipboard clipboard;
  std::atomic<bool> opened{false};
  std::atomic<bool> release{false};
  int result = -1, closed = -1;
  bool heldMeanwhile = false;
  // The clipboard is opened and closed on one thread, as a window does.
  std::thread opener([&] {
    result = clipboard.Open();
    opened = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    closed = clipboard.Close();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(opened) << "the open did not wait for the other process";
  holder.LetGo();
  EXPECT_EQ(holder.ReadLine(), "closed");
  while (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  heldMeanwhile = !LockIsFree();
  release = true;
  opener.join();
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(heldMeanwhile);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(LockIsFree());
}

TEST_F(InterProcessClipboard, TheLockOfAHolderThatDiedIsTaken) {
  HolderProcess holder("lock");
  ASSERT_EQ(holder.ReadLine(), "open");
  holder.Kill();
  KcInterProcessClipboard clipboard;
  EXPECT_EQ(clipboard.Open(), 1);
  EXPECT_EQ(clipboard.Close(), 1);
}

TEST_F(InterProcessClipboard, AClipboardHeldByAnotherProgramFailsAndLeavesTheLockFree) {
  HolderProcess holder("bare");
  ASSERT_EQ(holder.ReadLine(), "open");
  KcInterProcessClipboard clipboard;
  EXPECT_EQ(clipboard.Open(), 0);
  EXPECT_TRUE(LockIsFree());
  holder.LetGo();
  EXPECT_EQ(holder.ReadLine(), "closed");
  EXPECT_EQ(clipboard.Open(), 1);
  EXPECT_EQ(clipboard.Close(), 1);
}

TEST_F(InterProcessClipboard, AHungHolderCostsOneFailedOpenAfterTheTimeout) {
  EXPECT_EQ(KcInterProcessClipboard().GetLockTimeout(), 5000u);
  ASSERT_TRUE(KcRegKey(HKEY_CURRENT_USER, "Software\\Tessaro\\Korvane\\Clipboard").SetValue("LockTimeout", 200));
  HolderProcess holder("lock");
  ASSERT_EQ(holder.ReadLine(), "open");
  KcInterProcessClipboard clipboard;
  EXPECT_EQ(clipboard.GetLockTimeout(), 200u);
  EXPECT_EQ(clipboard.Open(), 0);
  holder.LetGo();
  EXPECT_EQ(holder.ReadLine(), "closed");
  EXPECT_EQ(clipboard.Open(), 1);
  EXPECT_EQ(clipboard.Close(), 1);
}

TEST_F(InterProcessClipboard, ANestedOpenFailsAtOnceAndLeavesTheFirstOpen) {
  KcInterProcessClipboard clipboard;
  ASSERT_EQ(clipboard.Open(), 1);
  EXPECT_EQ(clipboard.Open(), 0);
  int fromOtherThread = -1;
  std::thread([&] { fromOtherThread = clipboard.Open(); }).join();
  EXPECT_EQ(fromOtherThread, 0);
  EXPECT_TRUE(::EmptyClipboard()) << "the clipboard is still open";
  EXPECT_FALSE(LockIsFree());
  EXPECT_EQ(clipboard.Close(), 1);
  EXPECT_TRUE(LockIsFree());
  EXPECT_EQ(clipboard.Close(), 0) << "nothing left to close";
}

TEST_F(InterProcessClipboard, TheApplicationOpensThroughTheProcessLock) {
  EXPECT_EQ(GetInterprocessClipboard(), GetInterprocessClipboard());
  ASSERT_TRUE(KcApplication::OpenClipboard());
  EXPECT_FALSE(KcApplication::OpenClipboard());
  EXPECT_TRUE(KcApplication::CloseClipboard());
  EXPECT_TRUE(KcApplication::OpenClipboard());
  EXPECT_TRUE(KcApplication::CloseClipboard());
}

}  // namespace
