// The accumulators of the aggregate functions: sum and accum, the series
// statistics and the linear regression. The host feeds an accumulator the
// evaluated arguments of each row of a series in position order, tells it of
// rows that could not be evaluated, asks for the result once and destroys it.
//
// Once an item fails, the accumulator stays failed: it refuses every later
// item and bad item, and GetResult reports the first error.
#pragma once

#include <cstdint>
#include <vector>

#include "common/xfl/kor_extension.h"
#include "platform/kernel/win_types.h"

namespace basefuncs {

class KcAggregate {
 public:
  virtual ~KcAggregate() = default;

  // Creates the accumulator of the function; null with error -9 for an id
  // that is no aggregate, -10 when memory runs out.
  static KcAggregate* Create(uint32_t functionId, uint32_t itemCount, int32_t& error);

  // TRUE to go on with the next item, FALSE to stop (failed or done).
  KOR_BOOL Item(uint32_t position, const KOR_FNC_VARIANT* args, uint32_t argCount);
  // A bad item is skipped: TRUE unless the accumulator has failed.
  virtual KOR_BOOL BadItem(uint32_t position);
  KOR_BOOL GetResult(KOR_FNC_VARIANT* result, uint32_t* error);
  // The accumulators have no error codes of their own.
  virtual uint32_t GetCustomErrorMessage(uint32_t, char16_t*, uint32_t) { return 0; }
  // The host takes the items in order.
  virtual KOR_NEXT_ITEM_FUNCTION GetNextItemFunction() { return nullptr; }

 protected:
  KcAggregate(uint32_t functionId, uint32_t itemCount);

  // The argument types every item must have.
  virtual const std::vector<uint8_t>& ArgumentTypes() const = 0;
  // Takes an item whose arguments are checked; returns TRUE to go on, FALSE
  // to stop, or fails through Fail.
  virtual KOR_BOOL TakeItem(uint32_t position, const KOR_FNC_VARIANT* args) = 0;
  // The result number, or an error code.
  virtual int32_t Result(double& value) const = 0;

  KOR_BOOL Fail(int32_t error);

  uint32_t m_functionId;
  uint32_t m_itemCount;

 private:
  bool m_failed = false;
  int32_t m_error = 0;
};

}  // namespace basefuncs
