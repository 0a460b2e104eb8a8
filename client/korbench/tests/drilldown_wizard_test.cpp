// The drill-down wizard: the grid of its new-parameter page (unique names
// among the target's parameters, fields already passed left out, renames
// that clash refused, a row whose value does not parse making no
// parameter), the grid of the target's parameters (defaults as values, a
// value of another type refused), and, driven by korbench --script on the sample world, the
// wizard on an element of a data set's template: a new target scene with a
// parameter for the chosen field made in one step that Undo takes back,
// and a blank scene name that keeps the scene page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/korbench/actions/drilldown_param_pages.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/tests/project_test_support.h"
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"
#include "gpk/props/field.h"
#include "gpk/props/property_type.h"
#include "gpk/props/variable.h"
#include "platform/afx/frames/frame_wnd.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

// "=" and a name of one word is a string formula here; anything else is
// not a value.
KcPropertyValue* ParseForTest(const CString& text) {
  if (text.Find(' ') >= 0) return new KcInvalidPropValue(text);
  return new KcStringPropValue(text);
}

// The texts as an array, kept by the caller.
struct Texts {
  explicit Texts(const std::vector<const char*>& texts) {
    for (const char* text : texts) array.Add(text);
  }
  operator const CStringArray&() const { return array; }
  CStringArray array;
};

// The grids with the test's parser in place of a wizard's.
class TestNewParamGrid : public KcDrilldownNewParamGridCtrl {
 protected:
  KcPropertyValue* ParseValue(const CString& text, KeFieldType) override { return ParseForTest(text); }
};

class TestTargetGrid : public KcDrilldownGridCtrl {
 protected:
  KcPropertyValue* ParseValue(const CString& text, KeFieldType fieldType) override {
    if (text.Find(' ') >= 0) return new KcInvalidPropValue(text);
    if (fieldType == SFString) return new KcStringPropValue(text);
    return CreatePropertyValueFromText(text, FieldTypeToPropertyType(fieldType));
  }
};

class DrilldownGrids : public ::testing::Test {
 protected:
  DrilldownGrids() : m_scope(m_answers) {}
  void SetUp() override {
    ASSERT_TRUE(m_frame->Create(nullptr, "grids", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(m_newGrid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), m_frame, 8299));
    ASSERT_TRUE(m_targetGrid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 300, 200), m_frame, 8298));
  }
  void TearDown() override { m_frame->DestroyWindow(); }

  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (int row = 0; row < m_newGrid.GetItemCount(); ++row)
      names.emplace_back(m_newGrid.GetItemText(row, 0).GetString());
    return names;
  }
  std::vector<std::string> SettingNames() {
    KcParamSettingDLP settings;
    EXPECT_TRUE(m_newGrid.GetSettings(&settings));
    std::vector<std::string> names;
    for (POSITION position = settings.GetHeadPosition(); position != nullptr;)
      names.emplace_back(settings.GetNext(position)->GetName().GetString());
    settings.DeleteAll();
    return names;
  }

  korbench_test::ScriptedAnswers m_answers;
  korvane::ScopedModalResponder m_scope;
  CFrameWnd* m_frame = new CFrameWnd;
  TestNewParamGrid m_newGrid;
  TestTargetGrid m_targetGrid;
};

TEST_F(DrilldownGrids, ProposedNamesAreMadeUniqueAmongTheTargetsParameters) {
  KcProjectDoc document;
  KcDrawing* target = document.CreateDrawing("Details");
  ASSERT_NE(target, nullptr);
  // A new target: every field under its own name, valued "=" and the field.
  ASSERT_TRUE(m_newGrid.Initialize(nullptr, nullptr));
  EXPECT_EQ(m_newGrid.GetColumnCount(), 2);
  ASSERT_TRUE(m_newGrid.FillFromFields(Texts({"Country", "Region"}), CStringArray()));
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Country", "Region"}));
  EXPECT_EQ(std::string(m_newGrid.GetItemText(0, 1).GetString()), "=Country");
  EXPECT_EQ(m_newGrid.GetItemData(0), 2u);
  // An existing target: a name its parameters use gets a number.
  m_newGrid.SetTargetScene(target);
  for (const char* name : {"Country", "Country1"}) {
    auto* parameter = new KcVariable(name, false, SFString);
    target->AddParameter(parameter);
    parameter->Release();
    ASSERT_TRUE(m_newGrid.FillFromFields(Texts({"Country"}), CStringArray()));
    EXPECT_EQ(RowNames(), std::vector<std::string>{name == std::string("Country") ? "Country1" : "Country2"});
  }
  // A field already passed to one of the target's parameters (any case)
  // is not proposed again.
  ASSERT_TRUE(m_newGrid.FillFromFields(Texts({"Country", "Region"}), Texts({"country"})));
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Region"});
  target->Release();
}

