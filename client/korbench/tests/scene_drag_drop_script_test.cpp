// The scene editor's drag and drop, driven by korbench --script on the
// sample world: a Ctrl drag copies, a right drag asks with the drop menu,
// a plain drag moves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_on_screen.h"
#include "client/korbench/tests/studio_script_test.h"
#include "platform/gdi/gdi_types.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/tests/x_server.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::Sections;

class SceneDragDropScript : public korvane::test::SampleClipboardScriptTest {
 protected:
  // Puts a 4x4 red device-independent bitmap on the studio's clipboard.
  void PutRedDib() {
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before != nullptr ? before : "";
    setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = 4;
    header.biHeight = 4;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::vector<BYTE> bytes(sizeof header + 4 * 12);
    std::memcpy(bytes.data(), &header, sizeof header);
    for (size_t pixel = 0; pixel < 16; ++pixel) bytes[sizeof header + pixel * 3 + 2] = 0xFF;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    EXPECT_NE(::SetClipboardData(CF_DIB, block), nullptr);
    ::CloseClipboard();
    if (before != nullptr)
      setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
};

// The "node ..." lines of a dump, without their properties.
std::string NodeLines(const std::string& section) {
  std::string lines;
  size_t at = 0;
  while ((at = section.find("node ", at)) != std::string::npos) {
    const size_t end = section.find('\n', at);
    lines += section.substr(at, end - at + 1);
    at = end;
  }
  return lines;
}

// Rectangle1 (0.52 in at -2.6, 0.38) dragged with Ctrl from unselected
// (the press toggles it in) 96 pixels right drops a copy 1 in away; the
// copy dragged 96 pixels down with the right button and "Move Here" moves
// 1 in down as one "Move"; "Cancel" drops nothing; a plain drag of the
// selected Rectangle1 moves it (its location rounded as a move rounds).
TEST_F(SceneDragDropScript, ACtrlDragCopiesARightDragAsksAndAPlainDragMoves) {
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",                     // 0
      "key dialog Return",                         // 1
      "select bar:Palette/SysTabControl32 Basic",  // 2
      "select bar:Palette/#21210 Rectangle",       // 3
      "drag view 22 30 72 80",                     // 4 Rectangle1
      "click view 30 40 Ctrl",                     // 5 out of the selection
      "drag view 50 60 146 60 Ctrl",               // 6 the copy
      "dump selection",                            // 7
      "drag view 140 50 140 146 right",            // 8
      "menu Move Here",                            // 9
      "dump selection",                            // 10
      "dump undo",                                 // 11
      "drag view 130 140 226 140 right",           // 12
      "menu Cancel",                               // 13
      "dump undo",                                 // 14
      "click view 30 40",                          // 15 Rectangle1
      "drag view 40 70 136 70",                    // 16
      "dump selection",                            // 17
      "dump undo",                                 // 18
  });
  for (size_t line : {6u, 8u, 9u, 12u, 13u, 16u}) EXPECT_EQ(sections[line], "ok\n") << line;
  EXPECT_EQ(NodeLines(sections[7]), "node 37 rectangle Rectangle2 box -1.6000,0.4000,-1.0800,0.9200\n") << sections[7];
  EXPECT_EQ(NodeLines(sections[10]), "node 37 rectangle Rectangle2 box -1.6000,-0.6000,-1.0800,-0.0800\n")
      << sections[10];
  EXPECT_EQ(sections[11].rfind("undo Move\nundo Insert Rectangle\nundo Insert Rectangle\n", 0), 0u) << sections[11];
  EXPECT_EQ(sections[14], sections[11]);
  // A move rounds the location to 0.05 in: (-1.34, 0.64) to (-1.35, 0.65).
  EXPECT_EQ(NodeLines(sections[17]), "node 37 rectangle Rectangle1 box -1.6100,0.3900,-1.0900,0.9100\n")
      << sections[17];
  EXPECT_EQ(sections[18].rfind("undo Move\nundo Move\nundo Insert Rectangle\n", 0), 0u) << sections[18];
}

