// Picture objects: their box from the image's pixel size, the scale factors
// and the zoom; loading by path through the world's image access (once per
// path, "null" clearing); stock images held while used; and copying only
// the visible part of a zoomed bitmap.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/picture_obj.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/objects/world_image_access.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/path_field.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/picture_test_support.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::MakeTestCanvas;
using gpk_test::PictureFolder;
using gpk_test::Ref;

// A picture of a 100 x 50 bitmap: the left half red, the right half blue.
KcPicture* TwoColourPicture() {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(100, 50, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc.GetSafeHdc(), bitmap);
  dc.FillSolidRect(0, 0, 50, 50, RGB(255, 0, 0));
  dc.FillSolidRect(50, 0, 50, 50, RGB(0, 0, 255));
  SelectObject(dc.GetSafeHdc(), old);
  return new KcPicture(bitmap, nullptr, TRUE);
}

bool Set(KcPropertyTarget& target, KcPropertyContext* context, LONG dispId,
         const std::function<void(KcFieldVariant&)>& set) {
  KcFieldVariant value;
  set(value);
  return target.SetPropertyEx(context, "Logo", dispId, value);
}

TEST(PictureObjects, BoxesFromPixelSizeScaleAndZoom) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(400, 400);
  canvas->set_transforms(2, 2);
  Ref<KcPicture> image(TwoColourPicture());
  Ref<KcPictureObj> picture(new KcPictureObj(canvas));
  ASSERT_TRUE(picture->SetImage(image));
  EXPECT_EQ(picture->GetImageSize(), CSize(100, 50));
  picture->SetWorldLocation(KcWPoint(100, 100));
  EXPECT_EQ(picture->GetWidth(), 50);
  EXPECT_EQ(picture->GetHeight(), 25);
  EXPECT_TRUE(picture->ScaleWidth(0.5));
  EXPECT_FALSE(picture->ScaleWidth(-1));
  picture->SetWorldLocation(KcWPoint(100, 100));
  EXPECT_EQ(picture->GetWidth(), 25);
  EXPECT_EQ(picture->GetHeight(), 25);
  EXPECT_EQ(picture->get_bbox().center().x, 100);

  // Scaleable, 64000 by 16000 is held to 32000 by 8000.
  picture->SetFixedSize(false);
  picture->ScaleWidth(640);
  picture->ScaleHeight(320);
  picture->SetWorldLocation(KcWPoint(0, 0));
  EXPECT_EQ(picture->GetWidth(), 32000);
  EXPECT_EQ(picture->GetHeight(), 8000);
}

