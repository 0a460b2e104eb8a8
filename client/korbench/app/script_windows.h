// The windows of a studio script: the paths that name them and what a dump
// or an input line needs to know of one.
//
// A path is "frame" (the main frame), "view" (the active editor window's
// active view), "dialog" (the topmost dialog or message box) or
// "bar:TITLE" (the control bar of that title, letter case ignored), then any
// number of "/#ID" (the nearest window below with that control id) or
// "/CLASS[:TEXT]" (the nearest window below of that class, the run-time
// class or the window class, with that text when given); "nearest" is
// breadth first.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

namespace korvane::studio::script {

// The window of the path, or null with the reason ("no window PATH").
HWND ResolveWindow(const std::string& path, std::string& error);
// The run-time class of the window's object, else its window class.
std::string WindowClassOf(HWND window);
// The window's text.
std::string WindowTextOf(HWND window);
// The text of a tab control's tab.
std::string TabTextOf(HWND tabs, int index);
// The topmost visible dialog or message box of the thread, or null.
HWND TopmostDialog();
// The topmost visible pop-up of the thread that is neither a dialog, a frame,
// a bar nor a tool tip (a drop-down list with its own loop), or null.
HWND TopmostPopup();
// Whether the window is a dialog (a dialog box or message box).
bool IsDialogWindow(HWND window);
// The descendants of the window breadth first, each with its depth below it.
struct Descendant {
  HWND window;
  int depth;
};
std::vector<Descendant> DescendantsBreadthFirst(HWND window);

}  // namespace korvane::studio::script
