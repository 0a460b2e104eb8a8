// The dialogs of the Query Groups command (30075): KcEditQueryGroups shows
// the groups of a world's queries (the queries of a group run on one open
// connection) and KcAddQueryGroup makes or edits one group from the
// queries of no group that use one connection. Both work on the caller's
// group list in place; the caller writes it back on OK.
#pragma once

#include "client/korbench/query/query_groups.h"
#include "platform/afx/dialog.h"

class KcProjectDoc;

class KcEditQueryGroups : public CDialog {
 public:
  KcEditQueryGroups(CWnd* parent, KcProjectDoc* document, KcQueryGroupList* groups);
  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnAdd();
  afx_msg void OnEdit();
  afx_msg void OnRemove();
  afx_msg void OnGroupChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void FillGroups(const KcQueryGroup* select);
  void FillQueries();
  void UpdateButtons();
  KcQueryGroup* SelectedGroup() const;
  // Runs the add-group dialog with the seven controls disabled meanwhile.
  INT_PTR RunAddGroup(bool edit, KcQueryGroup* group);
  // Takes the group's queries out of the unassigned group.
  void ClaimFromUnassigned(KcQueryGroup* group);

  KcProjectDoc* m_document;
  KcQueryGroupList* m_groups;
  KcQueryGroup* m_unassigned = nullptr;
};

class KcAddQueryGroup : public CDialog {
 public:
  KcAddQueryGroup(CWnd* parent, bool edit, KcQueryGroupList* groups, KcQueryGroup* group);
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnAddOne();
  afx_msg void OnAddAll();
  afx_msg void OnRemoveOne();
  afx_msg void OnRemoveAll();
  afx_msg void OnConnectionChanged();
  afx_msg void OnNameChanged();
  afx_msg void OnListChanged();
  DECLARE_MESSAGE_MAP()

 private:
  KcQueryGroup* Unassigned() const;
  // The unassigned queries of the chosen connection (exact case) into the
  // available list; in edit mode also the group's own of that connection.
  void FillAvailable(bool withOwn);
  void MoveOne(int from, int to);
  void MoveAll(int from, int to);
  void UpdateButtons();

  bool m_edit;
  KcQueryGroupList* m_groups;
  KcQueryGroup* m_group;
};
