// KcDesignViewContainer: one design view of a scene with a strip of tabs,
// one per level of detail ("Level1", "Level2", ...), and a horizontal and a
// vertical scroll bar the view can use. Choosing a tab shows that level;
// the container observes its scene so that the tabs stay one per level
// while levels come and go (tabs are only added or removed at the end).
#pragma once

#include "client/korbench/scene/drawing.h"
#include "dockui/tabbed_view_container.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/scroll_bar.h"

class KcDesignView;
class KcDrawingLevel;
class KcDesignViewContainer;

// Asked first when a tab is chosen: true when the owner dealt with it.
using KcLevelSelectionCallback = bool (*)(KcDesignViewContainer* container, KcDrawingLevel* level, CWnd* owner);

class KcDesignViewContainer : public KcTabbedViewContainer, public KcDrawingObserver {
  DECLARE_DYNCREATE(KcDesignViewContainer)
 public:
  static constexpr UINT kHorzScrollId = 59904;
  static constexpr UINT kVertScrollId = 59920;
  static constexpr UINT kCornerBoxId = 59936;

  KcDesignViewContainer();
  ~KcDesignViewContainer() override;

  // The window without its own scroll styles, then the two bars (shown as
  // the style asked) and the corner box; FALSE when a window cannot be made.
  BOOL Create(DWORD dwStyle, CWnd* pParentWnd, UINT nID, CCreateContext* pContext) override;
  void RecalcLayout() override;
  CRuntimeClass* GetViewClass() override;
  bool OnInitializeTabs(KcViewTabs* pTabs) override;

  // Holds and observes the scene and builds its tabs; the level shown stays.
  bool SetDrawing(KcDrawing* drawing);
  KcDrawing* GetDrawing() const { return m_drawing; }
  // Shows a level of the held scene and selects its tab; false for a level
  // of another scene.
  bool SelectLevel(KcDrawingLevel* level);
  void SetNodeFilter(KcLevelSelectionCallback callback, CWnd* owner);
  // A request to show the level: the owner's callback first, else
  // SelectLevel.
  void OnTabSelected(KcDrawingLevel* level);
  DWORD GetScrollStyles() const;
  void SetScrollStyles(DWORD styles);
  // One tab per level of the scene, added or removed at the end.
  void UpdateTabs();
  KcDesignView* GetDesignView() const;
  CScrollBar& GetHorzScrollBar() { return m_horzScroll; }
  CScrollBar& GetVertScrollBar() { return m_vertScroll; }

  // KcDrawingObserver
  void OnDrawingRemoved(KcDrawing*, KcProjectDoc*) override {}
  void OnDrawingDestroyed(KcDrawing*) override {}
  void OnDrawingRenamed(KcDrawing*, const CString&) override {}
  void OnLevelsAdded(KcDrawing* drawing, KcDrawingLevelDLP* levels) override;
  void OnLevelsRemoved(KcDrawing* drawing, KcDrawingLevelDLP* levels) override;
  void OnLevelsReordered(KcDrawing*) override {}

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ReleaseDrawing();

  CScrollBar m_horzScroll;
  CScrollBar m_vertScroll;
  CStatic m_cornerBox;
  bool m_showHorzBar = false;
  bool m_showVertBar = false;
  KcDrawing* m_drawing = nullptr;
  KcLevelSelectionCallback m_callback = nullptr;
  CWnd* m_owner = nullptr;
};
