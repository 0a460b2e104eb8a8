// The sales workbook of the query-model tests (tables sales.orders,
// sales.customers and t, aggregates SUM and COUNT) and the sample query over
// it: customers with the sum of their orders above a parameter.
#pragma once

#include "sqlmodel/query_model.h"
#include "workbook/workbook.h"

namespace korvane::test {

inline void AddSalesTable(KcWorkbook& workbook, const char* owner, const char* name,
                          std::initializer_list<const char*> columns) {
  auto* pTable = new KcWorkbookTable();
  pTable->SetOwner(owner);
  pTable->SetName(name);
  for (const char* column : columns) {
    auto* pColumn = new KcWorkbookColumn();
    pColumn->SetName(column);
    pColumn->SetParentTable(pTable);
    pTable->AddColumn(pColumn);
  }
  workbook.AddTable(pTable);
}

inline void FillSalesWorkbook(KcWorkbook& workbook) {
  AddSalesTable(workbook, "sales", "orders", {"id", "cust_id", "amount"});
  AddSalesTable(workbook, "sales", "customers", {"id", "name"});
  AddSalesTable(workbook, "", "t", {"a", "b"});
  workbook.AddAggregate(new KcWorkbookAggregate("SUM", "SUM"));
  workbook.AddAggregate(new KcWorkbookAggregate("COUNT", "COUNT"));
}

// The parameter minAmount; orders o and customers c; c.name and
// SUM(o.amount) AS total; the join o.cust_id = c.id; the filter
// o.amount > minAmount; the second column descending; at most 10 rows.
inline void FillSampleQuery(KcQueryModel& model) {
  KcQueryParam param("minAmount", "float", true);
  model.AddParameter(&param);
  model.AppendTable(new KcQueryModelTable("sales", "orders", "o"));
  model.AppendTable(new KcQueryModelTable("sales", "customers", "c"));
  model.AppendColumn(new KcQueryModelColumnInfo("c.name", "", nullptr, nullptr, false));
  auto* pSum = new KcQueryModelAggregate("SUM", "o.amount");
  model.AppendAggregate(pSum);
  auto* pTotal = new KcQueryModelColumnInfo("SUM(o.amount)", "total", pSum, nullptr, true);
  model.AppendColumn(pTotal);
  model.AppendJoinConstraint(new KcQueryModelJoinConstraint("o.cust_id", "=", "c.id"));
  model.SetRowFilterConstraint("o.amount > minAmount");
  auto* pSort = new KcQueryModelSort(pTotal, "descending", 1);
  model.AppendSortModel(pSort);
  pTotal->SetSortModel(pSort);
  model.SetMaxRecords("10");
}

}  // namespace korvane::test
