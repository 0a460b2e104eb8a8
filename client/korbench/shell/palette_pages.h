// The pages of the palette bar. A page (KcPalettePanel) is a list control
// in icon view, white on 0x4D4D4D, that keeps its items in the studio
// profile: it reads them when its window is made and writes them when the
// window goes. A factory page (KcFactoryPalette) shows a group of
// factories of the drawing model by bitmap and name: pressing an item arms
// its creation tool in the active scene frame's views, a double click
// inserts its node into the scene editor, the context menu (21169) restores
// the factory's default node (47484). The seven fixed pages are the
// groups' (connectors, controls, 3D controls, data symbols, graphs,
// hotspots, basic shapes); the custom page is custom_palette.h's.
#pragma once

#include "client/korbench/factories/drawing_model.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/image_list.h"

class COleDataSource;
class KcDesignView;
class KcDrawingNodeDLP;
class KcGraphicsFrame;
class KcShapeNode;

class KcPalettePanel : public CListCtrl {
  DECLARE_DYNAMIC(KcPalettePanel)
 public:
  static constexpr COLORREF kBackground = 0x4D4D4D;

  // The page window below the parent (the bar's tab control), id
  // GetPaletteId; its creation reads the page (LoadPalette, Populate).
  BOOL CreatePage(CWnd* parent);

  virtual bool LoadPalette() { return false; }
  virtual bool SavePalette() { return false; }
  virtual bool Populate() { return false; }
  virtual UINT GetHelpIdAt(CPoint) { return GetPaletteId(); }
  // The caption string id: also the page's control id and help id.
  virtual UINT GetPaletteId() const = 0;
  // The context menu at a client point (0 for none).
  virtual UINT GetMenuIdAt(CPoint point) = 0;

 protected:
  // Once the window exists: its caption as window text, its colours, then
  // LoadPalette and Populate.
  virtual bool OnPageCreated();
  afx_msg void OnDestroy();
  // Help: the topic of the item under a point, else the page's
  // (GetHelpIdAt plus the resource help base); F1 asks for the selected
  // item's topic.
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  CImageList m_images;
};

class KcFactoryPalette : public KcPalettePanel {
  DECLARE_DYNAMIC(KcFactoryPalette)
 public:
  static constexpr COLORREF kMaskColor = RGB(255, 0, 255);

  // Deselects every item and forgets the armed factory.
  virtual void CancelSelection();
  // Cancels the selection when the active scene frame is another.
  virtual void OnActiveFrameChanged();
  virtual COLORREF GetMaskColor() const { return kMaskColor; }
  virtual KcShapeNodeFactoryDLP* GetFactories() = 0;
  // Each node becomes the template of the factory of its name resource
  // id (all groups); the first node without one ends the walk.
  virtual void SetTemplatesFromNodes(KcDrawingNodeDLP& nodes);
  virtual void GetTemplateNodes(KcDrawingNodeDLP& nodes);
  virtual void GetFactoryNames(CStringList& names);

  bool LoadPalette() override;
  bool SavePalette() override;
  bool Populate() override;
  UINT GetHelpIdAt(CPoint point) override;
  UINT GetMenuIdAt(CPoint point) override;

  KcShapeNodeFactory* GetArmedFactory() const { return m_armed; }
  // The factory of the item at the client point, or null.
  KcShapeNodeFactory* FactoryAt(CPoint point) const;
  // The item whose cell holds the client point, or -1.
  int ItemAt(CPoint point) const;
  // A press anywhere in an item's cell selects the item, as it arms its
  // factory (the list itself selects only on the icon and label).
  void SelectItemAt(CPoint point);
  KcShapeNodeFactory* FactoryOfItem(int item) const;
  // The selected item's factory, or null.
  KcShapeNodeFactory* GetSelectedFactory() const;
  // Gives the factory's creation tool to both views of the active scene
  // frame (none: nothing).
  void ArmFactory(KcShapeNodeFactory* factory);
  // Both views back to their default tool, the selection cancelled.
  void CancelTool();
  // Puts the node (the armed factory's template without one) on the
  // clipboard in the drawing format: tag 1043, no outlines, the one node.
  bool CopyNode(KcShapeNode* node);
  // Puts the same record into the data source (the armed factory's
  // template without a node); false with nothing to put or when it could
  // not be written (the failure is shown).
  bool PutNodeData(COleDataSource* source, KcShapeNode* node);
  static void WriteNodeRecord(CArchive& ar, KcShapeNode* node);
  // Drags the armed factory's node in the drawing format: its template, else
  // a node made for the active scene editor (none: no drag); a drop that took
  // effect cancels the tools.
  void StartDrag();
  bool IsDragging() const { return m_dragging; }

 protected:
  // The active scene frame and its scene editor, or null.
  static KcGraphicsFrame* ActiveSceneFrame();
  static KcDesignView* ActiveSceneEditor();
  void RunContextMenu(CPoint screen);
  // The node's record (the armed factory's template without a node) in a
  // shared memory block, or null (a failure to write it is shown).
  HGLOBAL MakeNodeBlock(KcShapeNode* node);

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnItemChanged(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnBeginDrag(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnRestoreDefaults();
  afx_msg void OnUpdateRestoreDefaults(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  KcShapeNodeFactory* m_armed = nullptr;
  KcGraphicsFrame* m_lastFrame = nullptr;
  // Set while Populate refills the list.
  bool m_repopulating = false;
  // A right press selects the item for its context menu without arming it.
  bool m_rightPress = false;
  bool m_dragging = false;
};

// A fixed page: one group of the drawing model, not owned.
template <KcDrawingModel::KeGroup Group, UINT Caption>
class KcGroupPalette : public KcFactoryPalette {
 public:
  KcShapeNodeFactoryDLP* GetFactories() override { return GetDrawingModel()->GetGroup(Group); }
  UINT GetPaletteId() const override { return Caption; }
};

#define KORVANE_FIXED_PALETTE(Class, Group, Caption)          \
  class Class : public KcGroupPalette<Group, Caption> {       \
    DECLARE_DYNAMIC(Class)                                    \
  };
KORVANE_FIXED_PALETTE(KcConnectorsPalette, KcDrawingModel::ConnectionPointGroup, 21216)
KORVANE_FIXED_PALETTE(KcControlsPalette, KcDrawingModel::FormControlGroup, 21215)
KORVANE_FIXED_PALETTE(KcActiveXControlsPalette, KcDrawingModel::ActiveXGroup, 21219)
KORVANE_FIXED_PALETTE(KcDataSymbolsPalette, KcDrawingModel::DataSymbolGroup, 21212)
KORVANE_FIXED_PALETTE(KcLayoutsPalette, KcDrawingModel::GraphGroup, 21211)
KORVANE_FIXED_PALETTE(KcPortalsPalette, KcDrawingModel::WormholeGroup, 21213)
KORVANE_FIXED_PALETTE(KcBasicShapesPalette, KcDrawingModel::GraphicGroup, 21210)
#undef KORVANE_FIXED_PALETTE
