// KcRunningSceneHits: the answers the canvas navigation tools ask of a view
// that runs a scene (winext/views/nav_tool_host.h), shared by the viewer's
// view and the studio's run-time view: the wormhole window under a point,
// whether zooming in there shows more detail (down through nested wormhole
// windows), entering the wormhole there, and whether a press on a glyph is
// a click its scene answers.
#pragma once

#include <functional>

#include "datapak/ptr_list.h"
#include "platform/afx/geometry.h"
#include "platform/afx/cstring.h"

class CWnd;
class KcDisplayMgr;
class KcGlyph;
class KcGraphicCanvas;
class KcScene;
class KcSceneObj;
class KcWormholeWnd;

class KcRunningSceneHits {
 public:
  // The world's scene of a name, or null.
  using SceneOfName = std::function<KcScene*(const CString&)>;

  // The visible child window under the client point, when it is a wormhole
  // window that shows a wormhole object; else null.
  static KcWormholeWnd* WormholeWindowAt(const CWnd* parent, CPoint point);
  // Whether a child window of the view is a wormhole window.
  static bool HasWormholeWindows(const CWnd* view);
  // Whether the shown scene's create method has a finer level of detail
  // below the elevation, or a wormhole window under the point (and so on
  // down) shows a scene that has one below its own elevation.
  static bool HasMoreDetailAt(const CWnd* view, KcScene* shown, double elevation, CPoint point,
                              const SceneOfName& sceneOfName);
  // Enters the wormhole of the wormhole window under the point through the
  // display manager, at the viewpoint named, with the busy cursor; false
  // when there is none or it could not be entered.
  static bool EnterWormholeAt(const CWnd* view, KcGraphicCanvas* canvas, KcDisplayMgr* manager, CPoint point,
                              const CString& viewpointName, HCURSOR busyCursor);
  // Whether the nearest execution object on the glyph's path (the list
  // runs from the outermost glyph in) has a clickable event method for the
  // glyph.
  static bool AnswersClick(KcGlyph* glyph, TRefPtrList<KcGlyph>& path);
  // The scene's click-zoom factor; 2 without a scene.
  static double ClickZoomFactor(const KcSceneObj* scene);
};
