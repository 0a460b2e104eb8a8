// What the combo box and the list box share: the option-and-value model and
// the host's update of the real control.
//
// The options are a text of lines, one option per line; six value lists are
// texts of lines parallel to the options (entry i belongs to option i), and
// six values hold what statements last set. Every item of the real control
// carries its option's index as item data, so sorting keeps the pairing.
// The stored values never follow the user's choice: while the control
// window lives, reading a value reports the live choice instead. Only the
// first value with the first value list selects.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "gpk/props/string_field.h"
#include "platform/afx/gdi_objects.h"

class KcOptionListObj : public KcControlObj {
 public:
  static constexpr int kValueCount = 6;

  // The dispatch ids a kind gives the model's rows.
  struct ListRows {
    LONG optionList;
    LONG valueLists[kValueCount];
    LONG values[kValueCount];
    LONG sort;
  };

  void SetOptionList(KcPropertyContext*, const CString& text) { m_optionList.SetValue(text); }
  void GetOptionList(CString& text) const { text = m_optionList.GetValue(); }
  // Value list k (0 to 5) stored as it is.
  void SetValueListAt(int k, const CString& text) { m_valueLists[k].SetValue(text); }
  const CString& GetValueListAt(int k) const { return m_valueLists[k].GetValue(); }
  // Value k (0 to 5) stored without white space at either end.
  bool SetValueAt(int k, const CString& text);
  const CString& GetValueAt(int k) const { return m_values[k].GetValue(); }

  void SetValueList(KcPropertyContext*, const CString& text) { SetValueListAt(0, text); }
  void SetValueList1(KcPropertyContext*, const CString& text) { SetValueListAt(1, text); }
  void SetValueList2(KcPropertyContext*, const CString& text) { SetValueListAt(2, text); }
  void SetValueList3(KcPropertyContext*, const CString& text) { SetValueListAt(3, text); }
  void SetValueList4(KcPropertyContext*, const CString& text) { SetValueListAt(4, text); }
  void SetValueList5(KcPropertyContext*, const CString& text) { SetValueListAt(5, text); }
  void GetValueList(CString& text) const { text = GetValueListAt(0); }
  void GetValueList1(CString& text) const { text = GetValueListAt(1); }
  void GetValueList2(CString& text) const { text = GetValueListAt(2); }
  void GetValueList3(CString& text) const { text = GetValueListAt(3); }
  void GetValueList4(CString& text) const { text = GetValueListAt(4); }
  void GetValueList5(CString& text) const { text = GetValueListAt(5); }
  bool SetValue(const CString& text) { return SetValueAt(0, text); }
  bool SetValue1(const CString& text) { return SetValueAt(1, text); }
  bool SetValue2(const CString& text) { return SetValueAt(2, text); }
  bool SetValue3(const CString& text) { return SetValueAt(3, text); }
  bool SetValue4(const CString& text) { return SetValueAt(4, text); }
  bool SetValue5(const CString& text) { return SetValueAt(5, text); }
  void GetValue(CString& text) const { text = GetValueAt(0); }
  void GetValue1(CString& text) const { text = GetValueAt(1); }
  void GetValue2(CString& text) const { text = GetValueAt(2); }
  void GetValue3(CString& text) const { text = GetValueAt(3); }
  void GetValue4(CString& text) const { text = GetValueAt(4); }
  void GetValue5(CString& text) const { text = GetValueAt(5); }

  bool GetSort() const { return m_sort.GetValue(); }
  bool IsEnabled() const { return m_enabled.GetValue(); }
  KcFontObj* GetFontObj() { return &m_listFont; }
  const KcFontObj* GetFontObj() const { return &m_listFont; }

  // The lines of a text in the string-list form; false when it cannot be
  // split.
  static bool SplitOptionLines(const CString& text, CStringArray& lines);

 protected:
  KcOptionListObj(const CString& name, KcGraphicCanvas* canvas, KeBorderType borderType);

  // Sets a row of the model (the option list, value lists and values as
  // texts, Sort as a flag); a value of the wrong type is reported. Answers
  // -1 for an id that is no row of the model.
  int SetListProperty(const ListRows& rows, KcPropertyContext* context, const CString& identifier, LONG dispId,
                      KcFieldVariant& value);
  // The option list and value lists as string lists, the stored values as
  // texts or, with `live`, through ReadLiveValue; false for another id.
  bool GetListProperty(const ListRows& rows, LONG dispId, KcFieldVariant& value, bool valuesAsLists);
  // The live choice for value k while the control window exists; false
  // without one (the stored text then answers).
  virtual bool ReadLiveValue(int k, CString& text) const = 0;

  KcSFString m_optionList;
  KcSFString m_valueLists[kValueCount];
  KcSFString m_values[kValueCount];
  KcFontObj m_listFont;
  KcSFBool m_sort{false};
  KcSFBool m_enabled{true};
};

// The host of a combo box or list box: the steps of its update that both
// share (the texts applied last, the font, a new window when the style
// changed) and the filling of the real control with the options.
class KcOptionListHost : public KcControlHostWnd {
 public:
  static constexpr UINT kControlId = 1000;

  explicit KcOptionListHost(KcOptionListObj* owner) : KcControlHostWnd(owner, 0) {}
  KcOptionListObj* GetListObj() const { return dynamic_cast<KcOptionListObj*>(GetSiteObj()); }
  DWORD GetAppliedStyle() const { return m_appliedStyle; }

 protected:
  // The real control's messages for emptying, adding and item data.
  struct FillMessages {
    UINT reset;
    UINT add;
    UINT setItemData;
    LRESULT refused;
  };

  // The window style the object asks for now.
  virtual DWORD ComputeStyle() const = 0;
  // Makes the real control with the style in the host's client area.
  virtual bool MakeControl(DWORD style) = 0;
  // Before the real control is destroyed for a new style.
  virtual void OnControlDestroying() {}

  // The texts applied last forgotten, the style remembered, the control
  // made; -1 when the host or the control cannot be made.
  int CreateHostAndControl(LPCREATESTRUCT lpcs);
  // The first steps of the update: the option and value texts compared with
  // those applied last, the font's record, a control made again for a new
  // style, the font given to it. False (nothing more done) without a
  // window, without a font record or when the control cannot be made again.
  bool BeginUpdate(bool& optionsChanged, bool& valueChanged);
  // Drawing off, the control emptied, each option line trimmed and added
  // with its index as item data until the control refuses one, drawing on.
  void FillOptions(const FillMessages& messages);

  CFont m_font;
  CString m_appliedOptions;
  CString m_appliedValue;
  DWORD m_appliedStyle = 0;
  LOGFONTA m_logFont{};
};
