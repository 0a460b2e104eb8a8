// The last two steps of the drill-down wizard. The target-parameter page
// lists the parameters the target scene already has in a grid whose value
// cells are typed or picked ("=" and a parameter, column or chosen field),
// starting from the parameters' default values, and builds the jump
// action. The new-parameter page proposes one new string parameter per
// chosen field, valued "=" and the field, named after the field (made
// unique among the target's parameters: Country, Country1, Country2 ...),
// in a grid whose name cells can be renamed; the insert drill-down command
// creates them in the target scene.
#pragma once

#include <memory>

#include "client/korbench/actions/drilldown_wizard.h"
#include "gpk/props/field_types.h"
#include "winext/controls/grid_ctrl.h"

class KcActionJump;
class KcDrawing;
class KcParamSetting;
class KcParamSettingDLP;
class KcPropertyValue;

// The grid of the target scene's parameters (list 8298): column 0 the
// parameter's name, column 1 the value text; row data the parameter's
// field type. A setting per parameter with a value.
class KcDrilldownGridCtrl : public KcGridCtrl {
 public:
  KcDrilldownGridCtrl();
  ~KcDrilldownGridCtrl() override;

  // Once per window: the scene whose parameters and columns the value
  // combo offers, the wizard, the grid and its two columns (17971).
  bool Initialize(KcDrawing* sourceScene, KcDrilldownWizard* wizard);
  // A row per parameter of the scene; a default value its type takes is
  // the value the jump gives. True for no scene or before Initialize.
  bool LoadParameters(KcDrawing* scene);
  // Commits the open editor, then copies of the settings in place of the
  // list's; false with the value cell of an invalid or empty setting open.
  bool GetSettings(KcParamSettingDLP* list);
  // The settings, null when none.
  const KcParamSettingDLP* GetSettingList() const;
  // A committed value: parsed for the row's field type; a value of another
  // type is refused with 17546.
  bool OnCellValueChanged(int nRow, int nCol, const CString& strNewText);

  bool ValidateCellValue(int nRow, int nCol, CString& strNewText) override;
  bool IsEditCell(int, int) override { return true; }
  bool IsEditableProperty(int, int nCol) override { return nCol == 1; }
  KcGridCellCtrl* GetCellCtrl(int nRow, int nCol) override;
  // The value combo offers "=" and each parameter and column of the source
  // scene and each chosen field.
  void OnActivateCellControl(int nRow, int nCol, const CRect& rcCell, const CString& strText,
                             KcGridCellCtrl* pCellCtrl) override;

 protected:
  // The wizard's parser: the text as a value of the field type (owned by
  // the caller), or null.
  virtual KcPropertyValue* ParseValue(const CString& text, KeFieldType fieldType);
  KcGridComboBox& GetValueCombo() { return m_gridCombo; }

 private:
  void RemoveSetting(const CString& name);

  KcDrawing* m_sourceScene = nullptr;
  KcDrilldownWizard* m_wizard = nullptr;
  std::unique_ptr<KcParamSettingDLP> m_settings;
};

// The grid of the proposed parameters (list 8299): column 0 the new
// parameter's name, column 1 "=" and the field; row data the setting's
// property type, 2 (string) for a row with a setting, 0 for a row whose
// value did not parse (it never makes a parameter).
class KcDrilldownNewParamGridCtrl : public KcGridCtrl {
 public:
  KcDrilldownNewParamGridCtrl();
  ~KcDrilldownNewParamGridCtrl() override;

  // Once per window: the target scene (null for a new one), the wizard,
  // the grid and its two columns (17971).
  bool Initialize(KcDrawing* targetScene, KcDrilldownWizard* wizard);
  // The target scene the names are made unique against (null: new).
  void SetTargetScene(KcDrawing* targetScene) { m_targetScene = targetScene; }
  // Proposes the fields chosen on the fields page that the target's
  // parameters and the target-parameter grid do not already pass.
  bool FillFromFields();
  // Proposes the fields except the passed ones (value texts without "=",
  // compared without regard to case). False when a value did not parse:
  // the fields after it are not proposed.
  bool FillFromFields(const CStringArray& fields, const CStringArray& passed);
  // A renamed proposal: refused with 17738 when another row has the name,
  // with 17617 when it is empty; the same name in another case is taken.
  bool OnCellValueChanged(int nRow, int nCol, const CString& strNewText);
  // Commits the open editor, then copies of the settings, in row order,
  // in place of the list's; the settings stay when the window is gone.
  bool GetSettings(KcParamSettingDLP* list);
  const KcParamSettingDLP& GetSettingList() const { return *m_settings; }

  bool ValidateCellValue(int nRow, int nCol, CString& strNewText) override;
  bool IsEditCell(int, int nCol) override { return nCol == 0; }
  bool IsEditableProperty(int, int nCol) override { return nCol == 0; }
  KcGridCellCtrl* GetCellCtrl(int nRow, int nCol) override;

 protected:
  // The wizard's parser, as KcDrilldownGridCtrl's.
  virtual KcPropertyValue* ParseValue(const CString& text, KeFieldType fieldType);

 private:
  void Clear();

  KcDrawing* m_targetScene = nullptr;
  KcDrilldownWizard* m_wizard = nullptr;
  std::unique_ptr<KcParamSettingDLP> m_settings;
};

// The target-parameter page (template 21320).
class KcDrilldownWiz3 : public KcDrilldownWizPpg {
 public:
  KcDrilldownWiz3();
  ~KcDrilldownWiz3() override;
  BOOL OnInitDialog() override;
  bool CanNextStep() override;
  // Lists the scene's parameters (once the page has a window).
  bool SetTargetScene(KcDrawing* scene);
  // Keeps a copy of the jump (none for null).
  void SetJumpAction(const KcActionJump* jump);
  KcActionJump* GetJumpActionCopy() const;
  KcActionJump* GetJumpAction() const { return m_jump.get(); }
  // The settings of the parameters with a value, null when none.
  const KcParamSettingDLP* GetGridSettings() const { return m_grid.GetSettingList(); }
  KcDrilldownGridCtrl& GetGrid() { return m_grid; }

 private:
  KcDrilldownGridCtrl m_grid;
  std::unique_ptr<KcActionJump> m_jump;
};

// The new-parameter page (template 21321).
class KcDrilldownWiz4 : public KcDrilldownWizPpg {
 public:
  KcDrilldownWiz4();
  ~KcDrilldownWiz4() override;
  BOOL OnInitDialog() override;
  // Finish is allowed once a name being typed is taken.
  bool CanNextStep() override;
  // Proposes again from the chosen fields.
  bool Refresh();
  bool GetSettings(KcParamSettingDLP* list);
  const KcParamSettingDLP* GetGridSettings() const { return &m_grid.GetSettingList(); }
  KcDrilldownNewParamGridCtrl& GetGrid() { return m_grid; }

 private:
  KcDrilldownNewParamGridCtrl m_grid;
};
