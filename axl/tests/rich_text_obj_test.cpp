// The rich text on a canvas window: RTF and plain documents, paths that are
// read and paths that show as text, the clipboard's two formats, Change
// without the focus, and printing into the control's rectangle (also onto
// a PDF page, written to the build folder for people to look at).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "axl/controls/control_factory.h"
#include "axl/controls/form_control.h"
#include "axl/controls/rich_text_obj.h"
#include "axl/tests/form_controls_test.h"
#include "axl/tests/print_job.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/clipboard.h"
#include "winext/app/rtf_clipboard.h"

namespace KORVANE_FILE_NAMESPACE {

class RichText : public axl_test::FormControlTest {
 protected:
  // A rich text whose centre is the world point.
  KcRichTextObj* Make(double x = 150, double y = -60, double width = 200, double height = 80) {
    return Place<KcRichTextObj>(x, y, width, height, KcRichTextObj::LocationDispId, KcRichTextObj::WidthDispId,
                                KcRichTextObj::HeightDispId);
  }
  // The cast is unchecked, so the text must already have its window and that window must be a rich
  // text host.
  static KcRichText* Edit(KcRichTextObj* text) {
    return static_cast<KcRichTextHost*>(text->GetControlHostWnd())->GetRichEdit();
  }
  static std::string Shown(KcRichTextObj* text) {
    CString shown;
    Edit(text)->GetWindowText(shown);
    return static_cast<LPCTSTR>(shown);
  }
  // The document is set as a path value whatever it contains. Deciding between RTF, a file to read
  // and plain words is left to the control, and that decision is what the tests look at.
  void SetDocument(KcRichTextObj* text, const CString& document) {
    Batch(text, [&] { EXPECT_TRUE(SetProperty(text, KcRichTextObj::DocumentDispId, Path(document))); });
  }
  // Moves the selection to the one character at this position and leaves it there, so a test that
  // cares about the selection must set it again afterwards. The structure's size has to be filled
  // in before the call, since the control uses it to tell which version of the structure it was
  // given.
  static bool BoldAt(KcRichTextObj* text, long at) {
    Edit(text)->SetSel(at, at + 1);
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    Edit(text)->GetSelectionCharFormat(format);
    return (format.dwEffects & CFE_BOLD) != 0;
  }
};

TEST_F(RichText, RtfShowsFormattedAndOtherTextsShowAsThemselves) {
  KcRichTextObj* text = Make();
  SetDocument(text, "{\\rtf1 {\\b bold} plain}");
  EXPECT_EQ(Shown(text), "bold plain");
  // In "bold plain" position 0 is the b of the bold run and position 6 the l of "plain", so one
  // probe falls on either side of the change.
  EXPECT_TRUE(BoldAt(text, 0));
  EXPECT_FALSE(BoldAt(text, 6));
  SetDocument(text, "just words");
  EXPECT_EQ(Shown(text), "just words");
  SetDocument(text, "");
  EXPECT_EQ(Shown(text), "") << "an empty document clears the control";
}

TEST_F(RichText, OnlyALocalWorldReadsAFileAndNeverOneOf261Characters) {
  korvane::test::ScopedTestFolder folder;
  const std::string shortPath = folder.File("doc.rtf");
  std::ofstream(shortPath) << "{\\rtf1 from the file}";
  std::string longPath = folder.Path() + "/";
  // The count of d's fills the path up to exactly 261 characters. With a folder of 40 characters
  // including the slash, 261 - 40 - 4 leaves 217 d's before ".rtf".
  longPath += std::string(261 - longPath.size() - 4, 'd') + ".rtf";
  ASSERT_EQ(longPath.size(), 261u);
  std::ofstream(longPath) << "{\\rtf1 never read}";

  KcRichTextObj* text = Make();
  SetDocument(text, shortPath.c_str());
  EXPECT_EQ(Shown(text), shortPath) << "a world from the web reads no local file";
  SetDocument(text, "/etc/passwd");
  EXPECT_EQ(Shown(text), "/etc/passwd");

  // The same control is used after the origin changes, so the origin is looked at when a document
  // is set and not when the control is made.
  m_display.origin = LocalFileWorld;
  // This device delivers bytes without end; reading it to its end would hang the program, so the
  // path has to show as text even in a local world.
  SetDocument(text, "/dev/zero");
  EXPECT_EQ(Shown(text), "/dev/zero") << "a device is never read";
  SetDocument(text, shortPath.c_str());
  EXPECT_EQ(Shown(text), "from the file");
  // The file exists and the world is local, so the length is what keeps it from being read.
  SetDocument(text, longPath.c_str());
  EXPECT_EQ(Shown(text), longPath);
}

TEST_F(RichText, CopyingGivesRichAndPlainTextAndChangesFireWithoutTheFocus) {
  KcRichTextObj* text = Make();
  SetDocument(text, "{\\rtf1 {\\b bold} plain}");
  // Moving the focus away may itself raise events. The messages are dispatched and the list
  // cleared before the edit, so the one Change counted below comes from ReplaceSel.
  m_window.wnd()->SetFocus();
  Turn();
  m_scene->events.clear();
  Edit(text)->ReplaceSel("x");
  Turn();
  EXPECT_EQ(m_scene->Only({KcRichTextObj::ChangeDispId}).size(), 1u) << "the text box would not";

  // From 0 to -1 selects the whole text, which the copy needs because it takes the selection
  // alone.
  Edit(text)->SetSel(0, -1);
  Edit(text)->SendMessage(WM_COPY, 0, 0);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  // The results are kept in locals and checked after the clipboard is closed, so a failing check
  // cannot leave it open for later tests. The block returned for CF_TEXT stays the clipboard's
  // property: it is locked, copied and unlocked, but not freed.
  const bool rtf = ::IsClipboardFormatAvailable(KcRtfClipboard::GetRtfClipboardFormat()) != FALSE;
  CString plain;
  if (HGLOBAL block = ::GetClipboardData(CF_TEXT)) {
    plain = static_cast<const char*>(::GlobalLock(block));
    ::GlobalUnlock(block);
  }
  ::CloseClipboard();
  EXPECT_TRUE(rtf);
  EXPECT_EQ(plain, "xbold plain");
}

TEST_F(RichText, PrintingDrawsTheTextInsideItsRectangle) {
  KcRichTextObj* text = Make(150, -60, 200, 80);
  SetDocument(text, "{\\rtf1 {\\b WWWW WWWW}}");
  CRect place;
  text->GetClientRect(place);
  CClientDC screen(m_window.wnd());
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 200));
  CBitmap* old = memory.SelectObject(&bitmap);
  // Magenta occurs nowhere in the control, so a pixel still magenta was not painted and any other
  // colour was. The checks for the scroll bars and for painting outside the rectangle rest on
  // this.
  memory.FillSolidRect(0, 0, 300, 200, RGB(255, 0, 255));
  // The message carries a pointer to the CDC object in wParam, where a plain WM_PRINT has an HDC.
  // The answer 1 says that the control handled it.
  EXPECT_EQ(Edit(text)->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(&memory), PRF_OWNED), 1);
  int dark = 0, outside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      const COLORREF pixel = memory.GetPixel(x, y);
      const bool inside = place.PtInRect(CPoint(x, y)) != FALSE;
      if (inside && GetRValue(pixel) < 100 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100) ++dark;
      if (!inside && pixel != RGB(255, 0, 255)) ++outside;
    }
  }
  EXPECT_GT(dark, 20) << "the text's pixels";
  EXPECT_EQ(outside, 0) << "nothing outside the control's rectangle";
  // This point lies 24 pixels above the bottom, below the text and above the horizontal bar, so it
  // shows the control's own background.
  EXPECT_EQ(memory.GetPixel(place.left + 4, place.bottom - 24), RGB(255, 255, 255)) << "the window's colour";
  EXPECT_NE(memory.GetPixel(place.right - 6, (place.top + place.bottom) / 2), RGB(255, 0, 255)) << "the vertical bar";
  EXPECT_NE(memory.GetPixel((place.left + place.right) / 2, place.bottom - 6), RGB(255, 0, 255))
      << "the horizontal bar";
  // The bitmap is declared after the memory context and is therefore destroyed first. GDI does not
  // delete a bitmap that is still selected, so the old one goes back in before that.
  memory.SelectObject(old);

  // The same onto a page of the default printer, for people to look at.
  axl_test::DefaultPrinter printer;
  ASSERT_TRUE(printer.ready);
  CDC page;
  ASSERT_TRUE(page.Attach(printer.dialog.m_pd.hDC));
  const std::string pdf = std::string(KORVANE_BINARY_DIR) + "/axl_rich_text_print.pdf";
  DOCINFOA doc{sizeof(DOCINFOA), "Rich text", pdf.c_str(), nullptr, 0};
  ASSERT_GT(page.StartDoc(&doc), 0);
  page.StartPage();
  // One logical unit per screen pixel, as the canvas prints.
  page.SetMapMode(MM_ANISOTROPIC);
  // The extents take effect because the mapping mode was set first. They make 96 units one inch:
  // on a 600 dpi printer the control's 200 units become 200 * 600 / 96 = 1250 device pixels.
  page.SetWindowExt(96, 96);
  page.SetViewportExt(page.GetDeviceCaps(LOGPIXELSX), page.GetDeviceCaps(LOGPIXELSY));
  EXPECT_EQ(Edit(text)->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(&page), PRF_OWNED), 1);
  page.EndPage();
  EXPECT_GT(page.EndDoc(), 0);
  // The context belongs to the printer object, which deletes it in its destructor. Without Detach
  // the CDC would delete it as well.
  page.Detach();
  // Opened at its end, the file gives its size as the position. A file that could not be opened
  // gives -1 and fails the check too.
  std::ifstream written(pdf, std::ios::binary | std::ios::ate);
  EXPECT_GT(static_cast<long>(written.tellg()), 0);
}

TEST(RichTextFactory, TypeOneMakesARichTextWithItsTab) {
  KcBuiltInCtrlFactory factory(RichTextObj);
  KcControlObj* control = factory.CreateControl("R", nullptr);
  ASSERT_NE(dynamic_cast<KcRichTextObj*>(control), nullptr);
  EXPECT_EQ(control->GetBorderType(), KcControlObj::TabbedBorder);
  control->Release();
  KcPropertyInfoDLP properties;
  ASSERT_TRUE(factory.GetPropertySet(&properties));
  EXPECT_EQ(properties.GetCount(), 9);
}

}  // namespace KORVANE_FILE_NAMESPACE
