// What the class library's lists and maps share: the POSITION of an element and
// the pool that hands out their nodes from blocks of a fixed number of nodes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

#include "platform/kernel/win_types.h"

// An opaque place in a list or map: the address of the node, or null past the end.
struct AfxPositionTag;
typedef AfxPositionTag* POSITION;

// Raises CMemoryException (declared in exceptions.h, which needs this header).
[[noreturn]] void AfxThrowMemoryException();

namespace korvane {

// Storage for nodes of one type, allocated a block at a time and kept on a free
// list when released. The first block holds nBlockSize nodes and each further
// one twice as many as the one before, up to kLargestGrownBlock (or nBlockSize
// when larger), so that a list of many elements costs few allocations while a
// short one stays small. The pool hands out raw storage: the caller constructs
// and destroys the node in it. All blocks are returned at once by FreeAll.
template <class NODE>
class NodeBlocks {
 public:
  explicit NodeBlocks(INT_PTR nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 1) {}
  ~NodeBlocks() { FreeAll(); }
  NodeBlocks(const NodeBlocks&) = delete;
  NodeBlocks& operator=(const NodeBlocks&) = delete;

  void* Allocate() {
    if (m_pFree == nullptr) AddBlock();
    Slot* pSlot = m_pFree;
    m_pFree = pSlot->pNextFree;
    return pSlot->storage;
  }

  void Release(void* pNode) {
    Slot* pSlot = reinterpret_cast<Slot*>(pNode);
    pSlot->pNextFree = m_pFree;
    m_pFree = pSlot;
  }

  // Frees every block; storage handed out before becomes invalid.
  void FreeAll() {
    while (m_pBlocks != nullptr) {
      Slot* pNext = m_pBlocks->pNextFree;
      ::operator delete(m_pBlocks, std::align_val_t(alignof(Slot)));
      m_pBlocks = pNext;
    }
    m_pFree = nullptr;
    m_nNextBlockSize = 0;
  }

  // The size of the first block.
  INT_PTR GetBlockSize() const { return m_nBlockSize; }
  INT_PTR GetBlockCount() const {
    INT_PTR nBlocks = 0;
    for (Slot* p = m_pBlocks; p != nullptr; p = p->pNextFree) ++nBlocks;
    return nBlocks;
  }

 private:
  union Slot {
    Slot* pNextFree;
    alignas(NODE) unsigned char storage[sizeof(NODE)];
  };

  // A block is nBlockSize + 1 slots: the first links the blocks together.
  void AddBlock() {
    const INT_PTR nNodes = m_nNextBlockSize > 0 ? m_nNextBlockSize : m_nBlockSize;
    const size_t nSlots = static_cast<size_t>(nNodes) + 1;
    Slot* pBlock = static_cast<Slot*>(
        ::operator new(nSlots * sizeof(Slot), std::align_val_t(alignof(Slot)), std::nothrow));
    if (pBlock == nullptr) AfxThrowMemoryException();
    pBlock[0].pNextFree = m_pBlocks;
    m_pBlocks = pBlock;
    for (size_t i = nSlots - 1; i >= 1; --i) {
      pBlock[i].pNextFree = m_pFree;
      m_pFree = &pBlock[i];
    }
    m_nNextBlockSize = nNodes < kLargestGrownBlock ? std::min<INT_PTR>(2 * nNodes, kLargestGrownBlock) : nNodes;
  }

  static constexpr INT_PTR kLargestGrownBlock = 1024;

  INT_PTR m_nBlockSize;
  INT_PTR m_nNextBlockSize = 0;  // 0 until the first block
  Slot* m_pBlocks = nullptr;
  Slot* m_pFree = nullptr;
};

}  // namespace korvane
