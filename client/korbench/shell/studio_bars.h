// The bars of the studio's frames, each in a file of its own (the variables
// bar 36883, the object inspector 36885, the palette 36887, the formula bar
// 36888 and the format bar 36889), gathered for the frames that lay them
// out, and the profile sections that keep the bar layouts.
#pragma once

#include <vector>

#include "dockui/splitter_dialog_bar.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "client/korbench/shell/palette_bar.h"
#include "client/korbench/shell/parameter_bar.h"
#include "dockui/tabbed_dialog_bar.h"
#include "client/korbench/shell/format_bar.h"
#include "client/korbench/shell/formula_bar.h"
#include "platform/afx/bars/bars.h"

class CView;
class KcDrawingLevel;

// The profile sections that keep the main frame's bar layouts: one for the
// design frames, one for frames in run mode.
inline constexpr LPCTSTR kDesignBarLayout = "MainFrameBars";
inline constexpr LPCTSTR kRunBarLayout = "MainFrameBarsRT";
