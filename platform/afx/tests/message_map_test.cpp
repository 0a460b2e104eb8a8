// Message maps: which handler each message reaches, with which arguments,
// and what the sender gets back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/window_library.h"
#include "platform/kernel/crt_format.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::CrtFormat;

// The system picks the number for the name at run time, so it cannot be a case label or a
// constexpr. The static keeps the first answer for later calls.
UINT RegisteredPing() {
  static const UINT message = ::RegisterWindowMessageA("Korvane.AfxTest.Ping");
  return message;
}
const UINT kPingMessage = RegisteredPing();

constexpr COLORREF kPaintColour = RGB(10, 200, 30);

// Reduces a window argument to a word that is the same in every run, which a pointer is not. Null
// is tested first. "self" means the handle in the message came back as the very object that
// receives it, not as another wrapper of the same handle.
std::string Window(const CWnd* pWnd, const CWnd* pSelf) {
  return pWnd == nullptr ? "null" : pWnd == pSelf ? "self" : "other";
}

std::string Point(CPoint point) { return CrtFormat("(%d,%d)", point.x, point.y); }

// Records each handler call with its decoded arguments.
class MessageRecorder : public CWnd {
 public:
  // In order of arrival. Creating and showing a window send messages too, so the tests clear this
  // before the calls they want to check.
  std::vector<std::string> calls;
  // A stock brush belongs to the system and needs no deleting.
  HBRUSH m_hControlBrush = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    calls.push_back(CrtFormat("OnSize %u %d %d", nType, cx, cy));
  }
  afx_msg void OnMove(int x, int y) { calls.push_back(CrtFormat("OnMove %d %d", x, y)); }
  afx_msg void OnMouseMove(UINT nFlags, CPoint point) {
    calls.push_back(CrtFormat("OnMouseMove %u ", nFlags) + Point(point));
  }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    calls.push_back(CrtFormat("OnLButtonDown %u ", nFlags) + Point(point));
  }
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point) {
    calls.push_back(CrtFormat("OnRButtonDblClk %u ", nFlags) + Point(point));
  }
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point) {
    calls.push_back(CrtFormat("OnMButtonUp %u ", nFlags) + Point(point));
  }
  // The wheel's wParam holds the keys in its low word and a signed distance in its high word:
  // MK_CONTROL with -240 must arrive as 8 and -240, not as 65296.
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    calls.push_back(CrtFormat("OnMouseWheel %u %d ", nFlags, zDelta) + Point(pt));
    return TRUE;
  }
  // The low word of lParam is the repeat count and the high word the flags, so 3 with KF_REPEAT |
  // 0x4B reads as 3 and 0x404b.
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    calls.push_back(CrtFormat("OnKeyDown %u %u %#x", nChar, nRepCnt, nFlags));
  }
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    calls.push_back(CrtFormat("OnChar %c %u %#x", static_cast<char>(nChar), nRepCnt, nFlags));
  }
  afx_msg void OnTimer(UINT_PTR nIDEvent) {
    calls.push_back(CrtFormat("OnTimer %u", static_cast<UINT>(nIDEvent)));
  }
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    calls.push_back(CrtFormat("OnHScroll %u %u ", nSBCode, nPos) + Window(pScrollBar, this));
  }
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    calls.push_back(CrtFormat("OnVScroll %u %u ", nSBCode, nPos) + Window(pScrollBar, this));
  }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    calls.push_back(CrtFormat("OnSetCursor %s %u %#x", Window(pWnd, this), nHitTest, message));
    return TRUE;
  }
  afx_msg void OnSetFocus(CWnd* pOldWnd) { calls.push_back("OnSetFocus " + Window(pOldWnd, this)); }
  afx_msg void OnKillFocus(CWnd* pNewWnd) {
    calls.push_back("OnKillFocus " + Window(pNewWnd, this));
  }
  afx_msg void OnCancelMode() { calls.push_back("OnCancelMode"); }
  afx_msg void OnCaptureChanged(CWnd* pWnd) {
    calls.push_back("OnCaptureChanged " + Window(pWnd, this));
  }
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) {
    calls.push_back("OnContextMenu " + Window(pWnd, this) + " " + Point(pos));
  }
  afx_msg LRESULT OnNcHitTest(CPoint point) {
    calls.push_back("OnNcHitTest " + Point(point));
    return HTCAPTION;
  }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
    calls.push_back(CrtFormat("OnEraseBkgnd %s", pDC != nullptr ? "dc" : "none"));
    return TRUE;
  }
  // One map entry serves the whole family of colour messages, and nCtlColor tells them apart by
  // their distance from WM_CTLCOLORMSGBOX: 1 for an edit control, 6 for a static one. The brush
  // travels back to the sender as the message's result.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    calls.push_back(CrtFormat("OnCtlColor %s %s %u", pDC != nullptr ? "dc" : "none",
                              Window(pWnd, this), nCtlColor));
    return m_hControlBrush;
  }
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) {
    calls.push_back(CrtFormat("OnShowWindow %d %u", bShow, nStatus));
  }
  // Gets both parameters undecoded, and its return value is the sender's answer: 40 + 2 = 42.
  afx_msg LRESULT OnAdd(WPARAM wParam, LPARAM lParam) {
    calls.push_back("OnAdd");
    return static_cast<LRESULT>(wParam) + lParam;
  }
  afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) {
    calls.push_back("OnPing");
    return static_cast<LRESULT>(wParam) * 2;
  }
  // Constructing the paint context begins the paint, which sends WM_ERASEBKGND first if an erase
  // is due; that is why OnEraseBkgnd is recorded ahead of OnPaint. Its destructor ends the paint.
  // Without a paint context the area would stay invalid and WM_PAINT would keep coming.
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    calls.push_back(CrtFormat("OnPaint %d", static_cast<int>(dc.m_ps.rcPaint.right)));
    dc.FillSolidRect(&dc.m_ps.rcPaint, kPaintColour);
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MessageRecorder, CWnd)
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDBLCLK()
ON_WM_MBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SETCURSOR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_CANCELMODE()
ON_WM_CAPTURECHANGED()
ON_WM_CONTEXTMENU()
ON_WM_NCHITTEST()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_SHOWWINDOW()
ON_WM_PAINT()
ON_MESSAGE(WM_APP + 1, OnAdd)
ON_REGISTERED_MESSAGE(kPingMessage, OnPing)
END_MESSAGE_MAP()

