// The bars of the studio's frames whose contents come with later work, as
// the windows the frames lay out now: the variables bar of a scene frame
// (36883, its own file), the palette (36887), the format bar (36889) and the formula bar
// (36888); the object inspector (36885) has its own file. Each is a real bar of its kind,
// titled, docked, shown and hidden with its frame and kept in the bar
// layouts; what each lists and edits joins with its own issue.
#pragma once

#include <vector>

#include "dockui/splitter_dialog_bar.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "client/korbench/shell/palette_bar.h"
#include "client/korbench/shell/parameter_bar.h"
#include "dockui/tabbed_dialog_bar.h"
#include "platform/afx/bars/bars.h"

class CView;
class KcDrawingLevel;

// The profile sections that keep the main frame's bar layouts: one for the
// design frames, one for frames in run mode.
inline constexpr LPCTSTR kDesignBarLayout = "MainFrameBars";
inline constexpr LPCTSTR kRunBarLayout = "MainFrameBarsRT";
class KcProjectDoc;
class KcPropertyBag;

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

// The formula bar: the formula of the property being edited.
class KcFormulaBar : public CToolBar {
  DECLARE_DYNAMIC(KcFormulaBar)
 public:
  // Its band keeps this width.
  static constexpr int kFixedWidth = 400;

  BOOL Create(CWnd* pParentWnd, UINT nID);
  // A change broadcast of the project document.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  // The level whose objects the bar edits (none for null).
  void SetLevel(KcProjectDoc* document, KcDrawingLevel* level);
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
};
