// What a canvas view gives out: printed pages tiled over the diagram (to
// PDF through the print loop), preview pages, bitmap copies on the
// clipboard, the view's metafile, and the programs and documents that
// worlds launch, each confirmed by the user first.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gpk/tests/rendered_pdf_page.h"
#include "gpk/tests/test_glyphs.h"
#include "platform/afx/dc.h"
#include "platform/afx/docview/print_preview.h"
#include "platform/afx/print_info.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/shell_opener.h"
#include "platform/user/clipboard.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "platform/user/message_queue.h"
#include "winext/tests/clipboard_holder.h"
#include "winext/tests/view_test_support.h"
#include "winext/tests/winext_test_support.h"
#include "winext/views/canvas_print_info.h"
#include "winext/views/view_to_clipboard.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::PdfPageCount;
using gpk_test::Ref;
using gpk_test::TestBox;
using winext_test::RecordingHost;
using winext_test::TestCanvasView;

// A box that remembers the canvas's viewpoint each time it is drawn.
class ViewpointRecorder : public TestBox {
 public:
  using TestBox::TestBox;
  void PerformDraw(KcDrawContext* context) override {
    // The viewpoint is read before the base class draws, so an entry belongs to the page or
    // repaint then in progress. The vector's length doubles as a count of draws.
    viewpoints.push_back(GetCanvas()->GetKorscopepoint());
    TestBox::PerformDraw(context);
  }
  std::vector<KcWPoint> viewpoints;
};

// A view as a plain child of the host, its client area `width` x `height`,
// showing world (0, 0) at its bottom-left corner.
class OutputTest : public ::testing::Test {
 protected:
  // Has to run before AddBox, which takes the canvas from m_view. Derived fixtures call it in
  // SetUp; plain OutputTest cases call it themselves with the size they need.
  void MakeView(int width, int height) {
    m_view = static_cast<TestCanvasView*>(RUNTIME_CLASS(TestCanvasView)->CreateObject());
    ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height),
                               &m_host, KC_PAGE_ID));
    korvane::DispatchPendingMessages();
    // The centre is half the size in world units: for 300 x 200 it is (150, 100), so at one unit
    // per pixel the view shows (0, 0) to (300, 200). World y grows upwards, screen y downwards.
    m_view->SetCenter(KcWPoint(width / 2.0, height / 2.0));
    // The view shows its own scroll bars: grow it until its client area
    // has the size asked for.
    for (int round = 0; round < 3; ++round) {
      CRect client, window;
      m_view->GetClientRect(&client);
      m_view->GetWindowRect(&window);
      // The size asked for plus whatever the window adds around its client area. If a 300 wide
      // window leaves a client of 284, the new width is 300 + 300 - 284 = 316. A scroll bar that
      // comes or goes with the resize changes that difference, hence the repeated measuring.
      m_view->MoveWindow(0, 0, width + window.Width() - client.Width(),
                         height + window.Height() - client.Height());
      korvane::DispatchPendingMessages();
    }
    // The first centring was made for a client area that may have had another size. Setting it
    // again puts world (0, 0) back at the bottom-left corner of the final one.
    m_view->SetCenter(KcWPoint(width / 2.0, height / 2.0));
  }
  // The box is given in world units as left, bottom, right, top. A derived type must be named in
  // the call and needs TestBox's constructor, as ViewpointRecorder has by inheriting it.
  template <class Box = TestBox>
  Box* AddBox(const KcWBox& box, COLORREF color = RGB(40, 90, 200)) {
    auto* glyph = new Box(m_view->GetCanvas(), box, color);
    m_view->GetCanvas()->AddObj(glyph);
    m_boxes.emplace_back(glyph);
    return glyph;
  }

  RecordingHost m_host;
  TestCanvasView* m_view = nullptr;
  // Declared after m_host, so these references are dropped before the host is destroyed.
  std::vector<Ref<TestBox>> m_boxes;
};

