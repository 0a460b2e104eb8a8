// The Layout Wizard's steps of the control factories, driven through
// korbench --script over the sample world: a 3D column chart bound to a
// query by its steps and drawn by korscope from the data, the bubble step
// refusing Finish without its size column, and a combo box bound by its
// list step.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/korbench/tests/graph_wizard_script_test.h"
#include "client/korbench/tests/studio_script_test.h"

namespace KORVANE_FILE_NAMESPACE {

// Where the build puts its programs and libkorserver.so; Tool() and the tests prefix it to each
// name they run or register.
const std::string kBin = KORVANE_OUTPUT_DIR;

// World() makes the sample project and fills demo, so a test calls it before it uses any path
// below demo. The scripts run through RunStudio, the other programs through Tool().
class ControlStepsScript : public korvane::test::GraphWizardScriptTest {
 protected:
  // The sample database, its data source and the sample world; the world's
  // path.
  std::string World() override {
    demo = MakeDemo();
    return demo + "/project/demo.kpx";
  }
  // The script lines that open a new scene's frame.
  static std::string NewScene() { return "menu Insert>New Scene\nclick dialog/#1 5 5\nwait-idle\n"; }
  // A tool of the build with the demo's environment; its status.
  int Tool(const std::string& arguments) {
    // The program's output is thrown away and only its exit status comes back, so a caller learns
    // of a failure from a status other than 0.
    return korvane::test::RunCommand(preamble + Environment() + kBin + "/" + arguments + " >/dev/null 2>&1").status;
  }

  // Root directory of the sample project, empty until World() has run. The chart test copies the
  // database from below it.
  std::string demo;
};

// How many pixels of the two pictures differ; -1 when either cannot be read
// or their sizes differ.
long DifferentPixels(const std::string& a, const std::string& b) {
  // On failure cairo returns a surface in an error state and not a null pointer. That is why the
  // status is asked before the size, and why both surfaces can be destroyed at the end in every
  // case.
  cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
  // Stays -1 unless both pictures load with equal width and height, so a caller that asks for a
  // minimum count fails on an unreadable picture as well.
  long different = -1;
  if (cairo_surface_status(first) == CAIRO_STATUS_SUCCESS && cairo_surface_status(second) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(first) == cairo_image_surface_get_width(second) &&
      cairo_image_surface_get_height(first) == cairo_image_surface_get_height(second)) {
    different = 0;
    const int width = cairo_image_surface_get_width(first), height = cairo_image_surface_get_height(first);
    for (int y = 0; y < height; ++y) {
      // Rows are found by the stride and not by width times four, because cairo may pad a row.
      // Each pixel is then read as one 32-bit value.
      const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(first) +
                                                           y * cairo_image_surface_get_stride(first));
      const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(second) +
                                                           y * cairo_image_surface_get_stride(second));
      // A pixel counts once however large its difference is: one colour channel off by a single
      // step weighs as much as black against white.
      for (int x = 0; x < width; ++x) different += rowA[x] != rowB[x] ? 1 : 0;
    }
  }
  cairo_surface_destroy(first);
  cairo_surface_destroy(second);
  return different;
}

TEST_F(ControlStepsScript, AColumn3DChartIsBoundByItsStepsAndDrawsTheQuerysData) {
  const std::string world = World();
  // The query is chosen first, because the step reached by the click on 12324 offers that query's
  // columns. The three selections fill the row, column and value fields, and the nodes are dumped
  // once the wizard is done.
  const auto run = RunStudio(NewScene() +
                                 "menu Insert>3D Controls>Column3D\n"
                                 "click dialog/#6 5 5\n"
                                 "select dialog/#7209 CustomerTotals\n"
                                 "click dialog/#12324 5 5\n"
                                 "select dialog/#7078 Customer\n"
                                 "select dialog/#7076 Orders\n"
                                 "select dialog/#7077 Total\n"
                                 "click dialog/#12325 5 5\n"
                                 "wait-idle\n"
                                 "dump nodes\n"
                                 "command 57603\n"
                                 "wait-idle\n",
                             world);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("message Do you want to choose the query that provides the data for the chart?"),
            std::string::npos);
  // The output is cut at the chart's own line so that a property of a node dumped earlier cannot
  // satisfy the checks. The query link is dumped after the chart and is therefore still within the
  // rest.
  const size_t node = run.output.find("node 65 Column3D Column3D1\n");
  ASSERT_NE(node, std::string::npos) << run.output;
  const std::string chart = run.output.substr(node);
  // The \t in these texts is the tab that the dump writes between a property's value and its name.
  for (const char* line : {"prop 12 CustomerTotals\tQuery", "prop 7 =field(\"CustomerTotals\", \"KORODBC\")\tText",
                           "prop 31 Customer\tRowField", "prop 32 Orders\tColumnField", "prop 33 Total\tValueField",
                           "node 49 queryLink QueryLink1 query CustomerTotals"})
    EXPECT_NE(chart.find(line), std::string::npos) << line << "\n" << chart;

  // Published with the new scene first, it draws the query's data: over an
  // emptied copy of the database the picture differs.
  std::ofstream(folder + "/start.txt") << "start-scene Scene2\nsave\n";
  // Each tool works on what the one before it left: the start scene is saved into the world, the
  // world is published, the server is registered, and only then can korscope draw. Hence ASSERT,
  // which stops at the first failure.
  ASSERT_EQ(Tool("korproj script " + folder + "/start.txt " + world), 0);
  ASSERT_EQ(Tool("korproj publish " + world + " " + folder + "/out/demo.kor"), 0);
  ASSERT_EQ(Tool("korreg register " + kBin + "/libkorserver.so"), 0);
  ASSERT_EQ(Tool("korscope " + folder + "/out/demo.kor --png " + folder + "/full.png --size 400x300"), 0);
  // Only a copy is emptied, so the sample's own database keeps its rows.
  std::filesystem::copy_file(demo + "/data/demo.sqlite", folder + "/empty.sqlite");
  // The rows go but the tables stay, so a query on them still runs and simply finds nothing.
  ASSERT_EQ(korvane::test::RunCommand("sqlite3 " + folder + "/empty.sqlite 'DELETE FROM Orders; DELETE FROM T;'").status,
            0);
  // The section describes a data source of the name KorvaneDemo that leads to the emptied copy.
  // The stream is a temporary, so the file is closed at the end of this statement, before korscope
  // reads it.
  std::ofstream(folder + "/empty.ini") << "[KorvaneDemo]\nDriver=SQLite3\nDatabase=" << folder
                                       << "/empty.sqlite\nStepAPI=1\n";
  // Written out instead of using Tool() because this run needs its own ODBCINI. The published file
  // and the picture size are those of the first run; another size would make the comparison return
  // -1.
  ASSERT_EQ(korvane::test::RunCommand(preamble + "ODBCINI=" + folder + "/empty.ini " + Environment() + kBin +
                                      "/korscope " + folder + "/out/demo.kor --png " + folder +
                                      "/empty.png --size 400x300 >/dev/null 2>&1")
                .status,
            0);
  // The pictures have 400 x 300 = 120000 pixels, so 500 is about 0.4 percent of them: more than a
  // stray pixel or two, yet little for a chart that loses its data. The -1 for an unreadable
  // picture fails here too.
  EXPECT_GE(DifferentPixels(folder + "/full.png", folder + "/empty.png"), 500);
}

