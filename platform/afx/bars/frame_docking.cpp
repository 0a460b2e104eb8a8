// The frame's control bars: the list of its bars, showing and hiding them,
// the dock bars of its sides, docking and floating, and the saved bar state.
#include <algorithm>
#include <string>

#include "platform/afx/bars/control_bar.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/registry_batch.h"

namespace {

struct Side {
  DWORD dwStyle;
  UINT nID;
};

constexpr Side kSides[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
};

// Dock bars are made by EnableDocking and go with their windows.
class CAutoDockBar : public CDockBar {
 public:
  CAutoDockBar() { m_bAutoDelete = TRUE; }
};

}  // namespace

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  if (m_listControlBars.Find(pBar) == nullptr) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  if (POSITION pos = m_listControlBars.Find(pBar)) m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (static_cast<UINT>(pBar->GetDlgCtrlID()) == nID) return pBar;
  }
  return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (pBar == nullptr) return;
  CFrameWnd* pParentFrame = AfxGetParentFrame(pBar);
  if (bDelay) {
    pBar->DelayShow(bShow);
  } else {
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  if (pBar->IsFloating() && pParentFrame != nullptr) {
    // The floating frame shows with its bar.
    pParentFrame->RecalcLayout();
    pParentFrame->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  } else if (bDelay) {
    DelayRecalcLayout();
  } else {
    RecalcLayout();
  }
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* pBar = GetControlBar(nID);
  if (pBar == nullptr) return FALSE;
  ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
  if (pBar == nullptr) {
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle |= dwDockStyle & CBRS_ALIGN_ANY;
  m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  for (const Side& side : kSides) {
    if ((dwDockStyle & side.dwStyle) == 0 || GetDlgItem(static_cast<int>(side.nID)) != nullptr) continue;
    auto* pDockBar = new CAutoDockBar;
    if (!pDockBar->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side.dwStyle, side.nID)) {
      delete pDockBar;
      continue;
    }
  }
  RecalcLayout();
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  CDockBar* pDockBar = nullptr;
  if (nDockBarID != 0) {
    CWnd* pWnd = GetDlgItem(static_cast<int>(nDockBarID));
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDockBar))) pDockBar = static_cast<CDockBar*>(pWnd);
  } else {
    for (const Side& side : kSides) {
      if ((pBar->m_dwDockStyle & side.dwStyle) == 0) continue;
      CWnd* pWnd = GetDlgItem(static_cast<int>(side.nID));
      if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDockBar))) {
        pDockBar = static_cast<CDockBar*>(pWnd);
        break;
      }
    }
  }
  if (pDockBar != nullptr) DockControlBar(pBar, pDockBar, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  if (pBar == nullptr || pDockBar == nullptr) return;
  CFrameWnd* pOldFrame = pBar->IsFloating() ? AfxGetParentFrame(pBar) : nullptr;
  if (pBar->m_pDockContext != nullptr && pBar->IsFloating() && pOldFrame != nullptr) {
    CRect rect;
    pOldFrame->GetWindowRect(&rect);
    pBar->m_pDockContext->m_ptMRUFloatPos = rect.TopLeft();
  }
  pBar->m_pDockSite = this;
  pBar->SetOwner(this);
  pDockBar->DockControlBar(pBar, lpRect);
  if (pBar->m_pDockContext != nullptr) {
    pBar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(pDockBar->GetDlgCtrlID());
  }
  RecalcLayout();
  if (pBar->m_pDockContext != nullptr) {
    CRect rect;
    pBar->GetWindowRect(&rect);
    pBar->m_pDockContext->m_rectMRUDockPos = rect;
  }
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle) {
  CRuntimeClass* pClass = m_pFloatingFrameClass != nullptr ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
  CObject* pObject = pClass->CreateObject();
  if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) {
    delete pObject;
    return nullptr;
  }
  auto* pFrame = static_cast<CMiniDockFrameWnd*>(pObject);
  if (!pFrame->Create(this, dwStyle)) return nullptr;  // the frame deleted itself
  return pFrame;
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (pBar == nullptr) return;
  if (pBar->m_pDockContext != nullptr && !pBar->IsFloating() && pBar->m_pDockBar != nullptr) {
    CRect rect;
    pBar->GetWindowRect(&rect);
    pBar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID());
    pBar->m_pDockContext->m_rectMRUDockPos = rect;
  }
  CMiniDockFrameWnd* pFrame = nullptr;
  if (pBar->IsFloating()) {
    pFrame = static_cast<CMiniDockFrameWnd*>(AfxGetParentFrame(pBar));
  } else {
    pFrame = CreateFloatingFrame(dwStyle);
    if (pFrame == nullptr) return;
    pBar->m_pDockSite = this;
    pBar->SetOwner(this);
    pFrame->m_wndDockBar.DockControlBar(pBar);
    // A bar that lays itself out at any width floats in a frame that sizes,
    // at its sides only until the bar allows the corners.
    if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) != 0)
      pFrame->ModifyStyle(0, WS_THICKFRAME | MFS_4THICKFRAME, SWP_FRAMECHANGED);
    RecalcLayout();
  }
  pFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pFrame->RecalcLayout();
  // The floating frame stays on the screen, whole: it moves back inside the
  // work area (its top-left corner kept inside when it is larger).
  CRect frame;
  pFrame->GetWindowRect(&frame);
  CRect work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const CPoint inside(std::max(work.left, std::min(frame.left, work.right - frame.Width())),
                      std::max(work.top, std::min(frame.top, work.bottom - frame.Height())));
  if (!work.IsRectEmpty() && inside != frame.TopLeft()) {
    pFrame->SetWindowPos(nullptr, inside.x, inside.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    point = inside;
  }
  if ((pBar->GetStyle() & WS_VISIBLE) != 0) pFrame->ShowWindow(SW_SHOWNOACTIVATE);
  if (pBar->m_pDockContext != nullptr) {
    pBar->m_pDockContext->m_ptMRUFloatPos = point;
    pBar->m_pDockContext->m_dwMRUFloatStyle = dwStyle;
  }
}