// A derived class whose own entry for WM_SIZE wins over its base's; the
// base's other entries still serve it.
class SizeOverride : public MessageRecorder {
 protected:
  // Hides the base's OnSize without overriding it, as neither is virtual. It is reached through
  // this class's own map entry.
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    calls.push_back(CrtFormat("SizeOverride::OnSize %u %d %d", nType, cx, cy));
  }
  DECLARE_MESSAGE_MAP()
};

// The second name is where the search goes on when this map has no entry. Naming CWnd here would
// pass over the recorder's entries, and WM_TIMER would no longer be recorded.
BEGIN_MESSAGE_MAP(SizeOverride, MessageRecorder)
ON_WM_SIZE()
END_MESSAGE_MAP()

struct DispatchCase {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* call;  // what the handler recorded
  // Not compared for the colour messages, whose answer is a brush handle known only at run time;
  // their rows hold 0.
  LRESULT result;    // what SendMessage answered
};

TEST(MessageMaps, EachMessageReachesItsHandlerWithDecodedArguments) {
  MessageRecorder window;
  ASSERT_TRUE(
      window.CreateEx(0, nullptr, "recorder", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr));
  const HWND self = window.m_hWnd;
  // The window's own handle serves as the window argument, so a row expecting "self" checks that
  // the handle is turned back into this object.
  const LPARAM selfParam = reinterpret_cast<LPARAM>(self);
  const WPARAM selfWParam = reinterpret_cast<WPARAM>(self);
  // Coordinates are packed as 16-bit words and must be read back signed: -20 is stored as 0xFFEC
  // and would otherwise read as 65516. Key flags are sums, such as MK_LBUTTON 1 + MK_SHIFT 4 = 5.
  const DispatchCase cases[] = {
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200), "OnSize 2 300 200", 0},
      {WM_MOVE, 0, MAKELPARAM(-20, 15), "OnMove -20 15", 0},
      {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7), "OnMouseMove 5 (-5,7)", 0},
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30), "OnLButtonDown 1 (40,30)", 0},
      {WM_RBUTTONDBLCLK, MK_RBUTTON | MK_CONTROL, MAKELPARAM(1, 2), "OnRButtonDblClk 10 (1,2)", 0},
      {WM_MBUTTONUP, 0, MAKELPARAM(9, 8), "OnMButtonUp 0 (9,8)", 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -240), MAKELPARAM(100, 50),
       "OnMouseWheel 8 -240 (100,50)", TRUE},
      {WM_KEYDOWN, VK_LEFT, MAKELPARAM(3, KF_REPEAT | 0x4B), "OnKeyDown 37 3 0x404b", 0},
      {WM_CHAR, 'k', MAKELPARAM(1, 0x25), "OnChar k 1 0x25", 0},
      {WM_TIMER, 42, 0, "OnTimer 42", 0},
      {WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 777), 0, "OnHScroll 5 777 null", 0},
      {WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0, "OnVScroll 1 0 null", 0},
      {WM_SETCURSOR, selfWParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "OnSetCursor self 1 0x200",
       TRUE},
      {WM_SETFOCUS, 0, 0, "OnSetFocus null", 0},
      {WM_KILLFOCUS, selfWParam, 0, "OnKillFocus self", 0},
      {WM_CANCELMODE, 0, 0, "OnCancelMode", 0},
      {WM_CAPTURECHANGED, 0, selfParam, "OnCaptureChanged self", 0},
      {WM_CONTEXTMENU, selfWParam, MAKELPARAM(-1, -1), "OnContextMenu self (-1,-1)", 0},
      {WM_NCHITTEST, 0, MAKELPARAM(12, 34), "OnNcHitTest (12,34)", HTCAPTION},
      {WM_CTLCOLORSTATIC, 0, selfParam, "OnCtlColor none self 6", 0},
      {WM_CTLCOLOREDIT, 0, selfParam, "OnCtlColor none self 1", 0},
      {WM_APP + 1, 40, 2, "OnAdd", 42},
      {kPingMessage, 21, 0, "OnPing", 42},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.call);
    window.calls.clear();
    // Sending to a window of the same thread runs the handler before returning, so the record is
    // complete here.
    const LRESULT result = window.SendMessage(c.message, c.wParam, c.lParam);
    // Exactly one, so a message that is handled twice fails as well. The assertion also keeps
    // calls[0] from being read when nothing was recorded.
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0], c.call);
    if (c.message >= WM_CTLCOLOREDIT && c.message <= WM_CTLCOLORSTATIC)
      EXPECT_EQ(result, reinterpret_cast<LRESULT>(window.m_hControlBrush));
    else
      EXPECT_EQ(result, c.result);
  }
  // A message without an entry gets the default handling.
  window.calls.clear();
  // Both setting the text and asking for its length go through the default handling, so the length
  // is right and the record stays empty.
  window.SetWindowText("four");
  EXPECT_EQ(window.SendMessage(WM_GETTEXTLENGTH), 4);
  EXPECT_TRUE(window.calls.empty());
  window.DestroyWindow();
}

