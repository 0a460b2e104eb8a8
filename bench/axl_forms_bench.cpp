// The form controls: a combo box and a list box filled with 10,000 options
// through their property batches, beside CB_ADDSTRING and LB_ADDSTRING in a
// loop on plain controls; a list box's Value of 1,000 lines selected among
// 10,000 options, beside a hash lookup of the same lines; and 1,000 push
// buttons repainted at zoom 2, beside FillRect and DrawText of the same
// rectangles into a memory context.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "axl/controls/button_obj.h"
#include "axl/controls/combo_box_obj.h"
#include "axl/controls/list_box_obj.h"
#include "axl/tests/test_context.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/controls.h"
#include "platform/user/message_queue.h"

namespace {

// WantedValues asks for line numbers up to (kWanted - 1) * 10 + 1, which is 9991 here, so kOptions
// must stay above that for every wanted value to be in the list.
constexpr int kOptions = 10000;
constexpr int kWanted = 1000;
// Must stay a multiple of kColumns: the row count kButtons / kColumns is an integer division, and
// a remainder would leave the last buttons outside the canvas size computed from it.
constexpr int kButtons = 1000;

// Answers a control's request for a window by creating it at once, so a control placed by Scene
// can have a real window to fill or paint.
class MakingDisplayMgr : public axl_test::NullDisplayMgr {
 public:
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
};

// A canvas window of the size with its display manager and context.
struct Scene {
  // The context starts without a canvas because the canvas is only made in the body, after the
  // window it needs. The world range runs from -height to 0 vertically, so y is 0 at the top and
  // callers pass negative y to go down.
  Scene(int width, int height) : window(width, height), ctx(nullptr) {
    canvas = new KcStdCanvas(window.wnd(), 0);
    window.Show(canvas);
    // Gives up the creating reference while the raw pointer stays in use, so the scene relies on
    // the host window holding the canvas for as long as the scene lives.
    canvas->Release();
    const KcWRange horizontal(0, width), vertical(-height, 0);
    canvas->reset(&horizontal, &vertical);
    ctx.SetDisplayMgr(&display);
  }
  KcWPoint Inches(double x, double y) const {
    KcWPoint world(x, y), inches;
    canvas->WorldPointToInches(&world, &inches, false);
    return inches;
  }
  // Subtracting the converted origin cancels any offset, leaving a pure length. It measures along
  // x, and Place uses it for heights as well, so it presumes equal scales on both axes.
  double Length(double units) const { return Inches(units, 0).x - Inches(0, 0).x; }
  bool Set(KcControlObj* control, LONG dispId, KcFieldVariant value) {
    return control->SetPropertyEx(&ctx, "Control", dispId, value);
  }
  // Places the control with its corner at the point and starts its window.
  template <class Control>
  Control* Place(double x, double y, double width, double height, LONG locationId, LONG widthId, LONG heightId) {
    // The position and size go in as one property batch before InitContext, so the control starts
    // with its final rectangle. The ids are parameters because each control class has its own. The
    // creating reference passes to the controls vector and is released in the destructor.
    auto* control = new Control("Control", canvas);
    KcFieldVariant at, across, down;
    at.SetPoint(Inches(x, y));
    across.SetFloat(Length(width));
    down.SetFloat(Length(height));
    control->OnPropertiesBegin(&ctx);
    Set(control, locationId, at);
    Set(control, widthId, across);
    Set(control, heightId, down);
    control->OnPropertiesComplete(&ctx);
    control->InitContext(&ctx);
    controls.push_back(control);
    return control;
  }
  // This body runs before any member is destroyed, so the controls' sites are torn down while the
  // window, the display manager and the context still exist.
  ~Scene() {
    for (KcControlObj* control : controls) {
      control->DestroyControlSite();
      control->Release();
    }
  }

