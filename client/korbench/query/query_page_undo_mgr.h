// The undo manager of a page of a query's data frame (the designer, the SQL
// text): application commands, the project's insertions and deletions, and
// the commands of its own query. A query command that is neither one of the
// query's shared kinds (0, 1, 6) nor the page's own kind blocks undo here
// until the page that made it undoes it: an SQL edit blocks the designer's
// undo and a designer change the SQL page's.
#pragma once

#include "client/korbench/design/undo_mgr.h"

class KcCommand;
class KcQuery;

class KcQueryPageUndoMgr : public KcDocUndoMgr {
 public:
  KcQueryPageUndoMgr(const KcQueryPageUndoMgr&) = delete;
  KcQueryPageUndoMgr& operator=(const KcQueryPageUndoMgr&) = delete;
  ~KcQueryPageUndoMgr() override;

  // Holds the query (the old one released); its project becomes the
  // manager's document.
  void SetQuery(KcQuery* query);
  KcQuery* GetQuery() const { return m_query; }
  bool AcceptsCommand(KcCommand* command) const override;
  // Whether an accepted command may be undone or redone from this page:
  // false for a query command that is no insert or delete and whose kind
  // is neither 0, 1, 6 nor the page's own kind.
  bool CanUndoHere(KcCommand* command) const;
  // The command manager asks a manager's availability test: the page's
  // undo-here rule.
  bool IsCommandAvailable(KcCommand* command) const final { return CanUndoHere(command); }

 protected:
  // `ownKind`: the kind of the query commands the page itself makes (7 the
  // designer's, 8 the SQL text's).
  explicit KcQueryPageUndoMgr(int ownKind) : m_ownKind(ownKind) {}

 private:
  const int m_ownKind;
  KcQuery* m_query = nullptr;
};
