// The header, the list view and the tree view.
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {


// A parent that records the WM_NOTIFY codes it gets and answers some.
class ListControlsTest : public UserTest {
 protected:
  // The base SetUp must run before Make is used. The handler notes a code before it asks onNotify,
  // so codes is complete even when a test refuses the change. Without onNotify the answer is 0,
  // which lets a control go ahead.
  void SetUp() override {
    UserTest::SetUp();
    parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 560, 440});
    Handle(parent, [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (message != WM_NOTIFY) return std::nullopt;
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      codes.push_back(header->code);
      if (onNotify) return onNotify(header);
      return 0;
    });
  }
  void TearDown() override {
    // Tests store lambdas that refer to their own local variables, and those are gone when
    // TearDown runs. Controls may still notify their parent while the base destroys the windows,
    // so onNotify must be emptied first.
    onNotify = nullptr;
    UserTest::TearDown();
  }
  // The rectangle holds edges while CreateWindowExA wants a width and a height, hence the
  // subtractions. A failure is reported with EXPECT because ASSERT cannot be used in a function
  // that returns a value.
  HWND Child(const char* className, DWORD style, RECT r = {10, 10, 410, 310}) {
    HWND hwnd = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  // Keeps the recorded order and any repeats, so a test can check a sequence and ignore the
  // notifications it does not care about.
  std::vector<UINT> CodesOf(std::initializer_list<UINT> only) const {
    std::vector<UINT> found;
    for (UINT code : codes) {
      for (UINT wanted : only) {
        if (code == wanted) found.push_back(code);
      }
    }
    return found;
  }

  HWND parent = nullptr;
  // Grows through the whole test, so a test clears it before the step whose notifications it wants
  // to compare.
  std::vector<UINT> codes;
  // May be empty. Its result goes back to the control as the answer to WM_NOTIFY; for the codes
  // that announce a change, TRUE refuses it.
  std::function<LRESULT(NMHDR*)> onNotify;
};

// ----------------------------------------------------------------- header

TEST_F(ListControlsTest, HeaderHitTestsAndDividerDrags) {
  HWND header = Child(WC_HEADER, HDS_BUTTONS, {0, 0, 400, 24});
  const struct {
    const char* text;
    int width;
  } columns[] = {{"Name", 100}, {"Size", 60}, {"Kind", 80}};
  // The widths put the column edges at 100, 160 and 240, and the hit points and drags below rely
  // on that. The casts are needed because the structure's text pointer is not const, even when the
  // text is only read.
  for (int i = 0; i < 3; ++i) {
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<char*>(columns[i].text);
    item.cxy = columns[i].width;
    item.fmt = HDF_STRING | (i == 1 ? HDF_RIGHT : HDF_LEFT);
    EXPECT_EQ(SendMessageA(header, HDM_INSERTITEM, static_cast<WPARAM>(i), Addr(&item)), i);
  }
  RECT rect{};
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 1, Addr(&rect)));
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.right, 160);

  // A divider can be grabbed from both sides of its edge: 99 and 102 both belong to the one at
  // 100, which counts as part of column 0. At 300 the point is on the header but past the last
  // column, and 410 is outside the control, which is 400 wide.
  const struct {
    POINT pt;
    UINT flags;
    int item;
  } hits[] = {
      {{50, 10}, HHT_ONHEADER, 0},   {{99, 10}, HHT_ONDIVIDER, 0}, {{102, 10}, HHT_ONDIVIDER, 0},
      {{130, 10}, HHT_ONHEADER, 1},  {{238, 5}, HHT_ONDIVIDER, 2}, {{300, 10}, HHT_NOWHERE, -1},
      {{50, -3}, HHT_ABOVE, -1},     {{410, 5}, HHT_TORIGHT, -1},
  };
  for (const auto& hit : hits) {
    HDHITTESTINFO info{hit.pt, 0, 0};
    EXPECT_EQ(SendMessageA(header, HDM_HITTEST, 0, Addr(&info)), hit.item) << hit.pt.x << "," << hit.pt.y;
    EXPECT_EQ(info.flags, hit.flags) << hit.pt.x << "," << hit.pt.y;
  }

  // Dragging the first divider 30 pixels right widens the first column.
  SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
  // The move in between brings only HDN_TRACK. The width changes at the release, from 100 to 100 +
  // (130 - 100) = 130, so a single pair of changing and changed notifications follows
  // HDN_ENDTRACK.
  SendMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(115, 10));
  SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(130, 10));
  HDITEMA width{};
  width.mask = HDI_WIDTH;
  SendMessageA(header, HDM_GETITEM, 0, Addr(&width));
  EXPECT_EQ(width.cxy, 130);
  EXPECT_EQ(codes, (std::vector<UINT>{HDN_BEGINTRACK, HDN_TRACK, HDN_ENDTRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED}));

  // A refused change keeps the width; a click and double-clicks are told.
  codes.clear();
  onNotify = [](NMHDR* h) -> LRESULT { return h->code == HDN_ITEMCHANGING ? TRUE : 0; };
  width.cxy = 10;
  EXPECT_FALSE(SendMessageA(header, HDM_SETITEM, 0, Addr(&width)));
  // Reading back overwrites the 10 in width.cxy, so the 130 checked next can only come from the
  // header.
  SendMessageA(header, HDM_GETITEM, 0, Addr(&width));
  EXPECT_EQ(width.cxy, 130);
  onNotify = nullptr;
  codes.clear();
  // With the first column now 130 wide the second runs from 130 to 190, so x 160 is its middle and
  // x 130 the divider before it.
  SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 10));
  SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(160, 10));
  SendMessageA(header, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(130, 10));
  SendMessageA(header, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(160, 10));
  EXPECT_EQ(codes, (std::vector<UINT>{HDN_ITEMCLICK, HDN_DIVIDERDBLCLICK, HDN_ITEMDBLCLICK}));

  // The order of display is the header's own.
  int order[] = {2, 0, 1};
  // The array lists the items from left to right. Item 2 therefore starts at 0, and position 1
  // holds item 0.
  ASSERT_TRUE(SendMessageA(header, HDM_SETORDERARRAY, 3, Addr(order)));
  SendMessageA(header, HDM_GETITEMRECT, 2, Addr(&rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(SendMessageA(header, HDM_ORDERTOINDEX, 1, 0), 0);
  // Item 0 appears twice and item 2 is absent, so this is no order of the three columns and must
  // be refused.
  int bad[] = {0, 0, 1};
  EXPECT_FALSE(SendMessageA(header, HDM_SETORDERARRAY, 3, Addr(bad)));
}

// --------------------------------------------------------------- list view

class ListViewTest : public ListControlsTest {
 protected:
  // The three columns are 100 pixels wide each, so they start at 0, 100 and 200. The hit tests
  // count on this.
  HWND Report(DWORD style = 0) {
    HWND list = Child(WC_LISTVIEW, LVS_REPORT | style);
    const char* titles[] = {"Name", "Rows", "Kind"};
    for (int i = 0; i < 3; ++i) {
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      column.pszText = const_cast<char*>(titles[i]);
      column.cx = 100;
      column.fmt = i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
      EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), Addr(&column)), i);
    }
    return list;
  }
  // The default position lies far beyond any count used here, which makes the control append the
  // item. The result is the index the item really got, and in a sorted list that may differ from
  // the one asked for.
  int Insert(HWND list, const char* text, LPARAM data, int at = 1 << 20) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    item.pszText = const_cast<char*>(text);
    item.lParam = data;
    return static_cast<int>(SendMessageA(list, LVM_INSERTITEM, 0, Addr(&item)));
  }
  // The buffer starts zeroed, so a message that writes nothing reads as an empty string.
  std::string Text(HWND list, int index, int subItem = 0) {
    char buffer[64] = {};
    LVITEMA item{};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXT, static_cast<WPARAM>(index), Addr(&item));
    return buffer;
  }
  // Joins the first-column texts in index order with single spaces, so that one string comparison
  // checks the whole order.
  std::string Texts(HWND list) {
    std::string all;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) all += (i ? " " : "") + Text(list, i);
    return all;
  }
  // The mask says which bits may change and state gives their new values: state 0 with mask
  // LVIS_SELECTED deselects an item and leaves its focus alone. Index -1 stands for all items.
  void SetState(HWND list, int index, UINT state, UINT mask) {
    LVITEMA item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), Addr(&item));
  }
};

