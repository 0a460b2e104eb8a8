// KcColorComboBox: an owner-drawn drop-down list of the named colours, each
// shown with a swatch, and optionally a custom colour: a colour that is not
// in the list shows as "h" and its six hexadecimal digits, and the last item
// ("More Colors...") opens the colour dialog.
#pragma once

#include "platform/afx/controls/standard_controls.h"

class KcColorComboBox : public CComboBox {
 public:
  // The item data of the entry that opens the colour dialog.
  static constexpr DWORD_PTR kMoreColorsData = static_cast<DWORD_PTR>(0xFFFFFFFEu);

  KcColorComboBox();
  ~KcColorComboBox() override;

  // Fills the list with the named colours (and the more-colours entry when
  // custom colours are allowed) and shows the colour; false when an item
  // cannot be added.
  bool LoadColors(COLORREF color, bool allowCustom);
  // The colour shown: the selected item's, or the custom colour when nothing
  // is selected and custom colours are allowed. False for the more-colours
  // entry and for no colour.
  bool GetColor(COLORREF& color) const;
  // Selects the first item of the colour (true); otherwise the colour becomes
  // the custom colour and nothing is selected (false).
  bool SetColor(COLORREF color);

  // Runs the colour dialog with the process's custom colours; OK shows the
  // chosen colour, anything else the colour the list was opened with.
  virtual void OnCustomColor();

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

  // The custom colour's text: "h" and the colour value (red in its low
  // byte) in at least six lower-case hexadecimal digits.
  static CString FormatCustomColor(COLORREF color);

  // The sixteen custom colours of the colour dialog, shared by every colour
  // combo box of the process.
  static COLORREF* GetCustomColors();

 protected:
  afx_msg BOOL OnDropDown();
  afx_msg BOOL OnCloseUp();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_allowCustom = true;
  COLORREF m_customColor = 0;
  COLORREF m_colorAtDropDown = 0;
};