TEST_F(DrilldownGrids, RenamesBetweenProposalsAreRefused) {
  ASSERT_TRUE(m_newGrid.Initialize(nullptr, nullptr));
  ASSERT_TRUE(m_newGrid.FillFromFields(Texts({"Country", "Region"}), CStringArray()));
  // Only names are edited.
  EXPECT_TRUE(m_newGrid.IsEditCell(0, 0));
  EXPECT_FALSE(m_newGrid.IsEditCell(0, 1));
  EXPECT_EQ(m_newGrid.GetCellCtrl(0, 1), nullptr);
  EXPECT_FALSE(m_newGrid.OnCellValueChanged(1, 0, "COUNTRY"));
  ASSERT_EQ(m_answers.boxes.size(), 1u);
  EXPECT_EQ(m_answers.boxes[0], "The identifier 'COUNTRY' is already defined.");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Country", "Region"}));
  // Its own name in another case, and a free name, are taken.
  CString own = "COUNTRY";
  EXPECT_TRUE(m_newGrid.ValidateCellValue(0, 0, own));
  m_newGrid.SetItemText(0, 0, own);
  CString free = " Area ";
  EXPECT_TRUE(m_newGrid.ValidateCellValue(1, 0, free));
  EXPECT_EQ(std::string(free.GetString()), "Area");
  m_newGrid.SetItemText(1, 0, free);
  EXPECT_EQ(SettingNames(), (std::vector<std::string>{"COUNTRY", "Area"}));
}

TEST_F(DrilldownGrids, ARowWhoseValueDoesNotParseMakesNoParameter) {
  ASSERT_TRUE(m_newGrid.Initialize(nullptr, nullptr));
  EXPECT_FALSE(m_newGrid.FillFromFields(Texts({"Country", "Order Date", "Region"}), CStringArray()));
  // The fields after it are not proposed; the row stays without a setting,
  // renamed or not.
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Country", "Order Date"}));
  EXPECT_EQ(m_newGrid.GetItemData(1), 0u);
  CString renamed = "OrderDate";
  EXPECT_TRUE(m_newGrid.ValidateCellValue(1, 0, renamed));
  m_newGrid.SetItemText(1, 0, renamed);
  EXPECT_EQ(SettingNames(), std::vector<std::string>{"Country"});
}

TEST_F(DrilldownGrids, TargetParametersStartFromTheirDefaultsAndRefuseAValueOfAnotherType) {
  KcProjectDoc document;
  KcDrawing* target = document.CreateDrawing("Details");
  ASSERT_NE(target, nullptr);
  auto* region = new KcVariable("Region", false, SFString);
  KcField* north = KcField::CreateField(SFString);
  ASSERT_TRUE(north->SetValue("North"));
  ASSERT_TRUE(region->SetDefaultValue(north));
  target->AddParameter(region);
  region->Release();
  auto* customer = new KcVariable("Customer", false, SFString);
  target->AddParameter(customer);
  customer->Release();
  ASSERT_TRUE(m_targetGrid.Initialize(nullptr, nullptr));
  ASSERT_TRUE(m_targetGrid.LoadParameters(target));
  ASSERT_EQ(m_targetGrid.GetItemCount(), 2);
  EXPECT_EQ(std::string(m_targetGrid.GetItemText(0, 1).GetString()), "\"North\"");
  // A parameter without a default value shows none and is not set.
  EXPECT_EQ(std::string(m_targetGrid.GetItemText(1, 1).GetString()), "");
  ASSERT_NE(m_targetGrid.GetSettingList(), nullptr);
  EXPECT_EQ(m_targetGrid.GetSettingList()->GetCount(), 1);
  // Values are edited in a combo, names are not.
  EXPECT_TRUE(m_targetGrid.IsEditableProperty(0, 1));
  EXPECT_FALSE(m_targetGrid.IsEditableProperty(0, 0));
  EXPECT_EQ(m_targetGrid.GetCellCtrl(0, 0), nullptr);
  EXPECT_TRUE(m_targetGrid.OnCellValueChanged(1, 1, "=Customer"));
  EXPECT_EQ(m_targetGrid.GetSettingList()->GetCount(), 2);
  // A value that is no string is refused with 17546 and left invalid, so
  // that the settings are refused too.
  EXPECT_FALSE(m_targetGrid.OnCellValueChanged(1, 1, "a b"));
  ASSERT_EQ(m_answers.boxes.size(), 1u);
  EXPECT_EQ(m_answers.boxes[0], LoadStudioString(IDS_FORMULA_NOT_VALID).GetString());
  KcParamSettingDLP settings;
  EXPECT_FALSE(m_targetGrid.GetSettings(&settings));
  EXPECT_TRUE(m_targetGrid.OnCellValueChanged(1, 1, "=Customer"));
  ASSERT_TRUE(m_targetGrid.GetSettings(&settings));
  EXPECT_EQ(settings.GetCount(), 2);
  settings.DeleteAll();
  target->Release();
}

