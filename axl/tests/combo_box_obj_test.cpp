// The combo box on a canvas window: selecting by value and by option text,
// reading the live choice, sorting, a new window for a new style, Enter and
// the user's changes; its box and drawing without a window, a drop-down's
// resizing, and its print onto a printer.
#include <gtest/gtest.h>

#include "axl/controls/button_obj.h"
#include "axl/controls/combo_box_obj.h"
#include "axl/controls/control_factory.h"
#include "axl/controls/form_control.h"
#include "axl/tests/form_controls_test.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::FormEvent;

class ComboBox : public axl_test::FormControlTest {
 protected:
  KcComboBoxObj* Make(const char* options, const char* values, double y = -20) {
    auto* combo = Place<KcComboBoxObj>(20, y, 150, 30, KcComboBoxObj::LocationDispId, KcComboBoxObj::WidthDispId,
                                       KcComboBoxObj::HeightDispId);
    Batch(combo, [&] {
      SetProperty(combo, KcComboBoxObj::OptionListDispId, Text(options));
      SetProperty(combo, KcComboBoxObj::ValueListDispId, Text(values));
    });
    return combo;
  }
  static KcComboBoxCtrl* Combo(KcComboBoxObj* combo) {
    return static_cast<KcComboBoxHost*>(combo->GetControlHostWnd())->GetCombo();
  }
  static std::string Chosen(KcComboBoxObj* combo) {
    const int item = Combo(combo)->GetCurSel();
    if (item < 0) return "";
    CString text;
    Combo(combo)->GetLBText(item, text);
    return static_cast<LPCTSTR>(text);
  }
  static std::string Read(KcComboBoxObj* combo, LONG dispId = KcComboBoxObj::ValueDispId) {
    KcFieldVariant value;
    CString text;
    EXPECT_TRUE(combo->GetProperty(dispId, value) && value.GetString(text));
    return static_cast<LPCTSTR>(text);
  }
  void SetValue(KcComboBoxObj* combo, const char* text, LONG dispId = KcComboBoxObj::ValueDispId) {
    Batch(combo, [&] { SetProperty(combo, dispId, Text(text)); });
  }
};

TEST_F(ComboBox, AValueSelectsByItsEntryAndReadsTheLiveChoice) {
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "1\n2\n3");
  SetValue(combo, " 2 ");
  EXPECT_EQ(Chosen(combo), "Green");
  EXPECT_EQ(Read(combo), "2");
  Combo(combo)->SetCurSel(2);  // the user picks Blue
  EXPECT_EQ(Read(combo), "3");
  CString stored;
  combo->GetValue(stored);
  EXPECT_EQ(stored, "2") << "the stored value is trimmed and does not follow the user";

  // Value1 never selects; it reads its own list's entry for the choice.
  Batch(combo, [&] { SetProperty(combo, 12, Text("r\ng")); });
  SetValue(combo, "1", KcComboBoxObj::Value1DispId);
  EXPECT_EQ(Chosen(combo), "Blue");
  EXPECT_EQ(Read(combo, KcComboBoxObj::Value1DispId), "Blue") << "a list too short reports the option";
}

TEST_F(ComboBox, WithoutAValueListTheTextSelectsWithCaseIgnored) {
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "");
  struct Case {
    const char* value;
    const char* chosen;
  };
  for (const Case& c : {Case{"green", "Green"}, Case{"BLUE", "Blue"}, Case{"purple", ""}}) {
    SetValue(combo, c.value);
    EXPECT_EQ(Chosen(combo), c.chosen) << c.value;
    EXPECT_EQ(Read(combo), c.chosen) << c.value;
  }
}

TEST_F(ComboBox, SortedItemsKeepTheirOptionsValues) {
  KcComboBoxObj* combo = Make("b\na", "vb\nva");
  Batch(combo, [&] { SetProperty(combo, KcComboBoxObj::SortDispId, Flag(true)); });
  CString first;
  Combo(combo)->GetLBText(0, first);
  EXPECT_EQ(first, "a");
  SetValue(combo, "vb");
  EXPECT_EQ(Combo(combo)->GetCurSel(), 1);
  EXPECT_EQ(Read(combo), "vb");
}

TEST_F(ComboBox, ANewStyleMakesANewWindowFilledFromTheSameOptions) {
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "1\n2\n3");
  SetValue(combo, "3");
  auto* host = static_cast<KcComboBoxHost*>(combo->GetControlHostWnd());
  EXPECT_EQ(host->GetAppliedStyle(), 0x56300443u);
  const HWND before = Combo(combo)->GetSafeHwnd();
  Batch(combo, [&] { EXPECT_TRUE(SetProperty(combo, KcComboBoxObj::StyleDispId, Integer(2))); });
  EXPECT_EQ(host->GetAppliedStyle(), 0x56300442u);
  EXPECT_NE(Combo(combo)->GetSafeHwnd(), before);
  EXPECT_EQ(Combo(combo)->GetCount(), 3);
  EXPECT_EQ(Chosen(combo), "Blue");
  // A style outside 1 to 3 is refused.
  EXPECT_FALSE(SetProperty(combo, KcComboBoxObj::StyleDispId, Integer(4)));
  EXPECT_EQ(combo->GetStyle(), KcComboBoxObj::DropDown);
}

