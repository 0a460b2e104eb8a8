// The kit's property page "View", which every kit control names through
// ISpecifyPropertyPages: the 3D view's Rotation (#2101), Elevation (#2102)
// and Zoom (#2103) as texts with two decimals, its ProjectionType (#2104:
// Perspective, Orthogonal) and the event manager's MouseMode (#2105:
// Disabled, TrackBall, Zoom, Offset, Event).
//
// The page shows the settings of the first object it is given and, when
// applied, puts them into every object. A number that does not read leaves
// the page dirty and unapplied, with the focus on its edit. Its dialog is
// made in memory: the kit carries no resources of its own.
#pragma once

#include "platform/ole/com_base.h"
#include "platform/ole/property_frame.h"

// The View page's class.
inline constexpr CLSID CLSID_N3dViewPage = {
    0x6B3300F0, 0x4B33, 0x4453, {0x9C, 0x21, 0x4B, 0x33, 0x44, 0x53, 0x00, 0x02}};

namespace korvane::kit3d {

// The page's controls.
enum ViewPageControl : int {
  kViewRotationEdit = 2101,
  kViewElevationEdit = 2102,
  kViewZoomEdit = 2103,
  kViewProjectionCombo = 2104,
  kViewMouseModeCombo = 2105,
};

// What the page edits.
struct ViewSettings {
  float rotation = 0;
  float elevation = 0;
  float zoom = 0;
  LONG projection = 0;
  LONG mouseMode = 0;
  bool operator==(const ViewSettings&) const = default;
};

// The settings of a kit control (the chart, legend, text or clock, by its
// dual interface); false for another object or a refused read.
bool ReadViewSettings(IUnknown* control, ViewSettings& settings);
// Puts them into the control; false as above.
bool WriteViewSettings(IUnknown* control, const ViewSettings& settings);

// The page's controls showing the settings.
void ShowViewSettings(HWND page, const ViewSettings& settings);
// The settings the page's controls hold; false with the id of the first
// edit whose text is no number.
bool TakeViewSettings(HWND page, ViewSettings& settings, int* badControl);

// The About box of a kit control: a message box naming it ("3D Chart",
// "3D Legend", "3D Text" or "3D Clock").
void ShowKit3DAbout(const char* controlName);

// A new View page asked for the interface.
HRESULT CreateViewPage(REFIID riid, void** ppv);
// The pages a kit control names: the View page alone.
HRESULT GetKitPages(CAUUID* pages);

}  // namespace korvane::kit3d
