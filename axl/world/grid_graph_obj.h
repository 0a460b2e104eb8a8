// What tables and crosstabs share: graph objects that arrange rows of cells
// in a grid under an anchor point. The grid keeps the fourteen properties
// both publish (anchor, alignment, minimum size, border, spacing, padding,
// visibility, colours, fill group and tool tip), the values derived from
// them when a property block completes (world anchor and sizes, and border,
// spacing and padding snapped to whole device pixels at the canvas's scale),
// the gathering of rows from children, placeholders and data sets, the
// laid-out flag that keeps the layout's box against composite
// recomputations, the plot-area answers, and the border drawing. Each kind
// lays its grid out itself (LayoutTable).
#pragma once

#include <vector>

#include "axl/world/graph_obj.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/color_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/point_field.h"
#include "platform/afx/arrays.h"

class KcDrawContext;
class KcTableRowObj;

class KcGridGraphObj : public KcGraphObj {
 public:
  enum : LONG {
    LocationDispId = 1,
    HorzAlignDispId = 2,
    MinWidthDispId = 3,
    MinHeightDispId = 4,
    BorderWidthDispId = 5,
    CellSpacingDispId = 6,
    CellPaddingDispId = 7,
    VisibleDispId = 8,
    BorderTypeDispId = 9,
    BorderColorDispId = 10,
    BevelShadowColorDispId = 11,
    BevelHighlightColorDispId = 12,
    FillStyleDispId = 13,
    ToolTipDispId = 14,
  };
  enum KeHorzAlign { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
  enum KeBorderType { BorderNone = 0, BorderSimple = 1, BorderBevel = 2 };

  // The name prefix of the hidden children that stand for a data set's rows.
  static const char* const m_placeholderPrefix;
  static CString MakePlaceholderName(const CString& dataSetName);
  // Whether the name starts with the prefix (ignoring case); the rest is the
  // data set's name.
  static bool IsPlaceholderName(const CString& name, CString* dataSetName = nullptr);

  // 0 to 2; false, and no change, otherwise.
  bool SetHorzAlignment(int value);
  bool SetBorderType(int value);

  // Clears the laid-out flag.
  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // Derives the world values, lays out and keeps whether that succeeded.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  // The fill's brush for 13.
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  // While laid out, the layout's box stands.
  int UpdateCompositeBox() override;
  void UpdateBoundingBox(KcGraphicCanvas* canvas, int full) override;
  // The box's outline, not the children's.
  KcShapeOutline* CreateShapeOutline() const override;
  // The border and fill, then the links, the children and the data sets.
  void PerformDraw(KcDrawContext* context) override;

  // The rows in order: visible, not ignored children; a hidden or ignored
  // child whose name is a placeholder name puts the rows of the data set of
  // that name there; the data sets no placeholder names follow, in the
  // graph's order. Answers the count.
  int GetRowSet(std::vector<KcGraphicObj*>& rows) const;
  // Appends the rows the data set shows: nothing when it is not visible;
  // otherwise each visible, not ignored object it displays, in order, with a
  // plain composite giving its visible, not ignored children instead (one
  // level; a table row stays a row). Adds the number appended to `count`
  // and answers it.
  static int GetDataRows(KcDataObj* dataSet, std::vector<KcGraphicObj*>& rows, int& count);
  // Lays the rows out; with `place` the rows and the grid's box are placed.
  // The widths and heights are copied when given. False when there are no
  // rows or memory runs out.
  virtual bool LayoutTable(bool place, CArray<double, double>* columnWidths,
                           CArray<double, double>* rowHeights) = 0;
  // Lays out again after a data set placed rows and asks the view to
  // refresh.
  void OnDataProcessed(KcDataObj* dataObject) override;

  // A grid hangs under its anchor, not round the graph's location: it never
  // moves the graph's plot centre, so GetPlotCenter answers (0, 0), and its
  // plot area has no size of its own.
  void GetPlotCenter(KcWPoint& center) const override { center = KcWPoint(0, 0); }
  KcDimension GetPlotAreaWidth() const { return KcDimension(0.0); }
  KcDimension GetPlotAreaHeight() const { return KcDimension(0.0); }

  double GetCellSpacingWorld() const { return m_spacingWorld; }
  double GetCellPaddingWorld() const { return m_paddingWorld; }
  // The border width in points, snapped to whole device pixels.
  double GetBorderWidth() const { return m_borderWidthSnapped; }
  bool IsLaidOut() const { return m_laidOut; }

 protected:
  explicit KcGridGraphObj(KcGraphicCanvas* canvas);
  ~KcGridGraphObj() override = default;

  // Copies the graphic settings (flags, pen, fill, box, corner, tool tip),
  // the fourteen properties and the values derived from them, and the
  // laid-out flag. Children, data sets and links stay with their object.
  void CopyGridSettings(const KcGridGraphObj& other);

  // The property rows with the defaults of a new grid of the same kind.
  static void LoadGridPropertySet(KcGridGraphObj* prototype, KcPropertyInfoDLP* list);
  // Spacing and padding from points, snapped to whole device pixels at the
  // canvas's scale.
  double SnapToPixels(double points) const;
  // The border of the grid round the screen box: none (the fill alone),
  // simple (a pen of the border width and colour) or bevelled (highlight
  // left and top, shadow right and bottom), filled when the fill is.
  void DrawTableBorder(KcDrawContext* context, const KcSBox& area);
  // The links, the children and the data sets' objects.
  void DrawContents(KcDrawContext* context);
  // After placing: every object the data sets display updates its box.
  void UpdateDataSetBoxes() const;
  // The row as a grid row of this kind, or null for a row that fills the
  // whole width.
  virtual KcTableRowObj* AsGridRow(KcGraphicObj* object) const = 0;
  // The layout both kinds share: rows measured cell by cell (cells that span
  // rows cover grid positions of the rows below), columns widened to the
  // widest cell, extra columns folded into the first ones, the grid
  // stretched to its minimum size and hung under the anchor by the
  // alignment (on a printer, where the box already is). With `place` or a
  // draw context the rows and the box are placed. False without rows or
  // when memory runs out.
  bool LayoutGrid(bool place, CArray<double, double>* columnWidths, CArray<double, double>* rowHeights,
                  KcDrawContext* context);

  KcSFVec2 m_location;
  KcSFEnum m_horzAlign{AlignCenter};
  KcSFFloat m_minWidth{0.0};
  KcSFFloat m_minHeight{0.0};
  KcSFFloat m_borderWidth{1.0};
  KcSFFloat m_cellSpacing{2.0};
  KcSFFloat m_cellPadding{1.0};
  KcSFEnum m_borderType{BorderBevel};
  KcSFColor m_borderColor{0xC0C0C0};
  KcSFColor m_shadowColor{0x7F7F7F};
  KcSFColor m_highlightColor{0xC0C0C0};

  KcWPoint m_worldLocation{0, 0};
  double m_minWidthWorld = 0.0;
  double m_minHeightWorld = 0.0;
  double m_borderWidthSnapped = 1.0;
  double m_spacingWorld = 2.0;
  double m_paddingWorld = 1.0;
  bool m_laidOut = false;
};