TEST_F(ComboBox, EnterClicksTheDefaultButtonAndOnlyTheUsersChoiceRaisesChange) {
  auto* button = Place<KcButtonObj>(20, -100, 100, 30, KcButtonObj::LocationDispId, KcButtonObj::WidthDispId,
                                    KcButtonObj::HeightDispId);
  Batch(button, [&] { SetProperty(button, KcButtonObj::DefaultButtonDispId, Flag(true)); });
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "");
  Combo(combo)->SetFocus();
  Turn();
  m_scene->events.clear();
  SetValue(combo, "Green");
  Combo(combo)->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  Turn();
  EXPECT_EQ(m_scene->Only({KcFormControl::ClickDispId, KcComboBoxObj::ChangeDispId}),
            (std::vector<FormEvent>{{-600, "0"}}));
  m_scene->events.clear();
  Combo(combo)->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  Turn();
  EXPECT_EQ(Chosen(combo), "Blue");
  EXPECT_EQ(m_scene->Only({KcComboBoxObj::ChangeDispId}).size(), 1u);
}

TEST_F(ComboBox, DownAndEnterInTheOpenListGoToTheListNotTheScene) {
  auto* button = Place<KcButtonObj>(20, -100, 100, 30, KcButtonObj::LocationDispId, KcButtonObj::WidthDispId,
                                    KcButtonObj::HeightDispId);
  Batch(button, [&] { SetProperty(button, KcButtonObj::DefaultButtonDispId, Flag(true)); });
  for (const int style : {KcComboBoxObj::DropDownList, KcComboBoxObj::DropDown}) {
    SCOPED_TRACE(style);
    KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "", style == KcComboBoxObj::DropDownList ? -20 : -60);
    Batch(combo, [&] { SetProperty(combo, KcComboBoxObj::StyleDispId, Integer(style)); });
    SetValue(combo, "Red");
    // The drop-down list is the list's window, subclassed.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(Combo(combo)->GetComboBoxInfo(&info));
    ASSERT_NE(info.hwndList, nullptr);
    EXPECT_EQ(Combo(combo)->GetListCtrl()->GetSafeHwnd(), info.hwndList);

    Combo(combo)->SetFocus();
    Combo(combo)->ShowDropDown(TRUE);
    Turn();
    m_scene->events.clear();
    korvane::synthetic::TapKey(VK_DOWN);
    Turn();
    EXPECT_TRUE(Combo(combo)->GetDroppedState());
    EXPECT_EQ(::SendMessageA(info.hwndList, LB_GETCURSEL, 0, 0), 1) << "Green under the highlight";
    korvane::synthetic::TapKey(VK_RETURN);
    Turn();
    EXPECT_FALSE(Combo(combo)->GetDroppedState());
    EXPECT_EQ(Chosen(combo), "Green");
    // No key event and no click of the default button: only the choice.
    EXPECT_TRUE(m_scene->Only({KcFormControl::ClickDispId, -602, -603, -604}).empty());
    EXPECT_FALSE(m_scene->Only({KcComboBoxObj::ChangeDispId}).empty());

    // Closed, the keys are the box's again: Enter clicks the default button.
    m_scene->events.clear();
    korvane::synthetic::TapKey(VK_RETURN);
    Turn();
    EXPECT_EQ(m_scene->Only({KcFormControl::ClickDispId}), (std::vector<FormEvent>{{-600, "0"}}));
    EXPECT_EQ(m_scene->Only({KcFormControl::KeyUpDispId}).size(), 1u);
  }
}

// A memory context of the canvas window's size filled with the key colour.
class KeyedMemory {
 public:
  explicit KeyedMemory(CWnd* window) {
    CClientDC screen(window);
    EXPECT_TRUE(dc.CreateCompatibleDC(&screen));
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 200));
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 300, 200, kKey);
  }
  ~KeyedMemory() { dc.SelectObject(old); }
  static constexpr COLORREF kKey = RGB(255, 0, 255);
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

