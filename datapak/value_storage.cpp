#include "datapak/value_storage.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/afx/exceptions.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KORVANE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define KORVANE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define KORVANE_POISON(address, size) ((void)(address), (void)(size))
#define KORVANE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace korvane {

struct ValueBlock {
  std::atomic<int> live;
  // Whether the block came from the pool of large blocks.
  bool pooled = false;
};

namespace {

// The room before each object: the address of its block. Objects and blocks
// keep the alignment of a pointer, which is all that values and rows need.
constexpr std::size_t kPrefix = ValueStorage::kAlignment;
static_assert(sizeof(void*) == kPrefix);

// A carver's block counts this many objects more than it holds until the
// carver leaves it: objects released meanwhile never bring the count to 0.
constexpr int kCarvingBias = 1 << 30;
// The blocks of a carver: at most this large, at least as large as a small
// input needs, and at most twice the input and a little.
constexpr std::size_t kLargestCarverBlock = 512 * 1024;
constexpr std::size_t kCarverBlockMargin = 1024;

// The blocks of the carvers of large inputs (from about 1 MB): 2 MB each,
// mapped on a 2 MB boundary so that the system may back each with one large
// page, and kept for the next carver when given back. Reading a large packet
// then writes into memory that an earlier packet already faulted in, instead
// of taking a page fault every 4 KB of fresh memory.
constexpr std::size_t kPooledBlockSize = 2 * 1024 * 1024;
// The most blocks kept idle (128 MB); any more go back to the system.
constexpr std::size_t kPooledBlocksKept = 64;

class BlockPool {
 public:
  // Never destroyed: blocks may come back while the process ends.
  static BlockPool& Instance() {
    static BlockPool* pool = new BlockPool();
    return *pool;
  }

  // A block of kPooledBlockSize bytes; null when the system has no room.
  void* Take() {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_count > 0) {
        void* block = m_free[--m_count];
        KORVANE_UNPOISON(block, kPooledBlockSize);
        return block;
      }
    }
    return Map();
  }

  void Put(void* block) noexcept {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_count < kPooledBlocksKept) {
        // Any use of the values once given back is caught under the
        // address sanitizer, as it is for freed memory.
        KORVANE_POISON(block, kPooledBlockSize);
        m_free[m_count++] = block;
        return;
      }
    }
    munmap(block, kPooledBlockSize);
  }

 private:
  BlockPool() = default;

  static void* Map() {
    // Twice the size, then the ends beyond the aligned block are unmapped.
    const std::size_t mapped = 2 * kPooledBlockSize;
    void* room = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t aligned = (start + kPooledBlockSize - 1) & ~(std::uintptr_t{kPooledBlockSize} - 1);
    if (aligned > start) munmap(room, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + kPooledBlockSize) munmap(reinterpret_cast<void*>(aligned + kPooledBlockSize), end - aligned - kPooledBlockSize);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, kPooledBlockSize, MADV_HUGEPAGE);  // a hint; without large pages all still works
    return block;
  }

  std::mutex m_lock;
  void* m_free[kPooledBlocksKept] = {};
  std::size_t m_count = 0;
};

std::size_t Rounded(std::size_t size) { return (size + kPrefix - 1) / kPrefix * kPrefix; }

ValueBlock*& BlockOf(void* object) {
  return *reinterpret_cast<ValueBlock**>(static_cast<char*>(object) - kPrefix);
}

void GiveBack(ValueBlock* block, int count) noexcept {
  if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    const bool pooled = block->pooled;
    block->~ValueBlock();
    if (pooled)
      BlockPool::Instance().Put(block);
    else
      std::free(block);
  }
}

}  // namespace

void* ValueStorage::AllocateOne(std::size_t size) {
  void* room = std::malloc(kPrefix + size);
  if (room == nullptr) throw std::bad_alloc();
  void* object = static_cast<char*>(room) + kPrefix;
  BlockOf(object) = nullptr;
  return object;
}

