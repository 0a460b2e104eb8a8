// The last two steps of the drill-down wizard. The target-parameter page
// lists the parameters the target scene already has, with their default
// values as the values the jump sets, and builds the jump action. The
// new-parameter page proposes one new string parameter per chosen field,
// valued "=" and the field, named after the field (made unique among the
// target's parameters: Country, Country1, Country2 ...); the insert
// drill-down command creates them in the target scene.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/korbench/actions/drilldown_wizard.h"
#include "platform/afx/controls/list_controls.h"

class KcActionJump;
class KcDrawing;
class KcParamSetting;
class KcParamSettingDLP;
class KcPropertyValue;

// The proposals of the new-parameter page: rows of a name, a value text
// and the setting (none for a row whose value did not parse).
class KcDrilldownProposals {
 public:
  // The text of a value as a string value (owned by the caller), or null.
  using Parser = std::function<KcPropertyValue*(const CString& text)>;
  struct Row {
    CString name;
    CString text;
    // 2 (string) for a row with a setting, 0 for one left without.
    int type = 0;
  };

  explicit KcDrilldownProposals(Parser parser);
  ~KcDrilldownProposals();
  KcDrilldownProposals(const KcDrilldownProposals&) = delete;
  KcDrilldownProposals& operator=(const KcDrilldownProposals&) = delete;

  // The fields not already passed (a value text of the excluded ones,
  // without "=", ignoring case), each under a name unique among the
  // target's parameters (its own name for a new target). False when a
  // value did not parse: the fields after it are not proposed.
  bool Fill(const CStringArray& fields, KcDrawing* target, const CStringArray& excluded);
  // A new name for a row: false (with the clash's name) when another row
  // has it; the same name in another letter case is taken.
  bool Rename(int row, const CString& newName, CString* clash);
  // Copies of the settings, in row order.
  bool GetSettings(KcParamSettingDLP* list) const;
  const std::vector<Row>& GetRows() const { return m_rows; }
  const KcParamSettingDLP& GetSettingList() const { return *m_settings; }

 private:
  void Clear();

  Parser m_parser;
  std::vector<Row> m_rows;
  std::unique_ptr<KcParamSettingDLP> m_settings;
};

// The target-parameter page (template 21320): list 8298 of the target's
// parameters and the values the jump gives them.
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
  const KcParamSettingDLP* GetGridSettings() const;

 private:
  bool LoadParameters(KcDrawing* scene);

  CListCtrl m_list;
  std::unique_ptr<KcParamSettingDLP> m_settings;
  std::unique_ptr<KcActionJump> m_jump;
};

// The new-parameter page (template 21321): list 8299 of the proposals.
class KcDrilldownWiz4 : public KcDrilldownWizPpg {
 public:
  KcDrilldownWiz4();
  ~KcDrilldownWiz4() override;
  BOOL OnInitDialog() override;
  bool CanNextStep() override { return true; }
  // Proposes again from the chosen fields.
  bool Refresh();
  bool GetSettings(KcParamSettingDLP* list) const;
  const KcParamSettingDLP* GetGridSettings() const;
  KcDrilldownProposals* GetProposals() const { return m_proposals.get(); }

 private:
  void ShowRows();

  CListCtrl m_list;
  std::unique_ptr<KcDrilldownProposals> m_proposals;
};