  // Members are destroyed in reverse order: the context goes before the display manager it points
  // to, and the window goes last. Keep this order when adding fields.
  gpk_test::CanvasHostWindow window;
  KcStdCanvas* canvas = nullptr;
  MakingDisplayMgr display;
  axl_test::TestContext ctx;
  std::vector<KcControlObj*> controls;
};

KcFieldVariant Text(const CString& text) {
  KcFieldVariant value;
  value.SetString(text);
  return value;
}

// The options "Option 0" to "Option 9999", one per line, each with a
// marker so that two passes give different texts.
CString Options(int pass) {
  CString text;
  for (int i = 0; i < kOptions; ++i) {
    CString line;
    line.Format("Option %d%s\n", i, pass % 2 == 0 ? "" : ".");
    text += line;
  }
  return text;
}

// Measures one OptionList assignment per iteration, from the opening of the batch to its
// completion. The template parameter picks the control class and thereby its location and size
// ids, while the option list id comes from the caller.
template <class Control>
void FillThroughProperties(benchmark::State& state, LONG optionsId) {
  Scene scene(400, 300);
  auto* control = scene.Place<Control>(10, -10, 200, 200, Control::LocationDispId, Control::WidthDispId,
                                       Control::HeightDispId);
  // Both texts are built before the timed loop, so formatting 10,000 lines is not measured;
  // wrapping the text in a variant is.
  const CString texts[2] = {Options(0), Options(1)};
  int pass = 0;
  for (auto _ : state) {
    control->OnPropertiesBegin(&scene.ctx);
    // Alternates texts 0, 1, 0 and so on, so every assignment differs from the one before and the
    // control can't treat it as unchanged.
    scene.Set(control, optionsId, Text(texts[pass++ % 2]));
    control->OnPropertiesComplete(&scene.ctx);
  }
}

void ComboBoxFill(benchmark::State& state) { FillThroughProperties<KcComboBoxObj>(state, KcComboBoxObj::OptionListDispId); }
BENCHMARK(ComboBoxFill)->Unit(benchmark::kMillisecond);

void ListBoxFill(benchmark::State& state) { FillThroughProperties<KcListBoxObj>(state, KcListBoxObj::OptionListDispId); }
BENCHMARK(ListBoxFill)->Unit(benchmark::kMillisecond);

// The baseline: the same texts added in a loop to a plain control of the
// same window style.
void AddStringLoop(benchmark::State& state, const char* className, DWORD style, UINT reset, UINT add) {
  gpk_test::CanvasHostWindow window(400, 300);
  HWND control = ::CreateWindowExA(0, className, "", style, 10, 10, 200, 200,
                                   window.hwnd(), nullptr, nullptr, nullptr);
  std::vector<std::string> lines;
  // Prepared outside the loop, like the option texts of the property version. One set is enough,
  // as the reset message empties the control before each fill and keeps it from growing past
  // 10,000 lines.
  for (int i = 0; i < kOptions; ++i) lines.push_back("Option " + std::to_string(i));
  for (auto _ : state) {
    ::SendMessageA(control, reset, 0, 0);
    for (const std::string& line : lines) ::SendMessageA(control, add, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  ::DestroyWindow(control);
}

void ComboBoxAddStringBaseline(benchmark::State& state) {
  AddStringLoop(state, "COMBOBOX", 0x56300443, CB_RESETCONTENT, CB_ADDSTRING);
}
BENCHMARK(ComboBoxAddStringBaseline)->Unit(benchmark::kMillisecond);

void ListBoxAddStringBaseline(benchmark::State& state) {
  AddStringLoop(state, "LISTBOX", 0x56300101, LB_RESETCONTENT, LB_ADDSTRING);
}
BENCHMARK(ListBoxAddStringBaseline)->Unit(benchmark::kMillisecond);

// Every tenth value of the value list, one per line.
CString WantedValues(int pass) {
  CString text;
  for (int i = 0; i < kWanted; ++i) {
    CString line;
    // Pass 0 gives v0, v10 up to v9990 and pass 1 gives v1, v11 up to v9991, so the two selections
    // share no line.
    line.Format("v%d\n", i * 10 + pass % 2);
    text += line;
  }
  return text;
}

void ListBoxValueSelection(benchmark::State& state) {
  Scene scene(400, 300);
  auto* box = scene.Place<KcListBoxObj>(10, -10, 200, 200, KcListBoxObj::LocationDispId, KcListBoxObj::WidthDispId,
                                        KcListBoxObj::HeightDispId);
  CString values;
  for (int i = 0; i < kOptions; ++i) {
    CString line;
    line.Format("v%d\n", i);
    values += line;
  }
  KcFieldVariant multiple;
  multiple.SetBoolean(true);
  // The value list runs parallel to the option list, with "v7" standing beside "Option 7".
  // Multiple selection is switched on in the same batch, before any Value of many lines is
  // assigned.
  box->OnPropertiesBegin(&scene.ctx);
  scene.Set(box, KcListBoxObj::MultipleSelDispId, multiple);
  scene.Set(box, KcListBoxObj::OptionListDispId, Text(Options(0)));
  scene.Set(box, KcListBoxObj::ValueListDispId, Text(values));
  box->OnPropertiesComplete(&scene.ctx);
  const CString wanted[2] = {WantedValues(0), WantedValues(1)};
  int pass = 0;
  for (auto _ : state) {
    box->OnPropertiesBegin(&scene.ctx);
    // Each iteration replaces the whole selection with 1,000 other lines, so the time covers
    // dropping the old selection as well as finding the new one.
    scene.Set(box, KcListBoxObj::ValueDispId, Text(wanted[pass++ % 2]));
    box->OnPropertiesComplete(&scene.ctx);
  }
}
BENCHMARK(ListBoxValueSelection)->Unit(benchmark::kMillisecond);

// The baseline: each wanted line looked up in a hash of the value list.
void HashLookupBaseline(benchmark::State& state) {
  std::unordered_map<std::string, int> index;
  for (int i = 0; i < kOptions; ++i) index.emplace("v" + std::to_string(i), i);
  std::vector<std::string> wanted;
  // These are the lines of pass 0, and all of them are in the index, so found ends at 1,000 in
  // each iteration.
  for (int i = 0; i < kWanted; ++i) wanted.push_back("v" + std::to_string(i * 10));
  for (auto _ : state) {
    int found = 0;
    for (const std::string& line : wanted) found += index.find(line) != index.end() ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(HashLookupBaseline)->Unit(benchmark::kMillisecond);

constexpr int kColumns = 25;
// Sizes in world units. With the gap of 2, buttons stand 32 apart across and 14 down; at zoom 2
// the 25 by 40 grid takes 1600 by 1120, which is the size of the scene and of the baseline's
// bitmap.
constexpr int kButtonWidth = 30, kButtonHeight = 12;

void ButtonsRepaintAtZoomTwo(benchmark::State& state) {
  Scene scene(kColumns * 2 * (kButtonWidth + 2), (kButtons / kColumns) * 2 * (kButtonHeight + 2));
  for (int i = 0; i < kButtons; ++i) {
    // Button 26 falls in column 1 of row 1 and lands at (32, -14). Placement happens before the
    // zoom is set, so the conversion to inches uses the canvas's initial transform.
    auto* button = scene.Place<KcButtonObj>((i % kColumns) * (kButtonWidth + 2), -(i / kColumns) * (kButtonHeight + 2),
                                            kButtonWidth, kButtonHeight, KcButtonObj::LocationDispId,
                                            KcButtonObj::WidthDispId, KcButtonObj::HeightDispId);
    button->OnPropertiesBegin(&scene.ctx);
    scene.Set(button, KcButtonObj::CaptionDispId, Text("OK"));
    button->OnPropertiesComplete(&scene.ctx);
  }
  scene.canvas->set_transforms(2.0, 2.0);
  // The controls are told of the new zoom one by one, then the messages this leaves in the queue
  // are dispatched, so that neither is counted in the first timed repaint.
  for (KcControlObj* control : scene.controls) control->OnCameraChange(nullptr);
  korvane::DispatchPendingMessages();
  for (auto _ : state) {
    // RDW_UPDATENOW paints before the call returns; without it the loop would merely mark areas
    // for a later paint. RDW_ALLCHILDREN extends the repaint to the child windows.
    scene.window.wnd()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}
BENCHMARK(ButtonsRepaintAtZoomTwo)->Unit(benchmark::kMillisecond);

// The baseline: the same rectangles filled and captioned in a memory context.
void FillRectDrawTextBaseline(benchmark::State& state) {
  const int width = kColumns * 2 * (kButtonWidth + 2), height = (kButtons / kColumns) * 2 * (kButtonHeight + 2);
  CClientDC screen(nullptr);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  // Made compatible with the screen, not with the memory context: a new memory context holds a
  // one-pixel monochrome bitmap, and a bitmap matched to that would be monochrome too.
  bitmap.CreateCompatibleBitmap(&screen, width, height);
  CBitmap* old = memory.SelectObject(&bitmap);
  // A system brush belongs to Windows and must not be deleted here.
  const HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
  for (auto _ : state) {
    for (int i = 0; i < kButtons; ++i) {
      // Button 26 gives x = 64 and y = 28, so its rectangle runs from (64, 28) to (124, 52), the
      // zoomed place of the same button in the scene.
      const int x = (i % kColumns) * 2 * (kButtonWidth + 2), y = (i / kColumns) * 2 * (kButtonHeight + 2);
      CRect rect(x, y, x + 2 * kButtonWidth, y + 2 * kButtonHeight);
      ::FillRect(memory.GetSafeHdc(), &rect, face);
      memory.DrawText("OK", &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  // Puts the original bitmap back because bitmap is destroyed before memory, and a bitmap can't be
  // deleted while it is selected into a context.
  memory.SelectObject(old);
}
BENCHMARK(FillRectDrawTextBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