void ValueStorage::AllocateBlock(std::size_t size, int count, void** slots) {
  const std::size_t slot = kPrefix + Rounded(size);
  void* room = std::malloc(Rounded(sizeof(ValueBlock)) + slot * static_cast<std::size_t>(count));
  if (room == nullptr) AfxThrowMemoryException();
  ValueBlock* block = new (room) ValueBlock{{count}, false};
  char* next = static_cast<char*>(room) + Rounded(sizeof(ValueBlock));
  for (int index = 0; index < count; ++index, next += slot) {
    slots[index] = next + kPrefix;
    BlockOf(slots[index]) = block;
  }
}

void* ValueStorage::AllocateBlock(std::size_t headSize, std::size_t size, int count, void** slots) {
  const std::size_t headSlot = kPrefix + Rounded(headSize);
  const std::size_t slot = kPrefix + Rounded(size);
  void* room = std::malloc(Rounded(sizeof(ValueBlock)) + headSlot + slot * static_cast<std::size_t>(count));
  if (room == nullptr) AfxThrowMemoryException();
  ValueBlock* block = new (room) ValueBlock{{count + 1}, false};
  char* next = static_cast<char*>(room) + Rounded(sizeof(ValueBlock));
  void* head = next + kPrefix;
  BlockOf(head) = block;
  next += headSlot;
  for (int index = 0; index < count; ++index, next += slot) {
    slots[index] = next + kPrefix;
    BlockOf(slots[index]) = block;
  }
  return head;
}

void ValueStorage::Free(void* object) noexcept {
  if (object == nullptr) return;
  ValueBlock* block = BlockOf(object);
  if (block == nullptr) {
    std::free(static_cast<char*>(object) - kPrefix);
    return;
  }
  GiveBack(block, 1);
}

void ValueStorage::Batch::FreeInOtherBlock(void* object, ValueBlock* block) noexcept {
  if (block == nullptr) {
    std::free(static_cast<char*>(object) - kPrefix);
    return;
  }
  Flush();
  m_block = block;
  m_count = 1;
}

void ValueStorage::Batch::Flush() noexcept {
  if (m_count > 0) GiveBack(m_block, m_count);
  m_block = nullptr;
  m_count = 0;
}

ValueCarver::ValueCarver(ULONGLONG inputBytes)
    : m_blockSize(static_cast<std::size_t>(
          std::min<ULONGLONG>(kLargestCarverBlock, 2 * inputBytes + kCarverBlockMargin))),
      m_pooled(2 * inputBytes + kCarverBlockMargin >= kPooledBlockSize) {
  if (m_pooled) m_blockSize = kPooledBlockSize;
}

ValueCarver::~ValueCarver() { CloseBlock(); }

void ValueCarver::CloseBlock() noexcept {
  if (m_block == nullptr) return;
  ValueBlock* block = m_block;
  const int carved = m_carved;
  m_block = nullptr;
  m_next = m_end = nullptr;
  m_carved = 0;
  GiveBack(block, kCarvingBias - carved);
}

void* ValueCarver::CarveInNewBlock(std::size_t size) {
  const std::size_t slot = kPrefix + Rounded(size);
  const std::size_t header = Rounded(sizeof(ValueBlock));
  if (header + slot > m_blockSize) {
    // Larger than a block: an allocation of its own.
    void* room = std::malloc(slot);
    if (room == nullptr) AfxThrowMemoryException();
    void* object = static_cast<char*>(room) + kPrefix;
    BlockOf(object) = nullptr;
    return object;
  }
  CloseBlock();
  void* room = m_pooled ? BlockPool::Instance().Take() : std::malloc(m_blockSize);
  if (room == nullptr) AfxThrowMemoryException();
  m_block = new (room) ValueBlock{{kCarvingBias}, m_pooled};
  m_next = static_cast<char*>(room) + header;
  m_end = static_cast<char*>(room) + m_blockSize;
  return Carve(size);
}

}  // namespace korvane
