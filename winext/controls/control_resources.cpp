#include "winext/controls/control_resources.h"

#include "platform/afx/extension_module.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/input.h"

namespace winext {

HBITMAP LoadChainBitmap(UINT nID) {
  const HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP);
  return hInstance != nullptr ? ::LoadBitmapA(hInstance, MAKEINTRESOURCE(nID)) : nullptr;
}

HCURSOR LoadChainCursor(UINT nID) {
  const HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_GROUP_CURSOR);
  return hInstance != nullptr ? ::LoadCursorA(hInstance, MAKEINTRESOURCE(nID)) : nullptr;
}

}  // namespace winext
