#pragma once

#include "platform/afx/bars/bars.h"

class CView;
class KcDrawingLevel;
class KcProjectDoc;

// The formula bar: the formula of the property being edited.
class KcFormulaBar : public CToolBar {
  DECLARE_DYNAMIC(KcFormulaBar)
 public:
  // Its band keeps this width.
  static constexpr int kFixedWidth = 400;

  BOOL Create(CWnd* pParentWnd, UINT nID);
  // A change broadcast of the project document.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  // The level whose objects the bar edits (none for null).
  void SetLevel(KcProjectDoc* document, KcDrawingLevel* level);
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
};
