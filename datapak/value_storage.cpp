#include "datapak/value_storage.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/afx/exceptions.h"

namespace korvane {

struct ValueBlock {
  std::atomic<int> live;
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

std::size_t Rounded(std::size_t size) { return (size + kPrefix - 1) / kPrefix * kPrefix; }

ValueBlock*& BlockOf(void* object) {
  return *reinterpret_cast<ValueBlock**>(static_cast<char*>(object) - kPrefix);
}

void GiveBack(ValueBlock* block, int count) noexcept {
  if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    block->~ValueBlock();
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
  ValueBlock* block = new (room) ValueBlock{{count}};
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
  ValueBlock* block = new (room) ValueBlock{{count + 1}};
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
          std::min<ULONGLONG>(kLargestCarverBlock, 2 * inputBytes + kCarverBlockMargin))) {}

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
  void* room = std::malloc(m_blockSize);
  if (room == nullptr) AfxThrowMemoryException();
  m_block = new (room) ValueBlock{{kCarvingBias}};
  m_next = static_cast<char*>(room) + header;
  m_end = static_cast<char*>(room) + m_blockSize;
  return Carve(size);
}

}  // namespace korvane