TEST_F(ComboBox, WithoutAWindowTheFieldIsFilledAndHitAtTheComboHeight) {
  auto* combo = new KcComboBoxObj("Control", m_canvas);
  m_controls.push_back(combo);
  Batch(combo, [&] {
    SetProperty(combo, KcComboBoxObj::LocationDispId, Point(Inches(20, -20)));
    SetProperty(combo, KcComboBoxObj::WidthDispId, Number(Length(150)));
    SetProperty(combo, KcComboBoxObj::HeightDispId, Number(Length(60)));
  });
  struct Case {
    int style;
    bool visible;
    int hitHeight;  // 0: no hit-test area
  };
  for (const Case& c : {Case{3, true, 23}, Case{2, true, 23}, Case{1, true, 60}, Case{1, false, 0}}) {
    Batch(combo, [&] {
      SetProperty(combo, KcComboBoxObj::StyleDispId, Integer(c.style));
      SetProperty(combo, KcComboBoxObj::VisibleDispId, Flag(c.visible));
    });
    KeyedMemory memory(m_window.wnd());
    {
      KcDrawContext dc(m_canvas, &memory.dc);
      combo->PerformDraw(&dc);
    }
    KcSBox hit;
    ASSERT_EQ(combo->GetHitTestBox(hit) != 0, c.hitHeight != 0) << c.style;
    if (c.hitHeight == 0) {
      EXPECT_EQ(memory.dc.GetPixel(25, 25), KeyedMemory::kKey) << "a hidden combo box draws nothing";
      continue;
    }
    EXPECT_EQ(hit.height(), c.hitHeight) << c.style;
    EXPECT_EQ(hit.width(), 150) << c.style;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(memory.dc.GetPixel(25, 25), face) << c.style;
    EXPECT_EQ(memory.dc.GetPixel(25, 20 + c.hitHeight - 1), face) << c.style;
    EXPECT_EQ(memory.dc.GetPixel(25, 20 + c.hitHeight + 1), KeyedMemory::kKey) << c.style;
  }
}

TEST_F(ComboBox, ADropDownFollowsItsHostsWidthAndKeepsItsListsRoom) {
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "");
  Batch(combo, [&] { SetProperty(combo, KcComboBoxObj::StyleDispId, Integer(2)); });
  KcComboBoxCtrl* window = Combo(combo);
  CRect before, dropped, after;
  window->GetWindowRect(&before);
  window->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  combo->GetControlHostWnd()->SetWindowPos(nullptr, 0, 0, 100, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  window->GetWindowRect(&after);
  EXPECT_EQ(after.Width(), 100);
  EXPECT_EQ(after.Height(), before.Height());
  CRect droppedAfter;
  window->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&droppedAfter));
  EXPECT_EQ(droppedAfter.Height(), dropped.Height()) << "the host's height is not the list's";
}

TEST_F(ComboBox, PrintedOntoAPrinterItDrawsItsFrameButtonAndText) {
  KcComboBoxObj* combo = Make("Red\nGreen\nBlue", "");
  Batch(combo, [&] {
    SetProperty(combo, KcComboBoxObj::StyleDispId, Integer(2));
    SetProperty(combo, KcComboBoxObj::ValueDispId, Text("Green"));
  });
  KeyedMemory memory(m_window.wnd());
  memory.dc.m_bPrinting = TRUE;
  ASSERT_EQ(Combo(combo)->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(&memory.dc), PRF_OWNED), 1);
  CRect client, window;
  combo->GetClientRect(client);
  Combo(combo)->GetWindowRect(&window);
  CDC& dc = memory.dc;
  // The sunken frame's outer corner at the control's corner.
  EXPECT_EQ(dc.GetPixel(client.left, client.top), ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(dc.GetPixel(client.left - 1, client.top), KeyedMemory::kKey);
  // The frame is the edit's height and 4, short of the window's own edge.
  CRect edit;
  Combo(combo)->GetEditCtrl()->GetClientRect(&edit);
  EXPECT_EQ(dc.GetPixel(client.left + 10, client.top + edit.Height() + 3), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(dc.GetPixel(client.left + 10, client.top + edit.Height() + 4), KeyedMemory::kKey);
  // The drop-down button at the right end of the frame.
  EXPECT_EQ(dc.GetPixel(client.left + window.Width() - 6, client.top + 5), ::GetSysColor(COLOR_BTNFACE));
  // The edit's text inside.
  int dark = 0;
  for (int y = client.top + 2; y < client.top + window.Height() - 2; ++y)
    for (int x = client.left + 2; x < client.left + 60; ++x) dark += GetRValue(dc.GetPixel(x, y)) < 100 ? 1 : 0;
  EXPECT_GT(dark, 10) << "Green";
}

TEST(ComboBoxFactory, TypeNineMakesAComboBoxWithoutABorder) {
  KcBuiltInCtrlFactory factory(ComboBoxObj);
  KcControlObj* control = factory.CreateControl("C", nullptr);
  ASSERT_NE(dynamic_cast<KcComboBoxObj*>(control), nullptr);
  EXPECT_EQ(control->GetBorderType(), KcControlObj::NoBorder);
  EXPECT_EQ(static_cast<KcComboBoxObj*>(control)->GetComboHeight(), 23) << "before a window, at zoom 1";
  control->Release();
  KcPropertyInfoDLP properties;
  ASSERT_TRUE(factory.GetPropertySet(&properties));
  EXPECT_EQ(properties.GetCount(), 22);
}

}  // namespace KORVANE_FILE_NAMESPACE
