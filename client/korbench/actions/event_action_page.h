// The perform-action page of the element-action dialog: a combo of the
// action kinds (string 17962, item data the action's type id, which skips
// the tool tip's 6) and, over the placeholder below it, the page of the
// chosen kind, made anew each time its kind is shown so that it starts
// from the action it holds.
//
// A kind that no page shows (the tool tip) keeps the action it was given,
// so that applying the dialog never drops an action this page cannot show.
#pragma once

#include "client/korbench/actions/embedded_page.h"

class KcActionExecScriptPpg;
class KcActionExecSqlPpg;
class KcActionJumpPpg;
class KcActionLaunchAppPpg;
class KcActionShellExcPpg;
class KcActionWormholePpg;

class KcEventActionPpg : public KcEmbeddedDialogWnd {
 public:
  // The owner is the element-action dialog.
  explicit KcEventActionPpg(CWnd* owner);
  ~KcEventActionPpg() override;

  BOOL OnInitDialog() override;

  // Shows the action (none for null) and clears the modified flag.
  bool SetAction(const KcAction* action);
  // The action the page describes (null for none), owned by the caller;
  // false after the shown page reported a problem.
  bool GetAction(KcAction*& action);
  // The type id of the selected kind, 0 for none.
  int GetSelectedKind() const;
  // False, leaving nothing selected, when no item has the id.
  bool SelectKind(int kind);
  KcActionPpg* GetPageForKind(int kind) const;
  bool ShowPageForKind(int kind);
  // The shown page's SaveAction, or true.
  bool ValidateCurrentPage();
  KcActionPpg* GetShownPage() const { return m_shownPage; }

  // The six pages, in the order they are made.
  KcActionPpg* const* GetPages() const { return m_pages; }

  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

 protected:
  afx_msg void OnKindChange();
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_initialized = false;
  bool m_modified = false;
  // The six pages, in the order they are made.
  KcActionLaunchAppPpg* m_launchPage;
  KcActionShellExcPpg* m_shellPage;
  KcActionJumpPpg* m_jumpPage;
  KcActionWormholePpg* m_wormholePage;
  KcActionExecSqlPpg* m_sqlPage;
  KcActionExecScriptPpg* m_scriptPage;
  KcActionPpg* m_pages[6];
  KcActionPpg* m_shownPage = nullptr;
  // The action last given, when no page of its kind shows it.
  KcAction* m_keptAction = nullptr;
};