// The third argument is the value sent with the sort message: 1 gives ascending order and -1 turns
// it round. Comparing instead of subtracting cannot overflow.
int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM direction) {
  return static_cast<int>(direction) * (a < b ? -1 : a > b ? 1 : 0);
}
// The data in the sort test run from 11 to 15, which all give 1 after the division, so all pairs
// compare as equal.
int CALLBACK ByDataTens(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a / 10 - b / 10); }
// A comparison function is given two items and one value but no window, so ByTextOfIndex finds its
// list here. It must be set before LVM_SORTITEMSEX is sent.
HWND g_sortedList = nullptr;
// Here a and b are item indexes and not item data, as LVM_SORTITEMSEX passes them. The function
// sends messages to the list while that list is being sorted, so the control must keep answering
// by the old indexes until the sort is finished.
int CALLBACK ByTextOfIndex(LPARAM a, LPARAM b, LPARAM) {
  char x[32] = {}, y[32] = {};
  LVITEMA item{};
  item.cchTextMax = 32;
  item.pszText = x;
  SendMessageA(g_sortedList, LVM_GETITEMTEXT, static_cast<WPARAM>(a), Addr(&item));
  item.pszText = y;
  SendMessageA(g_sortedList, LVM_GETITEMTEXT, static_cast<WPARAM>(b), Addr(&item));
  return std::string(x).compare(y);
}

TEST_F(ListViewTest, SortsByTheParentsComparison) {
  HWND list = Report();
  // The rows run on one list, and each starts from the order the one before has left. The row with
  // equal keys expects "e d c b a" because the descending sort came just before it.
  const struct {
    PFNLVCOMPARE compare;
    UINT message;
    LPARAM data;
    const char* order;
  } cases[] = {
      {ByData, LVM_SORTITEMS, 1, "a b c d e"},          // ascending by data
      {ByData, LVM_SORTITEMS, -1, "e d c b a"},         // descending
      {ByDataTens, LVM_SORTITEMS, 0, "e d c b a"},      // equal keys keep their order
      {ByTextOfIndex, LVM_SORTITEMSEX, 0, "a b c d e"}, // by index, the list read during the sort
  };
  const char* texts[] = {"c", "a", "e", "b", "d"};
  const LPARAM data[] = {13, 11, 15, 12, 14};
  for (int i = 0; i < 5; ++i) Insert(list, texts[i], data[i]);
  g_sortedList = list;
  SetState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // "e"
  for (const auto& c : cases) {
    // The value for the comparison travels in wParam and the function itself in lParam.
    ASSERT_TRUE(SendMessageA(list, c.message, static_cast<WPARAM>(c.data), reinterpret_cast<LPARAM>(c.compare)));
    EXPECT_EQ(Texts(list), c.order) << c.order;
    // States travel with their items.
    const int selected = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // The selection was put on "e" at index 2 before the first sort. Its index changes with the
    // order, so the check looks for the selected item and compares its text.
    EXPECT_EQ(Text(list, selected), "e");
  }
  EXPECT_FALSE(SendMessageA(list, LVM_SORTITEMS, 0, 0)) << "no comparison";

  // A sorted list places each insert by its text, ignoring letter case.
  HWND sorted = Child(WC_LISTVIEW, LVS_REPORT | LVS_SORTASCENDING);
  // Each insert asks for position 0, and the sort style overrides that.
  for (const char* text : {"pear", "Apple", "fig", "banana"}) Insert(sorted, text, 0, 0);
  EXPECT_EQ(Texts(sorted), "Apple banana fig pear");
  HWND descending = Child(WC_LISTVIEW, LVS_LIST | LVS_SORTDESCENDING);
  for (const char* text : {"pear", "Apple", "fig"}) Insert(descending, text, 0, 0);
  EXPECT_EQ(Texts(descending), "pear fig Apple");
}

