// Pictures of bitmap resources and image strips, cached under their resource
// names.
#include <gtest/gtest.h>

#include "gpk/canvas/picture.h"
#include "gpk/objects/picture_obj.h"
#include "gpk/tests/picture_test_support.h"
#include "platform/kernel/module.h"
#include "platform/user/system_metrics.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CountOf;
using gpk_test::HeldPicture;
using gpk_test::PictureCanvas;

// The test library's bitmap: three images 4 x 3 (red, green, blue), each
// with a magenta top-left pixel.
constexpr UINT kStrip = 7001;
using korvane::test::kMagenta;
using korvane::test::kRed;
using korvane::test::kGreen;
using korvane::test::kBlue;

// Points the framework's resource lookup at the test library for the length of one test, so the
// resource numbers passed to KcPicture are found there. Each test then asks for pictures by number
// and compares pointers to see what the cache shares, and pixels to see what was cut out of the
// strip.
class PictureResources : public ::testing::Test {
 protected:
  void SetUp() override {
    m_module = LoadLibraryA("gpk_test_pictures.dll");
    ASSERT_NE(m_module, nullptr);
    m_saved = AfxGetResourceHandle();
    AfxSetResourceHandle(m_module);
  }
  // The old resource handle goes back before the library is freed, so the lookup never names an
  // unloaded module. This also runs when the assertion in SetUp failed, hence the null check on
  // the module.
  void TearDown() override {
    AfxSetResourceHandle(m_saved);
    if (m_module != nullptr) FreeLibrary(m_module);
  }

  // The picture's pixel, drawn at its natural size.
  static COLORREF PixelOf(KcPicture* picture, int x, int y) {
    // The canvas is exactly as large as the strip, three images of 4 x 3. A narrower picture
    // leaves the columns to its right white, and a test can tell its width from that.
    PictureCanvas canvas(12, 3);
    const CPoint origin(0, 0);
    picture->Draw(canvas.dc(), &origin);
    return canvas.At(x, y);
  }

 private:
  HMODULE m_module = nullptr;
  HINSTANCE m_saved = nullptr;
};

TEST_F(PictureResources, ABitmapResourceIsCachedUnderItsNumber) {
  EXPECT_EQ(std::string(KcPicture::MakeName(kStrip)), "pic7001");
  EXPECT_EQ(std::string(KcPicture::MakeName(kStrip, 2)), "pic7001,2");
  EXPECT_EQ(std::string(KcPicture::MakeListName(kStrip)), "pic7001,-1");
  HeldPicture picture(KcPicture::Load(kStrip));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetImageType(), ImageTypeBitmap);
  EXPECT_EQ(PixelOf(picture.get(), 1, 1), kRed);
  // Column 9 is 2 * 4 + 1, which is the second column of the third image, so the whole strip was
  // loaded and not just its first image.
  EXPECT_EQ(PixelOf(picture.get(), 9, 2), kBlue);
  // The first picture is still held here, so an equal pointer can only mean the cached object and
  // not a new one at a reused address.
  HeldPicture again(KcPicture::Load(kStrip));
  EXPECT_EQ(again.get(), picture.get());
  CString name;
  picture->GetFileName(name);
  EXPECT_EQ(std::string(name), "pic7001");

  HeldPicture made(new KcPicture(kStrip, TRUE));
  EXPECT_TRUE(made->HasValidPicture());
  // A constructor can't return null, so a missing resource shows up as an object without a valid
  // picture. The strip forms of Load return null instead.
  HeldPicture missing(new KcPicture(9999, TRUE));
  EXPECT_FALSE(missing->HasValidPicture());
}