// ------------------------------------------------------------------- printing

// A record of `wide` x `high` pages of 200 x 100 world units over the
// diagram from (0, 0) to (wide * 200, high * 100), each page 200 x 100
// screen pixels.
KcCanvasPrintInfo PageLayout(int wide, int high) {
  // The world box grows with the page count while the size of a page stays fixed: 3 x 2 covers (0,
  // 0) to (600, 200) in six pages, 1 x 1 covers (0, 0) to (200, 100).
  return KcCanvasPrintInfo(KcWBox(0, 0, wide * 200.0, high * 100.0), KcWBox(0, 0, 0, 0), 200, 100,
                           2, 1, 200, 100, wide, high, CRect(720, 720, 720, 720), "Main", 1, 1);
}

class Printing : public OutputTest {
 protected:
  void SetUp() override {
    // TMP must be set in the environment, since a path cannot be built from the null that getenv
    // gives otherwise.
    m_folder = std::filesystem::path(std::getenv("TMP")) / "canvas-view-print";
    // Print returns the first PDF it meets in this folder, so one left from an earlier test would
    // be taken for the new one.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    // The variable belongs to the whole process, which is why TearDown removes it: later tests
    // would otherwise inherit this folder.
    setenv("KORVANE_PRINT_DIR", m_folder.c_str(), 1);
    MakeView(300, 200);
  }
  void TearDown() override { unsetenv("KORVANE_PRINT_DIR"); }

  // Prints every page of the layout; the PDF written.
  std::string Print(KcCanvasPrintInfo& layout, DWORD flags = 0) {
    CPrintInfo info;
    // The view finds its layout through this pointer. Only the address is handed over, so the
    // layout has to live until the job is done.
    info.m_lpUserData = &layout;
    info.SetMinPage(1);
    // Pages count from 1, so the last page number is the product: 3 x 2 gives 6.
    info.SetMaxPage(static_cast<UINT>(layout.GetPagesWide() * layout.GetPagesHigh()));
    info.m_pPD->m_pd.Flags |= flags;
    CDC printer;
    EXPECT_TRUE(printer.CreateDC("WINSPOOL", "Any printer", nullptr, nullptr));
    printer.m_bPrinting = TRUE;
    EXPECT_TRUE(m_view->PrintDocument(&info, &printer));
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
      if (entry.path().extension() == ".pdf") return entry.path().string();
    // An empty string means that no PDF was found; callers test for it before they use the path.
    return std::string();
  }

  std::filesystem::path m_folder;
};

TEST_F(Printing, SixPagesAreTiledAlongTheRowsFromTheTopLeft) {
  // The box reaches 10 units past the 600 x 200 diagram on each side, so it is drawn on all six
  // pages and leaves one viewpoint for each.
  auto* everywhere = AddBox<ViewpointRecorder>(KcWBox(-10, -10, 610, 210));
  KcWBox before;
  m_view->GetKorscopeArea(before);
  KcCanvasPrintInfo layout = PageLayout(3, 2);
  const std::string pdf = Print(layout);
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(PdfPageCount(pdf), 6);
  // Six pages, then the view's own repaint when the job ends.
  ASSERT_EQ(everywhere->viewpoints.size(), 7u);
  // A page's viewpoint is the world point at its top-left corner: x = column * 200 and y = 200 -
  // row * 100. Page 4 is column 0 of row 1, hence (0, 100).
  const KcWPoint expected[] = {{0, 200}, {200, 200}, {400, 200}, {0, 100}, {200, 100}, {400, 100}};
  for (int page = 0; page < 6; ++page)
    EXPECT_TRUE(everywhere->viewpoints[page] == expected[page]) << "page " << page + 1;
  // Page 5: the second column of the second row.
  EXPECT_TRUE(everywhere->viewpoints[4] == KcWPoint(0 + 200, 200 - 100));
  KcWBox after;
  // Printing moves the viewpoint and works with pages 200 pixels wide. Afterwards the view must
  // show the same area as before, and its canvas must be 300 wide again.
  m_view->GetKorscopeArea(after);
  EXPECT_TRUE(after == before);
  EXPECT_EQ(m_view->GetCanvas()->GetViewWidth(), 300);
}

