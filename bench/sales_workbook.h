// A workbook of many like tables for the query wizard's benchmarks: sales.t0,
// sales.t1, ... each with the integer columns id, c1, c2, ...
#pragma once

#include <vector>

#include "workbook/workbook.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_table.h"

// The workbook is the caller's to dispose of. The tables are appended to made in creation order,
// after whatever it already holds, and null skips that.
inline KcWorkbook* MakeSalesWorkbook(int tableCount, int columnCount, std::vector<KcWorkbookTable*>* made = nullptr) {
  auto* workbook = new KcWorkbook;
  // One datatype object serves every column of every table, so it is made and listed before the
  // tables.
  auto* type = new KcWorkbookDatatype();
  type->SetPhysicalCode(4);
  type->SetTypeName("integer");
  workbook->GetDatatypeList()->AddDataType(type);
  for (int t = 0; t < tableCount; ++t) {
    auto* table = new KcWorkbookTable();
    CString name;
    name.Format("t%d", t);
    table->SetName(name);
    table->SetOwner("sales");
    for (int c = 0; c < columnCount; ++c) {
      auto* column = new KcWorkbookColumn();
      CString columnName;
      // The format "id" has no placeholder, so its argument is ignored: three columns become id,
      // c1 and c2.
      columnName.Format(c == 0 ? "id" : "c%d", c);
      column->SetName(columnName);
      column->SetParentTable(table);
      column->SetDataType(type, false, true);
      table->AddColumn(column);
    }
    workbook->AddTable(table);
    if (made != nullptr) made->push_back(table);
  }
  workbook->SetupColumnDataTypes();
  return workbook;
}
