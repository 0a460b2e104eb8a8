// Fuzz entry point of the event action record: what was read is copied,
// compiled, walked and written back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "axl/stmts/axl_stmt.h"
#include "client/korbench/actions/action.h"
#include "client/korbench/formula/world_function_visitor.h"
#include "platform/afx/mem_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<KcAction> action(ReadAction(ar));
    if (action == nullptr) return 0;
    std::unique_ptr<KcAction> copy(action->Clone());
    std::unique_ptr<KcAxlStmt> statement(action->Compile());
    KcWorldFunctionVisitor visitor;
    action->Traverse(&visitor);
    CMemFile out;
    CArchive store(&out, CArchive::store);
    WriteAction(store, copy != nullptr ? copy.get() : action.get());
    store.Close();
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
