#include "client/korbench/shell/studio_bars.h"

#include "platform/afx/docview/command_ids.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcParameterBar, CDialogBar)
IMPLEMENT_DYNAMIC(KcObjectInspectorBar, KcSplitterDialogBar)
IMPLEMENT_DYNAMIC(KcPaletteManagerBar, KcTabbedDialogBar)
IMPLEMENT_DYNAMIC(KcFormatBar, CToolBar)
IMPLEMENT_DYNAMIC(KcFormulaBar, CToolBar)

bool KcParameterBar::s_defaultVisible = true;

BOOL KcParameterBar::Create(CWnd* pParentWnd, UINT nID) {
  if (!CDialogBar::Create(pParentWnd, kTemplate, WS_CHILD | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, nID)) return FALSE;
  CString title;
  title.LoadString(IDS_VARIABLES_BAR_TITLE);
  SetWindowText(title);
  return TRUE;
}

void KcParameterBar::OnUpdate(CView*, LPARAM, CObject*) {}

UINT KcObjectInspectorBar::GetTitleStringID() { return IDS_OBJECT_INSPECTOR_TITLE; }

void KcObjectInspectorBar::OnUpdate(CView*, LPARAM, CObject*) {}

UINT KcPaletteManagerBar::GetTitleStringID() { return IDS_PALETTE_BAR_TITLE; }

BOOL KcFormatBar::Create(CWnd* pParentWnd, UINT nID) {
  if (!CreateEx(pParentWnd, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                CRect(0, 0, 0, 0), nID))
    return FALSE;
  CString title;
  title.LoadString(IDS_FORMAT_BAR_TITLE);
  SetWindowText(title);
  return TRUE;
}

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
