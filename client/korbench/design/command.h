// Undoable commands and the studio's one history of them.
//
// Every change the studio can take back is a KcCommand: built by the view,
// tool or document operation that makes the change, run once (Do), and then
// recorded in the history through the undo manager of its document
// (design/undo_mgr.h). The history is one KcCommandMgr per process with two
// lists, undo and redo, shared by every document and window: an undo
// manager only filters which of the shared commands it offers.
//
// Commands are reference counted (plainly: user-interface thread only); a
// list of the history holds one reference to each command in it, and the
// newest command is at a list's tail. The flags move: created -> EnableUndo
// (undoable) -> Do (done; EnableRedo at its end: redoable) -> Undo (undone)
// -> Redo (undone cleared) -> Undo again ...
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/cstring.h"

class CDocument;
class CWnd;
class KcUndoMgr;

class KcCommand : public CObject {
  DECLARE_DYNAMIC(KcCommand)
 public:
  enum KeFlags : WORD { Undoable = 1, Redoable = 2, Done = 4, Undone = 8 };

  // The name is the string of the id (empty for 0) or the text.
  explicit KcCommand(UINT nameId);
  explicit KcCommand(const CString& name);
  KcCommand(const KcCommand&) = delete;
  KcCommand& operator=(const KcCommand&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // The new count; the last release deletes the command.
  ULONG Release();
  ULONG GetRefCount() const { return m_refCount; }

  virtual bool IsAppCommand() const { return false; }
  virtual bool IsDocCommand() const { return false; }
  virtual bool IsWndCommand() const { return false; }
  // The Edit menu's texts (17213, 17231, 17235) with the name in place of
  // their "%s".
  virtual void GetUndoText(CString& text) const;
  virtual void GetRedoText(CString& text) const;
  virtual void GetRepeatText(CString& text) const;
  virtual bool IsUndoable() const { return (m_flags & Undoable) != 0; }
  bool IsRedoable() const { return (m_flags & Redoable) != 0; }
  // Commands that insert one more object of a kind can be repeated.
  virtual bool CanRepeat() const { return false; }
  // Captures what undo needs and sets the undoable flag; the base only sets
  // it. An override copies state only while the flag is clear and answers
  // the flag.
  virtual bool EnableUndo();
  // The same for redo; commands call it at the end of their Do.
  virtual bool EnableRedo();
  virtual bool Do() = 0;
  virtual bool Undo() = 0;
  virtual bool Redo() = 0;
  // A new command of this class that inserts one more object of the kind,
  // already done; null in the base and when its Do fails.
  virtual KcCommand* CreateRepeatCommand() { return nullptr; }

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  WORD GetFlags() const { return m_flags; }

  // False when already done. A command whose undo state cannot be captured
  // asks question 17232 (go on without undo?); any answer but Yes fails.
  // Then the done flag is set.
  bool BeginDo();
  // Done, undoable and not undone: sets undone.
  bool MarkUndone();
  // Done, undone and redoable: clears undone.
  bool MarkRedone();

 protected:
  ~KcCommand() override = default;
  void SetFlag(WORD flag) { m_flags |= flag; }
  void ClearFlag(WORD flag) { m_flags &= static_cast<WORD>(~flag); }
  // The undo or redo state of a rename: while the flag (Undoable or
  // Redoable) is clear the name is kept, and a name that is not empty sets
  // the flag. Answers the flag.
  bool KeepNameState(WORD flag, const CString& name, CString& kept);

 private:
  void FormatMenuText(UINT formatId, CString& text) const;

  CString m_name;
  WORD m_flags = 0;
  ULONG m_refCount = 1;
};

class KcAppCommand : public KcCommand {
  DECLARE_DYNAMIC(KcAppCommand)
 public:
  using KcCommand::KcCommand;
  bool IsAppCommand() const override { return true; }
};

class KcWndCommand : public KcCommand {
  DECLARE_DYNAMIC(KcWndCommand)
 public:
  KcWndCommand(CWnd* owner, UINT nameId) : KcCommand(nameId), m_owner(owner) {}
  KcWndCommand(CWnd* owner, const CString& name) : KcCommand(name), m_owner(owner) {}
  bool IsWndCommand() const override { return true; }
  CWnd* GetOwnerWindow() const { return m_owner; }

