#include "platform/afx/editor/mvc.h"

#include <algorithm>

#include "platform/user/accelerators.h"

IMPLEMENT_DYNAMIC(MvcModel, CObject)
IMPLEMENT_DYNAMIC(MvcTransactionModel, MvcModel)
IMPLEMENT_DYNAMIC(MvcController, CCmdTarget)

void MvcModel::AddObserver(MvcModelObserver* pObserver) {
  if (std::find(m_observers.begin(), m_observers.end(), pObserver) == m_observers.end())
    m_observers.push_back(pObserver);
}

void MvcModel::RemoveObserver(MvcModelObserver* pObserver) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), pObserver), m_observers.end());
}

void MvcModel::NotifyObservers(bool bContentChanged) {
  if (bContentChanged) m_bModified = true;
  const std::vector<MvcModelObserver*> observers = m_observers;
  for (MvcModelObserver* observer : observers) observer->OnModelChanged(this, bContentChanged);
}

void MvcTransactionModel::PushUndo(const Snapshot& before) {
  m_undo.push_back(before);
  m_redo.clear();
}

bool MvcTransactionModel::UndoTransaction() {
  if (m_undo.empty()) return false;
  const Snapshot state = m_undo.back();
  m_undo.pop_back();
  m_redo.push_back(TakeSnapshot());
  RestoreSnapshot(state);
  return true;
}

bool MvcTransactionModel::RedoTransaction() {
  if (m_redo.empty()) return false;
  const Snapshot state = m_redo.back();
  m_redo.pop_back();
  m_undo.push_back(TakeSnapshot());
  RestoreSnapshot(state);
  return true;
}

void MvcViewport::SetViewportOrigin(CPoint origin) {
  origin.x = std::max(0L, static_cast<long>(origin.x));
  origin.y = std::max(0L, static_cast<long>(origin.y));
  if (origin == m_origin) return;
  m_origin = origin;
  OnViewportChanged();
}

BOOL MvcController::OnViewMessage(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL MvcController::PreTranslateMessage(MSG* pMsg) {
  const HWND hWnd = m_pViewport != nullptr ? m_pViewport->GetViewportWindow() : nullptr;
  if (m_hAccel == nullptr || hWnd == nullptr) return FALSE;
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  return ::TranslateAcceleratorA(hWnd, m_hAccel, pMsg) != 0;
}
