// KcPaletteManagerBar: the palette bar (control bar 36887, caption 21200),
// a wide tabbed bar with the palette pages in tab order: connectors,
// controls, 3D controls, data symbols, graphs, hotspots, basic shapes and
// the designer's custom page. Pages exist for scene frames only: the bar
// follows the active child frame at each idle update, shows no tabs for
// another frame class and remembers the tab last shown per class (basic
// shapes first). With no frame open the bar hides; the next scene frame
// to become active shows it again.
#pragma once

#include <map>

#include "dockui/tabbed_dialog_bar.h"

class CRuntimeClass;
class KcCustomPalette;
class KcPalettePanel;

class KcPaletteManagerBar : public KcTabbedDialogBar {
  DECLARE_DYNAMIC(KcPaletteManagerBar)
 public:
  static constexpr int kBasicShapesTab = 6;

  KcPaletteManagerBar();
  ~KcPaletteManagerBar() override;
  UINT GetTitleStringID() override;
  bool OnInitPages() override;
  // Makes the eight pages once; false (message 12001) when they cannot be
  // made, the bar then without pages.
  bool CreatePages();
  // Whether the palette has pages for views of the class.
  bool IsForViewClass(const CRuntimeClass* viewClass) const;
  bool HasPagesFor(CWnd* window) const;
  // Shows the pages of the frame class (none: no tabs), keeping the tab of
  // the class shown until now.
  void SelectFrameClass(const CRuntimeClass* frameClass);
  // The frame of the window, or the window when it is a frame.
  void SelectFrameOf(CWnd* window);
  KcCustomPalette* GetCustomPalette() const { return m_custom; }
  // Whether the bar hid itself because no frame was open (a layout saved
  // meanwhile keeps it shown).
  bool IsHiddenForNoFrame() const { return m_hiddenForNoFrame && (GetStyle() & WS_VISIBLE) == 0; }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  std::map<const CRuntimeClass*, KcTabbedDialogBarPagesDLP*> m_pages;
  std::map<const CRuntimeClass*, WORD> m_lastTabs;
  const CRuntimeClass* m_shown = nullptr;
  bool m_showWithSceneFrame = true;
  KcCustomPalette* m_custom = nullptr;
  bool m_pagesMade = false;
  bool m_hiddenForNoFrame = false;
};
