// TGlyphEventSink: the glyph event sink that an object owning glyphs embeds
// (locator items, run-time objects). Its reference count is the owner's; it
// takes no mouse event and gives no tool tip, ignores moves and visibility
// changes, and when a glyph ends it makes the owner forget that glyph.
// Owners that want events override the members they need.
//
// The owner provides AddRef() and Release() (returning the new count) and
// ForgetGlyph(KcGlyph*), which drops the glyph from its map of glyphs.
#pragma once

#include "gpk/canvas/glyph_event_sink.h"

template <class Owner>
class TGlyphEventSink : public KiGlyphEventSink {
 public:
  explicit TGlyphEventSink(Owner* owner) : m_owner(owner) {}
  TGlyphEventSink(const TGlyphEventSink&) = delete;
  TGlyphEventSink& operator=(const TGlyphEventSink&) = delete;
  virtual ~TGlyphEventSink() = default;

  ULONG AddRef() override { return m_owner->AddRef(); }
  ULONG Release() override { return m_owner->Release(); }
  bool HandleMouseEvent(KcGlyph*, TRefPtrList<KcGlyph>*, KeMouseEvent, KeMouseButton, UINT,
                        const KcSPoint&) override {
    return false;
  }
  bool GetToolTip(KcGlyph*, const KcSPoint&, CString&) override { return false; }
  void OnGlyphMoved(KcGlyph*) override {}
  void OnAncestorVisibilityChange(KcGlyph*, KcGlyph*, bool) override {}
  void OnGlyphDestroyed(KcGlyph* glyph) override { m_owner->ForgetGlyph(glyph); }

  Owner* GetOwner() const { return m_owner; }

 private:
  Owner* m_owner;
};
