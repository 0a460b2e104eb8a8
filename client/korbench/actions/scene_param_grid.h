// The jump page's grid of the target scene's parameters: one row per
// parameter, its name and the value (constant or formula) the jump assigns
// before the scene shows. With a known target the rows are the scene's
// parameters and only values are edited; without one (a typed name that
// is no scene) the grid takes free names: rows are added (the dotted row
// below the last, or Insert), renamed and deleted (Delete). The grid keeps
// a settings list in step with its rows.
#pragma once

#include "winext/controls/grid_ctrl.h"

class KcDrawing;
class KcEventMethodsDlg;
class KcParamSettingDLP;

class KcSceneParamGridCtrl : public KcGridCtrl {
 public:
  KcSceneParamGridCtrl();
  ~KcSceneParamGridCtrl() override;

  // Once per window: the owner, the grid, the two columns (17971).
  bool Initialize(KcEventMethodsDlg* owner);
  // The scene's parameters with the settings' values, else their defaults
  // (settings naming no parameter are dropped); without a scene the
  // settings as free rows. Nothing for the scene already loaded.
  bool LoadSettings(KcDrawing* scene, const KcParamSettingDLP* settings);
  // Copies of the grid's settings in place of the target's.
  bool GetSettings(KcParamSettingDLP* target) const;
  void ClearRows();
  void SetFreeNames(bool free);
  bool IsFreeNames() const { return m_freeNames; }
  KcDrawing* GetLoadedScene() const { return m_scene; }
  const KcParamSettingDLP* GetSettingList() const { return m_settings; }
  // The two cells of the dotted row just below the last row.
  void GetNewRowRects(CRect& nameRect, CRect& valueRect) const;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnEditCancel() override;
  void OnSelRowChange(int nRow) override;
  // A committed cell: a value is parsed for the row's field type, a free
  // name is checked (17572 taken, 17617 empty).
  bool ValidateCellValue(int nRow, int nCol, CString& strNewText) override;
  bool IsEditCell(int nRow, int nCol) override;
  bool IsEditableProperty(int nRow, int nCol) override;
  KcGridCellCtrl* GetCellCtrl(int nRow, int nCol) override;
  // The value combo offers "=" and each parameter, event argument and
  // query column of the edited scene.
  void OnActivateCellControl(int nRow, int nCol, const CRect& rcCell, const CString& strText,
                             KcGridCellCtrl* pCellCtrl) override;
  void DrawGrid(CDC* pDC, bool bErase) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Marks the jump page modified.
  void SetPageModified();
  // Inserts an empty free row at the index and opens its name.
  void StartNewRow(int row);
  // Deletes the row and its setting and selects the nearest row.
  void DeleteRow(int row);
  void RemoveSetting(const CString& name);

  KcEventMethodsDlg* m_owner = nullptr;
  KcDrawing* m_scene = nullptr;
  KcParamSettingDLP* m_settings;
  bool m_freeNames = true;
  bool m_addingRow = false;
};
