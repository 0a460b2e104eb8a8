// The named image cache: file pictures checked against the file's last-write
// time, web pictures downloaded once, and downloads that fail leaving
// nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "gpk/canvas/picture.h"
#include "gpk/tests/picture_test_support.h"
#include "platform/inet/tests/support/loopback_http_server.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CountOf;
using gpk_test::HeldPicture;
using gpk_test::kBmp;
using gpk_test::kIco;
using gpk_test::PictureBytes;
using gpk_test::PictureCanvas;
using gpk_test::PictureFixture;
using gpk_test::PictureFolder;
using korvane::testing::HttpResponse;
using korvane::testing::LoopbackHttpServer;

using korvane::test::kRed;

// The content type is the same whatever the bytes are. Tests below serve a BMP this way and it
// still loads, so the picture's format does not depend on this header.
HttpResponse Image(const PictureBytes& bytes) {
  HttpResponse response;
  response.body.assign(bytes.begin(), bytes.end());
  response.contentType = "image/png";
  return response;
}

TEST(PictureCache, TheSameNameGivesTheSamePictureUntilTheFileChanges) {
  PictureFolder folder;
  const std::string path = folder.Write("logo.bmp", kBmp);
  // Load hands its caller a reference, which the holder gives back at the end of the test. The
  // counts checked below rely on each holder owning exactly one.
  HeldPicture first(KcPicture::Load(path.c_str()));
  ASSERT_NE(first, nullptr);
  HeldPicture second(KcPicture::Load(path.c_str()));
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(CountOf(first.get()), 3u) << "the cache and two callers";
  CString name;
  first->GetFileName(name);
  EXPECT_EQ(std::string(name), path);

  // A new file under the name, with a later last-write time.
  folder.Write("logo.bmp", kIco);
  // Both writes can fall within one tick of the file system's clock and leave equal times. Moving
  // the time 5 seconds on makes the change certain to be seen.
  const auto written = std::filesystem::last_write_time(path);
  std::filesystem::last_write_time(path, written + std::chrono::seconds(5));
  HeldPicture third(KcPicture::Load(path.c_str()));
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third.get(), first.get());
  // The name still ends in \".bmp\" but the new content is an icon, so the type comes from the
  // bytes.
  EXPECT_EQ(third->GetImageType(), ImageTypeIcon);
  // The count fell from 3 to 2: only the cache gave up its reference. Pointers obtained earlier
  // stay valid and go on showing the old image.
  EXPECT_EQ(CountOf(first.get()), 2u) << "the old picture left the cache; its callers keep it";
  HeldPicture fourth(KcPicture::Load(path.c_str()));
  // The reloaded picture took the old one's place together with the new time, so the next request
  // does not read the file again.
  EXPECT_EQ(fourth.get(), third.get());
}

TEST(PictureCache, QuotedMissingAndEmptyNames) {
  PictureFolder folder;
  const std::string path = folder.Write("quoted.bmp", kBmp);
  const std::string quoted = "\"" + path + "\"";
  HeldPicture picture(KcPicture::Load(quoted.c_str()));
  ASSERT_NE(picture, nullptr) << "the file is read without the quotes";
  CString name;
  picture->GetFileName(name);
  EXPECT_EQ(std::string(name), quoted) << "and cached under the quoted name";
  EXPECT_EQ(KcPicture::Load(folder.Path("missing.bmp").c_str()), nullptr);
  EXPECT_EQ(KcPicture::Load(CString()), nullptr);
  // The file exists but its twenty equal bytes are no picture. The result is null, just as for a
  // missing file, so callers cannot tell the two apart.
  EXPECT_EQ(KcPicture::Load(folder.Write("bad.png", PictureBytes(20, 7)).c_str()), nullptr);
}

