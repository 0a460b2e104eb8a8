#pragma once

#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/standard_controls.h"

// The format bar: font, size and colour of the selected text.
// The format bar: the font name box (32771) and the font size box (32772)
// that the scene editor reads back when it applies a font or a size, and
// the text colour its colour button applies (32778).
class KcFormatBar : public CToolBar {
  DECLARE_DYNAMIC(KcFormatBar)
 public:
  BOOL Create(CWnd* pParentWnd, UINT nID);
  // The name box's text without its outer blanks, spelled as the first
  // item equal to it (case ignored).
  CString GetFontNameText() const;
  void SetFontNameText(const CString& name);
  // The size box's reading in whole points (see ParsePointSize).
  int GetPointSize() const;
  void SetSizeText(const CString& text);
  // A size text in whole points, truncated: -1 blank, -2 not a number
  // (a "+" may follow the number), 0 for a negative number.
  static int ParsePointSize(const CString& text);
  // Whether the keyboard focus is in one of the boxes.
  bool HasBoxFocus() const;
  // The colour the colour button applies; false for the cell without a
  // colour.
  bool GetPickedColour(COLORREF* colour) const;
  void SetPickedColour(COLORREF colour, bool none = false);
  // The colour the button shows (the bar's current colour).
  void SetColorButtonImage(COLORREF colour) { m_currentColour = colour; }
  COLORREF GetCurrentColour() const { return m_currentColour; }
  CComboBox& GetFontNameBox() { return m_nameBox; }
  CComboBox& GetFontSizeBox() { return m_sizeBox; }

 private:
  CComboBox m_nameBox;
  CComboBox m_sizeBox;
  COLORREF m_currentColour = 0;
  COLORREF m_pickedColour = 0;
  bool m_pickedNone = false;
};

