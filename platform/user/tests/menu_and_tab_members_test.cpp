// Members the views, frames and bars rely on: TrackPopupMenuEx keeps its
// menu clear of the rectangle it is given, DrawMenuBar shows a changed bar
// at once, and an owner-drawn tab control asks its parent to draw each tab.
#include <string>
#include <vector>

#include "platform/user/range_controls.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

// Opens real windows and checks where popups stand, when a changed menu bar lays itself out again,
// and what an owner-drawn tab control sends its parent. The popup test installs a responder that
// is asked while the popup is open: it walks the top-level windows from the top of the z-order,
// stores the rectangle of the first visible one of class #32768, and answers with the first item's
// ID so that the tracking call returns. The other two tests compare rectangles read back through
// the API, and the tab test also samples a pixel.
class ChooseFirst : public ModalResponder {
 public:
  std::vector<RECT> shown;
  std::optional<UINT> AnswerPopupMenu(const PopupMenuQuery& query) override {
    // Where the popup stands while it is asked.
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
      char name[16] = {};
      GetClassNameA(top, name, sizeof name);
      RECT rect;
      if (std::string(name) == "#32768" && IsWindowVisible(top) && GetWindowRect(top, &rect)) {
        shown.push_back(rect);
        break;
      }
    }
    return GetMenuItemID(query.menu, 0);
  }
};

using MenuAndTabMembers = UserTest;

TEST_F(MenuAndTabMembers, TrackPopupMenuExKeepsClearOfTheExcludedRectangle) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 440, 300});
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 51, "&Move Here");
  AppendMenuA(menu, MF_STRING, 52, "&Copy Here");
  ChooseFirst responder;
  ScopedModalResponder scope(responder);
  const struct {
    const char* what;
    UINT flags;
    bool exclude;
  } cases[] = {{"plain", 0, false}, {"beside", 0, true}, {"below", TPM_VERTICAL, true}};
  // The requested point, 100,100, lies inside this rectangle, so a popup placed plainly must
  // overlap it, while the other two cases pass only if the popup is moved.
  const RECT excluded{90, 90, 200, 160};
  for (const auto& c : cases) {
    TPMPARAMS params{sizeof(TPMPARAMS), excluded};
    // Each case must find its own rectangle at index 0.
    responder.shown.clear();
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | c.flags, 100, 100, owner,
                               c.exclude ? &params : nullptr),
              51)
        << c.what;
    ASSERT_EQ(responder.shown.size(), 1u) << c.what;
    const RECT& popup = responder.shown[0];
    RECT overlap;
    // IntersectRect returns zero for rectangles that only share an edge, so a popup whose left is
    // exactly 200 counts as clear.
    EXPECT_EQ(IntersectRect(&overlap, &popup, &excluded) != FALSE, !c.exclude) << c.what;
    // Without TPM_VERTICAL the popup gives way sideways, to x = 200; with it the popup keeps its
    // column and drops to y = 160.
    if (c.exclude && c.flags == 0) {
      EXPECT_EQ(popup.left, excluded.right) << c.what;
    }
    if (c.flags == TPM_VERTICAL) {
      EXPECT_EQ(popup.top, excluded.bottom) << c.what;
    }
  }
  EXPECT_FALSE(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, nullptr, nullptr));
  DestroyMenu(menu);
}

