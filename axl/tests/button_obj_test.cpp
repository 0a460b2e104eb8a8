// The push button on a canvas window: the events of a click, the default
// button's window and the Enter walk, the image style and the world path
// gate, the size rows' clipping, drawing at zoom 1 and 2 and printing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "axl/controls/button_obj.h"
#include "axl/controls/control_factory.h"
#include "axl/controls/form_control.h"
#include "axl/tests/form_controls_test.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::FormEvent;

// A 16 by 16 red bitmap file.
std::string WriteRedBitmap(const std::string& path) {
  // The header goes in byte by byte with the low byte first, so the file is the same whatever the
  // byte order or struct padding of the machine.
  std::string bytes = "BM";
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  };
  // A row of 16 pixels at 3 bytes is 48 bytes, already a multiple of four, so the rows need no
  // padding: 768 bytes of pixels and 822 for the whole file.
  const uint32_t pixels = 16 * 16 * 3;
  put32(54 + pixels);
  put32(0);
  // The pixels start after the 14 byte file header and the 40 byte info header.
  put32(54);
  put32(40);
  put32(16);
  put32(16);
  put16(1);
  put16(24);
  put32(0);
  put32(pixels);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  // The length 3 is given because a string made from the bare literal would end at its first zero
  // byte and add nothing. The bytes of a pixel are blue, green, red.
  for (uint32_t i = 0; i < 16 * 16; ++i) bytes += std::string("\x00\x00\xFF", 3);
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete when the caller gets the path.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Places buttons by the numbers the canvas uses and reaches the real window behind each, so that a
// test can compare the object's properties with what Windows shows.
class PushButton : public axl_test::FormControlTest {
 protected:
  // World y grows upwards, so a button 20 below the top of the canvas has y -20. The caption goes
  // in through the property path, as a world would set it, and not by a direct setter.
  KcButtonObj* Make(double x, double y, double width, double height, const CString& caption) {
    auto* button = Place<KcButtonObj>(x, y, width, height, KcButtonObj::LocationDispId, KcButtonObj::WidthDispId,
                                      KcButtonObj::HeightDispId);
    Batch(button, [&] { SetProperty(button, KcButtonObj::CaptionDispId, Text(caption)); });
    return button;
  }
  // The cast is unchecked and holds for push buttons alone. A property change can make the
  // button's window again, so ask the host anew for a handle after one.
  static KcButtonHost* Host(KcButtonObj* button) { return static_cast<KcButtonHost*>(button->GetControlHostWnd()); }
};

// The click goes in as input at a screen position, which is why the rectangle comes from
// GetWindowRect and not from GetClientRect.
TEST_F(PushButton, ALeftClickFiresMouseDownMouseUpAndClickWithButtonOne) {
  KcButtonObj* button = Make(20, -20, 100, 30, "Go");
  KcButton* window = Host(button)->GetButton();
  CRect rect;
  window->GetWindowRect(&rect);
  korvane::synthetic::Click(rect.CenterPoint());
  Turn();
  // The ids are compared in the order they arrived: down, up, then the click. The focus event is
  // counted apart, so its place among them does not matter.
  EXPECT_EQ(m_scene->Only({KcFormControl::MouseDownDispId, KcFormControl::MouseUpDispId, KcFormControl::ClickDispId}),
            (std::vector<FormEvent>{{-605, "1"}, {-607, "1"}, {-600, "1"}}));
  EXPECT_EQ(m_scene->Only({KcFormControl::GotFocusDispId}).size(), 1u);
}

