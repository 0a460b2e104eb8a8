// Storage for statement objects. A compiled world holds a few statements
// per design object (tens of thousands in a large world), each a small
// object of a handful of sizes, made in one pass and released together with
// the world. The general heap pays for each on both ends, and more once a
// released world's chunks have been merged again; so statements take their
// storage from free lists of fixed-size slots instead: one list per size
// (in steps of 16 bytes, up to 256) and thread, carved from blocks taken
// from the heap and kept for the process, a run of slots at a time. A released statement's slot goes
// onto the list of the thread that releases it; a thread that ends hands its
// lists to the process, and a thread whose list is empty takes those first.
// Larger statements use the heap. Under AddressSanitizer a free slot is
// poisoned until it is handed out again.
#pragma once

#include <cstddef>

namespace axl_stmts {

class KcStatementStorage {
 public:
  // Storage for an object of the size; throws std::bad_alloc when the heap
  // refuses a new block.
  static void* Allocate(std::size_t size);
  // Gives the storage back; the size is the one it was allocated with.
  static void Free(void* storage, std::size_t size) noexcept;

  // Slots carved from blocks so far in the process: storage that was not
  // handed out before. A released statement's slot is handed out again
  // without adding to it.
  static std::size_t CarvedSlots();
};

}  // namespace axl_stmts
