// The display manager: the interface through which the run-time world asks
// the view that shows a canvas for services. It starts with what the
// execution context calls; the window, data and wormhole services join with
// the host interfaces.
#pragma once

class KcDataRequestMgr;
class KcVariableDLP;
class KcViewerState;

class KcDisplayMgr {
 public:
  virtual ~KcDisplayMgr() = default;

  // Tells the user that memory ran out.
  virtual void ReportOutOfMemory() = 0;
  // The host's data-request manager, or null.
  virtual KcDataRequestMgr* GetDataRequestMgr() = 0;
  // A statement changed the listed viewer variables.
  virtual void OnParametersChanged(KcViewerState* viewerState, KcVariableDLP* variables) = 0;
  // Moves the view to the world point at the zoom (1.0 shows 100 %).
  virtual void UpdateLocation(double x, double y, double zoom) = 0;
};