// The second button shares the canvas window with the first, so a walk that clicked every button
// would show up as a second event.
TEST_F(PushButton, ADefaultButtonIsMadeAgainWithAFrameAndEnterClicksIt) {
  KcButtonObj* button = Make(20, -20, 100, 30, "OK");
  Make(20, -60, 100, 30, "Other");
  KcButtonHost* host = Host(button);
  // Child, visible and both clip styles make 0x56000000, and 0xB is BS_OWNERDRAW. The frame of a
  // default button adds WS_BORDER, 0x00800000, which gives 0x5680000B below.
  EXPECT_EQ(host->GetCreatedStyle(), 0x5600000Bu);
  const HWND before = host->GetButton()->GetSafeHwnd();
  Batch(button, [&] { SetProperty(button, KcButtonObj::DefaultButtonDispId, Flag(true)); });
  EXPECT_EQ(host->GetCreatedStyle(), 0x5680000Bu);
  // The style is read from the live window too, since the host's record alone would not prove that
  // the window has it.
  EXPECT_EQ(static_cast<DWORD>(::GetWindowLongPtrA(host->GetButton()->GetSafeHwnd(), GWL_STYLE)), 0x5680000Bu);
  EXPECT_NE(host->GetButton()->GetSafeHwnd(), before) << "made again";
  KcFieldVariant read;
  ASSERT_TRUE(button->GetProperty(KcButtonObj::DefaultButtonDispId, read));
  bool flag = false;
  EXPECT_TRUE(read.GetBoolean(flag) && flag);

  // The walk is called directly, without a key press. Its click carries 0 where a left click
  // carries 1, because no mouse button took part.
  KcFormControl::ClickDefaultButtons(m_window.wnd());
  Turn();
  EXPECT_EQ(m_scene->Only({KcFormControl::ClickDispId}),
            (std::vector<FormEvent>{{-600, "0"}}))
      << "only the default one";
}

TEST_F(PushButton, SizesAreClippedWithAWarningOrAnError) {
  KcButtonObj* button = Make(20, -20, 100, 30, "Size");
  Batch(button, [&] {
    // A value out of range still answers true: it is clipped, stored and reported, so -5 becomes 0
    // and 40000 becomes 32767. The reports keep the order of the two calls.
    EXPECT_TRUE(SetProperty(button, KcButtonObj::WidthDispId, Number(-5)));
    EXPECT_TRUE(SetProperty(button, KcButtonObj::HeightDispId, Number(40000)));
  });
  EXPECT_EQ(button->GetWidth(), 0.0);
  EXPECT_EQ(button->GetHeight(), 32767.0);
  ASSERT_EQ(m_ctx.errors.size(), 2u);
  EXPECT_NE(m_ctx.errors[0].find("Clipping negative value"), std::string::npos) << m_ctx.errors[0];
  EXPECT_NE(m_ctx.errors[1].find("less than or equal to 32767"), std::string::npos) << m_ctx.errors[1];
  // A value of the wrong type and an unknown id are refused, unlike a clipped one. They come after
  // the count of errors, which therefore covers the clipping alone.
  EXPECT_FALSE(SetProperty(button, KcButtonObj::FontDispId, Number(1)));
  EXPECT_FALSE(SetProperty(button, 99, Number(1)));
}

TEST_F(PushButton, AnImageChangesTheStyleAndTheSamePathLoadsNothing) {
  // The origin has to be set before the image path, because the path is judged by where the world
  // came from.
  m_display.origin = LocalFileWorld;
  char folder[] = "/tmp/korvane_button_XXXXXX";
  // mkdtemp writes the real name over the X characters, so the template must be a writable array.
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string file = WriteRedBitmap(std::string(folder) + "/red.bmp");
  KcButtonObj* button = Make(20, -20, 100, 60, "Red");
  Batch(button, [&] { SetProperty(button, KcButtonObj::ImageDispId, Path(file.c_str())); });
  ASSERT_NE(button->GetImage(), nullptr);
  // A picture adds BS_BITMAP, 0x80, to the 0xB of the plain button.
  EXPECT_EQ(Host(button)->GetCreatedStyle(), 0x5600008Bu);
  // The file goes; the same path again keeps the picture it has.
  std::remove(file.c_str());
  // With the file gone, a second load would fail and leave no image, so an image here shows that
  // an unchanged path is not opened.
  Batch(button, [&] { SetProperty(button, KcButtonObj::ImageDispId, Path(file.c_str())); });
  EXPECT_NE(button->GetImage(), nullptr);
  Batch(button, [&] { SetProperty(button, KcButtonObj::ImageDispId, Path("")); });
  EXPECT_EQ(button->GetImage(), nullptr);
  EXPECT_EQ(Host(button)->GetCreatedStyle(), 0x5600000Bu);
  ::rmdir(folder);
}

