// KcProjectDocCmd: the base of every undoable command on a world project,
// with the classification by which the undo managers filter commands:
//
//   family                                         query drawing resource move kind ins/del
//   insert, delete scene                             -     yes     -       -    0    yes
//   rename scene                                     -     yes     -       -    1    -
//   insert viewpoint                                 -     yes     -       -    4    -
//   other viewpoint and parameter commands           -     yes     -       -    1    -
//   level-of-detail, wormhole destination            -     yes     -       -    0    -
//   shape commands                                   -     yes     -       -    4    -
//   property, event-method, change query             -     yes     -       -    5    -
//   insert drill-down                                -     yes     -       -    5    yes
//   scene edit commands                              -     yes     -       -    5    -
//   navigation tree, moving a navigation item        -     -       -      move  2    -
//   colour map, sequence, stock image, viewer class  -     -      yes      -    1   ins/del
//   query and query-parameter commands              yes    -       -       -    6   ins/del query
//   query diagram commands                          yes    -       -    table  7    -
//   SQL text commands                               yes    -       -       -    8    -
#pragma once

#include <vector>

#include "client/korbench/design/command.h"

class KcProjectDoc;

class KcProjectDocCmd : public KcDocCommand {
  DECLARE_DYNAMIC(KcProjectDocCmd)
 public:
  KcProjectDocCmd(KcProjectDoc* document, UINT nameId, bool modifies);
  KcProjectDocCmd(KcProjectDoc* document, const CString& name, bool modifies);

  // The document's Do; a command that is still not undoable afterwards (the
  // user chose to go on without undo) clears the project's history, since
  // earlier commands can no longer be undone consistently.
  bool Do() override;

  virtual bool IsQueryCmd() const { return false; }
  virtual bool IsDrawingCmd() const { return false; }
  virtual bool IsResourceCmd() const { return false; }
  virtual bool IsMoveCmd() const { return false; }
  virtual int GetKind() const { return 0; }
  virtual bool IsInsertDeleteCmd() const { return false; }

  KcProjectDoc* GetProjectDoc() const { return m_project; }

 private:
  KcProjectDoc* m_project;
};

// Commands recorded together as one undo step (a move made of a paste and
// a delete): Undo undoes them newest first, Redo redoes them in order. The
// group classifies itself as its first command does.
class KcProjectDocCmdGroup : public KcProjectDocCmd {
 public:
  KcProjectDocCmdGroup(KcProjectDoc* document, UINT nameId);

  // Takes a done command (one more reference).
  void Add(KcProjectDocCmd* command);
  int GetCount() const { return static_cast<int>(m_commands.size()); }
  KcProjectDocCmd* GetFirst() const { return m_commands.empty() ? nullptr : m_commands.front(); }
  // Marks the group done and undoable once its commands ran.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  bool IsQueryCmd() const override { return GetFirst() != nullptr && GetFirst()->IsQueryCmd(); }
  bool IsDrawingCmd() const override { return GetFirst() != nullptr && GetFirst()->IsDrawingCmd(); }
  bool IsResourceCmd() const override { return GetFirst() != nullptr && GetFirst()->IsResourceCmd(); }
  int GetKind() const override { return GetFirst() != nullptr ? GetFirst()->GetKind() : 0; }
  bool IsInsertDeleteCmd() const override { return GetFirst() != nullptr && GetFirst()->IsInsertDeleteCmd(); }

 protected:
  ~KcProjectDocCmdGroup() override;

 private:
  std::vector<KcProjectDocCmd*> m_commands;
};
