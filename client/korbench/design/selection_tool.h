// KcSelectionTool: the scene editor's default tool. A press on a grip
// resizes through it, on an object selects by the click rules (a shape in
// a plain group takes the outermost group; Shift or Ctrl toggles, or walks
// down stacked objects and up through their groups) and starts a move, on
// a guide drags it, and anywhere else starts the canvas's rubber band,
// which selects the nodes it encloses (Shift toggles them). A move drags
// the selection's outlines and snaps the box to the guides and the grid;
// the arrow keys nudge by one grid step; grips resize (Shift keeps the
// proportions) or move line ends. Each change of nodes is one undoable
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
  };

  explicit KcSelectionTool(KcDesignView* view);

  // Where (inches) the current drag of the selection began.
  static KcWPoint SelectionDragOrigin;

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
  bool OnLButtonDblClk(UINT flags, CPoint point) override;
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
  // The click rules; false when no node is under the point.
  bool SelectAtPoint(UINT flags, const CPoint& point);
  // The first selected node caught near its box whose screen box, grown by
  // 7 pixels, holds the point.
  KcDrawingNode* FindSelectedNodeNear(const CPoint& point) const;
  // The node a glyph (or its nearest ancestor with one) draws, or null.
  KcDrawingNode* NodeOfGlyph(KcGlyph* glyph) const;
  HCURSOR GetHoverCursor(UINT flags, const CPoint& point) const;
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
  // Ends the drag under way without applying it.
  void AbortDrag();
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
  HCURSOR m_cursor;
};
