/*
 * Builds a wormhole glyph from two ids and an optional create event, and stores, loads and walks
 * those values. The statement keeps a counted reference to the event, taken in the constructors
 * here and given up in the destructor. Perform hands that same event to the new wormhole and
 * leaves the glyph with the context.
 */
#include "axl/stmts/create_wormhole_stmt.h"

#include "axl/functions/function_visitor.h"
#include "axl/functions/owned_list.h"
#include "axl/stmts/event_method.h"
#include "axl/world/axl_context.h"
#include "axl/world/wormhole_obj.h"
#include "datapak/archive_bounds.h"

KcStmtCreateWormhole::KcStmtCreateWormhole(const CString& nameId, const CString& drawingId,
                                           KcEventMethod* createEvent)
    : m_nameId(nameId), m_drawingId(drawingId), m_createEvent(createEvent) {
  if (m_createEvent != nullptr) m_createEvent->AddRef();
}

KcStmtCreateWormhole::KcStmtCreateWormhole(const KcStmtCreateWormhole& other)
    : KcAxlStmt(other), m_nameId(other.m_nameId), m_drawingId(other.m_drawingId), m_createEvent(other.m_createEvent) {
  if (m_createEvent != nullptr) m_createEvent->AddRef();
}

KcStmtCreateWormhole::~KcStmtCreateWormhole() {
  if (m_createEvent != nullptr) m_createEvent->Release();
}

void KcStmtCreateWormhole::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_nameId", m_nameId);
  archive.Store("m_drawingId", m_drawingId);
  archive.Store("m_createEvent", static_cast<const KcXMLizer*>(m_createEvent));
}

void KcStmtCreateWormhole::Perform(KcAxlContext* ctx) {
  if (ctx == nullptr) return;
  auto* wormhole = new KcWormholeObj(m_nameId, ctx->GetCanvas(), m_drawingId, m_createEvent);
  ctx->PutGlyph(m_nameId, wormhole);
  // The creator's reference goes last, once the context has been given the glyph.
  wormhole->Release();
}

bool KcStmtCreateWormhole::Traverse(KcFunctionVisitor* visitor) const {
  if (visitor == nullptr) return true;
  // A false from the visitor ends the walk before the event is reached.
  if (!visitor->VisitDrawing(m_drawingId)) return false;
  return m_createEvent == nullptr || m_createEvent->Traverse(visitor);
}

void KcStmtCreateWormhole::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << m_nameId << m_drawingId << static_cast<const KcEventMethod*>(m_createEvent);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  korvane::ReadArchiveString(ar, m_nameId);
  korvane::ReadArchiveString(ar, m_drawingId);
  KcEventMethod* event = nullptr;
  // Read into a local, so a read that throws leaves the old event in place. The reference is kept
  // without a further AddRef.
  ar >> event;
  if (m_createEvent != nullptr) m_createEvent->Release();
  m_createEvent = event;
}
