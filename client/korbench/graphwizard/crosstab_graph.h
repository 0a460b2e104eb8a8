// The crosstab kind: a crosstab node bound to a data set of the chosen
// query, built without rows or cells (the run-time crosstab makes them), or
// after No to the fill question a plain crosstab of empty cells from the
// insert-crosstab dialog. Its records, pages and question are the table
// kind's (table_graph.h); its last answer and dragged box are its own.
// No palette holds it: kvfactory and the tests reach it by resource id.
#pragma once

#include "client/korbench/graphwizard/table_chart_pages.h"
#include "client/korbench/graphwizard/table_graph.h"

class KcCrosstabOption1 : public KcTableOption1 {
 public:
  KcGraphWizardPpg* CreatePage() override;
};

class KcCrosstabOption2 : public KcTableOption2 {
 public:
  KcGraphWizardPpg* CreatePage() override;
};

class KcCrosstabChartPpg1 : public KcTableChartPpg1 {
 public:
  explicit KcCrosstabChartPpg1(KcCrosstabOption1* record) : KcTableChartPpg1(record) {}
};

class KcCrosstabChartPpg2 : public KcTableChartPpg2 {
 public:
  explicit KcCrosstabChartPpg2(KcCrosstabOption2* record) : KcTableChartPpg2(record) {}
};

class KcCrosstabFactory : public KcTableFactory {
 public:
  KcCrosstabFactory();
  KcCrosstabFactory(const KcCrosstabFactory& other) = default;

 protected:
  KcTableNode* NewTable() const override;
  KcTableRowNode* NewRow() const override;
  KcTableCellNode* NewCell() const override;
  KcGrWizOption* NewColumnsOption() const override { return new KcCrosstabOption1; }
  KcGrWizOption* NewRowsOption() const override { return new KcCrosstabOption2; }
  KcInsertTableDlg* NewInsertDialog() const override;
  bool BuildsRows() const override { return false; }
};