TEST_F(ListViewTest, HitTestsInEachView) {
  HWND list = Report();
  for (int i = 0; i < 30; ++i) {
    const int at = Insert(list, ("Item " + std::to_string(i)).c_str(), i);
    LVITEMA sub{};
    sub.iSubItem = 1;
    std::string rows = std::to_string(i * 10);
    sub.pszText = rows.data();
    SendMessageA(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), Addr(&sub));
  }
  RECT row{};
  // LVM_GETITEMRECT takes the wanted part of the item in the left field and then overwrites the
  // whole rectangle with the answer, so the code must be set again before another call.
  row.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, 2, Addr(&row)));
  const int h = row.bottom - row.top;
  const int top = row.top - 2 * h;  // the first row's top, below the header
  EXPECT_GT(top, 0) << "the header takes the top";
  RECT sub{};
  // For a sub-item rectangle the top field carries the column index and the left field the part;
  // both are replaced by the answer.
  sub.top = 1;
  sub.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageA(list, LVM_GETSUBITEMRECT, 2, Addr(&sub)));
  EXPECT_EQ(sub.left, 100);
  EXPECT_EQ(sub.right, 200);

  // Points inside the rows are built from top and h, so they hold for any font or header height.
  // The last three rows lie outside the client area on purpose and check the flags that tell the
  // direction.
  const struct {
    POINT pt;
    bool subItems;
    int item;
    int subItem;
    UINT flags;
  } cases[] = {
      {{20, top + 1}, false, 0, 0, LVHT_ONITEMLABEL},
      {{20, top + 3 * h + 1}, false, 3, 0, LVHT_ONITEMLABEL},
      {{150, top + 1}, false, -1, 0, LVHT_NOWHERE},       // a sub-item needs full-row selection
      {{150, top + h + 1}, true, 1, 1, LVHT_ONITEMLABEL}, // but a sub-item hit test finds it
      {{250, top + 1}, true, 0, 2, LVHT_ONITEMLABEL},
      {{350, top + 1}, false, -1, 0, LVHT_NOWHERE},       // right of the columns
      {{20, 2}, false, -1, 0, LVHT_NOWHERE},              // on the header
      {{20, -5}, false, -1, 0, LVHT_ABOVE},
      {{20, 400}, false, -1, 0, LVHT_BELOW},
      {{-3, 50}, false, -1, 0, LVHT_TOLEFT},
  };
  for (const auto& c : cases) {
    LVHITTESTINFO info{c.pt, 0, 0, 0};
    const LRESULT found = SendMessageA(list, c.subItems ? LVM_SUBITEMHITTEST : LVM_HITTEST, 0, Addr(&info));
    EXPECT_EQ(found, c.item) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(info.iItem, c.item);
    EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
    if (c.subItems) {
      EXPECT_EQ(info.iSubItem, c.subItem);
    }
  }
  // wParam selects the style bits to change and lParam gives their values. With this style the
  // point at x 150, which found nothing in the table above, must find item 0.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  LVHITTESTINFO full{{150, top + 1}, 0, 0, 0};
  EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, Addr(&full)), 0);

  // Scrolled by five rows, the first row shown is item 5.
  SendMessageA(list, LVM_SCROLL, 0, 5 * h);
  // The distance was given in pixels, five times the row height. The header does not scroll, so
  // the point that hit item 0 before now hits item 5.
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 5);
  LVHITTESTINFO scrolled{{20, top + 1}, 0, 0, 0};
  EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, Addr(&scrolled)), 5);
  // Scrolls back to the top, so that the other views start from there.
  SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE);
  EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0);

  // The icon and list views place the same items in a grid and in columns.
  for (WPARAM view : {static_cast<WPARAM>(LV_VIEW_ICON), static_cast<WPARAM>(LV_VIEW_LIST),
                      static_cast<WPARAM>(LV_VIEW_SMALLICON)}) {
    SendMessageA(list, LVM_SETVIEW, view, 0);
    for (int index : {0, 1, 7}) {
      RECT label{};
      label.left = LVIR_LABEL;
      ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), Addr(&label)));
      // The point is 3 pixels into the label and at half its height, taken from the control's own
      // rectangle. The check therefore does not depend on how a view arranges its items.
      LVHITTESTINFO info{{label.left + 3, (label.top + label.bottom) / 2}, 0, 0, 0};
      EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, Addr(&info)), index) << "view " << view;
      EXPECT_EQ(info.flags, LVHT_ONITEMLABEL) << "view " << view;
    }
    RECT first{}, second{};
    first.left = second.left = LVIR_BOUNDS;
    // The middle of an item's box, where a person clicks, is on the item
    // (in the icon view: between its icon and its label).
    RECT box{};
    box.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, 1, Addr(&box));
    LVHITTESTINFO middle{{(box.left + box.right) / 2, (box.top + box.bottom) / 2}, 0, 0, 0};
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, Addr(&middle)), 1) << "view " << view;
    SendMessageA(list, LVM_GETITEMRECT, 0, Addr(&first));
    SendMessageA(list, LVM_GETITEMRECT, 1, Addr(&second));
    if (view == LV_VIEW_LIST) {
      EXPECT_EQ(second.left, first.left) << "a list runs down its columns";
    } else {
      EXPECT_EQ(second.top, first.top) << "icons run across their rows";
    }
  }
}

TEST_F(ListViewTest, ItemStatesFollowTheSelectionRules) {
  HWND list = Report(LVS_SHOWSELALWAYS);
  for (const char* text : {"a", "b", "c", "d"}) Insert(list, text, 0);
  // Gives one character for each item: F is focused and selected, f focused only, S selected only,
  // and a dot neither.
  auto states = [&] {
    std::string all;
    for (int i = 0; i < 4; ++i) {
      const auto s = static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED | LVIS_FOCUSED));
      all += (s & LVIS_FOCUSED) ? ((s & LVIS_SELECTED) ? 'F' : 'f') : ((s & LVIS_SELECTED) ? 'S' : '.');
    }
    return all;
  };
  // The steps build on each other. After ".F.S", giving item 2 the focus takes it from item 1,
  // which stays selected: ".SfS". Selecting all items gives "SSFS", and clearing the selection
  // leaves the focus alone: "..f.".
  const struct {
    int item;
    UINT state;
    UINT mask;
    const char* after;
  } steps[] = {
      {1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, ".F.."},
      {3, LVIS_SELECTED, LVIS_SELECTED, ".F.S"},                // several may be selected
      {2, LVIS_FOCUSED, LVIS_FOCUSED, ".SfS"},                  // one focus only
      {-1, LVIS_SELECTED, LVIS_SELECTED, "SSFS"},               // -1: every item
      {-1, 0, LVIS_SELECTED, "..f."},
  };
  for (const auto& step : steps) {
    SetState(list, step.item, step.state, step.mask);
    EXPECT_EQ(states(), step.after) << step.item;
  }
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
  // The search steps from the index given and does not return that item itself. Item 3 is the
  // last, so nothing lies below it.
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, 2, LVNI_ABOVE), 1);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, 3, LVNI_BELOW), -1);

  // A single-selection view keeps one; a refused change keeps the old state.
  HWND single = Child(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL, {10, 320, 410, 390});
  for (const char* text : {"a", "b"}) Insert(single, text, 0);
  SetState(single, 0, LVIS_SELECTED, LVIS_SELECTED);
  SetState(single, 1, LVIS_SELECTED, LVIS_SELECTED);
  // Selecting item 1 must have taken the selection from item 0, as LVS_SINGLESEL allows one.
  EXPECT_EQ(SendMessageA(single, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(single, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  onNotify = [](NMHDR* h) -> LRESULT { return h->code == LVN_ITEMCHANGING ? TRUE : 0; };
  // This asks to deselect item 1. The parent answers LVN_ITEMCHANGING with TRUE, so the item must
  // stay selected.
  SetState(single, 1, 0, LVIS_SELECTED);
  EXPECT_EQ(SendMessageA(single, LVM_GETITEMSTATE, 1, LVIS_SELECTED), static_cast<LRESULT>(LVIS_SELECTED));
  onNotify = nullptr;

  // Clicks: plain, with control, with shift from the mark.
  RECT r{};
  r.left = LVIR_LABEL;
  SendMessageA(list, LVM_GETITEMRECT, 0, Addr(&r));
  const int h = r.bottom - r.top;
  // Sends the press and the release straight to the list, with the row counted from the first
  // item's label. The modifier keys go into wParam, so no key has to be held.
  auto click = [&](int item, WPARAM keys) {
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(r.left + 4, r.top + item * h + 2));
    SendMessageA(list, WM_LBUTTONUP, keys, MAKELPARAM(r.left + 4, r.top + item * h + 2));
  };
  click(0, 0);
  EXPECT_EQ(states(), "F...");
  click(2, MK_CONTROL);
  EXPECT_EQ(states(), "S.F.");
  // The control click moved the mark to item 2, so the shift click selects items 2 to 3 and drops
  // item 0. Had the mark stayed on item 0, the result would be "SSSF".
  click(3, MK_SHIFT);
  EXPECT_EQ(states(), "..SF");
  codes.clear();
  click(1, 0);
  EXPECT_EQ(CodesOf({LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}).back(), NM_CLICK);

  // The states of the callback mask are the parent's.
  SendMessageA(list, LVM_SETCALLBACKMASK, LVIS_CUT, 0);
  // For bits in the callback mask the list asks the parent at each query. The handler sets the bit
  // for item 3 alone, so item 2 reads as 0.
  onNotify = [](NMHDR* h) -> LRESULT {
    if (h->code == LVN_GETDISPINFO) {
      auto* info = reinterpret_cast<NMLVDISPINFO*>(h);
      if (info->item.iItem == 3) info->item.state = LVIS_CUT;
    }
    return 0;
  };
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 3, LVIS_CUT), static_cast<LRESULT>(LVIS_CUT));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_CUT), 0);
}

