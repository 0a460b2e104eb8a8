// The graph wizard's steps for the palette's control factories: the 3D
// chart kinds (335), the 3D bubble (330), floating bar (332), pie (333),
// stock (331) and legend (337), the combo and list boxes (30058), and the
// extras of a chart imported from the host (17059, never shown: an import
// builds at once).
//
// Each 3D step is a row of drop-down combo boxes, one per column of its
// record; KcColumnChoicePpg holds the table that ties a combo to a record
// field and says which fields are required.
#pragma once

#include <memory>
#include <vector>

#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "platform/afx/controls/standard_controls.h"

// A step of column choices: construction copies nothing (the combos show
// the record's values when the step becomes active), OnSetActive refuses
// without a query and refills every combo with the query's columns when
// the query changed, CanNextStep refuses (focus, beep) on the first empty
// required choice and otherwise stores every choice.
template <class Record>
class KcColumnChoicePpg : public KcGraphWizardKindPpg<Record> {
 public:
  struct Choice {
    int controlId;
    CString Record::*field;
    bool required;
  };

  // focusId: the combo that takes the focus (with the user-interface font
  // on every combo) when the dialog starts; 0 keeps the base start.
  KcColumnChoicePpg(UINT templateId, Record* record, std::vector<Choice> choices, int focusId);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  bool CanNextStep() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // After the combos were filled and shown; nothing here.
  virtual void ShowExtras() {}
  // Stores what the step holds beside the choices; nothing here.
  virtual void StoreExtras() {}
  // The combo of the control id, or null.
  CComboBox* FindCombo(int controlId) const;

  std::vector<Choice> m_choices;
  std::vector<std::unique_ptr<CComboBox>> m_combos;
  int m_focusId;
};

class KcChart3DPpg1 : public KcColumnChoicePpg<KcChart3DOption1> {
 public:
  explicit KcChart3DPpg1(KcChart3DOption1* record);
};

class KcBubble3DPpg1 : public KcColumnChoicePpg<KcBubble3DOption1> {
 public:
  explicit KcBubble3DPpg1(KcBubble3DOption1* record);
};

class KcFloatBar3DPpg1 : public KcColumnChoicePpg<KcFloatBar3DOption1> {
 public:
  explicit KcFloatBar3DPpg1(KcFloatBar3DOption1* record);
};

class KcStock3DPpg1 : public KcColumnChoicePpg<KcStock3DOption1> {
 public:
  explicit KcStock3DPpg1(KcStock3DOption1* record);
};

class KcLegend3DPpg1 : public KcColumnChoicePpg<KcLegend3DOption1> {
 public:
  explicit KcLegend3DPpg1(KcLegend3DOption1* record);
};

// The pie step also stores its include-label box, which a change of the
// label combo made while it has the focus checks.
class KcPie3DPpg1 : public KcColumnChoicePpg<KcPie3DOption1> {
 public:
  explicit KcPie3DPpg1(KcPie3DOption1* record);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void ShowExtras() override;
  void StoreExtras() override;
};

// The combo and list box step: the display column, the use-value-columns
// box and six value columns, stored without checks; a change in any value
// combo checks the box.
class KcComboBoxPpg1 : public KcGraphWizardKindPpg<KcComboBoxOption1> {
 public:
  explicit KcComboBoxPpg1(KcComboBoxOption1* record);

  BOOL OnSetActive() override;
  bool CanNextStep() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CComboBox m_display;
  CComboBox m_values[6];
};

class KcListBoxPpg1 : public KcComboBoxPpg1 {
 public:
  explicit KcListBoxPpg1(KcListBoxOption1* record) : KcComboBoxPpg1(record) {}
};

// The extras step binds no controls: it refuses activation without a query
// and its CanNextStep only runs the data exchange.
class KcJovExtrasGraphPpg1 : public KcGraphWizardKindPpg<KcJovExtrasGraphOption> {
 public:
  explicit KcJovExtrasGraphPpg1(KcJovExtrasGraphOption* record);
  BOOL OnSetActive() override;
  bool CanNextStep() override;
};
