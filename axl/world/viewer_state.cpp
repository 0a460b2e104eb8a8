/*
 * Tracks where a viewer looks and which variables the world has, and tells registered observers
 * when either changes. UpdateLocation is the main path: it takes the centre of the visible area,
 * writes it into the viewer variables, stores the camera values and then sends the notifications.
 * Each kind of notification pairs a small static callback with NotifyObservers, which carries one
 * untyped parameter to the observers. Methods here call each other with the variables lock already
 * held, so that lock must stay re-entrant.
 */
#include "axl/world/viewer_state.h"

#include <memory>

#include "gpk/props/percentage_field.h"

KcViewerState::KcViewerState() : m_location(0, 0), m_visibleArea(0, 0, 0, 0) {}

KcViewerState::~KcViewerState() {
  // This comes first because NotifyObservers skips observers that are no longer registered.
  // Derived parts of the object are already destroyed here, so an observer may use the state only
  // as a KcViewerState.
  NotifyObservers(DestroyViewerStateCB, nullptr);
  {
    // The block gives this lock back before the variables lock is taken, which keeps the lock
    // order.
    CSingleLock lock(&m_observersLock, TRUE);
    m_observers.RemoveAll();
  }
  CSingleLock lock(&m_variablesLock, TRUE);
  m_variables.RemoveAll();
}

void KcViewerState::AddObserver(KcViewerStateObserver* observer) {
  CSingleLock lock(&m_observersLock, TRUE);
  // The test and the append share one lock, so two threads adding the same observer cannot both
  // succeed.
  if (observer == nullptr || m_observers.Find(observer) != nullptr) return;
  m_observers.AddTail(observer);
}

void KcViewerState::RemoveObserver(KcViewerStateObserver* observer) {
  CSingleLock lock(&m_observersLock, TRUE);
  m_observers.Remove(observer);
}

bool KcViewerState::IsObserver(KcViewerStateObserver* observer) {
  CSingleLock lock(&m_observersLock, TRUE);
  return m_observers.Find(observer) != nullptr;
}

// Works on a snapshot. If A's callback removes B, B is still in the copy but is skipped; an
// observer added during the round is not in the copy and hears from the next round on.
void KcViewerState::NotifyObservers(NotifyCB callback, void* parameter) {
  KcViewerStateObserverDLP copy;
  {
    CSingleLock lock(&m_observersLock, TRUE);
    for (POSITION position = m_observers.GetHeadPosition(); position != nullptr;)
      copy.AddTail(m_observers.GetNext(position));
  }
  for (POSITION position = copy.GetHeadPosition(); position != nullptr;) {
    KcViewerStateObserver* observer = copy.GetNext(position);
    // The copy's reference keeps the observer alive through its callback, even when it unregisters
    // itself there.
    if (IsObserver(observer)) callback(this, observer, parameter);
  }
  copy.RemoveAll();
}

// Elevation 50 gives 2 and 200 gives 0.5. Elevation 0 gives a huge finite number instead of a
// division by zero.
double KcViewerState::ZoomOf(double elevation) { return elevation == 0 ? 1e300 : 100.0 / elevation; }

