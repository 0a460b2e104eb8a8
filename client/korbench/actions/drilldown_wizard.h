// The drill-down wizard: an element of a data set's template gets a Click
// method that jumps to another scene, passing the clicked row's field
// values as scene parameters. Its steps: a welcome page, the target scene
// (an existing one or the name of a new one), the query fields to pass,
// values for the target's own parameters (only for an existing target that
// has parameters) and the names of the new parameters that receive the
// chosen fields. On Finish the wizard holds the answers that the insert
// drill-down command reads (the target, the jump and the new parameters'
// settings), so that the scene, its parameters and the Click method come
// in one undoable step.
#pragma once

#include <memory>

#include "client/korbench/design/property_cmds.h"
#include "client/korbench/formula/formula_parser.h"
#include "gpk/props/field_types.h"
#include "platform/afx/controls/standard_controls.h"
#include "winext/controls/dyn_wizard.h"

class CView;
class KcColumnDLP;
class KcDrawing;
class KcDrawingLevel;
class KcDrilldownWizard;
class KcDrilldownWiz1;
class KcDrilldownWiz2;
class KcDrilldownWiz3;
class KcDrilldownWiz4;
class KcDrilldownWizStart;
class KcProjectDoc;
class KcPropertyBag;
class KcPropertyInterfaceDLP;
class KcPropertyValue;
class KcQuery;
class KcVariableDLP;

// The controls of the wizard's pages.
namespace drilldown_ids {
constexpr UINT kChosenFields = 8291;
constexpr UINT kRemoveField = 8292;
constexpr UINT kRemoveAllFields = 8293;
constexpr UINT kAvailableFields = 8294;
constexpr UINT kChooseField = 8295;
constexpr UINT kChooseAllFields = 8296;
constexpr UINT kTargetScene = 8297;
constexpr UINT kTargetParameters = 8298;
constexpr UINT kNewParameters = 8299;
}  // namespace drilldown_ids

// The base of the wizard's pages: the wizard's caption.
class KcDrilldownWizPpg : public KcDynWizardPpg {
 public:
  explicit KcDrilldownWizPpg(UINT templateId);
  KcDrilldownWizard* GetWizard() const;
};

// The welcome page (template 21322).
class KcDrilldownWizStart : public KcDrilldownWizPpg {
 public:
  KcDrilldownWizStart();
  BOOL OnInitDialog() override;
  bool CanNextStep() override { return true; }
};

// The scene page (template 21319): the editable combo 8297 of the
// project's scenes.
class KcDrilldownWiz2 : public KcDrilldownWizPpg {
 public:
  KcDrilldownWiz2();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  bool CanNextStep() override;
  // Back, and Next while the name holds more than white space.
  void UpdateButtons(bool onlyChanges);
  const CString& GetSceneName() const { return m_name; }
  // Null for a new scene.
  KcDrawing* GetTargetScene() const { return m_newScene ? nullptr : m_target; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ReadName();

  CString m_name;
  KcDrawing* m_target = nullptr;
  bool m_newScene = false;
};

// The fields page (template 21317): available fields 8294 and chosen ones
// 8291, with >, >>, < and <<.
class KcDrilldownWiz1 : public KcDrilldownWizPpg {
 public:
  KcDrilldownWiz1();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  bool CanNextStep() override;
  void UpdateButtons(bool onlyChanges);
  void FillList(CListBox& list, const CStringArray& texts);
  void MoveSelected();
  void MoveAll();
  void RemoveSelected();
  void RemoveAll();
  void CollectSelectedFields();
  const CStringArray& GetSelectedFields();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  static void MoveOne(CListBox& from, CListBox& to);
  static void MoveEvery(CListBox& from, CListBox& to);

  CListBox m_available;
  CListBox m_chosen;
  CStringArray m_fields;
};

class KcDrilldownWizard : public KcDynWizardDlg, public KcFunctionParserSite, public KiDrilldownAnswers {
 public:
  KcDrilldownWizard(CWnd* parent, KcQuery* query, KcDrawing* templateScene, KcProjectDoc* document,
                    KcDrawingLevel* level, KcPropertyBag* element);
  ~KcDrilldownWizard() override;

  // The text as a value for the field type (owned by the caller), or null.
  KcPropertyValue* ParseValue(const CString& text, KeFieldType fieldType);
  // The labels of the query's named output columns; false when none.
  bool GetFieldNames(CStringArray& names) const;
  // The project scene that holds the template scene.
  KcDrawing* GetSourceScene();
  KcProjectDoc* GetDocument() const { return m_document; }
  CString GetSceneName() const;
  KcDrawing* GetTargetScene() const;
  const CStringArray& GetSelectedFields();
  const KcParamSettingDLP* GetTargetSettings() const;
  void SetTargetScene(KcDrawing* scene);
  void RefreshNewParameters();
  void SetButtons(DWORD flags);
  DWORD GetButtons() const { return m_buttons; }
  KcDrilldownWiz3* GetTargetPage() const { return m_targetPage; }
  KcDrilldownWiz4* GetNewParameterPage() const { return m_newPage; }

  bool PrepareNextPage(KcDynWizardPpg* page) override;
  bool PreparePreviousPage(KcDynWizardPpg* page) override;
  // After Finish: the jump to the target with viewpoint "Default" when the
  // target-parameter page was skipped.
  void PrepareFinish();

  // ------------------------------------------------ the answers
  CString GetTargetSceneName() const override { return GetSceneName(); }
  KcDrawing* GetExistingTarget() const override { return GetTargetScene(); }
  KcActionJump* GetJumpAction() const override;
  const KcParamSettingDLP* GetNewParameterSettings() const override;

  // ------------------------------------------------ parser site
  bool GetParseOptions(DWORD& options) override;
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override;
  void ReportError(const CString&) override {}
  void BeginParse() override {}
  void EndParse() override {}

 private:
  KcQuery* m_query;
  KcDrawing* m_templateScene;
  KcProjectDoc* m_document;
  KcDrawingLevel* m_level;
  KcPropertyBag* m_element;
  std::unique_ptr<KcVariableDLP> m_parameters;
  std::unique_ptr<KcColumnDLP> m_columns;
  std::unique_ptr<KcPropertyInterfaceDLP> m_objects;
  std::unique_ptr<KcFunctionParser> m_parser;
  KcDrawing* m_sourceScene = nullptr;
  bool m_sourceSceneFound = false;
  KcDrilldownWizStart* m_startPage;
  KcDrilldownWiz2* m_scenePage;
  KcDrilldownWiz1* m_fieldsPage;
  KcDrilldownWiz3* m_targetPage;
  KcDrilldownWiz4* m_newPage;
  DWORD m_buttons = 0;
  // The new parameters' settings, collected at Finish.
  std::unique_ptr<KcParamSettingDLP> m_newSettings;
};
