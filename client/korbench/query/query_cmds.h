// The undoable commands on a project's queries, as far as inserting a given
// query goes (a pasted query, or one read from a component file): the base
// KcQueryCmd holds the query, and KcInsertQueryCmd adds it to the project
// and takes it out again on undo. Hint 1 announces an added query, 2 a
// removed one. The new-query form with its dialogs and wizards, deleting
// and renaming come with the query commands of the studio.
#pragma once

#include "client/korbench/design/project_doc_cmd.h"

class KcQuery;

class KcQueryCmd : public KcProjectDocCmd {
  DECLARE_DYNAMIC(KcQueryCmd)
 public:
  // Holds a reference to the query (which may be null).
  KcQueryCmd(KcProjectDoc* document, KcQuery* query, UINT nameId, bool modifies);
  bool IsQueryCmd() const override { return true; }
  int GetKind() const override { return 6; }
  KcQuery* GetQuery() const { return m_query; }

 protected:
  ~KcQueryCmd() override;
  // Hint 1 (added) or 2 (removed) with the query.
  void BroadcastInsertedOrDeleted(int hint) const;

 private:
  KcQuery* m_query;
};

class KcInsertQueryCmd : public KcQueryCmd {
 public:
  // A given query; the open-frame flag is kept for the data frame.
  KcInsertQueryCmd(KcProjectDoc* document, KcQuery* query, bool openFrame);
  bool IsInsertDeleteCmd() const override { return true; }
  // Adds the query (refused for a name the project has); hint 1.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  bool OpensFrame() const { return m_openFrame; }

 private:
  bool m_openFrame;
};
