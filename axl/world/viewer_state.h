// The viewer state: where the viewer of a canvas is looking (location,
// elevation, visible area), the world's variable instances keyed by
// upper-cased name, a content id, and the observers that hear of changes.
//
// Every notification goes through NotifyObservers: the observers are copied
// with a reference each, and each is called only while it is still
// registered, without the observers lock, so observers may register, leave
// or move the viewer from inside a callback. The variables lock may be held
// while the observers lock is taken, never the other way round.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/props/variable.h"
#include "platform/afx/sync_objects.h"

class KcGraphicCanvas;
class KcViewerState;

class KcViewerStateObserver {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual void OnDestroyViewerState(KcViewerState* state) = 0;
  virtual void OnCameraChange(KcViewerState* state) = 0;
  virtual void OnVariableChange(KcViewerState* state, KcVariableDLP* variables) = 0;
  virtual void OnAxlContentChange(KcViewerState* state) = 0;
  virtual void OnWormholeWndDestroyed(KcViewerState* state, KcGraphicCanvas* canvas) = 0;

 protected:
  virtual ~KcViewerStateObserver() = default;
};

class KcViewerStateObserverDLP : public TRefPtrList<KcViewerStateObserver> {};

class KcViewerState {
 public:
  typedef void (*NotifyCB)(KcViewerState* state, KcViewerStateObserver* observer, void* parameter);

  KcViewerState();
  KcViewerState(const KcViewerState&) = delete;
  KcViewerState& operator=(const KcViewerState&) = delete;
  // Tells the observers, then releases them and the variables.
  virtual ~KcViewerState();

  // Once per observer; adding one already there or removing one that is not
  // does nothing.
  void AddObserver(KcViewerStateObserver* observer);
  void RemoveObserver(KcViewerStateObserver* observer);
  void NotifyObservers(NotifyCB callback, void* parameter);

  // The centre of the area becomes the location; ViewerX, ViewerY and
  // ViewerZoom follow it. With `notify`, a changed camera and then the
  // changed variables are told.
  void UpdateLocation(const KcWBox& visibleArea, double elevation, bool notify);

  void GetViewerLocation(KcWPoint& location) const { location = m_location; }
  double GetViewerElevation() const { return m_elevation; }
  void GetVisibleArea(KcWBox& area) const { area = m_visibleArea; }
  int GetAxlContentId() const { return m_contentId.load(); }

  void IncrementContentId();
  void OnVariablesChanged(KcVariableDLP* variables);
  void OnWormholeWndDestroyed(KcGraphicCanvas* canvas);

  // Shares the list's variables (one more reference each); no notification.
  void SetVariableList(const KcVariableDLP* variables);
  // Appends every variable with a reference.
  void GetVariableList(KcVariableDLP* variables);
  // Stores clones of the list's variables; false at the first clone that
  // fails (those stored before stay).
  bool CreateVariableInstances(const KcVariableDLP* variables);
  // Stores a clone and returns it (the dictionary holds its reference); null
  // when the clone fails.
  KcVariable* CreateVariableInstance(const KcVariable* variable, bool notify);
  void RemoveVariable(const CString& name, bool notify);
  // The variable of that name in any letter case, without a reference.
  KcVariable* GetVariable(const CString& name);

  // x and y from ViewerX and ViewerY when they hold numbers, else the
  // location; the zoom from a ViewerZoom above 0, else 100 / elevation.
  void GetLocationFromParams(double& x, double& y, double& zoom);

  bool operator==(const KcViewerState& other) const { return this == &other; }

 protected:
  // Each stores the value and answers whether it changed.
  bool SetViewerLocation(const KcWPoint& location);
  bool SetViewerElevation(double elevation);
  bool SetVisibleArea(const KcWBox& area);

  static void DestroyViewerStateCB(KcViewerState* state, KcViewerStateObserver* observer, void*);
  static void CameraChangeCB(KcViewerState* state, KcViewerStateObserver* observer, void*);
  static void VariablesChangedCB(KcViewerState* state, KcViewerStateObserver* observer,
                                 void* variables);
  static void AxlContentChangeCB(KcViewerState* state, KcViewerStateObserver* observer, void*);
  static void WormholeWndDestroyedCB(KcViewerState* state, KcViewerStateObserver* observer,
                                     void* canvas);

 private:
  bool IsObserver(KcViewerStateObserver* observer);
  // Stores the variable under its upper-cased name (one more reference).
  void StoreVariable(KcVariable* variable);
  static double ZoomOf(double elevation);

  KcWPoint m_location;
  double m_elevation = 100.0;
  std::atomic<int> m_contentId{0};
  KcWBox m_visibleArea;
  KcVariableHDP m_variables;
  CCriticalSection m_variablesLock;
  KcViewerStateObserverDLP m_observers;
  CCriticalSection m_observersLock;
};
