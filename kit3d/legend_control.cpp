/*
 * Implements a legend control over COM: clients set up a grid of captioned marks by property
 * calls, and the control draws it and reports mouse events on it. Calls arrive by vtable or
 * through the dispatch tables, and both routes end in the same getters and setters over one shared
 * model. Sub-objects hold a finder instead of a pointer into that model, so they can outlive a
 * grid that is rebuilt under them. Drawing tags each plate, mark and caption with a hit record,
 * and the event mapping later turns such a record into an event id and its arguments, so the two
 * must agree on what the numbers mean.
 */
#include "kit3d/legend_control.h"

#include <algorithm>

#include "kit3d/chart_painter.h"
#include "kit3d/part_base.h"
#include "kit3d/widget_control.h"

namespace korvane::kit3d {

namespace {

using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;
using korvane::ole::DualCall;
using korvane::ole::DualOut;
using parts::Describe;
using parts::Part;

// Holds no cell, only the row and column inside its finder, which runs again at each call. After
// the grid shrinks past the cell, calls on it answer kPartGone; if the grid grows back, the same
// object works again, on a fresh cell.
class LegendCellPart final : public Part<LegendCellPart, IDualLegendData, LegendCell> {
 public:
  using Self = LegendCellPart;
  using Target = LegendCell;
  using Part::Part;

  KIT3D_FIELD(BSTR, Text, text)
  HRESULT get_FillEffect(IDualFillEffect** value) override {
    // Child first checks that the cell still exists. The new part's finder then chains through
    // this one's, so a fill object already handed out also answers kPartGone once its cell is
    // gone. The write flag is ignored because a cell always contains its fill.
    return Child("FillEffect", value, [&] {
      return NewFillPart(m_control, ChildPath("FillEffect"), Sub<FillEffect>([](LegendCell& c, bool) { return &c.fill; }));
    });
  }
  HRESULT get_Material(IDualMaterial** value) override {
    return Child("Material", value, [&] {
      return NewMaterialPart(m_control, ChildPath("Material"),
                             Sub<Material>([](LegendCell& c, bool) { return &c.material; }));
    });
  }
  // Text has id 0, the default member in Automation, so a script may assign to the item itself to
  // set its caption.
  KIT3D_TABLE(KIT3D_ROW_PROP(0, Text, VT_BSTR, VTS_BSTR), KIT3D_ROW_GET(1, FillEffect, VT_DISPATCH),
              KIT3D_ROW_GET(2, Material, VT_DISPATCH))
};

// The cast is unchecked: it holds only for finders that run against a legend control's own model,
// so never hand one of these finders to a part owned by another kind of control.
LegendModel& LegendOf(ChartModel& model) { return static_cast<LegendModel&>(model); }

class LegendControl final : public WidgetControl<IDualLegend, LegendModel> {
 public:
  using Self = LegendControl;

  LegendControl() : WidgetControl(CLSID_NLegend, DIID_ILegendEvents, 'L') {}

