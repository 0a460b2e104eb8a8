/*
 * Finds bitmaps and cursors along the resource chain and registers a plain window class for
 * controls to build on. Both loaders first ask which module holds the resource and load from that
 * one, so a resource nobody has ends as null without a load attempt.
 */
#include "winext/controls/control_resources.h"

#include "platform/afx/extension_module.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/input.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"
#include "winext/app/winext_module.h"

namespace winext {

HBITMAP LoadChainBitmap(UINT nID) {
  const HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP);
  return hInstance != nullptr ? ::LoadBitmapA(hInstance, MAKEINTRESOURCE(nID)) : nullptr;
}

HCURSOR LoadChainCursor(UINT nID) {
  // The chain is searched for the group, since a cursor's ID names its group and not the single
  // images.
  const HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_GROUP_CURSOR);
  return hInstance != nullptr ? ::LoadCursorA(hInstance, MAKEINTRESOURCE(nID)) : nullptr;
}

bool RegisterPlainWindowClass(LPCSTR lpszClassName, LPCSTR lpszCursor) {
  const HINSTANCE hInstance = GetWinextModule();
  WNDCLASSA wc{};
  // A class already registered under this name counts as success and keeps its first cursor.
  if (::GetClassInfoA(hInstance, lpszClassName, &wc)) return true;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = hInstance;
  wc.hCursor = ::LoadCursorA(nullptr, lpszCursor);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = lpszClassName;
  return ::RegisterClassA(&wc) != 0;
}

}  // namespace winext
