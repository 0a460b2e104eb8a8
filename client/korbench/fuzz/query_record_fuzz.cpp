// Fuzz entry point of the studio query's records: a query record of any
// version (first byte even) or a list of queries (first byte odd), the rest
// of the input being the record. What was read is analysed (statements,
// output columns, parameters) and written back.
#include <cstddef>
#include <cstdint>

#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/output_sink.h"

namespace {

// Lines the analysis writes are dropped.
class QuietOutput : public KiOutputListener {
 public:
  void OnOutputMessage(const CString&, int) override {}
};

void Exercise(KcQuery* query) {
  KcStringDLP before;
  KcStringDLP after;
  CString select;
  query->GetStatements(&before, select, &after);
  for (KcStringDLP* list : {&before, &after})
    while (!list->IsEmpty()) delete list->RemoveHead();
  KcColumnDLP columns;
  query->GetColumnNames(&columns, true);
  CString text;
  query->GetSqlText(text);
  query->SetSql(text);
}

template <class Record>
void ReadAndWrite(Record* record, const uint8_t* data, size_t size) {
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  CArchive ar(&file, CArchive::load);
  record->Serialize(ar);
  CMemFile written;
  CArchive out(&written, CArchive::store);
  record->Serialize(out);
  out.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  QuietOutput quiet;
  KiOutputListener* previous = korvane::studio::SetOutputListener(&quiet);
  if ((data[0] & 1) == 0) {
    auto* query = new KcQuery;
    try {
      ReadAndWrite(query, data + 1, size - 1);
      Exercise(query);
    } catch (CException* e) {
      e->Delete();
    }
    query->Release();
  } else {
    KcQueryDLP queries;
    try {
      ReadAndWrite(&queries, data + 1, size - 1);
      for (POSITION position = queries.GetHeadPosition(); position != nullptr;) Exercise(queries.GetNext(position));
    } catch (CException* e) {
      e->Delete();
    }
  }
  korvane::studio::SetOutputListener(previous);
  return 0;
}