TEST(PictureObjects, PathsGoThroughTheWorldsImageAccess) {
  PictureFolder folder;
  const std::string world = folder.Path("world");
  std::filesystem::create_directories(world);
  std::ofstream(world + "/logo.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(gpk_test::kBmp.data()), std::streamsize(gpk_test::kBmp.size()));
  const std::string outside = folder.Write("outside.bmp", gpk_test::kBmp);

  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  Ref<KcPictureObj> picture(new KcPictureObj(canvas));
  picture->SetGlyphName("Logo");
  auto round = [&](const CString& path) {
    CollectingContext context;
    KcWorldImageAccess::SetWorldFolder(&context, world.c_str());
    picture->OnPropertiesBegin(&context);
    EXPECT_TRUE(Set(*picture, &context, KcPictureObj::PathDispId,
                    [&](KcFieldVariant& v) { v.SetPath(path); }));
    picture->OnPropertiesComplete(&context);
    return context.errors;
  };
  EXPECT_TRUE(round("logo.bmp").empty());
  KcPicture* first = picture->GetImage();
  ASSERT_NE(first, nullptr);
  // The same path again is not loaded again, even with the file gone.
  std::filesystem::remove(world + "/logo.bmp");
  EXPECT_TRUE(round("logo.bmp").empty());
  EXPECT_EQ(picture->GetImage(), first);
  // "null" clears the image without a report.
  EXPECT_TRUE(round("null").empty());
  EXPECT_EQ(picture->GetImage(), nullptr);
  // A file outside the world's folder is refused like one that fails to load.
  EXPECT_EQ(round(outside.c_str()),
            std::vector<std::string>{"Error: Invalid image for object 'Logo'"});
  EXPECT_EQ(picture->GetImage(), nullptr);
  EXPECT_EQ(round("missing.bmp"), std::vector<std::string>{"Error: Invalid image for object 'Logo'"});
}

TEST(PictureObjects, AStockImageIsHeldWhileUsedAfterItsUnregistration) {
  KcPicture* image = TwoColourPicture();
  KcStockItemDLP table;
  DWORD cookie = 0;
  ASSERT_NE(table.RegisterStockImage("Logo", image, &cookie), nullptr);
  image->Release();  // the registration holds it now
  // Another thread unregisters the image right after the lookup; the
  // reference the lookup handed out keeps the picture whole.
  KcPicture* held = KcStockDataStore::GetStockImagePicture(cookie);
  ASSERT_NE(held, nullptr);
  std::thread([&] {
    table.UnregisterAll();
    while (!table.IsEmpty()) delete table.RemoveHead();
  }).join();
  EXPECT_EQ(held->GetImageType(), ImageTypeBitmap);
  EXPECT_EQ(KcStockDataStore::GetStockImagePicture(cookie), nullptr);
  held->Release();
}

// Draws the picture unscaled with its world box (-50, 25)-(50, 75) on a
// canvas of transforms 2 that shows world (0, 0)-(100, 100): the picture's
// left half lies left of the view.
void DrawHalfVisible(KcPicture* image, gpk_test::DrawingSurface* surface) {
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(200, 200);
  canvas->set_transforms(2, 2);
  const KcWPoint topLeft(0, 100);
  canvas->SetKorscopepoint(&topLeft);
  Ref<KcPictureObj> picture(new KcPictureObj(canvas));
  picture->SetImage(image);
  picture->SetFixedSize(false);
  picture->SetWorldLocation(KcWPoint(0, 50));
  KcDrawContext context(canvas, &surface->dc());
  picture->DrawAll(&context, 0);
}

TEST(PictureObjects, AHalfVisibleBitmapCopiesOnlyItsVisiblePixels) {
  Ref<KcPicture> image(TwoColourPicture());
  gpk_test::DrawingSurface surface(200, 200);
  DrawHalfVisible(image, &surface);
  EXPECT_EQ(surface.Count(CRect(0, 0, 200, 200), RGB(255, 0, 0)), 0);
  EXPECT_EQ(surface.Count(CRect(0, 50, 100, 150), RGB(0, 0, 255)), 100 * 100);
  EXPECT_EQ(surface.At(100, 100), RGB(255, 255, 255));
}

TEST(PictureObjects, AHalfVisibleMetafileRendersOnlyItsVisibleColumns) {
  gpk_test::PictureFolder folder;
  Ref<KcPicture> image(new KcPicture);
  ASSERT_TRUE(image->CreateFromFile(
      folder.Write("halves.wmf", gpk_test::TwoColourMetafileFile(100, 50)).c_str()));
  ASSERT_EQ(image->GetImageType(), ImageTypeMetafile);
  gpk_test::DrawingSurface surface(200, 200);
  DrawHalfVisible(image, &surface);
  // The blue right half fills the visible columns; the red half stays off
  // the view.
  EXPECT_EQ(surface.Count(CRect(0, 0, 200, 200), RGB(255, 0, 0)), 0);
  EXPECT_GE(surface.Count(CRect(0, 50, 100, 150), RGB(0, 0, 255)), 98 * 98);
  EXPECT_EQ(surface.At(100, 100), RGB(255, 255, 255));
}

}  // namespace