TEST_F(ListViewTest, CallbackTextsAndImagesComeFromTheParent) {
  HWND list = Report();
  // Counts requests by item and column, whether they ask for a text or an image. The count for {1,
  // 0} is therefore checked before the image query below, which would raise it.
  std::map<std::pair<int, int>, int> asked;
  onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code != LVN_GETDISPINFO) return 0;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(h);
    ++asked[{info->item.iItem, info->item.iSubItem}];
    if (info->item.mask & LVIF_TEXT) {
      // The text is written into the buffer the control provides, and its size must be kept to.
      snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "row %d col %d", info->item.iItem,
               info->item.iSubItem);
      if (info->item.iItem == 1) info->item.mask |= LVIF_DI_SETITEM;  // kept: asked once
    }
    if (info->item.mask & LVIF_IMAGE) info->item.iImage = 40 + info->item.iItem;
    return 0;
  };
  for (int i = 0; i < 2; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    // These two are markers and not values: the control keeps them and asks the parent when the
    // text or the image is needed.
    item.pszText = LPSTR_TEXTCALLBACK;
    item.iImage = I_IMAGECALLBACK;
    SendMessageA(list, LVM_INSERTITEM, 0, Addr(&item));
    LVITEMA sub{};
    sub.iSubItem = 2;
    sub.pszText = LPSTR_TEXTCALLBACK;
    SendMessageA(list, LVM_SETITEMTEXT, static_cast<WPARAM>(i), Addr(&sub));
  }
  // Item 1 is read twice on purpose, as the second read must come from the stored text. Column 1
  // was never given a text and reads as empty.
  const struct {
    int item, subItem;
    const char* text;
  } texts[] = {{0, 0, "row 0 col 0"}, {0, 2, "row 0 col 2"}, {1, 0, "row 1 col 0"}, {1, 0, "row 1 col 0"}, {1, 1, ""}};
  for (const auto& t : texts) EXPECT_EQ(Text(list, t.item, t.subItem), t.text);
  EXPECT_EQ((asked[{1, 0}]), 1) << "kept after LVIF_DI_SETITEM";
  LVITEMA image{};
  image.mask = LVIF_IMAGE;
  image.iItem = 1;
  ASSERT_TRUE(SendMessageA(list, LVM_GETITEM, 0, Addr(&image)));
  // The handler answers with 40 plus the item index.
  EXPECT_EQ(image.iImage, 41);
  // Found by text (callback texts included) and by data.
  LVFINDINFOA find{LVFI_STRING, "ROW 1 COL 0", 0, {0, 0}, 0};
  // Starting at -1 includes item 0 in the search. The capitals in the search text show that letter
  // case does not matter.
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEM, static_cast<WPARAM>(-1), Addr(&find)), 1);
  // The search begins after item 0, and item 1 does not start with "row 0". Only LVFI_WRAP brings
  // it round to item 0.
  find = {LVFI_PARTIAL | LVFI_WRAP, "row 0", 0, {0, 0}, 0};
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEM, 0, Addr(&find)), 0);
}

