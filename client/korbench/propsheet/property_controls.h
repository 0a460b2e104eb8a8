// The editing controls of the property value editor, one per kind of
// property: a plain edit for text, numbers and formulas, a drop-down list
// for truth values, font names and enumerations, the colour and date combo
// boxes, an edit with a "..." button that browses for a file or edits a
// list of strings, and a "..." button for an ActiveX control's state. Each
// derives from its window class and from KcPropertyValueEditorCtrl, which
// loads, applies and reverts the value; their own notifications reach the
// base through RouteControlNotify.
#pragma once

#include <memory>

#include "client/korbench/propsheet/property_edit_wnd.h"
#include "client/korbench/propsheet/property_value_editor.h"
#include "winext/controls/combo_box_variants.h"

class KcSFEnum;

// The base's notification for an edit's or combo box's code; false for
// other codes.
bool RouteControlNotify(KcPropertyValueEditorCtrl* control, UINT code);

class KcPropertyEditCtrl : public KcPropertyEditWnd, public KcPropertyValueEditorCtrl {
  DECLARE_DYNAMIC(KcPropertyEditCtrl)
 public:
  explicit KcPropertyEditCtrl(KcPropertyValueEditor* editor) : KcPropertyValueEditorCtrl(editor) {}
  CEdit* GetEditWindow() override { return GetSafeHwnd() != nullptr ? this : nullptr; }
  CWnd* GetControlWnd() override { return this; }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The combo boxes' edit field is a KcPropertyEditWnd.
template <class TCombo>
class TPropertyComboCtrl : public TCombo, public KcPropertyValueEditorCtrl {
 public:
  explicit TPropertyComboCtrl(KcPropertyValueEditor* editor) : KcPropertyValueEditorCtrl(editor) {}
  CEdit* DoCreateEditCtrl(CWnd* pParentWnd, int nID) override {
    auto edit = std::make_unique<KcPropertyEditWnd>();
    if (!edit->CreateEditWnd(pParentWnd, static_cast<UINT>(nID), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0))
      return nullptr;
    return edit.release();
  }
  CEdit* GetEditWindow() override { return TCombo::GetEditCtrl(); }
  CWnd* GetControlWnd() override { return this; }
};

class KcPropertyEnumCtrl : public TPropertyComboCtrl<KcComboBoxList> {
  DECLARE_DYNAMIC(KcPropertyEnumCtrl)
 public:
  static constexpr int kMaxRows = 8;
  explicit KcPropertyEnumCtrl(KcPropertyValueEditor* editor) : TPropertyComboCtrl(editor) {}
  // The list of the property's values first; false when it has none.
  bool Load(KcPropertyBag* object, KcPropertyInfo* info) override;
  // The values offered: False/True, the installed fonts, an enumeration's
  // legal values; null when the property has no list.
  static std::unique_ptr<KcSFEnum> BuildEnumFieldForInfo(const KcPropertyInfo* info);
};

class KcPropertyColorCtrl : public TPropertyComboCtrl<KcComboBoxColor> {
  DECLARE_DYNAMIC(KcPropertyColorCtrl)
 public:
  explicit KcPropertyColorCtrl(KcPropertyValueEditor* editor) : TPropertyComboCtrl(editor) {}
  // The notifications are the base's.
  bool SetDoNotify(bool notify) override { return SetNotify(notify); }
};

class KcPropertyDateCtrl : public TPropertyComboCtrl<KcComboBoxCalendar> {
  DECLARE_DYNAMIC(KcPropertyDateCtrl)
 public:
  explicit KcPropertyDateCtrl(KcPropertyValueEditor* editor) : TPropertyComboCtrl(editor) {}
};

// A window with a square "..." button at its right edge; a release on the
// button runs OnButton.
class KcPropertyButtonCtrl : public CWnd, public KcPropertyValueEditorCtrl {
  DECLARE_DYNAMIC(KcPropertyButtonCtrl)
 public:
  explicit KcPropertyButtonCtrl(KcPropertyValueEditor* editor) : KcPropertyValueEditorCtrl(editor) {}
  bool CreateCtrl(CWnd* parent, UINT id, DWORD style);
  CWnd* GetControlWnd() override { return this; }
  const CRect& GetButtonRect() const { return m_button; }
  bool IsPressed() const { return m_pressed; }

 protected:
  virtual void OnButton() = 0;
  // The area beside the button (the inner edit's).
  virtual void LayoutInner(int, int) {}
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  DECLARE_MESSAGE_MAP()

  CRect m_button;
  bool m_pressed = false;
  bool m_tracking = false;
  bool m_notifyBefore = true;
};

// The button beside an inner edit that holds the text.
class KcPropertyInnerEditCtrl : public KcPropertyButtonCtrl {
  DECLARE_DYNAMIC(KcPropertyInnerEditCtrl)
 public:
  explicit KcPropertyInnerEditCtrl(KcPropertyValueEditor* editor);
  ~KcPropertyInnerEditCtrl() override;
  CEdit* GetEditWindow() override;

 protected:
  void LayoutInner(int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The whole text replaced as one undoable edit, focused and selected.
  void ReplaceAll(const CString& text);

  std::unique_ptr<KcPropertyEditCtrl> m_inner;
};

class KcPropertyPathCtrl : public KcPropertyInnerEditCtrl {
  DECLARE_DYNAMIC(KcPropertyPathCtrl)
 public:
  explicit KcPropertyPathCtrl(KcPropertyValueEditor* editor) : KcPropertyInnerEditCtrl(editor) {}
  bool Browse();

 protected:
  void OnButton() override { Browse(); }
};

class KcPropertyMultiStringCtrl : public KcPropertyInnerEditCtrl {
  DECLARE_DYNAMIC(KcPropertyMultiStringCtrl)
 public:
  explicit KcPropertyMultiStringCtrl(KcPropertyValueEditor* editor) : KcPropertyInnerEditCtrl(editor) {}
  bool EditList();

 protected:
  void OnButton() override { EditList(); }
};

// The state of an ActiveX control: the "..." opens its property pages (or
// its About box for the about row); the state is stored as a string.
class KcPropertyCustomCtrl : public KcPropertyButtonCtrl {
  DECLARE_DYNAMIC(KcPropertyCustomCtrl)
 public:
  KcPropertyCustomCtrl(KcPropertyValueEditor* editor, CWnd* owner)
      : KcPropertyButtonCtrl(editor), m_owner(owner) {}
  CEdit* GetEditWindow() override { return nullptr; }
  bool IsModified() override { return m_pushing; }
  bool Apply() override;
  bool OpenPropertyPages();
  bool ShowAboutBox();

 protected:
  void OnButton() override;

 private:
  CWnd* m_owner;
  bool m_pushing = false;
};

// The file dialog's filter for a path property.
class KcFilterSelector {
 public:
  KcFilterSelector(KcPropertyBag* object, KcPropertyInfo* info);
  KcFilterSelector(const KcFilterSelector&) = delete;
  KcFilterSelector& operator=(const KcFilterSelector&) = delete;
  ~KcFilterSelector();
  // The string resource that holds the filter.
  UINT GetFilterId() const;
  CString GetFilter() const;

 private:
  KcPropertyBag* m_object;
  KcPropertyInfo* m_info;
};
