// What the graph wizard's script tests share: korworld's orders database and
// korproj's sample world in the test's folder, the world with queries of
// the test's own inserted by korproj script, scripts run on it in korbench
// at 1000x800, kvfactory's build of a kind listed by kvscene tree to compare
// with the wizard's, node subtrees of those listings and pictures compared
// pixel by pixel.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/korbench/tests/script_sections.h"
#include "client/korbench/tests/studio_script_test.h"

namespace korvane::test {

// The listing's subtree that begins at the first node line holding `root`,
// each line without the node line's indentation: the root's own line (when
// kept), not its Location (the studio places a graph where it is dropped)
// nor the data sets' mirrored Query lines.
inline std::vector<std::string> NodeSubtree(const std::string& listing, const std::string& root, bool keepRootLine) {
  std::istringstream in(listing);
  std::vector<std::string> lines;
  size_t indent = std::string::npos;
  bool locationSkipped = false;
  for (std::string line; std::getline(in, line);) {
    const size_t depth = line.find_first_not_of(' ');
    if (indent == std::string::npos) {
      if (depth != std::string::npos && line.find(root) != std::string::npos && line.compare(depth, 5, "node ") == 0) {
        indent = depth;
        if (keepRootLine) lines.push_back(line.substr(depth));
      }
      continue;
    }
    if (depth == std::string::npos || depth <= indent) break;
    const std::string text = line.substr(indent);
    if (!locationSkipped && depth == indent + 2 && text.find("prop 1 ") == 2) {
      locationSkipped = true;
      continue;
    }
    if (text.find("prop -3 ") != std::string::npos) continue;
    lines.push_back(text);
  }
  return lines;
}

// How many times the part occurs in the text (overlaps counted).
inline int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// How many pixels of two pictures of one size differ in the bits of the
// mask; -1 when either cannot be read or the sizes differ.
inline long DifferingPixels(const std::string& first, const std::string& second, uint32_t mask = 0xFFFFFFFFu) {
  cairo_surface_t* a = cairo_image_surface_create_from_png(first.c_str());
  cairo_surface_t* b = cairo_image_surface_create_from_png(second.c_str());
  long differing = -1;
  if (cairo_surface_status(a) == CAIRO_STATUS_SUCCESS && cairo_surface_status(b) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
      cairo_image_surface_get_height(a) == cairo_image_surface_get_height(b)) {
    differing = 0;
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    for (int y = 0; y < height; ++y) {
      const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) +
                                                           y * cairo_image_surface_get_stride(a));
      const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) +
                                                           y * cairo_image_surface_get_stride(b));
      for (int x = 0; x < width; ++x) differing += (rowA[x] & mask) != (rowB[x] & mask) ? 1 : 0;
    }
  }
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  return differing;
}

class GraphWizardScriptTest : public StudioScriptTest {
 protected:
  // A query of the test's own: its name and statement.
  using SampleQuery = std::pair<std::string, std::string>;

  // korworld's orders database and korproj's sample world in folder/demo,
  // its environment sourced before every tool; the folder.
  std::string MakeDemo() {
    const std::string demo = folder + "/demo";
    EXPECT_EQ(RunCommand(Environment() + Bin() + "/korworld orders " + demo + " >/dev/null 2>&1").status, 0);
    EXPECT_EQ(RunCommand(Environment() + Bin() + "/korproj orders " + demo + " >/dev/null 2>&1").status, 0);
    preamble = ". " + demo + "/korvane.env && ";
    return demo;
  }
  // The sample world with the queries inserted on the connection Demo (made
  // once); its path.
  std::string WorldWith(const std::vector<SampleQuery>& queries) {
    if (!m_world.empty()) return m_world;
    const std::string demo = MakeDemo();
    std::ofstream script(folder + "/queries.txt");
    for (const auto& [name, statement] : queries) {
      std::string sql;
      for (const char at : statement) sql += at == '"' ? std::string("\"\"") : std::string(1, at);
      script << "insert-query " << name << " Demo KorvaneDemo \"" << sql << "\"\n";
    }
    script << "save\n";
    script.close();
    m_world = demo + "/project/demo.kpx";
    EXPECT_EQ(RunCommand(preamble + Environment() + Bin() + "/korproj script " + folder + "/queries.txt " + m_world +
                         " >/dev/null 2>&1")
                  .status,
              0);
    return m_world;
  }
  // The world the fixture's scripts run on.
  virtual std::string World() = 0;
  // The script's sections on the world at 1000x800, one per line.
  std::vector<std::string> Run(const std::vector<std::string>& script) {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    const std::string path = folder + "/script" + std::to_string(++m_scripts) + ".txt";
    std::ofstream(path) << text;
    const std::string world = World();
    const StudioRun run = RunCommand(preamble + Environment() + Bin() + "/korbench --headless --size 1000x800 --script " +
                                     path + " \"" + world + "\" 2>/dev/null");
    std::vector<std::string> sections = Sections(run.output);
    EXPECT_EQ(sections.size(), script.size()) << run.output;
    sections.resize(script.size());
    return sections;
  }
  // kvscene tree --props of kvfactory's build of the kind with the options;
  // its status given back, or expected to be 0.
  std::string KvfactoryTree(int kind, const std::string& options, int* status = nullptr) {
    World();
    const std::string list = folder + "/kind" + std::to_string(kind) + "_" + std::to_string(++m_builds) + ".ksl";
    const StudioRun build = RunCommand(preamble + Environment() + Bin() + "/kvfactory build " + std::to_string(kind) +
                                       " " + list + " " + options + " 2>&1");
    if (status != nullptr)
      *status = build.status;
    else
      EXPECT_EQ(build.status, 0) << build.output;
    return RunCommand(Environment() + Bin() + "/kvscene tree " + list + " --props 2>/dev/null").output;
  }
  static void Append(std::vector<std::string>& script, const std::vector<std::string>& lines) {
    script.insert(script.end(), lines.begin(), lines.end());
  }
  // The lines that make a new scene of the name.
  static std::vector<std::string> NewScene(const std::string& name) {
    return {"menu Insert>New Scene", "type dialog/#7104 " + name, "click dialog/#1 5 5"};
  }
  static std::string Bin() { return KORVANE_OUTPUT_DIR; }

 private:
  std::string m_world;
  int m_scripts = 0;
  int m_builds = 0;
};

}  // namespace korvane::test