TEST_F(ListViewTest, DeletionsAreToldAndLabelsEditInPlace) {
  HWND list = Report(LVS_EDITLABELS);
  for (const char* text : {"a", "b", "c"}) Insert(list, text, 0);
  codes.clear();
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 0, 0));
  EXPECT_EQ(codes, std::vector<UINT>{LVN_DELETEITEM});
  // Two items are left, "b" at 0 and "c" at 1, and the edits below use these new indexes.
  EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 9, 0));

  // Editing: Enter keeps the text when the parent answers TRUE.
  std::string offered;
  onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code != LVN_ENDLABELEDIT) return 0;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(h);
    // A cancelled edit is told with a null text, so the pointer must be checked before the string
    // is copied.
    offered = info->item.pszText ? info->item.pszText : "(cancelled)";
    return TRUE;
  };
  HWND edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_EDITLABEL, 1, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0)), edit);
  SetWindowTextA(edit, "renamed");
  SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
  // The edit control is destroyed when editing ends, so its handle must not be used again; the
  // next LVM_EDITLABEL gives a new one.
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(offered, "renamed");
  EXPECT_EQ(Text(list, 1), "renamed");
  // Escape cancels.
  edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_EDITLABEL, 0, 0));
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(edit, "lost");
  SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(offered, "(cancelled)");
  // The handler answers TRUE to the cancelled edit too, yet the label stays, as there is no text
  // to take over.
  EXPECT_EQ(Text(list, 0), "b");
  // A parent that refuses to begin keeps the label as it is.
  onNotify = [](NMHDR* h) -> LRESULT { return h->code == LVN_BEGINLABELEDIT ? TRUE : 0; };
  // The refusal comes before an edit control is made, so the message returns a null handle.
  EXPECT_EQ(SendMessageA(list, LVM_EDITLABEL, 0, 0), 0);

  // Deleting all: a parent answering TRUE hears of no single item.
  onNotify = [](NMHDR* h) -> LRESULT { return h->code == LVN_DELETEALLITEMS ? TRUE : 0; };
  codes.clear();
  EXPECT_TRUE(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0));
  // Two items were left, and without the TRUE the parent would also hear LVN_DELETEITEM for each
  // of them.
  EXPECT_EQ(codes, std::vector<UINT>{LVN_DELETEALLITEMS});
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, CustomDrawAsksAtEachStageAndScrollingRepaintsOnlyNewRows) {
  HWND list = Report();
  for (int i = 0; i < 40; ++i) Insert(list, ("Row " + std::to_string(i)).c_str(), i);
  // Paints once before the handler is set, so that stages begins with the full repaint asked for
  // below.
  UpdateWindow(list);
  std::vector<std::pair<DWORD, DWORD_PTR>> stages;
  onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code != NM_CUSTOMDRAW) return 0;
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
    stages.push_back({draw->nmcd.dwDrawStage, draw->nmcd.dwItemSpec});
    // The answer at one stage decides which stages follow. CDDS_PREPAINT asks for item stages and
    // a closing one, row 1 is left undrawn, and row 2 gets a colour and asks for a stage per
    // column. A column's stage is CDDS_ITEMPREPAINT combined with CDDS_SUBITEM, so it falls to the
    // default case.
    switch (draw->nmcd.dwDrawStage) {
      case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
      case CDDS_ITEMPREPAINT:
        if (draw->nmcd.dwItemSpec == 1) return CDRF_SKIPDEFAULT;
        if (draw->nmcd.dwItemSpec == 2) {
          draw->clrTextBk = RGB(255, 200, 0);
          return CDRF_NOTIFYSUBITEMDRAW;
        }
        return CDRF_DODEFAULT;
      default: return CDRF_DODEFAULT;
    }
  };
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  ASSERT_GE(stages.size(), 4u);
  EXPECT_EQ(stages.front().first, CDDS_PREPAINT);
  EXPECT_EQ(stages.back().first, CDDS_POSTPAINT);
  // Index 0 is the opening stage, so the first row follows at index 1.
  EXPECT_EQ(stages[1], (std::pair<DWORD, DWORD_PTR>{CDDS_ITEMPREPAINT, 0}));
  int subItemStages = 0;
  for (const auto& s : stages) subItemStages += s.first == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) ? 1 : 0;
  EXPECT_EQ(subItemStages, 3) << "each column of row 2";
  // Row 2's first cell takes the parent's colour.
  RECT label{};
  label.left = LVIR_LABEL;
  SendMessageA(list, LVM_GETITEMRECT, 2, Addr(&label));
  // The point is to the right of the short text but inside the column of 100 pixels, so it shows
  // the background.
  EXPECT_EQ(PixelOfWindow(list, label.left + 60, label.top + 2), RGB(255, 200, 0));

  // Scrolling one line repaints the row that comes into view, and only it.
  const int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  // Forgets the full repaint, so that only the stages of the scroll are counted.
  stages.clear();
  SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
  UpdateWindow(list);
  std::vector<DWORD_PTR> painted;
  for (const auto& s : stages) {
    if (s.first == CDDS_ITEMPREPAINT) painted.push_back(s.second);
  }
  ASSERT_FALSE(painted.empty());
  // Two are allowed for a row that was cut off at the bottom edge.
  EXPECT_LE(painted.size(), 2u) << "a full page would be " << page;
  // With a page of 10, say, rows 0 to 9 are in view; one line down it is rows 1 to 10. The index
  // of the new row is therefore the page size itself.
  EXPECT_EQ(painted.front(), static_cast<DWORD_PTR>(page)) << "the row that came into view";
}

