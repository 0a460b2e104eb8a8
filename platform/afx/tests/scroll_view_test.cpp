// A scroll view of a document 5,000 by 5,000 tenths of a millimetre
// (MM_LOMETRIC): it scrolls by line, page and thumb, keeps its position
// inside the document as the window changes size, fills what lies beyond the
// document, prints the document across pages, and shows a whole document
// scaled to fit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/docview/scroll_view.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr COLORREF kPaper = RGB(255, 255, 240);
constexpr COLORREF kMark = RGB(200, 0, 0);
constexpr COLORREF kOutside = RGB(0, 0, 160);

// Draws the document: paper over its whole size and a mark of 100 by 100
// at (1000, -1000). While printing it notes the part of each page drawn.
class LargeView : public CScrollView {
  DECLARE_DYNCREATE(LargeView)
 public:
  std::vector<CRect> m_printedParts;

  void OnInitialUpdate() override {
    CScrollView::OnInitialUpdate();
    SetScrollSizes(MM_LOMETRIC, CSize(5000, 5000));
  }
  void OnDraw(CDC* pDC) override {
    CBrush paper(kPaper);
    CBrush mark(kMark);
    CRect whole(0, 0, 5000, -5000);
    pDC->FillRect(&whole, &paper);
    CRect square(1000, -1000, 1100, -1100);
    pDC->FillRect(&square, &mark);
    if (pDC->IsPrinting()) {
      CRect part;
      pDC->GetClipBox(&part);
      m_printedParts.push_back(part);
    }
  }
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }
};
IMPLEMENT_DYNCREATE(LargeView, CScrollView)

class ScrollView : public ::testing::Test {
 protected:
  void SetUp() override {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(LargeView);
    ASSERT_TRUE(m_frame->Create(nullptr, "scroll", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 320),
                                nullptr, nullptr, 0, &context));
    m_view = static_cast<LargeView*>(m_frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(m_view, nullptr);
    m_frame->SetActiveView(m_view);
    m_frame->InitialUpdateFrame(nullptr, TRUE);
  }
  void TearDown() override {
    if (m_frame->GetSafeHwnd() != nullptr) m_frame->DestroyWindow();
  }

  // The pixel of the view's client area, as the screen shows it.
  COLORREF Pixel(int x, int y) {
    m_view->UpdateWindow();
    CClientDC dc(m_view);
    return dc.GetPixel(x, y);
  }

  // KORVANE_KEEP_PNG names a folder to keep the pictures in for a look.
  std::string Pictures() const {
    const char* keep = std::getenv("KORVANE_KEEP_PNG");
    return keep != nullptr ? std::string(keep) : m_folder.Path();
  }

  korvane::test::ScopedTestFolder m_folder;
  CWinApp m_app{"scroll view"};
  CFrameWnd* m_frame = new CFrameWnd;  // deletes itself with its window
  LargeView* m_view = nullptr;
};

TEST_F(ScrollView, ScrollsByLinePageAndThumbInsideTheDocument) {
  int mode = 0;
  CSize total, page, line;
  m_view->GetDeviceScrollSizes(mode, total, page, line);
  EXPECT_EQ(mode, MM_LOMETRIC);
  // 500 mm at 96 pixels an inch; a page a tenth of it, a line a tenth of that.
  EXPECT_EQ(total, CSize(1890, 1890));
  EXPECT_EQ(page, CSize(189, 189));
  EXPECT_EQ(line, CSize(18, 18));
  EXPECT_EQ(m_view->GetTotalSize(), CSize(5000, 5000));
  EXPECT_NE(m_view->GetStyle() & WS_VSCROLL, 0u);
  EXPECT_NE(m_view->GetStyle() & WS_HSCROLL, 0u);

  m_view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(m_view->GetDeviceScrollPosition(), CPoint(0, 18));
  m_view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(m_view->GetDeviceScrollPosition(), CPoint(0, 207));
  m_view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 700));
  EXPECT_EQ(m_view->GetDeviceScrollPosition(), CPoint(700, 207));
  // Logical positions: y grows upwards in tenths of a millimetre.
  const CPoint logical = m_view->GetScrollPosition();
  EXPECT_NEAR(logical.x, 1852, 1);
  EXPECT_NEAR(logical.y, -548, 1);

  // The mark at (1000, -1000) lies at device (378, 378) of the document.
  m_view->ScrollToPosition(CPoint(1000, -1000));
  EXPECT_EQ(m_view->GetDeviceScrollPosition(), CPoint(378, 378));
  EXPECT_EQ(Pixel(5, 5), kMark);
  EXPECT_EQ(Pixel(60, 60), kPaper);

  // No further than the end; the position stays there as the window grows.
  m_view->SendMessage(WM_VSCROLL, SB_BOTTOM);
  CRect client;
  m_view->GetClientRect(&client);
  EXPECT_EQ(m_view->GetDeviceScrollPosition().y, 1890 - client.Height());
  m_view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(m_view->GetDeviceScrollPosition().y, 1890 - client.Height());
  m_frame->MoveWindow(0, 0, 420, 720);
  m_view->GetClientRect(&client);
  EXPECT_EQ(m_view->GetDeviceScrollPosition().y, 1890 - client.Height());
  m_view->SendMessage(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(m_view->GetDeviceScrollPosition().y, 0);
}

