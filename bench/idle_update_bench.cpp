// One idle update pass over a frame with a menu bar, three tool bars of 30
// buttons and a status bar: WM_IDLEUPDATECMDUI through the frame's windows,
// with each button's update handler found in the frame's message map and its
// state set. Beside it, the baseline: the same update handlers looked up and
// called directly through OnCmdMsg, without windows or bars.
#include <benchmark/benchmark.h>

#include "platform/afx/bars/bars.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/window_library.h"

namespace {

constexpr UINT kFirstCommand = 41000;
constexpr int kButtonsPerBar = 30;
constexpr int kBars = 3;

// A frame whose even commands have update handlers; the odd ones have none
// and are disabled.
class BenchFrame : public CFrameWnd {
 public:
  CToolBar m_bars[kBars];
  CStatusBar m_status;

  BOOL Build() {
    if (!Create(nullptr, "Bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 400))) return FALSE;
    CMenu menu;
    menu.CreateMenu();
    for (int popup = 0; popup < 6; ++popup) {
      CMenu items;
      items.CreatePopupMenu();
      for (int i = 0; i < 10; ++i) items.AppendMenu(MF_STRING, kFirstCommand + popup * 10 + i, "Item");
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(items.Detach()), "Menu");
    }
    ::SetMenu(m_hWnd, menu.Detach());
    for (int bar = 0; bar < kBars; ++bar) {
      UINT ids[kButtonsPerBar];
      for (int i = 0; i < kButtonsPerBar; ++i) ids[i] = kFirstCommand + static_cast<UINT>(bar * kButtonsPerBar + i);
      if (!m_bars[bar].Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + bar) ||
          !m_bars[bar].SetButtons(ids, kButtonsPerBar))
        return FALSE;
    }
    static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_status.Create(this) || !m_status.SetIndicators(kIndicators, 4)) return FALSE;
    ShowWindow(SW_SHOW);
    RecalcLayout();
    return TRUE;
  }

 protected:
  afx_msg void OnUpdateEven(CCmdUI* pCmdUI) { pCmdUI->Enable((pCmdUI->m_nID & 2) == 0); }
  DECLARE_MESSAGE_MAP()
};

#define KOR_EVEN_ENTRY(n) ON_UPDATE_COMMAND_UI(kFirstCommand + 2 * (n), OnUpdateEven)
BEGIN_MESSAGE_MAP(BenchFrame, CFrameWnd)
KOR_EVEN_ENTRY(0) KOR_EVEN_ENTRY(1) KOR_EVEN_ENTRY(2) KOR_EVEN_ENTRY(3) KOR_EVEN_ENTRY(4)
KOR_EVEN_ENTRY(5) KOR_EVEN_ENTRY(6) KOR_EVEN_ENTRY(7) KOR_EVEN_ENTRY(8) KOR_EVEN_ENTRY(9)
KOR_EVEN_ENTRY(10) KOR_EVEN_ENTRY(11) KOR_EVEN_ENTRY(12) KOR_EVEN_ENTRY(13) KOR_EVEN_ENTRY(14)
KOR_EVEN_ENTRY(15) KOR_EVEN_ENTRY(16) KOR_EVEN_ENTRY(17) KOR_EVEN_ENTRY(18) KOR_EVEN_ENTRY(19)
KOR_EVEN_ENTRY(20) KOR_EVEN_ENTRY(21) KOR_EVEN_ENTRY(22) KOR_EVEN_ENTRY(23) KOR_EVEN_ENTRY(24)
KOR_EVEN_ENTRY(25) KOR_EVEN_ENTRY(26) KOR_EVEN_ENTRY(27) KOR_EVEN_ENTRY(28) KOR_EVEN_ENTRY(29)
KOR_EVEN_ENTRY(30) KOR_EVEN_ENTRY(31) KOR_EVEN_ENTRY(32) KOR_EVEN_ENTRY(33) KOR_EVEN_ENTRY(34)
KOR_EVEN_ENTRY(35) KOR_EVEN_ENTRY(36) KOR_EVEN_ENTRY(37) KOR_EVEN_ENTRY(38) KOR_EVEN_ENTRY(39)
KOR_EVEN_ENTRY(40) KOR_EVEN_ENTRY(41) KOR_EVEN_ENTRY(42) KOR_EVEN_ENTRY(43) KOR_EVEN_ENTRY(44)
END_MESSAGE_MAP()

struct Fixture {
  CWinApp app{"IdleBench"};
  BenchFrame* pFrame = new BenchFrame;
  Fixture() {
    pFrame->Build();
    app.m_pMainWnd = pFrame;
  }
  ~Fixture() {
    app.m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// The whole pass as the message loop makes it when the queue runs dry, and
// the update of the menu bar's six popups of ten items as they open.
void BM_IdleUpdatePass(benchmark::State& state) {
  BenchFrame* pFrame = Shared().pFrame;
  const HMENU hMenu = ::GetMenu(pFrame->m_hWnd);
  for (auto _ : state) {
    pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    for (int popup = 0; popup < 6; ++popup)
      pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(::GetSubMenu(hMenu, popup)),
                          MAKELPARAM(popup, FALSE));
  }
  state.SetItemsProcessed(state.iterations() * (kBars * kButtonsPerBar + 4 + 60));
}
BENCHMARK(BM_IdleUpdatePass);

// The baseline: the 154 update handlers found and called directly.
class NullCmdUI : public CCmdUI {
 public:
  void Enable(BOOL) override { m_bEnableChanged = TRUE; }
};

void BM_DirectUpdateCalls(benchmark::State& state) {
  BenchFrame* pFrame = Shared().pFrame;
  NullCmdUI ui;
  for (auto _ : state) {
    for (UINT i = 0; i < kBars * kButtonsPerBar + 4 + 60; ++i) {
      ui.m_nID = kFirstCommand + i % (kBars * kButtonsPerBar);
      benchmark::DoNotOptimize(ui.DoUpdate(pFrame, TRUE));
    }
  }
  state.SetItemsProcessed(state.iterations() * (kBars * kButtonsPerBar + 4 + 60));
}
BENCHMARK(BM_DirectUpdateCalls);

}  // namespace

BENCHMARK_MAIN();
