// A scene of a project run as the run-time view runs it (kvscene render), on
// a headless window canvas that shows one world box, with its data through
// the studio's data-request manager, saved as a PNG.
#pragma once

#include <string>
#include <vector>

class KcDrawing;
class KcProjectDoc;

struct RenderOptions {
  int width = 520;
  int height = 520;
  // The world box shown: left, lower, right, upper.
  double view[4] = {-5, -5, 5, 5};
  // CONN=DSN pairs: the project's ODBC connections, opened before the run.
  std::vector<std::pair<std::string, std::string>> connections;
  // How long the data may take, in milliseconds.
  unsigned timeout = 30000;
};

// Runs the scene into the PNG; false (with "error: " lines on standard
// error) when it cannot be shown or its data did not come in time.
bool RenderScene(KcProjectDoc& document, KcDrawing* scene, const RenderOptions& options, const std::string& png);
