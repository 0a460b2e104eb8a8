// KcDesignView: the scene editor's view, as far as the studio's frames need
// it now: it shows one level of detail of a scene, compiled in design mode
// (KcDrawing::CreateDesignSceneObj for the level and its current axis pair)
// on its canvas, keeps the selection of nodes, and keeps the canvas in step
// with the project through the update hints: 3 (an object of the level
// changed), 10 (shapes inserted or deleted: the inserted ones become the
// selection) and 12 (child order). The design view is its scene's display
// manager for the compile: it fetches no data, launches nothing and shows a
// wormhole's destination as nothing.
//
// The view also helps the designer place objects: the design grid behind
// the canvas (its step follows the zoom and the snap-to-grid setting), two
// guide lines and the print layout's page breaks drawn inverting over it,
// and the snapping of points and dragged boxes to the guides and the grid.
// The selection is drawn as highlights and grips, inverting too, so that
// drawing the same figures twice leaves every pixel as it was.
//
// The mouse and the keys go to the view's current tool: its selection tool
// (selection_tool.h) unless a palette factory's creation tool was chosen.
// The Insert menu's factory commands (and Insert Graph) put a node in the
// middle of the visible area, or near it where it covers no other node of
// the level; every insertion ends in OnShapeCreated.
// A text node is edited in place (KcInPlaceTextEdit, in_place_text_edit.h)
// over its graphic object; the end of the editing is one undoable "Edit
// Text", and a text left empty is deleted at idle time once it is no longer
// selected. Clipboard and drag and drop come with the scene editor's own
// work.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "client/korbench/design/creation_tools.h"
#include "client/korbench/design/drawing_view.h"
#include "client/korbench/design/node_glyph_index.h"
#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/nodes/grip.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/shape_outline.h"
#include "platform/afx/ole/drop_target.h"

class COleDataSource;
class KcCompositeObj;
class KcControlHook2;
class KcDesignGrid;
class KcDrawing;
class KcDrawingLevel;
class KcGraphNode;
class KcInPlaceTextEdit;
class KcInsertGraphChildCmd;
class KcPanelNode;
class KcSelectionNode;
class KcDataNode;
class KcTableNode;
class KcProjectDoc;
class KcGraphicObj;
class KcSceneObj;
class KcSelectionTool;
class KcShapeNodeFactory;
class KcShapeNodeFactoryDLP;
class KcTextNode;
class KcWormholeNode;

class KcDesignView : public KcDrawingView, public KiDesignToolSite {
  DECLARE_DYNCREATE(KcDesignView)
 public:
  static constexpr UINT kSceneHelpId = 18300;
  static constexpr UINT kTemplateHelpId = 18307;

  KcDesignView();
  ~KcDesignView() override;

  // Shows the level (null: nothing). Another scene's level resets the
  // canvas's ranges to the visible area (widened by the scene's stored
  // ranges), keeps the previous scene's ranges and chooses the axes again.
  void SetLevel(KcDrawingLevel* level);
  KcDrawingLevel* GetLevel() const { return m_level; }
  // The scene of the level shown, or null.
  KcDrawing* GetDrawing() const override;
  using KcDrawingView::GetProjectDoc;
  KcDrawingNode* GetXAxis() const { return m_xAxis; }
  KcDrawingNode* GetYAxis() const { return m_yAxis; }
  void SetXAxis(KcDrawingNode* axis);
  void SetYAxis(KcDrawingNode* axis);
  // Lets go of axes the scene's graph no longer has and picks the pair of
  // the level's first axis entry (or the first X and Y axes) when none is
  // set.
  void RevalidateAxes();
  // Makes the axes the level binds the node to the current pair; false
  // without a level or when the level finds none.
  bool SelectAxesOf(KcDrawingNode* node);
  // Copies the canvas's scroll ranges into every level of the scene.
  void StoreScrollRanges();

