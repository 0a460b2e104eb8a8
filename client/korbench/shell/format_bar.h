// The format bar (control id 36889): the font name box (32771), the font
// size box (32772), bold, italic and underline, the alignments, larger and
// smaller, and the text colour (32778). The bar only presents its controls:
// the scene editor and the in-place text editor read the boxes and the
// picked colour back when they handle the commands. The boxes check what is
// typed when they lose the focus: a font name takes the spelling of the
// first font that begins with it, a size that is not a number or lies
// outside 1 to 1638 points is refused with a message and the last valid
// size comes back. The colour button's arrow drops a colour picker down
// under it; choosing a colour there sends 32778 to the bar's parent.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"
#include "winext/controls/color_picker.h"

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

// What the font name box knows of a listed family (the item data of its
// entry, owned by the box).
struct KcFontDescription {
  CString faceName;
  CString script;
  BYTE charSet = 0;
  BYTE pitchAndFamily = 0;
  // KcFontComboBoxEx::kTrueTypeFlag for a scalable font.
  DWORD typeFlags = 0;
};

// The font name box: the font families of the display, sorted, each drawn
// after its type's mark (bitmap 167: scalable fonts get the TrueType mark).
class KcFontComboBoxEx : public KcLocalComboBoxEx {
 public:
  // The type flag of a scalable (TrueType) font.
  static constexpr DWORD kTrueTypeFlag = 0x200;
  // The width of the type marks before an entry's text.
  static constexpr int kTextIndent = 22;
  KcFontComboBoxEx();
  ~KcFontComboBoxEx() override;
  // Lists every font family, keeping the text shown.
  void FillFontList();
  // A family told by the enumeration, listed once.
  void AddFamily(const LOGFONTA& font, DWORD type);
  // The description of the entry of exactly that name, or null.
  const KcFontDescription* FindDescription(const CString& name) const;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

 private:
  std::vector<std::unique_ptr<KcFontDescription>> m_descriptions;
  CBitmap m_typeMarks;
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
  // The sizes of the family, the text shown kept: a family of bitmap fonts
  // lists the sizes it has, any other the standard sizes 8 to 72; no
  // family, no sizes.
  void FillSizes(const CString& faceName);
  // A size of a bitmap font, in order, once.
  void AddSize(int twips);
  int GetPixelsPerInch() const { return m_pixelsPerInch; }

 private:
  int m_lastValidTwips = 0;
  int m_pixelsPerInch = 96;
};

// The pop-up tool window (class "KORCBDROPDOWN") that holds the colour
// picker under the colour button. Tab, Return, Escape and Alt+Up/Down hide
// it; a press outside it goes on to the window under the pointer.
class KcFormatBarDropDownWnd : public CWnd {
 public:
  KcFormatBarDropDownWnd() = default;
  ~KcFormatBarDropDownWnd() override;
  // The hidden pop-up with the owner's picker in it, 2 pixels larger than
  // the picker each way; false when either cannot be made.
  bool Create(KcFormatBar* owner);
  KcColorPickerDropDown* GetPicker() const { return m_picker; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // A press on the window (client point): true when handled.
  bool OnPress(UINT message, UINT nFlags, CPoint point);

  KcFormatBar* m_owner = nullptr;
  KcColorPickerDropDown* m_picker = nullptr;
};

class KcFormatBar : public CToolBar, public KiColorPickerObserver {
  DECLARE_DYNAMIC(KcFormatBar)
 public:
  ~KcFormatBar() override;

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
  // The height of the characters of the boxes' font, kept for every font
  // name box of the process (0 before a bar measured it).
  static int GetListItemHeight();
  // The box that holds the keyboard focus (32771 or 32772), else 0.
  UINT GetFocusedBox() const;
  // The colour the colour button applies: the picker's selection, black
  // with none; false when the picker's more-colours choice gave none.
  bool GetPickedColour(COLORREF* colour) const;
  // Selects the colour in the picker.
  void SetPickedColour(COLORREF colour);
  KcColorPickerDropDown* GetColorPicker() const { return m_dropDown.GetPicker(); }
  // Keeps the colour as the bar's current colour and paints it as the bar
  // under the colour button's letter.
  void SetColorButtonImage(COLORREF colour);
  COLORREF GetCurrentColour() const { return m_currentColour; }
  // Once the bar is made (by the main frame): the name and size boxes sit
  // over buttons 0 and 2, turned into separators as wide as the boxes, and
  // the colour button gets its drop-down arrow.
  void PositionControls();

  // The colour drop-down: shown under the colour button; hidden (the
  // focus back to the bar when asked) after a choice or a cancel.
  void ShowDropDown();
  void HideDropDown(bool applied, bool restoreFocus);
  bool IsDropDownVisible() const;
  virtual void NotifyParentOpenedDropDown() {}
  virtual void NotifyParentClosedDropDown(bool /*applied*/) {}
  // The picker made in the drop-down window (more colours: string 10523),
  // the bar observing it; null when it cannot be made.
  virtual KcColorPickerDropDown* DoCreateDropDownCtrl(CWnd* parent);
  void OnColorPickerChange(KcColorPickerDropDown*) override {}
  // Sends 32778 to the bar's parent, then hides the drop-down.
  void OnColorPickerAccept(KcColorPickerDropDown* picker) override;
  void OnColorPickerCancel(KcColorPickerDropDown* picker) override;
  // Hides the drop-down unless the focus went to the bar or into it.
  void OnColorPickerKillFocus(KcColorPickerDropDown* picker, CWnd* newFocus) override;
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
  // The colour button's drop-down notice comes back from the owner.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnDropDown(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  KcFontComboBoxEx m_nameBox;
  KcSizeComboBoxEx m_sizeBox;
  KcFormatBarDropDownWnd m_dropDown;
  // The boxes' font's average character width and height.
  int m_charWidth = 7;
  int m_charHeight = 13;
  COLORREF m_currentColour = 0;
  // A size message is up: the focus it takes changes nothing.
  bool m_checkingSize = false;
};
