// Owner-drawn list and combo boxes (measured, drawn, ordered and deleted by
// their owner), lists of several selections, and buttons showing images.
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/user_test_support.h"

namespace korvane::user::test {
namespace KORVANE_FILE_NAMESPACE {

// Drives live list boxes, combo boxes and buttons by window messages and checks what they answer,
// draw and ask of their owner. Parent() installs a handler that replies to the measure, compare,
// draw and delete requests and records them in the fixture's vectors, which the tests then compare
// with the items they added. These records pile up until a test clears them, so a step is studied
// by clearing first and acting afterwards. The selection and bitmap tests need no such owner and
// use a plain parent.
class OwnerDrawTest : public UserTest {
 protected:
  // A parent that measures items by their data (height = data), orders them
  // by their data and keeps what it was asked.
  HWND Parent() {
    // The handler is given before Make so that it is in place when the controls are created: a
    // fixed-height combo box asks for its measure during its own creation.
    HandleNext([this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      switch (message) {
        case WM_MEASUREITEM: {
          auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
          measured.push_back({measure->CtlType, measure->itemID});
          // Data of 0 means there is nothing to take a height from, as when a fixed-height control
          // is measured without an item, or a string whose data is not yet set. The height is then
          // 21.
          if (measure->itemData != 0) measure->itemHeight = static_cast<UINT>(measure->itemData);
          else measure->itemHeight = 21;
          return TRUE;
        }
        case WM_COMPAREITEM: {
          auto* compare = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
          // The data is unsigned, so it is compared and not subtracted: 10 - 20 would wrap to a
          // huge positive number.
          return compare->itemData1 < compare->itemData2 ? -1 : compare->itemData1 > compare->itemData2 ? 1 : 0;
        }
        case WM_DRAWITEM: {
          auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
          // The structure is copied because the pointer is good only while the message is handled.
          // The device context in the copy must not be drawn on later.
          drawn.push_back(*draw);
          return TRUE;
        }
        case WM_DELETEITEM: {
          auto* deleted = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
          deletedData.push_back(deleted->itemData);
          deletedType = deleted->CtlType;
          return TRUE;
        }
        default: return std::nullopt;
      }
    });
    return Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 400});
  }

  // Takes the rectangle as edges and hands on a width and height: {10, 10, 210, 210} becomes 200
  // by 200 at 10, 10. For a child window the menu argument carries the control's id, which comes
  // back as CtlID in WM_DRAWITEM.
  HWND Child(HWND parent, const char* cls, DWORD style, int id, RECT r) {
    return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           nullptr);
  }

  std::vector<std::pair<UINT, UINT>> measured;  // type, item
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<ULONG_PTR> deletedData;
  UINT deletedType = 0;
};

TEST_F(OwnerDrawTest, AVariableListWithoutStringsAsksItsOwner) {
  HWND parent = Parent();
  // Without LBS_HASSTRINGS the value passed to LB_ADDSTRING is kept as the item's data, and
  // LBS_SORT has the owner asked where it belongs.
  HWND list = Child(parent, "LISTBOX", LBS_OWNERDRAWVARIABLE | LBS_SORT | WS_VSCROLL, 5, {10, 10, 210, 210});
  for (LPARAM data : {30, 10, 20}) SendMessageA(list, LB_ADDSTRING, 0, data);
  // Sorted by the owner's order, each measured as it came.
  const LPARAM order[] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), order[i]) << i;
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0), order[i]) << i;
  }
  EXPECT_EQ(measured.size(), 3u);
  EXPECT_EQ(measured[0].first, static_cast<UINT>(ODT_LISTBOX));
  RECT third;
  SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
  // The items above are 10 and 20 high, so the third starts at 30 and, being 30 high, ends at 60.
  EXPECT_EQ(third.top, 30);
  EXPECT_EQ(third.bottom, 60);
  // The value sought is item data too, not a pointer to text. Starting after -1 searches from the
  // top and finds 20 at index 1.
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1);
  LPARAM data = 0;
  // For a list without strings LB_GETTEXT writes the item's data into the buffer, which must have
  // room for an LPARAM.
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&data)), static_cast<LRESULT>(sizeof(LPARAM)));
  EXPECT_EQ(data, 30);

  SendMessageA(list, LB_SETCURSEL, 1, 0);
  UpdateWindow(parent);
  // Forget earlier drawing, so that the count below comes from one full repaint. The three items
  // take 60 of the 200 pixels and are all in view.
  drawn.clear();
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].itemID, 1u);
  EXPECT_EQ(drawn[1].CtlType, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(drawn[1].CtlID, 5u);
  EXPECT_TRUE(drawn[1].itemState & ODS_SELECTED);
  EXPECT_FALSE(drawn[0].itemState & ODS_SELECTED);
  EXPECT_EQ(drawn[2].rcItem.top, 30);

  SendMessageA(list, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(deletedData, (std::vector<ULONG_PTR>{10}));
  // Destroying the list reports the items still in it, adding 20 and 30 to the 10 already
  // recorded.
  DestroyWindow(list);
  EXPECT_EQ(deletedData, (std::vector<ULONG_PTR>{10, 20, 30}));
}

TEST_F(OwnerDrawTest, OwnerDrawnComboBoxes) {
  const struct {
    const char* what;
    DWORD style;
    bool strings;
  } cases[] = {
      {"fixed with strings", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, true},
      {"fixed, data only", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, false},
      {"variable with strings", CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, true},
  };
  HWND parent = Parent();
  for (const auto& c : cases) {
    // The parent and its records serve all three cases, and destroying the last combo box has
    // added deletions of its own.
    measured.clear();
    drawn.clear();
    deletedData.clear();
    HWND combo = Child(parent, "COMBOBOX", c.style | WS_VSCROLL, 9, {10, 10, 210, 200});
    if (c.strings) {
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("red"));
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("green"));
      // The data arrives after the item was measured, so even the variable-height case was
      // measured with data 0 and gets 21, not 44.
      SendMessageA(combo, CB_SETITEMDATA, 1, 44);
    } else {
      SendMessageA(combo, CB_ADDSTRING, 0, 43);
      SendMessageA(combo, CB_ADDSTRING, 0, 44);
    }
    ASSERT_FALSE(measured.empty()) << c.what;
    EXPECT_EQ(measured[0].first, static_cast<UINT>(ODT_COMBOBOX)) << c.what;
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 1, 0), 21) << c.what;
    if (c.strings) {
      char text[16];
      SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
      EXPECT_STREQ(text, "green") << c.what;
    }
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    InvalidateRect(combo, nullptr, TRUE);
    UpdateWindow(combo);
    // The selection field is the owner's to draw.
    bool field = false;
    // Other draws may be recorded as well, so look for one that is marked as the selection field
    // and carries the chosen item and its data.
    for (const DRAWITEMSTRUCT& d : drawn)
      if ((d.itemState & ODS_COMBOBOXEDIT) && d.itemID == 1 && d.itemData == 44 && d.hwndItem == combo) field = true;
    EXPECT_TRUE(field) << c.what;
    // Checked before the combo box is destroyed, since that would report the remaining item too.
    SendMessageA(combo, CB_DELETESTRING, 1, 0);
    EXPECT_EQ(deletedData, (std::vector<ULONG_PTR>{44})) << c.what;
    EXPECT_EQ(deletedType, static_cast<UINT>(ODT_COMBOBOX)) << c.what;
    DestroyWindow(combo);
  }
}

