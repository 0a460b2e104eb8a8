// The work of RegionData::FromPolygons on upright rectangles by ALTERNATE
// (a selection's grip squares): they are read off a grid over their common
// box only when there are too many of them to read each band of rows off
// the rectangles across it.
#pragma once

namespace korvane::gdi {

// How many cells this process's parity grids have held.
unsigned long long ParityGridCells();

}  // namespace korvane::gdi
