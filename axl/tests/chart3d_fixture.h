// What the 3D chart tests share: a 400 x 300 canvas window whose scene (of
// the test's class) is the context's execution object and whose windows
// are made at once, charts placed on it with the region / quarter / amount
// fields, and a binding of rows as the context's most recent glyph; a
// window's pixels, and the text a cut label leaves at its edges.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "axl/charts3d/chart3d_obj.h"
#include "axl/functions/exec_res.h"
#include "axl/tests/test_context.h"
#include "axl/tests/test_host.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/scene_obj.h"
#include "datapak/row.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "kit3d/test_hooks.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/com.h"

namespace axl_test {

// A scene that keeps the events that reach it, with their parameters as
// name=value texts, and runs onEvent for each.
class ChartEventScene : public KcSceneObj {
 public:
  struct Heard {
    LONG id;
    std::vector<std::string> params;
  };
  explicit ChartEventScene(KcGraphicCanvas* canvas) : KcSceneObj("Scene", canvas) {}
  bool OnEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KcEventInfo* info) override {
    Heard heard{info->m_dispId, {}};
    if (auto* data = dynamic_cast<KcCustomEventData*>(info->m_eventData)) {
      for (POSITION at = data->GetParamList()->GetHeadPosition(); at != nullptr;) {
        KcVariable* variable = data->GetParamList()->GetNext(at);
        CString text;
        if (variable->GetValue() != nullptr) variable->GetValue()->GetValue(text);
        heard.params.push_back(std::string(variable->GetName()) + "=" + std::string(text));
      }
    }
    events.push_back(heard);
    if (onEvent) onEvent();
    return true;
  }
  std::vector<LONG> Ids() const {
    std::vector<LONG> ids;
    for (const Heard& heard : events) ids.push_back(heard.id);
    return ids;
  }
  std::vector<Heard> events;
  std::function<void()> onEvent;
};

// A context that answers colour sequences by name.
class SequenceContext : public TestContext {
 public:
  KcExecRes* GetResource(const CString& name) override {
    auto found = sequences.find(std::string(name));
    return found != sequences.end() ? found->second : nullptr;
  }
  ~SequenceContext() override {
    for (auto& [name, sequence] : sequences) sequence->Release();
  }
  void AddSequence(const std::string& name, const std::vector<COLORREF>& colors) {
    auto* sequence = new KcResColorSequence(name.c_str());
    for (const COLORREF color : colors) sequence->GetVector().Add(color);
    sequences[name] = sequence;
  }
  std::map<std::string, KcResColorSequence*> sequences;
};

// Makes each window at once.
class ChartWindowHost : public NullDisplayMgr {
 public:
  bool RequestCreateWindow(KcCanvasCtrl* control) override { return control->CreateCanvasControl(); }
};

// The window's pixels as it shows now, 0x00RRGGBB, top row first.
inline std::vector<uint32_t> WindowPixels(HWND window, int* width, int* height) {
  RECT client{};
  GetClientRect(window, &client);
  *width = client.right;
  *height = client.bottom;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, *width, *height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  PrintWindow(window, memory, 0);
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = *width;
  info.bmiHeader.biHeight = -*height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> bits(static_cast<size_t>(*width) * static_cast<size_t>(*height));
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(*height), bits.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return bits;
}

// The pixels of the default look's black text in the picture's outer band
// two pixels wide: a label cut at the edge of the control leaves some, a
// whole label inside it none.
inline int TextAtTheEdges(HWND window) {
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = WindowPixels(window, &width, &height);
  int text = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x < 2 || y < 2 || x >= width - 2 || y >= height - 2) && pixels[static_cast<size_t>(y) * width + x] == 0)
        ++text;
  return text;
}

template <class Scene, class Context = TestContext>
class Chart3DFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    AfxEnableControlContainer();
    m_canvas = new KcStdCanvas(m_window.wnd(), 0);
    m_window.Show(m_canvas);
    m_canvas->Release();
    const KcWRange horizontal(0, 400), vertical(-300, 0);
    m_canvas->reset(&horizontal, &vertical);
    m_scene = new Scene(m_canvas);
    m_ctx.SetDisplayMgr(&m_host);
    m_ctx.SetExecutionObj(m_scene);
  }
  void TearDown() override {
    korvane::kit3d::TestHooks::Reset();
    for (KcChart3DObj* chart : m_charts) {
      chart->DestroyControlSite();
      chart->Release();
    }
    if (m_binding != nullptr) m_binding->Release();
    m_scene->Release();
    CoUninitialize();
  }

  // The chart, 3.6 by 2.6 inches on the canvas, its fields region, quarter
  // and amount, its window made; released at the end.
  template <class Chart>
  Chart* Place(Chart* chart) {
    chart->SetLocation(KcWPoint(2.1, -1.6));
    chart->SetWidth(3.6);
    chart->SetHeight(2.6);
    chart->SetRowField(nullptr, KcSFString("region"));
    chart->SetColumnField(nullptr, KcSFString("quarter"));
    chart->SetValueField(nullptr, KcSFString("amount"));
    chart->OnPropertiesComplete(nullptr);
    EXPECT_TRUE(chart->InitContext(&m_ctx));
    m_charts.push_back(chart);
    return chart;
  }
  // A binding of the rows (region, quarter, amount) as the context's most
  // recent glyph, as the field formula leaves it.
  void Bind(const std::vector<std::vector<const char*>>& values) {
    KcRowDLP* rows = MakeRows({"region", "quarter", "amount"}, values);
    auto* binding = new KcDataBindObj("Sales");
    binding->EnableRowProcessing(true);
    binding->OnDataReceived(rows, false, true);
    delete rows;
    Hold(binding);
  }
  // The binding as the context's most recent glyph, held until the next.
  void Hold(KcDataBindObj* binding) {
    if (m_binding != nullptr) m_binding->Release();
    m_binding = binding;
    m_ctx.PutGlyph("Sales", m_binding);
  }

  gpk_test::CanvasHostWindow m_window{400, 300};
  KcStdCanvas* m_canvas = nullptr;
  Scene* m_scene = nullptr;
  ChartWindowHost m_host;
  Context m_ctx{};
  KcDataBindObj* m_binding = nullptr;
  std::vector<KcChart3DObj*> m_charts;
};

}  // namespace axl_test