  // The selected nodes, in selection order (each with a reference).
  const KcDrawingNodeDLP& GetSelection() const { return m_selection; }
  // Replaces the selection (null or empty: none), rebuilds the grips and
  // draws them; `updateInspector` shows the new selection in the object
  // inspector.
  void SetSelection(const KcDrawingNodeDLP* nodes, bool updateInspector);
  int GetSelectionCounter() const { return m_selectionCounter; }
  // The grips of the selected nodes' visible graphic objects, built anew.
  void RebuildGrips();
  const KcGripDLP& GetGrips() const { return m_grips; }
  // What single-object commands act on: the one selected node; with none,
  // the scene (or the data set whose template it is); null with several.
  KcPropertyBag* GetCurrentObject() const;
  // The node's first graphic object on the canvas, or null (through the
  // scene's name index, built once per compile).
  KcGlyph* FindNodeGlyph(KcDrawingNode* node) const;
  const KcNodeGlyphIndex& GetGlyphIndex() const { return m_glyphIndex; }
  // The shown level's node named as the graphic object, or null.
  KcDrawingNode* FindGlyphNode(const KcGlyph* glyph) const;
  // The shown level's node of the item's name, or null.
  KcDrawingNode* FindNodeByName(const KcPropertyBag* item) const;
  // Counts (and appends with a reference, given a list) the graphic
  // objects of the selected nodes.
  int CollectSelectedGlyphs(TRefPtrList<KcGlyph>* glyphs) const;
  // The context menu of what is selected (0: none).
  int GetContextMenuId(const CPoint& point) const override;

  // ------------------------------------------- grid, guides and snapping
  // The user's preferences key that holds "ShowGrid" and "ShowGuide".
  static constexpr LPCTSTR kPreferencesKey = "Software\\Tessaro\\Korvane\\4.0\\Studio\\Preferences";
  void ShowGrid(bool on);
  void ShowGuides(bool on);
  void ShowPageBreaks(bool on);
  bool IsGridShown() const { return m_showGrid; }
  // The grid that erases the view while it is shown, or null before.
  const KcDesignGrid* GetGrid() const { return m_grid.get(); }
  bool AreGuidesShown() const { return m_showGuides; }
  bool ArePageBreaksShown() const { return m_showPageBreaks; }
  bool IsShowingPageBreaks() const override { return m_showPageBreaks; }
  // Copies the three display switches of another view of the scene.
  void CopyDisplaySettings(const KcDesignView& other);
  void GetGuides(KcDimension* x, KcDimension* y) const;
  // Moves the guides (a null axis stays); with `redraw` and the guides
  // shown, each moved line is erased and drawn at its new place.
  void SetGuides(const KcDimension* x, const KcDimension* y, bool redraw);
  // The window point where the guides cross.
  bool GetGuidePoint(CPoint& point) const;
  // The grid step at the current zoom, in inches (x horizontal, y vertical).
  bool GetGridSpacing(KcWPoint& spacing) const;
  // The nearest grid point of a point in inches; with `useGuides`, an axis
  // caught by a shown guide takes the guide's value instead.
  void SnapToGrid(const KcWPoint& point, KcWPoint& snapped, bool useGuides) const;
  // Each axis within two grid steps of a shown guide takes the guide's
  // value; the flags say which did.
  void SnapToGuides(const KcWPoint& point, KcWPoint& snapped, bool& snappedX, bool& snappedY) const;
  void SnapScreenPointToGrid(const CPoint& point, KcWPoint& snapped, bool useGuides) const;
  void SnapScreenPoint(const CPoint& point, CPoint& snapped, bool useGuides) const;
  // The centre (inches) of a box (world units) dragged from `start` to the
  // window point `pointer`, its centre first at `reference` (inches): a
  // guide near an edge or the centre wins over the grid.
  KcWPoint SnapMovedBox(const KcWBox& box, const KcWPoint& reference, const KcWPoint& start,
                        const CPoint& pointer) const;
  // The design-mode scene object the canvas shows, or null.
  KcSceneObj* GetSceneObject() const { return m_sceneObject; }
  // The graphic object the scene object shows at the current zoom, or null.
  KcGraphicObj* GetRootGlyph() const;

