/*
 * Builds a scene out of lists of statements; nothing is drawn or queried while this code runs.
 * AddRow calls AddText for each column, wraps the text in a cell and joins the cells into a row,
 * both for the header and for the query's rows. MakeSampleTableScene puts the query row's
 * statements into a method of their own and the rest into the "create" method. The statements
 * refer to objects by string id, so an id must be spelled the same wherever it is used, and an
 * object's creation stands before the statements that use it.
 */
#include "korweb/tools/korworld/sample_scenes.h"

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/grid_graph_obj.h"
#include "axl/world/scene.h"
#include "gpk/links/table_cell_obj.h"
#include "gpk/objects/bounded_text_obj.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/box_shape_obj.h"
#include "gpk/props/variable.h"

namespace {

// AddText gives this height to every text, so the title has it as well as the cells.
constexpr double kRowHeight = 0.2;
constexpr COLORREF kHeaderFill = RGB(40, 70, 130);
constexpr COLORREF kHeaderText = RGB(255, 255, 255);
constexpr COLORREF kTableFill = RGB(236, 241, 250);
constexpr COLORREF kCellFill = RGB(255, 255, 255);

// The default of -1 means a path of one step; a second id of 0 or more is appended and reaches
// into the first property, as FontDispId then TextColorDispId names the colour inside the font.
// Each call makes a new path, so no two statements share one.
KcPropertyPath* Path(LONG first, LONG second = -1) {
  auto* path = new KcPropertyPath(first);
  if (second >= 0) path->Append(new KcPropertyPath(second));
  return path;
}

// Enum values and colours also pass through here as doubles; a COLORREF has 32 bits, which a
// double holds exactly.
void Number(KcAxlStmtDLP& list, const CString& id, KcPropertyPath* path, double value) {
  list.AddTail(new KcStmtSetNumericProperty(id, path, kAnyFieldType, new KcNftnConstant(value)));
}

// A text of the given width: a constant, or the value of a column.
void AddText(KcAxlStmtDLP& list, const CString& id, KcSftn* text, double width, COLORREF color) {
  // The id must exist before its properties are set, and the settings stand between the begin and
  // end statements for the same id.
  list.AddTail(new KcStmtCreateGraphic(id, BoundedTextObj));
  list.AddTail(new KcStmtBeginProperties(id));
  list.AddTail(new KcStmtSetStringProperty(id, Path(KcBoundedTextObj::TextDispId), kAnyFieldType, text));
  Number(list, id, Path(KcBoundedTextObj::WidthDispId), width);
  Number(list, id, Path(KcBoundedTextObj::HeightDispId), kRowHeight);
  Number(list, id, Path(KcBoundedTextObj::FontDispId, KcTextFontObj::TextColorDispId), static_cast<double>(color));
  // The cell draws the frame and the fill; the text's own box stays hidden.
  list.AddTail(new KcStmtSetBooleanProperty(id, Path(KcBoundedTextObj::BorderDispId, KcBoxShapeObj::VisibleDispId),
                                            kAnyFieldType, new KcBftnConstant(false)));
  list.AddTail(new KcStmtEndProperties(id));
}

// A cell holding one text, and the row of such cells.
void AddRow(KcAxlStmtDLP& list, const CString& rowId, const KsSampleTable& table, bool header) {
  // Gathers the cell ids in column order, which becomes their order in the row composite made
  // after the loop.
  auto* cells = new KcStringDLP;
  for (const KsSampleColumn& column : table.columns) {
    // For the row id "Row" and a column "Qty" the ids are "Row_Qty_Text" and "Row_Qty". Column
    // names must therefore differ within one table, while the header's cells stay apart from these
    // through their "Header" prefix.
    const CString text = rowId + "_" + column.name + "_Text";
    const CString cell = rowId + "_" + column.name;
    // The heading is fixed text, but a query row looks its value up by column name, so that name
    // has to be one the select yields. The casts give both branches the one type that the
    // conditional operator needs.
    KcSftn* value = header ? static_cast<KcSftn*>(new KcSftnConstant(column.heading))
                           : static_cast<KcSftn*>(new KcSftnLookup(column.name));
    AddText(list, text, value, column.width, header ? kHeaderText : RGB(20, 20, 30));
    auto* parts = new KcStringDLP;
    parts->AddTail(new CString(text));
    list.AddTail(new KcStmtCreateComposite(cell, parts, TableCellObj));
    list.AddTail(new KcStmtBeginProperties(cell));
    Number(list, cell, Path(KcTableCellObj::HorzAlignDispId), KcTableCellObj::AlignLeft);
    Number(list, cell, Path(KcTableCellObj::CellFillDispId, KcBrushObj::ForegroundColorDispId),
           static_cast<double>(header ? kHeaderFill : kCellFill));
    list.AddTail(new KcStmtEndProperties(cell));
    cells->AddTail(new CString(cell));
  }
  // Comes after the loop because it names cells that the loop's statements create.
  list.AddTail(new KcStmtCreateComposite(rowId, cells, TableRowObj));
}

}  // namespace

