// Designed tables: KcTableNode (class 6) holds rows and data sets,
// KcTableRowNode (class 5) holds cells, KcTableCellNode (class 4) holds any
// shapes. They compile to one composite per cell (glyph 96), per row (97)
// and per table (98), from which the run-time table lays itself out.
//
// A table holding anything but rows and data sets reports 17589 and emits
// nothing; an empty one is skipped with warning 17811. A row outside a table
// reports 17580 in run mode; in the design view the run of rows it starts
// shows as a temporary table named like it, its first row as NAME_ROW.
//
// Records: the base's record (graph or group), then u16 0x0100.
//
// Not built yet: a table's data sets (they compile with the data set node),
// the placeholders that stand for them, the adjacent-cell walk and the
// table geometry of the editor.
#pragma once

#include "client/korbench/nodes/group_node.h"

class KcTableNode : public KcGraphNode {
 public:
  KcTableNode() : KcGraphNode(IDS_TABLE_NODE_NAME) {}
  KcTableNode(const KcTableNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcTableNode(*this); }
  bool CanAddChild(KcDrawingNode* node) const override;
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override;
  bool CanAddAxis(KcDrawingNode*) const override { return false; }
  bool CanAddDataSet(KcDrawingNode*) const override { return true; }
  bool HasFixedCartesianAxes() const override { return false; }
  bool AllowsChildSelection() const override { return true; }
  bool KeepsWhenEmptied() const override { return false; }
  bool Compile(KcCompileSceneContext* context) override;

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
};

class KcTableRowNode : public KcGroupNode {
 public:
  KcTableRowNode() : KcGroupNode(IDS_TABLE_ROW_NODE_NAME) {}
  KcTableRowNode(const KcTableRowNode& other) : KcGroupNode(other) {}

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcTableRowNode(*this); }
  bool CanAddChild(KcDrawingNode* node) const override;
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override;
  bool AllowsChildSelection() const override { return true; }
  bool KeepsWhenEmptied() const override { return false; }
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}
  // The compile name, white space removed, case ignored.
  bool MatchesName(const CString& name) const override;
  bool Compile(KcCompileSceneContext* context) override;

  // The name the row was last compiled under.
  const CString& GetCompileName() const { return m_compileName; }
  void SetCompileName(const CString& name) { m_compileName = name; }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;

 private:
  CString m_compileName;
};

class KcTableCellNode : public KcGroupNode {
 public:
  explicit KcTableCellNode(UINT defaultNameId = IDS_TABLE_CELL_NODE_NAME) : KcGroupNode(defaultNameId) {}
  KcTableCellNode(const KcTableCellNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcTableCellNode(*this); }
  bool CanAddChild(KcDrawingNode* node) const override { return node != nullptr; }
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override { return AddChild(node, before); }
  bool AllowsChildSelection() const override { return true; }
  bool KeepsWhenEmptied() const override { return true; }
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}
  bool IsSizable() const override { return true; }
  // A cell does not move.
  bool MoveBy(const KcWPoint&) override { return false; }
  // Width 1 and height 2; a negative value is refused.
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;
  // The new width and height, flagged, without moving.
  bool Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) override;
  // 0 left, 1 right, 2 centre (3); 0 top, 1 middle, 2 bottom (4).
  bool SetHorizontalAlignment(int alignment);
  bool SetVerticalAlignment(int alignment);
  bool Compile(KcCompileSceneContext* context) override;

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
};
