// Pictures dragged from other windows onto the scene editor: a bitmap comes
// as a GDI handle and an enhanced metafile as a metafile handle, not as
// global blocks; the drawing clipboard reads each as a copy of its own kind
// that the caller frees by kind.
#include <gtest/gtest.h>

#include "client/korbench/design/app_clipboard.h"
#include "platform/afx/ole/data_source.h"
#include "platform/gdi/gdi.h"
#include "platform/user/clipboard.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

HBITMAP MakeBitmap(int width, int height) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  ::ReleaseDC(nullptr, screen);
  return bitmap;
}

HENHMETAFILE MakeMetafile() {
  HDC recorder = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  if (recorder == nullptr) return nullptr;
  ::Rectangle(recorder, 0, 0, 40, 30);
  return ::CloseEnhMetaFile(recorder);
}

// The data object of a source offering one medium (the source owns it).
void Offer(COleDataSource& source, COleDataObject& object, CLIPFORMAT format, STGMEDIUM medium) {
  source.CacheData(format, &medium);
  object.Attach(source.GetIDataObject(TRUE), TRUE);
}

TEST(DropPictureFormats, ADraggedBitmapArrivesAsACopyOfItsHandle) {
  HBITMAP bitmap = MakeBitmap(6, 4);
  ASSERT_NE(bitmap, nullptr);
  STGMEDIUM medium{};
  medium.tymed = TYMED_GDI;
  medium.hBitmap = bitmap;
  COleDataSource source;
  COleDataObject object;
  Offer(source, object, CF_BITMAP, medium);
  KcDrawingClipboard clipboard;
  EXPECT_EQ(clipboard.GetDataObjectContents(&object, nullptr), static_cast<UINT>(CF_BITMAP));
  HGLOBAL handle = nullptr;
  ASSERT_EQ(clipboard.GetDataObjectContents(&object, &handle), static_cast<UINT>(CF_BITMAP));
  ASSERT_NE(handle, nullptr);
  auto* copy = reinterpret_cast<HBITMAP>(handle);
  EXPECT_NE(copy, bitmap);
  BITMAP shape{};
  ASSERT_EQ(::GetObjectA(copy, sizeof shape, &shape), static_cast<int>(sizeof shape));
  EXPECT_EQ(shape.bmWidth, 6);
  EXPECT_EQ(shape.bmHeight, 4);
  FreeClipboardCopy(CF_BITMAP, handle);
}

TEST(DropPictureFormats, ADraggedEnhancedMetafileArrivesAsACopyOfItsHandle) {
  HENHMETAFILE metafile = MakeMetafile();
  ASSERT_NE(metafile, nullptr);
  STGMEDIUM medium{};
  medium.tymed = TYMED_ENHMF;
  medium.hEnhMetaFile = metafile;
  COleDataSource source;
  COleDataObject object;
  Offer(source, object, CF_ENHMETAFILE, medium);
  KcDrawingClipboard clipboard;
  HGLOBAL handle = nullptr;
  ASSERT_EQ(clipboard.GetDataObjectContents(&object, &handle), static_cast<UINT>(CF_ENHMETAFILE));
  ASSERT_NE(handle, nullptr);
  auto* copy = reinterpret_cast<HENHMETAFILE>(handle);
  EXPECT_NE(copy, metafile);
  ENHMETAHEADER header{};
  EXPECT_EQ(::GetEnhMetaFileHeader(copy, sizeof header, &header), static_cast<UINT>(sizeof header));
  FreeClipboardCopy(CF_ENHMETAFILE, handle);
}

}  // namespace KORVANE_FILE_NAMESPACE
