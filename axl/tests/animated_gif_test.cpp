// The animated picture: GIF streams built byte by byte, scanned into frames
// and timed, played by the picture window's timer on a canvas, the studio's
// timer hook, the white placeholder of a stream that is not GIF89a, the
// bounds on damaged and oversized streams, and the world path gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "axl/controls/animated_gif_obj.h"
#include "axl/controls/control_factory.h"
#include "axl/tests/gif_bytes.h"
#include "axl/tests/heap_meter.h"
#include "axl/tests/test_context.h"
#include "common/dblink/log_writer.h"
#include "helpers/product_key.h"
#include "gpk/canvas/picture.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/dc.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::NullDisplayMgr;
using axl_test::TestContext;
using axl_test::BuildGif;
using axl_test::GifImage;
using Bytes = std::vector<uint8_t>;

// The temporary stream is destroyed at the end of its statement, so the file is flushed and closed
// before the path goes back to a caller that opens it. Binary mode keeps 0x0A bytes of the picture
// from being widened to line breaks.
std::string WriteFile(const std::string& name, const Bytes& bytes) {
  const std::string path = std::string(KORVANE_BINARY_DIR) + "/" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Reaches the loader the scan and the frames come from.
class LoadableGif : public KcAnimatedGIFObj {
 public:
  explicit LoadableGif(KcGraphicCanvas* canvas = nullptr) : KcAnimatedGIFObj("Gif", canvas) {}
  void Load(const Bytes& bytes) { loadFromBuffer(bytes.data(), static_cast<UINT>(bytes.size())); }
};

// Owns one reference and gives it back through Release when the scope ends, also when an ASSERT
// leaves the test early. The object is made without a canvas, so the scan tests need no window.
struct GifHandle {
  LoadableGif* gif = new LoadableGif;
  ~GifHandle() { gif->Release(); }
};

TEST(AnimatedGifScan, DelaysGiveThePeriodAndEachFrameItsRecord) {
  struct Case {
    const char* name;
    std::vector<int> delays;
    int period;
  };
  // GIF delays count hundredths of a second and the period is in milliseconds. A lone delay of 120
  // gives the long period of 500, while a delay of exactly 100 still belongs to the 100 ms side.
  const Case cases[] = {
      {"delays 10, 20, 150", {10, 20, 150}, 100},
      {"one delay 120", {120}, 500},
      {"delay 100 exactly", {100, 300}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GifImage> images;
    for (int delay : c.delays) images.push_back(GifImage{delay});
    GifHandle handle;
    handle.gif->Load(BuildGif(images));
    // Has to stop the test on a mismatch, because the loop below dereferences the detail and the
    // picture of every expected frame.
    ASSERT_EQ(handle.gif->GetFrameCount(), static_cast<int>(c.delays.size()));
    EXPECT_EQ(handle.gif->GetTimerPeriod(), c.period);
    for (size_t i = 0; i < c.delays.size(); ++i) {
      EXPECT_EQ(handle.gif->GetFrameDetail(static_cast<int>(i))->delay, c.delays[i]);
      EXPECT_TRUE(handle.gif->GetFramePicture(static_cast<int>(i))->HasValidPicture()) << "frame " << i;
    }
  }
}

TEST(AnimatedGifScan, FramesAreWholeSingleImageStreams) {
  GifHandle handle;
  std::vector<GifImage> images = {GifImage{10}, GifImage{20}};
  images[1].left = 4;
  images[1].top = 2;
  images[1].colour = 2;
  images[1].transparentIndex = 3;
  // The arguments after the images are the screen's width and height, the background's colour
  // index, the signature and whether the application extension is written. Background index 0 is
  // the white entry checked below.
  handle.gif->Load(BuildGif(images, 8, 8, 0, "GIF89a", true));
  ASSERT_EQ(handle.gif->GetFrameCount(), 2);
  // Each stream: the header part (with the application extension), the
  // frame's bytes and a trailer.
  for (int i = 0; i < 2; ++i) {
    CMemFile* stream = handle.gif->GetFrameStream(i);
    ASSERT_NE(stream, nullptr);
    Bytes bytes(static_cast<size_t>(stream->GetLength()));
    // The stream is the control's own, not a copy. It is rewound before the read to get all bytes
    // from the first one on, and again afterwards so that the next reader also starts at the
    // signature.
    stream->SeekToBegin();
    stream->Read(bytes.data(), static_cast<UINT>(bytes.size()));
    stream->SeekToBegin();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    EXPECT_EQ(bytes.back(), 0x3B);
    // Signature and screen descriptor take 13 bytes and the colour table of four entries 12, so
    // the application extension starts at 25. Its three lead bytes put the name at 28.
    EXPECT_EQ(std::string(bytes.begin() + 28, bytes.begin() + 36), "NETSCAPE");
    // The application extension has 3 lead bytes, 11 of identifier and 5 of loop data: 25 + 19 =
    // 44, the first byte of the frame itself.
    EXPECT_EQ(bytes[44], 0x21) << "the frame's graphic control extension follows the header part";
    EXPECT_EQ(bytes[45], 0xF9);
  }
  const frameDetail* second = handle.gif->GetFrameDetail(1);
  EXPECT_EQ(second->left, 4);
  EXPECT_EQ(second->top, 2);
  EXPECT_EQ(second->transparent, 1);
  // The record holds the colour looked up in the table, not the index: entry 3 is blue.
  EXPECT_EQ(second->transparentColor, RGB(0, 0, 255));
  EXPECT_EQ(handle.gif->GetBackgroundColor(), RGB(255, 255, 255));
  EXPECT_EQ(handle.gif->GetNaturalWidth(), 8);
}

TEST(AnimatedGifScan, DamagedAndHostileStreamsStayWithinTheirBytes) {
  // Indexes beyond the table: white background, no transparency.
  {
    GifHandle handle;
    std::vector<GifImage> images = {GifImage{10}};
    // The colour table has four entries, so 9 as the transparent index and 7 as the background
    // index both point past its end.
    images[0].transparentIndex = 9;
    handle.gif->Load(BuildGif(images, 8, 8, 7));
    EXPECT_EQ(handle.gif->GetBackgroundColor(), RGB(255, 255, 255));
    ASSERT_EQ(handle.gif->GetFrameCount(), 1);
    EXPECT_EQ(handle.gif->GetFrameDetail(0)->transparent, 0);
  }
  // A framed image without its own graphic control extension: a tenth of
  // a second, opaque, the whole logical screen.
  {
    GifHandle handle;
    std::vector<GifImage> images = {GifImage{30}, GifImage{30}};
    images[1].withExtension = false;
    Bytes bytes = BuildGif(images, 8, 8);
    // A comment extension before the second image makes it a frame.
    const Bytes comment = {0x21, 0xFE, 0x01, 'x', 0x00};
    // The first image's separator 0x2C stands at offset 33, after 25 bytes of header and table and
    // 8 of graphic control extension. Starting at 40 passes it, so the search finds the second
    // image's separator.
    const auto second = std::find(bytes.begin() + 40, bytes.end(), 0x2C);
    bytes.insert(second, comment.begin(), comment.end());
    handle.gif->Load(bytes);
    ASSERT_EQ(handle.gif->GetFrameCount(), 2);
    const frameDetail* detail = handle.gif->GetFrameDetail(1);
    // The delay of 30 given to the second image is not in the stream, since its extension was left
    // out. The 10 is the default, not a value carried over from the first frame.
    EXPECT_EQ(detail->delay, 10);
    EXPECT_EQ(detail->transparent, 0);
    EXPECT_EQ(detail->width, 8);
    EXPECT_EQ(detail->height, 8);
  }
  // Every cut of a stream reads only its own bytes and keeps the frames it
  // holds whole: frame k is whole once the cut reaches the end of its
  // image data (the bytes of the stream of frames 0 to k without its
  // trailer), and each of them decodes.
  const std::vector<GifImage> three = {GifImage{10}, GifImage{20}, GifImage{30}};
  std::vector<size_t> frameEnds;
  for (size_t k = 1; k <= three.size(); ++k)
    frameEnds.push_back(BuildGif(std::vector<GifImage>(three.begin(), three.begin() + static_cast<long>(k))).size() - 1);
  const Bytes whole = BuildGif(three);
  // The cuts run from the empty stream to the one that lacks just the trailer. That longest cut
  // has the length of the last entry in frameEnds, so all three frames count as whole without a
  // trailer.
  for (size_t length = 0; length < whole.size(); ++length) {
    GifHandle handle;
    // Each cut gets a vector of its own. A pointer into the whole stream would let a read past the
    // cut land on valid bytes and go unnoticed.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(length));
    handle.gif->Load(cut);
    const auto kept = static_cast<int>(std::count_if(frameEnds.begin(), frameEnds.end(),
                                                     [&](size_t end) { return end <= length; }));
    ASSERT_EQ(handle.gif->GetFrameCount(), kept) << "cut at " << length;
    for (int i = 0; i < kept; ++i)
      EXPECT_TRUE(handle.gif->GetFramePicture(i)->HasValidPicture()) << "cut at " << length << ", frame " << i;
  }
  // More than 4,096 frames are refused.
  {
    GifHandle handle;
    // One frame above the limit. The images are a single pixel, so the count is what gets the
    // stream refused and not the memory its frames need.
    std::vector<GifImage> many(4097, GifImage{10});
    for (GifImage& image : many) image.width = image.height = 1;
    handle.gif->Load(BuildGif(many));
    EXPECT_EQ(handle.gif->GetFrameCount(), 0);
  }
  // The largest logical screen with one image of a pixel: the frame's
  // picture is its image, not the screen.
  {
    GifHandle handle;
    std::vector<GifImage> corner = {GifImage{10}};
    // 65535 is the largest value a 16-bit GIF field holds, so an image of one pixel at 65534 ends
    // exactly at the screen's edge.
    corner[0].left = corner[0].top = 65534;
    corner[0].width = corner[0].height = 1;
    axl_test::HeapMeter meter;
    handle.gif->Load(BuildGif(corner, 65535, 65535));
    if (axl_test::HeapMeter::Available()) {
      // The bound is 16 MiB. A bitmap of the whole screen would need about 4 GiB even at one byte
      // a pixel, so a decoder that allocates the screen fails here.
      EXPECT_LT(meter.PeakBytes(), 16ll << 20);
    }
    ASSERT_EQ(handle.gif->GetFrameCount(), 1);
    EXPECT_EQ(*handle.gif->GetFramePlace(0), CRect(65534, 65534, 65535, 65535));
    EXPECT_TRUE(handle.gif->GetFramePicture(0)->HasValidPicture());
  }
}

TEST(AnimatedGifScan, TheStudioHookGivesTheTimerPeriod) {
  const std::string path = WriteFile("axl_gif_hook.gif", BuildGif({GifImage{10}, GifImage{40}}));
  std::map<int, CString> results;
  // The old entry shows that action 1 overwrites what the map holds. Action 2 also reports success
  // but must leave the map empty.
  results[1] = "old";
  EXPECT_TRUE(KcAnimatedGIFObj::objectEditActions(1, results, path.c_str()));
  EXPECT_EQ(results[1], "100");
  results.clear();
  EXPECT_TRUE(KcAnimatedGIFObj::objectEditActions(2, results, path.c_str()));
  EXPECT_TRUE(results.empty());

  KcPropertyInfoDLP rows;
  KcBuiltInCtrlFactory factory(AnimatedGIFObj);
  EXPECT_TRUE(factory.GetPropertySet(&rows));
  EXPECT_EQ(rows.GetCount(), 4);
  KcControlObj* made = factory.CreateControl("Made", nullptr);
  EXPECT_NE(dynamic_cast<KcAnimatedGIFObj*>(made), nullptr);
  // The caller owns the reference the factory hands out. The null check is needed because the
  // EXPECT above does not end the test.
  if (made != nullptr) made->Release();
  CDWordArray ids;
  ASSERT_TRUE(KcAnimatedGIFObj::ClassObjectGetEventDispIds(ids));
  EXPECT_EQ(ids.GetSize(), 7) << "no double click";
}

class GifOnCanvas : public ::testing::Test {
 protected:
  class Display : public NullDisplayMgr {
   public:
    // Creates the window within the request, so a test can use the host window as soon as
    // InitContext returns.
    bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
    KeWorldOrigin GetWorldOrigin() override { return origin; }
    // Local by default. A test that wants another origin sets it before Make, because the load
    // depends on it.
    KeWorldOrigin origin = LocalFileWorld;
  };

  GifOnCanvas() : m_window(300, 200) {
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    // The fixture gives up its own reference here and m_canvas goes on as a plain pointer, usable
    // only as long as m_window keeps the canvas.
    m_canvas->Release();
    const KcWRange horizontal(0, 300), vertical(-200, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_ctx = std::make_unique<TestContext>(m_canvas);
    m_ctx->SetDisplayMgr(&m_display);
  }
  // The control goes first, while the context, the display and the window it works with still
  // exist: members are destroyed after this body. The site is taken down before the reference is
  // released.
  ~GifOnCanvas() override {
    if (m_gif != nullptr) {
      m_gif->DestroyControlSite();
      m_gif->Release();
    }
  }

  // Sets the properties between the begin and complete calls, as a loading world does. No window
  // is created yet; that takes InitContext. The former m_gif is overwritten without a release, so
  // a test that calls this repeatedly must release it first.
  void Make(const std::string& document) {
    m_gif = new LoadableGif(m_canvas);
    m_gif->OnPropertiesBegin(m_ctx.get());
    KcFieldVariant value;
    value.SetString(document.c_str());
    m_gif->SetPropertyEx(m_ctx.get(), "Document", KcAnimatedGIFObj::DocumentDispId, value);
    // Pixels divided by 96, with y negative because the canvas's vertical range runs from -200 to
    // 0. The pair 150 and 100 is half the window's width and height.
    value.SetPoint(KcWPoint(150.0 / 96, -100.0 / 96));
    m_gif->SetPropertyEx(m_ctx.get(), "Location", KcAnimatedGIFObj::LocationDispId, value);
    m_gif->OnPropertiesComplete(m_ctx.get());
  }
  // For use after InitContext, which brings up the host window whose picture is returned.
  KcAnimatedGIF* Picture() const {
    return static_cast<KcAnimatedGIFHost*>(m_gif->GetControlHostWnd())->GetPicture();
  }
  // The frame on screen after each of `ticks` timer ticks.
  std::vector<int> Play(int ticks) {
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i) {
      Picture()->SendMessage(WM_TIMER, KcAnimatedGIF::kTimerId, 0);
      frames.push_back(Picture()->GetFrameOnScreen());
    }
    return frames;
  }

  // The order matters at teardown, which runs from the last member to the first: the context goes
  // before the display it points to, and both go before the window.
  gpk_test::CanvasHostWindow m_window;
  KcStdCanvas* m_canvas = nullptr;
  Display m_display;
  std::unique_ptr<TestContext> m_ctx;
  LoadableGif* m_gif = nullptr;
};

TEST_F(GifOnCanvas, FramesStayTheirDelaysAndALoadRestartsTheAnimation) {
  std::vector<GifImage> images = {GifImage{10}, GifImage{20}, GifImage{150}};
  for (GifImage& image : images) image.width = image.height = 40;
  images[1].colour = 2;
  images[2].colour = 3;
  // The last image covers 10 to 29 in both directions of the 40 by 40 screen and leaves a border
  // where the frame before it stays visible.
  images[2].left = images[2].top = 10;
  images[2].width = images[2].height = 20;
  Make(WriteFile("axl_gif_three.gif", BuildGif(images, 40, 40)));
  ASSERT_EQ(m_gif->GetFrameCount(), 3);
  ASSERT_TRUE(m_gif->InitContext(m_ctx.get()));
  // Paints at once instead of with the next paint message, so frame 0 is on screen before the
  // first tick is sent.
  Picture()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Picture()->GetFrameOnScreen(), 0);
  // Frame 0 one period, frame 1 two, frame 2 fifteen, then frame 0 again.
  std::vector<int> expected = {1, 1, 2};
  for (int i = 0; i < 14; ++i) expected.push_back(2);
  expected.push_back(0);
  EXPECT_EQ(Play(18), expected);
  // Frame 2 (blue, in the middle) over frame 1 (green): frames are drawn
  // over each other.
  Play(3);
  ASSERT_EQ(Picture()->GetFrameOnScreen(), 2);
  CClientDC shown(Picture());
  EXPECT_EQ(shown.GetPixel(20, 20), RGB(0, 0, 255));
  EXPECT_EQ(shown.GetPixel(5, 5), RGB(0, 255, 0));
  const std::string picture = std::string(KORVANE_BINARY_DIR) + "/axl_animated_gif.png";
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_window.wnd()->GetSafeHwnd(), picture.c_str()));

  // A load of one frame of delay 120: 500 ms, redrawn every second tick;
  // the load repaints the window, so the animation starts over.
  KcFieldVariant value;
  value.SetString(WriteFile("axl_gif_one.gif", BuildGif({GifImage{120}})).c_str());
  m_gif->SetPropertyEx(m_ctx.get(), "Document", KcAnimatedGIFObj::DocumentDispId, value);
  Picture()->UpdateWindow();
  EXPECT_EQ(m_gif->GetTimerPeriod(), 500);
  EXPECT_EQ(Picture()->GetFrameOnScreen(), 0);
  // 1200 ms in periods of 500 ms is rounded down to 2 ticks. The four ticks below make two full
  // rounds, so the count stands at 2 again afterwards.
  EXPECT_EQ(Picture()->GetTicksLeft(), 2);
  EXPECT_EQ(Play(4), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Picture()->GetTicksLeft(), 2);
}