  // --------------------------------------------------- the canvas view
  bool PopulateCanvas() override;
  void RefreshContent() override;
  // The canvas after an edit of the nodes' properties (their names and
  // places in the level kept): when each is a plain shape of the level
  // shown, only its graphic object is made again, in its old place;
  // otherwise the whole level is compiled again (RefreshContent).
  void RefreshNodes(const KcDrawingNodeDLP& nodes);
  // How often the whole level was compiled for the canvas, and how often
  // an edit made only its nodes' objects again.
  int GetPopulateCount() const { return m_populateCount; }
  int GetPartialRefreshCount() const { return m_partialRefreshCount; }
  void RefreshCanvas() override;
  void InvalidateContent() override;
  int EraseBkgnd(CDC* pDC) override;
  // The shown scene's background colour (the canvas view's without one).
  COLORREF GetCanvasBkColor() const override;
  bool GetCanvasFillBrushObj(KcBrushObj* brush) override;
  // Bar 0 (horizontal) or 1 (vertical): the container's scroll bar when
  // one was given and is still a window, else the switcher's.
  CScrollBar* GetScrollBarCtrl(int nBar) const override;
  void SetScrollBarCtrl(int nBar, HWND window);
  void DrawSelection(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs, bool postDraw) override;
  void PostCanvasDraw(CDC* pDC) override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnInitialUpdate() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The current tool's tip first; the window's own when the tool has none.
  int OnToolHitTest(CPoint point, TOOLINFO* info) const override;
  // True while the frame is not in design mode.
  bool IsInactive() const;

  // --------------------------------------------------- the display manager
  // Creates the queued control windows, then hooks each control's window
  // so that its mouse and keys reach the view: on a design canvas a
  // control is selected and moved like any object, never used.
  void CreateCanvasCtrls() override;
  int GetControlHookCount() const { return static_cast<int>(m_controlHooks.size()); }
  // A wormhole shows, instead of its destination, a small scene that names
  // it: "(name)" at font size 10 over the wormhole's zoom. Always false:
  // the answer has been given by then.
  bool RequestWormholeScene(const CString& sceneName, KcWormholeObj* wormhole, DWORD requestKey) override;
  // That small scene (with a reference): its first level holds the text
  // "(name)" at 10 points, or at 10 over a positive zoom.
  static KcDrawing* MakeWormholePlaceholder(const CString& sceneName, double zoom);

  // ---------------------------------------------------------------- tools
  // The tool the view's input goes to.
  KcCanvasTool* GetCurrentTool() const override { return m_currentTool; }
  // Makes the tool current (the view takes a reference; null: the
  // selection tool): the old one is detached and released, with the mouse
  // capture the view held for it.
  void SetTool(KcCanvasTool* tool) override;
  void CreateDefaultTool() override { SetTool(nullptr); }
  // The view's one selection tool, made on first use.
  KcSelectionTool* GetSelectionTool();
  CPoint SnapScreenPoint(const CPoint& point) override;
  KcWPoint SnapScreenPointToGrid(const CPoint& point) override;
  KcProjectDoc* GetProjectDoc() override { return KcDrawingView::GetProjectDoc(); }
  KcDrawingLevel* GetCurrentLevel() override { return m_level; }
  void GetCurrentAxes(KcDrawingNode** xAxis, KcDrawingNode** yAxis) override;
  // CompleteFactoryInsert.
  void OnShapeCreated(KcShapeNodeFactory* factory, KcShapeNode* node, KcCanvasTool* tool) override;
  // Ends a factory's insertion of the node: the factory's first hook, the
  // canvas rebuilt, its second hook, then the node alone is selected and
  // hint 10 tells the other views.
  void CompleteFactoryInsert(KcShapeNodeFactory* factory, KcShapeNode* node, KcCanvasTool* tool);
  KcDrawingNode* FindGlyphNode(KcGlyph* glyph) override { return std::as_const(*this).FindGlyphNode(glyph); }
  void SetPositionPanesFollow(bool follow) override { SetPointerTracking(follow); }
  bool DoPositionPanesFollow() const { return IsPointerTracking(); }
  void ShowStatusPosition(const KcWPoint& inches) override { ShowPositionPanes(inches); }
  using KcDrawingView::GoToViewpoint;
  bool GoToViewpoint(const KcWPoint& inches, double elevation) override;
  // The scene edit command of a change made in place: run in this view,
  // then recorded by the project.
  bool RecordEdit(class KcEditDrawingNodeCmd* command);

