// The rows and cells of tables and crosstabs. A cell is a composite whose
// children are its content, with a minimum content size, the alignment of
// its content, column and row spans, a border (none, simple or bevel) and a
// fill. A row is a composite whose children are its cells in column order.
// A table is laid out in two passes over its rows: each row measures its
// cells into shared column widths and its own height (GetCellSizes), then
// each row places its cells in the grid (PositionCells).
//
// The crosstab classes are the table classes under another identity: a
// table row takes only table cells as cells, a crosstab row only crosstab
// cells; any other child is a one-column child that is not a cell.
//
// Spans are at least 1: a negative span becomes 1 after a warning, one
// above 32767 is clipped, and measuring and placing never reach past the
// widths and heights they are given.
#pragma once

#include "gpk/objects/composite_obj.h"
#include "gpk/props/color_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "platform/afx/arrays.h"

class KcBrushObj;
class KcDrawContext;
class KiClassInfo;

// The border and fill of a grid or of one of its cells over a screen box:
// none (the fill alone), a simple line of `width` points, or a bevel as wide
// as `width` points at the canvas's scale, the highlight on the left and top
// edges and the shadow on the right and bottom ones. Tables, crosstabs and
// their cells draw their borders so.
struct KcGridBorder {
  int type;
  double width;
  COLORREF line;
  COLORREF highlight;
  COLORREF shadow;
};
void DrawGridBorder(KcDrawContext* context, KcGraphicCanvas* canvas, const KcSBox& area,
                    const KcGridBorder& border, const KcBrushObj& fill);

class KcTableCellObj : public KcCompositeObj {
 public:
  enum : LONG {
    MinWidthDispId = 1,
    MinHeightDispId = 2,
    HorzAlignDispId = 3,
    VertAlignDispId = 4,
    ColumnSpanDispId = 5,
    RowSpanDispId = 6,
    BorderTypeDispId = 7,
    BorderColorDispId = 8,
    BevelUpperColorDispId = 9,
    BevelLowerColorDispId = 10,
    CellFillDispId = 11,
    CellToolTipDispId = 12,
  };
  enum KeHorzAlign { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
  enum KeVertAlign { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 };
  enum KeBorderType { BorderNone = 0, BorderSimple = 1, BorderBevel = 2 };

  explicit KcTableCellObj(KcGraphicCanvas* canvas);
  KcTableCellObj(const KcTableCellObj&) = delete;
  KcTableCellObj& operator=(const KcTableCellObj&) = delete;

  // Forgets the placement.
  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // The minimum size in world units; the box follows the content.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // The fill for 11.
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;
  // The rectangle of the box, not the content's outlines.
  KcShapeOutline* CreateShapeOutline() const override;
  // The composite's work only until the cell is placed.
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  // A placed cell keeps its box when a row or locator gathers boxes.
  int UpdateCompositeBox() override;
  // The fill and border, the links, then the content.
  void PerformDraw(KcDrawContext* context) override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  // 0 to 2; false, and no change, otherwise.
  bool SetHorzAlignment(int value);
  bool SetVertAlignment(int value);
  bool SetBorderType(int value);
  void SetBorderWidth(double points) { m_borderWidth = points; }
  int GetColumnSpan() const { return m_columnSpan.GetValue(); }
  int GetRowSpan() const { return m_rowSpan.GetValue(); }
  // The union of the children's boxes (answers whether there is a child);
  // with `withMinimum` widened to the minimum size, keeping its left and
  // top, or the minimum box at the origin without children.
  bool GetContentRect(KcWBox& box, bool withMinimum) const;
  // Places the cell in the box and aligns its content inside it, the inset
  // from the edges limited to half the box.
  void SetCellRect(const KcWBox& box, double inset);
  bool IsCellRectSet() const { return m_cellRectSet; }

 protected:
  ~KcTableCellObj() override = default;

 private:
  bool SetSpan(KcPropertyContext* context, const CString& identifier, LONG dispId,
               KcFieldVariant& value, KcSFInt& span);

  KcSFFloat m_minWidth{0.0};
  KcSFFloat m_minHeight{0.0};
  KcSFEnum m_horzAlign{AlignLeft};
  KcSFEnum m_vertAlign{AlignMiddle};
  KcSFInt m_columnSpan{1};
  KcSFInt m_rowSpan{1};
  KcSFEnum m_borderType{BorderBevel};
  KcSFColor m_borderColor{0xC0C0C0};
  KcSFColor m_bevelUpperColor{0x7F7F7F};
  KcSFColor m_bevelLowerColor{0xC0C0C0};
  bool m_cellRectSet = false;
  double m_minWidthWorld = 0.0;
  double m_minHeightWorld = 0.0;
  double m_inset = 0.0;
  double m_borderWidth = 1.0;
};

class KcCrosstabCellObj : public KcTableCellObj {
 public:
  explicit KcCrosstabCellObj(KcGraphicCanvas* canvas) : KcTableCellObj(canvas) {}
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcCrosstabCellObj() override = default;
};

class KcTableRowObj : public KcCompositeObj {
 public:
  enum : LONG { RowToolTipDispId = 1 };

  explicit KcTableRowObj(KcGraphicCanvas* canvas);
  KcTableRowObj(const KcTableRowObj&) = delete;
  KcTableRowObj& operator=(const KcTableRowObj&) = delete;

  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // Counts the columns (each cell its span, any other child 1).
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  // A placed row keeps its box when a locator gathers boxes.
  int UpdateCompositeBox() override;
  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

  int GetColumnCount() const { return m_columnCount; }
  // Widens the columns to the cells' needs (plus the margin on each side)
  // and measures the row's height; the number of columns the row covers,
  // or 0 when the widths cannot grow.
  int GetCellSizes(double margin, const CUIntArray* occupied, CArray<double, double>& widths,
                   double& height) const;
  // Places the cells in the grid row `row` from (left, top), stepping over
  // the occupied columns.
  void PositionCells(double left, double top, int row, const CArray<double, double>& widths,
                     const CArray<double, double>& heights, const CUIntArray* occupied, double gap,
                     double inset);
  bool IsPositioned() const { return m_positioned; }

 protected:
  ~KcTableRowObj() override = default;
  // The child as a cell of this kind of row, or null.
  virtual KcTableCellObj* AsCell(KcGraphicObj* child) const;

 private:
  int m_columnCount = 0;
  bool m_positioned = false;
};

class KcCrosstabRowObj : public KcTableRowObj {
 public:
  explicit KcCrosstabRowObj(KcGraphicCanvas* canvas) : KcTableRowObj(canvas) {}
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcCrosstabRowObj() override = default;
  KcTableCellObj* AsCell(KcGraphicObj* child) const override;
};
