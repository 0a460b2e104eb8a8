#include "platform/gdi/system_color_brush.h"

#include <atomic>
#include <cstdint>

#include "platform/gdi/drawing_objects.h"
#include "platform/gdi/handle_table.h"

namespace korvane {
namespace {

constexpr uintptr_t kLastSystemColorArgument = 31;

std::atomic<SystemColorBrushSource> g_source{nullptr};

}  // namespace

void SetSystemColorBrushSource(SystemColorBrushSource source) { g_source = source; }

namespace gdi {

HBRUSH ResolveFillBrush(HBRUSH brush) {
  const uintptr_t value = HandleValue(brush);
  const SystemColorBrushSource source = g_source;
  if (value >= 1 && value <= kLastSystemColorArgument && source != nullptr) {
    return source(static_cast<int>(value) - 1);
  }
  return brush;
}

std::shared_ptr<Brush> LookupFillBrush(HBRUSH brush) { return Lookup<Brush>(ResolveFillBrush(brush)); }

}  // namespace gdi
}  // namespace korvane