// Reads at most 16 selected indexes. A list that does not allow several selections answers LB_ERR,
// which is negative and becomes an empty result here.
std::vector<int> Selection(HWND list) {
  int items[16];
  auto count = SendMessageA(list, LB_GETSELITEMS, 16, reinterpret_cast<LPARAM>(items));
  return std::vector<int>(items, items + std::max<LRESULT>(0, count));
}

TEST_F(OwnerDrawTest, ExtendedSelectionFollowsShiftAndControl) {
  HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 400});
  HWND list = Child(parent, "LISTBOX", LBS_EXTENDEDSEL | LBS_NOTIFY, 3, {10, 10, 210, 210});
  for (const char* text : {"a", "b", "c", "d", "e", "f"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SetForegroundWindow(parent);
  Pump();
  auto itemPoint = [&](int index) {
    RECT r;
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return synthetic::ScreenPoint(list, 5, (r.top + r.bottom) / 2);
  };
  // The steps build on one another and cannot be reordered: the click on 1 sets the anchor from
  // which shift+click on 3 selects 1 to 3, and the control+clicks then change that selection.
  const struct {
    const char* what;
    int item;
    std::vector<UINT> modifiers;
    std::vector<int> expected;
  } steps[] = {
      {"click", 1, {}, {1}},
      {"shift+click", 3, {VK_SHIFT}, {1, 2, 3}},
      {"control+click adds", 5, {VK_CONTROL}, {1, 2, 3, 5}},
      {"control+click takes away", 2, {VK_CONTROL}, {1, 3, 5}},
      {"click alone", 4, {}, {4}},
  };
  for (const auto& step : steps) {
    for (UINT key : step.modifiers) synthetic::PressKey(key);
    synthetic::Click(itemPoint(step.item));
    for (UINT key : step.modifiers) synthetic::ReleaseKey(key);
    Pump();
    EXPECT_EQ(Selection(list), step.expected) << step.what;
  }
  // The last click left anchor and caret at 4. Shift+down moves the caret to 5 and leaves the
  // anchor, so the range is 4 to 5.
  synthetic::TapKey(VK_DOWN, {VK_SHIFT});
  Pump();
  EXPECT_EQ(Selection(list), (std::vector<int>{4, 5}));
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), 5);
  EXPECT_EQ(SendMessageA(list, LB_GETANCHORINDEX, 0, 0), 4);
  // An index of -1 applies to the whole list.
  SendMessageA(list, LB_SETSEL, FALSE, -1);
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 0);
  // The low word is the first item and the high word the last, both included: 0 and 2 select three
  // items.
  SendMessageA(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 2));
  EXPECT_EQ(Selection(list), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(SendMessageA(list, LB_GETSEL, 2, 0), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETSEL, 3, 0), 0);
}

TEST_F(OwnerDrawTest, BitmapButtonsShowTheirImage) {
  HWND parent = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 400});
  HWND button = Child(parent, "BUTTON", BS_PUSHBUTTON | BS_BITMAP, 4, {10, 10, 70, 50});
  HBITMAP bitmap = CreateBitmap(20, 10, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 20, 10};
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  FillRect(dc, &all, green);
  // A bitmap can be selected into one device context at a time, so it is released here before the
  // button has to draw it.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(green);
  // The answer is the image set before, and there was none.
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
  EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
  UpdateWindow(button);
  // The button is 60 by 40 and the image 20 by 10. Centred, it covers 20 to 40 across and 15 to 25
  // down, so this point is in its middle.
  EXPECT_EQ(PixelOfWindow(button, 30, 20), RGB(0, 160, 0));
  DestroyWindow(button);
  // The button does not own the image it shows, so the test deletes it, after the button has gone.
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace korvane::user::test