// A picture on the clipboard pasted becomes a global image and an image
// node showing it at the view's centre; Paste Special as a bitmap makes a
// second one from the bitmap's copy.
TEST_F(SceneDragDropScript, PastedPicturesBecomeGlobalImagesShownByImageNodes) {
  PutRedDib();
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",     // 0
      "key dialog Return",         // 1
      "command 57637",             // 2
      "dump selection",            // 3
      "dump undo",                 // 4
      "command 57639",             // 5
      "select dialog/#7203 Bitmap",  // 6
      "key dialog Return",         // 7
      "dump selection",            // 8
      "dump undo",                 // 9
  });
  // Four pixels square at the view's centre, showing the new image.
  EXPECT_EQ(NodeLines(sections[3]), "node 33 image Image1 box -0.0208,-0.0208,0.0208,0.0208\n") << sections[3];
  EXPECT_NE(sections[3].find("=stockimage(\"Image1\")"), std::string::npos) << sections[3];
  // The image and the node are one undoable insertion each.
  EXPECT_EQ(sections[4], "undo Insert Image\nundo Insert Image\nundo New Scene\nok\n");
  EXPECT_EQ(NodeLines(sections[8]), "node 33 image Image2 box -0.0208,-0.0208,0.0208,0.0208\n") << sections[8];
  EXPECT_NE(sections[8].find("=stockimage(\"Image2\")"), std::string::npos) << sections[8];
  EXPECT_EQ(sections[9].rfind("undo Insert Image\nundo Insert Image\nundo Insert Image\n", 0), 0u) << sections[9];
}

// A global image dragged from the world tree onto the scene shows there as
// an image node named after the image (Image1 is taken by the pasted
// node), at the drop point snapped: 109, 96 in a view of 542 x 232 pixels.
TEST_F(SceneDragDropScript, AGlobalImageDroppedFromTheWorldTreeShowsInTheScene) {
  PutRedDib();
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",                                     // 0
      "key dialog Return",                                         // 1
      "command 57637",                                             // 2 Image1
      "select bar:World/#17133 demo.kpx>General>Images>Image1",    // 3
      "dump tree bar:World/#17133 rects",                          // 4 the row dragged
      "drag bar:World/#17133 100 127 400 150",                     // 5
      "dump selection",                                            // 6
      "dump undo",                                                 // 7
  });
  EXPECT_NE(sections[4].find("\n      Image1\tselected\t86,119,132,136\n"), std::string::npos) << sections[4];
  EXPECT_EQ(NodeLines(sections[6]), "node 33 image Image2 box -1.7008,0.1992,-1.6592,0.2408\n") << sections[6];
  EXPECT_NE(sections[6].find("=stockimage(\"Image1\")"), std::string::npos) << sections[6];
  EXPECT_EQ(sections[7], "undo Insert Image1\nundo Insert Image\nundo Insert Image\nundo New Scene\nok\n");
}

// All the children of a composite selected and deleted take the composite
// with them; all those of a panel go and leave the panel.
TEST_F(SceneDragDropScript, DeletingAllChildrenTakesACompositeButLeavesAPanel) {
  const std::vector<std::string> sections = Run({
      "menu Insert>New Scene",                    // 0
      "key dialog Return",                        // 1
      "command 41008",                            // 2 Rectangle1
      "command 41008",                            // 3 Rectangle2
      "select view Rectangle1,Rectangle2",        // 4
      "command 47263",                            // 5 Group1
      "select view Rectangle1,Rectangle2",        // 6
      "command 57632",                            // 7
      "dump nodes",                               // 8
      "dump undo",                                // 9
      "command 47103",                            // 10 AlignPanel1
      "command 41008",                            // 11 Rectangle1 in it
      "command 41008",                            // 12 Rectangle2 in it
      "select view Rectangle1,Rectangle2",        // 13
      "command 57632",                            // 14
      "dump nodes",                               // 15
  });
  for (size_t line : {4u, 5u, 6u, 7u, 13u, 14u}) EXPECT_EQ(sections[line], "ok\n") << line;
  EXPECT_EQ(sections[8], "scene Scene2\n  level Level1 none\nok\n");
  EXPECT_EQ(sections[9].rfind("undo Delete Group\nundo Group Elements\n", 0), 0u) << sections[9];
  EXPECT_EQ(sections[15].find("rectangle"), std::string::npos) << sections[15];
  EXPECT_NE(sections[15].find("    node 2 alignmentPanel AlignPanel1\n"), std::string::npos) << sections[15];
}

