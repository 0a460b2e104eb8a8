// KcSelectionTool: the scene editor's default tool. A press on a grip
// resizes through it, on an object selects by the click rules (a shape in
// a plain group takes the outermost group; Shift or Ctrl toggles, or walks
// down stacked objects and up through their groups) and starts a move, on
// a guide drags it, in a table's edge strips selects a row or a column of
// cells, on a table's inner border drags the column's width or the row's
// height, and anywhere else starts the canvas's rubber band,
// which selects the nodes it encloses (Shift toggles them). A move drags
// the selection's outlines and snaps the box to the guides and the grid;
// the arrow keys nudge by one grid step; grips resize (Shift keeps the
// proportions) or move line ends (a connector's end shows the route its
// link would take; with several nodes, another text that wraps or sizes
// itself only moves). Each change of nodes is one undoable
// KcEditDrawingNodeCmd ("Move", "Nudge", "Resize"); when its snapshot of
// the nodes cannot be taken, the designer is asked (17232) whether to go
// on without undo: Yes applies the change and empties the history, No
// changes nothing. Escape before any press beeps; during a drag it ends
// the drag unapplied.
#pragma once

#include "client/korbench/design/drawing_tool.h"
#include "client/korbench/nodes/drawing_node.h"
#include "datapak/ptr_list.h"
#include "gpk/objects/shape_outline.h"
#include "platform/afx/ole/drop_target.h"

class CDC;
class KcDesignView;
class KcEditDrawingNodeCmd;
class KcGlyph;
class KcGrip;
class KcShapeNode;

class KcSelectionTool : public KcDrawingTool {
 public:
  enum KeState : int {
    NeverPressed = 0,
    Pressed = 1,
    Moving = 3,
    Idle = 4,
    Resizing = 5,
    DraggingGuides = 6,
    DraggingColumnBorder = 7,
    DraggingRowBorder = 8,
  };
  // What a point in a table's gaps stands for.
  enum KeTableHit : int { NoTableHit = 0, SelectRowHit, SelectColumnHit, RowBorderHit, ColumnBorderHit };

  explicit KcSelectionTool(KcDesignView* view);

  // Where (inches) the current drag of the selection began.
  static KcWPoint SelectionDragOrigin;
  // Set while the selection of a view of this studio is dragged as data.
  static bool SelectionDragRunning;

  KcDesignView* GetDesignView() const { return m_designView; }
  KeState GetState() const { return m_state; }

  HCURSOR GetCursor() override { return m_cursor; }
  bool EnablesGlyphEvents() override { return false; }
  // Never pressed: a beep, and the tool stays. Else the drag ends unapplied
  // and the drawing tool's cancel follows.
  bool OnCancelMode() override;
  // Tab and Shift+Tab select the next and the previous node; other keys go
  // to the base (the arrows nudge).
  bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  bool OnLButtonDown(UINT flags, CPoint point) override;
  bool OnLButtonUp(UINT flags, CPoint point) override;
  // One data or graph node selected: 47171; one other node: 47025.
  // One selected data node or graph: its template's editor; otherwise the
  // text under the pointer is edited in place; then the properties.
  bool OnLButtonDblClk(UINT flags, CPoint point) override;
  // Edits the text node in place over its graphic object, in its font and
  // colour, selects it and passes the press on to the editor; false when
  // the node is no text or has no graphic object.
  bool BeginTextEdit(KcDrawingNode* node, KcGlyph* glyph, UINT flags, const CPoint& point);
  bool OnMouseMove(UINT flags, CPoint point) override;
  bool OnRButtonDown(UINT flags, CPoint point) override;
  bool OnRButtonUp(UINT flags, CPoint point) override;
  void OnKillFocus(CWnd* newFocus) override;
  // Moves the movable selected nodes by the offset (inches) as one "Nudge";
  // false when nothing can move (the key then scrolls).
  bool NudgeSelection(const KcWPoint& offset) override;
  // Installs the rubber band's callbacks on the canvas.
  void OnInitTool() override;