  // ------------------------------------------------- in-place text editing
  // Ends any editing, then lays the editor (control 8104) over the
  // rectangle (client coordinates) with the node's text in the font (null:
  // the control's) and colour, hides the node's graphic object and gives
  // the editor the focus; false when the window cannot be made.
  bool BeginInPlaceEdit(KcTextNode* node, const CRect& rectangle, CFont* font, COLORREF colour);
  // Ends the editing: a changed text or changed attributes become one
  // undoable "Edit Text" (a formula's text is replaced only when the
  // designer agrees); an emptied text becomes a candidate for deletion at
  // idle time. Nothing without an editing.
  void EndInPlaceEdit();
  // Gives the editor the size, keeping the edges the node's anchor fixes.
  void ResizeInPlaceEdit(int width, int height);
  // The editor asks for the height its text needs: it grows to it.
  afx_msg void OnRequestResize(NMHDR* notify, LRESULT* result);
  // A change of the editor's text sizes it to its text; a new selection
  // keeps the caret inside the view.
  afx_msg void OnInPlaceTextChange();
  afx_msg void OnInPlaceSelChange(NMHDR* notify, LRESULT* result);
  // Moves the canvas (and the editor with it) by pixels so that the
  // editor's caret shows, without ending the editing.
  void ScrollForInPlaceEdit(int dx, int dy);
  KcInPlaceTextEdit* GetInPlaceEdit() const { return m_textEdit.get(); }
  bool IsEditingInPlace() const;
  // Deletes, through the document, every emptied text that is no longer
  // selected; those still selected wait.
  void DeleteEmptyTexts();
  // While the editor is shown, commands go to it first.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void OnCanvasScrolled() override;

  // ------------------------------------------------------ character style
  // The selected nodes' bold (italic, underline) folded into one state:
  // 0 no selected node has it, 1 every one that has it holds `value`, 2
  // mixed (the values differ or one is a formula).
  int GetBoldState(bool* value) const;
  int GetItalicState(bool* value) const;
  int GetUnderlineState(bool* value) const;

  // -------------------------------------------------- aligning the selection
  // Aligns (47196-47201) or distributes (47541, 47542) the selected
  // movable nodes by their boxes in one undoable "Align"; false when fewer
  // than two (distributing: three) can take part.
  bool ArrangeSelection(UINT command);
  // The offset that puts the object `index` of `count` sorted objects at
  // equal gaps: the free extent shared out, plus the sizes before it.
  static double GetDistributedOffset(double freeExtent, int count, int index, double sizesBefore);

  // ------------------------------------------------ drawing order, groups
  // Whether every selected node is a shape and all share one parent (null
  // for the level's own nodes), given out; false with nothing selected.
  bool GetCommonParent(KcGroupNode** parent) const;
  // Moves the selected siblings to the front or back (47202, 47203) or one
  // step forward or backward (47204, 47205) as one undoable reorder; false
  // when nothing moves.
  bool ReorderSelection(UINT command);
  // The index of the sibling before which the reorder command puts the
  // selected siblings (flags in drawing order), or -1 for the end.
  static int GetReorderInsertionIndex(UINT command, const std::vector<bool>& selected);

  // ----------------------------------------------------- text formatting
  // Each folds the selected nodes' answers: 0 none has the attribute, 1
  // every one that has it holds the value given out, 2 mixed.
  int GetFontNameState(CString* name) const;
  int GetTextColorState(COLORREF* colour) const;
  int GetHorzAlignState(int* value) const;
  int GetVertAlignState(int* value) const;
  int GetNumberFormatState(CString* format) const;
  // The size state: 0 none, 1 constant sizes (the text the smallest with
  // "+" when they differ), 2 a formula among them (empty text).
  int GetFontSizeState(CString* text, double* smallest) const;
  // The standard sizes of the size box, and the size a grow (shrink) of
  // the font gives from `size`.
  static const std::vector<double>& GetStandardFontSizes();
  static double GrowFontSize(double size);
  static double ShrinkFontSize(double size);
  // Gives the format to every selected text node and numeric axis (not
  // undoable); false when none took it.
  bool ApplyNumberFormat(const CString& format);
  // The one selected node when it is a wormhole, else null.
  KcWormholeNode* GetSelectedWormhole() const;
  // Shows the selection's font name, size and text colour in the format
  // bar (at idle time, while the view is active and no box has the focus).
  void SyncFormatBar();