TEST_F(ControlStepsScript, TheBubbleStepRefusesFinishWithoutItsSizeColumn) {
  const std::string world = World();
  // One run holds both attempts. The first click on 12325 comes while 8321 is still empty, the
  // window dump shows what is then open, and after 8321 is chosen the same click is made again.
  // Orders is selected in two of the boxes, which the step permits.
  const auto run = RunStudio(NewScene() +
                                 "menu Insert>3D Controls>Bubble3D\n"
                                 "click dialog/#6 5 5\n"
                                 "select dialog/#7209 CustomerTotals\n"
                                 "click dialog/#12324 5 5\n"
                                 "select dialog/#8320 Orders\n"
                                 "select dialog/#7055 Total\n"
                                 "click dialog/#12325 5 5\n"
                                 "wait-idle\n"
                                 "dump windows dialog\n"
                                 "select dialog/#8321 Orders\n"
                                 "click dialog/#12325 5 5\n"
                                 "wait-idle\n"
                                 "dump nodes\n",
                             world);
  // The wizard shows up in the window dump only if the first click left it open, so finding it is
  // the proof of the refusal.
  const size_t refused = run.output.find("KcGraphWizard #0");
  ASSERT_NE(refused, std::string::npos) << run.output;
  // The search starts at the wizard's line, so the empty box found belongs to that dump.
  EXPECT_NE(run.output.find("CComboBox #8321 \"\"", refused), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("beep"), std::string::npos) << run.output;
  // With the size column the wizard finishes and binds the bubble chart.
  EXPECT_NE(run.output.find("prop 7 =field(\"CustomerTotals\", \"Orders\")"), std::string::npos) << run.output;
}

TEST_F(ControlStepsScript, AComboBoxIsBoundByItsListStep) {
  const std::string world = World();
  // The dialog is dumped before and after the selection in 8188 so that the two states of check
  // box 8186 can be compared. The click on 8186 afterwards clears the box again before the wizard
  // finishes.
  const auto run = RunStudio(NewScene() +
                                 "command 41206\n"
                                 "click dialog/#8149 5 5\n"
                                 "click dialog/#1 5 5\n"
                                 "select dialog/#7209 CustomerTotals\n"
                                 "click dialog/#12324 5 5\n"
                                 "select dialog/#8187 Customer\n"
                                 "dump windows dialog\n"
                                 "select dialog/#8188 Orders\n"
                                 "dump windows dialog\n"
                                 "click dialog/#8186 5 5\n"
                                 "click dialog/#12325 5 5\n"
                                 "wait-idle\n"
                                 "dump nodes\n",
                             world);
  EXPECT_EQ(run.status, 0) << run.output;
  // Choosing a value column checks the box.
  const size_t before = run.output.find("Button #8186 ");
  ASSERT_NE(before, std::string::npos) << run.output;
  // Starting one character past the first hit finds the same button in the second dump.
  const size_t after = run.output.find("Button #8186 ", before + 1);
  ASSERT_NE(after, std::string::npos) << run.output;
  // The text is cut at the end of the button's line, so a "checked" printed for another control
  // does not count.
  EXPECT_EQ(run.output.substr(before, run.output.find('\n', before) - before).find("checked"), std::string::npos);
  EXPECT_NE(run.output.substr(after, run.output.find('\n', after) - after).find("checked"), std::string::npos);
  // Cleared again, only the display column binds, and serves as the value.
  const size_t combo = run.output.find("node 65 ComboBox Combo1");
  ASSERT_NE(combo, std::string::npos) << run.output;
  const std::string node = run.output.substr(combo);
  EXPECT_NE(node.find("prop 6 =field(\"CustomerTotals\", \"Customer\")"), std::string::npos) << node;
  EXPECT_NE(node.find("prop 8 =fieldvalue(\"CustomerTotals\", \"Customer\", 0)"), std::string::npos) << node;
  // Orders was selected in 8188, but clearing the box drops it: the name may appear nowhere from
  // the combo box's line to the end of the output.
  EXPECT_EQ(node.find("Orders"), std::string::npos) << node;
}

}  // namespace KORVANE_FILE_NAMESPACE
