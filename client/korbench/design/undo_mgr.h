// Undo managers: command targets in the command routing of the application,
// each document, each child frame and each scene view. Each handles the Edit
// menu's Undo (57643) and Redo (57644) for the commands of the shared history
// (design/command.h) that its ownership rule accepts, so a scene view undoes
// the newest change that concerns its scene while the history stays one
// sequence.
//
//   manager            accepts                                 own (flushed)
//   KcAppUndoMgr       application commands                    application commands
//   KcDocUndoMgr       commands of its document, application   commands of its document
//   KcWndUndoMgr       window commands of its window, document  window commands of its
//                      commands of its frame's active document,  window
//                      application commands
//   KcSceneUndoMgr     see AcceptsCommand                      as KcDocUndoMgr
#pragma once

#include "platform/afx/cmd_target.h"

class CDocument;
class CFrameWnd;
class CWnd;
class KcCommand;
class KcDrawing;

class KcUndoMgr : public CCmdTarget {
 public:
  // A null or undoable command is recorded in the history (null empties it);
  // any other is not, and this manager's commands are flushed (true).
  virtual bool AddCommand(KcCommand* command);
  // Removes this manager's own commands from the history.
  virtual void FlushCommands();
  // Whether the manager offers the command.
  virtual bool AcceptsCommand(KcCommand* command) const = 0;
  // Whether an accepted command may be undone or redone from here.
  virtual bool IsCommandAvailable(KcCommand* command) const = 0;
  // Whether a flush of this manager removes the command.
  virtual bool IsOwnCommand(KcCommand* command) const = 0;
  virtual void RemoveCommand(KcCommand* command);

 protected:
  afx_msg void OnEditUndo();
  // The undo text of the command found, enabled; else 17233, disabled.
  afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
  // Redo the redo command, else repeat the repeat command.
  afx_msg void OnEditRedo();
  afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()
};

class KcAppUndoMgr : public KcUndoMgr {
 public:
  bool AcceptsCommand(KcCommand* command) const override;
  bool IsCommandAvailable(KcCommand*) const override { return true; }
  bool IsOwnCommand(KcCommand* command) const override;
};

class KcDocUndoMgr : public KcUndoMgr {
 public:
  void SetDocument(CDocument* document) { m_document = document; }
  CDocument* GetDocument() const { return m_document; }
  bool AcceptsCommand(KcCommand* command) const override;
  bool IsCommandAvailable(KcCommand*) const override { return true; }
  bool IsOwnCommand(KcCommand* command) const override;

 protected:
  // A document command built for the manager's document.
  bool IsCommandOfDocument(KcCommand* command) const;

 private:
  CDocument* m_document = nullptr;
};

class KcWndUndoMgr : public KcUndoMgr {
 public:
  void SetWindow(CWnd* window) { m_window = window; }
  CWnd* GetWindow() const { return m_window; }
  // The window itself when it is a frame window, else the frame around it
  // while its window handle is valid; null otherwise.
  CFrameWnd* GetOwnerFrame() const;
  bool AcceptsCommand(KcCommand* command) const override;
  bool IsCommandAvailable(KcCommand*) const override { return true; }
  bool IsOwnCommand(KcCommand* command) const override;

 private:
  CWnd* m_window = nullptr;
};

// The manager of a scene view: it offers insert and delete commands of its
// project always, and the scene commands of its own scene and of the scenes
// that contain it or that it contains.
class KcSceneUndoMgr : public KcDocUndoMgr {
 public:
  KcSceneUndoMgr() = default;
  KcSceneUndoMgr(const KcSceneUndoMgr&) = delete;
  KcSceneUndoMgr& operator=(const KcSceneUndoMgr&) = delete;
  // Releases the scene.
  ~KcSceneUndoMgr() override;

  // Holds a reference to the scene (the old one released) and takes its
  // project document as the manager's document.
  void SetDrawing(KcDrawing* drawing);
  KcDrawing* GetDrawing() const { return m_drawing; }
  bool AcceptsCommand(KcCommand* command) const override;
  // False only for a scene command that is no insert or delete and whose
  // kind is neither 0, 1, 4 nor 5.
  bool IsCommandAvailable(KcCommand* command) const override;

 private:
  KcDrawing* m_drawing = nullptr;
};