TEST_F(Printing, TheSelectionAlonePrintsWhenChosen) {
  auto* chosen = AddBox(KcWBox(10, 10, 100, 90));
  auto* other = AddBox(KcWBox(110, 10, 190, 90));
  m_view->GetCanvas()->AddSelection(chosen);
  // Cleared after the selection is made, so that only the print job and the repaint after it are
  // counted: 1 + 1 for the chosen box, 0 + 1 for the other.
  chosen->draws = other->draws = 0;
  KcCanvasPrintInfo layout = PageLayout(1, 1);
  EXPECT_FALSE(Print(layout, PD_SELECTION).empty());
  // Each is drawn once more by the view's repaint after the job.
  EXPECT_EQ(chosen->draws, 2);
  EXPECT_EQ(other->draws, 1);
}

TEST_F(Printing, PreviewShowsOnePageForOneByOneAndTwoOtherwise) {
  const struct {
    int wide, high;
    // The number of pages shown side by side, not the number in the job: 3 x 2 has six pages and
    // still gives 2.
    UINT previewPages;
  } cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 2}};
  for (const auto& c : cases) {
    KcCanvasPrintInfo layout = PageLayout(c.wide, c.high);
    CPrintInfo info;
    info.m_lpUserData = &layout;
    CDC printer;
    printer.CreateDC("WINSPOOL", "Any printer", nullptr, nullptr);
    // The preview count comes from the layout, so m_lpUserData is filled in before this call.
    // OnEndPrinting closes each round before the next layout is tried.
    m_view->OnBeginPrinting(&printer, &info);
    EXPECT_EQ(info.m_nNumPreviewPages, c.previewPages) << c.wide << " x " << c.high;
    m_view->OnEndPrinting(&printer, &info);
  }
}

TEST_F(Printing, APageWithoutARecordOrWithNoPagesAcrossPrintsNothing) {
  auto* box = AddBox(KcWBox(10, 10, 100, 90));
  box->draws = 0;
  CDC printer;
  printer.CreateDC("WINSPOOL", "Any printer", nullptr, nullptr);
  // A fresh CPrintInfo has a null m_lpUserData, which stands for a page without a record.
  CPrintInfo none;
  m_view->OnPrint(&printer, &none);
  // MFC's print loop goes on while this flag is set, so clearing it is how the view ends a job
  // that it cannot lay out.
  EXPECT_FALSE(none.m_bContinuePrinting);
  // Two rows of zero pages make 0 pages in all; the record exists, but no column can be worked out
  // from it.
  KcCanvasPrintInfo layout = PageLayout(0, 2);
  CPrintInfo zero;
  zero.m_lpUserData = &layout;
  m_view->OnPrint(&printer, &zero);
  EXPECT_FALSE(zero.m_bContinuePrinting);
  EXPECT_EQ(box->draws, 0);
}

