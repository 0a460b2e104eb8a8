// The output bar (control id 36881): the studio's message pane, a docking
// bar whose rich edit (KcOutputBarEdit, id 2020) keeps the coloured lines
// that every part of the studio writes: kind 0 information (black), 1 error
// (red), 2 warning (dark red), 3 green, 4 blue. It keeps a small history of
// text snapshots of its own for Undo and Redo (at most 16 each way), takes
// Cut, Copy, Paste and Clear, and offers them with Hide in its context menu
// (menu 21126 of the shared resource library).
//
// The control holds at most 31,999 characters: beyond that the oldest text
// goes in one block and the last 31,000 characters stay, cut at a character
// boundary, so no character is split; a message longer than that is taken
// and trimmed the same way.
#pragma once

#include <string>
#include <vector>

#include "datapak/ptr_list.h"
#include "dockui/splitter_dialog_bar.h"
#include "winext/controls/rich_edit_ctrl_ex.h"

class KcOutputBar;

class KcOutputBarEdit : public CRichEditCtrlEx {
  DECLARE_DYNAMIC(KcOutputBarEdit)
 public:
  static constexpr UINT kControlId = 2020;
  // Beyond this many characters the oldest text goes ...
  static constexpr long kMostCharacters = 31999;
  // ... and this many stay.
  static constexpr long kCharactersKept = 31000;

  explicit KcOutputBarEdit(KcOutputBar* bar) : m_bar(bar) {}
  // A Delete key-down goes to the control at once (no accelerator takes it).
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Keeps the last 31,000 characters once the text is longer than 31,999.
  void TrimText();
  // The characters of the text (a line break counts one), in the units of
  // the control's positions.
  long GetCharacterCount();

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnChange();
  DECLARE_MESSAGE_MAP()

 private:
  KcOutputBar* m_bar;
  bool m_trimming = false;
};

class KcOutputBar : public KcSplitterDialogBar {
  DECLARE_DYNAMIC(KcOutputBar)
 public:
  static constexpr UINT kTemplate = 11000;
  static constexpr int kSnapshotCapacity = 16;
  static constexpr long kTextLimit = 64000;

  KcOutputBar();
  ~KcOutputBar() override;

  using KcSplitterDialogBar::Create;
  BOOL Create(CWnd* pParentWnd, UINT nStyle, UINT nID) override;
  UINT GetTitleStringID() override;
  void RepositionChildren() override;

  // Appends one message in the colour of its kind (see the head of the file).
  void AddMessage(const CString& text, int kind);
  // Empties the control and both snapshot lists.
  void Clear();
  // The text of each line with the kind of its colour; for the studio's
  // script runner and tests.
  struct Line {
    int kind;
    CString text;
  };
  std::vector<Line> GetLines();
  // Records the control's text, selection and first line at the end of the
  // undo list (true) or the redo list (false); the oldest goes beyond 16.
  void TakeSnapshot(bool undoList);
  int GetUndoCount() const { return static_cast<int>(m_undo.GetCount()); }
  int GetRedoCount() const { return static_cast<int>(m_redo.GetCount()); }
  KcOutputBarEdit& GetEdit() { return m_edit; }

  // The colour of a message kind (kinds outside 0 to 4 are information).
  static COLORREF KindColour(int kind);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIgnore(WPARAM wParam, LPARAM lParam);
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEditUndo();
  afx_msg void OnEditRedo();
  afx_msg void OnEditCut();
  afx_msg void OnEditCopy();
  afx_msg void OnEditPaste();
  afx_msg void OnEditClear();
  afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
  afx_msg void OnUpdateNeedSelection(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  struct Snapshot {
    CString text;
    long selectionStart;
    long selectionEnd;
    int firstVisibleLine;
  };
  void Restore(Snapshot* snapshot);
  // Moves the newest snapshot of `from` back into the control, recording
  // the present state in `to` first.
  void Step(TPtrList<Snapshot>& from, TPtrList<Snapshot>& to);

  KcOutputBarEdit m_edit;
  TPtrList<Snapshot> m_undo;
  TPtrList<Snapshot> m_redo;
};

namespace korvane::studio {

// The tail of UTF-8 text that holds at most `units` UTF-16 units, starting
// at the first whole character: what stays when a text is cut from the
// front.
CString TailOfText(const CString& text, long units);
// The number of UTF-16 units of UTF-8 text.
long Utf16Length(const CString& text);

}  // namespace korvane::studio