  // ------------------------------------------------------------ clipboard
  // Copies the selected nodes (and the text of one selected text node) to
  // the clipboard, or into the data source given; the count copied.
  int CopySelection(COleDataSource* source);
  // Deletes the selected nodes (a composite whose children are all
  // selected goes in their place) as one undoable step; the count deleted.
  int DeleteSelection();
  // Pastes the data at the visible area's centre, snapped.
  bool PasteAtCentre(HGLOBAL data, UINT kind, KcGroupNode* group, KcDrawingNodeDLP* pasted);
  // Pastes the data of the kind (1043 nodes, 13 Unicode text) at the point
  // in inches, into the group when given; false when nothing was pasted.
  bool PasteData(HGLOBAL data, UINT kind, const KcWPoint& inches, KcGroupNode* group, KcDrawingNodeDLP* pasted);

  // A picture of the kind (2 bitmap, 8 DIB, 3 metafile picture, 14
  // enhanced metafile) as a new global image and an image node at the
  // point.
  bool PastePicture(HGLOBAL data, UINT kind, const KcWPoint& inches, KcDrawingNodeDLP* pasted);
  // Global images (kind 1106): merged into the project unless dragged from
  // it, then one image node per image at the point, selected.
  bool PasteStockImages(HGLOBAL data, const KcWPoint& inches, KcDrawingNodeDLP* pasted);

  // -------------------------------------------------------- drag and drop
  // The view's drop target: what one drag over the view shows and brings.
  class KcDropTarget : public COleDropTarget {
   public:
    explicit KcDropTarget(KcDesignView* view) : m_view(view) {}
    // Reads what the data offers (and the dragged outlines), then lets the
    // view answer.
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    // The view erases the outlines; they are released.
    void OnDragLeave(CWnd* window) override;

    KcDesignView* m_view;
    // The dragged outlines' box (inches), moved with the mouse, and its
    // centre when the drag entered.
    KcWBox m_outlineBox;
    KcWPoint m_outlineCentre;
    // The point the mouse holds (inches), and where it is in the window.
    KcWPoint m_anchor;
    CPoint m_anchorOnScreen;
    bool m_fromThisProject = false;
    // Nodes of this view dragged within it: a move moves them.
    bool m_internalMove = false;
    UINT m_kind = 0;
    bool m_acceptable = false;
    bool m_rightButton = false;
    // The drop menu's choice (0 none, 1 copy, 2 move) and, while it is
    // open, the effects allowed.
    int m_chosenEffect = 0;
    int m_allowedEffects = 0;
    KcShapeOutlineDLP m_outlines;
    // Where the outlines were last drawn; -1, -1 when they are not.
    CPoint m_lastOffset{-1, -1};
  };
  // The drop source of drags that start in the view.
  class KcDropSource : public COleDropSource {};

  KcDropTarget& GetDropTarget() { return m_dropTarget; }
  KcDropSource& GetDropSource() { return m_dropSource; }
  // Moves the dragged nodes (those no layout parent claims) to where the
  // outlines were dropped, as one undoable "Move"; false when none moves.
  bool MoveDraggedNodes(const KcDrawingNodeDLP& nodes, const CPoint& point);
  // Whether the selection can be dragged out of the view.
  bool CanStartDrag() const;
  // The nodes a drag moved elsewhere leave the scene (one undoable delete).
  int DeleteDraggedNodes(const KcDrawingNodeDLP& nodes);
  DROPEFFECT OnDragEnter(COleDataObject* dataObject, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point) override;
  void OnDragLeave() override;
  BOOL OnDrop(COleDataObject* dataObject, DROPEFFECT effect, CPoint point) override;
  DROPEFFECT OnDropEx(COleDataObject* dataObject, DROPEFFECT defaultEffect, DROPEFFECT allowed,
                      CPoint point) override;
  // Near the edges while something is dragged: 2 % of the visible area
  // per step (without `doScroll`, whether the code scrolls at all).
  BOOL OnScroll(UINT scrollCode, UINT position, BOOL doScroll = TRUE) override;

