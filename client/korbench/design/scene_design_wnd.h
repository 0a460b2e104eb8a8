// KcSceneDesignWnd: the design page of a scene frame's switcher, a splitter
// of two rows. Row 0 is the scene editor (a design view container: one
// design view with a tab per level of detail); row 1, when shown, is the
// data-template window for the templates of the scene's data sets. The
// window routes commands to the row that holds the active view, passes the
// scroll messages of the switcher's bars on to that row's view, and keeps
// the rows' proportions while it is resized.
//
// The window starts with row 1 deleted; the window's commands show and hide
// the data-template window's two columns (the template selector at its
// left, the template editor at its right).
#pragma once

#include <memory>

#include "client/korbench/scene/drawing.h"
#include "dockui/pane_splitter_wnd.h"
#include "platform/afx/controls/standard_controls.h"

class CCreateContext;
class KcDesignView;
class KcDesignViewContainer;
class KcDrawing;
class KcDrawingLevel;
class KcDrawingNodeDLP;
class KcDrawingSelectorTree;
class KcFlatControlBar;
class KcControlBarPane;

// The lower row, a splitter of one row and two columns: at its left a pane
// of the "Scene Levels" bar (its close button hides the selector, 47044)
// over the selector tree of the scene's levels, graphs and data templates;
// at its right a pane of the template bar over a design view container
// that edits one level of the current template drawing. Choosing a level
// in the tree makes its drawing the template and shows the level in the
// container. The template bar names the template and, for a template
// inside a data set's graph, offers the graph's X and Y axes (commands
// 47240 + n and 47250 + n), one of each being the template view's active
// axis. A mouse button going down in either pane makes that pane's view
// (the tree or the template view) the frame's active view.
//
// The window observes every scene on the path from the project down to the
// template: when a scene of the path leaves the project, the scene before
// it becomes the template; when levels of the path are deleted, their
// scene does; either way at its first level.
class KcDataTemplateWnd : public KcPaneSplitterWnd, public KcDrawingObserver {
  DECLARE_DYNAMIC(KcDataTemplateWnd)
 public:
  // The ideal width of the selector column, and of the editor's.
  static constexpr int kSelectorWidth = 150;
  static constexpr int kEditorWidth = 300;
  static constexpr int kColumnMinWidth = 25;
  // The bar between the columns.
  static constexpr int kColumnGap = 4;

  KcDataTemplateWnd();
  // Releases the template scene, level and axes.
  ~KcDataTemplateWnd() override;
  // One row, two columns: the selector pane in (0, 0), the template pane in
  // (0, 1). The container is made only with a creation context. False when
  // a window cannot be made.
  bool Create(CWnd* pParent, CCreateContext* pContext, UINT nID);
  // The data-template scene shown (with a reference; null: none); a level
  // of another scene is let go. The tree shows the scene above it.
  void SetTemplate(KcDrawing* drawing);
  // A level of the template scene (with a reference); a level of any other
  // scene is ignored, null lets go.
  void SelectLevel(KcDrawingLevel* level);
  KcDrawing* GetDrawing() const { return m_drawing; }
  KcDrawingLevel* GetLevel() const { return m_level; }
  // The template's design view (none before the window is made).
  KcDesignView* GetTemplateView() const;
  // The container's vertical scroll bar, which the template view moves
  // while the scene editor's row is shown too.
  CScrollBar* GetTemplateScrollBar() const;
  KcDrawingSelectorTree* GetSelectorTree() const { return m_tree.get(); }
  KcDesignViewContainer* GetContainer() const { return m_container.get(); }
  KcControlBarPane* GetSelectorPane() const { return m_selectorPane.get(); }
  KcControlBarPane* GetTemplatePane() const { return m_templatePane.get(); }
  KcFlatControlBar* GetSelectorBar() const { return m_selectorBar.get(); }
  KcFlatControlBar* GetTemplateBar() const { return m_templateBar.get(); }
  // Whether a pane holds a column (a hidden pane has given up its id).
  bool IsEditorShown() const;
  bool IsSelectorShown() const;
  // A pane shown takes its column back; a pane hidden gives its column to
  // the other. The last column is never deleted.
  void ShowEditor(bool show);
  void ShowSelector(bool show);
  // The bar between the two columns in the window's client area; empty
  // unless both are shown.
  CRect GetColumnGap() const;
  // The view of the pane that holds the window (the pane itself or a
  // window inside it): the selector tree or the template view; null for
  // anything else.
  CView* ViewOfPaneHolding(CWnd* window) const;

  // Fills the template bar again: the template's name; with the axes of a
  // data set's graph, "X Axis:" and a menu of the X axes showing the
  // template view's active one ("(None)" without one), the same for Y; the
  // close button of the template editor (47043).
  void RebuildTemplateBar();
  // The X (Y) axis at the index of the bar's menu (none past the end)
  // becomes the template view's active one when it is not already.
  void OnSelectXAxis(int index);
  void OnSelectYAxis(int index);
  // The project's hints, passed on by the frame: the tree follows them, and
  // an axis node inserted into or deleted from a drawing holding the
  // template refills the bar's axis menus.
  void OnShapesChanged(CView* sender, LPARAM hint, CObject* hintObject);

  // The scenes of the path.
  void OnDrawingRemoved(KcDrawing* drawing, KcProjectDoc* oldDocument) override;
  void OnDrawingDestroyed(KcDrawing*) override {}
  void OnDrawingRenamed(KcDrawing* drawing, const CString& oldName) override;
  void OnLevelsAdded(KcDrawing* drawing, KcDrawingLevelDLP* levels) override;
  void OnLevelsRemoved(KcDrawing* drawing, KcDrawingLevelDLP* levels) override;
  void OnLevelsReordered(KcDrawing*) override {}

