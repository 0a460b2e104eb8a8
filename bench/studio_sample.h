// korworld's orders world for the benchmarks that run the studio's scenes:
// made once in a folder of the run's own under the temporary folder, with
// the environment naming its ODBC configuration (data source KorvaneDemo)
// and a settings home there; and a scene's timed run to the first complete
// picture, as the run-time view runs it.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "client/korbench/scene/scene_render.h"

namespace korvane::bench {

class StudioSample {
 public:
  // The sample in NAME_<pid>/demo; Folder() is empty when korworld failed.
  explicit StudioSample(const std::string& name) {
    const std::string folder =
        std::filesystem::temp_directory_path().string() + "/" + name + "_" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/home");
    setenv("KORVANE_HOME", (folder + "/home").c_str(), 1);
    const std::string command = ProgramFolder() + "/korworld orders " + folder + "/demo > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    setenv("ODBCSYSINI", (folder + "/demo/odbc").c_str(), 1);
    setenv("ODBCINI", (folder + "/demo/odbc/odbc.ini").c_str(), 1);
    m_folder = folder;
  }
  ~StudioSample() {
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  StudioSample(const StudioSample&) = delete;
  StudioSample& operator=(const StudioSample&) = delete;

  const std::string& Folder() const { return m_folder; }

 private:
  static std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::filesystem::path(std::string(path, static_cast<size_t>(length))).parent_path().string()
                      : std::string(".");
  }

  std::string m_folder;
};

// A picture of width by height pixels of the view from (left, bottom) to
// (right, top), in the scene's units.
inline RenderOptions PictureOptions(int width, int height, double left, double bottom, double right, double top) {
  RenderOptions options;
  options.width = width;
  options.height = height;
  options.view[0] = left;
  options.view[1] = bottom;
  options.view[2] = right;
  options.view[3] = top;
  return options;
}

// The scene run to the first complete picture in each iteration, as kvscene
// render runs it: the studio started and the connection Demo to KorvaneDemo
// opened; after one untimed picture that fills the caches.
inline void PaintTimed(benchmark::State& state, KcProjectDoc& document, KcDrawing* scene, RenderOptions options,
                       const std::string& png) {
  options.connections.assign({{"Demo", "KorvaneDemo"}});
  if (!RenderScene(document, scene, options, png)) {
    state.SkipWithError("the scene did not show");
    return;
  }
  for (auto _ : state)
    if (!RenderScene(document, scene, options, png)) state.SkipWithError("the scene did not show");
}

}  // namespace korvane::bench
