// The run-time settings: the person viewing a world changes its public
// global parameters while it runs. A two-column grid lists every parameter
// that is not private with its value; the value is edited in place ("ViewerClass"
// only by picking one of the world's viewer classes), and a line under the
// grid describes the selected parameter. The dialog edits clones; on OK
// the values that changed are copied into the world's variables, which the
// changed list then holds for the host to propagate.
//
// Viewer classes choose what a world shows, never what data it may read:
// data access is the data source's and the server's to decide, whatever
// class the user picks here.
#pragma once

#include "gpk/props/variable.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"
#include "winext/controls/grid_ctrl.h"

class KcRuntimeSettingsDlg;
class KcWorldApp;

class KcRuntimeSettingsGrid : public KcGridCtrl {
 public:
  explicit KcRuntimeSettingsGrid(KcRuntimeSettingsDlg* dialog) : m_dialog(dialog) {}

  // The row's description under the grid.
  void OnSelRowChange(int nRow) override;
  // Parses the text into a new field of the variable's type (the local data
  // locale); a text that is not a value keeps the editor open after
  // "Invalid parameter value.".
  bool ValidateCellValue(int nRow, int nCol, CString& strNewText) override;
  // Only the value column.
  bool IsEditCell(int nRow, int nCol) override { return nRow >= 0 && nCol == 1; }
  // Typing is for every value but "ViewerClass".
  bool IsEditableProperty(int nRow, int nCol) override;
  // A drop-down list of the viewer classes for "ViewerClass", else the edit.
  KcGridCellCtrl* GetCellCtrl(int nRow, int nCol) override;
  void OnActivateCellControl(int nRow, int nCol, const CRect& rcCell, const CString& strText,
                             KcGridCellCtrl* pCellCtrl) override;

 private:
  KcVariable* RowVariable(int nRow) const;
  static bool IsViewerClass(const KcVariable* variable);

  KcRuntimeSettingsDlg* m_dialog;
};

class KcRuntimeSettingsDlg : public CDialog {
 public:
  // Clones every public variable of the world; raises the memory exception
  // when a clone cannot be made.
  KcRuntimeSettingsDlg(KcWorldApp* world, bool help, CWnd* parent = nullptr);
  ~KcRuntimeSettingsDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // The description line for the variable, or an empty line.
  void UpdateDescription(const KcVariable* variable);

  KcWorldApp* GetSceneDoc() const { return m_world; }
  KcVariableDLP* GetChangedParamList() { return &m_changed; }
  KcVariableDLP* GetCloneList() { return &m_clones; }

 private:
  CStatic m_description;
  KcRuntimeSettingsGrid m_grid{this};
  CString m_descriptionFormat;
  KcWorldApp* m_world;
  KcVariableDLP m_changed;
  KcVariableDLP m_clones;
  bool m_filled = false;
};
