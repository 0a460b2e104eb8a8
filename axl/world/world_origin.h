// Where a shown world came from: a world file on this machine, a world
// server on the web, or the studio's own project. The world path gate
// (world_path_gate.h) decides by it which paths the world may open.
#pragma once

enum KeWorldOrigin : int {
  LocalFileWorld = 0,
  WebWorld = 1,
  StudioWorld = 2,
};
