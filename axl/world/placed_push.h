// Pushing and popping either kind of placed context (a row or a cellset) on
// an execution context, with the item's transform, so that the data objects
// can place rows and cellsets with one body.
#pragma once

#include "axl/world/axl_context.h"

inline void PushPlaced(KcAxlContext* ctx, KcRowContext* row) { ctx->PushRowContext(row, true); }
inline void PushPlaced(KcAxlContext* ctx, KcCellsetContext* cellset) { ctx->PushCellsetContext(cellset, true); }
inline void PopPlaced(KcAxlContext* ctx, KcRowContext*) { ctx->PopRowContext(true); }
inline void PopPlaced(KcAxlContext* ctx, KcCellsetContext*) { ctx->PopCellsetContext(true); }

// The place of the row among the rows, -1 when it is not one of them.
inline int IndexOfRow(const KcRowContextDLP& rows, const KcRowContext* row) {
  int at = 0;
  for (POSITION position = rows.GetHeadPosition(); position != nullptr; ++at)
    if (rows.GetNext(position) == row) return at;
  return -1;
}