  // --------------------------------------------------------------- insert
  // The factory's node in the level (under the current axes), moved by
  // the visible area's centre when asked, and then apart from the level's
  // other nodes (PlaceApart); null when none was made.
  KcShapeNode* InsertFromFactory(KcShapeNodeFactory* factory, bool centre);
  // A node inserted without a place that covers another node of the level
  // moves to the nearest place of the visible area where it covers none,
  // looked for in rings of a quarter of its size around where it stands;
  // where there is none it stays. True when it moved.
  bool PlaceApart(KcShapeNode* node);
  // Replaces the sub-menu's empty placeholder by one item per factory of
  // the group (first id + n); a filled sub-menu stays.
  static void FillFactoryMenu(CMenu* menu, UINT firstId, KcShapeNodeFactoryDLP* group);
  // The group of a factory command, and its first id.
  static KcShapeNodeFactoryDLP* FactoryGroupOfCommand(UINT id, UINT* firstId);
  // The panel that new nodes go into: the last node of the current axes'
  // entry when it is a panel, else its parent when that is one; or null.
  KcPanelNode* GetCurrentPanel() const;
  // The one selected node when it is a graph, else null.
  KcGraphNode* GetSelectedGraph() const;
  // Whether the selection is table cells of one table (a text in a cell
  // standing for its cell); the cells, once each, and the table out.
  bool GetSelectedTableCells(KcDrawingNodeDLP* cells, KcTableNode** table) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg void OnShowGrid();
  afx_msg void OnUpdateShowGrid(CCmdUI* pCmdUI);
  afx_msg void OnShowGuides();
  afx_msg void OnUpdateShowGuides(CCmdUI* pCmdUI);
  afx_msg void OnShowPageBreaks();
  afx_msg void OnUpdateShowPageBreaks(CCmdUI* pCmdUI);
  afx_msg void OnSelectAll();
  afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
  afx_msg void OnFind();
  afx_msg void OnAddToCustomPalette();
  afx_msg void OnUpdateAddToCustomPalette(CCmdUI* pCmdUI);
  afx_msg void OnSetAsDefault();
  afx_msg void OnUpdateSetAsDefault(CCmdUI* pCmdUI);
  afx_msg void OnProperties();
  // The data template of the one selected data node, or of the selected
  // graph's first data set, goes to the frame's data-template window.
  afx_msg void OnOpenTemplate();
  afx_msg void OnUpdateOpenTemplate(CCmdUI* pCmdUI);
  // The element-action dialog on the selected object.
  afx_msg void OnObjectEvents();
  // 47504: the drill-down wizard on the selected element of a data set's
  // template.
  afx_msg void OnInsertDrilldown();
  afx_msg void OnUpdateInsertDrilldown(CCmdUI* pCmdUI);
  afx_msg void OnUpdateHasCurrentObject(CCmdUI* pCmdUI);
  afx_msg void OnInsertLevel();
  afx_msg void OnInsertFromFactory(UINT id);
  afx_msg void OnUpdateInsertFromFactory(CCmdUI* pCmdUI);
  afx_msg void OnInsertGraph();
  afx_msg void OnInsertAxis();
  afx_msg void OnUpdateInsertAxis(CCmdUI* pCmdUI);
  afx_msg void OnInsertDataSet();
  afx_msg void OnUpdateInsertDataSet(CCmdUI* pCmdUI);
  afx_msg void OnInsertAlignmentWindow();
  afx_msg void OnInsertTable();
  afx_msg void OnUpdateInsertTable(CCmdUI* pCmdUI);
  afx_msg void OnInsertTableRows();
  afx_msg void OnInsertTableColumns();
  afx_msg void OnInsertTableCells();
  afx_msg void OnUpdateInsertTableCells(CCmdUI* pCmdUI);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT character, UINT repeat, UINT flags);
  afx_msg void OnKillFocus(CWnd* newFocus);
  afx_msg void OnCancelMode();
  afx_msg void OnTimer(UINT_PTR timerId);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnDestroy();
  afx_msg void OnSetFocus(CWnd* oldFocus);
  afx_msg void OnTextEffect(UINT id);
  afx_msg void OnArrange(UINT id);
  afx_msg void OnUpdateArrange(CCmdUI* pCmdUI);
  afx_msg void OnUpdateTextEffect(CCmdUI* pCmdUI);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnReorder(UINT id);
  afx_msg void OnUpdateReorder(CCmdUI* pCmdUI);
  afx_msg void OnGroup();
  afx_msg void OnUpdateGroup(CCmdUI* pCmdUI);
  afx_msg void OnUngroup();
  afx_msg void OnUpdateUngroup(CCmdUI* pCmdUI);
  afx_msg void OnFontName();
  afx_msg void OnUpdateFontName(CCmdUI* pCmdUI);
  afx_msg void OnFontSize();
  // Enter or Escape in a box of the format bar: that box's font name or
  // size to the selection.
  afx_msg void OnFormatBarReturn(NMHDR* pNMHDR, LRESULT* pResult);
  // A box of the format bar took the focus, or lost it once its text was
  // checked: while the flag is set the boxes are left as typed.
  afx_msg void OnFormatBarSetFocus();
  // A click while a box of the format bar holds the focus only brings the
  // focus back to the view (eaten); otherwise the view's own handling.
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnFormatBarKillFocus(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnUpdateFontSize(CCmdUI* pCmdUI);
  afx_msg void OnGrowShrinkFont(UINT id);
  afx_msg void OnUpdateGrowShrinkFont(CCmdUI* pCmdUI);
  afx_msg void OnTextColor();
  afx_msg void OnUpdateTextColor(CCmdUI* pCmdUI);
  afx_msg void OnTextAlign(UINT id);
  afx_msg void OnUpdateTextAlign(CCmdUI* pCmdUI);
  afx_msg void OnNumberFormat();
  afx_msg void OnEditCopy();
  afx_msg void OnEditCut();
  afx_msg void OnEditDelete();
  afx_msg void OnEditPaste();
  // Paste Special (57639): the format chosen in the paste-special dialog.
  afx_msg void OnEditPasteSpecial();
  afx_msg void OnUpdateHasSelection(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  afx_msg void OnDeleteLevel();
  afx_msg void OnUpdateDeleteLevel(CCmdUI* pCmdUI);
  afx_msg void OnEditTransitions();
  afx_msg void OnUpdateHasScene(CCmdUI* pCmdUI);
  afx_msg void OnEditWormhole();
  afx_msg void OnOpenWormhole();
  afx_msg void OnUpdateWormhole(CCmdUI* pCmdUI);
  afx_msg void OnChangeQuery();
  afx_msg void OnUpdateChangeQuery(CCmdUI* pCmdUI);
  afx_msg void OnPageSetup();
  // The canvas tools and restore zoom end the in-place editing first.
  afx_msg void OnCanvasToolCommand(UINT id);
  afx_msg void OnRestoreZoomCommand();
  // Jump To (30220): the scene's viewpoints, or a typed place and zoom.
  afx_msg void OnJumpToLocation();
  // The drop menu's Move Here, Copy Here and Cancel.
  afx_msg void OnDropMove();
  afx_msg void OnDropCopy();
  afx_msg void OnDropCancel();
  DECLARE_MESSAGE_MAP()

 private:
  // InvalidateContent, then (unless inactive) the whole window again.
  void Refresh();
  // RefreshNodes's shortcut; false, with nothing changed or the level to be
  // compiled again, when it does not apply.
  bool RebuildNodeObjects(const KcDrawingNodeDLP& nodes);
  // The objects of nodes just inserted into the shown level (made apart and
  // put in their places in the level's composite), or of nodes just
  // deleted from it (taken out), in place of a compile of the whole level;
  // false, with nothing changed, when that does not apply (one list only).
  // With `madeArea`, an insertion gives the screen area of the objects it made
  // (with room for their pens, selection and grips), or an empty one when
  // the canvas's scroll range grew and the whole window must be drawn.
  bool AddOrRemoveNodeObjects(const KcDrawingNodeDLP& inserted, const KcDrawingNodeDLP& deleted,
                              CRect* madeArea = nullptr);
  // The screen area of the selection's boxes and grips, with room for the
  // highlight's pens; empty without a selection.
  CRect SelectionScreenArea() const;
  // Whether the shown scene is the level's, compiled and not covered by
  // the in-place editor.
  bool CanRefreshInPlace() const;
  // The boxes and the canvas after objects of the composite changed; true
  // when the canvas's scroll range had to grow for them.
  bool EndPartialRefresh(KcCompositeObj* composite);
  void ReleaseSceneObject();
  void EmptySelection();
  // Tells the selection node that the selection list changed its entries.
  void OnSelectionListChanged();
  // The guide lines (each axis when asked), inverting: twice erases them.
  void DrawGuides(CDC* dc, bool vertical, bool horizontal);
  // The page breaks of the print layout, inverting.
  void DrawPageBreaks(CDC* dc);
  // The selection highlights and the grips, inverting.
  void DrawSelectionAndGrips(CDC* dc);
  static void WritePreference(LPCTSTR name, bool on);
  void SetAxis(KcDrawingNode*& slot, KcDrawingNode* axis);
  // Detaches and releases the current and the selection tool.
  void ReleaseTools();
  // Tab (Shift+Tab) to the first (last) control window that is a tab stop
  // while the canvas passes events to its objects; false when none takes
  // the focus.
  bool FocusControlWindow(bool last);
  // The factory's node made apart, named apart in the level and inserted
  // into the panel as one command; null when none was made.
  KcDrawingNode* InsertIntoPanel(KcShapeNodeFactory* factory, KcPanelNode* panel);
  // Runs the insertion with the view as parent and records it; releases it.
  void RunInsertChild(KcInsertGraphChildCmd* command);
  // New cells of the selected cells' width before the first selected column
  // or after the last, in every row of the table or (cells) in the rows
  // of the selection; one command per row.
  void InsertTableColumns(bool selectedRowsOnly);
  // The selected nodes that alignment moves (movable shapes shown on the
  // canvas, each once) with their boxes in inches; false when a selected
  // node cannot take part.
  bool CollectArrangedNodes(KcDrawingNodeDLP& nodes, std::vector<KcWBox>& boxes) const;
  // The state of one boolean style over the selection (see GetBoldState).
  int GetEffectState(UINT id, bool* value) const;
  // Runs the change on every selected node inside one undoable edit named
  // by the string; nothing when the state before cannot be kept.
  template <class Change>
  bool EditSelection(UINT nameId, Change change);

  KcDrawingLevel* m_level = nullptr;
  KcDrawingNode* m_xAxis = nullptr;
  KcDrawingNode* m_yAxis = nullptr;
  KcDrawingNodeDLP m_selection;
  int m_selectionCounter = 0;
  // What the object inspector shows for two or more selected nodes (one
  // reference held, made at the first such selection).
  KcSelectionNode* m_selectionNode = nullptr;
  // The data sets whose templates 47171 opens: the selected data node, or
  // the data sets of the selected graph.
  void GetTemplatesToOpen(KcDrawingNodeDLP& dataSets) const;
  KcGripDLP m_grips;
  std::unique_ptr<KcCanvasGripView> m_gripView;
  double m_gripsElevation = 100.0;
  bool m_gripsValid = true;
  bool m_gripsOnScreen = false;
  KcDimension m_guideX;
  KcDimension m_guideY;
  bool m_showGuides = true;
  bool m_showGrid = true;
  std::unique_ptr<KcDesignGrid> m_grid;
  bool m_showPageBreaks = false;
  bool m_active = false;
  KcSceneObj* m_sceneObject = nullptr;
  int m_populateCount = 0;
  int m_partialRefreshCount = 0;
  // The scene object's graphic objects by name; cleared with every compile
  // and every change the view hears of.
  mutable KcNodeGlyphIndex m_glyphIndex;
  HWND m_scrollBars[2] = {nullptr, nullptr};
  std::vector<std::unique_ptr<KcControlHook2>> m_controlHooks;
  std::unique_ptr<KcInPlaceTextEdit> m_textEdit;
  // Set while the view scrolls for the editor's caret.
  bool m_scrollingForEditor = false;
  // Texts whose editing ended empty (each with a reference).
  KcDrawingNodeDLP m_emptyTexts;
  // The selection counter at the last copy (-1 before any).
  int m_copyStamp = -1;
  // The text colour the format bar was last given.
  COLORREF m_cachedTextColour = CLR_INVALID;
  // A box of the format bar holds the keyboard focus.
  bool m_formatBarHasFocus = false;
  // Set while an insertion without a place completes: the node is placed
  // apart from the others once its graphic object exists.
  bool m_placeApart = false;
  // One reference each.
  KcCanvasTool* m_currentTool = nullptr;
  KcSelectionTool* m_selectionTool = nullptr;
  KcDropTarget m_dropTarget{this};
  KcDropSource m_dropSource;
  // The outlines of a drag over the view at the offset (window point),
  // relative to the anchor; nothing at the anchor itself.
  void DrawDropOutlines(const CPoint& offset);
  // The snapped centre (inches) of the dragged outlines at the point.
  KcWPoint SnapDropPoint(const CPoint& point) const;
};
