#include "viewer/korscope/main_frame.h"

#include "resources/korscope/korscope.h"

namespace {

constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_POINTER_X, ID_INDICATOR_POINTER_Y, ID_INDICATOR_ZOOM};
constexpr int kReadoutWidth = 50;

}  // namespace

IMPLEMENT_DYNCREATE(KcMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(KcMainFrame, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

KcMainFrame::KcMainFrame() = default;
KcMainFrame::~KcMainFrame() = default;

int KcMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
    return -1;
  for (int i = 1; i < static_cast<int>(std::size(kIndicators)); ++i)
    m_statusBar.SetPaneInfo(i, kIndicators[i], SBPS_NORMAL, kReadoutWidth);
  return 0;
}
