// Fuzz entry point of the statement, expression and create-method readers:
// the first byte picks the reader and the rest is its input: a statement
// list, an expression tree as a member of any family, or a method reference. What was read is written back,
// as text and as XML-free bytes, and deleted. Further readers: an event
// method list, an execution resource list and a viewer class dictionary.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "axl/functions/function.h"
#include "axl/stmts/axl_stmt.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/event_method.h"
#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"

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

void ReadMethod(CArchive& ar) {
  KcCGMethod* method = nullptr;
  ar >> method;
  if (method == nullptr) return;
  KcCGMethod* clone = method->Clone();
  if (clone != nullptr) clone->Release();
  CMemFile copy;
  CArchive out(&copy, CArchive::store);
  out << static_cast<const KcCGMethod*>(method);
  out.Close();
  method->Release();
}

// Reads a record into a new object and writes it back.
template <class Object>
void ReadAndWrite(CArchive& ar, Object& object) {
  object.Serialize(ar);
  CMemFile copy;
  CArchive out(&copy, CArchive::store);
  object.Serialize(out);
  out.Close();
}

void ReadEventMethods(CArchive& ar) {
  KcEventMethodDLP methods;
  ReadAndWrite(ar, methods);
  std::unique_ptr<KcEventMethodDLP> clone(methods.Clone());
}

void ReadResources(CArchive& ar) {
  KcExecResDLP resources;
  ReadAndWrite(ar, resources);
  std::unique_ptr<KcExecResDLP> clone(resources.Clone());
}

void ReadViewerClasses(CArchive& ar) {
  auto* classes = new KcViewerClassHDP;
  try {
    ReadAndWrite(ar, *classes);
  } catch (...) {
    classes->Release();
    throw;
  }
  classes->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  try {
    CArchive ar(&file, CArchive::load);
    switch (data[0] % 6) {
      case 0: ReadStatements(ar); break;
      case 1: ReadFunction(ar); break;
      case 2: ReadMethod(ar); break;
      case 3: ReadEventMethods(ar); break;
      case 4: ReadResources(ar); break;
      default: ReadViewerClasses(ar); break;
    }
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
