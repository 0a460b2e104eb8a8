// KcLogicNode: the base of the non-visual nodes of a scene (wormhole
// settings, query and data links, info and align nodes). It compiles after
// the shapes of its list, visits as a logic node without being pushed on
// the node stack, and offers no name property.
//
// Record: the node record, then u16 0x0100.
#pragma once

#include "client/korbench/nodes/drawing_node.h"

class KcLogicNode : public KcDrawingNode {
 public:
  using KcDrawingNode::KcDrawingNode;

  bool IsLogic() const override { return true; }
  bool Accept(KcDrawingVisitor* visitor) override;
  void Serialize(CArchive& ar) override;
  // No name property: a logic node is named by the node that owns it.
  bool AddOwnPropertyInfos(KcPropertyInfoDLP* infos) override { return infos != nullptr; }
};