TEST_F(Printing, APreviewPageIsDrawnOnePixelInsideItsFrame) {
  AddBox(KcWBox(20, 20, 180, 80), RGB(200, 60, 40));
  KcCanvasPrintInfo layout = PageLayout(1, 1);
  CPrintInfo info;
  info.m_lpUserData = &layout;
  info.m_bPreview = TRUE;
  // The preview shows the printer's page at a twelfth of its size in a
  // window; its attributes are the printer's.
  CWnd page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "preview", WS_POPUP | WS_VISIBLE, 0, 0, 460, 560, nullptr, nullptr));
  CDC printer;
  printer.CreateDC("WINSPOOL", "Any printer", nullptr, nullptr);
  // Green where the page's picture is not copied (the window's background
  // and the preview frame's fill), so that the page's own white shows.
  const COLORREF green = RGB(0, 160, 0);
  CBrush frameFill(green);  // outlives the context that selects it
  CClientDC output(&page);
  output.FillSolidRect(0, 0, 460, 560, green);
  output.SelectObject(&frameFill);
  CPreviewDC preview;
  // Measurements are answered by the printer and drawing goes to the window, so the page is laid
  // out as on paper but appears in `output`.
  preview.SetAttribDC(printer.m_hAttribDC);
  preview.SetOutputDC(output.m_hDC);
  preview.SetScaleRatio(1, 12);
  preview.SetTopLeftOffset(CSize(0, 0));
  m_view->OnBeginPrinting(&preview, &info);
  m_view->OnPrint(&preview, &info);
  // Where the page's corners and the pixels one in from them show.
  const int width = layout.GetPageWidthScreenPix(), height = layout.GetPageHeightScreenPix();
  // For the 200 x 100 page these are (0, 0), (1, 1), (199, 99) and (200, 100) in page pixels. They
  // are converted with the mapping that OnPrint left in the output, so this has to come before
  // OnEndPrinting and the release of the contexts.
  POINT corners[] = {{0, 0}, {1, 1}, {width - 1, height - 1}, {width, height}};
  ::LPtoDP(output.m_hDC, corners, 4);
  m_view->OnEndPrinting(&preview, &info);
  // The two handles belong to `output` and `printer`. The preview context only lets go of them,
  // and each is freed by its own owner.
  preview.ReleaseOutputDC();
  preview.ReleaseAttribDC();
  // If the scale made a page pixel smaller than a preview pixel, the first two corners would fall
  // together and the one-pixel inset could not be told from none.
  ASSERT_GT(corners[1].x - corners[0].x, 0) << "a page pixel is at least a pixel of the preview";

  // Along the page's middle row, the page's picture covers from one pixel
  // in at the left to one pixel in at the right; the rest is the window's.
  winext_test::WindowPixels pixels(page);
  // The middle row is clear of the inset at the top and bottom, and it crosses the box, which
  // spans 20 to 80 of the page's 100 units.
  const int y = (corners[0].y + corners[3].y) / 2;
  int left = -1, right = -1;
  for (int x = corners[0].x; x < corners[3].x; ++x) {
    // The first pixel that is not green sets `left`; `right` ends one past the last such pixel, an
    // exclusive edge like corners[2].x.
    if (pixels.At(x, y) == green) continue;
    if (left < 0) left = x;
    right = x + 1;
  }
  EXPECT_EQ(left, corners[1].x);
  EXPECT_EQ(right, corners[2].x);
  int boxPixels = 0;
  // The box takes 160 of the page's 200 units across, so a large part of the row should have its
  // colour.
  for (int x = corners[0].x; x < corners[3].x; ++x) boxPixels += pixels.At(x, y) == RGB(200, 60, 40) ? 1 : 0;
  EXPECT_GT(boxPixels, 100) << "the box is on the page";
  winext_test::SavePicture(page.GetSafeHwnd(), "canvas-view-preview-page");
  page.DestroyWindow();
}

// ------------------------------------------------------------------ copies

// The bitmap on the clipboard: its size and a pixel.
struct ClipboardBitmap {
  // The defaults double as the answer for failure: a clipboard that does not open, or holds no
  // bitmap, leaves size 0 x 0 and CLR_INVALID colours.
  int width = 0;
  int height = 0;
  COLORREF corner = CLR_INVALID;
  COLORREF centre = CLR_INVALID;
};