 private:
  CWnd* m_owner;
};

// A command on one document. It keeps the document's modified flag as it
// was at construction; with modifies set, Do and Redo mark the document
// modified and Undo puts the kept flag back, so undoing the only change
// since a save leaves the document unmodified.
class KcDocCommand : public KcCommand {
  DECLARE_DYNAMIC(KcDocCommand)
 public:
  KcDocCommand(CDocument* document, UINT nameId, bool modifies);
  KcDocCommand(CDocument* document, const CString& name, bool modifies);
  bool IsDocCommand() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

  // The document the command was built for (the undo managers compare it).
  CDocument* GetCommandDocument() const { return m_document; }
  BOOL GetSavedModifiedFlag() const { return m_savedModified; }

 protected:
  void SetSavedModifiedFlag(BOOL modified) { m_savedModified = modified; }

 private:
  BOOL m_savedModified;
  bool m_modifies;
  CDocument* m_document;
};

class KcCommandDLP : public TRefPtrList<KcCommand> {};

// The two lists of the history. See the head of the file.
class KcCommandMgr : public CCmdTarget {
 public:
  static constexpr int kMaxUndoCommands = 64;

  KcCommandMgr() = default;
  // Releases every command of both lists.
  ~KcCommandMgr() override;

  // Records a command just done: null empties both lists; otherwise the redo
  // list is emptied, the oldest commands go until at most 64 are left, and
  // the command is appended with a reference. Out of memory shows 12001 and
  // answers false (what was removed stays removed).
  bool AddCommand(KcCommand* command);
  // Out of both lists, releasing each reference the lists held.
  void RemoveCommand(KcCommand* command);
  // Out of both lists: every command that the manager calls its own.
  void RemoveOwnerCommands(const KcUndoMgr* manager);
  // The command must be in the undo list. Its Undo runs; on success it moves
  // to the redo list, on failure the undo list is emptied.
  bool Undo(KcCommand* command);
  // The command must be in the redo list. Its Redo runs; on success it moves
  // to the undo list (not trimmed), on failure 20201 is shown with its name
  // and the redo list is emptied.
  bool Redo(KcCommand* command);
  // The command must be in the undo list and repeatable: the repeat command
  // it makes is appended to the undo list (not trimmed). The redo list is
  // emptied, since a later redo would replay out of order.
  bool Repeat(KcCommand* command);
  // The newest command of the list that the manager accepts, when the
  // manager calls it available; none otherwise (older ones are not tried).
  // No reference is added.
  KcCommand* FindUndoCommand(const KcUndoMgr* manager) const;
  KcCommand* FindRedoCommand(const KcUndoMgr* manager) const;
  // The newest accepted command of the undo list when it can be repeated.
  KcCommand* FindRepeatCommand(const KcUndoMgr* manager) const;

  const KcCommandDLP& GetUndoList() const { return m_undoList; }
  const KcCommandDLP& GetRedoList() const { return m_redoList; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  static KcCommand* FindNewestAccepted(const KcCommandDLP& list, const KcUndoMgr* manager);
  static void RemoveOwned(KcCommandDLP& list, const KcUndoMgr* manager);

  KcCommandDLP m_undoList;
  KcCommandDLP m_redoList;
};

// The studio's one command manager: the process's (the studio application
// takes it over when it is built).
KcCommandMgr* GetStudioCommandMgr();
// Makes the manager the one GetStudioCommandMgr answers (null: the
// process's own again); the studio application installs its own. The one
// installed before.
KcCommandMgr* SetStudioCommandMgr(KcCommandMgr* manager);