TEST_F(MenuAndTabMembers, DrawMenuBarShowsAChangedBarAtOnce) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 440, 300}, nullptr, 0, "Frame");
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 61, "&File");
  ASSERT_TRUE(SetMenu(frame, bar));
  Pump();
  RECT before;
  GetClientRect(frame, &before);
  // Enough items to wrap the bar into a second row.
  for (int i = 0; i < 14; ++i) AppendMenuA(bar, MF_STRING, static_cast<UINT>(70 + i), "&Workbook");
  // Appending items changes the menu but not the frame's layout, so the client area is still the
  // one measured for a single row.
  RECT unchanged;
  GetClientRect(frame, &unchanged);
  EXPECT_EQ(unchanged.bottom, before.bottom) << "not before DrawMenuBar";
  ASSERT_TRUE(DrawMenuBar(frame));
  RECT after;
  GetClientRect(frame, &after);
  // Client coordinates start at 0, so the loss in bottom is the height the extra rows took.
  EXPECT_GE(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU)) << "more rows";
  RECT last;
  // "&File" and fourteen appended items make fifteen, so the last position is 14.
  ASSERT_TRUE(GetMenuItemRect(frame, bar, 14, &last));
  RECT first;
  GetMenuItemRect(frame, bar, 0, &first);
  EXPECT_GT(last.top, first.top);
  Pump();
  SaveWindowAsPng(frame, PicturePath("menu_bar_wrapped.png").c_str());
  EXPECT_FALSE(DrawMenuBar(nullptr));
}

TEST_F(MenuAndTabMembers, AnOwnerDrawnTabControlAsksItsParentForEachTab) {
  std::vector<DRAWITEMSTRUCT> drawn;
  HandleNext([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_DRAWITEM) return std::nullopt;
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // The structure is copied because the pointer in lParam is good only while the message is
    // handled; the copy's hDC must not be used later.
    drawn.push_back(*draw);
    // The owner's own look: the chosen tab dark, the others light.
    HBRUSH brush = CreateSolidBrush((draw->itemState & ODS_SELECTED) != 0 ? RGB(0, 0, 128) : RGB(200, 220, 255));
    FillRect(draw->hDC, &draw->rcItem, brush);
    DeleteObject(brush);
    return TRUE;
  });
  HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 340, 200});
  HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, 10, 10, 260, 120,
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(90)), nullptr, nullptr);
  ASSERT_NE(tabs, nullptr);
  const char* names[] = {"Scene", "Query", "Objects"};
  for (int i = 0; i < 3; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(names[i]);
    // Distinct values tie each WM_DRAWITEM to its tab: tab 2 must bring itemData 502.
    item.lParam = 500 + i;
    SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
  // Drops whatever was drawn during creation and selection, so that the repaint forced by
  // UpdateWindow accounts for exactly three entries, one per tab.
  drawn.clear();
  UpdateWindow(tabs);
  ASSERT_EQ(drawn.size(), 3u);
  for (const DRAWITEMSTRUCT& draw : drawn) {
    EXPECT_EQ(draw.CtlType, static_cast<UINT>(ODT_TAB));
    EXPECT_EQ(draw.CtlID, 90u);
    EXPECT_EQ(draw.hwndItem, tabs);
    EXPECT_EQ(draw.itemData, 500u + draw.itemID);
    EXPECT_EQ((draw.itemState & ODS_SELECTED) != 0, draw.itemID == 1) << draw.itemID;
    // Each tab's own rectangle; the chosen one stands out a little around it.
    RECT rect;
    SendMessageA(tabs, TCM_GETITEMRECT, draw.itemID, reinterpret_cast<LPARAM>(&rect));
    // The selected tab may be wider than its item rectangle, so only containment is checked for
    // it; the others must match exactly.
    if (draw.itemID == 1) {
      EXPECT_LE(draw.rcItem.left, rect.left);
      EXPECT_GE(draw.rcItem.right, rect.right);
    } else {
      EXPECT_EQ(draw.rcItem.left, rect.left) << draw.itemID;
      EXPECT_EQ(draw.rcItem.right, rect.right) << draw.itemID;
    }
  }
  RECT chosen;
  SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&chosen));
  // The centre of the chosen tab has the parent's dark brush, which shows that the parent's
  // drawing reached the window and was not painted over.
  EXPECT_EQ(PixelOfWindow(tabs, (chosen.left + chosen.right) / 2, (chosen.top + chosen.bottom) / 2),
            RGB(0, 0, 128));
  SaveWindowAsPng(parent, PicturePath("owner_drawn_tabs.png").c_str());
}

}  // namespace KORVANE_FILE_NAMESPACE
}  // namespace korvane::user::test
