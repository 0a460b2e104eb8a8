// Small controls of the dialogs: a check button drawn from a bitmap strip
// (KcCheckButton), a pop-up edit that floats over a view and closes when the
// user leaves it (KcFloatingEditBoxDlg), an edit for file names that refuses
// forbidden characters and keeps the path within 260 characters
// (KcPathNameEdit), and a combo and a list box whose horizontal scroll
// extent follows their widest item (KcScrollableComboBox,
// KcScrollableListBox).
#pragma once

#include "datapak/string_list.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/gdi_objects.h"

// ------------------------------------------------------------ check button

class KcCheckButton : public CButton {
 public:
  enum KeState { kNormal = 0, kPressed = 1, kFocused = 2, kDisabled = 3 };

  // Makes the class-wide fonts and image strip on first use; throws the class
  // library's memory exception when they cannot be made.
  KcCheckButton();
  ~KcCheckButton() override;

  // An owner-drawn child with an empty rectangle; the owner places it.
  int Create(const CString& strCaption, CWnd* pParentWnd, UINT nID);
  bool GetCheck() const { return m_bChecked; }
  void SetCheck(int nCheck);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  virtual void DoDraw(CDC* pDC, KeState eState);

  // The caption as it fits `width` pixels of m_font on the context: whole,
  // shortened with "...", or empty when fewer than four characters fit.
  static CString FitCaption(CDC* pDC, const CString& strCaption, int width);

  static CFont m_font;
  static CFont m_boldFont;
  static CBitmap m_bmpButtons;
  static bool m_initClass;

 protected:
  static void InitButton();

  bool m_bChecked = false;
};

// ------------------------------------------------------- floating edit box

class KcFloatingEditBox : public CEdit {
 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  // A press outside the client area (the edit has the capture) closes.
  bool CloseOnPressOutside(CPoint point);
};

class KcFloatingEditBoxDlg : public CWnd {
 public:
  KcFloatingEditBoxDlg() = default;
  ~KcFloatingEditBoxDlg() override;

  // A hidden pop-up of class "KOROVERLAP" owned by the parent, holding the
  // multi-line edit; the owner places and sizes it.
  bool Create(CWnd* pParentWnd);
  void SetText(const CString& strText);
  const CString& GetText(CString& strText);
  void Open(LPCTSTR lpszText = nullptr);
  void Close();
  KcFloatingEditBox& GetEdit() { return m_edit; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CString m_strText;
  KcFloatingEditBox m_edit;
};

// ---------------------------------------------------------- path name edit

class KcPathNameEdit : public CEdit {
 public:
  static constexpr int kMaxPath = 260;

  explicit KcPathNameEdit(UINT nMaxExt = 4);
  ~KcPathNameEdit() override;

  void SetMaxExt(UINT nMaxExt) { m_nMaxExt = nMaxExt; }
  UINT GetMaxExt() const { return m_nMaxExt; }
  void SetInvalidCharsString(LPCTSTR lpszChars) { m_strInvalidChars = lpszChars; }

  // The edit, limited to 260 less the extension reserve.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // How long a name may be so that the whole path stays within 260.
  static int GetMaxTextLen(const CString& strPath, UINT nMaxExt);
  int GetMaxTextLen() const;
  BOOL IsValidChar(TCHAR ch) const;
  CString& RemoveBadChars(CString& strText) const;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnTextChanged();
  DECLARE_MESSAGE_MAP()

  void ReplaceText(const CString& strText);

  CString m_strInvalidChars = ";*";
  UINT m_nMaxExt;
};

// ----------------------------------------------------- scrollable combo box

class KcScrollableComboBox : public CComboBox {
 public:
  KcScrollableComboBox() = default;
  ~KcScrollableComboBox() override;

  int AddStringEx(LPCTSTR lpszText);
  int InsertStringEx(int nIndex, LPCTSTR lpszText);
  int DeleteStringEx(int nIndex);
  void ResetContentEx();
  void UpdateHorizontalExtent();
  bool LoadStringArray(const CStringArray* pStrings);
  bool LoadStringList(const KcStringDLP* pStrings);
  // The text's width plus 6 in the combo's font (its parent's when it has
  // none) on a display context; -1 without one.
  int GetStringWidth(LPCTSTR lpszText) const;
  bool IsScrollable() const { return m_bScrollable; }

 protected:
  bool SetScrollable();
  bool Recreate();
  // Empties the combo and adds the strings, the first failure ending it.
  template <typename Each>
  bool Load(Each each);
  // Widens the extent to an item's width once the item is wider than the box.
  void AccommodateString(int nIndex, LPCTSTR lpszText);

  bool m_bScrollable = false;
};

// ------------------------------------------------------ scrollable list box

class KcScrollableListBox : public CListBox {
 public:
  KcScrollableListBox() = default;
  ~KcScrollableListBox() override;

  int AddString(LPCTSTR lpszText);
  int InsertString(int nIndex, LPCTSTR lpszText);
  int DeleteString(UINT nIndex);
  void ResetContent();
  void SetHorizontalExtent(int cxExtent);
  void UpdateHorizontalExtent();
  bool LoadStringArray(const CStringArray* pStrings);
  bool LoadStringList(const KcStringDLP* pStrings);
  CFont* GetSafeFont() const;
  int GetStringWidth(LPCTSTR lpszText) const;

 protected:
  void AccommodateString(LPCTSTR lpszText);
  template <typename Each>
  bool Load(Each each);
};
