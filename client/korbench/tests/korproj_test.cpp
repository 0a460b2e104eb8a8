// korproj, run as a program: a new world's dump, and a script of
// operations with the hints, messages and answers it prints.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace KORVANE_FILE_NAMESPACE {

// The standard output of korproj with the arguments.
std::string Korproj(const std::string& arguments) {
  const std::string command = std::string(KORVANE_OUTPUT_DIR) + "/korproj " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  pclose(pipe);
  return output;
}

// Each script gets a file of its own: the test program's shards run at once
// and share the temporary folder.
std::string RunScript(const std::string& script) {
  static int scripts = 0;
  const std::string path = std::string(std::getenv("TMP")) + "/korproj_script_" + std::to_string(getpid()) + "_" +
                           std::to_string(++scripts) + ".txt";
  std::ofstream(path) << script;
  const std::string output = Korproj("script " + path);
  std::remove(path.c_str());
  return output;
}

TEST(Korproj, ANewWorld) {
  EXPECT_EQ(Korproj("new --dump"),
            "world World1\n"
            "scene Scene1 levels 1 viewpoints Default\n"
            "parameter ViewerX 4 builtin\n"
            "parameter ViewerY 4 builtin\n"
            "parameter ViewerZoom 13 builtin\n"
            "parameter ViewerClass 8 builtin\n"
            "viewerclass Anonymous\n"
            "resource ColorSeq1\n"
            "modified 0\n"
            "ok\n");
  EXPECT_EQ(Korproj("new"), "ok\n");
}

TEST(Korproj, ScenesAndViewpoints) {
  EXPECT_EQ(RunScript("insert-scene Sales\n"
                      "insert-scene Sales\n"
                      "undo\n"
                      "redo\n"
                      "insert-viewpoint Scene1\n"
                      "undo\n"
                      "rename-scene Sales Scene1\n"
                      "insert-scene \" \"\n"
                      "dump\n"),
            "hint 39 KcProjectDoc\n"
            "hint 39 KcProjectDoc\n"
            "hint 8 KcHintInsAxlDrawing\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 39 KcProjectDoc\n"
            "hint 8 KcHintInsAxlDrawing\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 8 KcHintInsAxlDrawing\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 8 KcHintInsAxlDrawing\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 26 KcHintInsAxlViewpoint\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 27 KcHintInsAxlViewpoint\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "message The Scene Sales cannot be renamed to Scene1 because a Scene of that name exists already.\n"
            "failed\n"
            "hint 39 KcProjectDoc\n"
            "message ' ' is not a valid name: a name needs a character that is not white space.\n"
            "failed\n"
            "world World1\n"
            "scene Scene1 levels 1 viewpoints Default\n"
            "scene Sales levels 1 viewpoints Default\n"
            "scene Sales2 levels 1 viewpoints Default\n"
            "parameter ViewerX 4 builtin\n"
            "parameter ViewerY 4 builtin\n"
            "parameter ViewerZoom 13 builtin\n"
            "parameter ViewerClass 8 builtin\n"
            "viewerclass Anonymous\n"
            "resource ColorSeq1\n"
            "modified 1\n"
            "ok\n");
}

TEST(Korproj, Parameters) {
  EXPECT_EQ(RunScript("# Scene parameters leave the project unmodified.\n"
                      "insert-parameter Scene1 Limit\n"
                      "dump\n"
                      "insert-parameter -\n"
                      "insert-parameter -\n"
                      "undo\n"
                      "repeat\n"
                      "rename-parameter - ViewerX \"\"\n"
                      "delete-parameter - Nobody\n"
                      "dump\n"),
            "hint 39 KcProjectDoc\n"
            "hint 13 KcHintInsAxlParameter\n"
            "ok\n"
            "world World1\n"
            "scene Scene1 levels 1 viewpoints Default\n"
            "parameter ViewerX 4 builtin\n"
            "parameter ViewerY 4 builtin\n"
            "parameter ViewerZoom 13 builtin\n"
            "parameter ViewerClass 8 builtin\n"
            "parameter Scene1.Limit 6 user\n"
            "viewerclass Anonymous\n"
            "resource ColorSeq1\n"
            "modified 0\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 13 KcHintInsAxlParameter\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 13 KcHintInsAxlParameter\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 14 KcHintInsAxlParameter\n"
            "ok\n"
            "hint 39 KcProjectDoc\n"
            "hint 13 KcHintInsAxlParameter\n"
            "ok\n"
            "beep\n"
            "failed\n"
            "failed\n"
            "world World1\n"
            "scene Scene1 levels 1 viewpoints Default\n"
            "parameter ViewerX 4 builtin\n"
            "parameter ViewerY 4 builtin\n"
            "parameter ViewerZoom 13 builtin\n"
            "parameter ViewerClass 8 builtin\n"
            "parameter Param1 6 user\n"
            "parameter Param2 6 user\n"
            "parameter Scene1.Limit 6 user\n"
            "viewerclass Anonymous\n"
            "resource ColorSeq1\n"
            "modified 1\n"
            "ok\n");
}

}  // namespace KORVANE_FILE_NAMESPACE