class DrilldownWizardScript : public korvane::test::StudioScriptTest {
 protected:
  // The lines of korproj's dump of the project that begin with a prefix.
  std::vector<std::string> DumpLines(const std::string& project, const std::string& prefix) {
    const std::string dump = korvane::test::RunCommand(Environment() + std::string(KORVANE_OUTPUT_DIR) +
                                                       "/korproj open \"" + project + "\" --dump --nodes 2>&1")
                                 .output;
    std::vector<std::string> found;
    size_t start = 0;
    while (start < dump.size()) {
      size_t end = dump.find('\n', start);
      if (end == std::string::npos) end = dump.size();
      if (dump.compare(start, prefix.size(), prefix) == 0) found.push_back(dump.substr(start, end - start));
      start = end + 1;
    }
    return found;
  }
};

// Column1 of the Customers chart's template opened from the world tree,
// then the wizard to its scene page.
const char* const kToScenePage =
    "select bar:World/#17133 demo.kpx>Scenes>Customers>Level1>ColumnChart1>DataSet (CustomerTotals)>Level1>Column1\n"
    "key bar:World/#17133 Return\n"
    "wait-idle\n"
    "command 47504\n"
    "click dialog/#12324 5 5\n";

// Details, a new scene (Yes), the field Customer, then Finish.
const char* const kNewSceneWithCustomer =
    "type dialog/#8297 Details\n"
    "click dialog/#12324 5 5\n"
    "click dialog/#6 5 5\n"
    "select dialog/#8294 Customer\n"
    "click dialog/#8295 5 5\n"
    "click dialog/#12324 5 5\n"
    "dump windows dialog\n"
    "click dialog/#12325 5 5\n"
    "wait-idle\n";

