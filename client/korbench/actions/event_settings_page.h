// The set-values page of the element-action dialog: the parameters the
// event method sets when the event occurs, one grid row each (name and
// value), kept as the method's parameter settings.
//
// KcEventSettingsGridCtrl checks each name through the dialog's name
// resolution (a parameter or a property may be set; objects, columns and
// resources are read-only; a name the formulas cannot spell is refused) and
// parses each value through the dialog's parser for the name's type. A
// refused name keeps its editor open and blocks New and Delete.
#pragma once

#include "client/korbench/actions/embedded_page.h"
#include "gpk/props/field_types.h"
#include "winext/controls/grid_ctrl.h"

class KcEventMethodsDlg;
class KcEventSettingsPpg;
class KcParamSettingDLP;

class KcEventSettingsGridCtrl : public KcGridCtrl {
 public:
  KcEventSettingsGridCtrl();
  ~KcEventSettingsGridCtrl() override;

  // Once per window: the dialog, the page, the grid and its two columns.
  bool Initialize(KcEventMethodsDlg* dialog, KcEventSettingsPpg* page);
  // Rows from the settings; a setting without value shows an empty value
  // and is not kept.
  bool LoadSettings(const KcParamSettingDLP* settings);
  // Commits the open editor; the first setting that is not valid opens its
  // value cell and answers false; else copies replace the target's.
  bool GetSettings(KcParamSettingDLP* target);
  bool HasSetting(const CString& name) const;
  bool DeleteCurrentRow();
  // What the name is: true with its field type for a parameter or a
  // property; false with 17736 (read-only), 17617 (not spelt as a formula
  // name) or 1102 (unknown) in the error text, or empty when the dialog
  // has shown the parser's message.
  bool ClassifyName(const CString& name, KeFieldType& fieldType, CString& error);
  const CString& GetLastErrorText() const { return m_lastError; }
  // The two cells of the dotted row just below the last row.
  void GetNewRowRects(CRect& nameRect, CRect& valueRect) const;
  // Appends a row "*" and the first visible parameter not set yet, and
  // opens its name.
  bool AddNewRow();

  void OnEditCancel() override;
  bool ValidateCellValue(int nRow, int nCol, CString& strNewText) override;
  bool IsEditCell(int nRow, int nCol) override;
  bool IsEditableProperty(int nRow, int nCol) override;
  KcGridCellCtrl* GetCellCtrl(int nRow, int nCol) override;
  void OnActivateCellControl(int nRow, int nCol, const CRect& rcCell, const CString& strText,
                             KcGridCellCtrl* pCellCtrl) override;
  void DrawGrid(CDC* pDC, bool bErase) override;
  void OnStateChange(NMLISTVIEW* pNMListView) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void RemoveSetting(const CString& name);
  void SetPageModified();

  KcEventMethodsDlg* m_dialog = nullptr;
  KcEventSettingsPpg* m_page = nullptr;
  KcParamSettingDLP* m_settings;
  CString m_lastError;
};

class KcEventSettingsPpg : public KcEmbeddedDialogWnd {
 public:
  explicit KcEventSettingsPpg(CWnd* owner);
  ~KcEventSettingsPpg() override;

  BOOL OnInitDialog() override;

  // Shows copies of the settings (none for null) and clears the modified
  // flag.
  bool LoadSettings(const KcParamSettingDLP* settings);
  // Copies of the settings shown in place of the target's; false, with the
  // failing row's value open, when one is not valid.
  bool GetSettings(KcParamSettingDLP* settings);
  // Delete is enabled while a row is selected.
  void UpdateButtons();

  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }
  KcEventSettingsGridCtrl& GetGrid() { return m_grid; }

  void OnNew();
  void OnDelete();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_initialized = false;
  bool m_modified = false;
  KcEventSettingsGridCtrl m_grid;
  // The settings given before the window exists.
  KcParamSettingDLP* m_pending;
};
