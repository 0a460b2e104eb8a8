/*
 * Records where a viewer stands at the time of construction, so that a later step back has a
 * scene, a location and identifier sets to restore.
 */
#include "axl/world/nav_state.h"

#include "axl/world/axl_context.h"
#include "axl/world/viewer_state.h"
#include "platform/afx/exceptions.h"

KcNavState::KcNavState(const CString& sceneName, KcAxlContext* ctx, bool wormhole)
    : m_sceneName(sceneName), m_wormhole(wormhole), m_identifierSets(std::make_unique<KcIdentifierSetDLP>()) {
  if (ctx == nullptr) return;
  if (KcViewerState* state = ctx->GetViewerState()) {
    state->GetViewerLocation(m_location);
    m_elevation = state->GetViewerElevation();
  }
  const KcIdentifierSetDLP* sets = ctx->GetIdentifierSetStack();
  if (sets == nullptr) return;
  for (POSITION position = sets->GetHeadPosition(); position != nullptr;) {
    KcIdentifierSet* set = sets->GetNext(position);
    if (set == nullptr) continue;
    // The global set is shared, so later changes to it show through this state too.
    if (set->GetType() == KcIdentifierSet::GlobalParameters) {
      m_identifierSets->AddTail(set);
      continue;
    }
    KcIdentifierSet* clone = set->CloneSet();
    if (clone == nullptr) AfxThrowMemoryException();
    m_identifierSets->AddTail(clone);
    // The list holds its own reference, so the one from CloneSet is given up.
    clone->Release();
  }
}
