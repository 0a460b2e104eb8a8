// The bars of the studio's frames whose contents come with later work, as
// the windows the frames lay out now: the variables bar of a scene frame
// (36883, its own file) and the palette (36887); the object inspector
// (36885), the format bar (36889) and the formula bar (36888) have files of
// their own. Each is a real bar of its kind,
// titled, docked, shown and hidden with its frame and kept in the bar
// layouts; what each lists and edits joins with its own issue.
#pragma once

#include <vector>

#include "dockui/splitter_dialog_bar.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "client/korbench/shell/parameter_bar.h"
#include "dockui/tabbed_dialog_bar.h"
#include "client/korbench/shell/format_bar.h"
#include "client/korbench/shell/formula_bar.h"
#include "platform/afx/bars/bars.h"

class CView;
class KcDrawingLevel;

// The profile sections that keep the main frame's bar layouts: one for the
// design frames, one for frames in run mode.
inline constexpr LPCTSTR kDesignBarLayout = "MainFrameBars";
inline constexpr LPCTSTR kRunBarLayout = "MainFrameBarsRT";
class KcProjectDoc;
class KcPropertyBag;

// One page of the palette: the factories of one group of the drawing
// model, by name. Choosing one gives the active scene editor that
// factory's creation tool.
class KcPaletteList : public CListBox {
 public:
  explicit KcPaletteList(int group) : m_group(group) {}
  int GetGroup() const { return m_group; }
  // LBN_SELCHANGE: the chosen factory's tool.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  int m_group;
};

// The palette: a wide tabbed bar with one page per group of factories.
class KcPaletteManagerBar : public KcTabbedDialogBar {
  DECLARE_DYNAMIC(KcPaletteManagerBar)
 public:
  KcPaletteManagerBar() : KcTabbedDialogBar(true) {}
  ~KcPaletteManagerBar() override;
  UINT GetTitleStringID() override;
  // The ten groups' lists, in the drawing model's order.
  bool OnInitPages() override;
  // Whether the palette has a page for views of the class.
  bool IsForViewClass(const CRuntimeClass*) const { return false; }

 private:
  std::vector<KcPaletteList*> m_lists;
};
