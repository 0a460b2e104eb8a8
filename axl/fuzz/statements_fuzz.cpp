// Fuzz entry point of the statement and expression readers: the first byte
// picks the reader and the rest is its input: a statement list, or an
// expression tree as a member of any family. What was read is written back,
// as text and as XML-free bytes, and deleted.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "axl/functions/function.h"
#include "axl/stmts/axl_stmt.h"

namespace {

void ReadStatements(CArchive& ar) {
  KcAxlStmtDLP list;
  list.Serialize(ar);
  CMemFile copy;
  CArchive out(&copy, CArchive::store);
  list.Serialize(out);
  out.Close();
  list.DeleteAll();
}

void ReadFunction(CArchive& ar) {
  KcFunction* node = nullptr;
  ar >> node;
  const std::unique_ptr<KcFunction> owned(node);
  if (node == nullptr) return;
  CString text;
  node->Write(text);
  const std::unique_ptr<KcFunction> clone(node->CloneFunction());
  CMemFile copy;
  CArchive out(&copy, CArchive::store);
  try {
    out << node;
  } catch (CException* e) {
    e->Delete();
  }
  out.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  try {
    CArchive ar(&file, CArchive::load);
    if (data[0] % 2 == 0)
      ReadStatements(ar);
    else
      ReadFunction(ar);
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
