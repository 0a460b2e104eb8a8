// The check box on a canvas window: toggling by clicks with and without
// the focus, the stored and the shown value, and the glyph at zoom 1 and 2.
#include <gtest/gtest.h>

#include <string>

#include "axl/controls/check_box_obj.h"
#include "axl/controls/control_factory.h"
#include "axl/controls/form_control.h"
#include "axl/tests/form_controls_test.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::FormEvent;

class CheckBox : public axl_test::FormControlTest {
 protected:
  // The three properties are set in one batch. Yellow is used as the background because the pixel
  // checks need a colour that neither the glyph nor the caption has.
  KcCheckBoxObj* Make(double x, double y, const CString& caption, int value) {
    auto* box = Place<KcCheckBoxObj>(x, y, 150, 30, KcCheckBoxObj::LocationDispId, KcCheckBoxObj::WidthDispId,
                                     KcCheckBoxObj::HeightDispId);
    Batch(box, [&] {
      SetProperty(box, KcCheckBoxObj::CaptionDispId, Text(caption));
      SetProperty(box, KcCheckBoxObj::ValueDispId, Integer(value));
      SetProperty(box, KcCheckBoxObj::BkgdColorDispId, Colour(RGB(255, 255, 0)));
    });
    return box;
  }
  static KcFieldVariant Colour(COLORREF colour) {
    KcFieldVariant value;
    value.SetColor(colour);
    return value;
  }
  // The cast is unchecked, so the box must already have its host window, and that host must be a
  // KcCheckBoxHost.
  static KcCheckBox* Window(KcCheckBoxObj* box) {
    return static_cast<KcCheckBoxHost*>(box->GetControlHostWnd())->GetCheckBox();
  }
  // GetProperty() answers with the state on the screen, while GetValue() on the box gives the
  // stored value; after a click the two differ. The start value -1 is no valid state, so a failed
  // read cannot pass for one.
  static int Value(KcCheckBoxObj* box) {
    KcFieldVariant value;
    int number = -1;
    EXPECT_TRUE(box->GetProperty(KcCheckBoxObj::ValueDispId, value));
    EXPECT_TRUE(value.GetInt(number));
    return number;
  }
  // A click notification as the box window sends it to its host.
  static void Clicked(KcCheckBox* window) {
    window->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(KcCheckBoxHost::kCheckBoxId, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(window->GetSafeHwnd()));
  }
};

TEST_F(CheckBox, AClickTogglesAndAnIndeterminateBoxBecomesUnchecked) {
  KcCheckBoxObj* box = Make(20, -20, "Maybe", KcCheckBoxObj::Indeterminate);
  EXPECT_EQ(Value(box), 2);
  CRect rect;
  // The rectangle is in screen coordinates, as the synthetic click needs. It serves both clicks,
  // since the box does not move.
  Window(box)->GetWindowRect(&rect);
  korvane::synthetic::Click(rect.CenterPoint());
  Turn();
  EXPECT_EQ(Value(box), 0) << "not checked";
  EXPECT_EQ(box->GetValue(), KcCheckBoxObj::Indeterminate) << "the stored value stays";
  EXPECT_EQ(m_scene->Only({KcFormControl::ClickDispId}), (std::vector<FormEvent>{{-600, "1"}}));
  korvane::synthetic::Click(rect.CenterPoint());
  Turn();
  EXPECT_EQ(Value(box), 1);

  // Setting the value it had before leaves the user's state on the screen.
  Batch(box, [&] { SetProperty(box, KcCheckBoxObj::ValueDispId, Integer(KcCheckBoxObj::Indeterminate)); });
  EXPECT_EQ(Value(box), 1);
  // Unchecked (0) differs from the stored 2, so this time the change reaches the window and
  // replaces the user's 1.
  Batch(box, [&] { SetProperty(box, KcCheckBoxObj::ValueDispId, Integer(KcCheckBoxObj::Unchecked)); });
  EXPECT_EQ(Value(box), 0);
  // The valid states are 0 to 2. A value of 3 is refused, and the stored value stays as it was.
  EXPECT_FALSE(SetProperty(box, KcCheckBoxObj::ValueDispId, Integer(3)));
  EXPECT_EQ(box->GetValue(), KcCheckBoxObj::Unchecked);
}

// The shown state goes from 0 to 1 without an event while the canvas window has the focus, then
// from 1 back to 0 with one event once the box has it.
TEST_F(CheckBox, AClickWithoutTheFocusTogglesWithoutClick) {
  KcCheckBoxObj* box = Make(20, -20, "Quiet", KcCheckBoxObj::Unchecked);
  m_window.wnd()->SetFocus();
  Clicked(Window(box));
  Turn();
  EXPECT_EQ(Value(box), 1);
  EXPECT_TRUE(m_scene->Only({KcFormControl::ClickDispId}).empty());
  Window(box)->SetFocus();
  Clicked(Window(box));
  Turn();
  EXPECT_EQ(Value(box), 0);
  EXPECT_EQ(m_scene->Only({KcFormControl::ClickDispId}).size(), 1u);
}

