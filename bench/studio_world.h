// What the studio's benchmarks share: the studio's texts with every box
// answered by its default, and a world filled with scenes of rectangles,
// queries on one ODBC connection and images read from bitmaps.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/component_doc.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"
#include "platform/user/modal_responder.h"

namespace bench_studio {

class Studio : public korvane::ModalResponder {
 public:
  Studio() : m_library(LoadLibraryA("korbenchres.dll")), m_scope(*this) {
    if (m_library != nullptr) AfxSetResourceHandle(m_library);
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    return korvane::DialogAnswer{};
  }

 private:
  HINSTANCE m_library;
  korvane::ScopedModalResponder m_scope;
};

// A 24-bit BMP of the size, of varying colours.
inline void WriteBitmap(const std::filesystem::path& path, int width, int height, int seed) {
  const uint32_t pixels = static_cast<uint32_t>(width * 3 * height);
  std::vector<unsigned char> bytes(54 + pixels);
  auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<uint32_t>(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, pixels);
  for (uint32_t i = 0; i < pixels; ++i)
    bytes[54 + i] = static_cast<unsigned char>((i * 7 + static_cast<uint32_t>(seed) * 13) ^ (i >> 9));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct WorldShape {
  int scenes = 0;
  int nodesPerScene = 0;
  int queries = 0;
  int images = 0;
  int imageWidth = 0;
  int imageHeight = 0;
};

// Fills a new world: scenes up to the count, each first level holding the
// rectangles; queries on the connection Conn1 (data source Sales); images
// from bitmaps written into the folder.
inline void FillWorld(KcProjectDoc* document, const WorldShape& shape, const std::filesystem::path& folder) {
  for (int scene = 2; scene <= shape.scenes; ++scene) document->InsertNewDrawing(CString(), false);
  const KcDrawingDLP& scenes = document->GetDrawings();
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
    KcDrawingLevel* level = scenes.GetNext(position)->GetLevelAt(0);
    for (int node = 1; node <= shape.nodesPerScene; ++node) {
      auto* box = new KcRectangleNode;
      box->SetName(("Box" + std::to_string(node)).c_str());
      level->InsertNode(box, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
      box->Release();
    }
  }
  auto* connection = new KcDbConnInfoODBC;
  connection->SetName("Conn1");
  connection->SetDSN("Sales");
  document->AddConnInfo(connection);
  for (int index = 1; index <= shape.queries; ++index) {
    auto* query = new KcQuery(document->MakeUniqueQueryName(CString()));
    query->SetConnectionName("Conn1");
    query->SetSql("SELECT id, name, amount FROM sales WHERE region = 'north' ORDER BY amount DESC");
    document->AddQuery(query);
    KcComponentDoc* doc = document->CreateComponentDoc();
    doc->SetQuery(query);
    doc->Release();
    query->Release();
  }
  for (int index = 1; index <= shape.images; ++index) {
    const std::filesystem::path bitmap = folder / ("image" + std::to_string(index) + ".bmp");
    WriteBitmap(bitmap, shape.imageWidth, shape.imageHeight, index);
    auto* picture = new KcPicture;
    picture->CreateFromFile(bitmap.c_str());
    auto* image = new KcStockImage(CString(("Image" + std::to_string(index)).c_str()), picture);
    picture->Release();
    document->AddStockData(image);
    image->Release();
  }
}

// Makes the document a new world of `scenes` scenes (its first one included),
// each holding `nodesPerScene` rectangles "Box1", "Box2", ...
inline void MakeRectangleWorld(KcProjectDoc* document, int scenes, int nodesPerScene,
                               const std::filesystem::path& folder = {}) {
  document->SetTitle("World1");
  document->OnNewDocument();
  FillWorld(document, {scenes, nodesPerScene, 0, 0, 0, 0}, folder);
}

}  // namespace bench_studio