// Items that come or change out of sight repaint nothing; one inserted on
// the page repaints its row and those below it; the bars follow the count.
TEST_F(ListViewTest, ItemChangesRepaintOnlyTheRowsTheyMove) {
  HWND list = Report();
  for (int i = 0; i < 40; ++i) Insert(list, ("Row " + std::to_string(i)).c_str(), i);
  UpdateWindow(list);
  // The page size is measured, so that page + 2 and page + 5 lie below the visible rows whatever
  // the row height.
  const int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  RECT row{};
  row.left = LVIR_BOUNDS;
  SendMessageA(list, LVM_GETITEMRECT, 3, Addr(&row));
  RECT client{};
  GetClientRect(list, &client);
  // The rows run in order on one list and leave their changes behind. "late" goes in at page + 5
  // and is pushed to page + 6 when "new" is inserted at 3, which the checks after the loop rely
  // on.
  const struct {
    const char* what;
    std::function<void()> change;
    RECT dirty;  // empty: nothing to repaint
  } cases[] = {
      {"insert below the page", [&] { Insert(list, "late", 99, page + 5); }, {}},
      {"text below the page",
       [&] {
         LVITEMA item{};
         item.pszText = const_cast<char*>("x");
         SendMessageA(list, LVM_SETITEMTEXT, static_cast<WPARAM>(page + 2), Addr(&item));
       },
       {}},
      {"insert on the page", [&] { Insert(list, "new", 98, 3); }, {client.left, row.top, client.right, client.bottom}},
      {"text on the page",
       [&] {
         // The change is in the last column, yet the whole row is expected to be repainted, from
         // the left edge of the client area to the right.
         LVITEMA item{};
         item.iSubItem = 2;
         item.pszText = const_cast<char*>("y");
         SendMessageA(list, LVM_SETITEMTEXT, 3, Addr(&item));
       },
       {client.left, row.top, client.right, row.bottom}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what earlier steps left to repaint, so that GetUpdateRect reports this change alone.
    // Nothing may paint between the change and that call, or the rectangle would be empty.
    ValidateRect(list, nullptr);
    c.change();
    RECT dirty{};
    GetUpdateRect(list, &dirty, FALSE);
    EXPECT_EQ(dirty.left, c.dirty.left);
    EXPECT_EQ(dirty.top, c.dirty.top);
    EXPECT_EQ(dirty.right, c.dirty.right);
    EXPECT_EQ(dirty.bottom, c.dirty.bottom);
  }
  SCROLLINFO bar{sizeof(bar), SIF_RANGE, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_VERT, &bar);
  // The range counts from 0, so 40 items and two inserts end at 41.
  EXPECT_EQ(bar.nMax, 41) << "42 items";
  EXPECT_EQ(Text(list, 3), "new");
  EXPECT_EQ(Text(list, page + 6), "late");
}

// Dragging an item: past the drag distance the parent hears LVN_BEGINDRAG,
// and the item's drag image is its icon and label on a clear background.
TEST_F(ListViewTest, ItemsAreDraggedWithAnImageOfThemselves) {
  HWND list = Report();
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0);
  HDC screen = GetDC(nullptr);
  // The bitmap is made to match the screen. A new memory device context holds a one-bit bitmap,
  // and a bitmap made to match that would have no colours.
  HBITMAP square = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  {
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, square);
    RECT all{0, 0, 16, 16};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(hdc, &all, blue);
    DeleteObject(blue);
    // The square must be out of the device context before ImageList_Add reads it, and the old
    // bitmap back in before the context is deleted.
    SelectObject(hdc, old);
    DeleteDC(hdc);
  }
  ImageList_Add(images, square, nullptr);
  // The image list has its own copy of the picture, so the bitmap can go.
  DeleteObject(square);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  for (int i = 0; i < 3; ++i) Insert(list, ("Row " + std::to_string(i)).c_str(), i);
  RECT icon{};
  icon.left = LVIR_ICON;
  SendMessageA(list, LVM_GETITEMRECT, 1, Addr(&icon));
  RECT label{};
  label.left = LVIR_LABEL;
  SendMessageA(list, LVM_GETITEMRECT, 1, Addr(&label));

  // Starts at a point that is not the icon's corner, so a control that leaves it unset fails the
  // checks below.
  POINT corner{-1, -1};
  auto drag = reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_CREATEDRAGIMAGE, 1, Addr(&corner)));
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(corner.x, icon.left);
  EXPECT_EQ(corner.y, icon.top);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(drag, &cx, &cy);
  // The image reaches from the icon's left and top edges to the label's right and bottom edges.
  EXPECT_EQ(cx, label.right - icon.left);
  EXPECT_EQ(cy, label.bottom - icon.top);
  // Drawn over red: the icon, some text, and red where the background was.
  HDC hdc = CreateCompatibleDC(nullptr);
  HDC display = GetDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(display, cx, cy);
  ReleaseDC(nullptr, display);
  HGDIOBJ old = SelectObject(hdc, canvas);
  RECT all{0, 0, cx, cy};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(hdc, &all, red);
  DeleteObject(red);
  ImageList_Draw(drag, 0, hdc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(hdc, (icon.right - icon.left) / 2, cy / 2), RGB(0, 0, 255));
  // The top right corner is label background, which must let the red through.
  EXPECT_EQ(GetPixel(hdc, cx - 1, 0), RGB(255, 0, 0));
  // Counts the pixels right of the icon that are no longer red. The exact number depends on the
  // font, so only a low bound is checked.
  int ink = 0;
  for (int x = icon.right - icon.left; x < cx; ++x)
    for (int y = 0; y < cy; ++y) ink += GetPixel(hdc, x, y) != RGB(255, 0, 0) ? 1 : 0;
  EXPECT_GT(ink, 10) << "the label";
  SelectObject(hdc, old);
  DeleteObject(canvas);
  DeleteDC(hdc);
  // The image list made for the drag belongs to the caller, who must destroy it.
  ImageList_Destroy(drag);
  EXPECT_EQ(SendMessageA(list, LVM_CREATEDRAGIMAGE, 7, Addr(&corner)), 0) << "no such item";

  // A small move is a click; a longer one drags the item pressed.
  const POINT press{label.left + 5, (label.top + label.bottom) / 2};
  // A move of 3 pixels stays within the drag distance and one of 12 passes it. The same move is
  // sent twice, yet a press may begin only one drag.
  const struct {
    int dx;
    int drags;
  } moves[] = {{3, 0}, {12, 1}};
  for (const auto& m : moves) {
    codes.clear();
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + m.dx, press.y));
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + m.dx, press.y));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(press.x + m.dx, press.y));
    EXPECT_EQ(CodesOf({LVN_BEGINDRAG}).size(), static_cast<size_t>(m.drags)) << m.dx;
  }
}

