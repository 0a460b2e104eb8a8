// KcNavTool: the structure view's only tool. Beside the canvas's own
// selecting and moving of boxes it marks the row under the pointer, links
// rows with two clicks and nudges the selection with the arrow keys.
//
// Linking: a click on a row starts a gesture, and a rubber link follows the
// pointer from the row, drawn inverted so that drawing it again erases it.
// A second click on a row of an item nested in the first (or enclosing it)
// binds the nested element's parameter to the enclosing row's name, an
// undoable property change; a second click on another row says why no link
// can be made; one away from any row just ends the gesture. While the
// pointer stays outside the view the chart scrolls toward it every 100 ms.
//
// Selecting: a press on empty space clears the selection and starts a
// rubber band; every box the band touches joins the selection, and the
// first of them in the chart's order takes the focus.
#pragma once

#include <vector>

#include "gpk/canvas/canvas_tool.h"
#include "gpk/canvas/mouse_events.h"
#include "gpk/canvas/screen_geometry.h"
#include "platform/afx/cstring.h"

class CDC;
class KcGraphicObj;
class KcNavItem;
class KcNavTextBox;
class KcNavTree;
class KcPropertyBag;
class KcSimpleConnPtObj;
class KcSplineLinkObj;
class KcStructureView;

class KcNavTool : public KcCanvasTool {
 public:
  // What a second click at the pointer would do.
  enum KeLinkState : int { ValidTarget = 0, HiddenByNearer = 1, OutOfScope = 2, SameBox = 3, NoBox = 4 };
  static constexpr UINT_PTR kScrollTimer = 200;

  KcNavTool(KcStructureView* view, KcNavTree* tree);

  // Makes the rubber link (once) and installs the canvas's mouse-event and
  // area-selection callbacks, which act on the canvas's current tool.
  void Attach();
  // The selectable filter of the rubber band: the object's selectable flag.
  static bool IsSelectableObj(const KcGraphicObj* object);
  // A mouse event no glyph took: a press away from every box clears the
  // selection. Always 0: the canvas goes on (a press on a box selects and
  // moves it, one on empty space starts a rubber band).
  int OnCanvasMouseEvent(KeMouseEvent event, const KcSPoint& point);
  // The band between the two client points: every box it touches is
  // selected (the selection is not cleared first); the first in the
  // chart's order takes the focus.
  void OnAreaSelected(const KcSPoint& from, const KcSPoint& to);

  HCURSOR GetCursor() override { return m_cursor; }
  bool EnablesGlyphEvents() override { return true; }
  bool OnCancelMode() override;
  bool OnLButtonDown(UINT flags, CPoint point) override;
  bool OnLButtonDblClk(UINT flags, CPoint point) override;
  bool OnMouseMove(UINT flags, CPoint point) override;
  void OnKillFocus(CWnd* newFocus) override;
  void OnTimer(UINT_PTR timerId) override;
  void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar) override;
  void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) override;
  // Moves the top selected items and their subtrees by the vector
  // (inches) as one undoable "Move"; false when nothing is selected.
  bool NudgeSelection(const KcWPoint& offset) override;
  // During a gesture the rubber link follows the scroll.
  bool KeyScrollCanvas(UINT key, bool shift, bool control) override;

  bool IsLinking() const { return m_linking; }
  int GetLinkState() const { return m_linkState; }
  // The hover item while it is still in the tree, else null.
  KcNavItem* GetHoverItem() const;
  // The hovered row of the item, or null.
  KcNavTextBox* GetHoverBox(KcNavItem* item) const;
  const std::vector<KcSPoint>& GetHoverMarks() const { return m_marks; }

  // Marks the row (four inverted squares at its sides' midpoints) and sets
  // the cursor; null for none.
  void SetHover(KcNavItem* item, KcNavTextBox* box);
  void DrawHoverMarks(CDC* dc);
  void EraseHoverMarks();
  // Runs the rubber link from an output dot to an input dot, the pointer's
  // end at the point; snap 1 puts it on the target's input dot, 2 on its
  // output dot.
  void UpdateRubberLink(const CPoint& point, int snap);
  void DrawRubberLink(CDC* dc);
  // Ends a gesture: the timer stops and the rubber link is erased.
  void EndLinking();
  void RepeatMouseMove();
  // Sets the owner's parameter to a formula looking the value name up, as
  // an undoable command; false when the owner has no such parameter or the
  // name cannot stand alone in a formula (then said in a message).
  bool LinkParameter(KcPropertyBag* owner, const CString& parameterName, const CString& valueName);
  // Whether the name can be written alone after "=" in a formula.
  static bool IsPlainName(const CString& name);

 protected:
  ~KcNavTool() override;

 private:
  // The item and row under the client point.
  KcNavItem* ItemAt(const CPoint& point, KcNavTextBox** box) const;
  void SetCursorOf(HCURSOR cursor);
  // The state of a target row, and where the pointer snaps (1 the target's
  // input dot, 2 its output dot, 0 nowhere).
  int TargetState(KcNavItem* item, KcNavTextBox* box, int& snap) const;
  void KillScrollTimer();
  static void Hold(KcNavItem*& slot, KcNavItem* item);

  HCURSOR m_cursor;
  KcStructureView* m_view;
  KcNavTree* m_tree;
  std::vector<KcSPoint> m_marks;
  bool m_linking = false;
  KcNavItem* m_sourceItem = nullptr;
  KcNavTextBox* m_sourceBox = nullptr;
  KcNavItem* m_hoverItem = nullptr;
  CString m_hoverName;
  int m_hoverKind = -1;
  KcSimpleConnPtObj* m_linkStart = nullptr;
  KcSimpleConnPtObj* m_linkEnd = nullptr;
  KcSplineLinkObj* m_rubberLink = nullptr;
  int m_linkState = NoBox;
  UINT_PTR m_timer = 0;
  // Where the left button last went down, and whether the pointer has left
  // the double-click rectangle since with the button held.
  CPoint m_pressPoint;
  bool m_pressDragged = false;
};