// What a shell line prints (its standard error dropped).
std::string Output(const std::string& line) {
  std::string text;
  if (FILE* pipe = popen((line + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
    pclose(pipe);
  }
  return text;
}

// Two studios and xclip on one X server: the text node copied in the first
// is the clipboard's text for xclip, the second studio pastes the copied
// node, and text that xclip holds pastes as a text node.
TEST_F(SceneDragDropScript, OnAnXServerTheClipboardMeetsOtherStudiosAndPrograms) {
  const std::string project = Sample();
  korvane::test::XvfbServer screen;
  ASSERT_TRUE(screen.Start("1280x1024", 820));
  const std::string display = "DISPLAY=" + screen.display() + " ";
  const auto studio = [&](const std::string& name, const std::string& script) {
    std::ofstream(folder + "/" + name + ".txt") << script;
    return "exec env " + preamble + "KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp " + display +
           "KORVANE_HEADLESS=0 " + std::string(KORVANE_OUTPUT_DIR) + "/korbench --size 1000x800 --script " + folder +
           "/" + name + ".txt \"" + project + "\" >" + folder + "/" + name + ".out 2>" + folder + "/" + name + ".err";
  };
  const auto output = [&](const std::string& name) {
    std::ifstream in(folder + "/" + name + ".out");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string newScene = "menu Insert>New Scene\nkey dialog Return\n";
  // The first studio copies a text node and stays until it is stopped.
  const pid_t first = korvane::test::StartStudioOnScreen(
      studio("first", newScene + "command 41000\ncommand 57634\nwait-idle 60\n"));
  ASSERT_GT(first, 0);
  std::string copied;
  for (int i = 0; i < 600 && copied.empty(); ++i) {
    copied = Output(display + "xclip -o -selection clipboard");
    if (copied.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(copied, "Text");
  // The second pastes the node while the first holds the clipboard.
  const korvane::test::StudioScreenRun second = korvane::test::RunStudioOnScreen(
      studio("second", newScene + "command 57637\ndump selection\n"), "true");
  korvane::test::StopStudioOnScreen(first);
  EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0) << output("second");
  std::vector<std::string> sections = Sections(output("second"));
  ASSERT_EQ(sections.size(), 4u) << output("second");
  EXPECT_EQ(sections[3].rfind("node ", 0), 0u) << sections[3];
  EXPECT_NE(sections[3].find(" text Text1 "), std::string::npos) << sections[3];
  EXPECT_NE(sections[3].find("prop 3 Text | Text"), std::string::npos) << sections[3];

  // xclip holds a text; the third studio pastes it as a text node.
  std::ofstream(folder + "/hello.txt") << "Hello";
  const pid_t holder = korvane::test::StartStudioOnScreen("exec env " + display +
                                                           "xclip -selection clipboard -quiet " + folder +
                                                           "/hello.txt >/dev/null 2>&1");
  ASSERT_GT(holder, 0);
  for (int i = 0; i < 100 && Output(display + "xclip -o -selection clipboard") != "Hello"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const korvane::test::StudioScreenRun third = korvane::test::RunStudioOnScreen(
      studio("third", newScene + "command 57637\ndump selection\n"), "true");
  korvane::test::StopStudioOnScreen(holder);
  screen.Stop();
  sections = Sections(output("third"));
  ASSERT_EQ(sections.size(), 4u) << output("third");
  EXPECT_NE(sections[3].find(" text Text1 "), std::string::npos) << sections[3];
  EXPECT_NE(sections[3].find("Hello"), std::string::npos) << sections[3];
}

}  // namespace KORVANE_FILE_NAMESPACE
