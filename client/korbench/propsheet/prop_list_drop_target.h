// KcPropListDropTarget: the drop target of the property sheet. It takes
// only data that offers Unicode text: over a row's Value cell it shows the
// sheet's insertion caret where the text would go and answers copy; a drop
// puts the text into the value editor opened on that row, at the caret,
// selected. Anywhere else, and for data without Unicode text, it answers
// no effect. It never scrolls the list while a drag hovers.
#pragma once

#include "platform/afx/ole/drop_target.h"

class KcPropertySheet;

class KcPropListDropTarget : public COleDropTarget {
 public:
  explicit KcPropListDropTarget(KcPropertySheet* sheet) : m_sheet(sheet) {}

  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
  void OnDragLeave(CWnd* window) override;
  BOOL OnDrop(CWnd* window, COleDataObject* dataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDragScroll(CWnd*, DWORD, CPoint) override { return DROPEFFECT_NONE; }

  // Whether the data being dragged offers Unicode text.
  bool OffersText() const { return m_offersText; }

 private:
  // The caret at the point and copy over a Value cell; otherwise no caret
  // and no effect.
  DROPEFFECT Track(CPoint point);

  KcPropertySheet* m_sheet;
  bool m_offersText = false;
};