  // The glyph's selectable flag: the rubber band's filter.
  virtual bool IsGlyphSelectable(KcGlyph* glyph);
  // The band between the corners (client points) selects the nodes it
  // encloses, toggling them against the selection.
  virtual void OnAreaSelected(UINT flags, const CPoint& first, const CPoint& second);

  // ------------------------------------------------------------ selecting
  // The first grip whose 8x8 square holds the point, or null.
  KcGrip* HitGrip(const CPoint& point) const;
  // Whether the point lies within 2 pixels of a shown guide; the axes near
  // and their cursor.
  bool HitGuide(const CPoint& point, bool* vertical, bool* horizontal, HCURSOR* cursor) const;
  // The click rules; false when no node is under the point. With
  // `tableBorders` a table's edge strips and inner borders come first.
  bool SelectAtPoint(UINT flags, const CPoint& point, bool tableBorders = true);
  // The table of the glyph (a table, or a row of one) laid out: a point in
  // its left edge strip beside a row selects the row, in its top edge strip
  // above a column the column; in an inner gap it grabs the border right of
  // the column or below the row (column gaps win). The cells of that row
  // or column (each once, with a reference; without a list the test stops
  // at the first) are those drawn at the middles of its grid positions; no
  // cell, no hit.
  KeTableHit HitTableBorder(KcGlyph* glyph, const CPoint& point, KcDrawingNodeDLP* cells) const;
  // The first selected node caught near its box whose screen box, grown by
  // 7 pixels, holds the point.
  KcDrawingNode* FindSelectedNodeNear(const CPoint& point) const;
  // The node a glyph (or its nearest ancestor with one) draws, or null.
  KcDrawingNode* NodeOfGlyph(KcGlyph* glyph) const;
  // A border of a table gives its cursor; a text node under the pointer,
  // with neither Shift nor Ctrl down, the I-beam; a node with a location
  // the four-way cursor; else null (the arrow).
  HCURSOR GetHoverCursor(UINT flags, const CPoint& point) const;
  // Whether a click with these keys on the node would type into it: a
  // text node, with neither Shift nor Ctrl down.
  static bool IsTextClick(UINT flags, const KcDrawingNode* node);
  void BeginRubberBand(UINT flags, const CPoint& point);

  // -------------------------------------------------------------- dragging
  void BeginMove();
  void DragMove(UINT flags, const CPoint& point);
  bool EndMove(const CPoint& point, bool commit);
  bool BeginGripDrag(const CPoint& point);
  void DragGrip(UINT flags, const CPoint& point);
  void DrawGripFeedback(CDC* dc, KcGrip* grip, const CPoint& point, bool keepAspect, bool showPosition);
  bool EndGripDrag(const CPoint& point, bool commit);
  void ApplyGripResize(KcGrip* grip, const CPoint& point, bool keepAspect);
  bool BeginGuideDrag(const CPoint& point);
  void DragGuide(const CPoint& point);
  bool EndGuideDrag(const CPoint& point, bool commit);
  void ShowGuidePosition();
  // A column border dragged right of the column's cells sets their width
  // (pointer minus their leftmost left edge, snapped, 0 at or left of it);
  // a row border below the row's cells sets their height likewise, as one
  // "Resize". A dotted line follows the pointer, never past the edge.
  bool BeginColumnDrag(const CPoint& point, const KcDrawingNodeDLP& cells);
  void DragColumnBorder(const CPoint& point);
  bool EndColumnDrag(const CPoint& point, bool commit);
  bool BeginRowDrag(const CPoint& point, const KcDrawingNodeDLP& cells);
  void DragRowBorder(const CPoint& point);
  bool EndRowDrag(const CPoint& point, bool commit);
  // Ends the drag under way without applying it.
  void AbortDrag();
  // Drags the selection as data (copy, move or scroll) with the view's
  // drop source; a drop elsewhere that moved it deletes it here. The
  // drop's effect.
  DROPEFFECT StartDragDrop();
  // A change that cannot be undone: the document modified, the dependent
  // scenes marked, the view refreshed, hint 3.
  void CommitDirectEdit();
  void ShowPosition(const KcWPoint& inches);

