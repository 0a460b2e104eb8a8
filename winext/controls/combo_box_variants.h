// The four ready combo boxes with a drop-down window: a month calendar, the
// colour picker, a list box and a tree. Each makes its control in
// DoCreateDropDownCtrl, fills it from the combo's text as the drop-down
// opens and writes the chosen entry back as the combo's text as it closes.
//
// The list and the tree close their drop-down by posting themselves
// WM_KC_EDITOR_NOTIFY with wParam kCloseDropDownCode: the low word of lParam
// accepts, the high word gives the combo the focus.
#pragma once

#include "platform/afx/controls/calendar_rebar.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/datetime.h"
#include "winext/controls/color_picker.h"
#include "winext/controls/combo_box.h"
#include "winext/controls/grid_ctrl.h"

constexpr WPARAM kCloseDropDownCode = 1639;

// ---------------------------------------------------------------- calendar

class KcDropDownCalendar : public CMonthCalCtrl {
 public:
  explicit KcDropDownCalendar(KcComboBox* pComboBox) : m_pComboBox(pComboBox) {}
  ~KcDropDownCalendar() override;

 protected:
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  KcComboBox* m_pComboBox;
};

class KcComboBoxCalendar : public KcComboBox {
  DECLARE_DYNAMIC(KcComboBoxCalendar)
 public:
  KcComboBoxCalendar();
  ~KcComboBoxCalendar() override;
  KcDropDownCalendar* GetCalendarCtrl() const;
  const COleDateTime& GetDate() const { return m_date; }

  CWnd* DoCreateDropDownCtrl(KcComboBoxDropDownWnd* pDropDown) override;
  bool IsDropDownSelfSizing() override { return true; }
  bool NotifyParentOpeningDropDown() override;
  void NotifyParentClosedDropDown(bool bAccept) override;

 protected:
  COleDateTime m_date;
};

// ------------------------------------------------------------------ colour

class KcComboBoxColor : public KcComboBox, public KiColorPickerObserver {
  DECLARE_DYNAMIC(KcComboBoxColor)
 public:
  KcComboBoxColor();
  ~KcComboBoxColor() override;
  KcColorPickerDropDown* GetColorPickerDropDown() const;

  bool Create(CWnd* pParentWnd, UINT nID, DWORD dwStyle, DWORD dwExStyle = 0) override;
  CWnd* DoCreateDropDownCtrl(KcComboBoxDropDownWnd* pDropDown) override;
  bool IsDropDownSelfSizing() override { return true; }
  bool NotifyParentOpeningDropDown() override;
  void NotifyParentClosedDropDown(bool bAccept) override;
  // A hook for derived editors around the custom-colour dialog; stores
  // nothing and answers the negation of its argument.
  virtual bool SetDoNotify(bool bNotify);

  void OnColorPickerChange(KcColorPickerDropDown* pPicker) override;
  void OnColorPickerAccept(KcColorPickerDropDown* pPicker) override;
  void OnColorPickerCancel(KcColorPickerDropDown* pPicker) override;
  void OnColorPickerKillFocus(KcColorPickerDropDown* pPicker, CWnd* pNewWnd) override;

 protected:
  afx_msg LRESULT OnInitialText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// -------------------------------------------------------------------- list

class KcDropDownList : public CListBox {
 public:
  explicit KcDropDownList(KcComboBox* pComboBox) : m_pComboBox(pComboBox) {}
  ~KcDropDownList() override;
  int GetRowCount() const { return m_nRows; }
  // The rows the open drop-down shows (at least one).
  void SetRowCount(int nRows) { m_nRows = nRows > 0 ? nRows : 1; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSelChange();
  afx_msg LRESULT OnCloseDropDown(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  KcComboBox* m_pComboBox;
  int m_nRows = 8;
};

class KcComboBoxList : public KcComboBox {
  DECLARE_DYNAMIC(KcComboBoxList)
 public:
  KcComboBoxList();
  ~KcComboBoxList() override;
  KcDropDownList* GetDropDownList() const;

  CWnd* DoCreateDropDownCtrl(KcComboBoxDropDownWnd* pDropDown) override;
  bool IsDropDownSelfSizing() override { return true; }
  bool NotifyParentOpeningDropDown() override;
  void NotifyParentOpenedDropDown() override;
  void NotifyParentClosedDropDown(bool bAccept) override;

 protected:
  afx_msg LRESULT OnResetList(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetListFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// -------------------------------------------------------------------- tree

class KcDropDownTree : public CTreeCtrl {
 public:
  explicit KcDropDownTree(KcComboBox* pComboBox) : m_pComboBox(pComboBox) {}
  ~KcDropDownTree() override;

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnCloseDropDown(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  KcComboBox* m_pComboBox;
};

class KcComboBoxTree : public KcComboBox {
  DECLARE_DYNAMIC(KcComboBoxTree)
 public:
  KcComboBoxTree();
  ~KcComboBoxTree() override;
  KcDropDownTree* GetTreeCtrl() const;

  // The item at the end of the dotted path under hStart (the root when
  // null). Parts in double quotes are read without them.
  HTREEITEM FindMultiPartString(HTREEITEM hStart, const CString& strPath, bool bCaseSensitive) const;
  // The first item after hAfter (pre-order) whose text equals the text.
  HTREEITEM FindStringExact(HTREEITEM hAfter, const CString& strText, bool bCaseSensitive) const;
  bool SetCurSel(HTREEITEM hItem);
  HTREEITEM SetCurSel(int nIndex);
  HTREEITEM GetCurSel() const;
  // The item's text after its ancestors', joined by dots; a part holding a
  // blank, tab, dot or double quote is quoted, inner quotes doubled.
  CString GetPathText(HTREEITEM hItem) const;

  CWnd* DoCreateDropDownCtrl(KcComboBoxDropDownWnd* pDropDown) override;
  void NotifyParentClosedDropDown(bool bAccept) override;

 protected:
  afx_msg LRESULT OnResetTree(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
