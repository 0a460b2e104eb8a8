#include "winext/views/resource_bitmap.h"

#include "datapak/ui_utilities.h"
#include "platform/afx/extension_module.h"
#include "platform/user/bitmap_resources.h"

BOOL LoadChainBitmap(CBitmap& bitmap, UINT id) {
  bitmap.DeleteObject();
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
  HBITMAP loaded = ::LoadBitmap(module, MAKEINTRESOURCE(id));
  if (loaded == nullptr) return FALSE;
  if (KcUtils::IsAppBiDiEnabled()) {
    const HBITMAP mirrored = KcUtils::CreateMirroredBitmap(loaded, nullptr);
    if (mirrored != nullptr) {
      ::DeleteObject(loaded);
      loaded = mirrored;
    }
  }
  return bitmap.Attach(loaded);
}
