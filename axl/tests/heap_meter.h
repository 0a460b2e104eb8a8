// The heap blocks asked for, and the heap's peak growth, over a stretch of
// a test, counted by the sanitizer allocator's hooks (every allocation and
// free of the process while a meter runs). The tests run sanitised; in a
// build without a sanitizer the meter cannot count and says so
// (`Available`).
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVANE_HEAP_HOOKS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* pointer);
#endif

namespace axl_test {

class HeapMeter {
 public:
  // Counts from now on; one meter at a time.
  HeapMeter() {
    Install();
    Blocks().store(0);
    Current().store(0);
    Peak().store(0);
    Counting().store(true);
  }
  ~HeapMeter() { Counting().store(false); }
  HeapMeter(const HeapMeter&) = delete;
  HeapMeter& operator=(const HeapMeter&) = delete;

  static bool Available() {
#ifdef KORVANE_HEAP_HOOKS
    return true;
#else
    return false;
#endif
  }
  // The blocks allocated since the meter started.
  long long Allocations() const { return Blocks().load(); }
  // The largest growth of the heap since the meter started, in bytes
  // (frees of older blocks count against it).
  long long PeakBytes() const { return Peak().load(); }

 private:
  static std::atomic<long long>& Blocks() {
    static std::atomic<long long> count{0};
    return count;
  }
  static std::atomic<long long>& Current() {
    static std::atomic<long long> bytes{0};
    return bytes;
  }
  static std::atomic<long long>& Peak() {
    static std::atomic<long long> bytes{0};
    return bytes;
  }
  static std::atomic<bool>& Counting() {
    static std::atomic<bool> on{false};
    return on;
  }
#ifdef KORVANE_HEAP_HOOKS
  static void OnMalloc(const volatile void*, size_t size) {
    if (!Counting().load(std::memory_order_relaxed)) return;
    Blocks().fetch_add(1);
    const long long now = Current().fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = Peak().load();
    while (now > peak && !Peak().compare_exchange_weak(peak, now)) {
    }
  }
  static void OnFree(const volatile void* pointer) {
    if (!Counting().load(std::memory_order_relaxed) || pointer == nullptr) return;
    Current().fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(pointer)));
  }
#endif
  // The hooks stay for the process's life: they cannot be taken away.
  static void Install() {
#ifdef KORVANE_HEAP_HOOKS
    [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
#endif
  }
};

}  // namespace axl_test
