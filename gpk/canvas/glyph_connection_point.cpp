#include "gpk/canvas/glyph_connection_point.h"

#include <new>

#include "gpk/canvas/glyph.h"

KcGlyphConnectionPoint::~KcGlyphConnectionPoint() {
  TRefPtrList<KiGlyphEventSink> sinks;
  EnumConnections(&sinks);
  for (POSITION position = sinks.GetHeadPosition(); position != nullptr;)
    sinks.GetNext(position)->OnGlyphDestroyed(m_container);
  delete m_furtherSinks;
}

ULONG KcGlyphConnectionPoint::AddRef() { return m_container->AddRef(); }

ULONG KcGlyphConnectionPoint::Release() { return m_container->Release(); }

bool KcGlyphConnectionPoint::GetConnectionPointContainer(KcGlyph** container) const {
  *container = m_container;
  return true;
}

bool KcGlyphConnectionPoint::IsConnected(const KiGlyphEventSink* sink) const {
  return sink == m_firstSink ||
         (m_furtherSinks != nullptr && m_furtherSinks->Find(sink) != nullptr);
}

bool KcGlyphConnectionPoint::Advise(KiGlyphEventSink* sink, ULONG_PTR* cookie) {
  if (sink == nullptr || IsConnected(sink)) return false;
  try {
    if (m_firstSink == nullptr) {
      m_firstSink = sink;
    } else {
      if (m_furtherSinks == nullptr) m_furtherSinks = new TPtrList<KiGlyphEventSink>;
      m_furtherSinks->AddTail(sink);
    }
  } catch (CMemoryException* error) {
    error->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (cookie != nullptr) *cookie = reinterpret_cast<ULONG_PTR>(sink);
  return true;
}

bool KcGlyphConnectionPoint::Unadvise(ULONG_PTR cookie) {
  if (cookie == 0) return false;
  if (cookie == reinterpret_cast<ULONG_PTR>(m_firstSink)) {
    m_firstSink = nullptr;
    return true;
  }
  return m_furtherSinks != nullptr &&
         m_furtherSinks->Remove(reinterpret_cast<KiGlyphEventSink*>(cookie));
}

bool KcGlyphConnectionPoint::EnumConnections(TRefPtrList<KiGlyphEventSink>* sinks) const {
  try {
    if (m_firstSink != nullptr) sinks->AddTail(m_firstSink);
    if (m_furtherSinks != nullptr) {
      for (POSITION position = m_furtherSinks->GetHeadPosition(); position != nullptr;) {
        KiGlyphEventSink* sink = m_furtherSinks->GetNext(position);
        if (sink == nullptr) break;
        sinks->AddTail(sink);
      }
    }
  } catch (CMemoryException* error) {
    error->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