  // The box with corners A (top left) and B (bottom right), world y up,
  // with the grip's side or corner moved to P.
  static void ResizeBoxByGrip(KcWPoint& a, KcWPoint& b, UINT kind, const KcWPoint& p);
  // The same keeping the box's proportions (the opposite corner, or the
  // middle of the opposite side, stays).
  static void ResizeBoxByGripKeepingAspect(KcWPoint& a, KcWPoint& b, UINT kind, const KcWPoint& p);
  // The step (inches) to which a move rounds the first node's location:
  // five times the power of ten at or below one pixel, in the display unit.
  static double MoveRoundingStep(double pixelInches, bool metric);

  // The nodes a move or nudge changes: the selected shapes, groups without
  // a location of their own taken as their children; false when one has
  // no location.
  bool LayoutNodeList(KcDrawingNodeDLP& nodes) const;
  // The same for the nodes given.
  static bool LayoutNodeList(const KcDrawingNodeDLP& from, KcDrawingNodeDLP& nodes);
  // The nodes a resize changes: the selected shapes, groups taken as their
  // children; false when none can be resized.
  bool CopyShapeList(KcDrawingNodeDLP& nodes) const;

 protected:
  ~KcSelectionTool() override;

 private:
  // Builds the pending command over the nodes and takes its snapshot; a
  // failed snapshot is remembered for the commit's question.
  void PrepareEdit(const KcDrawingNodeDLP& nodes, UINT nameId);
  // Whether the change may be made: always with a snapshot; without one
  // when the designer answers Yes to 17232.
  bool MayApplyEdit();
  // Records the pending command, or commits directly and drops the
  // history; the pending command is released.
  void FinishEdit();
  void ReleasePending();
  // After a nudge: the view scrolls so that the nudged nodes' glyphs stay
  // an eighth of an inch inside the visible area in the nudge's direction.
  void FollowNudge(const KcDrawingNodeDLP& nodes, const KcWPoint& offset);
  static constexpr int kPixelsPerInch = 96;
  void SetToolCursor(HCURSOR cursor);
  void ReleaseViewCapture();
  void DrawOutlines(const CPoint& offset);
  // The glyph's full box in inches; false for no graphic glyph.
  bool GlyphBoxInches(KcGlyph* glyph, KcWBox& box) const;
  // The table-border drags share all but their axis.
  bool BeginBorderDrag(const CPoint& point, const KcDrawingNodeDLP& cells, bool column);
  void DragBorder(const CPoint& point);
  bool EndBorderDrag(const CPoint& point, bool commit, KeState state);
  // The border's line at the point (inverting its dots: twice erases it).
  void DrawBorderLine(const CPoint& point) const;
  // The new width or height (inches) for the pointer, 0 at or before the
  // limit; shown in the status bar.
  double BorderExtent(const CPoint& point) const;
  void ShowBorderExtent(const CPoint& point) const;

  KcDesignView* m_designView;
  KeState m_state = NeverPressed;
  CPoint m_pressed;
  CPoint m_lastFeedback{-1, -1};
  bool m_keepAspect = false;
  KcGrip* m_grip = nullptr;
  TRefPtrList<KcGlyph> m_glyphs;
  KcWPoint m_dragReference;
  KcShapeOutlineDLP m_outlines;
  KcEditDrawingNodeCmd* m_pending = nullptr;
  bool m_snapshotFailed = false;
  bool m_gripMoved = false;
  bool m_moveMoved = false;
  bool m_guideVertical = false;
  bool m_guideHorizontal = false;
  KcWBox m_movedBox;
  // A table-border drag: the cells resized, the limit (the screen x of
  // their leftmost left edge, or the y of their topmost top edge), and the
  // point where the line is drawn.
  struct KcBorderDrag {
    KcDrawingNodeDLP cells;
    bool column = true;
    int limit = 0;
    CPoint point;
    bool drawn = false;
  };
  KcBorderDrag m_border;
  HCURSOR m_cursor;
};
