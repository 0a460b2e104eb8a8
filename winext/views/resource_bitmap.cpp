/*
 * Looks up the holding module first, then loads and attaches the bitmap.
 */
#include "winext/views/resource_bitmap.h"

#include "platform/afx/extension_module.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"

BOOL LoadChainBitmap(CBitmap& bitmap, UINT id) {
  // Freed up front, so a failed load leaves the bitmap empty.
  bitmap.DeleteObject();
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
  const HBITMAP loaded = ::LoadBitmap(module, MAKEINTRESOURCE(id));
  if (loaded == nullptr) return FALSE;
  return bitmap.Attach(loaded);
}
