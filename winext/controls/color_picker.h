// KcColorPickerDropDown: the named colours of the colour table as a grid of
// swatches, eight to a row, with an optional default button above and a
// custom-colour button below. A highlight follows the mouse and the arrow
// keys; its observers (KiColorPickerObserver) hear of highlight changes,
// acceptance, cancellation and the loss of the focus, and the owner then
// reads the chosen colour (for the custom button, from the colour dialog).
#pragma once

#include <vector>

#include "datapak/ptr_list.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/wnd.h"

class KcColorPickerDropDown;

class KiColorPickerObserver {
 public:
  virtual ~KiColorPickerObserver() = default;
  virtual void OnColorPickerChange(KcColorPickerDropDown* pPicker) = 0;
  virtual void OnColorPickerAccept(KcColorPickerDropDown* pPicker) = 0;
  virtual void OnColorPickerCancel(KcColorPickerDropDown* pPicker) = 0;
  virtual void OnColorPickerKillFocus(KcColorPickerDropDown* pPicker, CWnd* pNewWnd) = 0;
};

// The picker's observers; the list owns none of them.
using KcColorPickerObserverDLP = TPtrList<KiColorPickerObserver>;

// One swatch: a colour of the table and its name.
struct KcColorPickerCell {
  CString name;
  COLORREF color;
};

class KcColorPickerDropDown : public CWnd {
  DECLARE_DYNAMIC(KcColorPickerDropDown)
 public:
  static constexpr int kNone = -1;
  static constexpr int kCustomButton = -2;
  static constexpr int kDefaultButton = -3;
  static constexpr int kMaxCells = 100;
  // The value that stands for the default button.
  static constexpr COLORREF kDefaultColor = 0xFF000000;
  // What a cancelled custom-colour dialog gives.
  static constexpr COLORREF kNoColor = 0xFFFFFFFF;

  KcColorPickerDropDown();
  ~KcColorPickerDropDown() override;

  // A visible child of the parent; a button exists when its text is given
  // and not empty. FALSE when the window cannot be made.
  virtual int Create(CWnd* pParentWnd, COLORREF crInitial, LPCTSTR lpszDefaultText, LPCTSTR lpszCustomText);

  void AddObserver(KiColorPickerObserver* pObserver);
  void RemoveObserver(KiColorPickerObserver* pObserver);

  void SetCurrentSelection(COLORREF crColor);
  void GetCurrentSelection(int& nIndex) const;
  // The chosen colour, also given back through the reference. The custom
  // button runs the colour dialog; its cancellation gives kNoColor.
  COLORREF GetCurrentSelection(COLORREF& crColor);
  void SetCurrentHighlight(int nIndex);
  void GetCurrentHighlight(int& nIndex) const;

  int GetCellCount() const { return m_nCells; }
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nColumns; }
  int GetRow(int nIndex) const;
  int GetColumn(int nIndex) const;
  int GetIndex(int nRow, int nColumn) const;
  COLORREF GetColor(int nIndex) const;
  LPCTSTR GetColorName(int nIndex) const;
  int FindCellFromColor(COLORREF crColor) const;
  int GetCellRect(int nIndex, CRect& rect) const;

  // Accepts the highlighted cell (or cancels) and tells the observers.
  void CloseParent(bool bAccept);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // The colours shown: the colour table's, at most kMaxCells of them.
  virtual void LoadColorTable(std::vector<KcColorPickerCell>& cells) const;
  void Initialize();
  void SetWindowSize();
  void CreateToolTips();
  void DrawCell(CDC* pDC, int nIndex);
  void DrawButton(CDC* pDC, int nIndex);
  void InvalidateCell(int nIndex);
  int IndexFromPoint(CPoint point) const;
  bool HasDefaultButton() const { return !m_strDefaultText.IsEmpty(); }
  bool HasCustomButton() const { return !m_strCustomText.IsEmpty(); }
  int DefaultButtonOffset() const;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg UINT OnGetDlgCode();
  afx_msg LRESULT OnPaletteChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  std::vector<KcColorPickerCell> m_cells;
  int m_nCells = 0;
  int m_nColumns = 8;
  int m_nRows = 0;
  int m_nCellSize = 18;
  int m_nMargin = 2;
  int m_nButtonHeight = 0;
  int m_nSelected = kNone;
  int m_nHighlighted = kNone;
  CString m_strDefaultText;
  CString m_strCustomText;
  CFont m_font;
  CRect m_rcDefaultButton;
  CRect m_rcWindow;
  CRect m_rcCustomButton;
  COLORREF m_crInitial = 0;
  COLORREF m_crColor = 0;
  CToolTipCtrl m_toolTips;
  CWnd* m_pParent = nullptr;
  KcColorPickerObserverDLP* m_pObservers = nullptr;
};
