// KiNavToolHost: what the canvas navigation tools (nav_tools.h) need of the
// view they work in. The viewer's view and the studio's scene views (design
// and run-time) implement it; the tools know nothing else of them.
//
// A view without a running scene (the scene editor) answers the scene
// questions with their defaults: a click zooms by 2, no glyph answers
// clicks, there is no more detail and no wormhole anywhere.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/geometry.h"

class KcCanvasTool;
class KcCanvasView;
class KcGlyph;
class KcGraphicCanvas;
class KcNavigationTool;

class KiNavToolHost {
 public:
  virtual ~KiNavToolHost() = default;

  // ------------------------------------------------------ the view, tools
  // The view window with its canvas, zoom and centre.
  virtual KcCanvasView* GetNavView() = 0;
  // The tool the view routes its input to.
  virtual KcCanvasTool* GetCurrentTool() const = 0;
  // Makes the tool current (the view takes a reference); null: the view's
  // default tool.
  virtual void SetNavigationTool(KcNavigationTool* tool) = 0;
  // The view scrolls with the arrow keys itself (the tools leave them).
  virtual bool KeepsArrowKeys() const { return false; }

  // ------------------------------------------------ the running scene
  // The running scene's click-zoom factor (0 or less: clicks do not zoom);
  // 2 without a scene.
  virtual double GetClickZoomFactor() const { return 2.0; }
  // Whether the glyph is the running scene object itself (a press on the
  // scene's background).
  virtual bool IsSceneBackground(const KcGlyph*) const { return false; }
  // Whether a press on the glyph (under its ancestors, outermost first) is
  // a click the scene answers, which Shift or Ctrl then does not turn into
  // a selection.
  virtual bool AnswersClick(KcGlyph*, TRefPtrList<KcGlyph>&) const { return false; }
  // Whether the pointer is over an object that answers clicks.
  virtual bool IsOverClickable() const { return false; }
  // Zooming in at the client point shows a finer level of detail.
  virtual bool HasMoreDetailAt(CPoint) const { return false; }
  // A wormhole window with a wormhole object lies at the client point.
  virtual bool IsWormholeAt(CPoint) const { return false; }
  // Enters the wormhole at the client point; false when none was entered.
  virtual bool EnterWormholeAt(CPoint) { return false; }
  // Whether the view has a wormhole window (the enter-wormhole command's
  // enabled state).
  virtual bool HasWormholeWindows() const { return false; }
  // The canvas is drawn again and its control windows follow it.
  virtual void RefreshCanvasControls(KcGraphicCanvas*) {}
};