ClipboardBitmap ReadClipboardBitmap() {
  ClipboardBitmap result;
  if (!::OpenClipboard(nullptr)) return result;
  // The handle stays the clipboard's property, so it is read here and not deleted.
  if (auto bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP)); bitmap != nullptr) {
    BITMAP info{};
    ::GetObject(bitmap, sizeof info, &info);
    result.width = info.bmWidth;
    result.height = info.bmHeight;
    CClientDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    // A bitmap can be selected into only one context at a time. The old one is put back before
    // `memory` goes away and before the clipboard is closed.
    const HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
    result.corner = memory.GetPixel(1, 1);
    result.centre = memory.GetPixel(result.width / 2, result.height / 2);
    ::SelectObject(memory.GetSafeHdc(), old);
  }
  ::CloseClipboard();
  return result;
}

TEST_F(OutputTest, TheWholeViewCopiesAsABitmapOfItsSize) {
  MakeView(300, 200);
  // The box covers the middle pixel (150, 100) and stays away from the corner, so one copy shows
  // both the box's colour and the background.
  AddBox(KcWBox(100, 50, 200, 150), RGB(40, 90, 200));
  m_view->CopyToClipboardAsEnhMetafile();
  const ClipboardBitmap copy = ReadClipboardBitmap();
  EXPECT_EQ(copy.width, 300);
  EXPECT_EQ(copy.height, 200);
  EXPECT_EQ(copy.corner, m_view->GetCanvasBkColor());
  EXPECT_EQ(copy.centre, RGB(40, 90, 200));
}

TEST_F(OutputTest, OneGlyphCopiesAsItsBoxAndAnEmptyListAsTheWholeView) {
  MakeView(300, 200);
  // Screen box (10, 10) - (50, 30).
  TestBox* box = AddBox(KcWBox(10, 170, 50, 190));
  TRefPtrList<KcGlyph> list;
  list.AddTail(box);
  m_view->CopySelectionToClipboardAsEnhMetafile(&list, nullptr, true);
  ClipboardBitmap copy = ReadClipboardBitmap();
  // The box is 40 x 20 screen pixels; the copy is one pixel more across and two more down.
  EXPECT_EQ(copy.width, 41);
  EXPECT_EQ(copy.height, 22);

  TRefPtrList<KcGlyph> empty;
  // With nothing in the list the copy falls back to the full 300 x 200 view and replaces the
  // smaller bitmap on the clipboard.
  m_view->CopySelectionToClipboardAsEnhMetafile(&empty, nullptr, true);
  copy = ReadClipboardBitmap();
  EXPECT_EQ(copy.width, 300);
  EXPECT_EQ(copy.height, 200);
}

TEST_F(OutputTest, ACopyThatTheClipboardRefusesAnswersFalse) {
  MakeView(120, 80);
  winext_test::HolderProcess holder("bare");
  // Waits until the other process reports the clipboard open. Without this the copy could get
  // there first and succeed.
  ASSERT_EQ(holder.ReadLine(), "open");
  KcEnhancedViewToClipBoard copy(m_view, true, nullptr);
  EXPECT_FALSE(copy.Copy());
  holder.LetGo();
  EXPECT_EQ(holder.ReadLine(), "closed");
  // The same object is used again after its refusal: a failed Copy must not spoil a later one. The
  // "closed" line read above makes sure that the clipboard is free by now.
  EXPECT_TRUE(copy.Copy());
}

TEST_F(OutputTest, TheViewsMetafileIsDescribedView) {
  MakeView(300, 200);
  KcEnhancedViewToClipBoard copy(m_view, true, nullptr);
  // The caller owns the metafile that comes back, so the test deletes it at the end.
  const HENHMETAFILE metafile = copy.ViewToEnhancedMetafile();
  ASSERT_NE(metafile, nullptr);
  char description[32] = {};
  ::GetEnhMetaFileDescription(metafile, sizeof description, description);
  EXPECT_STREQ(description, "View");
  ::DeleteEnhMetaFile(metafile);
}

// ---------------------------------------------------------------- launching

