// Fuzz entry point of the query diagram: a query record (first byte 0; an
// older one may carry the earlier designer's diagram), a
// box list (1) or a line list (2), the rest of the input being the record.
// A query's diagram then binds its lines to their boxes, builds its model
// and SQL, reads its join lines back from the row filter, removes a line
// and a box, and is written back.
#include <cstddef>
#include <cstdint>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/output_sink.h"
#include "sqlmodel/query_model.h"

namespace {

class QuietOutput : public KiOutputListener {
 public:
  void OnOutputMessage(const CString&, int) override {}
};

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

void Exercise(KcQueryDiagramObj* diagram) {
  for (POSITION position = diagram->GetLines().GetHeadPosition(); position != nullptr;) {
    KcQueryLine* line = diagram->GetLines().GetNext(position);
    KcQueryListBoxInfo* first = diagram->GetBoxes().FindByAlias(line->GetFirstAlias());
    KcQueryListBoxInfo* second = diagram->GetBoxes().FindByAlias(line->GetSecondAlias());
    if (first == nullptr || second == nullptr) continue;
    line->SetBoxes(first, second);
    first->GetLines()->AddTail(line);
    if (second != first) second->GetLines()->AddTail(line);
  }
  if (KcQueryModel* model = diagram->BuildQueryModel()) model->GetQueryText(SQLITE);
  diagram->EnsureDisplayNames();
  diagram->RebuildLines(diagram->GetCells().GetValue(KcQueryDiagramObj::kRowFilterRow, 0));
  if (!diagram->GetLines().IsEmpty()) diagram->RemoveLine(diagram->GetLines().GetHead());
  if (!diagram->GetBoxes().IsEmpty()) diagram->RemoveBox(diagram->GetBoxes().GetHead());
  diagram->RecalcExtent();
  CMemFile written;
  CArchive out(&written, CArchive::store);
  diagram->Serialize(out);
  out.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  QuietOutput quiet;
  KiOutputListener* previous = korvane::studio::SetOutputListener(&quiet);
  try {
    if (data[0] == 0) {
      auto* query = new KcQuery;
      try {
        ReadAndWrite(query, data + 1, size - 1);
        query->SetSqlMode(false);
        if (query->GetDiagram() != nullptr) Exercise(query->GetDiagram());
      } catch (...) {
        query->Release();
        throw;
      }
      query->Release();
    } else if (data[0] == 1) {
      KcQueryListBoxInfoList boxes;
      try {
        ReadAndWrite(&boxes, data + 1, size - 1);
      } catch (...) {
        boxes.DeleteAll();
        throw;
      }
      boxes.DeleteAll();
    } else {
      KcQueryLineList lines;
      try {
        ReadAndWrite(&lines, data + 1, size - 1);
      } catch (...) {
        lines.DeleteAll();
        throw;
      }
      lines.DeleteAll();
    }
  } catch (CException* e) {
    e->Delete();
  }
  korvane::studio::SetOutputListener(previous);
  return 0;
}
