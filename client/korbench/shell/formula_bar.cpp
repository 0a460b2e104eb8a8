#include "client/korbench/shell/formula_bar.h"

#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcFormulaBar, CToolBar)

BOOL KcFormulaBar::Create(CWnd* pParentWnd, UINT nID) {
  if (!CreateEx(pParentWnd, TBSTYLE_FLAT,
                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED, CRect(0, 0, 0, 0),
                nID))
    return FALSE;
  CString title;
  title.LoadString(IDS_FORMULA_BAR_TITLE);
  SetWindowText(title);
  return TRUE;
}

void KcFormulaBar::OnUpdate(CView*, LPARAM, CObject*) {}

void KcFormulaBar::SetLevel(KcProjectDoc*, KcDrawingLevel*) {}

CSize KcFormulaBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CToolBar::CalcFixedLayout(bStretch, bHorz);
  size.cx = kFixedWidth;
  return size;
}