TEST(PictureCache, AWebPictureIsDownloadedOnceAndLeavesNoTemporaryFile) {
  PictureFolder folder;
  LoopbackHttpServer server;
  server.Serve("/logo.png", Image(PictureFixture("rgba.png")));
  const CString url = server.Url("/logo.png").c_str();
  HeldPicture picture(KcPicture::Load(url));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetImageType(), ImageTypeBitmap);
  PictureCanvas canvas(3, 2);
  const CPoint origin(0, 0);
  picture->Draw(canvas.dc(), &origin);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  // The picture has already been drawn and is still held here, so it does not need the downloaded
  // file any more.
  EXPECT_TRUE(folder.TemporaryFiles().empty());

  HeldPicture again(KcPicture::Load(url));
  EXPECT_EQ(again.get(), picture.get());
  // The second request is answered from the cache without asking the server, so unlike a file, a
  // web picture that changes is not noticed while it is cached.
  EXPECT_EQ(server.RequestCount("/logo.png"), 1);
}

TEST(PictureCache, FailedDownloadsGiveNothingAndLeaveNoTemporaryFile) {
  PictureFolder folder;
  // The damaged body is 64 bytes, well under this cap of 1000, so it fails for its content; the
  // large one has 5000 and fails for its size.
  PictureFolder::SetDownloadLimit(korvane::kMaxDownloadBytesValue, 1000);
  LoopbackHttpServer server;
  HttpResponse damaged = Image(PictureBytes(64, 0x42));
  HttpResponse large = Image(PictureBytes(5000, 0x42));
  // With no length announced the size cannot be refused up front, so the cap has to act on the
  // bytes as they arrive.
  large.announceLength = false;  // cut off while it is being written
  HttpResponse slow = Image(PictureFixture("halves.jpg"));
  slow.stallAfter = 100;
  server.Serve("/damaged.png", damaged);
  server.Serve("/large.png", large);
  server.Serve("/slow.jpg", slow);
  // The order matters: the short time limit is set only when the loop reaches the slow address, so
  // that it cannot be the reason why an earlier one fails.
  const std::string urls[] = {
      server.Url("/missing.png"),  // 404
      server.Url("/damaged.png"),  // no picture
      server.Url("/large.png"),    // beyond the size cap
      "http://127.0.0.1:1/closed.png",
      "ftp://127.0.0.1/logo.png",
      server.Url("/slow.jpg"),     // beyond the time limit, set last
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    if (url == server.Url("/slow.jpg"))
      PictureFolder::SetDownloadLimit(korvane::kDownloadTimeLimitValue, 1);
    EXPECT_EQ(KcPicture::Load(url.c_str()), nullptr);
    EXPECT_TRUE(folder.TemporaryFiles().empty());
  }
  // Exactly one request shows that the download did start and was then given up, and that it was
  // not tried a second time.
  EXPECT_EQ(server.RequestCount("/large.png"), 1);
  EXPECT_EQ(server.RequestCount("/slow.jpg"), 1);
}

TEST(PictureCache, FreeingUnusedImagesKeepsThoseStillHeld) {
  PictureFolder folder;
  LoopbackHttpServer server;
  server.Serve("/held.bmp", Image(kBmp));
  server.Serve("/dropped.bmp", Image(kBmp));
  const CString held = server.Url("/held.bmp").c_str();
  const CString dropped = server.Url("/dropped.bmp").c_str();
  HeldPicture kept(KcPicture::Load(held));
  // Giving the reference back at once leaves the cache as the picture's only holder, which is what
  // makes it unused.
  KcPicture::Load(dropped)->Release();
  KcPicture::FreeUnusedImages();
  HeldPicture keptAgain(KcPicture::Load(held));
  EXPECT_EQ(keptAgain.get(), kept.get());
  HeldPicture reloaded(KcPicture::Load(dropped));
  ASSERT_NE(reloaded, nullptr);
  // The held picture is never asked for again, while the dropped one costs a second download. The
  // server's counts prove this where comparing pointers could not, since a new object may get the
  // old address.
  EXPECT_EQ(server.RequestCount("/held.bmp"), 1);
  EXPECT_EQ(server.RequestCount("/dropped.bmp"), 2) << "dropped from the cache, so read again";
}

}  // namespace
