// What the action statements share: their arguments' XML elements and text
// forms, evaluating a text or a flag argument, walking and copying trees.
#pragma once

#include <initializer_list>

#include "axl/stmts/axl_stmt.h"
#include "platform/afx/exceptions.h"

class KcBftn;
class KcFunction;
class KcNftn;
class KcSftn;

namespace korvane::axl {

// An element holding "expression", in which the function is stored under
// its function name (empty without a function).
void StoreExpression(KcXMLArchive& archive, const CString& element, const KcFunction* ftn);
// indent + keyword + "(" + the arguments' texts joined by ", " + ")"; false,
// with the text unchanged, when an argument has no text.
bool WriteCall(const CString& indent, const char* keyword, std::initializer_list<const KcFunction*> args,
               CString& text);
// Visits each present tree in order; false as soon as one says stop.
bool TraverseTrees(KcFunctionVisitor* visitor, std::initializer_list<const KcFunction*> trees);
// The argument as a text value; false when it is absent or fails.
bool EvaluateText(KcAxlContext* ctx, const KcSftn* ftn, CString* out);
bool EvaluateFlag(KcAxlContext* ctx, const KcBftn* ftn, bool* out);
bool EvaluateNumber(KcAxlContext* ctx, const KcNftn* ftn, double* out);

// A copy of a present tree; the memory exception when it cannot be made.
template <class Family>
Family* CloneTree(const Family* ftn) {
  if (ftn == nullptr) return nullptr;
  auto* copy = static_cast<Family*>(ftn->CloneFunction());
  if (copy == nullptr) AfxThrowMemoryException();
  return copy;
}

// A statement's copy, or null when memory runs out on the way.
template <class Statement>
KcAxlStmt* CloneStatement(const Statement& statement) {
  try {
    return new Statement(statement);
  } catch (CMemoryException* e) {
    e->Delete();
    return nullptr;
  }
}

}  // namespace korvane::axl