TEST_F(PictureResources, OneImageOfAStrip) {
  // Index 1 of images 4 wide covers columns 4 to 7 of the strip, so pixel (2, 1) of the result is
  // strip pixel (6, 1), which is green.
  HeldPicture green(KcPicture::Load(kStrip, 4, 1, kMagenta));
  ASSERT_NE(green, nullptr);
  EXPECT_TRUE(green->HasValidPicture());
  EXPECT_EQ(green->GetImageCount(), 1);
  EXPECT_EQ(PixelOf(green.get(), 2, 1), kGreen);
  EXPECT_EQ(PixelOf(green.get(), 5, 1), RGB(255, 255, 255)) << "one image wide";
  HeldPicture again(KcPicture::Load(kStrip, 4, 1, kMagenta));
  EXPECT_EQ(again.get(), green.get());
  EXPECT_EQ(KcPicture::Load(kStrip, 4, 3, kMagenta), nullptr) << "an index equal to the count";
  EXPECT_EQ(KcPicture::Load(kStrip, 4, -1, kMagenta), nullptr);
  EXPECT_EQ(KcPicture::Load(9999, 4, 0, kMagenta), nullptr);
}

TEST_F(PictureResources, AWholeStripAndTheImagesSelectedFromIt) {
  HeldPicture strip(KcPicture::LoadList(kStrip, 4, kMagenta));
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->HasVaildImageList());
  EXPECT_EQ(strip->GetImageCount(), 3);
  EXPECT_EQ(PixelOf(strip.get(), 1, 1), kRed) << "the strip shows its first image";
  // The top-left pixel has the mask colour, so it comes out in the window colour and not in
  // magenta.
  EXPECT_EQ(PixelOf(strip.get(), 0, 0), GetSysColor(COLOR_WINDOW));
  HeldPicture again(KcPicture::LoadList(kStrip, 4, kMagenta));
  EXPECT_EQ(again.get(), strip.get());

  HeldPicture blue(strip->SelectImage(2));
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(CountOf(blue.get()), 1u) << "a selected image is not cached";
  EXPECT_EQ(PixelOf(blue.get(), 3, 2), kBlue);
  EXPECT_EQ(strip->SelectImage(3), nullptr);
  EXPECT_EQ(strip->SelectImage(-1), nullptr);
  EXPECT_EQ(KcPicture::ExtractBitmap(nullptr, 0, kMagenta), nullptr);
  EXPECT_EQ(KcPicture::LoadList(9999, 4, kMagenta), nullptr);
}

// Objects showing the same image of one strip (a tree's expand buttons)
// share one drawing of it instead of drawing it out of the list each.
TEST_F(PictureResources, ObjectsShowingOneImageOfAStripShareItsDrawing) {
  HeldPicture strip(KcPicture::LoadList(kStrip, 4, kMagenta));
  ASSERT_NE(strip, nullptr);
  HeldPicture green(strip->SelectSharedImage(1));
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(PixelOf(green.get(), 2, 1), kGreen);
  HeldPicture again(strip->SelectSharedImage(1));
  EXPECT_EQ(again.get(), green.get()) << "drawn once";
  HeldPicture blue(strip->SelectSharedImage(2));
  EXPECT_NE(blue.get(), green.get());
  EXPECT_EQ(PixelOf(blue.get(), 3, 2), kBlue);
  EXPECT_EQ(strip->SelectSharedImage(3), nullptr);
  EXPECT_EQ(strip->SelectSharedImage(-1), nullptr);

  // The objects are given only the resource number, image width, index and mask. They can match
  // the pointers above only by reaching the same cached strip and its shared drawings.
  auto* first = new KcPictureObj(nullptr, kStrip, 4, 1, kMagenta);
  auto* second = new KcPictureObj(nullptr, kStrip, 4, 1, kMagenta);
  EXPECT_EQ(first->GetSelectedImage(), green.get());
  EXPECT_EQ(second->GetSelectedImage(), green.get());
  ASSERT_TRUE(second->SelectImage(2));
  EXPECT_EQ(second->GetSelectedImage(), blue.get());
  EXPECT_EQ(first->GetSelectedImage(), green.get()) << "the other keeps its image";
  first->Release();
  second->Release();
  EXPECT_EQ(PixelOf(green.get(), 2, 1), kGreen) << "still held by the strip";
}

}  // namespace
