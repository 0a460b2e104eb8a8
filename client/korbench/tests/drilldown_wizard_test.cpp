// The drill-down wizard: the proposals of its new-parameter page (unique
// names among the target's parameters, fields already passed left out,
// renames that clash refused, a row whose value does not parse making no
// parameter), and, driven by korbench --script on the sample world, the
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
#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"
#include "gpk/props/variable.h"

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

std::vector<std::string> RowNames(const KcDrilldownProposals& proposals) {
  std::vector<std::string> names;
  for (const KcDrilldownProposals::Row& row : proposals.GetRows()) names.emplace_back(row.name.GetString());
  return names;
}

std::vector<std::string> SettingNames(const KcDrilldownProposals& proposals) {
  KcParamSettingDLP settings;
  EXPECT_TRUE(proposals.GetSettings(&settings));
  std::vector<std::string> names;
  for (POSITION position = settings.GetHeadPosition(); position != nullptr;)
    names.emplace_back(settings.GetNext(position)->GetName().GetString());
  settings.DeleteAll();
  return names;
}

TEST(DrilldownProposals, NamesAreMadeUniqueAmongTheTargetsParameters) {
  KcProjectDoc document;
  KcDrawing* target = document.CreateDrawing("Details");
  ASSERT_NE(target, nullptr);
  KcDrilldownProposals proposals(ParseForTest);
  // A new target: every field under its own name, valued "=" and the field.
  ASSERT_TRUE(proposals.Fill(Texts({"Country", "Region"}), nullptr, CStringArray()));
  EXPECT_EQ(RowNames(proposals), (std::vector<std::string>{"Country", "Region"}));
  EXPECT_EQ(std::string(proposals.GetRows()[0].text.GetString()), "=Country");
  EXPECT_EQ(proposals.GetRows()[0].type, 2);
  // An existing target: a name its parameters use gets a number.
  for (const char* name : {"Country", "Country1"}) {
    auto* parameter = new KcVariable(name, false, SFString);
    target->AddParameter(parameter);
    parameter->Release();
    ASSERT_TRUE(proposals.Fill(Texts({"Country"}), target, CStringArray()));
    EXPECT_EQ(RowNames(proposals), std::vector<std::string>{name == std::string("Country") ? "Country1" : "Country2"});
  }
  // A field already passed to one of the target's parameters (any case)
  // is not proposed again.
  ASSERT_TRUE(proposals.Fill(Texts({"Country", "Region"}), target, Texts({"country"})));
  EXPECT_EQ(RowNames(proposals), std::vector<std::string>{"Region"});
  target->Release();
}

TEST(DrilldownProposals, RenamesBetweenProposalsAreRefused) {
  KcDrilldownProposals proposals(ParseForTest);
  ASSERT_TRUE(proposals.Fill(Texts({"Country", "Region"}), nullptr, CStringArray()));
  CString clash;
  EXPECT_FALSE(proposals.Rename(1, "COUNTRY", &clash));
  EXPECT_EQ(std::string(clash.GetString()), "COUNTRY");
  EXPECT_EQ(RowNames(proposals), (std::vector<std::string>{"Country", "Region"}));
  // Its own name in another case, and a free name, are taken.
  EXPECT_TRUE(proposals.Rename(0, "COUNTRY", nullptr));
  EXPECT_TRUE(proposals.Rename(1, " Area ", nullptr));
  EXPECT_EQ(RowNames(proposals), (std::vector<std::string>{"COUNTRY", "Area"}));
  EXPECT_EQ(SettingNames(proposals), (std::vector<std::string>{"COUNTRY", "Area"}));
}

TEST(DrilldownProposals, ARowWhoseValueDoesNotParseMakesNoParameter) {
  KcDrilldownProposals proposals(ParseForTest);
  EXPECT_FALSE(proposals.Fill(Texts({"Country", "Order Date", "Region"}), nullptr, CStringArray()));
  // The fields after it are not proposed; the row stays without a setting,
  // renamed or not.
  EXPECT_EQ(RowNames(proposals), (std::vector<std::string>{"Country", "Order Date"}));
  EXPECT_EQ(proposals.GetRows()[1].type, 0);
  EXPECT_TRUE(proposals.Rename(1, "OrderDate", nullptr));
  EXPECT_EQ(SettingNames(proposals), std::vector<std::string>{"Country"});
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
  EXPECT_NE(run.output.find("CListCtrl #8299"), std::string::npos) << run.output;
  EXPECT_EQ(DumpLines(project, "scene Details"), std::vector<std::string>{"scene Details levels 1 viewpoints Default"});
  EXPECT_EQ(DumpLines(project, "parameter Details."), std::vector<std::string>{"parameter Details.Customer 8 user"});

  const std::string undone = Sample();
  const korvane::test::StudioRun again = RunStudio(
      std::string(kToScenePage) + kNewSceneWithCustomer + "menu Edit>Undo\nwait-idle\ncommand 57603\n", "\"" + undone + "\"");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(DumpLines(undone, "scene Details"), std::vector<std::string>{});
  EXPECT_EQ(DumpLines(undone, "parameter Details."), std::vector<std::string>{});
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
