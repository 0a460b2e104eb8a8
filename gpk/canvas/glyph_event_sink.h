// The interface through which a glyph tells a listener about itself: mouse
// events, tool-tip requests, moves, visibility changes of its ancestors and
// its own end. Run-time objects, locator items and hosts implement it and
// advise it on the glyph's connection point (glyph_connection_point.h); its
// reference counting forwards to the object that owns the sink.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/mouse_events.h"
#include "gpk/canvas/screen_geometry.h"
#include "platform/afx/cstring.h"

class KcGlyph;

class KiGlyphEventSink {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // The glyphs are the chain under the mouse (the glyph hit and its
  // ancestors). True when the sink took the event, which ends its delivery.
  virtual bool HandleMouseEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KeMouseEvent event,
                                KeMouseButton button, UINT flags, const KcSPoint& point) = 0;
  // True when the sink supplies the tip text.
  virtual bool GetToolTip(KcGlyph* glyph, const KcSPoint& point, CString& text) = 0;
  virtual void OnGlyphMoved(KcGlyph* glyph) = 0;
  virtual void OnAncestorVisibilityChange(KcGlyph* glyph, KcGlyph* ancestor, bool visible) = 0;
  // The glyph's connection point is going away: the sink forgets the glyph.
  virtual void OnGlyphDestroyed(KcGlyph* glyph) = 0;

 protected:
  ~KiGlyphEventSink() = default;
};
