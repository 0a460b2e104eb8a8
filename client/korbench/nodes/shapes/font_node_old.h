// KcFontNodeOld (class 39): the font node of old scenes, a graphic node
// with its own numbering of the text properties. It is only read: right
// after its record, the node-list reader asks it for its replacement. One
// named "Font..." (case ignored) stays as it is and compiles to nothing;
// any other becomes a text node of its name carrying its text, location,
// anchor, horizontal alignment and font properties. As long as no text
// node class has joined there is no replacement (the load fails).
//
// Record: the graphic-node record alone.
#pragma once

#include "client/korbench/nodes/shapes/graphic_node.h"

class KcFontNodeOld : public KcGraphicNode {
 public:
  KcFontNodeOld() : KcGraphicNode(0u) {}

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return -1; }
  KcDrawingNode* Clone() const override { return nullptr; }
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return false; }
  int GetLocationInfos(KcPropertyInfoDLP*) override { return 0; }
  bool SetLocation(const KcDimension&, const KcDimension&) override { return false; }
  bool SetWidth(const KcDimension&) override { return false; }
  bool SetHeight(const KcDimension&) override { return false; }
  bool CreateStatement(KcCompileSceneContext*) override { return false; }
  // Nothing, successfully.
  bool Compile(KcCompileSceneContext*) override { return true; }
  bool IsObsolete() const override { return true; }
  // Itself for a "Font..." name; else a new text node (null without the
  // text node class).
  KcDrawingNode* CreateReplacement() override;
};