TEST_F(GifOnCanvas, AGif87aShowsTheWhitePlaceholderAndIsLogged) {
  const std::string log = std::string(KORVANE_BINARY_DIR) + "/axl_gif.log";
  // A log left by an earlier run could satisfy the searches below.
  std::remove(log.c_str());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kProductRegistryKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  DWORD on = 1;
  RegSetValueExA(key, "Logging", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  // The size of a REG_SZ value includes the terminating zero, hence the one added.
  RegSetValueExA(key, "LoggingFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(log.c_str()),
                 static_cast<DWORD>(log.size() + 1));
  UpdateLoggingSettings();
  Make(WriteFile("axl_gif_87a.gif", BuildGif({GifImage{10}}, 8, 8, 0, "GIF87a")));
  DWORD off = 0;
  // Logging is switched off again before the first check that could end the test, so a failure
  // does not leave it on for the tests that follow.
  RegSetValueExA(key, "Logging", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
  RegCloseKey(key);
  UpdateLoggingSettings();
  EXPECT_EQ(m_gif->GetFrameCount(), 0);
  std::ifstream in(log, std::ios::binary);
  std::string text;
  // Zero bytes are dropped so that text written in two-byte characters can be searched like plain
  // ASCII.
  for (char c; in.get(c);)
    if (c != '\0') text += c;
  EXPECT_NE(text.find("237"), std::string::npos) << text;
  EXPECT_NE(text.find("GIF87a"), std::string::npos) << text;

  // The canvas's own drawing of the object, under its window.
  ASSERT_TRUE(m_gif->InitContext(m_ctx.get()));
  // The control's window would cover the canvas. With it hidden, the pixels read below come from
  // the canvas's own drawing.
  m_gif->GetControlHostWnd()->ShowWindow(SW_HIDE);
  m_canvas->AddObj(m_gif);
  m_window.wnd()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CClientDC screen(m_window.wnd());
  KcSBox box;
  m_canvas->Convert(m_gif->get_bbox(), box);
  const CRect rect = box;
  ASSERT_GT(rect.Width(), 20);
  EXPECT_EQ(screen.GetPixel(rect.left, rect.CenterPoint().y), RGB(0, 0, 0)) << "the frame";
  EXPECT_EQ(screen.GetPixel(rect.left + 2, rect.top + 2), RGB(255, 255, 255)) << "white inside";
  // Counts pixels with little red, two pixels in from each edge so that the black frame is left
  // out. A count rather than fixed positions keeps the check independent of how the font is drawn.
  int dark = 0;
  for (int y = rect.top + 2; y < rect.bottom - 2; ++y)
    for (int x = rect.left + 2; x < rect.right - 2; ++x) dark += GetRValue(screen.GetPixel(x, y)) < 100 ? 1 : 0;
  EXPECT_GT(dark, 10) << "the text GIF 89a";
  const std::string picture = std::string(KORVANE_BINARY_DIR) + "/axl_gif_placeholder.png";
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_window.wnd()->GetSafeHwnd(), picture.c_str()));
}

