// One scene with a control of each kind, shown at zoom 1 and 2 and written
// to axl_form_scene_zoom1.png and axl_form_scene_zoom2.png in the build
// folder for people to look at; every control window printed into one
// context, and onto a PDF page (axl_form_scene_print.pdf); the whole scene
// printed through the print area (axl_form_scene_area.pdf, its page in
// axl_form_scene_area.png).
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "axl/controls/button_obj.h"
#include "axl/controls/check_box_obj.h"
#include "axl/controls/combo_box_obj.h"
#include "axl/controls/list_box_obj.h"
#include "axl/controls/option_button_obj.h"
#include "axl/controls/rich_text_obj.h"
#include "axl/controls/script_obj.h"
#include "axl/controls/slider_obj.h"
#include "axl/controls/text_box_obj.h"
#include "axl/tests/form_controls_test.h"
#include "axl/tests/print_job.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/tests/rendered_pdf_page.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

// Places form controls through the base fixture, which keeps them in m_controls, and checks how
// they look on screen, in a memory bitmap and on PDF pages. PrintAll sends the control windows a
// print message directly, while the second test goes through the canvas and its print area. Pixel
// checks compare against a background: a key colour in the bitmap, white on paper. Controls must
// be placed and given their values before anything is painted, and the second test must also add
// them to the canvas before printing.
class FormScene : public axl_test::FormControlTest {
 protected:
  // Every control window printed into the context, as a canvas prints.
  void PrintAll(CDC* dc) {
    // The message carries the CDC object itself in wParam, not a device context handle. An answer
    // of 1 is expected from each control window.
    for (KcControlObj* control : m_controls)
      EXPECT_EQ(control->GetControlWnd()->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_OWNED), 1);
  }
};

TEST_F(FormScene, OneOfEachShowsAtZoomOneAndTwo) {
  // Place takes the top-left corner in world units, where y is negative downwards, so this button
  // covers client x 10 to 100 and y 10 to 38.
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
  // The list and the value go in one batch, list first, so that Green names an existing entry by
  // the time it is chosen.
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
    // The document property is set with a path value even though the string holds the rich text
    // itself.
    SetProperty(rich, KcRichTextObj::DocumentDispId, Path("{\\rtf1 {\\b bold} plain}"));
    SetProperty(rich, KcRichTextObj::TitleDispId, Text("Rich"));
  });
  for (KcControlObj* control : m_controls) ASSERT_TRUE(control->GetControlHostWnd()->IsLive());
  // Painting is forced at once, child windows included, so the picture saved next does not depend
  // on a paint message still waiting.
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
  // A marker colour that the controls are not expected to use; a pixel that no longer has it
  // counts as drawn.
  const COLORREF key = RGB(255, 0, 255);
  memory.FillSolidRect(0, 0, 300, 200, key);
  PrintAll(&memory);
  for (KcControlObj* control : m_controls) {
    // The bitmap is as large as the client area and uses the same coordinates, so a control's
    // client rectangle can be looked up in it directly.
    CRect place;
    control->GetClientRect(place);
    int drawn = 0;
    for (int y = place.top; y < place.bottom; ++y)
      for (int x = place.left; x < place.right; ++x) drawn += memory.GetPixel(x, y) != key ? 1 : 0;
    // More than half of the area must be painted: for the button of 90 by 28 that is over 1260 of
    // 2520 pixels.
    EXPECT_GT(drawn, place.Width() * place.Height() / 2) << typeid(*control).name();
  }
  // This corner lies right of the option button, which ends at x 290, and above the first row of
  // controls at y 10. A change shows that a control drew outside its place.
  EXPECT_EQ(memory.GetPixel(299, 0), key) << "outside every control";
  // The bitmap is destroyed before the context, as it was declared later, and GDI does not delete
  // a bitmap that is still selected.
  memory.SelectObject(old);

  axl_test::DefaultPrinter printer;
  ASSERT_TRUE(printer.ready);
  CDC page;
  ASSERT_TRUE(page.Attach(printer.dialog.m_pd.hDC));
  const std::string pdf = std::string(KORVANE_BINARY_DIR) + "/axl_form_scene_print.pdf";
  DOCINFOA doc{sizeof(DOCINFOA), "Form scene", pdf.c_str(), nullptr, 0};
  ASSERT_GT(page.StartDoc(&doc), 0);
  page.StartPage();
  // The mapping mode comes first, because the fixed modes ignore the extents. Afterwards one
  // logical unit is 1/96 inch: on a 600 dpi printer, 6.25 device pixels.
  page.SetMapMode(MM_ANISOTROPIC);
  page.SetWindowExt(96, 96);
  page.SetViewportExt(page.GetDeviceCaps(LOGPIXELSX), page.GetDeviceCaps(LOGPIXELSY));
  PrintAll(&page);
  page.EndPage();
  EXPECT_GT(page.EndDoc(), 0);
  // The context was borrowed from the printer dialog; detaching it keeps the destructor of page
  // from deleting it.
  page.Detach();

  m_canvas->set_transforms(2.0, 2.0);
  // Each control is told of the new camera and then gets an empty batch, which runs
  // OnPropertiesBegin and OnPropertiesComplete without changing a setting.
  for (KcControlObj* control : m_controls) {
    control->OnCameraChange(nullptr);
    Batch(control, [] {});
  }
  m_window.wnd()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(korvane::SaveWindowAsPng(
      m_window.hwnd(),
      (std::string(KORVANE_BINARY_DIR) + "/axl_form_scene_zoom2.png").c_str()));
}