void KcViewerState::UpdateLocation(const KcWBox& visibleArea, double elevation, bool notify) {
  // An area from 0 to 10 across and 4 to 8 up has its centre at (5, 6).
  const KcWPoint centre((visibleArea.left() + visibleArea.right()) / 2,
                        (visibleArea.lower() + visibleArea.upper()) / 2);
  KcVariableDLP changed;
  // Held to the end of the method, so the notifications below run with it held.
  CSingleLock lock(&m_variablesLock, TRUE);

  // ViewerX and ViewerY take the centre as float fields.
  auto follow = [&](const char* name, double value) {
    KcVariable* variable = GetVariable(name);
    if (variable == nullptr) return;
    if (variable->IsInitialized() && variable->GetValue() != nullptr) {
      auto* field = dynamic_cast<KcSFFloat*>(variable->GetValue());
      // A field of another type is left alone, and an equal value is not reported as a change.
      if (field == nullptr || field->GetValue() == value) return;
      field->SetValue(value);
    } else {
      auto field = std::make_unique<KcSFFloat>(value);
      // The variable owns the field once SetValue accepts it, hence the release afterwards; when
      // it refuses, the unique_ptr deletes the field.
      if (!variable->SetValue(field.get())) return;
      field.release();
    }
    changed.AddTail(variable);
  };
  follow("ViewerX", centre.x);
  follow("ViewerY", centre.y);

  // ViewerZoom follows only as a percentage.
  const double zoom = ZoomOf(elevation);
  if (KcVariable* variable = GetVariable("ViewerZoom")) {
    if (variable->IsInitialized() && variable->GetValue() != nullptr) {
      auto* field = dynamic_cast<KcSFPercentage*>(variable->GetValue());
      if (field != nullptr && field->GetValue() != zoom) {
        field->SetValue(zoom);
        changed.AddTail(variable);
      }
    } else {
      auto field = std::make_unique<KcSFPercentage>();
      field->SetValue(zoom);
      if (variable->SetValue(field.get())) {
        field.release();
        changed.AddTail(variable);
      }
    }
  }

  bool cameraChanged = SetVisibleArea(visibleArea);
  // The setter stands left of || so that it runs even when an earlier one reported a change. The
  // other way round, short-circuiting would skip the store.
  cameraChanged = SetViewerLocation(centre) || cameraChanged;
  cameraChanged = SetViewerElevation(elevation) || cameraChanged;
  // By now the variables and the camera are both up to date, so an observer reading either one
  // sees the new values.
  if (notify) {
    if (cameraChanged) NotifyObservers(CameraChangeCB, nullptr);
    if (!changed.IsEmpty()) OnVariablesChanged(&changed);
  }
}

void KcViewerState::IncrementContentId() {
  // Counted before the notification, so an observer asking for the content id does not get the old
  // one.
  ++m_contentId;
  NotifyObservers(AxlContentChangeCB, nullptr);
}

void KcViewerState::OnVariablesChanged(KcVariableDLP* variables) {
  NotifyObservers(VariablesChangedCB, variables);
}

void KcViewerState::OnWormholeWndDestroyed(KcGraphicCanvas* canvas) {
  NotifyObservers(WormholeWndDestroyedCB, canvas);
}

// The caller holds the variables lock. "ViewerX" is stored under "VIEWERX", the form GetVariable
// looks up, and replaces a variable already under that key.
void KcViewerState::StoreVariable(KcVariable* variable) {
  CString key = variable->GetName();
  key.MakeUpper();
  m_variables.SetAt(key, variable);
}

// Replaces the whole set; a null list just empties it. Because the variables are shared, a later
// UpdateLocation also changes them for the other holders of the list.
void KcViewerState::SetVariableList(const KcVariableDLP* variables) {
  CSingleLock lock(&m_variablesLock, TRUE);
  m_variables.RemoveAll();
  if (variables == nullptr) return;
  for (POSITION position = variables->GetHeadPosition(); position != nullptr;)
    if (KcVariable* variable = variables->GetNext(position)) StoreVariable(variable);
}

void KcViewerState::GetVariableList(KcVariableDLP* variables) {
  CSingleLock lock(&m_variablesLock, TRUE);
  for (POSITION position = m_variables.GetStartPosition(); position != nullptr;) {
    CString key;
    KcVariable* variable = nullptr;
    m_variables.GetNextAssoc(position, key, variable);
    variables->AddTail(variable);
  }
}

bool KcViewerState::CreateVariableInstances(const KcVariableDLP* variables) {
  CSingleLock lock(&m_variablesLock, TRUE);
  m_variables.RemoveAll();
  if (variables == nullptr) return true;
  for (POSITION position = variables->GetHeadPosition(); position != nullptr;) {
    const KcVariable* variable = variables->GetNext(position);
    if (variable == nullptr) continue;
    KcVariable* clone = variable->Clone();
    if (clone == nullptr) return false;
    StoreVariable(clone);
    // StoreVariable took a reference for the dictionary, so the one that came with the clone is
    // given up.
    clone->Release();
  }
  return true;
}