TEST(MessageMaps, APaintHandlerDrawsThroughItsPaintContext) {
  MessageRecorder window;
  ASSERT_TRUE(
      window.CreateEx(0, nullptr, "painted", WS_OVERLAPPED, 0, 0, 40, 30, nullptr, nullptr));
  CRect client;
  window.GetClientRect(&client);
  window.ShowWindow(SW_SHOW);
  window.calls.clear();
  // Marks the whole client area, background included, so the paint rectangle's right side equals
  // the client's. UpdateWindow then has it painted at once instead of waiting for a message loop.
  window.Invalidate();
  window.UpdateWindow();
  EXPECT_EQ(window.calls,
            (std::vector<std::string>{"OnEraseBkgnd dc", CrtFormat("OnPaint %d", client.right)}));
  CClientDC dc(&window);
  // OnEraseBkgnd draws nothing and answers TRUE, so this colour can only come from the fill in
  // OnPaint.
  EXPECT_EQ(dc.GetPixel(client.right / 2, client.bottom / 2), kPaintColour);
  window.calls.clear();
  window.UpdateWindow();  // nothing left to paint
  EXPECT_TRUE(window.calls.empty());
  window.DestroyWindow();
}

TEST(MessageMaps, ADerivedEntryWinsAndBaseEntriesStillServe) {
  SizeOverride window;
  ASSERT_TRUE(
      window.CreateEx(0, nullptr, "derived", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
  window.calls.clear();
  window.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(7, 9));
  window.SendMessage(WM_TIMER, 3, 0);
  // WM_SIZE appears once, so the base's handler does not run after the derived one. WM_TIMER has
  // no entry in the derived map and is found in the base's.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"SizeOverride::OnSize 0 7 9", "OnTimer 3"}));
  window.DestroyWindow();
}

}  // namespace
