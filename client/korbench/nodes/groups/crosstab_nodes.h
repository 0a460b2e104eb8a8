// Crosstabs: KcCrosstabNode (class 9) holds crosstab rows and data sets,
// KcCrosstabRowNode (class 8) holds crosstab cells, KcCrosstabCellNode
// (class 7, and the older class 42) holds any nodes. They are the designed
// tables' kin (table_nodes.h): the same children rules, records (the base
// record, u16 0x0100), placeholders for data sets and loose-row runs, but
// the run-time crosstab (KcCrosstabObj) lays them out, from the composites
// of glyph types 112 (crosstab), 111 (row) and 110 (cell) and the
// properties of the crosstab, row and cell objects.
#pragma once

#include "client/korbench/nodes/groups/table_nodes.h"

class KcCrosstabNode : public KcTableNode {
 public:
  explicit KcCrosstabNode(UINT defaultNameId = 0)
      : KcTableNode(defaultNameId != 0 ? defaultNameId : IDS_CROSSTAB_NODE_NAME) {}
  KcCrosstabNode(const KcCrosstabNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  KcDrawingNode* Clone() const override { return new KcCrosstabNode(*this); }
  // Crosstab rows and data sets.
  bool CanAddChild(KcDrawingNode* node) const override;
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override;
  bool IsSelectable() const override { return true; }
  bool HasBoxSelection() const override { return true; }
  bool IsSizable() const override { return true; }
  // The format bar's horizontal alignment is property 2.
  bool SetHorzAlignment(int alignment) override { return SetHorizontalAlignment(alignment); }
  // The location is the point of the box's upper side that the alignment
  // names (left, right, else the middle); then the width and height.
  bool SetBounds(const KcWBox& box) override;
  bool Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) override;

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
  int GetCompositeKind() const override { return 112; }

 private:
  bool SetLocationFromUpperSide(const KcWBox& box);
  KcTableRowNode* NewRow() const override;
  KcTableCellNode* NewCell() const override;
};

class KcCrosstabRowNode : public KcTableRowNode {
 public:
  explicit KcCrosstabRowNode(UINT defaultNameId = 0)
      : KcTableRowNode(defaultNameId != 0 ? defaultNameId : IDS_CROSSTAB_ROW_NODE_NAME) {}
  // The compiled name starts empty.
  KcCrosstabRowNode(const KcCrosstabRowNode& other) : KcTableRowNode(other) {}

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  KcDrawingNode* Clone() const override { return new KcCrosstabRowNode(*this); }
  // Crosstab cells (and yes for none).
  bool CanAddChild(KcDrawingNode* node) const override;
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override;
  bool IsSelectable() const override { return false; }
  bool HasBoxSelection() const override { return true; }
  bool IsSizable() const override { return false; }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
  int GetCompositeKind() const override { return 111; }
  KcTableNode* NewTable() const override { return new KcCrosstabNode; }
};

class KcCrosstabCellNode : public KcTableCellNode {
 public:
  explicit KcCrosstabCellNode(UINT defaultNameId = 0)
      : KcTableCellNode(defaultNameId != 0 ? defaultNameId : IDS_CROSSTAB_CELL_NODE_NAME) {}
  KcCrosstabCellNode(const KcCrosstabCellNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  KcDrawingNode* Clone() const override { return new KcCrosstabCellNode(*this); }
  bool IsSelectable() const override { return false; }
  bool HasBoxSelection() const override { return false; }
  bool IsNavigable() const override { return true; }
  // The format bar's alignments are properties 3 and 4.
  bool SetHorzAlignment(int alignment) override { return SetHorizontalAlignment(alignment); }
  bool SetVertAlignment(int alignment) override { return SetVerticalAlignment(alignment); }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
  int GetCompositeKind() const override { return 110; }
};