 protected:
  afx_msg void OnPaint();
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The template (with a reference) and the path down to it, whose scenes
  // the window observes; where the project no longer leads to the
  // template, the old path up to it stays.
  void TakeTemplate(KcDrawing* drawing);
  // The scene becomes the template at its first level.
  void FallBackTo(KcDrawing* drawing);
  // The tree's choice: its drawing becomes the template, the level shown.
  void OnTreeSelection(KcDrawing* drawing, KcDrawingLevel* level);
  static bool OnContainerLevel(KcDesignViewContainer* container, KcDrawingLevel* level, CWnd* owner);
  // Gives a hidden pane its column back: the selector at the left.
  void ShowPane(KcControlBarPane* pane);

  bool m_axesShown = false;
  KcDrawing* m_drawing = nullptr;
  KcDrawingLevel* m_level = nullptr;
  std::unique_ptr<KcControlBarPane> m_selectorPane;
  std::unique_ptr<KcFlatControlBar> m_selectorBar;
  std::unique_ptr<KcDrawingSelectorTree> m_tree;
  std::unique_ptr<KcControlBarPane> m_templatePane;
  std::unique_ptr<KcFlatControlBar> m_templateBar;
  std::unique_ptr<KcDesignViewContainer> m_container;
  // The graph's cartesian axes offered on the bar, with a reference each.
  std::unique_ptr<KcDrawingNodeDLP> m_xAxes;
  std::unique_ptr<KcDrawingNodeDLP> m_yAxes;
  // From the project's scene down to the template, with a reference each.
  KcPropertyBagDLP m_path;
};

class KcSceneDesignWnd : public KcPaneSplitterWnd {
  DECLARE_DYNAMIC(KcSceneDesignWnd)
 public:
  static constexpr int kEditorMinHeight = 25;
  static constexpr int kTemplateMinHeight = 50;
  static constexpr int kIdealHeight = 100;
  // The scene editor container's own styles: tabs at the left with scroll
  // buttons that scroll automatically.
  static constexpr DWORD kEditorTabStyles = 0x34;

  KcSceneDesignWnd();
  ~KcSceneDesignWnd() override;

  // Two rows, one column; the editor in (0, 0) and the data-template window
  // in (1, 0). False when a window cannot be made.
  bool Create(CWnd* pParent, CCreateContext* pContext, UINT nID);

  void SetDrawing(KcDrawing* drawing);
  void SelectLevel(KcDrawingLevel* level);
  // The data-template window's scene and level.
  void SetTemplateDrawing(KcDrawing* drawing) { m_template->SetTemplate(drawing); }
  void SelectTemplateLevel(KcDrawingLevel* level) { m_template->SelectLevel(level); }
  KcDrawing* GetTemplateDrawing() const { return m_template->GetDrawing(); }
  KcDrawingLevel* GetTemplateLevel() const { return m_template->GetLevel(); }
  KcDesignViewContainer* GetSceneEditor() const { return m_editor; }
  KcDataTemplateWnd* GetDataTemplateWnd() const { return m_template; }
  // The scene editor's design view; the data-template view (none yet).
  KcDesignView* GetDesignView() const;
  KcDesignView* GetDataTemplateView() const;
  // Deletes row 1 when both rows are shown.
  void HideDataTemplateRow();
  // Makes sure the view's row is shown and gets at least half the height;
  // true.
  bool ShowPaneOfView(CView* view);
  // Copies the display settings of the editor's view and of the
  // data-template view from another window of the same scene.
  void CopyStateFrom(const KcSceneDesignWnd& other);
  // Whether row 1 (the data-template window) is shown.
  bool IsDataTemplateShown() const;
  // Whether row 0 (the scene editor) is shown.
  bool IsSceneEditorShown() const;

  CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr) override;
  // A split row shows its pane again, after the panes' views have taken
  // their scroll bars for two rows.
  BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) override;
  // A deleted row hides its pane; the view that remains takes its bars for
  // one row.
  void DeleteView(int row, int col) override;
  // The frame activates the scene editor's view or the data-template view
  // of the pane; any other window takes the focus.
  void SetActivePane(int row, int col, CWnd* pWnd = nullptr) override;
  // The scroll bars for the rows shown. With two, the window shows no bar
  // of its own, the scene editor shows its own horizontal and vertical
  // bars and its view moves them, and the data-template editor shows a
  // vertical bar, which its view moves with the switcher's horizontal bar.
  // With one, the window shows its own vertical bar (59920), the editors
  // show none, and the view of the pane that remains moves the window's
  // vertical bar and the switcher's horizontal one; the other view lets go.
  void AttachScrollBars(int rows);
  // The splitter bars, then the data-template window's column bar where it
  // crosses the bar between the rows, and the parent's sunken client edge
  // raised beside that bar.
  void DoPaint(CDC* pDC);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnFocusSceneEditor();
  afx_msg void OnFocusTemplateEditor();
  afx_msg void OnFocusTemplateSelector();
  afx_msg void OnShowTemplateEditor();
  afx_msg void OnUpdateShowTemplateEditor(CCmdUI* pCmdUI);
  afx_msg void OnShowTemplateSelector();
  afx_msg void OnUpdateShowTemplateSelector(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // Shows row 1 at half the client height.
  void SplitAtHalf();
  // The frame activates the view, or the window takes the focus.
  void Activate(CView* view, CWnd* window);
  // The view the switcher's scroll bars move.
  CView* GetScrolledView() const;
  // The bar between the two rows in the client area; empty with one row.
  CRect GetRowBar() const;

  KcDesignViewContainer* m_editor;
  KcDataTemplateWnd* m_template;
  int m_lastWidth = 0;
  int m_lastHeight = 0;
};
