// The pixels of windows. Every window that is not a transparent child owns
// an RGB image surface at least as large as itself, made or fitted to the
// window's size when its pixels are next needed (a device context, a
// picture); only the top-left part the window's size covers is drawn or
// shown. A transparent child draws on the surface of its nearest ancestor
// that owns one. The caller holds the window system's lock.
#pragma once

#include "platform/gdi/region_data.h"
#include "platform/user/window_object.h"

namespace korvane::user {

// Where a window's pixels are: the surface and the position of the window's
// top-left corner in it.
struct PixelArea {
  cairo_surface_t* surface = nullptr;
  POINT windowOffset{};
  SIZE inUse{};  // the part of the surface that holds pixels
};
PixelArea PixelAreaOf(Window& window);

// Fits the window's own surface to the window's size, keeping what it
// shows (anchored at the top-left corner); new pixels are white. A surface
// outlives a shrink and a grow back within it, so a window sized down and
// up again (a frame made, then placed) keeps one surface.
void FitSurface(Window& window);
// How many window surfaces this process has made; and how many new
// surfaces (window surfaces, composed pictures) were made over pixels
// cleared before they were written, which happens only when memory of the
// surface's own cannot be had: a new pixel is written once, white or kept.
unsigned long WindowSurfacesMade();
unsigned long WindowSurfacesCleared();

// A device context on the window's client area (whole: the whole window),
// with its origin at the area's top-left corner and, when given, the clip.
HDC CreateWindowContext(Window& window, bool whole, const gdi::RegionData* clip);

// Moves the client pixels inside `area` (client coordinates) by (dx, dy).
void MoveClientPixels(Window& window, const RECT& area, int dx, int dy);

// A new RGB image of the window (or its client area) with its visible
// children, each clipped to its parent's client area, and the caret.
cairo_surface_t* ComposeWindow(Window& window, bool clientOnly);
// Draws the window as ComposeWindow composes it into `target` (the window's
// top-left corner at the target's origin), only inside `area` (window
// coordinates): how a display shows the part of a window that changed.
void ComposeWindowInto(Window& window, cairo_surface_t* target, const RECT& area);
// What the screen shows over a top-level window: the window composed with
// its children, and over it every visible top-level window above it in the
// Z order (floating tool frames, popups), cut to the window's rectangle.
cairo_surface_t* ComposeScreenOver(Window& window);

}  // namespace korvane::user