TEST_F(PushButton, AWorldFromTheWebOpensNoLocalPicture) {
  char folder[] = "/tmp/korvane_button_XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string file = WriteRedBitmap(std::string(folder) + "/red.bmp");
  const std::string fifo = std::string(folder) + "/pipe";
  // Opening a pipe that has no writer blocks, so if the gate let this path through to a plain
  // open, the test would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    KeWorldOrigin origin;
    std::string path;
    bool loads;
  };
  // The last case is the counterpart of the first: the same file loads once the origin is local,
  // so the first refusal comes from the origin and not from a bad bitmap.
  const Case cases[] = {
      {WebWorld, file, false},           {WebWorld, "/etc/passwd", false}, {LocalFileWorld, "/dev/zero", false},
      {LocalFileWorld, fifo, false},     {LocalFileWorld, file, true},
  };
  for (const Case& c : cases) {
    m_display.origin = c.origin;
    // Each case gets a fresh button, so a picture from an earlier case cannot pass for a loaded
    // one.
    KcButtonObj* button = Make(20, -20, 100, 60, "Caption");
    Batch(button, [&] { SetProperty(button, KcButtonObj::ImageDispId, Path(c.path.c_str())); });
    EXPECT_EQ(button->GetImage() != nullptr, c.loads) << c.path;
  }
  std::remove(fifo.c_str());
  std::remove(file.c_str());
  ::rmdir(folder);
}

// The colour of a pixel of the control window as it shows.
COLORREF PixelOf(CWnd* window, int x, int y) {
  // This reads what is already on the window, in client coordinates, so the window must have been
  // painted before the call.
  CClientDC dc(window);
  return dc.GetPixel(x, y);
}

