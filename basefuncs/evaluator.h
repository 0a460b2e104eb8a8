// The evaluator behind KorEvaluateFunction: finds the function by id, checks
// the arguments against its shape (count, then type by type), calls it and
// stores its result.
#pragma once

#include <cstdint>

#include "common/xfl/kor_extension.h"

namespace basefuncs {

// 0 on success, else the error code; the result record then holds nothing
// that the host must free.
int32_t EvaluateFunction(uint32_t functionId, const KOR_FNC_VARIANT* args, uint32_t argCount,
                         KOR_FNC_VARIANT* result);

}  // namespace basefuncs
