#include "axl/stmts/statement_storage.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KC_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define KC_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define KC_POISON(address, size) ((void)(address), (void)(size))
#define KC_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace axl_stmts {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 16;
constexpr std::size_t kLargest = kStep * kClasses;
constexpr std::size_t kBlockBytes = 16 * 1024;
// Slots carved at once onto an empty list.
constexpr std::size_t kCarveRun = 32;

// A free slot: the link to the next free slot of its size.
struct Slot {
  Slot* next;
};

constexpr std::size_t SlotBytes(std::size_t sizeClass) { return (sizeClass + 1) * kStep; }

// A free list with its last slot, so that a whole list joins another at once.
struct FreeList {
  Slot* head = nullptr;
  Slot* tail = nullptr;

  void Push(Slot* slot, std::size_t bytes) {
    slot->next = head;
    if (head == nullptr) tail = slot;
    head = slot;
    KC_POISON(slot, bytes);
  }
  Slot* Pop(std::size_t bytes) {
    Slot* slot = head;
    if (slot == nullptr) return nullptr;
    KC_UNPOISON(slot, bytes);
    head = slot->next;
    if (head == nullptr) tail = nullptr;
    return slot;
  }
  // Puts the other list in front of this one and empties it.
  void Take(FreeList& other) {
    if (other.head == nullptr) return;
    KC_UNPOISON(other.tail, sizeof(Slot));
    other.tail->next = head;
    KC_POISON(other.tail, sizeof(Slot));
    if (head == nullptr) tail = other.tail;
    head = other.head;
    other.head = other.tail = nullptr;
  }
};

// The process's share: lists handed back by threads that ended, and every
// block, held for the process.
struct Depot {
  std::mutex lock;
  FreeList lists[kClasses];
  std::vector<void*> blocks;
};

// Never destroyed: threads may release statements after static destruction.
Depot& TheDepot() {
  static Depot* const depot = new Depot;
  return *depot;
}

// Whether the depot's list of a size holds slots: read without the lock by
// a thread whose own list is empty (a stale answer only costs a new slot).
std::atomic<bool> g_stocked[kClasses];
std::atomic<std::size_t> g_carved{0};

// A thread's lists and the rest of the block it carves slots from.
struct ThreadLists {
  FreeList lists[kClasses];
  unsigned char* next = nullptr;
  unsigned char* end = nullptr;

  // Carves a run of slots of the size from the block (a new block when the
  // rest is too small) onto the list, so that the next allocations of the
  // size take the list's quick path.
  void CarveInto(FreeList& list, std::size_t sizeClass) {
    const std::size_t bytes = SlotBytes(sizeClass);
    if (next == nullptr || static_cast<std::size_t>(end - next) < bytes) {
      auto* block = static_cast<unsigned char*>(::operator new(kBlockBytes));
      {
        Depot& depot = TheDepot();
        std::lock_guard<std::mutex> hold(depot.lock);
        try {
          depot.blocks.push_back(block);
        } catch (...) {
          ::operator delete(block);
          throw;
        }
      }
      KC_POISON(block, kBlockBytes);
      next = block;
      end = block + kBlockBytes;
    }
    const std::size_t count = std::min(kCarveRun, static_cast<std::size_t>(end - next) / bytes);
    // Pushed last first, so that they are handed out in address order.
    for (std::size_t i = count; i-- > 0;) {
      Slot* slot = reinterpret_cast<Slot*>(next + i * bytes);
      KC_UNPOISON(slot, sizeof(Slot));
      list.Push(slot, bytes);
    }
    next += count * bytes;
    g_carved.fetch_add(count, std::memory_order_relaxed);
  }

  // Hands the lists to the depot.
  void HandOn() {
    Depot& depot = TheDepot();
    std::lock_guard<std::mutex> hold(depot.lock);
    for (std::size_t c = 0; c < kClasses; ++c) {
      if (lists[c].head == nullptr) continue;
      depot.lists[c].Take(lists[c]);
      g_stocked[c].store(true, std::memory_order_relaxed);
    }
  }
};

