// The window system at work: a frame with a canvas, buttons, a list and a
// status line, painted, clicked and dragged by synthetic input, and saved as
// a picture (user-demo.png in the build folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

// Control ids, which reach FrameProc in the low word of WM_COMMAND's wParam. The check box and the
// radio buttons below use 105 to 107 directly, so a new id must avoid those too.
constexpr int kDraw = 100, kClear = 101, kCanvas = 102, kStatus = 103, kList = 104;

// The canvas: shapes the user adds with "Draw" and drags with the mouse.
struct Canvas {
  // Bounding rectangles in client coordinates of the canvas, in drawing order: a later shape
  // covers an earlier one.
  std::vector<RECT> shapes;
  // Index into shapes of the one being dragged, or -1 when there is none.
  int dragged = -1;
  // The last mouse position handled in a drag, from which the next move is measured.
  POINT grip{};
  HWND status = nullptr;
};

// The one canvas state, shared by both window procedures and the test. It lives as long as the
// process, so the test resets it before use.
Canvas& TheCanvas() {
  static Canvas canvas;
  return canvas;
}

void Status(const std::string& text) { SetWindowTextA(TheCanvas().status, text.c_str()); }

// A drag runs through four messages: the press picks a shape and takes the capture, moves shift
// it, the release gives the capture up, and WM_CAPTURECHANGED ends the drag.
LRESULT CALLBACK CanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Canvas& canvas = TheCanvas();
  // The coordinates are signed, since the mouse can be left of or above the canvas during a
  // capture. They mean something only for the mouse messages.
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      HPEN grid = CreatePen(PS_DOT, 1, RGB(200, 200, 220));
      HGDIOBJ oldPen = SelectObject(hdc, grid);
      for (int x = 0; x < client.right; x += 20) {
        MoveToEx(hdc, x, 0, nullptr);
        LineTo(hdc, x, client.bottom);
      }
      for (int y = 0; y < client.bottom; y += 20) {
        MoveToEx(hdc, 0, y, nullptr);
        LineTo(hdc, client.right, y);
      }
      // The old pen goes back first, because a pen must not be deleted while it is selected into a
      // device context. The brush below follows the same rule.
      SelectObject(hdc, oldPen);
      DeleteObject(grid);
      HBRUSH fill = CreateSolidBrush(RGB(220, 40, 40));
      HGDIOBJ oldBrush = SelectObject(hdc, fill);
      for (size_t i = 0; i < canvas.shapes.size(); ++i) {
        const RECT& r = canvas.shapes[i];
        Ellipse(hdc, r.left, r.top, r.right, r.bottom);
        if (static_cast<int>(i) == canvas.dragged) DrawFocusRect(hdc, &r);
      }
      SelectObject(hdc, oldBrush);
      DeleteObject(fill);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      // Searches from the last shape to the first, so where two overlap the one drawn on top is
      // picked. The test is on the rectangle, so its corners outside the ellipse count too.
      for (int i = static_cast<int>(canvas.shapes.size()) - 1; i >= 0; --i) {
        if (PtInRect(&canvas.shapes[static_cast<size_t>(i)], at)) {
          canvas.dragged = i;
          canvas.grip = at;
          // The capture keeps the moves and the release coming here even when the mouse leaves the
          // canvas.
          SetCapture(hwnd);
          InvalidateRect(hwnd, nullptr, TRUE);
          Status("Dragging a shape");
          return 0;
        }
      }
      Status("Clicked the canvas at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
      return 0;
    case WM_MOUSEMOVE:
      if (canvas.dragged >= 0 && GetCapture() == hwnd) {
        RECT& r = canvas.shapes[static_cast<size_t>(canvas.dragged)];
        // The rectangle is invalidated before and after it moves, so that the old place is erased
        // and the new one painted.
        InvalidateRect(hwnd, &r, TRUE);
        OffsetRect(&r, at.x - canvas.grip.x, at.y - canvas.grip.y);
        canvas.grip = at;
        InvalidateRect(hwnd, &r, TRUE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (canvas.dragged >= 0) {
        const RECT& r = canvas.shapes[static_cast<size_t>(canvas.dragged)];
        // The text is made before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED
        // at once, which sets dragged back to -1.
        Status("Moved the shape to (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")");
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Ending the drag here also covers a capture taken away by another window, with no release
      // seen. The full repaint removes the focus rectangle.
      canvas.dragged = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    Canvas& canvas = TheCanvas();
    if (LOWORD(wParam) == kDraw) {
      int n = static_cast<int>(canvas.shapes.size());
      // Shapes are 60 wide and 50 apart, so neighbours overlap by 10: the first spans x from 30 to
      // 90, the second from 80 to 140.
      canvas.shapes.push_back({30 + n * 50, 30, 90 + n * 50, 80});
      Status("Drew a shape");
    } else if (LOWORD(wParam) == kClear) {
      canvas.shapes.clear();
    }
    // Clicks of the check box and radio buttons come through here as well and do no more than
    // repaint the canvas.
    InvalidateRect(GetDlgItem(hwnd, kCanvas), nullptr, TRUE);
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kList && HIWORD(wParam) == LBN_SELCHANGE) {
    char item[32];
    // For a control's notification, lParam is the control's window. The buffer holds 31 characters
    // and a terminator, so the list's items must stay within that.
    SendMessageA(reinterpret_cast<HWND>(lParam), LB_GETTEXT, SendMessageA(reinterpret_cast<HWND>(lParam), LB_GETCURSEL, 0, 0),
                 reinterpret_cast<LPARAM>(item));
    Status(std::string("Chose ") + item);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Demo : public UserTest {};

TEST_F(Demo, AFrameWithChildrenIsClickedDraggedAndSaved) {
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = FrameProc;
  // A class background may be a system colour index plus one; the one is added because index 0
  // would otherwise read as no brush.
  frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  frameClass.lpszClassName = "KorvaneDemoFrame";
  RegisterClassA(&frameClass);
  WNDCLASSA canvasClass{};
  canvasClass.style = CS_DBLCLKS;
  canvasClass.lpfnWndProc = CanvasProc;
  canvasClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  canvasClass.hCursor = LoadCursorA(nullptr, IDC_CROSS);
  canvasClass.lpszClassName = "KorvaneDemoCanvas";
  RegisterClassA(&canvasClass);
  TheCanvas() = Canvas{};

  HWND frame = CreateWindowExA(0, "KorvaneDemoFrame", "Korvane window system", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               60, 40, 520, 380, nullptr, nullptr, nullptr, nullptr);
  auto child = [&](const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h, int id) {
    HWND window = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, frame,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return window;
  };
  HWND draw = child(WC_BUTTONA, "&Draw", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 8, 8, 80, 24, kDraw);
  child(WC_BUTTONA, "&Clear", WS_TABSTOP, 0, 96, 8, 80, 24, kClear);
  child(WC_BUTTONA, "Snap to grid", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 190, 12, 110, 18, 105);
  HWND canvas = child("KorvaneDemoCanvas", "", WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, 8, 40, 360, 260, kCanvas);
  HWND list = child(WC_LISTBOXA, "", WS_BORDER | LBS_NOTIFY | WS_TABSTOP, WS_EX_CLIENTEDGE, 376, 40, 120, 120, kList);
  for (const char* item : {"Circle", "Square", "Triangle", "Star"}) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  child(WC_BUTTONA, "Fill", BS_GROUPBOX, 0, 376, 168, 120, 72, 0);
  // WS_GROUP starts the radio group here, and "Blue" without it belongs to the same group, so
  // checking one clears the other.
  HWND red = child(WC_BUTTONA, "Red", BS_AUTORADIOBUTTON | WS_GROUP, 0, 388, 188, 90, 18, 106);
  child(WC_BUTTONA, "Blue", BS_AUTORADIOBUTTON, 0, 388, 210, 90, 18, 107);
  // Status writes to this window, so it has to be stored before the first click.
  TheCanvas().status = child(WC_STATICA, "Ready", SS_SUNKEN | SS_LEFT, 0, 8, 308, 488, 20, kStatus);
  // Positions 0 to 999 with a page of 300. CanvasProc handles no scroll messages, so the bars are
  // there for the picture.
  SCROLLINFO range{sizeof(range), SIF_ALL, 0, 999, 300, 0, 0};
  SetScrollInfo(canvas, SB_VERT, &range, TRUE);
  SetScrollInfo(canvas, SB_HORZ, &range, TRUE);
  SendMessageA(red, BM_SETCHECK, BST_CHECKED, 0);
  ShowWindow(frame, SW_SHOWNORMAL);
  UpdateWindow(frame);
  Pump();

  // The script: draw two shapes, drag the first, choose from the list.
  synthetic::Click(synthetic::ScreenPoint(draw, 40, 12));
  synthetic::Click(synthetic::ScreenPoint(draw, 40, 12));
  Pump();
  // The point is outside both shapes, so the press reports its position and starts no drag.
  synthetic::Click(synthetic::ScreenPoint(canvas, 300, 200));
  Pump();
  char status[64];
  GetWindowTextA(TheCanvas().status, status, sizeof(status));
  EXPECT_STREQ(status, "Clicked the canvas at (300, 200)");
  // This is the middle of the first shape and left of the second, which starts at x = 80, so the
  // first is picked.
  synthetic::MoveMouse(synthetic::ScreenPoint(canvas, 60, 55));
  synthetic::PressButton(synthetic::MouseButton::Left);
  Pump();
  // Four steps of 30 move the shape by 120 each way, from (30, 30) to (150, 150). Pumping after
  // each step lets the canvas handle the moves one by one.
  for (int step = 1; step <= 4; ++step) {
    synthetic::MoveMouse(synthetic::ScreenPoint(canvas, 60 + step * 30, 55 + step * 30));
    Pump();
  }
  synthetic::ReleaseButton(synthetic::MouseButton::Left);
  Pump();
  GetWindowTextA(TheCanvas().status, status, sizeof(status));
  EXPECT_STREQ(status, "Moved the shape to (150, 150)");
  EXPECT_EQ(GetCapture(), nullptr);
  synthetic::Click(synthetic::ScreenPoint(list, 20, 30));
  Pump();
  GetWindowTextA(TheCanvas().status, status, sizeof(status));
  EXPECT_STREQ(status, "Chose Square");

  // The picture: the dragged shape at its new place, the other where it was.
  POINT moved = synthetic::ScreenPoint(canvas, 180, 175), stayed = synthetic::ScreenPoint(canvas, 110, 55);
  RECT frameRect;
  GetWindowRect(frame, &frameRect);
  // The pixel is looked up from the frame's upper left corner, so the frame's screen position is
  // taken off.
  EXPECT_EQ(PixelOfWindow(frame, moved.x - frameRect.left, moved.y - frameRect.top), RGB(220, 40, 40));
  EXPECT_EQ(PixelOfWindow(frame, stayed.x - frameRect.left, stayed.y - frameRect.top), RGB(220, 40, 40));
  // Inside the first shape's old ellipse but clear of the second shape, so red here would mean the
  // old place was not erased.
  POINT emptied = synthetic::ScreenPoint(canvas, 45, 45);
  EXPECT_NE(PixelOfWindow(frame, emptied.x - frameRect.left, emptied.y - frameRect.top), RGB(220, 40, 40));
  const char* binary = std::getenv("KORVANE_BINARY_DIR");
  std::string path = std::string(binary ? binary : ".") + "/user-demo.png";
  ASSERT_TRUE(korvane::SaveWindowAsPng(frame, path.c_str()));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  DestroyWindow(frame);
  // A class can be unregistered only once its windows are gone, so the frame, and its children
  // with it, is destroyed first.
  UnregisterClassA("KorvaneDemoFrame", nullptr);
  UnregisterClassA("KorvaneDemoCanvas", nullptr);
}

}  // namespace
}  // namespace korvane::user::test
