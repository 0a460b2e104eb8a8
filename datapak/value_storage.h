// Memory for result values and rows. A result holds a value per cell, so
// values are made many at a time:
//
// - the rows read from a packet file, their values and the values' texts are
//   carved in order out of blocks whose size follows the length of the file
//   (ValueCarver), so that a packet's rows take few allocations and are given
//   back in few frees;
// - a row read on its own and its values share one allocation, as do the
//   null values that a layout gives a new row;
// - an object made on its own has an allocation of its own.
//
// A block is freed when the last of its objects is released (values and rows
// are reference counted, and values may outlive their row). Each object
// carries, just before it, the address of the block it lives in, or null.
#pragma once

#include <cstddef>

#include "platform/kernel/win_types.h"

namespace korvane {

struct ValueBlock;

class ValueStorage {
 public:
  // The alignment of the objects, which must need no more.
  static constexpr std::size_t kAlignment = alignof(void*);

  // Room for one object of `size` bytes; std::bad_alloc when there is none,
  // as operator new has it.
  static void* AllocateOne(std::size_t size);
  // Room for `count` objects of `size` bytes in one block; the addresses go
  // to `slots`. The class library's memory exception when there is none.
  static void AllocateBlock(std::size_t size, int count, void** slots);
  // The same after room for one object of `headSize` bytes, whose address is
  // returned.
  static void* AllocateBlock(std::size_t headSize, std::size_t size, int count, void** slots);
  // Gives back the room of one object, and its block with the last of them.
  static void Free(void* object) noexcept;

  // Gives back the room of many objects, one step per run of objects of the
  // same block.
  class Batch {
   public:
    Batch() = default;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() { Flush(); }

    // The object is destroyed already.
    void Free(void* object) noexcept {
      ValueBlock* block = *reinterpret_cast<ValueBlock* const*>(static_cast<const char*>(object) - kAlignment);
      if (block == m_block && block != nullptr) {
        ++m_count;
        return;
      }
      FreeInOtherBlock(object, block);
    }
    void Flush() noexcept;

   private:
    void FreeInOtherBlock(void* object, ValueBlock* block) noexcept;

    ValueBlock* m_block = nullptr;
    int m_count = 0;
  };
};

// Carves the objects read from one input out of blocks of its own. No block
// is larger than about twice the input, so that a damaged input whose counts
// claim more than it holds never makes a large allocation; an object larger
// than a block gets an allocation of its own. The blocks of a large input
// (about 1 MB and more) are 2 MB blocks that go back to a pool, at most 128 MB
// of them idle, and are carved again by later carvers without new page faults. Objects are carved and given
// their prefix here; they may be released while carving goes on.
class ValueCarver {
 public:
  // `inputBytes`: the length of the input.
  explicit ValueCarver(ULONGLONG inputBytes);
  ~ValueCarver();
  ValueCarver(const ValueCarver&) = delete;
  ValueCarver& operator=(const ValueCarver&) = delete;

  // Room for an object of `size` bytes. The class library's memory exception
  // when there is none.
  void* Carve(std::size_t size) {
    const std::size_t slot = kPrefix + (size + kPrefix - 1) / kPrefix * kPrefix;
    if (slot > static_cast<std::size_t>(m_end - m_next)) return CarveInNewBlock(size);
    char* object = m_next + kPrefix;
    *reinterpret_cast<ValueBlock**>(m_next) = m_block;
    m_next += slot;
    ++m_carved;
    return object;
  }

 private:
  static constexpr std::size_t kPrefix = ValueStorage::kAlignment;

  void* CarveInNewBlock(std::size_t size);
  void CloseBlock() noexcept;

  std::size_t m_blockSize;
  // Whether the blocks are the large ones kept for reuse.
  bool m_pooled;
  ValueBlock* m_block = nullptr;
  char* m_next = nullptr;
  char* m_end = nullptr;
  int m_carved = 0;
};

}  // namespace korvane