  HRESULT get_RowCount(LONG* value) override { return Number("RowCount", m_model.rows, value); }
  // The value goes in twice: once for the transcript, once as the new row count beside the
  // unchanged column count.
  HRESULT put_RowCount(LONG value) override { return Grid("RowCount", value, value, m_model.columns); }
  HRESULT get_ColCount(LONG* value) override { return Number("ColCount", m_model.columns, value); }
  HRESULT put_ColCount(LONG value) override { return Grid("ColCount", value, m_model.rows, value); }
  HRESULT get_DataAt(LONG row, LONG column, IDualLegendData** item) override {
    if (item == nullptr) return E_POINTER;
    *item = nullptr;
    const HRESULT hr = TestHooks::Enter("DataAt");
    if (hr != S_OK) return hr;
    // Checked here as well as in the finder, so that an index outside the grid fails at once
    // instead of yielding an object whose every call fails.
    if (m_model.CellAt(row, column) == nullptr) return kPartGone;
    // The path prefixes the item's transcript lines, as in "DataAt(1,2).Text = ...". The new part
    // starts with one reference, which passes to the caller, and itself keeps a reference on the
    // control.
    const std::string path = "DataAt(" + std::to_string(row) + "," + std::to_string(column) + ")";
    *item = new LegendCellPart(this, path,
                               [row, column](ChartModel& m, bool) { return LegendOf(m).CellAt(row, column); });
    return S_OK;
  }
  HRESULT get_BaseFillEffect(IDualFillEffect** value) override {
    return Made("BaseFillEffect", value,
                NewFillPart(this, "BaseFillEffect", [](ChartModel& m, bool) { return &LegendOf(m).baseFill; }));
  }
  HRESULT get_BaseMaterial(IDualMaterial** value) override {
    return Made("BaseMaterial", value,
                NewMaterialPart(this, "BaseMaterial", [](ChartModel& m, bool) { return &LegendOf(m).baseMaterial; }));
  }
  HRESULT get_TextEx(IDualTextEx** value) override {
    // One text style serves all captions; cells have no style of their own.
    return Made("TextEx", value, NewTextPart(this, "TextEx", [](ChartModel& m, bool) { return &LegendOf(m).text; }));
  }
  HRESULT get_BaseDistance(FLOAT* value) override { return Number("BaseDistance", m_model.baseDistance, value); }
  HRESULT put_BaseDistance(FLOAT value) override { return Put("BaseDistance", m_model.baseDistance, value); }
  HRESULT get_BaseExtraSize(FLOAT* value) override { return Number("BaseExtraSize", m_model.baseExtraSize, value); }
  HRESULT put_BaseExtraSize(FLOAT value) override { return Put("BaseExtraSize", m_model.baseExtraSize, value); }
  HRESULT get_BaseWidth(FLOAT* value) override { return Number("BaseWidth", m_model.baseWidth, value); }
  HRESULT put_BaseWidth(FLOAT value) override { return Put("BaseWidth", m_model.baseWidth, value); }
  HRESULT get_CellHeight(FLOAT* value) override { return Number("CellHeight", m_model.cellHeight, value); }
  HRESULT put_CellHeight(FLOAT value) override { return Put("CellHeight", m_model.cellHeight, value); }
  HRESULT get_CellWidth(FLOAT* value) override { return Number("CellWidth", m_model.cellWidth, value); }
  HRESULT put_CellWidth(FLOAT value) override { return Put("CellWidth", m_model.cellWidth, value); }
  HRESULT get_HasBase(VARIANT_BOOL* value) override { return GetFlag("HasBase", m_model.hasBase, value); }
  HRESULT put_HasBase(VARIANT_BOOL value) override { return PutFlag("HasBase", m_model.hasBase, value); }
  HRESULT get_MarkShape(LONG* value) override { return Number("MarkShape", m_model.markShape, value); }
  HRESULT put_MarkShape(LONG value) override {
    // Refused before Put, so a bad shape leaves the model as it was.
    if (value != 0 && value != 1) return E_INVALIDARG;
    return Put("MarkShape", m_model.markShape, static_cast<int32_t>(value));
  }
  HRESULT get_MarkSize(FLOAT* value) override { return Number("MarkSize", m_model.markSize, value); }
  // Takes any number; DrawLegend limits it on use, so 3 draws as a mark one cell width across.
  HRESULT put_MarkSize(FLOAT value) override { return Put("MarkSize", m_model.markSize, value); }