TEST_F(PushButton, ACaptionAndAPictureDrawAtZoomOneAndTwo) {
  m_display.origin = LocalFileWorld;
  char folder[] = "/tmp/korvane_button_XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string file = WriteRedBitmap(std::string(folder) + "/red.bmp");
  KcButtonObj* caption = Make(20, -20, 100, 40, "Caption");
  KcButtonObj* picture = Make(150, -20, 100, 60, "Picture");
  Batch(picture, [&] { SetProperty(picture, KcButtonObj::ImageDispId, Path(file.c_str())); });
  // UpdateWindow paints at once without a message loop. The canvas goes first and the buttons
  // after it, so the pixels read below are theirs.
  m_window.wnd()->UpdateWindow();
  for (KcButtonObj* button : {caption, picture}) Host(button)->GetButton()->UpdateWindow();
  korvane::SaveWindowAsPng(
      m_window.hwnd(),
      (std::string(KORVANE_BINARY_DIR) + "/axl_buttons_zoom1.png").c_str());

  // The caption-only button: face, highlight inside the left edge, shadow
  // at the right edge, text in the middle and none near the top.
  CWnd* plain = Host(caption)->GetButton();
  EXPECT_EQ(PixelOf(plain, 5, 5), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(PixelOf(plain, 1, 20), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(PixelOf(plain, 99, 20), ::GetSysColor(COLOR_BTNSHADOW));
  // Text is dark and the face is light, so a green value under 100 counts as text. The same test
  // over the rows near the top must find none, which shows that the caption is centred vertically.
  int dark = 0;
  for (int x = 10; x < 90; ++x)
    for (int y = 12; y < 28; ++y) dark += GetGValue(PixelOf(plain, x, y)) < 100 ? 1 : 0;
  EXPECT_GT(dark, 10) << "the caption in the middle";
  int top = 0;
  for (int x = 10; x < 90; ++x)
    for (int y = 3; y < 10; ++y) top += GetGValue(PixelOf(plain, x, y)) < 100 ? 1 : 0;
  EXPECT_EQ(top, 0);
  // The picture button: the 16 by 16 picture centred, the caption below.
  CWnd* pictured = Host(picture)->GetButton();
  // Centred in 60 rows, the picture covers y 22 to 37, so y 30 is inside it and y 20 is just
  // above.
  EXPECT_EQ(PixelOf(pictured, 50, 30), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(pictured, 50, 20), ::GetSysColor(COLOR_BTNFACE));

  // At zoom 2 the picture doubles and the bevel is two pixels.
  m_canvas->set_transforms(2.0, 2.0);
  // The new scale reaches a control through its camera change, so each one is told before anything
  // is measured.
  for (KcControlObj* control : m_controls) control->OnCameraChange(nullptr);
  Batch(picture, [] {});
  Host(picture)->GetButton()->Invalidate();
  Host(picture)->GetButton()->UpdateWindow();
  CRect client;
  pictured->GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(200, 120));
  // The picture is now 32 pixels wide around x 100, from 84 to 115: 85 is inside and 83 is
  // outside.
  EXPECT_EQ(PixelOf(pictured, 100 - 15, 60), RGB(255, 0, 0)) << "32 pixels wide";
  EXPECT_EQ(PixelOf(pictured, 100 - 17, 60), ::GetSysColor(COLOR_BTNFACE));
  // The highlight was at x 1 at zoom 1, inside an outer line at 0. With both doubled it starts at
  // x 2.
  EXPECT_EQ(PixelOf(pictured, 2, 60), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(PixelOf(pictured, 198, 60), ::GetSysColor(COLOR_BTNSHADOW));
  m_window.wnd()->UpdateWindow();
  korvane::SaveWindowAsPng(m_window.hwnd(), (std::string(KORVANE_BINARY_DIR) + "/axl_buttons_zoom2.png").c_str());
  std::remove(file.c_str());
  ::rmdir(folder);
}

TEST_F(PushButton, PrintingDrawsTheButtonAtItsPlaceInTheCanvas) {
  KcButtonObj* button = Make(40, -50, 100, 30, "Print");
  CClientDC screen(m_window.wnd());
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 200));
  CBitmap* old = memory.SelectObject(&bitmap);
  // A white ground lets the checks below tell drawn pixels from untouched ones.
  memory.FillSolidRect(0, 0, 300, 200, RGB(255, 255, 255));
  KcButton* window = Host(button)->GetButton();
  // The message carries a pointer to the CDC object where WM_PRINT usually carries a device
  // context handle, so the handler must read it that way.
  EXPECT_EQ(window->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(&memory), PRF_OWNED), 1);
  // The button at (40, -50) covers x 40 to 139 and y 50 to 79 of the canvas. Drawn without its
  // offset, it would cover the pixel at (5, 5) instead.
  EXPECT_EQ(memory.GetPixel(45, 55), ::GetSysColor(COLOR_BTNFACE)) << "inside, at the canvas place";
  EXPECT_EQ(memory.GetPixel(35, 45), RGB(255, 255, 255)) << "outside untouched";
  EXPECT_EQ(memory.GetPixel(5, 5), RGB(255, 255, 255)) << "not at the corner of the context";
  EXPECT_EQ(memory.GetWindowOrg(), CPoint(0, 0)) << "the origin restored";
  // The bitmap is destroyed before the context, as it was declared later, and GDI does not delete
  // a bitmap that is still selected.
  memory.SelectObject(old);
}

TEST(ButtonFactory, TheBuiltInFactoryMakesAButtonWithItsTableAndEvents) {
  KcBuiltInCtrlFactory factory(ButtonObj);
  KcControlObj* control = factory.CreateControl("B", nullptr);
  ASSERT_NE(dynamic_cast<KcButtonObj*>(control), nullptr);
  control->Release();
  KcPropertyInfoDLP properties;
  ASSERT_TRUE(factory.GetPropertySet(&properties));
  EXPECT_EQ(properties.GetCount(), 13);
  KcPropertyInfo* font = properties.GetTail();
  EXPECT_EQ(font->GetDispId(), KcButtonObj::FontDispId);
  ASSERT_NE(font->GetChildren(), nullptr);
  EXPECT_EQ(font->GetChildren()->GetCount(), 7) << "no colour";
  CDWordArray events;
  ASSERT_TRUE(factory.GetEventDispIds(events));
  EXPECT_EQ(events.GetSize(), 9);
  CString name;
  EXPECT_TRUE(factory.GetEventName(1, name));
  EXPECT_EQ(name, "GotFocus");
  // -601 is the standard double click id, which the button does not offer, so the lookup has to
  // fail and not fall back on another name.
  EXPECT_FALSE(factory.GetEventName(-601, name));
}

}  // namespace
