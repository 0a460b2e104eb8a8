// CSyntaxEditController: the controller of the editor kit. It turns the
// viewport's keys, characters, mouse and commands into edits of the model:
// caret moves and selection by mouse and keys, cut, copy, paste, delete
// (45013: the selection or the character after the caret), backspace
// (45010), select all, find and replace, typed text, the drag and drop of
// text, and the context menu. Its virtual hooks (typed text, drop, context
// menu) are where an application wraps the kit's edits in its own undo; by
// default an edit is one step of the model's own undo of snapshots.
//
// Keys that make commands go through the viewport's WM_COMMAND, so a
// derived controller's message map sees every edit the same way, whether it
// came from an accelerator table (SetAccelerators), a key or a menu.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/editor/mvc.h"
#include "platform/afx/editor/syntax_edit.h"
#include "platform/afx/geometry.h"
#include "platform/kernel/win_types.h"

class CMenu;
class COleDataObject;
class CSyntaxEditView;

// The kit's own commands beside the standard edit commands.
#define ID_SYNTAX_EDIT_BACKSPACE 45010
#define ID_SYNTAX_EDIT_DELETE 45013
#ifndef ID_EDIT_REPLACE
#define ID_EDIT_REPLACE 0xE129
#endif

class CSyntaxEditController : public MvcController {
  DECLARE_DYNAMIC(CSyntaxEditController)
 public:
  CSyntaxEditController();
  ~CSyntaxEditController() override;

  // The viewport is a CSyntaxEditView.
  CSyntaxEditView* GetViewport() const;
  CSyntaxEdit* GetModel() const;

  BOOL OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Hooks.
  // A typed character (a whole UTF-8 sequence) or line break: by default
  // inserted in place of the selection as one undo step.
  virtual void OnInsertTypedText(const CString& text);
  // Dragged text dropped at the point: by default inserted there (moved
  // when the drag started here and the effect is a move) as one undo step.
  virtual BOOL OnDropText(COleDataObject* pDataObject, DWORD dropEffect, CPoint point);
  // Fills the context menu: Undo, Redo, Cut, Copy, Paste, Select All.
  virtual BOOL OnBuildContextMenu(CMenu* pMenu);
  // What a drag over the point would do (copy, move or none).
  virtual DWORD OnDragOverText(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);

  // The kit's edits, without undo: each answers whether the text changed.
  bool Cut();
  bool Copy();
  bool Paste();
  // The selection, or the character after the caret.
  bool DeleteForward();
  // The selection, or the character before the caret.
  bool DeleteBackward();
  bool InsertTypedText(const CString& text);
  bool DropText(COleDataObject* pDataObject, DWORD dropEffect, CPoint point);
  // Replaces every match in the text.
  bool Replace(const CString& what, const CString& with, bool bMatchCase);
  bool HasSelection() const;

  // The find and replace texts the kit's find-and-replace uses.
  void SetReplaceTexts(const CString& what, const CString& with, bool bMatchCase);
  // Asks for the texts to replace; false when the user cancels. By default
  // it keeps the texts set last (SetReplaceTexts).
  virtual bool AskReplaceTexts(CString& what, CString& with, bool& bMatchCase);

  // The text a drag started here carries, when one runs.
  bool IsDraggingFromHere() const { return m_dragging; }

 protected:
  afx_msg void OnEditCut();
  afx_msg void OnEditCopy();
  afx_msg void OnEditPaste();
  afx_msg void OnEditClear();
  afx_msg void OnEditBackspace();
  afx_msg void OnEditSelectAll();
  afx_msg void OnEditReplace();
  afx_msg void OnEditUndo();
  afx_msg void OnEditRedo();
  afx_msg void OnUpdateNeedsSelection(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  // Sends the command to the viewport, as a menu would.
  void SendCommand(UINT nID);
  // Wraps a kit edit as one step of the model's own undo.
  template <class Edit>
  void Undoable(Edit edit) {
    CSyntaxEdit* model = GetModel();
    if (model == nullptr) return;
    const CSyntaxEdit::Snapshot before = model->TakeSnapshot();
    if (edit()) model->PushUndo(before);
  }
  bool CanUndo() const { return GetModel() != nullptr && GetModel()->CanUndo(); }
  bool CanRedo() const { return GetModel() != nullptr && GetModel()->CanRedo(); }

 private:
  bool OnKeyDown(UINT key);
  void OnChar(unsigned char byte);
  void OnMouseDown(CPoint point, bool bShift, bool bDouble);
  void OnMouseMove(CPoint point);
  void OnMouseUp();
  void ShowContextMenu(CPoint screen);
  void StartDrag();
  void AfterEdit();

  std::string m_pendingBytes;
  bool m_selecting = false;
  bool m_dragging = false;
  CTextPos m_dragFrom;
  CTextPos m_dragTo;
  CString m_replaceWhat;
  CString m_replaceWith;
  bool m_replaceMatchCase = false;
};