// The first column, from the left, whose pixel on the row is not the
// colour; -1 when none.
int FirstOtherColumn(CWnd* window, int y, int from, COLORREF colour) {
  // The colours are read from the window itself, so it must have been painted before this is
  // called.
  CClientDC dc(window);
  CRect client;
  window->GetClientRect(&client);
  for (int x = from; x < client.right; ++x)
    if (dc.GetPixel(x, y) != colour) return x;
  return -1;
}

TEST_F(CheckBox, TheGlyphShowsTheValueAndDoublesAtZoomTwo) {
  const COLORREF yellow = RGB(255, 255, 0);
  KcCheckBoxObj* unchecked = Make(20, -20, "None", KcCheckBoxObj::Unchecked);
  KcCheckBoxObj* grey = Make(20, -70, "Grey", KcCheckBoxObj::Indeterminate);
  // UpdateWindow() paints at once; otherwise the pixels could be read before the first paint
  // message is handled.
  for (KcCheckBoxObj* box : {unchecked, grey}) Window(box)->UpdateWindow();
  m_window.wnd()->UpdateWindow();
  korvane::SaveWindowAsPng(
      m_window.hwnd(),
      (std::string(KORVANE_BINARY_DIR) + "/axl_check_boxes_zoom1.png").c_str());
  // Glyph rows 1 to 10 of a 30-pixel window start at 9 + 1.
  CClientDC plain(Window(unchecked)), dithered(Window(grey));
  // The glyph is 12 pixels wide, columns 0 to 11, and centred in the height: (30 - 12) / 2 = 9.
  // Row 15 cuts through its middle.
  EXPECT_EQ(plain.GetPixel(0, 15), RGB(128, 128, 128)) << "the box's left edge";
  EXPECT_EQ(plain.GetPixel(11, 15), RGB(255, 255, 255)) << "its right edge";
  EXPECT_EQ(plain.GetPixel(12, 15), yellow) << "then the background";
  EXPECT_EQ(plain.GetPixel(5, 15), RGB(255, 255, 255)) << "a white, empty box";
  // The third image: a dithered box with a grey mark.
  EXPECT_NE(dithered.GetPixel(4, 14), dithered.GetPixel(5, 14)) << "dithered";
  EXPECT_EQ(dithered.GetPixel(5, 18), RGB(128, 128, 128)) << "the grey mark";
  // The caption starts after the glyph and the gap of 6.
  int caption = -1;
  // The rows are tried from the top until one meets a pixel of the caption. The text area begins
  // at 12 + 6 = 18, and up to three more columns are allowed for the blank at the left of the
  // first letter.
  for (int y = 5; y < 25 && caption < 0; ++y) caption = FirstOtherColumn(Window(unchecked), y, 12, yellow);
  EXPECT_GE(caption, 18);
  EXPECT_LE(caption, 21);

  m_canvas->set_transforms(2.0, 2.0);
  // The controls do not follow the canvas by themselves here, so each is told of the new zoom
  // before the repaint. The box then measures 300 by 60 pixels.
  for (KcControlObj* control : m_controls) control->OnCameraChange(nullptr);
  Window(unchecked)->Invalidate();
  Window(unchecked)->UpdateWindow();
  m_window.wnd()->UpdateWindow();
  korvane::SaveWindowAsPng(m_window.hwnd(), (std::string(KORVANE_BINARY_DIR) + "/axl_check_boxes_zoom2.png").c_str());
  // 60 pixels tall: the 24-pixel glyph from row 19.
  CClientDC doubled(Window(unchecked));
  EXPECT_EQ(doubled.GetPixel(1, 30), RGB(128, 128, 128));
  EXPECT_EQ(doubled.GetPixel(23, 30), RGB(255, 255, 255)) << "24 wide";
  EXPECT_EQ(doubled.GetPixel(24, 30), yellow);
  EXPECT_EQ(doubled.GetPixel(12, 18), yellow) << "above the glyph";
  EXPECT_EQ(doubled.GetPixel(12, 19), RGB(128, 128, 128)) << "its top edge";
  // The gap doubles from 6 to 12, columns 24 to 35, and is checked over the full height. ASSERT
  // ends the test at the first wrong pixel instead of reporting up to 60 x 12 = 720 of them.
  for (int y = 0; y < 60; ++y)
    for (int x = 24; x < 36; ++x) ASSERT_EQ(doubled.GetPixel(x, y), yellow) << "the gap of 12 at " << x << ", " << y;
}

TEST(CheckBoxFactory, TheBuiltInFactoryMakesACheckBox) {
  KcBuiltInCtrlFactory factory(CheckBoxObj);
  KcControlObj* control = factory.CreateControl("C", nullptr);
  ASSERT_NE(dynamic_cast<KcCheckBoxObj*>(control), nullptr);
  // The control was never placed by a fixture, so the test gives back the reference that the
  // factory returned.
  control->Release();
  KcPropertyInfoDLP properties;
  ASSERT_TRUE(factory.GetPropertySet(&properties));
  EXPECT_EQ(properties.GetCount(), 10);
  CDWordArray events;
  ASSERT_TRUE(factory.GetEventDispIds(events));
  EXPECT_EQ(events.GetSize(), 10);
}

}  // namespace
