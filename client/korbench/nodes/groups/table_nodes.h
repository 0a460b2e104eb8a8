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
// A data set among a table's rows repeats its row template where it stands:
// at run time a placeholder rectangle named for it holds its place in the
// table's composite, and the data set compiles inside the table (between
// an init-graph and a complete-graph statement); the design view shows it
// as a row NAME_DATA of one cell with the table picture and its name and
// query as caption.
#pragma once

#include "client/korbench/nodes/groups/group_node.h"

class KcTableCellNode;

class KcTableNode : public KcGraphNode {
 public:
  explicit KcTableNode(UINT defaultNameId = IDS_TABLE_NODE_NAME) : KcGraphNode(defaultNameId) {}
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
  // Grips and a frame; the grips stand 3 pixels outside the glyph's box.
  bool HasSelectionFrame() const override { return true; }
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;

  // Placed by property 1, whose point the alignment (2) names: the left,
  // right or centre of the bottom side.
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  // The parent's move when it places the table; else property 1 moves.
  bool MoveBy(const KcWPoint& delta) override;
  bool CanSetWidth() const override { return true; }
  bool CanSetHeight() const override { return true; }
  // Width 3 and height 4; a negative value is refused.
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;
  // The location from the box and the alignment, then width and height;
  // false at the first step that fails.
  bool SetBounds(const KcWBox& box) override;
  bool Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) override;
  // 0 left, 1 right, 2 centre (property 2).
  bool SetHorizontalAlignment(int alignment);

  // The table's rows in order: how 0 the first, 1 the last, 2 the one after
  // `row`, 3 the one before it; null when there is none.
  static KcTableRowNode* FindRow(const KcTableNode* table, const KcTableRowNode* row, int how);

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
  // The table's composite (98); the crosstab's differs.
  int GetCompositeKind() const override { return 98; }
  // The row and cell of the design view's data-set mock-up.
  virtual KcTableRowNode* NewRow() const;
  virtual KcTableCellNode* NewCell() const;

 private:
  // The location the box gives for the alignment.
  bool SetLocationFromBox(const KcWBox& box);
  // The member standing for a data set in the table's composite.
  bool CompileDataSetPlaceholder(KcDrawingNode* dataSet, KcCompileSceneContext* context, CString* member);
};

class KcTableRowNode : public KcGroupNode {
 public:
  explicit KcTableRowNode(UINT defaultNameId = IDS_TABLE_ROW_NODE_NAME) : KcGroupNode(defaultNameId) {}
  KcTableRowNode(const KcTableRowNode& other) : KcGroupNode(other) {}

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcTableRowNode(*this); }
  bool CanAddChild(KcDrawingNode* node) const override;
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override;
  bool AllowsChildSelection() const override { return true; }
  bool KeepsWhenEmptied() const override { return false; }
  // A frame, no grips.
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}
  bool HasGrips() const override { return false; }
  bool HasSelectionFrame() const override { return true; }
  // The compile name, white space removed, case ignored.
  bool MatchesName(const CString& name) const override;
  // Appends the compile name, white space removed.
  void AppendName(CStringArray& names) const override;
  bool Compile(KcCompileSceneContext* context) override;

  // The parent table; with directOnly none unless the parent is one. A row
  // at the top of a data set's template belongs to the data set's table.
  KcTableNode* GetParentTable(bool directOnly) const;
  // The row's cells in order, as FindRow.
  static KcTableCellNode* FindCell(const KcTableRowNode* row, const KcTableCellNode* cell, int how);

  // Sets the name the row was last compiled under.
  void SetCompileName(const CString& name) { m_compileName = name; }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
  int GetCompositeKind() const override { return 97; }
  // The temporary table of a run of loose rows.
  virtual KcTableNode* NewTable() const;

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
  // Neither grips nor a frame (it is still selectable).
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}
  bool HasGrips() const override { return false; }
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

  // The cell's kind: 1 when it holds a text as its first child (the
  // text stands for the cell and is what is typed into), else 0 (plain).
  int GetKind() const;
  // The parent row's table.
  KcTableNode* GetParentTable(bool directOnly) const;
  // The next cell of the row (the previous one backwards), then the first
  // cell of the next row of the table (backwards the last of the previous
  // row); null at the table's ends or for a row not directly in a table.
  KcTableCellNode* GetAdjacentCell(bool backwards) const;
  // Property 1 as a number, 0 when it cannot be read.
  double GetCellWidth();
  // Property 5; refused below 1.
  bool SetColumnSpan(int span);
  // Member 104 of the fill group (11).
  bool SetFilled(bool filled);
  // The fill group: filled false, colour 0xFFFFFF and style 1 where they
  // cannot be read; not filled with style 0.
  void GetFill(bool* filled, COLORREF* colour, int* style);

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
  int GetCompositeKind() const override { return 96; }
};

// The first table cell of the list from the position on (null: from the
// head), or null.
KcTableCellNode* FindFirstCell(const KcDrawingNodeDLP& nodes, POSITION position);
