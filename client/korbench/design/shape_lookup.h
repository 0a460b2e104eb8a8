// KcShapeLookup: finds the node of one level whose object name is a given
// name, as the design view does to tell which node a graphic object on its
// canvas stands for: a scene-level node of the level's scene first, then a
// node of the level at any depth (nodes of a data set's template scene
// belong to other levels and never match), the first such node in the
// order of a walk of the level. Names compare without regard to case, as
// the run-time world's object names do. The level's nodes are found
// through its name index: a look-up costs the same in a level of any size.
#pragma once

#include "platform/afx/cstring.h"

class KcDrawingLevel;
class KcDrawingNode;

class KcShapeLookup {
 public:
  // The node named so, or null for no level or an empty name.
  static KcDrawingNode* Find(KcDrawingLevel* level, const CString& objectName);
};