KcVariable* KcViewerState::CreateVariableInstance(const KcVariable* variable, bool notify) {
  KcVariable* clone = variable->Clone();
  if (clone == nullptr) return nullptr;
  {
    CSingleLock lock(&m_variablesLock, TRUE);
    StoreVariable(clone);
    clone->Release();
  }
  // The inner block has ended, so this method no longer holds the variables lock while observers
  // run.
  if (notify) {
    KcVariableDLP list;
    list.AddTail(clone);
    OnVariablesChanged(&list);
  }
  return clone;
}

void KcViewerState::RemoveVariable(const CString& name, bool notify) {
  KcVariable* variable = nullptr;
  {
    CSingleLock lock(&m_variablesLock, TRUE);
    variable = GetVariable(name);
    if (variable == nullptr) return;
    // The dictionary may hold the last reference, so this one keeps the variable alive until the
    // observers have seen it. They are told after the key is gone.
    variable->AddRef();
    CString key = name;
    key.MakeUpper();
    m_variables.RemoveKey(key);
  }
  if (notify) {
    KcVariableDLP list;
    list.AddTail(variable);
    OnVariablesChanged(&list);
  }
  variable->Release();
}

KcVariable* KcViewerState::GetVariable(const CString& name) {
  CSingleLock lock(&m_variablesLock, TRUE);
  CString key = name;
  key.MakeUpper();
  KcVariable* variable = nullptr;
  // The pointer is borrowed from the dictionary. A caller that needs it after the entry may have
  // gone takes its own reference, as RemoveVariable does.
  return m_variables.Lookup(key, variable) ? variable : nullptr;
}

void KcViewerState::GetLocationFromParams(double& x, double& y, double& zoom) {
  CSingleLock lock(&m_variablesLock, TRUE);
  auto floatOf = [this](const char* name, double& value) {
    const KcVariable* variable = GetVariable(name);
    if (variable == nullptr || variable->GetValue() == nullptr) return false;
    const auto* field = dynamic_cast<const KcSFFloat*>(variable->GetValue());
    if (field == nullptr) return false;
    value = field->GetValue();
    return true;
  };
  // The camera values go in first, and floatOf leaves its argument untouched when it fails, so
  // each output has a value.
  x = m_location.x;
  y = m_location.y;
  zoom = ZoomOf(m_elevation);
  floatOf("ViewerX", x);
  floatOf("ViewerY", y);
  double wanted = 0;
  // Read into a local first, so a ViewerZoom of 0 or -5 leaves the zoom from the elevation in
  // place.
  if (floatOf("ViewerZoom", wanted) && wanted > 0) zoom = wanted;
}

bool KcViewerState::SetViewerLocation(const KcWPoint& location) {
  // Compared before the assignment, since afterwards the two would be equal; UpdateLocation relies
  // on the answer.
  const bool changed = !m_location.Equals(&location);
  m_location = location;
  return changed;
}

bool KcViewerState::SetViewerElevation(double elevation) {
  const bool changed = m_elevation != elevation;
  m_elevation = elevation;
  return changed;
}

bool KcViewerState::SetVisibleArea(const KcWBox& area) {
  const bool changed = !m_visibleArea.Equals(&area);
  m_visibleArea = area;
  return changed;
}

void KcViewerState::DestroyViewerStateCB(KcViewerState* state, KcViewerStateObserver* observer,
                                         void*) {
  observer->OnDestroyViewerState(state);
}

void KcViewerState::CameraChangeCB(KcViewerState* state, KcViewerStateObserver* observer, void*) {
  observer->OnCameraChange(state);
}

void KcViewerState::VariablesChangedCB(KcViewerState* state, KcViewerStateObserver* observer,
                                       void* variables) {
  // The cast is unchecked: this callback must be passed with a KcVariableDLP, as
  // OnVariablesChanged does.
  observer->OnVariableChange(state, static_cast<KcVariableDLP*>(variables));
}

void KcViewerState::AxlContentChangeCB(KcViewerState* state, KcViewerStateObserver* observer,
                                       void*) {
  observer->OnAxlContentChange(state);
}

void KcViewerState::WormholeWndDestroyedCB(KcViewerState* state, KcViewerStateObserver* observer,
                                           void* canvas) {
  observer->OnWormholeWndDestroyed(state, static_cast<KcGraphicCanvas*>(canvas));
}
