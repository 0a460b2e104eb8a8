// The pages of the element-action dialog are small modeless dialogs made as
// child controls of another dialog and laid over a placeholder there: each
// takes its template id as its control id, shrinks to the area its controls
// cover, and hands Enter and Escape to the dialog that owns it.
//
// KcActionPpg is the base of the pages that each edit one kind of event
// action: it holds a private copy of the action it shows or has built.
#pragma once

#include "winext/controls/dialog_base.h"

class KcAction;
class KcEventActionPpg;

class KcEmbeddedDialogWnd : public KcDialog {
 public:
  // The owner receives the page's OK and Cancel commands.
  KcEmbeddedDialogWnd(UINT templateId, CWnd* owner);

  // Makes the page a child of the parent with its template id as control
  // id, fitted to its controls, and gives the focus to its first enabled
  // edit, combo, list or button; 0 when the window cannot be made, else 1.
  int Create(CWnd* parent);
  // Moves the controls so that their union starts at the page's top-left
  // corner and sizes the page to that union.
  void FitToControls();

  // Ctrl+Tab stays untranslated so that the owner can switch its tabs.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The controls receive the members; true when that succeeded.
  BOOL OnInitDialog() override;
  // Enter and Escape in a page act on the owner.
  void OnOK() override;
  void OnCancel() override;

  UINT GetTemplateId() const { return m_templateId; }
  CWnd* GetOwnerWindow() const { return m_owner; }

 protected:
  UINT m_templateId;
  CWnd* m_owner;
};

class KcActionPpg : public KcEmbeddedDialogWnd {
 public:
  KcActionPpg(UINT templateId, CWnd* owner, KcEventActionPpg* actionPage);
  ~KcActionPpg() override;

  // Back to the defaults, holding no action.
  virtual void ResetPage() = 0;
  // Shows an action of the page's kind; false for null or another kind.
  virtual bool LoadAction(const KcAction* action) = 0;
  // Checks the controls, reports the first problem itself (message and
  // focus) and on success holds a newly built action.
  virtual bool SaveAction() = 0;

  // A copy of the held action, which the caller owns, or null.
  KcAction* GetAction() const;
  const KcAction* GetHeldAction() const { return m_action; }
  // Holds a copy of the action (none for null); true.
  bool SetAction(const KcAction* action);
  void ClearAction();
  // Marks the owning perform-action page modified.
  void SetModified();

 protected:
  // Saving fails, without moving the focus, when SaveAction does.
  void DoDataExchange(CDataExchange* pDX) override;

  KcEventActionPpg* m_actionPage;
  KcAction* m_action = nullptr;
};
