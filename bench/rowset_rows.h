// Reads a select through one connection's KcOdbcRowset into rows, as the
// data layer keeps them: the baseline of the benchmarks of fetch paths.
#pragma once

#include <memory>

#include "common/dblink/odbc_database.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "datapak/row.h"
#include "datapak/row_info.h"

inline void ReadRowsThroughRowset(KcOdbcDatabase* database, KeDBMSType type, const char* select, KcRowDLP* rows) {
  std::unique_ptr<KcOdbcRowset> rowset(CreateRowset(type, database, nullptr));
  rowset->Open(CRecordset::forwardOnly, select, CRecordset::readOnly);
  auto* info = new KcRowInfo;
  rowset->InitRowInfo(info);
  for (; !rowset->IsEOF(); rowset->MoveNext()) {
    auto* row = KcRow::Create(info);
    rowset->InitRow(row);
    rows->AddTail(row);
    row->Release();
  }
  info->Release();
}
