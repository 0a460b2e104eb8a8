// The table kind of the graph wizard: a table node whose data row repeats
// once per row of the chosen query, under an optional title row (one cell
// spanning the columns), a header row with the column names and over an
// optional empty footer row. Answering No to the factory's fill question
// builds a plain table of empty cells from the insert-table dialog instead.
//
// The crosstab kind (crosstab_graph.h) is the table's twin: it reuses the
// records, the pages, the fill question and the row building through the
// factory's virtual makers.
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "datapak/string_list.h"
#include "gpk/objects/dimension.h"

class KcInsertTableDlg;
class KcTableCellNode;
class KcTableNode;
class KcTableRowNode;
class KcTextNode;

// The table's columns in order: a column name, or an empty entry (null)
// for a column whose cells get no text.
class KcTableOption1 : public KcGrWizOption {
 public:
  KcTableOption1() = default;
  ~KcTableOption1() override;

  KcGraphWizardPpg* CreatePage() override;
  // After the base copy, the list is walked up to its first empty entry
  // and emptied as soon as a name is not among the query's (letter case
  // counts).
  void SetColumns(const KcStringDLP& columns) override;
  // --values: the columns in order; an empty entry (",," or a trailing
  // comma) is a column without text.
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;
  // Frees the entries and takes copies of the other list's, empty entries
  // included.
  void SetValueColumns(const KcStringDLP& columns);

  KcStringDLP m_valueColumns;
};

// The table's size and rows: the width (the page's minimum width), the
// height of a box dragged with the creation tool (plain tables only), the
// title, header and footer rows, word wrap of the cell texts and the
// alignment (0 left, 1 right, 2 centre).
class KcTableOption2 : public KcGrWizOption {
 public:
  KcGraphWizardPpg* CreatePage() override;
  KcDimension m_width{4.0};
  KcDimension m_height{0.0};
  bool m_titleRow = true;
  bool m_headerRow = true;
  bool m_footerRow = false;
  bool m_wordWrap = true;
  int m_alignment = 0;
};

class KcTableFactory : public KcGraphFactory {
 public:
  // The height of a row: 15 points.
  static constexpr double InitRowHeight = 15.0 / 72.0;
  // The rows a table is built of: title, header, data, footer, plain.
  enum KeRowKind : int { TitleRow = 0, HeaderRow = 1, DataRow = 2, FooterRow = 3, PlainRow = 4 };

  KcTableFactory();
  KcTableFactory(const KcTableFactory& other) = default;

  int GetCategory() const override { return PatternCategory; }
  // The table factory of the palette registry's graph group (resource id
  // 18129), or null when that is not a table factory.
  static KcTableFactory* GetPaletteFactory();

  // The records, made the first time (option 1 then option 2); false when
  // they cannot be made.
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // A box dragged with the creation tool: its width and height go into the
  // second record and the next CreateNode knows it was dragged.
  void OnCreateInBox(const KcWBox& box) override;
  // The template's clone; else the fill question: Yes runs the wizard, No
  // builds a plain table, Cancel nothing. Its default button is Yes only
  // when the last answer since the studio started was Yes.
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
  // The plain path: the insert dialog with the second record's width and
  // alignment (and, after a drag, the rows the dragged height holds); on
  // OK a table of that many rows of empty cells. Null on Cancel.
  KcDrawingNode* BuildPlainTable(KcProjectDoc* document);

  // The text of a table cell: a text node sized to its content in a 12
  // point font, anchored by its upper left corner, with small margins and
  // no frame fill, named by its default name and the number.
  static KcTextNode* CreateCellTextNode(const CString& text, int number);

  // The rows of the plain path after a drag of the height: the rows it
  // holds, at least 1 (a height of 0 or less proposes 1).
  static UINT ProposedRowCount(double draggedHeight);
  bool GetLastAnswerYes() const { return m_lastAnswerYes; }

 protected:
  explicit KcTableFactory(UINT resourceId) : KcGraphFactory(resourceId) {}
  // The twin's nodes, records and dialog.
  virtual KcTableNode* NewTable() const;
  virtual KcTableRowNode* NewRow() const;
  virtual KcTableCellNode* NewCell() const;
  virtual KcGrWizOption* NewColumnsOption() const { return new KcTableOption1; }
  virtual KcGrWizOption* NewRowsOption() const { return new KcTableOption2; }
  virtual KcInsertTableDlg* NewInsertDialog() const;
  // The crosstab builds no rows over a query.
  virtual bool BuildsRows() const { return true; }

  // A row of the kind with its cells, or null when there are fewer than
  // one cell or column. Counters advance per row and per cell.
  KcTableRowNode* BuildRow(int kind, int cells, int columns, double columnWidth, double tableWidth,
                           const KcStringDLP* names, int& rowCounter, int& cellCounter) const;

 private:
  KcTableOption1* GetColumnsOption() const;
  KcTableOption2* GetRowsOption() const;

  bool m_lastAnswerYes = false;
  bool m_dragged = false;
};
