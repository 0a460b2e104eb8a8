// A report list view of 100,000 items: inserting them, sorting them, painting
// a page and scrolling one line (which repaints only the row that comes into
// view). Beside them, the baselines: the same items' texts and data kept in a
// plain vector of records, and the visible rows' cells drawn straight through
// the drawing layer on a memory context of the same size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr int kItems = 100000;
constexpr int kWidth = 600;
constexpr int kHeight = 400;
const char* const kKinds[] = {"Chart", "Axis", "Legend", "Text"};

HWND MakeList() {
  HWND list = CreateWindowExA(0, WC_LISTVIEW, "", WS_POPUP | WS_VISIBLE | LVS_REPORT, 0, 0, kWidth, kHeight, nullptr,
                              nullptr, nullptr, nullptr);
  const char* titles[] = {"Object", "Kind", "Rows"};
  for (int i = 0; i < 3; ++i) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(titles[i]);
    column.cx = 180;
    SendMessageA(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

void Fill(HWND list) {
  SendMessageA(list, LVM_SETITEMCOUNT, kItems, 0);
  for (int i = 0; i < kItems; ++i) {
    const std::string name = "Object " + std::to_string(i);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = const_cast<char*>(name.c_str());
    item.lParam = (i * 7919) % kItems;
    SendMessageA(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    LVITEMA sub{};
    sub.iSubItem = 1;
    sub.pszText = const_cast<char*>(kKinds[i % 4]);
    SendMessageA(list, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
  }
}

HWND FilledList() {
  static HWND list = [] {
    HWND made = MakeList();
    Fill(made);
    return made;
  }();
  return list;
}

int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM direction) {
  return static_cast<int>(direction) * (a < b ? -1 : a > b ? 1 : 0);
}

void BM_Insert100000(benchmark::State& state) {
  for (auto _ : state) {
    HWND list = MakeList();
    Fill(list);
    benchmark::DoNotOptimize(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    state.PauseTiming();
    DestroyWindow(list);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Insert100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline of the insert: the least any list must do, each item's label,
// second text and data stored in a record of a vector.
void BM_RecordsStoredDirectly(benchmark::State& state) {
  struct Record {
    std::vector<std::string> texts;
    LPARAM data;
  };
  for (auto _ : state) {
    std::vector<Record> records;
    records.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
      records.push_back({{"Object " + std::to_string(i)}, (i * 7919) % kItems});
      records.back().texts.emplace_back(kKinds[i % 4]);
    }
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RecordsStoredDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sort100000(benchmark::State& state) {
  HWND list = FilledList();
  LPARAM direction = 1;
  for (auto _ : state) {
    SendMessageA(list, LVM_SORTITEMS, static_cast<WPARAM>(direction), reinterpret_cast<LPARAM>(ByData));
    direction = -direction;
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sort100000)->Unit(benchmark::kMillisecond);

void BM_PaintPage(benchmark::State& state) {
  HWND list = FilledList();
  for (auto _ : state) {
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
  }
}
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMicrosecond);

void BM_ScrollLine(benchmark::State& state) {
  HWND list = FilledList();
  SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE);
  UpdateWindow(list);
  int scrolled = 0;
  for (auto _ : state) {
    SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
    UpdateWindow(list);
    if (++scrolled > 1000) {
      state.PauseTiming();
      SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE);
      UpdateWindow(list);
      scrolled = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ScrollLine)->Unit(benchmark::kMicrosecond);

// The baseline: a page of rows, each cell's background filled and its text
// drawn, straight onto a memory context.
void BM_RowsDrawnDirectly(benchmark::State& state) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HGDIOBJ oldFont = SelectObject(memory, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(memory, &metrics);
  const int rowHeight = metrics.tmHeight + 3;
  const int rows = kHeight / rowHeight + 1;
  std::vector<std::string> names;
  for (int i = 0; i < rows; ++i) names.push_back("Object " + std::to_string(i));
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  SetBkMode(memory, TRANSPARENT);
  for (auto _ : state) {
    RECT all{0, 0, kWidth, kHeight};
    FillRect(memory, &all, white);
    for (int row = 0; row < rows; ++row) {
      const int y = row * rowHeight;
      RECT cells[2] = {{4, y, 176, y + rowHeight}, {184, y, 356, y + rowHeight}};
      DrawTextA(memory, names[static_cast<size_t>(row)].c_str(), -1, &cells[0], DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      DrawTextA(memory, kKinds[row % 4], -1, &cells[1], DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
  }
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}
BENCHMARK(BM_RowsDrawnDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