// ---------------------------------------------------------------- bar state

namespace {

std::string BarSection(LPCTSTR lpszProfileName, int nIndex) {
  return korvane::CrtFormat("%s-Bar%d", lpszProfileName, nIndex);
}

}  // namespace

void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  // Dozens of values, written to the settings file once.
  korvane::RegistryWriteBatch batch;
  // The sides first, then the bars.
  std::vector<CControlBar*> bars;
  for (const Side& side : kSides) {
    CWnd* pWnd = GetDlgItem(static_cast<int>(side.nID));
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDockBar))) bars.push_back(static_cast<CControlBar*>(pWnd));
  }
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (pBar->GetDlgCtrlID() != 0) bars.push_back(pBar);
  }
  const std::string summary = std::string(lpszProfileName) + "-Summary";
  int nOld = static_cast<int>(pApp->GetProfileInt(summary.c_str(), "Bars", 0));
  for (int i = 0; i < nOld; ++i) pApp->WriteProfileString(BarSection(lpszProfileName, i).c_str(), nullptr, nullptr);
  pApp->WriteProfileInt(summary.c_str(), "Bars", static_cast<int>(bars.size()));
  for (size_t i = 0; i < bars.size(); ++i) {
    CControlBar* pBar = bars[i];
    const std::string section = BarSection(lpszProfileName, static_cast<int>(i));
    const char* s = section.c_str();
    pApp->WriteProfileInt(s, "BarID", pBar->GetDlgCtrlID());
    pApp->WriteProfileInt(s, "Visible", (pBar->GetStyle() & WS_VISIBLE) != 0 || pBar->IsDockBar());
    pApp->WriteProfileInt(s, "Horz", pBar->IsHorz());
    if (pBar->IsDockBar()) {
      const auto* pDockBar = static_cast<const CDockBar*>(pBar);
      int nCount = 0;
      for (INT_PTR j = 1; j < pDockBar->m_arrBars.GetSize(); ++j) {
        void* pEntry = pDockBar->m_arrBars[j];
        const UINT_PTR value = reinterpret_cast<UINT_PTR>(pEntry);
        const int nID = value == 0 ? 0
                        : value < 0x10000 ? static_cast<int>(value)
                                          : static_cast<CControlBar*>(pEntry)->GetDlgCtrlID();
        pApp->WriteProfileInt(s, korvane::CrtFormat("Bar#%d", nCount++).c_str(), nID);
      }
      pApp->WriteProfileInt(s, "Bars", nCount);
      continue;
    }
    const BOOL bFloating = pBar->IsFloating();
    pApp->WriteProfileInt(s, "Floating", bFloating);
    if (bFloating) {
      CRect rect;
      AfxGetParentFrame(pBar)->GetWindowRect(&rect);
      pApp->WriteProfileInt(s, "XPos", rect.left);
      pApp->WriteProfileInt(s, "YPos", rect.top);
    }
    if (pBar->m_pDockContext != nullptr) {
      const CDockContext* pContext = pBar->m_pDockContext;
      pApp->WriteProfileInt(s, "Docking", 1);
      pApp->WriteProfileInt(s, "MRUDockID", static_cast<int>(pContext->m_uMRUDockID));
      pApp->WriteProfileInt(s, "MRUDockLeftPos", pContext->m_rectMRUDockPos.left);
      pApp->WriteProfileInt(s, "MRUDockTopPos", pContext->m_rectMRUDockPos.top);
      pApp->WriteProfileInt(s, "MRUDockRightPos", pContext->m_rectMRUDockPos.right);
      pApp->WriteProfileInt(s, "MRUDockBottomPos", pContext->m_rectMRUDockPos.bottom);
      pApp->WriteProfileInt(s, "MRUFloatXPos", pContext->m_ptMRUFloatPos.x);
      pApp->WriteProfileInt(s, "MRUFloatYPos", pContext->m_ptMRUFloatPos.y);
    }
  }
}

