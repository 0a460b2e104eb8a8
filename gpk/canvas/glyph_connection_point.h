// The event connection point embedded in every glyph: the sinks advised on
// it hear of the glyph's mouse events, tool-tip requests, moves, visibility
// changes of ancestors and end.
//
// It holds no references on its sinks: a sink stays connected until it
// unadvises, and must do so before it goes away. The cookie of a connection
// is the sink's address (pointer-sized, so it identifies the sink on every
// platform). Notifications walk a snapshot taken with EnumConnections, so a
// sink may unadvise itself, or another sink, while it is being told.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/glyph_event_sink.h"

class KcGlyph;

class KcGlyphConnectionPoint {
 public:
  KcGlyphConnectionPoint(const KcGlyphConnectionPoint&) = delete;
  KcGlyphConnectionPoint& operator=(const KcGlyphConnectionPoint&) = delete;
  // Tells every connected sink that the container glyph is going away.
  virtual ~KcGlyphConnectionPoint();

  // Those of the container glyph.
  ULONG AddRef();
  ULONG Release();

  // The container glyph, without a reference; true.
  bool GetConnectionPointContainer(KcGlyph** container) const;
  // False for a null sink, a sink already connected, or when memory runs
  // out; otherwise the sink is connected and its cookie written.
  bool Advise(KiGlyphEventSink* sink, ULONG_PTR* cookie);
  // Disconnects the sink with the cookie; false when none has it.
  bool Unadvise(ULONG_PTR cookie);
  // Appends every connected sink with a reference, in the order they were
  // connected (a sink that takes the first place again comes first). False
  // when memory runs out.
  bool EnumConnections(TRefPtrList<KiGlyphEventSink>* sinks) const;

 protected:
  friend class KcGlyph;
  KcGlyphConnectionPoint() = default;

 private:
  bool IsConnected(const KiGlyphEventSink* sink) const;

  KcGlyph* m_container = nullptr;
  KiGlyphEventSink* m_firstSink = nullptr;
  // Made when a second sink connects.
  TPtrList<KiGlyphEventSink>* m_furtherSinks = nullptr;
};