KcScene* MakeSampleTableScene(const KsSampleTable& table) {
  // One table row per query row.
  auto* rowStatements = new KcAxlStmtDLP;
  // These statements go into a list apart from the main one, since they belong to each query row
  // and not to the table as a whole. The last argument of the method repeats the id of the
  // composite that AddRow makes.
  AddRow(*rowStatements, "Row", table, false);
  auto* rowMethod = new KcSimpleCGM("Row", rowStatements, "Row");

  auto* statements = new KcAxlStmtDLP;
  AddText(*statements, "Title", new KcSftnConstant(table.title), 4.0, RGB(20, 30, 60));
  statements->AddTail(new KcStmtBeginProperties("Title"));
  // Half of the title's width of 4.0 taken from 2.3 leaves 0.3, the x that the table gets below;
  // the three numbers belong together.
  statements->AddTail(new KcStmtSetPointProperty("Title", Path(KcBoundedTextObj::LocationDispId), kAnyFieldType,
                                                 new KcPftnConstant(KcWPoint(2.3, 6.4))));
  statements->AddTail(new KcStmtEndProperties("Title"));

  AddRow(*statements, "Header", table, true);
  // The data set's rows stand where this hidden child is.
  const CString placeholder = KcGridGraphObj::MakePlaceholderName(table.queryName);
  // The placeholder's name is derived from queryName, and the data set below is created under that
  // same queryName; changing one without the other would break the link between them.
  statements->AddTail(new KcStmtCreateGraphic(placeholder, RectangleObj));
  statements->AddTail(new KcStmtBeginProperties(placeholder));
  statements->AddTail(new KcStmtSetBooleanProperty(placeholder, Path(KcBoxShapeObj::VisibleDispId), kAnyFieldType,
                                                   new KcBftnConstant(false)));
  statements->AddTail(new KcStmtEndProperties(placeholder));

  auto* rows = new KcStringDLP;
  // The header goes in before the placeholder, so the query's rows come after it.
  rows->AddTail(new CString("Header"));
  rows->AddTail(new CString(placeholder));
  statements->AddTail(new KcStmtCreateComposite("Table", rows, TableObj));
  statements->AddTail(new KcStmtBeginProperties("Table"));
  statements->AddTail(new KcStmtSetPointProperty("Table", Path(KcGridGraphObj::LocationDispId), kAnyFieldType,
                                                 new KcPftnConstant(KcWPoint(0.3, 6.15))));
  Number(*statements, "Table", Path(KcGridGraphObj::HorzAlignDispId), KcGridGraphObj::AlignLeft);
  Number(*statements, "Table", Path(KcGridGraphObj::CellSpacingDispId), 1);
  Number(*statements, "Table", Path(KcGridGraphObj::CellPaddingDispId), 1);
  Number(*statements, "Table", Path(KcGridGraphObj::FillStyleDispId, KcBrushObj::ForegroundColorDispId),
         static_cast<double>(kTableFill));
  statements->AddTail(new KcStmtEndProperties("Table"));

  // The order matters from here on: the query exists before the data set that names it, the graph
  // is begun on the finished "Table", and it is completed only after the data set has been
  // started.
  statements->AddTail(new KcStmtCreateQuery(table.queryName, table.connectionName, nullptr, table.select, nullptr,
                                            nullptr, nullptr, "", "", ""));
  statements->AddTail(new KcStmtInitGraph("Table"));
  statements->AddTail(new KcStmtCreateDataSet(table.queryName, table.queryName, nullptr, rowMethod, nullptr));
  // Gives up this function's own reference, and only after the data set statement has been handed
  // the method; create and home are released in the same way below.
  rowMethod->Release();
  statements->AddTail(new KcStmtInitDataSet(table.queryName));
  statements->AddTail(new KcStmtCompleteGraph);

  auto* parts = new KcStringDLP;
  parts->AddTail(new CString("Title"));
  parts->AddTail(new CString("Table"));
  // Joins the title and the completed table under the id that the "create" method names as its
  // last argument.
  statements->AddTail(new KcStmtCreateComposite("Drawing", parts, CompositeObj));
  auto* create = new KcSimpleCGM("create", statements, "Drawing");

  auto* viewpoints = new KcViewpointDLP;
  // The viewer centres its view here: the middle of the title and a table
  // of 20 rows.
  auto* home = new KcViewpoint("Default", true);
  home->SetLocation(1.9, 3.9);
  viewpoints->AddTail(home);
  home->Release();
  auto* scene = new KcScene(table.sceneName, true, nullptr, create, nullptr, nullptr, viewpoints);
  create->Release();
  return scene;
}
