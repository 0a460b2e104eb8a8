// One scene with a control of each kind, shown at zoom 1 and 2 and written
// to axl_form_scene_zoom1.png and axl_form_scene_zoom2.png in the build
// folder for people to look at; every control window printed into one
// context, and onto a PDF page (axl_form_scene_print.pdf).
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "axl/controls/button_obj.h"
#include "axl/controls/check_box_obj.h"
#include "axl/controls/combo_box_obj.h"
#include "axl/controls/list_box_obj.h"
#include "axl/controls/option_button_obj.h"
#include "axl/controls/rich_text_obj.h"
#include "axl/controls/slider_obj.h"
#include "axl/controls/text_box_obj.h"
#include "axl/tests/form_controls_test.h"
#include "axl/tests/print_job.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

class FormScene : public axl_test::FormControlTest {
 protected:
  // Every control window printed into the context, as a canvas prints.
  void PrintAll(CDC* dc) {
    for (KcControlObj* control : m_controls)
      EXPECT_EQ(control->GetControlWnd()->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_OWNED), 1);
  }
};

TEST_F(FormScene, OneOfEachShowsAtZoomOneAndTwo) {
  auto* button = Place<KcButtonObj>(10, -10, 90, 28, KcButtonObj::LocationDispId, KcButtonObj::WidthDispId,
                                    KcButtonObj::HeightDispId);
  Batch(button, [&] { SetProperty(button, KcButtonObj::CaptionDispId, Text("Button")); });
  auto* check = Place<KcCheckBoxObj>(110, -10, 90, 24, KcCheckBoxObj::LocationDispId, KcCheckBoxObj::WidthDispId,
                                     KcCheckBoxObj::HeightDispId);
  Batch(check, [&] {
    SetProperty(check, KcCheckBoxObj::CaptionDispId, Text("Check"));
    SetProperty(check, KcCheckBoxObj::ValueDispId, Integer(1));
  });
  auto* option = Place<KcOptionButtonObj>(200, -10, 90, 24, KcOptionButtonObj::LocationDispId,
                                          KcOptionButtonObj::WidthDispId, KcOptionButtonObj::HeightDispId);
  Batch(option, [&] {
    SetProperty(option, KcOptionButtonObj::CaptionDispId, Text("Option"));
    SetProperty(option, KcOptionButtonObj::ValueDispId, Flag(true));
  });
  auto* text = Place<KcTextBoxObj>(10, -50, 180, 24, KcTextBoxObj::LocationDispId, KcTextBoxObj::WidthDispId,
                                   KcTextBoxObj::HeightDispId);
  Batch(text, [&] { SetProperty(text, KcTextBoxObj::TextDispId, Text("Some text")); });
  auto* slider = Place<KcHorzSliderObj>(10, -90, 200, 40, KcSliderObj::LocationDispId, KcSliderObj::WidthDispId,
                                        KcSliderObj::HeightDispId);
  Batch(slider, [&] { SetProperty(slider, KcSliderObj::ValueDispId, Integer(4)); });
  auto* combo = Place<KcComboBoxObj>(200, -50, 90, 24, KcComboBoxObj::LocationDispId, KcComboBoxObj::WidthDispId,
                                     KcComboBoxObj::HeightDispId);
  Batch(combo, [&] {
    SetProperty(combo, KcComboBoxObj::OptionListDispId, Text("Red\nGreen\nBlue"));
    SetProperty(combo, KcComboBoxObj::ValueDispId, Text("Green"));
  });
  auto* list = Place<KcListBoxObj>(220, -90, 70, 60, KcListBoxObj::LocationDispId, KcListBoxObj::WidthDispId,
                                   KcListBoxObj::HeightDispId);
  Batch(list, [&] {
    SetProperty(list, KcListBoxObj::OptionListDispId, Text("A\nB\nC"));
    SetProperty(list, KcListBoxObj::ValueDispId, Text("B"));
  });
  // The rich text's location is its centre.
  auto* rich = Place<KcRichTextObj>(110, -165, 200, 50, KcRichTextObj::LocationDispId, KcRichTextObj::WidthDispId,
                                    KcRichTextObj::HeightDispId);
  Batch(rich, [&] {
    SetProperty(rich, KcRichTextObj::DocumentDispId, Path("{\\rtf1 {\\b bold} plain}"));
    SetProperty(rich, KcRichTextObj::TitleDispId, Text("Rich"));
  });
  for (KcControlObj* control : m_controls) ASSERT_TRUE(control->GetControlHostWnd()->IsLive());
  m_window.wnd()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(korvane::SaveWindowAsPng(
      m_window.hwnd(),
      (std::string(KORVANE_BINARY_DIR) + "/axl_form_scene_zoom1.png").c_str()));

  // One shared context takes every window at its place; each leaves the
  // context as it found it.
  CClientDC screen(m_window.wnd());
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 200));
  CBitmap* old = memory.SelectObject(&bitmap);
  const COLORREF key = RGB(255, 0, 255);
  memory.FillSolidRect(0, 0, 300, 200, key);
  PrintAll(&memory);
  for (KcControlObj* control : m_controls) {
    CRect place;
    control->GetClientRect(place);
    int drawn = 0;
    for (int y = place.top; y < place.bottom; ++y)
      for (int x = place.left; x < place.right; ++x) drawn += memory.GetPixel(x, y) != key ? 1 : 0;
    EXPECT_GT(drawn, place.Width() * place.Height() / 2) << typeid(*control).name();
  }
  EXPECT_EQ(memory.GetPixel(299, 0), key) << "outside every control";
  memory.SelectObject(old);

  axl_test::DefaultPrinter printer;
  ASSERT_TRUE(printer.ready);
  CDC page;
  ASSERT_TRUE(page.Attach(printer.dialog.m_pd.hDC));
  const std::string pdf = std::string(KORVANE_BINARY_DIR) + "/axl_form_scene_print.pdf";
  DOCINFOA doc{sizeof(DOCINFOA), "Form scene", pdf.c_str(), nullptr, 0};
  ASSERT_GT(page.StartDoc(&doc), 0);
  page.StartPage();
  page.SetMapMode(MM_ANISOTROPIC);
  page.SetWindowExt(96, 96);
  page.SetViewportExt(page.GetDeviceCaps(LOGPIXELSX), page.GetDeviceCaps(LOGPIXELSY));
  PrintAll(&page);
  page.EndPage();
  EXPECT_GT(page.EndDoc(), 0);
  page.Detach();

  m_canvas->set_transforms(2.0, 2.0);
  for (KcControlObj* control : m_controls) {
    control->OnCameraChange(nullptr);
    Batch(control, [] {});
  }
  m_window.wnd()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(korvane::SaveWindowAsPng(
      m_window.hwnd(),
      (std::string(KORVANE_BINARY_DIR) + "/axl_form_scene_zoom2.png").c_str()));
}

}  // namespace
