// The events tab of the object inspector's tray: the events the shown
// object can raise, in the object's order, each drawn in bold when the
// object has a method source of that name. A double click, the Insert key
// or the context menu's Edit Method (47120) opens the element-action
// dialog on the event; the Delete key or Delete Method (47121) removes the
// event's method through the project's undoable commands.
#pragma once

#include <memory>

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"

class KcEvent;
class KcEventDLP;
class KcObjectInspectorBar;
class KcPropertyBag;

class KcEventSheet : public CListBox {
  DECLARE_DYNAMIC(KcEventSheet)
 public:
  static constexpr int kItemHeight = 14;

  KcEventSheet();
  ~KcEventSheet() override;
  // The list box (owner-drawn fixed items, scroll bars, tab stop) and its
  // two 8-point fonts, normal and bold.
  bool CreateSheet(CWnd* parent, UINT id, DWORD style);
  void InitSheet(KcObjectInspectorBar* bar) { m_bar = bar; }
  // Lists the object's events, keeping the object with a reference; false
  // when an item could not be added.
  bool ShowObject(KcPropertyBag* object);
  void Clear() { ShowObject(nullptr); }
  // Repaints when visible (the event methods changed).
  void Refresh();
  KcPropertyBag* GetObject() const { return m_object; }
  // The selected item's event, or null.
  KcEvent* GetSelectedEvent() const;
  // Whether the object has a method source named after the event.
  bool HasMethod(KcEvent* event) const;
  // The element-action dialog on the selected event.
  void OnEditMethod();
  // The selected event's method removed as one undoable step; a beep
  // when there is none.
  void OnDeleteMethod();

  void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
  void DrawItem(LPDRAWITEMSTRUCT draw) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnUpdateEditMethod(CCmdUI* pCmdUI);
  afx_msg void OnUpdateDeleteMethod(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void DeleteEvents();

  KcObjectInspectorBar* m_bar = nullptr;
  KcPropertyBag* m_object = nullptr;
  std::unique_ptr<KcEventDLP> m_events;
  CFont m_normalFont;
  CFont m_boldFont;
};