TEST_F(ListViewTest, OwnerDrawnRowsAndCheckBoxes) {
  int drawn = 0;
  // This must be set before the list is made, since WM_MEASUREITEM is sent while an owner-drawn
  // list is being created. The height of 30 answered there must come back in the rectangles of
  // WM_DRAWITEM.
  Handle(parent, [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_MEASUREITEM) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 30;
      return TRUE;
    }
    if (message == WM_DRAWITEM) {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      EXPECT_EQ(draw->CtlType, static_cast<UINT>(ODT_LISTVIEW));
      EXPECT_EQ(draw->rcItem.bottom - draw->rcItem.top, 30);
      ++drawn;
      return TRUE;
    }
    return std::nullopt;
  });
  HWND owner = Report(LVS_OWNERDRAWFIXED);
  for (const char* text : {"a", "b"}) Insert(owner, text, 0);
  UpdateWindow(owner);
  // The parent draws whole rows: two rows give two messages, although the list has three columns.
  EXPECT_EQ(drawn, 2);

  HWND checks = Child(WC_LISTVIEW, LVS_LIST, {10, 320, 410, 390});
  SendMessageA(checks, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  Insert(checks, "first", 0);
  // The check box is a state image kept in the upper bits of the state, hence the macro. Image 1
  // is the empty box and image 2 the checked one.
  EXPECT_EQ(SendMessageA(checks, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  LVHITTESTINFO hit{{3, 5}, 0, 0, 0};
  SendMessageA(checks, LVM_HITTEST, 0, Addr(&hit));
  EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
  SendMessageA(checks, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 5));
  // The press alone has toggled the box; no release was sent.
  EXPECT_EQ(SendMessageA(checks, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
}

// --------------------------------------------------------------- tree view

class TreeViewTest : public ListControlsTest {
 protected:
  // The position may be TVI_LAST, TVI_FIRST, TVI_SORT or the handle of a sibling to follow. The
  // handle returned is the item's only name in later messages, since a tree has no indexes.
  HTREEITEM Add(HWND tree, HTREEITEM under, const char* text, LPARAM data = 0, HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = under;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(text);
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEM, 0, Addr(&insert)));
  }
  // The zeroed buffer makes a refused handle read as an empty text.
  std::string Text(HWND tree, HTREEITEM item) {
    char buffer[64] = {};
    TVITEMA get{};
    get.mask = TVIF_TEXT;
    get.hItem = item;
    get.pszText = buffer;
    get.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEM, 0, Addr(&get));
    return buffer;
  }
  // The code picks the relation, such as child, next sibling or next visible row. Codes that
  // concern the whole tree, such as TVGN_CARET, are asked with a null item.
  HTREEITEM Next(HWND tree, HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  // Walks from the first child along its siblings until the control returns null. Children of a
  // closed item are listed too, grandchildren are not.
  std::string Children(HWND tree, HTREEITEM parent) {
    std::string all;
    for (HTREEITEM c = Next(tree, parent, TVGN_CHILD); c; c = Next(tree, c, TVGN_NEXT)) all += (all.empty() ? "" : " ") + Text(tree, c);
    return all;
  }
};

TEST_F(TreeViewTest, CallbacksGiveTextsImagesAndChildrenOnDemand) {
  HWND tree = Child(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  std::vector<std::string> asked;
  onNotify = [&](NMHDR* h) -> LRESULT {
    // The cast comes before the code is known, so info may be read only where the code is
    // TVN_GETDISPINFO.
    auto* info = reinterpret_cast<NMTVDISPINFO*>(h);
    if (h->code == TVN_GETDISPINFO) {
      if (info->item.mask & TVIF_TEXT) {
        asked.push_back("text " + std::to_string(info->item.lParam));
        snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "Folder %d", static_cast<int>(info->item.lParam));
      }
      if (info->item.mask & TVIF_CHILDREN) {
        asked.push_back("children " + std::to_string(info->item.lParam));
        // Only the item with data 1 claims to have children. The other answers 0 and so cannot be
        // opened.
        info->item.cChildren = info->item.lParam == 1 ? 1 : 0;
      }
      if (info->item.mask & TVIF_IMAGE) info->item.iImage = 7;
    }
    if (h->code == TVN_ITEMEXPANDING) {
      // The first opening fills the children in.
      auto* notice = reinterpret_cast<NMTREEVIEW*>(h);
      asked.push_back("expanding " + std::to_string(notice->itemNew.lParam));
      // The state remembers that the item has been opened before. Without this check each opening
      // would insert another "loaded".
      if (notice->action == TVE_EXPAND && !(notice->itemNew.state & TVIS_EXPANDEDONCE)) {
        TVINSERTSTRUCTA insert{};
        insert.hParent = notice->itemNew.hItem;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>("loaded");
        SendMessageA(h->hwndFrom, TVM_INSERTITEM, 0, Addr(&insert));
      }
    }
    return 0;
  };
  HTREEITEM items[2];
  for (int i = 0; i < 2; ++i) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE;
    insert.item.pszText = LPSTR_TEXTCALLBACK;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.lParam = i + 1;
    items[i] = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEM, 0, Addr(&insert)));
  }
  // The rows build on each other. Opening items[0] fills in one child, a plain collapse keeps it,
  // and TVE_COLLAPSERESET deletes it. Once that child exists the item is not asked for its
  // children again. items[1] reports none, so its TVM_EXPAND fails and no expanding notification
  // is sent.
  const struct {
    HTREEITEM item;
    UINT action;
    bool result;
    const char* children;
    std::vector<std::string> asked;
  } cases[] = {
      {items[0], TVE_EXPAND, true, "loaded", {"children 1", "expanding 1", "text 1"}},
      {items[0], TVE_COLLAPSE, true, "loaded", {"expanding 1", "text 1"}},
      {items[0], TVE_EXPAND, true, "loaded", {"expanding 1", "text 1"}},  // filled once only
      {items[1], TVE_EXPAND, false, "", {"children 2"}},                   // announced none
      {items[0], TVE_COLLAPSE | TVE_COLLAPSERESET, true, "", {"expanding 1", "text 1"}},
  };
  for (const auto& c : cases) {
    asked.clear();
    EXPECT_EQ(SendMessageA(tree, TVM_EXPAND, c.action, reinterpret_cast<LPARAM>(c.item)) != 0, c.result);
    EXPECT_EQ(Children(tree, c.item), c.children);
    // the text the notifications name, asked once when the tree repaints
    std::vector<std::string> got;
    for (const auto& a : asked) {
      if (a.rfind("text", 0) != 0 || got.empty() || got.back().rfind("text", 0) != 0) got.push_back(a);
    }
    // The number of text requests depends on repainting, so they are taken out of both lists. What
    // remains must match in content and order.
    got.erase(std::remove_if(got.begin(), got.end(), [](const std::string& a) { return a.rfind("text", 0) == 0; }), got.end());
    std::vector<std::string> wanted;
    for (const auto& a : c.asked) {
      if (a.rfind("text", 0) != 0) wanted.push_back(a);
    }
    EXPECT_EQ(got, wanted) << c.children;
  }
  EXPECT_EQ(Text(tree, items[1]), "Folder 2");
  TVITEMA image{};
  image.mask = TVIF_IMAGE;
  image.hItem = items[0];
  SendMessageA(tree, TVM_GETITEM, 0, Addr(&image));
  // TVM_GETITEM returns the marker here and not the 7 that the handler would give for drawing.
  EXPECT_EQ(image.iImage, I_IMAGECALLBACK) << "the item keeps its callback";
}

TEST_F(TreeViewTest, AFillWithRedrawOffLaysTheRowsOutOnceRedrawIsOn) {
  HWND tree = Child(WC_TREEVIEW, TVS_HASBUTTONS | TVS_LINESATROOT);
  SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 200; ++i) Add(tree, TVI_ROOT, ("item " + std::to_string(i)).c_str());
  // While redraw is off the bar waits.
  EXPECT_EQ(GetWindowLongA(tree, GWL_STYLE) & WS_VSCROLL, 0);
  // Turning redraw on again carries out the layout that was put off: the bar now appears in the
  // style, with a range of 0 to 199 for the 200 items.
  SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
  EXPECT_NE(GetWindowLongA(tree, GWL_STYLE) & WS_VSCROLL, 0);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE;
  ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &info));
  EXPECT_EQ(info.nMax, 199);
}