// A few hundred bytes of frames of one pixel on a huge logical screen, and
// frames whose images claim gigabytes: each load stays within 64 MB of
// heap, the small images play, and the large ones are refused with the
// control's error.
TEST_F(GifOnCanvas, BombsPlayWithinTheirMemoryOrAreRefused) {
  struct Case {
    const char* file;
    int frames;
    int screen;
    int image;
  };
  // At four bytes a pixel a screen of 4096 by 4096 takes 64 MiB, so storing whole screens would
  // cost 512 MiB for 8 frames and 2 GiB for 32. The third case uses the highest frame count that
  // is still accepted.
  const Case cases[] = {
      {"axl_gif_bomb_8.gif", 8, 4096, 1},
      {"axl_gif_bomb_32.gif", 32, 4096, 1},
      {"axl_gif_bomb_4096.gif", 4096, 5792, 1},
      // Five images of 4096 by 4096 pixels would take 320 MiB.
      {"axl_gif_bomb_large.gif", 5, 4096, 4096},
  };
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<GifImage> images(static_cast<size_t>(c.frames), GifImage{10});
    for (int i = 0; i < c.frames; ++i) {
      GifImage& image = images[static_cast<size_t>(i)];
      // The first eight places run from (2, 2) by steps of (3, 5) to (23, 37), so no frame hides
      // another when they are played. No place reaches (1, 1), which is checked as background.
      image.left = 2 + (i * 3) % 90;
      image.top = 2 + (i * 5) % 90;
      image.width = image.height = c.image;
      // Colour indexes 1 to 3 are red, green and blue, in the order of the colours array; 0 is the
      // white background.
      image.colour = 1 + i % 3;
      if (c.image > 1) image.left = image.top = 0, image.dataPixels = 1;
    }
    const std::string path = WriteFile(c.file, BuildGif(images, c.screen, c.screen));
    m_ctx->errors.clear();
    long long peak = 0;
    {
      // The scope holds just the load. The images and the file are built before it and do not
      // count towards the peak.
      axl_test::HeapMeter meter;
      Make(path);
      peak = meter.PeakBytes();
    }
    if (axl_test::HeapMeter::Available()) {
      EXPECT_LT(peak, 64ll << 20);
      std::printf("%s: peak heap %.2f MB\n", c.file, static_cast<double>(peak) / (1 << 20));
    }
    if (c.image > 1) {
      EXPECT_EQ(m_gif->GetFrameCount(), 0);
      ASSERT_EQ(m_ctx->errors.size(), 1u);
      EXPECT_EQ(m_ctx->errors[0], "Error: Failed to load \"" + path + "\" - its frames would take more than 256 MB of memory");
      CRect box;
      m_gif->GetClientRect(box);
      EXPECT_LT(box.Width(), 100) << "a refused picture keeps its size";
    } else {
      EXPECT_TRUE(m_ctx->errors.empty());
      ASSERT_EQ(m_gif->GetFrameCount(), c.frames);
      for (int i = 0; i < c.frames; ++i) {
        const GifImage& image = images[static_cast<size_t>(i)];
        ASSERT_EQ(*m_gif->GetFramePlace(i), CRect(image.left, image.top, image.left + 1, image.top + 1)) << i;
        ASSERT_TRUE(m_gif->GetFramePicture(i)->HasValidPicture()) << i;
      }
    }
    if (c.frames == 8) {
      // Played: each frame's pixel comes on screen at its place, over the
      // frames before it.
      ASSERT_TRUE(m_gif->InitContext(m_ctx.get()));
      Picture()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      // A delay of 10 is one period, so each tick moves on by one frame; frame 0 is already up
      // from the paint above.
      EXPECT_EQ(Play(7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
      CClientDC shown(Picture());
      for (int i = 0; i < c.frames; ++i) {
        const GifImage& image = images[static_cast<size_t>(i)];
        EXPECT_EQ(shown.GetPixel(image.left, image.top), colours[i % 3]) << "frame " << i;
      }
      EXPECT_EQ(shown.GetPixel(1, 1), RGB(255, 255, 255)) << "the background";
    }
    m_gif->DestroyControlSite();
    m_gif->Release();
    // Cleared so that the fixture's destructor does not release the last object a second time.
    m_gif = nullptr;
  }
}

TEST_F(GifOnCanvas, AWorldFromTheWebReadsNoLocalGif) {
  // The file is written and is a valid GIF, so the missing frame below comes from the world's
  // origin alone.
  m_display.origin = WebWorld;
  Make(WriteFile("axl_gif_web.gif", BuildGif({GifImage{10}})));
  EXPECT_EQ(m_gif->GetFrameCount(), 0);
}

}  // namespace KORVANE_FILE_NAMESPACE
