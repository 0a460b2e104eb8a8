// One step of a host's navigation history: the scene shown when the step
// was taken, whether it was taken on entering a wormhole, where the viewer
// looked from and the identifier sets of the context then. Leaving a
// wormhole (or going back) restores them. The identifier sets are kept as
// clones, but for the world's global set, which is shared.
#pragma once

#include <memory>

#include "axl/world/identifier_set.h"
#include "axl/world/ref_count.h"
#include "gpk/canvas/world_geometry.h"

class KcAxlContext;

class KcNavState : public TAxlRefCounted<KcNavState> {
 public:
  // Takes the viewer's location and elevation from the context's viewer
  // state (the origin and 100 without one) and its identifier sets. The
  // memory exception when a clone or the list cannot be made.
  KcNavState(const CString& sceneName, KcAxlContext* ctx, bool wormhole);
  KcNavState(const KcNavState&) = delete;
  KcNavState& operator=(const KcNavState&) = delete;

  const CString& GetSceneName() const { return m_sceneName; }
  bool IsWormholeState() const { return m_wormhole; }
  const KcWPoint& GetViewerLocation() const { return m_location; }
  double GetViewerElevation() const { return m_elevation; }
  KcIdentifierSetDLP* GetIdentifierSetStack() const { return m_identifierSets.get(); }

 private:
  friend class TAxlRefCounted<KcNavState>;
  ~KcNavState() = default;

  CString m_sceneName;
  bool m_wormhole;
  KcWPoint m_location;
  double m_elevation = 100.0;
  std::unique_ptr<KcIdentifierSetDLP> m_identifierSets;
};
