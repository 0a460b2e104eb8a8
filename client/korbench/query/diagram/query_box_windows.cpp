// What the diagram and its boxes do with windows: the box windows'
// captions, the free-place test of the tables view, and the grid control's
// column widths.
#include <utility>

#include "client/korbench/query/diagram/query_diagram.h"
#include "platform/afx/docview/view.h"
#include "platform/afx/window_dcs.h"
#include "winext/controls/grid_ctrl.h"

namespace {

// How far around a new box's place other boxes are kept (device units).
constexpr int kBoxMargin = 10;

}  // namespace

CWnd* KcQueryListBoxInfo::GetListBox() const {
  if (m_pListBox == nullptr) return nullptr;
  const HWND hWnd = m_pListBox->GetSafeHwnd();
  return hWnd != nullptr && ::IsWindow(hWnd) ? m_pListBox : nullptr;
}

CString KcQueryListBoxInfo::GetCaption(bool bShowOwners) const {
  const CString strOwner = GetOwner();
  if (!bShowOwners || strOwner.IsEmpty()) return m_strAlias;
  return m_strAlias + " (" + strOwner + ")";
}

void KcQueryListBoxInfoList::UpdateCaptions(bool bShowOwners) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcQueryListBoxInfo* pBox = GetNext(position);
    if (CWnd* pListBox = pBox->GetListBox()) pListBox->SetWindowText(pBox->GetCaption(bShowOwners));
  }
}

bool KcQueryDiagramObj::IsAreaOccupied(const CRect& rect, CView* pView) const {
  CRect area = rect;
  area.InflateRect(kBoxMargin, kBoxMargin);
  CClientDC dc(pView);
  pView->OnPrepareDC(&dc);
  dc.DPtoLP(&area);
  area.NormalizeRect();
  for (POSITION position = m_boxes.GetHeadPosition(); position != nullptr;) {
    CRect overlap;
    if (overlap.IntersectRect(&area, &m_boxes.GetNext(position)->GetRect())) return true;
  }
  return false;
}

void KcQueryDiagramObj::SaveColumnWidths(const KcGridCtrl* pGrid) {
  m_nColumnCount = pGrid->GetColumnCount();
  std::vector<int> widths(static_cast<size_t>(m_nColumnCount) + 1);
  for (int nColumn = 0; nColumn <= m_nColumnCount; ++nColumn)
    widths[static_cast<size_t>(nColumn)] = pGrid->GetColumnWidth(nColumn);
  m_columnWidths = std::move(widths);
}
