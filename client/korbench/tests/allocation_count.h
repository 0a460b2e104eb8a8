// Counts the heap allocations a stretch of a test makes, through the
// sanitizer allocator's hooks: every allocation of the process while a
// counter lives. The tests run sanitised; in a build without the address
// sanitizer the counter cannot count and says so (`Available`).
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KORBENCH_TEST_ALLOCATION_HOOKS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace korbench_test {

class AllocationCount {
 public:
  // Counts from now on; one counter at a time.
  AllocationCount() {
    Install();
    Count().store(0);
    Counting().store(true);
  }
  ~AllocationCount() { Counting().store(false); }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  static bool Available() {
#ifdef KORBENCH_TEST_ALLOCATION_HOOKS
    return true;
#else
    return false;
#endif
  }
  // The allocations made since the counter started.
  long long Allocations() const { return Count().load(); }

 private:
  static std::atomic<long long>& Count() {
    static std::atomic<long long> count{0};
    return count;
  }
  static std::atomic<bool>& Counting() {
    static std::atomic<bool> on{false};
    return on;
  }
#ifdef KORBENCH_TEST_ALLOCATION_HOOKS
  static void OnMalloc(const volatile void*, size_t) {
    if (Counting().load(std::memory_order_relaxed)) Count().fetch_add(1);
  }
  static void OnFree(const volatile void*) {}
#endif
  // The hooks stay for the process's life: they cannot be taken away.
  static void Install() {
#ifdef KORBENCH_TEST_ALLOCATION_HOOKS
    [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
#endif
  }
};

}  // namespace korbench_test
