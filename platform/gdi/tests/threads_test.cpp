// Contexts of their own on several threads at once draw what one thread draws.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/tests/test_page.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

// The canvas is local to the call, so each caller draws through a device context of its own.
std::vector<COLORREF> DrawPage() {
  Canvas canvas(kTestPageWidth, kTestPageHeight);
  DrawTestPage(canvas.dc());
  return canvas.Pixels();
}

TEST(Threads, ContextsOnSeveralThreadsDrawTheSamePage) {
  // The reference page is drawn on the test's own thread before the others start.
  const std::vector<COLORREF> expected = DrawPage();
  constexpr int kThreads = 4;
  // Sized up front: each thread assigns only its own element, so the vector needs no lock.
  std::vector<std::vector<COLORREF>> pages(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&pages, i] { pages[i] = DrawPage(); });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) EXPECT_TRUE(pages[i] == expected) << "thread " << i;
}

}  // namespace
}  // namespace korvane::gdi::test