class RecordingOpener : public korvane::ShellOpener {
 public:
  // Opens nothing. The target is recorded even when `result` is false, so an empty list proves
  // that the view never got as far as the opener.
  bool Open(const std::string& target, const std::string&) override {
    opened.push_back(target);
    return result;
  }
  std::vector<std::string> opened;
  bool result = true;
};

class Launching : public OutputTest {
 protected:
  void SetUp() override {
    MakeView(200, 100);
    // The opener is set for the whole process and m_opener dies with the fixture, so the previous
    // one is kept and put back in TearDown.
    m_previous = korvane::SetShellOpener(&m_opener);
    // The process id keeps test processes running side by side from seeing each other's marker.
    // One left under the same id is removed next.
    m_marker = std::filesystem::path(std::getenv("TMP")) / ("launched-" + std::to_string(getpid()));
    std::filesystem::remove(m_marker);
  }
  void TearDown() override { korvane::SetShellOpener(m_previous); }

  RecordingOpener m_opener;
  korvane::ShellOpener* m_previous = nullptr;
  std::filesystem::path m_marker;
};

TEST_F(Launching, AConfirmedCommandRunsAndADeclinedOneDoesNot) {
  // touch creates the marker, so the file's existence shows whether the command ran.
  const CString command = CString("/usr/bin/touch ") + m_marker.c_str();
  CString error;
  // The test view answers the question from this flag and keeps its text in `questions`, so no box
  // appears.
  m_view->confirm = false;
  EXPECT_FALSE(m_view->LaunchApp(command, true, error));
  EXPECT_FALSE(std::filesystem::exists(m_marker));
  ASSERT_EQ(m_view->questions.size(), 1u);
  EXPECT_NE(m_view->questions[0].Find(command), -1);

  m_view->confirm = true;
  EXPECT_TRUE(m_view->LaunchApp(command, true, error));
  // Looked for at once, with no waiting: this holds only if the program has done its work by the
  // time LaunchApp returns.
  EXPECT_TRUE(std::filesystem::exists(m_marker));
  std::filesystem::remove(m_marker);
}

TEST_F(Launching, TheUserIsAskedThroughAMessageBox) {
  class No : public korvane::ModalResponder {
   public:
    std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDNO; }
  } no;
  korvane::ScopedModalResponder scope(no);
  korvane::MessageBoxRecorder recorder;
  // Makes the test view ask through a real message box, which the responder above answers with
  // IDNO, rather than from its `confirm` flag.
  m_view->askUser = true;
  CString error;
  EXPECT_FALSE(m_view->ShellExc("/tmp/report.txt", "open", error));
  EXPECT_TRUE(m_opener.opened.empty());
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_NE(recorder.Boxes()[0].text.find("/tmp/report.txt"), std::string::npos);
}

TEST_F(Launching, FailuresGiveTheFailedToLaunchText) {
  CString error;
  EXPECT_FALSE(m_view->LaunchApp("/no/such/program --flag", false, error));
  EXPECT_EQ(error, CString("Failed to launch /no/such/program --flag"));

  EXPECT_FALSE(m_view->ShellExc("report.txt", "print", error));
  // The verb stands before the target in the text. For LaunchApp above, the whole command line
  // with its arguments follows the prefix.
  EXPECT_EQ(error, CString("Failed to launch print report.txt"));
  // The "print" request fails although the opener would have answered true: it is turned down
  // before the opener is called.
  EXPECT_TRUE(m_opener.opened.empty());

  // Now the opener itself fails, and the text has the same form as for a verb that never reaches
  // it.
  m_opener.result = false;
  EXPECT_FALSE(m_view->ShellExc("report.txt", "open", error));
  EXPECT_EQ(error, CString("Failed to launch open report.txt"));

  m_opener.result = true;
  EXPECT_TRUE(m_view->ShellExc("report.txt", "open", error));
  EXPECT_EQ(m_opener.opened.back(), "report.txt");
}

}  // namespace
