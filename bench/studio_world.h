// A studio world for the benchmarks: scenes of named rectangles added to a
// new project, each scene filled through its first level.
#pragma once

#include <string>

#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"

namespace korvane::bench {

// Makes the document a new world of `scenes` scenes (its first one
// included), each holding `nodesPerScene` rectangles "Box1", "Box2", ...
inline void MakeRectangleWorld(KcProjectDoc* document, int scenes, int nodesPerScene) {
  document->SetTitle("World1");
  document->OnNewDocument();
  for (int scene = 2; scene <= scenes; ++scene) document->InsertNewDrawing(CString(), false);
  const KcDrawingDLP& drawings = document->GetDrawings();
  for (POSITION position = drawings.GetHeadPosition(); position != nullptr;) {
    KcDrawingLevel* level = drawings.GetNext(position)->GetLevelAt(0);
    for (int node = 1; node <= nodesPerScene; ++node) {
      auto* box = new KcRectangleNode;
      box->SetName(("Box" + std::to_string(node)).c_str());
      level->InsertNode(box, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
      box->Release();
    }
  }
}

}  // namespace korvane::bench
