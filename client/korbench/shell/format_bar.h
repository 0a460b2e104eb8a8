// The format bar (control id 36889): the font name box (32771), the font
// size box (32772), bold, italic and underline, the alignments, larger and
// smaller, and the text colour (32778). The bar only presents its controls:
// the scene editor and the in-place text editor read the boxes and the
// picked colour back when they handle the commands. The boxes check what is
// typed when they lose the focus: a font name takes the spelling of the
// first font that begins with it, a size that is not a number or lies
// outside 1 to 1638 points is refused with a message and the last valid
// size comes back.
#pragma once

#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/standard_controls.h"

class KcFormatBar;

// The base of the two boxes: keys (Tab to the other box, Return and Escape
// tell the bar's owner, Up and Down open the list) and the text shown.
class KcLocalComboBoxEx : public CComboBox {
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The text shown in the edit field.
  CString GetTheText() const;
  // Selects the first item equal to the text (or, with prefix, beginning
  // with it, case ignored); otherwise shows the text as typed.
  void SetTheText(const CString& text, bool prefix);
  void LimitTheText(int limit);
  int GetTextLimit() const { return m_limit; }

 private:
  int m_limit = 0;
};

// The font name box: the fonts of the display, sorted.
class KcFontComboBoxEx : public KcLocalComboBoxEx {
 public:
  // The type flag of a scalable (TrueType) font.
  static constexpr DWORD kTrueTypeFlag = 0x200;
  // Lists every font family, keeping the text shown.
  void FillFontList();
};

// The font size box: sizes in twips read from what is typed.
class KcSizeComboBoxEx : public KcLocalComboBoxEx {
 public:
  // The text in twips: -1 blank, -2 not a number alone (a "+" may follow
  // it), 0 for a negative number, else the number times 20, truncated.
  static int ParseTwips(const CString& text);
  // Twips as the box shows them: half points rounded, "10.5" or "11";
  // empty for a negative value.
  static CString TwipsToPointString(int twips);
  int GetTwipSize() const { return ParseTwips(GetTheText()); }
  // In whole points (truncated); -1 blank, -2 not a number.
  int GetPointSize() const;
  // Shows the size (unless the box already shows its text) and keeps it
  // as the last valid one.
  void SetTwipSize(int twips);
  int GetLastValidTwips() const { return m_lastValidTwips; }
  void SetLastValidTwips(int twips) { m_lastValidTwips = twips; }
  // The standard sizes 8 to 72, the size shown kept.
  void FillSizes();

 private:
  int m_lastValidTwips = 0;
};

class KcFormatBar : public CToolBar {
  DECLARE_DYNAMIC(KcFormatBar)
 public:
  // The smallest and largest font sizes the size box takes, in twips.
  static constexpr int kMinTwips = 20;
  static constexpr int kMaxTwips = 32760;

  BOOL Create(CWnd* pParentWnd, UINT nID);
  // The name box's text without its outer blanks, spelled as the first
  // item equal to it (case ignored).
  CString GetFontNameText() const;
  void SetFontNameText(const CString& name);
  // The size box's reading in whole points (see ParsePointSize).
  int GetPointSize() const;
  // Shows a size text from the selection; a valid one becomes the last
  // valid size.
  void SetSizeText(const CString& text);
  // A size text in whole points, truncated: -1 blank, -2 not a number
  // (a "+" may follow the number), 0 for a negative number.
  static int ParsePointSize(const CString& text);
  // Whether the keyboard focus is in one of the boxes.
  bool HasBoxFocus() const;
  // The box that holds the keyboard focus (32771 or 32772), else 0.
  UINT GetFocusedBox() const;
  // The colour the colour button applies; false for the cell without a
  // colour.
  bool GetPickedColour(COLORREF* colour) const;
  void SetPickedColour(COLORREF colour, bool none = false);
  // The colour the button shows (the bar's current colour).
  void SetColorButtonImage(COLORREF colour) { m_currentColour = colour; }
  COLORREF GetCurrentColour() const { return m_currentColour; }
  CComboBox& GetFontNameBox() { return m_nameBox; }
  CComboBox& GetFontSizeBox() { return m_sizeBox; }
  KcSizeComboBoxEx& GetSizeBox() { return m_sizeBox; }
  KcFontComboBoxEx& GetNameBox() { return m_nameBox; }

  // The size box's list for the font named (step of a drop-down).
  void OnFontSizeDropDown();
  // Leaving the name box: the first font that begins with the text.
  void OnFontNameKillFocus();
  // Leaving the size box: the text checked, the last valid size back for
  // a bad one.
  void OnFontSizeKillFocus();
  // Tells the owner what a box did (NM_RETURN, NM_KILLFOCUS).
  void NotifyOwner(int code);
  // Moves the focus from one box to the other.
  void FocusNextBox(CWnd* from);

  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  KcFontComboBoxEx m_nameBox;
  KcSizeComboBoxEx m_sizeBox;
  COLORREF m_currentColour = 0;
  COLORREF m_pickedColour = 0;
  bool m_pickedNone = false;
  // A size message is up: the focus it takes changes nothing.
  bool m_checkingSize = false;
};
