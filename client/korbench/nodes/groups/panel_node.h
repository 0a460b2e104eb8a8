// KcPanelNode (class 2): a group whose children become the children of an
// alignment panel (glyph 10, the only kind that has properties and
// compiles). The panel is created first; inside its property block its
// location is set, its transforms are cleared, its other properties set,
// its children created and named as its children, and its transforms
// restored. The designer selects its children one by one; an emptied panel
// stays.
//
// Record: the group record, u16 0x0100, i32 panel kind.
#pragma once

#include "client/korbench/nodes/groups/group_node.h"

class KcPanelNode : public KcGroupNode {
 public:
  // Named from string 18220 whatever the kind.
  explicit KcPanelNode(int kind = 10);
  KcPanelNode(const KcPanelNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // The glyph type's name of the kind.
  CString GetClassName() const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcPanelNode(*this); }
  // Shapes but data sets (a data form is taken).
  bool CanAddChild(KcDrawingNode* node) const override;
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override { return AddChildShape(node, before); }
  bool AllowsChildSelection() const override { return true; }
  bool KeepsWhenEmptied() const override { return true; }
  // Shown selected by a frame (when it holds anything), never by grips.
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}
  bool HasGrips() const override { return false; }
  bool HasSelectionFrame() const override { return !GetChildren().IsEmpty(); }
  // -1 for a kind without properties, else property 1.
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  // A constant location moves by the offset; none yet becomes the offset
  // itself; a formula does not move (false).
  bool MoveBy(const KcWPoint& delta) override;
  bool CanMove() override;
  bool Compile(KcCompileSceneContext* context) override;

  bool AddChildShape(KcDrawingNode* node, KcDrawingNode* before = nullptr) {
    return node != nullptr && node->IsShape() && AddChild(node, before);
  }
  int GetKind() const { return m_kind; }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;

 private:
  int m_kind;
};