TEST_F(FormScene, TheWholeScenePrintsThroughThePrintArea) {
  auto* button = Place<KcButtonObj>(10, -10, 90, 28, KcButtonObj::LocationDispId, KcButtonObj::WidthDispId,
                                    KcButtonObj::HeightDispId);
  Batch(button, [&] { SetProperty(button, KcButtonObj::CaptionDispId, Text("Button")); });
  auto* combo = Place<KcComboBoxObj>(120, -10, 100, 24, KcComboBoxObj::LocationDispId, KcComboBoxObj::WidthDispId,
                                     KcComboBoxObj::HeightDispId);
  Batch(combo, [&] {
    SetProperty(combo, KcComboBoxObj::StyleDispId, Integer(2));
    SetProperty(combo, KcComboBoxObj::OptionListDispId, Text("Red\nGreen\nBlue"));
    SetProperty(combo, KcComboBoxObj::ValueDispId, Text("Green"));
  });
  auto* list = Place<KcListBoxObj>(10, -60, 90, 70, KcListBoxObj::LocationDispId, KcListBoxObj::WidthDispId,
                                   KcListBoxObj::HeightDispId);
  Batch(list, [&] {
    SetProperty(list, KcListBoxObj::OptionListDispId, Text("Alpha\nBravo\nCharlie"));
    SetProperty(list, KcListBoxObj::ValueDispId, Text("Bravo"));
  });
  auto* text = Place<KcTextBoxObj>(120, -60, 150, 24, KcTextBoxObj::LocationDispId, KcTextBoxObj::WidthDispId,
                                   KcTextBoxObj::HeightDispId);
  Batch(text, [&] { SetProperty(text, KcTextBoxObj::TextDispId, Text("Some text")); });
  // The rich text's location is its centre.
  auto* rich = Place<KcRichTextObj>(195, -145, 150, 50, KcRichTextObj::LocationDispId, KcRichTextObj::WidthDispId,
                                    KcRichTextObj::HeightDispId);
  Batch(rich, [&] { SetProperty(rich, KcRichTextObj::DocumentDispId, Path("{\\rtf1 {\\b Rich} words}")); });
  // Place does not add a control to the canvas, and the print area works from the canvas. They are
  // taken off again after printing, before TearDown destroys them.
  for (KcControlObj* control : m_controls) m_canvas->AddObj(control);
  // A script object has no picture: on paper it leaves nothing.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  AfxEnableControlContainer();
  // Not made by Place, so it is missing from m_controls and the test must destroy and release it
  // itself, while COM and control containment are still on.
  auto* script = new KcScriptObj("Script", m_canvas);
  ASSERT_TRUE(script->InitContext(&m_ctx));
  m_canvas->AddObj(script);

  axl_test::DefaultPrinter printer;
  ASSERT_TRUE(printer.ready);
  KcPageSetup* pageSetup = new KcPageSetup;
  KcPrintArea area(m_canvas, pageSetup);
  ASSERT_TRUE(area.Initialize(&printer.dialog, false));
  // The checks below read page 1 alone, so the scene has to fit on a single page.
  ASSERT_EQ(area.GetNumPages(), 1);
  const std::string pdf = std::string(KORVANE_BINARY_DIR) + "/axl_form_scene_area.pdf";
  // A file left by an earlier run would otherwise satisfy the text and pixel checks even if
  // nothing were printed now.
  std::remove(pdf.c_str());
  axl_test::PrintToPdf(area, printer, pdf, true);
  for (KcControlObj* control : m_controls) m_canvas->RemoveObj(control);
  m_canvas->RemoveObj(script);
  CRect scriptPlace;
  // Read before the site is destroyed, since the empty spot is checked on the page much later.
  script->GetClientRect(scriptPlace);
  script->DestroyControlSite();
  script->Release();
  AfxEnableControlContainer(nullptr);
  CoUninitialize();
  pageSetup->Release();

  // The texts of the windows are text on the page, as a reader finds them.
  const std::string words = gpk_test::PdfPageText(pdf, 1);
  // Red and Blue are left out, as the combo box shows its chosen entry. "Rich words" spans the
  // bold and the plain run, so the two must read as one phrase.
  for (const char* word : {"Button", "Green", "Alpha", "Bravo", "Charlie", "Some text", "Rich words"})
    EXPECT_NE(words.find(word), std::string::npos) << word << " in\n" << words;

  // At 96 dots per inch the printable area starts half an inch in, at the
  // print area's top-left corner; a canvas pixel is a page pixel.
  const gpk_test::RenderedPage page = gpk_test::RenderPdfPage(pdf, 1, 96, "axl_form_scene_area.png");
  const KcWBox& inches = area.GetPrintAreaInchDim();
  // Turns a client pixel into a page pixel by way of world units and inches. The 48 is the
  // half-inch margin at 96 dots per inch, y is measured down from the upper edge, and 0.5 rounds.
  // A point one inch right of the area's left edge lands at x 144.
  auto onPage = [&](int x, int y) {
    KcWPoint world(x, -y), at;
    m_canvas->WorldPointToInches(&world, &at, false);
    return CPoint(48 + static_cast<int>((at.x - inches.left()) * 96 + 0.5),
                  48 + static_cast<int>((inches.upper() - at.y) * 96 + 0.5));
  };
  // Counts the pixels that are not white, leaving out the outermost pixel on each side so that
  // rounding at the edges does not matter.
  auto drawn = [&](const CRect& place) {
    int count = 0;
    for (int y = place.top + 1; y < place.bottom - 1; ++y)
      for (int x = place.left + 1; x < place.right - 1; ++x) {
        const CPoint p = onPage(x, y);
        count += page.At(p.x, p.y) != RGB(255, 255, 255) ? 1 : 0;
      }
    return count;
  };
  for (KcControlObj* control : m_controls) {
    CRect place;
    control->GetClientRect(place);
    // Just the top 20 rows of the combo box are measured, so at a width of 100 it needs more than
    // 100 coloured pixels.
    if (control == combo) place.bottom = place.top + 20;
    // A twentieth is enough here, far less than in the bitmap test, because white control
    // backgrounds cannot be told from the paper. The button of 90 by 28 needs more than 126.
    EXPECT_GT(drawn(place), place.Width() * place.Height() / 20) << typeid(*control).name();
  }
  // The button ends at x 100 and the combo box starts at 120; the pixels from 103 to 116 between
  // them must stay white.
  EXPECT_EQ(drawn(CRect(102, 12, 118, 36)), 0) << "between the button and the combo box";
  // Growing by 2 makes up for the pixel that drawn leaves out and adds one around the place; even
  // an empty rectangle leaves 2 by 2 pixels to look at.
  scriptPlace.InflateRect(2, 2);
  EXPECT_EQ(drawn(scriptPlace), 0) << "where the script object stands";
  // The combo box's printed frame starts with its shadow at its corner.
  const CPoint corner = onPage(120, 10);
  EXPECT_TRUE(gpk_test::NearColor(page.At(corner.x, corner.y), ::GetSysColor(COLOR_BTNSHADOW)));
  // The list box's chosen Bravo, its second line.
  const CPoint chosen = onPage(50, 60 + 26);
  EXPECT_TRUE(gpk_test::NearColor(page.At(chosen.x, chosen.y), ::GetSysColor(COLOR_HIGHLIGHT)));
}

}  // namespace