void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  const std::string summary = std::string(lpszProfileName) + "-Summary";
  const int nBars = static_cast<int>(pApp->GetProfileInt(summary.c_str(), "Bars", 0));
  struct Saved {
    CControlBar* pBar;
    std::string section;
  };
  std::vector<Saved> saved;
  for (int i = 0; i < nBars; ++i) {
    const std::string section = BarSection(lpszProfileName, i);
    const UINT nID = pApp->GetProfileInt(section.c_str(), "BarID", 0);
    CWnd* pWnd = nID >= AFX_IDW_DOCKBAR_TOP && nID <= AFX_IDW_DOCKBAR_BOTTOM ? GetDlgItem(static_cast<int>(nID))
                                                                            : GetControlBar(nID);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CControlBar)))
      saved.push_back({static_cast<CControlBar*>(pWnd), section});
  }
  // The remembered places first, so that docking and floating use them.
  for (const Saved& each : saved) {
    CControlBar* pBar = each.pBar;
    const char* s = each.section.c_str();
    if (pBar->IsDockBar() || pBar->m_pDockContext == nullptr) continue;
    CDockContext* pContext = pBar->m_pDockContext;
    pContext->m_uMRUDockID = pApp->GetProfileInt(s, "MRUDockID", 0);
    pContext->m_rectMRUDockPos.SetRect(static_cast<int>(pApp->GetProfileInt(s, "MRUDockLeftPos", 0)),
                                       static_cast<int>(pApp->GetProfileInt(s, "MRUDockTopPos", 0)),
                                       static_cast<int>(pApp->GetProfileInt(s, "MRUDockRightPos", 0)),
                                       static_cast<int>(pApp->GetProfileInt(s, "MRUDockBottomPos", 0)));
    pContext->m_ptMRUFloatPos = CPoint(static_cast<int>(pApp->GetProfileInt(s, "MRUFloatXPos", 0)),
                                       static_cast<int>(pApp->GetProfileInt(s, "MRUFloatYPos", 0)));
  }
  // The rows of each side, in their saved order.
  for (const Saved& each : saved) {
    if (!each.pBar->IsDockBar()) continue;
    auto* pDockBar = static_cast<CDockBar*>(each.pBar);
    const char* s = each.section.c_str();
    const int nCount = static_cast<int>(pApp->GetProfileInt(s, "Bars", 0));
    // Each bar moves to the end in the saved order; the nulls between
    // rows come with it.
    for (int j = 0; j < nCount; ++j) {
      const UINT nID = pApp->GetProfileInt(s, korvane::CrtFormat("Bar#%d", j).c_str(), 0);
      if (nID == 0) {
        pDockBar->m_arrBars.Add(nullptr);
        continue;
      }
      CControlBar* pBar = GetControlBar(nID);
      if (pBar == nullptr) continue;
      if (pBar->m_pDockBar != pDockBar || pDockBar->FindBar(pBar) < 0) DockControlBar(pBar, pDockBar, nullptr);
      pDockBar->m_arrBars.RemoveAt(pDockBar->FindBar(pBar));
      pDockBar->m_arrBars.Add(pBar);
    }
    pDockBar->Compact();
  }
  for (const Saved& each : saved) {
    CControlBar* pBar = each.pBar;
    const char* s = each.section.c_str();
    if (pBar->IsDockBar()) continue;
    if (pApp->GetProfileInt(s, "Floating", 0) != 0) {
      FloatControlBar(pBar, CPoint(static_cast<int>(pApp->GetProfileInt(s, "XPos", 0)),
                                   static_cast<int>(pApp->GetProfileInt(s, "YPos", 0))),
                      pApp->GetProfileInt(s, "Horz", 1) != 0 ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
    }
    ShowControlBar(pBar, pApp->GetProfileInt(s, "Visible", 1) != 0, FALSE);
  }
  RecalcLayout();
}