// The calling thread's lists: one plain thread-local pointer, read once per
// call (initial-exec: no look-up of the module's thread storage). Null
// before the thread's first statement and once the thread is ending.
__attribute__((tls_model("initial-exec"))) thread_local ThreadLists* t_mine = nullptr;

// Owns a thread's lists and hands them on when the thread ends.
struct ThreadListsOwner {
  ThreadLists lists;
  bool ended = false;
  ~ThreadListsOwner() {
    t_mine = nullptr;
    ended = true;
    lists.HandOn();
  }
};
thread_local ThreadListsOwner t_owner;

// The thread's lists, made on first use; null once the thread is ending.
ThreadLists* MakeThreadLists() {
  ThreadListsOwner& owner = t_owner;
  if (owner.ended) return nullptr;
  t_mine = &owner.lists;
  return t_mine;
}

// A slot from the depot's list of the size into the thread's, or null.
Slot* TakeFromDepot(FreeList& into, std::size_t sizeClass) {
  if (!g_stocked[sizeClass].load(std::memory_order_relaxed)) return nullptr;
  Depot& depot = TheDepot();
  std::lock_guard<std::mutex> hold(depot.lock);
  into.Take(depot.lists[sizeClass]);
  g_stocked[sizeClass].store(false, std::memory_order_relaxed);
  return into.Pop(SlotBytes(sizeClass));
}

// Allocate's and Free's paths for everything but a slot of the thread's own
// lists: kept out of line, so that the common case saves no registers.
[[gnu::noinline]] void* AllocateSlowly(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  const std::size_t sizeClass = (size - 1) / kStep;
  ThreadLists* mine = t_mine;
  if (mine == nullptr && (mine = MakeThreadLists()) == nullptr) {
    // A thread that is ending: the depot's lists, under the lock.
    Depot& depot = TheDepot();
    std::lock_guard<std::mutex> hold(depot.lock);
    if (Slot* slot = depot.lists[sizeClass].Pop(SlotBytes(sizeClass))) return slot;
    return ::operator new(SlotBytes(sizeClass));
  }
  FreeList& list = mine->lists[sizeClass];
  if (Slot* slot = list.Pop(SlotBytes(sizeClass))) return slot;
  if (Slot* slot = TakeFromDepot(list, sizeClass)) return slot;
  mine->CarveInto(list, sizeClass);
  return list.Pop(SlotBytes(sizeClass));
}

[[gnu::noinline]] void FreeSlowly(void* storage, std::size_t size) noexcept {
  if (storage == nullptr) return;
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(storage);
    return;
  }
  const std::size_t sizeClass = (size - 1) / kStep;
  auto* slot = static_cast<Slot*>(storage);
  ThreadLists* mine = t_mine;
  if (mine == nullptr && (mine = MakeThreadLists()) == nullptr) {
    Depot& depot = TheDepot();
    std::lock_guard<std::mutex> hold(depot.lock);
    depot.lists[sizeClass].Push(slot, SlotBytes(sizeClass));
    g_stocked[sizeClass].store(true, std::memory_order_relaxed);
    return;
  }
  mine->lists[sizeClass].Push(slot, SlotBytes(sizeClass));
}

}  // namespace

void* KcStatementStorage::Allocate(std::size_t size) {
  // Sizes 1 to kLargest (0 wraps past it), from the thread's list when it
  // holds a slot.
  if (size - 1 < kLargest) {
    const std::size_t sizeClass = (size - 1) / kStep;
    if (ThreadLists* mine = t_mine) {
      if (Slot* slot = mine->lists[sizeClass].Pop(SlotBytes(sizeClass))) return slot;
    }
  }
  return AllocateSlowly(size);
}

void KcStatementStorage::Free(void* storage, std::size_t size) noexcept {
  if (storage != nullptr && size - 1 < kLargest) {
    if (ThreadLists* mine = t_mine) {
      const std::size_t sizeClass = (size - 1) / kStep;
      mine->lists[sizeClass].Push(static_cast<Slot*>(storage), SlotBytes(sizeClass));
      return;
    }
  }
  FreeSlowly(storage, size);
}

std::size_t KcStatementStorage::CarvedSlots() { return g_carved.load(std::memory_order_relaxed); }

}  // namespace axl_stmts
