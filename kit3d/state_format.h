// The kit's saved state: the bytes a control writes through its stream and
// storage persistence and reads back.
//
//   "K3DS"                       4 bytes
//   version                      u16, 2 (1 also read; 1 for a header alone)
//   kind                         u16: 1 chart, 2 text, 3 clock, 4 legend
//   record count                 u32
//   records                      u16 tag, u32 length, then length bytes
//
// Little-endian throughout; a text is a u32 byte count and UTF-8 bytes, a
// boolean one byte. The chart writes its records in tag order, every one
// each time, so that a state read and written again gives the same bytes:
//
//   1 view         f32 rotation, elevation, zoom, i32 projection, f32 offset x, y,
//                  i32 predefined projection
//   2 frame        i32 outer style, inner style, bevel width, bool border,
//                  i32 bevel distance
//   3 background   fill
//   4 lighting     bool lighting, i32 scheme, u32 count, per light f32 x, y, z
//   5 events       i32 mouse mode, five i32 responses
//   6 legend       i32 mode, style, placement, u32 count, per item text, fill
//   7 wall         u16 index, f32 width, bool visible, fill (one per wall)
//   8 axis         u16 index, bool labels shown, i32 mode, style, text format,
//                  text style, i32 auto labels, scale mode, bool scale flag
//                  (one per axis)
//   9 labels       u16 kind (0 categories, 1 values, 2 series), u32 count, texts
//  10 series       i32 type, bool switches 1-3, u32 count, per appearance
//                  text name, fill, material, line; text label format, text
//                  style, bool labels shown, line, f32 bar size, i32 legend
//                  type, text parts, bool enabled, f32 bar depth, bar offset, point size,
//                  i32 point style, bool show points, text style (axis
//                  labels), i32 ribbon style, f32 ribbon width, u32 count,
//                  per colour level f64 value, u32 colour; bool fill cells,
//                  grid lines, i32 settings C, D, grid width, bool colour by
//                  level (one per series, in order)
//  11 points       u32 count, per point i32 x, y, z, five f64 values, text
//                  label, bool own fill, fill
//  12 options      i32 flags, f32 ratio
//
//   fill           i32 type, u32 colour, u32 gradient colour, i32 style
//   material       u32 ambient, diffuse, specular, emissive, f32 shininess
//   text style     bool flat, f32 extrusion, fill, material, font, bool back
//                  plane, f32 rotation about x, y, z, f32 origin distance,
//                  i32 horizontal alignment
//   line           bool shown, u32 colour, f32 width
//   font           text name, i64 size (1/10000 point), bool bold, italic,
//                  underline, strikethrough, i16 character set
//
// Version 1 lacks: the view's predefined projection, the frame's bevel
// distance, a text style's alignment, a line's width, an appearance's line,
// the axis fields after the text style, the series fields after the legend
// type, and the options record. Version 2 lacks the axis fields after the
// scale flag (grid, label position, Reverse, switches, title), the series
// fields after the surface's (item texts, LabelSpacing, the stock and shmoo
// settings, then the pie's), a point's date and its own material (after
// its fill), and the chart's proportion.
//
// A reader skips records of tags it does not know and the bytes past what
// it reads of a record it knows. It refuses (the model untouched) a state
// that is not "K3DS", of a newer version or another kind, longer than 16
// MiB, with a record or text that runs past the bytes, a count that the
// bytes cannot hold, an index out of range or a view angle or size that is
// not a finite number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit3d/chart_model.h"
#include "platform/ole/com_base.h"

namespace korvane::kit3d {

// Version 1 states (before the series types, line widths, axis scales and
// options) and version 2 states (before the row, shmoo and pie series'
// settings, axis titles and grids, point dates and materials and the
// proportion) are read with the
// fields since added at their defaults.
inline constexpr uint16_t kFirstStateVersion = 1;
inline constexpr uint16_t kStateVersion = 3;
inline constexpr size_t kMaxStateBytes = 16u << 20;
enum StateKind : uint16_t { StateChart = 1, StateText = 2, StateClock = 3, StateLegend = 4 };

std::vector<uint8_t> SaveChartState(const ChartModel& model);
// S_OK and the model filled in; STG_E_READFAULT (model untouched) for a
// state refused as above.
HRESULT LoadChartState(const uint8_t* data, size_t size, ChartModel& model);
// The header alone: magic, version 1 and kind, with no records.
std::vector<uint8_t> EmptyState(StateKind kind);

}  // namespace korvane::kit3d