TEST_F(TreeViewTest, SortsSelectsHitTestsAndDeletes) {
  HWND tree = Child(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  HTREEITEM world = Add(tree, TVI_ROOT, "World", 1);
  // TVI_SORT places each child by its text without regard to letter case. A comparison of bytes
  // would put "Scene 2" before "chart".
  for (const char* name : {"Scene 2", "chart", "Axis", "legend"}) Add(tree, world, name, 0, TVI_SORT);
  EXPECT_EQ(Children(tree, world), "Axis chart legend Scene 2");
  HTREEITEM first = Add(tree, world, "a first", 0, TVI_FIRST);
  EXPECT_EQ(Next(tree, world, TVGN_CHILD), first);
  HTREEITEM axis = Next(tree, first, TVGN_NEXT);
  // A sibling's handle as the position puts the new item right behind that sibling.
  Add(tree, world, "after axis", 0, axis);
  EXPECT_EQ(Children(tree, world), "a first Axis after axis chart legend Scene 2");

  // Sorted by the parent's comparison of data.
  HTREEITEM scene = Add(tree, TVI_ROOT, "Scene", 2);
  for (LPARAM d : {3, 1, 2}) Add(tree, scene, ("item " + std::to_string(d)).c_str(), d);
  // The result is positive when b has the larger data, so larger values come first: 3, 2, 1. The
  // data are small, so the subtraction cannot overflow.
  TVSORTCB sort{scene, [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); }, 0};
  ASSERT_TRUE(SendMessageA(tree, TVM_SORTCHILDRENCB, 0, Addr(&sort)));
  EXPECT_EQ(Children(tree, scene), "item 3 item 2 item 1");
  ASSERT_TRUE(SendMessageA(tree, TVM_SORTCHILDREN, FALSE, reinterpret_cast<LPARAM>(scene)));
  EXPECT_EQ(Children(tree, scene), "item 1 item 2 item 3");

  // Selecting a hidden item opens its parents; the parent may refuse.
  HTREEITEM legend = Next(tree, Next(tree, Next(tree, axis, TVGN_NEXT), TVGN_NEXT), TVGN_NEXT);
  // Three steps on from "Axis": "after axis", "chart", "legend".
  EXPECT_EQ(Text(tree, legend), "legend");
  codes.clear();
  ASSERT_TRUE(SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(legend)));
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), legend);
  EXPECT_NE(SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(world), TVIS_EXPANDED), 0);
  // World was still closed, so selecting legend had to open it. The parent is asked before
  // anything happens, and TVN_SELCHANGED comes last, when the item is already in view.
  EXPECT_EQ(CodesOf({TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}),
            (std::vector<UINT>{TVN_SELCHANGING, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, TVN_SELCHANGED}));
  onNotify = [](NMHDR* h) -> LRESULT { return h->code == TVN_SELCHANGING ? TRUE : 0; };
  EXPECT_FALSE(SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(world)));
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), legend);
  onNotify = nullptr;

  // Hit tests: the rows are World, its six children, then Scene.
  RECT row{};
  *reinterpret_cast<HTREEITEM*>(&row) = world;
  // The message reads the item's handle from the start of the rectangle and then writes the answer
  // over it, so the handle must be stored again before each call. FALSE asks for the whole row and
  // TRUE for the label alone.
  ASSERT_TRUE(SendMessageA(tree, TVM_GETITEMRECT, FALSE, Addr(&row)));
  const int h = row.bottom - row.top;
  RECT label{};
  *reinterpret_cast<HTREEITEM*>(&label) = axis;
  ASSERT_TRUE(SendMessageA(tree, TVM_GETITEMRECT, TRUE, Addr(&label)));
  const int indent = static_cast<int>(SendMessageA(tree, TVM_GETINDENT, 0, 0));
  EXPECT_EQ(label.left, 2 * indent) << "a child, with lines at the root";
  // Counted from 0 the rows are World, "a first", "Axis", "after axis", "chart", "legend", "Scene
  // 2" and Scene, so Scene is row 7 and starts at 7 * h. It is still closed, which leaves row 8
  // empty.
  const struct {
    POINT pt;
    HTREEITEM item;
    UINT flags;
  } hits[] = {
      {{indent / 2, h / 2}, world, TVHT_ONITEMBUTTON},
      {{indent + 4, h / 2}, world, TVHT_ONITEMLABEL},
      {{label.left + 3, label.top + 2}, axis, TVHT_ONITEMLABEL},
      {{3, label.top + 2}, axis, TVHT_ONITEMINDENT},
      {{380, label.top + 2}, axis, TVHT_ONITEMRIGHT},
      {{indent / 2, 7 * h + 2}, scene, TVHT_ONITEMBUTTON},
      {{20, 8 * h + 2}, nullptr, TVHT_NOWHERE},
      {{20, -2}, nullptr, TVHT_ABOVE},
  };
  for (const auto& hit : hits) {
    TVHITTESTINFO info{hit.pt, 0, nullptr};
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, Addr(&info))), hit.item) << hit.pt.x << "," << hit.pt.y;
    EXPECT_EQ(info.flags, hit.flags) << hit.pt.x << "," << hit.pt.y;
  }
  // A click on a button opens or closes the item.
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(indent / 2, 7 * h + h / 2));
  EXPECT_NE(SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(scene), TVIS_EXPANDED), 0);
  EXPECT_EQ(Next(tree, world, TVGN_NEXTVISIBLE), first);
  // Scene is open now and is the last item at the root, so the last visible row is its last child
  // in the order of the text sort above.
  EXPECT_EQ(Text(tree, Next(tree, nullptr, TVGN_LASTVISIBLE)), "item 3");

  // Deleting a subtree tells of every item, and the selection moves on.
  std::vector<LPARAM> deleted;
  onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code == TVN_DELETEITEM) deleted.push_back(reinterpret_cast<NMTREEVIEW*>(h)->itemOld.lParam);
    return 0;
  };
  const LRESULT before = SendMessageA(tree, TVM_GETCOUNT, 0, 0);
  ASSERT_TRUE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(world)));
  // World and its six children make seven.
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), before - 7);
  EXPECT_EQ(deleted.size(), 7u);
  // World has the data 1 and its children 0, so the last entry shows that the parent is deleted
  // after them.
  EXPECT_EQ(deleted.back(), 1) << "the item after its children";
  // The selection was on legend inside the deleted subtree, and Scene is the only root item left
  // to take it.
  EXPECT_EQ(Next(tree, nullptr, TVGN_CARET), scene);
  TVITEMA gone{};
  gone.mask = TVIF_TEXT;
  gone.hItem = legend;
  EXPECT_FALSE(SendMessageA(tree, TVM_GETITEM, 0, Addr(&gone))) << "a deleted handle is refused";
}

TEST_F(TreeViewTest, CustomDrawNamesItemsAndLevelsAndLabelsEdit) {
  HWND tree = Child(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS);
  HTREEITEM root = Add(tree, TVI_ROOT, "Root", 10);
  HTREEITEM child = Add(tree, root, "Child", 11);
  // Opens the root before the handler is set, so that Child is a visible row when the tree is
  // painted.
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  std::vector<std::pair<LPARAM, int>> items;
  onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code == NM_CUSTOMDRAW) {
      auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(h);
      // Without this answer no item stages would follow and items would stay empty.
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) items.push_back({draw->nmcd.lItemlParam, draw->iLevel});
    }
    // TRUE accepts the edited text; otherwise the label would keep its old one.
    if (h->code == TVN_ENDLABELEDIT) return TRUE;
    return 0;
  };
  UpdateWindow(tree);
  EXPECT_EQ(items, (std::vector<std::pair<LPARAM, int>>{{10, 0}, {11, 1}}));
  HWND edit = reinterpret_cast<HWND>(SendMessageA(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(child)));
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(edit, "Renamed");
  // FALSE ends the edit and keeps the text; TRUE would cancel it.
  SendMessageA(tree, TVM_ENDEDITLABELNOW, FALSE, 0);
  EXPECT_EQ(Text(tree, child), "Renamed");
  // With TRUE in wParam the insert mark goes after the item, not before it.
  EXPECT_TRUE(SendMessageA(tree, TVM_SETINSERTMARK, TRUE, reinterpret_cast<LPARAM>(child)));
  UpdateWindow(tree);
  // The picture is taken from the parent, so it shows the tree inside its window, after the mark
  // has been painted.
  SaveWindowAsPng(parent, PicturePath("tree_view.png").c_str());
}

}  // namespace
}  // namespace korvane::user::test