 protected:
  const DispatchTable& Table() const override {
    // Two rows are written out by hand. DataAt takes two LONGs, while KIT3D_ROW_AT declares one;
    // Get3DView is served by get_3DView, while the macros build both names from one word.
    static const DispatchMember kMembers[] = {
        KIT3D_ROW_PROP(1, Redraw, VT_BOOL, VTS_BOOL),
        KIT3D_ROW_PROP(2, RowCount, VT_I4, VTS_I4),
        KIT3D_ROW_PROP(3, ColCount, VT_I4, VTS_I4),
        {4, "DataAt", DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_I4 VTS_I4,
         &DualOut<&Self::get_DataAt>::Call},
        KIT3D_ROW_GET(5, Background, VT_DISPATCH),
        KIT3D_ROW_GET(6, BaseFillEffect, VT_DISPATCH),
        KIT3D_ROW_GET(7, BaseMaterial, VT_DISPATCH),
        KIT3D_ROW_GET(8, TextEx, VT_DISPATCH),
        {9, "Get3DView", DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, VTS_NONE,
         &DualOut<&Self::get_3DView>::Call},
        KIT3D_ROW_GET(10, LightModel, VT_DISPATCH),
        KIT3D_ROW_GET(11, EventManager, VT_DISPATCH),
        KIT3D_ROW_GET(12, LightSourceCollection, VT_DISPATCH),
        KIT3D_ROW_PROP(13, BaseDistance, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(14, BaseExtraSize, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(15, BaseWidth, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(16, CellHeight, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(17, CellWidth, VT_R4, VTS_R4),
        KIT3D_ROW_PROP(18, HasBase, VT_BOOL, VTS_BOOL),
        KIT3D_ROW_PROP(19, MarkShape, VT_I4, VTS_I4),
        KIT3D_ROW_PROP(20, MarkSize, VT_R4, VTS_R4),
        KIT3D_ROW_GET(kDispChartPicture, Picture, VT_DISPATCH),
    };
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }
  void Draw(HDC dc, const RECT& bounds, ChartDrawing& out) override { DrawLegend(m_model, dc, bounds, out); }
  // Fills the event's leading arguments in the order they are fired. Plate and background events
  // have none, so `numbers` is left untouched for them.
  DISPID EventFor(const ChartHit& hit, std::vector<LONG>* numbers) override {
    switch (hit.kind) {
      case ChartHit::LegendData: *numbers = {hit.a, hit.b}; return kLegendEventDataMouse;
      case ChartHit::Label: *numbers = {hit.a}; return kLegendEventLabelMouse;
      case ChartHit::Legend: return kLegendEventBaseMouse;
      default: return kLegendEventBackgroundMouse;
    }
  }

 private:
  ~LegendControl() override = default;

  HRESULT Grid(const char* member, LONG value, LONG rows, LONG columns) {
    const HRESULT hr = TestHooks::Enter(member);
    if (hr != S_OK) return hr;
    // The product is taken in 64 bits, since 65536 x 65536 would wrap to 0 in 32 and pass. Zero is
    // allowed on either side and empties the grid, so on a fresh legend the first of the two
    // counts creates no cells and the second does.
    if (rows < 0 || columns < 0 || static_cast<long long>(rows) * columns > kMaxItems) return E_INVALIDARG;
    m_model.Resize(rows, columns);
    if (TestHooks::Recording()) TestHooks::Record(std::string(member) + " = " + DescribeValue(static_cast<int>(value)));
    Changed();
    return S_OK;
  }
};

}  // namespace

// Checks nothing itself: negative sizes would turn into huge unsigned ones, so callers must
// validate first, as Grid does. Cells cut off are lost, and growing again gives default ones.
void LegendModel::Resize(int32_t newRows, int32_t newColumns) {
  std::vector<LegendCell> resized(static_cast<size_t>(newRows) * static_cast<size_t>(newColumns));
  // Cells are moved one by one because an offset depends on the column count: going from 2 to 3
  // columns, cell (1,0) moves from offset 2 to 3. The old `rows` and `columns` are needed until
  // the loop ends, so they are updated last.
  for (int32_t r = 0; r < std::min(rows, newRows); ++r)
    for (int32_t c = 0; c < std::min(columns, newColumns); ++c)
      resized[static_cast<size_t>(r) * newColumns + c] = std::move(cells[static_cast<size_t>(r) * columns + c]);
  cells = std::move(resized);
  rows = newRows;
  columns = newColumns;
}

// The pointer is good only until the next Resize, which replaces the vector; look the cell up
// again instead of keeping it.
LegendCell* LegendModel::CellAt(LONG row, LONG column) {
  if (row < 0 || column < 0 || row >= rows || column >= columns) return nullptr;
  return &cells[static_cast<size_t>(row) * columns + column];
}

void DrawLegend(const LegendModel& model, HDC dc, const RECT& bounds, ChartDrawing& out) {
  // The grid's cells side by side, the plate behind them; the box is as
  // wide as the grid with the plate's extra size.
  const double cellWidth = std::max(0.01f, model.cellWidth);
  // With the constant as first argument, std::max also returns it for a NaN, so the divisions
  // below never see a zero or NaN size.
  const double cellHeight = std::max(0.01f, model.cellHeight);
  // An empty grid is measured as one cell, so the width stays above zero and the plate can still
  // be drawn; the loops below use the model's own counts and draw no cells.
  const int rows = std::max(1, model.rows);
  const int columns = std::max(1, model.columns);
  const double extra = std::max(0.0f, model.baseExtraSize) * cellWidth;
  const double width = columns * cellWidth + 2 * extra;
  const double height = rows * cellHeight + 2 * extra;
  const double plate = std::max(0.0f, model.baseWidth) * cellWidth;
  const double distance = std::max(0.0f, model.baseDistance) * cellWidth;
  const double mark = std::clamp(static_cast<double>(model.markSize), 0.0, 1.0) * cellWidth;
  // Plate, gap and mark are all shares of the cell width. With the default sizes and 2 rows by 3
  // columns, the width is 3, the height 1 and the depth 0.1 + 0.2 + 0.2 = 0.5.
  const double depth = plate + distance + mark;
  ChartPainter painter(model, dc, bounds, out);
  painter.PaintWidget(height / width, std::max(0.05, depth / width), [&](ChartPainter& p) {
    // Cube units: x from -0.5 to 0.5 across the width, y and z in the same
    // units over the box's height and depth.
    const double unit = 1.0 / width;
    const double zFront = 0.5;
    const double zBack = -0.5;
    // Depth is rescaled to run from -0.5 to 0.5. By default the plate ends at -0.5 + 0.1 / 0.5 =
    // -0.3 and marks start at 0.5 - 0.4 = 0.1, leaving the gap between. A hidden plate still
    // counts in the depth, so the marks stay in place.
    const double plateFront = zBack + plate / std::max(depth, 1e-9);
    if (model.hasBase && plate > 0) {
      p.Box(-0.5, -0.5, zBack, 0.5, 0.5, plateFront, model.baseFill.FaceColor(),
            ChartHit{ChartHit::Legend, 0, 0, 0});
    }
    const double markDepth = mark / std::max(depth, 1e-9);
    for (int r = 0; r < model.rows; ++r) {
      for (int c = 0; c < model.columns; ++c) {
        const LegendCell& cell = model.cells[static_cast<size_t>(r) * model.columns + c];
        const double left = -0.5 + (extra + c * cellWidth) * unit;
        const double top = 0.5 - (extra + r * cellHeight) * unit;
        const double markX = left + (0.1 * cellWidth + mark / 2) * unit;
        const double markY = top - cellHeight * unit / 2;
        const double half = mark * unit / 2;
        const ChartHit hit{ChartHit::LegendData, r, c, 0};
        if (model.markShape == 1)
          p.Ball({markX, markY, zFront - markDepth / 2}, half, cell.fill.FaceColor(), hit);
        else
          p.Box(markX - half, markY - half, zFront - markDepth, markX + half, markY + half, zFront,
                cell.fill.FaceColor(), hit);
        // The caption's hit carries a single index, which EventFor passes on as it is: with 3
        // columns, item (1,2) gives 5.
        p.DrawText(model.text, cell.text, markX + half + 0.05 * cellWidth * unit, markY, zFront, 'E', 'C',
                   ChartHit{ChartHit::Label, r * model.columns + c, 0, 0}, false);
      }
    }
  });
}

HRESULT CreateLegendControl(REFIID riid, void** ppv) { return CreateWidgetControl<LegendControl>(riid, ppv); }

}  // namespace korvane::kit3d
