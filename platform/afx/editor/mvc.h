// The editor kit's model, viewport and controller roles, apart from what an
// editor keeps in them:
// - MvcModel tells its observers of every change and keeps a modified flag;
// - MvcTransactionModel can give its whole state and take it back, and
//   keeps the undo and redo lists of those states that make the kit's own
//   undo (an application that records its own commands leaves them empty);
// - MvcViewport shows a model in a window from an origin, in pixels;
// - MvcController turns its viewport's messages and the keys of its
//   accelerator table into edits of the model.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/cmd_target.h"
#include "platform/afx/geometry.h"
#include "platform/afx/object.h"
#include "platform/kernel/win_types.h"

class MvcModel;

class MvcModelObserver {
 public:
  virtual ~MvcModelObserver() = default;
  // The content, or only the presentation (bContentChanged false), changed.
  virtual void OnModelChanged(MvcModel* pModel, bool bContentChanged) = 0;
};

class MvcModel : public CObject {
  DECLARE_DYNAMIC(MvcModel)
 public:
  MvcModel() = default;
  MvcModel(const MvcModel&) = delete;
  MvcModel& operator=(const MvcModel&) = delete;

  void AddObserver(MvcModelObserver* pObserver);
  void RemoveObserver(MvcModelObserver* pObserver);
  bool IsModified() const { return m_bModified; }
  void SetModified(bool bModified) { m_bModified = bModified; }

 protected:
  // Tells every observer (one may leave while it is told); a change of the
  // content sets the modified flag first.
  void NotifyObservers(bool bContentChanged);

 private:
  std::vector<MvcModelObserver*> m_observers;
  bool m_bModified = false;
};

class MvcTransactionModel : public MvcModel {
  DECLARE_DYNAMIC(MvcTransactionModel)
 public:
  // The state an undo puts back: the content and the two marks (caret and
  // anchor) as byte offsets.
  struct Snapshot {
    std::string text;
    int caret = 0;
    int anchor = 0;
  };

  virtual Snapshot TakeSnapshot() const = 0;
  virtual void RestoreSnapshot(const Snapshot& snapshot) = 0;

  // The state before an edit: an undo step (the redo list is emptied).
  void PushUndo(const Snapshot& before);
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  // Puts back the newest step's state, keeping the present one for a redo
  // (or the other way round); false when there is none.
  bool UndoTransaction();
  bool RedoTransaction();

 private:
  std::vector<Snapshot> m_undo;
  std::vector<Snapshot> m_redo;
};

class MvcViewport {
 public:
  virtual ~MvcViewport() = default;

  CPoint GetViewportOrigin() const { return m_origin; }
  virtual CSize GetViewportSize() const = 0;
  // Moves the origin (never above or left of the model's start); the
  // viewport shows its model from there.
  virtual void SetViewportOrigin(CPoint origin);
  // The origin or the size changed.
  virtual void OnViewportChanged() {}
  // The window the viewport shows its model in, or null before it exists.
  virtual HWND GetViewportWindow() const = 0;

 protected:
  CPoint m_origin{0, 0};
};

class MvcController : public CCmdTarget {
  DECLARE_DYNAMIC(MvcController)
 public:
  void SetViewport(MvcViewport* pViewport) { m_pViewport = pViewport; }
  // The table PreTranslateMessage translates keys with (not owned).
  void SetAccelerators(HACCEL hAccel) { m_hAccel = hAccel; }

  // The viewport's window messages: TRUE when handled.
  virtual BOOL OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Keys of the accelerator table become the viewport's commands.
  virtual BOOL PreTranslateMessage(MSG* pMsg);

 protected:
  MvcViewport* m_pViewport = nullptr;
  HACCEL m_hAccel = nullptr;
};
