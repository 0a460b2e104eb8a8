// KcInPlaceTextEdit: the rich-edit window the scene editor lays over a text
// node to edit its text on the canvas (control 8104 of the view). The
// object lives with the view; its window exists only while an editing
// runs. It holds the edited node, whether the text was modified, whether
// anything (text or character attributes) changed, and the mask of the
// character attributes the designer changed (CFM_ bits), which the view
// turns into one undoable edit when the editing ends.
//
// Escape, Tab and Shift+Tab end the editing, and so does losing the focus:
// the editor posts a KcFinishEdit to the view, which ends it when the
// action runs, never inside the editor's own message.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "client/korbench/design/drawing_view.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/user/rich_edit.h"
#include "winext/controls/rich_edit_ctrl_ex.h"

class KcTextNode;

class KcInPlaceTextEdit : public CRichEditCtrlEx {
  DECLARE_DYNAMIC(KcInPlaceTextEdit)

 public:
  static constexpr UINT kControlId = 8104;

  KcInPlaceTextEdit() = default;
  ~KcInPlaceTextEdit() override;
  KcInPlaceTextEdit(const KcInPlaceTextEdit&) = delete;
  KcInPlaceTextEdit& operator=(const KcInPlaceTextEdit&) = delete;

  // Takes a reference to the node (null: none), lets go of the old one and
  // clears the changed-attribute mask; with a node, reads its automatic
  // width and height and its anchor.
  void SetNode(KcTextNode* node);
  KcTextNode* GetNode() const { return m_node; }
  bool GetAutoWidth() const { return m_autoWidth; }
  bool GetAutoHeight() const { return m_autoHeight; }
  // 0 to 11: mod 3 the horizontal edge kept, div 3 the vertical one.
  int GetAnchor() const { return m_anchor; }

  // The text as it was when the editing started; the text is modified
  // when the window's text differs from it.
  void StartEditing(const CString& text);
  bool IsTextModified() const;
  // The text or an attribute changed.
  bool IsChanged() const { return IsTextModified() || m_changedAttributes != 0; }
  // Forgets every change of this editing (the designer declined it).
  void DiscardChanges();
  DWORD GetChangedAttributes() const { return m_changedAttributes; }

  // Toggles one effect (CFM_BOLD, CFM_ITALIC or CFM_UNDERLINE) in the
  // default character format and marks it changed.
  void ToggleEffect(DWORD mask);
  bool HasEffect(DWORD mask) const;

  // The font size steps of the editor's grow and shrink (points): the
  // table 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, then
  // multiples of 36; below 8 whole points down, halves below 2.
  static double GrowSize(double points);
  static double ShrinkSize(double points);
  // Sets the default size one step up or down; false when it stays.
  bool GrowFont(bool grow);

  // The editor's own undo: a snapshot of the text, the selection, the
  // first visible line, the changed mask and the default format is taken
  // before each typed character and format change; at most 64 are kept.
  // The text is kept in the control's own UTF-16 units: taking it is one
  // copy, and restoring it gives back exactly those characters.
  static constexpr size_t kUndoLimit = 64;
  struct Snapshot {
    std::u16string text;
    long start = 0;
    long end = 0;
    int firstLine = 0;
    DWORD changed = 0;
    CHARFORMATA format{};
  };
  void PushSnapshot(std::deque<Snapshot>& list);
  // The control's text in its own units, read into a buffer the editor
  // keeps (valid until the next call).
  std::u16string_view ReadText();
  void RestoreSnapshot(const Snapshot& snapshot);
  bool Undo();
  bool Redo();
  size_t GetUndoCount() const { return m_undo.size(); }
  size_t GetRedoCount() const { return m_redo.size(); }

  // The font dialog (57696) from the default character format: on OK one
  // snapshot, and the face, effects, colour and size that differ are
  // marked changed. The editing goes on while the dialog is open.
  bool ChooseFont();
  bool IsFontDialogOpen() const { return m_fontDialogOpen; }
  // The changes (CFM_ bits) between two default character formats.
  static DWORD ChangedMask(const CHARFORMATA& before, const CHARFORMATA& after);

