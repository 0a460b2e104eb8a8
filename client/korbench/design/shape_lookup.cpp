#include "client/korbench/design/shape_lookup.h"

#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"

KcDrawingNode* KcShapeLookup::Find(KcDrawingLevel* level, const CString& objectName) {
  if (level == nullptr || objectName.IsEmpty()) return nullptr;
  // A walk of the level meets its scene's scene-level nodes first.
  if (const KcDrawing* scene = level->GetDrawing())
    if (KcDrawingNode* node = scene->GetSceneNodes().FindByProperty(objectName, true)) return node;
  return level->FindNode(objectName, true);
}
