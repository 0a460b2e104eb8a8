/*
 * Treats the argument trees of action statements in one place, and settles for each use what a
 * null tree means. Storing still writes the enclosing elements, writing the text form fails,
 * walking skips the tree, and evaluating answers false. The functions keep no state between calls.
 */
#include "axl/stmts/action_helpers.h"

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"

namespace korvane::axl {

void StoreExpression(KcXMLArchive& archive, const CString& element, const KcFunction* ftn) {
  struct Expression : KcXMLizer {
    explicit Expression(const KcFunction* ftn) : ftn(ftn) {}
    void StoreXML(KcXMLArchive& xml) const override {
      if (ftn != nullptr) xml.Store(ftn->szGetFunctionName(), *ftn);
    }
    // Holds only a pointer, as holder holds a reference to expression: both wrappers are locals
    // and must not be used after Store returns.
    const KcFunction* ftn;
  } expression(ftn);
  struct Element : KcXMLizer {
    explicit Element(const Expression& expression) : expression(expression) {}
    void StoreXML(KcXMLArchive& xml) const override { xml.Store("expression", expression); }
    const Expression& expression;
  } holder(expression);
  archive.Store(element, holder);
}

bool WriteCall(const CString& indent, const char* keyword, std::initializer_list<const KcFunction*> args,
               CString& text) {
  // The call is built in a local and assigned to text only at the end, so a failing later argument
  // leaves no half-written call. Indent of two spaces, keyword "k" and arguments "a" and "b" give
  // "  k(a, b)"; no arguments give "  k()".
  CString line = indent + keyword + "(";
  bool first = true;
  for (const KcFunction* arg : args) {
    CString argument;
    if (arg == nullptr || !arg->Write(argument)) return false;
    if (!first) line += ", ";
    line += argument;
    first = false;
  }
  text = line + ")";
  return true;
}

bool TraverseTrees(KcFunctionVisitor* visitor, std::initializer_list<const KcFunction*> trees) {
  for (const KcFunction* tree : trees)
    if (tree != nullptr && !tree->Traverse(visitor)) return false;
  return true;
}

bool EvaluateText(KcAxlContext* ctx, const KcSftn* ftn, CString* out) {
  return ftn != nullptr && ftn->ComputeValue(ctx, out, SFString);
}

bool EvaluateFlag(KcAxlContext* ctx, const KcBftn* ftn, bool* out) {
  return ftn != nullptr && ftn->ComputeValue(ctx, out);
}

bool EvaluateNumber(KcAxlContext* ctx, const KcNftn* ftn, double* out) {
  return ftn != nullptr && ftn->ComputeValue(ctx, out);
}

}  // namespace korvane::axl
