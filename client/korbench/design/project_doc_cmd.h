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