TEST_F(DrilldownWizardScript, FinishMakesTheSceneAndItsParameterInOneStep) {
  const std::string project = Sample();
  const korvane::test::StudioRun run =
      RunStudio(std::string(kToScenePage) + kNewSceneWithCustomer + "command 57603\n", "\"" + project + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  // A new scene skips the target-parameter page: the new-parameter page
  // follows the fields and is the last (Finish).
  EXPECT_NE(run.output.find("message There is no scene of that name."), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Button #12325 \"Finish\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("KcGridCtrl #8299"), std::string::npos) << run.output;
  EXPECT_EQ(DumpLines(project, "scene Details"), std::vector<std::string>{"scene Details levels 1 viewpoints Default"});
  EXPECT_EQ(DumpLines(project, "parameter Details."), std::vector<std::string>{"parameter Details.Customer 8 user"});
  // The element's Click: a built-in method whose jump has one setting.
  EXPECT_EQ(DumpLines(project, "method "), std::vector<std::string>{"method Customers ColumnChart1/DataSet/Level1/Column1 Click 1 "});

  const std::string undone = Sample();
  const korvane::test::StudioRun again = RunStudio(
      std::string(kToScenePage) + kNewSceneWithCustomer + "menu Edit>Undo\nwait-idle\ncommand 57603\n", "\"" + undone + "\"");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(DumpLines(undone, "scene Details"), std::vector<std::string>{});
  EXPECT_EQ(DumpLines(undone, "parameter Details."), std::vector<std::string>{});
  EXPECT_EQ(DumpLines(undone, "method "), std::vector<std::string>{});
}

// The pages after the fields follow the target: Details, made by a first
// drill-down with its parameter Customer, is an existing scene with
// parameters (the target-parameter page, then the new parameters, where
// Customer is proposed as Customer1); Customers has none (straight to the
// new parameters, and Back returns to the fields). The second Finish gives
// Details the parameter Customer1 and the element's Click its two settings.
TEST_F(DrilldownWizardScript, ThePagesAfterTheFieldsFollowTheTarget) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "command 47504",                       // 0
      "click dialog/#6 5 5",                 // 1 Yes: replace the Click method
      "click dialog/#12324 5 5",             // 2
      "type dialog/#8297  details ",         // 3 another case, blanks around
      "click dialog/#12324 5 5",             // 4
      "select dialog/#8294 Customer",        // 5
      "click dialog/#8295 5 5",              // 6
      "click dialog/#12324 5 5",             // 7
      "dump windows dialog",                 // 8 the target's parameters
      "click dialog/#12324 5 5",             // 9
      "dump windows dialog",                 // 10 the new parameters
      "dump items dialog/#8299",             // 11
      "click dialog/#12323 5 5",             // 12 Back
      "dump windows dialog",                 // 13
      "click dialog/#12324 5 5",             // 14
      "click dialog/#12325 5 5",             // 15 Finish
      "wait-idle",                           // 16
      "command 47504",                       // 17
      "click dialog/#6 5 5",                 // 18
      "click dialog/#12324 5 5",             // 19
      "type dialog/#8297 Customers",         // 20
      "click dialog/#12324 5 5",             // 21
      "select dialog/#8294 Customer",        // 22
      "click dialog/#8295 5 5",              // 23
      "click dialog/#12324 5 5",             // 24
      "dump windows dialog",                 // 25 straight to the new parameters
      "click dialog/#12323 5 5",             // 26 Back
      "dump windows dialog",                 // 27 the fields
      "click dialog/#2 5 5",                 // 28
      "command 57603",                       // 29
  };
  std::string text = std::string(kToScenePage) + kNewSceneWithCustomer;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_GE(sections.size(), script.size()) << run.output;
  const size_t first = sections.size() - script.size();
  auto section = [&](size_t index) { return sections[first + index]; };
  EXPECT_NE(section(8).find("#8298"), std::string::npos) << section(8);
  EXPECT_NE(section(10).find("#8299"), std::string::npos) << section(10);
  EXPECT_NE(section(11).find("Customer1"), std::string::npos) << section(11);
  EXPECT_NE(section(13).find("#8298"), std::string::npos) << section(13);
  EXPECT_NE(section(25).find("#8299"), std::string::npos) << section(25);
  EXPECT_EQ(section(25).find("#8298"), std::string::npos) << section(25);
  EXPECT_NE(section(27).find("#8294"), std::string::npos) << section(27);
  EXPECT_EQ(DumpLines(project, "parameter Details."),
            (std::vector<std::string>{"parameter Details.Customer 8 user", "parameter Details.Customer1 8 user"}));
}

TEST_F(DrilldownWizardScript, ABlankSceneNameKeepsTheScenePage) {
  const std::string project = Sample();
  const std::vector<std::string> script = {
      "type dialog/#8297 X",              // 0
      "key dialog/#8297/Edit BackSpace",  // 1 empty again
      "key dialog/#8297/Edit space",      // 2 a blank only
      "key dialog Return",                // 3 Next
      "dump windows dialog",              // 4
      "click dialog/#2 5 5",              // 5
  };
  std::string text = kToScenePage;
  for (const std::string& line : script) text += line + "\n";
  const korvane::test::StudioRun run = RunStudio(text, "\"" + project + "\"");
  const std::vector<std::string> sections = Sections(run.output);
  ASSERT_GE(sections.size(), script.size()) << run.output;
  const size_t first = sections.size() - script.size();
  // Next is off while the name is blank, and Return leaves the page as it is.
  EXPECT_NE(korvane::test::LineWith(sections[first + 4], {"#12324", "disabled"}), "") << sections[first + 4];
  EXPECT_NE(sections[first + 4].find("ComboBox #8297"), std::string::npos) << sections[first + 4];
}

}  // namespace KORVANE_FILE_NAMESPACE
