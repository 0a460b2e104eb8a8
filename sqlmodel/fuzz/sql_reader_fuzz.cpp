// Fuzz entry point of the SQL readers: the first byte picks the dialect, the
// rest is read as SQL text against a small workbook, and a model that reads
// is written out again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sqlmodel/query_model.h"
#include "workbook/workbook.h"

namespace {

KcWorkbook& Workbook() {
  static KcWorkbook* s_pWorkbook = [] {
    auto* pWorkbook = new KcWorkbook();
    auto* pTable = new KcWorkbookTable();
    pTable->SetName("t");
    pWorkbook->AddTable(pTable);
    pWorkbook->AddAggregate(new KcWorkbookAggregate("SUM", "SUM"));
    pWorkbook->AddAggregate(new KcWorkbookAggregate("COUNT", "COUNT"));
    return pWorkbook;
  }();
  return *s_pWorkbook;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const KeDBMSType kTypes[] = {CALVERA, MS_SQL, ORACLE, AMBRA, MS_ACCESS, ROOKWELL, SQLITE, JOV_DBMS};
  const KeDBMSType type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  const CString text(std::string(reinterpret_cast<const char*>(data + 1), size - 1).c_str());
  KcQueryModel model;
  if (model.BuildQueryModel(type, &Workbook(), text)) model.GetQueryText(type);
  return 0;
}