  // Posts the end of the editing to the parent view (mode 0 end, 1 and 2
  // end and go to the next or previous table cell); nothing without a node.
  void FinishEdit(int mode);

  // The measuring font's metrics, made again when the default character
  // format changed since they were last made.
  void UpdateFont();
  int GetMeasuringHeight() const { return m_fontHeight; }
  int GetAverageCharWidth() const { return m_averageCharWidth; }
  // The width (pixels) the longest line needs: from its first to its last
  // character position, half an average character more for an italic
  // font, plus 1.
  int GetNeededWidth() const;
  // With automatic width and the editor shown: the view widens or narrows
  // the editor to the needed width (never narrower for a text that stands
  // for its table cell, kind 1), keeping the edges the anchor fixes.
  void AutoSize();
  // Scrolls the view so that the caret's line is inside it (not while the
  // editor moves its own selection).
  void EnsureCaretVisible();
  // The formatting rectangle: the client area less the node's margins at
  // the canvas's scale (left rounded, the others rounded down), its right
  // and bottom 1 pixel out.
  void UpdateFormattingRect();
  static CRect MarginsInPixels(double left, double top, double right, double bottom, double scaleX, double scaleY);

 protected:
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT character, UINT repeat, UINT flags);
  afx_msg void OnKillFocus(CWnd* newFocus);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnBold() { ToggleEffect(CFM_BOLD); }
  afx_msg void OnItalic() { ToggleEffect(CFM_ITALIC); }
  afx_msg void OnUnderline() { ToggleEffect(CFM_UNDERLINE); }
  afx_msg void OnUpdateBold(CCmdUI* pCmdUI);
  afx_msg void OnUpdateItalic(CCmdUI* pCmdUI);
  afx_msg void OnUpdateUnderline(CCmdUI* pCmdUI);
  afx_msg void OnSelectAll() { SetSel(0, -1); }
  afx_msg void OnClear() { Clear(); }
  afx_msg void OnCopy() { Copy(); }
  afx_msg void OnCut() { Cut(); }
  afx_msg void OnPaste() { Paste(); }
  afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
  afx_msg void OnGrowFont() { GrowFont(true); }
  afx_msg void OnShrinkFont() { GrowFont(false); }
  afx_msg void OnEditUndo() { Undo(); }
  afx_msg void OnEditRedo() { Redo(); }
  afx_msg void OnFontDialog() { ChooseFont(); }
  // Menu 21121: Cut, Copy, Paste and the font dialog.
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_undo.empty()); }
  afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_redo.empty()); }
  DECLARE_MESSAGE_MAP()

 private:
  KcTextNode* m_node = nullptr;
  bool m_autoWidth = false;
  bool m_autoHeight = false;
  int m_anchor = 4;
  DWORD m_changedAttributes = 0;
  bool m_discarded = false;
  bool m_fontDialogOpen = false;
  CString m_startText;
  // The default character format the measuring metrics were made from.
  CHARFORMATA m_measuredFormat{};
  bool m_measured = false;
  int m_fontHeight = 0;
  int m_averageCharWidth = 0;
  bool m_italic = false;
  bool m_noScroll = false;
  std::deque<Snapshot> m_undo;
  std::deque<Snapshot> m_redo;
  std::u16string m_textBuffer;
};

// The end of an in-place editing, run by the scene editor it was posted
// to: mode 0 ends; 1 and 2 end and type into the next or previous table
// cell in reading order (its text when one stands for the cell).
class KcFinishEdit : public KcPostAction {
 public:
  KcFinishEdit(int mode, KcTextNode* node);
  ~KcFinishEdit() override;
  // A node that left its level meanwhile (deleted, undone) ends the
  // editing without a change to the scene.
  void Run(KcDrawingView* view) override;

 private:
  int m_mode;
  KcTextNode* m_node;
};
