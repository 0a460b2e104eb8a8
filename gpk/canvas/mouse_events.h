// The mouse events and buttons that a canvas passes to its glyphs, their
// event sinks and its owner's callbacks. Key-state flags travel beside the
// button as the system's mouse-key flags (MK_LBUTTON 1, MK_RBUTTON 2,
// MK_SHIFT 4, MK_CONTROL 8, MK_MBUTTON 16).
#pragma once

enum KeMouseEvent : int {
  MouseDown = 0,       // a button was pressed
  MouseMove = 1,       // the mouse moved
  MouseUp = 2,         // a button was released
  MouseDblClick = 3,   // a double click
  MouseBeginMove = 4,  // a move of objects begins
  MouseMoving = 5,     // objects are being moved
  MouseEndMove = 6,    // a move of objects ends
};

enum KeMouseButton : int {
  NoButton = 0,
  LeftButton = 1,
  RightButton = 2,
  MiddleButton = 4,
};