TEST_F(ScrollView, FillsWhatLiesBeyondTheDocumentAndDropsItsBars) {
  // 200 by 150 mm: 756 by 567 pixels, smaller than the window.
  m_view->SetScrollSizes(MM_LOMETRIC, CSize(2000, 1500));
  m_frame->MoveWindow(0, 0, 900, 700);
  EXPECT_EQ(m_view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u) << "the whole document shows";
  EXPECT_EQ(m_view->GetDeviceScrollPosition(), CPoint(0, 0));
  m_view->UpdateWindow();
  {
    CClientDC dc(m_view);
    m_view->OnPrepareDC(&dc);
    CBrush outside(kOutside);
    m_view->FillOutsideRect(&dc, &outside);
  }
  EXPECT_EQ(Pixel(750, 100), kPaper);
  EXPECT_EQ(Pixel(760, 100), kOutside);
  EXPECT_EQ(Pixel(100, 570), kOutside);
  EXPECT_EQ(Pixel(100, 560), kPaper);
  EXPECT_TRUE(korvane::SaveWindowAsPng(m_frame->m_hWnd, (Pictures() + "/outside.png").c_str()));
}

// The pages of a PDF file.
int PdfPages(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int count = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++count;
  return count;
}

TEST_F(ScrollView, PrintsTheDocumentAcrossPages) {
  m_view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
  std::vector<std::string> pdfs;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
    if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
  ASSERT_EQ(pdfs.size(), 1u);
  const int pages = PdfPages(pdfs[0]);
  ASSERT_EQ(static_cast<size_t>(pages), m_view->m_printedParts.size());
  // 500 mm does not fit one page either way: pages left to right, then down,
  // whatever the scroll position on the screen.
  ASSERT_GE(pages, 4);
  // The parts' corners, as the clip box gives them (y up: bottom below 0).
  const CRect& first = m_view->m_printedParts.front();
  const CRect& last = m_view->m_printedParts.back();
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(std::max(first.top, first.bottom), 0);
  EXPECT_GE(last.right, 5000);
  EXPECT_LE(std::min(last.top, last.bottom), -5000);
  for (size_t i = 1; i < m_view->m_printedParts.size(); ++i)
    EXPECT_NE(m_view->m_printedParts[i], m_view->m_printedParts[i - 1]) << "page " << i + 1;
}

TEST_F(ScrollView, AViewScaledToFitShowsTheWholeDocument) {
  m_view->SetScaleToFitSize(CSize(200, 100));
  EXPECT_EQ(m_view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
  EXPECT_FALSE(m_view->OnScrollBy(CSize(0, 10)));
  CRect client;
  m_view->GetClientRect(&client);
  CClientDC dc(m_view);
  m_view->OnPrepareDC(&dc);
  CPoint corner(200, 100);
  dc.LPtoDP(&corner);
  EXPECT_EQ(corner, CPoint(client.right, client.bottom));
}

}  // namespace
