// Member definitions of the shared kinds (shared_kinds.h) and the evaluation
// protocol of the families. Included by the families' sources only, which
// instantiate the kinds they have.
#pragma once

#include <memory>

#include <type_traits>

#include "axl/functions/add_in_core.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/function_visitor.h"
#include "axl/functions/shared_kinds.h"
#include "axl/functions/variant_functions.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/field_variant.h"

// ------------------------------------------------------------ family base

template <class Self, class ValueT>
CString TFtnFamily<Self, ValueT>::szGetType() const {
  // The cast is valid only because Self is the class that derives from this base. It lets the base
  // ask the node for its kind and hand that number to the family's static name table.
  return Self::szGetType(static_cast<const Self*>(this)->GetType());
}

// Kinds call this before they touch their own data, so the family version word comes first in
// every body that goes through here. Storing and loading share one method and must keep the same
// order of fields. On load, the word is checked against the current family version before anything
// else is read.
template <class Self, class ValueT>
void TFtnFamily<Self, ValueT>::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, Self::kFamilyVersion);
    return;
  }
  korvane::ExpectArchiveVersion(ar, Self::kFamilyVersion);
}

// Wraps write(), which returns a heap string owned by the caller, or null when the node can't be
// put into words, for instance because an operand is missing. The unique_ptr takes over that
// string. On failure the caller's text keeps its former content.
template <class Self, class ValueT>
bool TFtnFamily<Self, ValueT>::Write(CString& text) const {
  std::unique_ptr<CString> written(write());
  if (written == nullptr) return false;
  text = *written;
  return true;
}

// Runs the typed computation and turns its result into a variant. The order is compute, store,
// free, convert. The out pointer must not be null, as it is dereferenced without a test, while a
// null context is allowed here and only suppresses the report. When the conversion fails the
// method returns false although out has already been written.
template <class Self, class ValueT>
bool TFtnFamily<Self, ValueT>::Evaluate(KcAxlContext* ctx, KcFieldVariant* out,
                                        KeFieldType wanted) const {
  Value value{};
  const bool computed = this->ComputeFor(ctx, &value, wanted);
  if (computed) Self::StoreVariant(*out, value);
  // Freed on success and on failure alike, since a computation that fails halfway may have filled
  // part of the value. It must come after StoreVariant, which still reads the value.
  Self::FreeValue(value);
  if (!computed) return false;
  // With kAnyFieldType the variant keeps the family's natural type and no conversion is tried.
  if (wanted == kAnyFieldType || out->ConvertTo(wanted)) return true;
  // The report quotes the value as text, so it is read back from out after the failed conversion.
  // Families with kReportsCastError off fail silently.
  if (ctx != nullptr && Self::kReportsCastError) {
    CString text;
    out->GetString(text);
    ctx->ReportCastError(text, wanted);
  }
  return false;
}

// Writes each present operand as an element named by its function name.
inline void StoreOperandXML(KcXMLArchive& archive, const KcFunction* node) {
  // A missing operand leaves no element behind, not even an empty one.
  if (node != nullptr) archive.Store(node->szGetFunctionName(), node);
}

// ------------------------------------------------------------------ constant

template <class Family, int Kind>
TFtnConstant<Family, Kind>::TFtnConstant() : m_value() {}

// The member is value-initialised before CopyValue runs, because CopyValue writes into an existing
// value. A family whose values hold pointers can therefore rely on a defined target.
template <class Family, int Kind>
TFtnConstant<Family, Kind>::TFtnConstant(const Value& value) : m_value() {
  Family::CopyValue(m_value, value);
}

// The copy goes through CopyValue as well, not through the member's own copy constructor. The
// destructor calls FreeValue on each node's value, so how two nodes may share or duplicate
// contents is the family's decision.
template <class Family, int Kind>
TFtnConstant<Family, Kind>::TFtnConstant(const TFtnConstant& other) : Base(), m_value() {
  Family::CopyValue(m_value, other.m_value);
}

template <class Family, int Kind>
TFtnConstant<Family, Kind>::~TFtnConstant() {
  Family::FreeValue(m_value);
}

// The target may already hold a value here, unlike in the constructors, so a family's CopyValue
// has to cope with replacing old contents.
template <class Family, int Kind>
void TFtnConstant<Family, Kind>::SetValue(const Value& value) {
  Family::CopyValue(m_value, value);
}

template <class Family, int Kind>
void TFtnConstant<Family, Kind>::StoreXML(KcXMLArchive& archive) const {
  Family::StoreConstantXML(archive, m_value);
}

template <class Family, int Kind>
Family* TFtnConstant<Family, Kind>::Clone() const {
  return new TFtnConstant(*this);
}

// The visitor sees the node first and its value second. A false result from either call ends the
// walk and is passed up to the caller. The visitor must not be null.
template <class Family, int Kind>
bool TFtnConstant<Family, Kind>::Traverse(KcFunctionVisitor* visitor) const {
  return Family::VisitFamily(visitor, this) && Family::VisitConstantValue(visitor, m_value);
}

// No version word is written at this level: the layout of the value, including any version of its
// own, belongs to WriteConstant and ReadConstant, which must mirror each other.
template <class Family, int Kind>
void TFtnConstant<Family, Kind>::Serialize(CArchive& ar) {
  Family::Serialize(ar);
  if (ar.IsStoring())
    Family::WriteConstant(ar, m_value);
  else
    Family::ReadConstant(ar, m_value);
}

// A null out asks only whether the node can be computed, and a constant always can. Neither the
// context nor the wanted type has any influence on the result.
template <class Family, int Kind>
bool TFtnConstant<Family, Kind>::Compute(KcAxlContext*, Value* out, KeFieldType) const {
  if (out != nullptr) Family::CopyValue(*out, m_value);
  return true;
}

// The unique_ptr holds the string until ConstantText succeeds, so a refusal or an exception there
// doesn't leak it. After release() the caller owns it.
template <class Family, int Kind>
CString* TFtnConstant<Family, Kind>::write() const {
  auto text = std::make_unique<CString>();
  if (!Family::ConstantText(m_value, *text)) return nullptr;
  return text.release();
}

// -------------------------------------------------------------------- lookup

template <class Family, int Kind>
void TFtnLookup<Family, Kind>::StoreXML(KcXMLArchive& archive) const {
  archive.Store("arg", m_identifier);
}

template <class Family, int Kind>
Family* TFtnLookup<Family, Kind>::Clone() const {
  return new TFtnLookup(*this);
}

template <class Family, int Kind>
bool TFtnLookup<Family, Kind>::Traverse(KcFunctionVisitor* visitor) const {
  return Family::VisitFamily(visitor, this) && Family::VisitLookupName(visitor, m_identifier);
}

// The archive holds the family version, a lookup version word and then the identifier. On load the
// word is fetched first but judged last: ReadLookupVersion gets it together with the identifier
// already read, so a family can adapt the name or read further data for that version.
template <class Family, int Kind>
void TFtnLookup<Family, Kind>::Serialize(CArchive& ar) {
  Family::Serialize(ar);
  if (ar.IsStoring()) {
    Family::WriteLookupVersion(ar);
    ar << m_identifier;
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  korvane::ReadArchiveString(ar, m_identifier);
  Family::ReadLookupVersion(ar, version, m_identifier);
}

template <class Family, int Kind>
bool TFtnLookup<Family, Kind>::Evaluate(KcAxlContext* ctx, KcFieldVariant* out,
                                        KeFieldType wanted) const {
  if constexpr (Family::kLookupEvaluatesDirectly) {
    // The context converts and reports itself.
    return ctx != nullptr && ctx->GetIdentifierValue(m_identifier, wanted, out);
  } else {
    // The base version comes back to Compute below through ComputeFor and then converts the
    // result, so here the variant is read into a typed value and stored again.
    return Family::Evaluate(ctx, out, wanted);
  }
}

// The result says that this node is a lookup, so it is true even when the caller passes null and
// doesn't want the name.
template <class Family, int Kind>
bool TFtnLookup<Family, Kind>::GetLookupIdentifier(CString* name) const {
  if (name != nullptr) *name = m_identifier;
  return true;
}

template <class Family, int Kind>
bool TFtnLookup<Family, Kind>::SetLookupIdentifier(const CString& name) {
  m_identifier = name;
  return true;
}

// Identifiers get their values from the context, so without one there is nothing to compute. The
// family may translate the wanted type through OperandWanted before the context is asked.
template <class Family, int Kind>
bool TFtnLookup<Family, Kind>::Compute(KcAxlContext* ctx, Value* out,
                                            KeFieldType wanted) const {
  if (ctx == nullptr) return false;
  KcFieldVariant variant;
  if (!ctx->GetIdentifierValue(m_identifier, Family::OperandWanted(wanted), &variant)) return false;
  // The variant is read even when the caller passes no out, because only reading shows whether it
  // fits the family. In that case local receives the value and FreeValue releases it. Otherwise
  // local stays empty and the caller owns what was put into out.
  Value local{};
  const bool read = Family::ReadVariant(variant, out != nullptr ? *out : local);
  Family::FreeValue(local);
  return read;
}

// The bare name without quotes, which keeps a lookup apart from a string constant in written text.
template <class Family, int Kind>
CString* TFtnLookup<Family, Kind>::write() const {
  return new CString(m_identifier);
}

// --------------------------------------------------------------- conditional

template <class Family, int Kind>
TFtnConditional<Family, Kind>::TFtnConditional(KcBftn* condition, Family* thenValue,
                                               Family* elseValue)
    : m_condition(condition), m_then(thenValue), m_else(elseValue) {}

// Each operand is cloned because each node deletes its own operands. Copying the pointers would
// make two nodes delete the same subtree.
template <class Family, int Kind>
TFtnConditional<Family, Kind>::TFtnConditional(const TFtnConditional& other)
    : Base(),
      m_condition(other.m_condition != nullptr ? other.m_condition->Clone() : nullptr),
      m_then(other.m_then != nullptr ? other.m_then->Clone() : nullptr),
      m_else(other.m_else != nullptr ? other.m_else->Clone() : nullptr) {}

template <class Family, int Kind>
TFtnConditional<Family, Kind>::~TFtnConditional() {
  delete m_condition;
  delete m_then;
  delete m_else;
}

template <class Family, int Kind>
void TFtnConditional<Family, Kind>::StoreXML(KcXMLArchive& archive) const {
  StoreOperandXML(archive, m_condition);
  StoreOperandXML(archive, m_then);
  StoreOperandXML(archive, m_else);
}

template <class Family, int Kind>
Family* TFtnConditional<Family, Kind>::Clone() const {
  return new TFtnConditional(*this);
}

// One lookup in any of the three operands is enough, even in a branch that the condition would
// never choose.
template <class Family, int Kind>
bool TFtnConditional<Family, Kind>::ContainsLookupFunction() const {
  return (m_condition != nullptr && m_condition->ContainsLookupFunction()) ||
         (m_then != nullptr && m_then->ContainsLookupFunction()) ||
         (m_else != nullptr && m_else->ContainsLookupFunction());
}

// A missing operand counts as constant, so a node without operands is constant too, although
// Compute fails on it. The condition's value is not considered: with a constant condition and a
// lookup in one branch, the node is not constant.
template <class Family, int Kind>
bool TFtnConditional<Family, Kind>::IsConstant() const {
  return (m_condition == nullptr || m_condition->IsConstant()) &&
         (m_then == nullptr || m_then->IsConstant()) && (m_else == nullptr || m_else->IsConstant());
}

// Visits the node before its operands, and the operands in the order condition, then, else. The
// first false stops the whole walk, so later operands are not seen.
template <class Family, int Kind>
bool TFtnConditional<Family, Kind>::Traverse(KcFunctionVisitor* visitor) const {
  if (!Family::VisitFamily(visitor, this)) return false;
  if (m_condition != nullptr && !m_condition->Traverse(visitor)) return false;
  if (m_then != nullptr && !m_then->Traverse(visitor)) return false;
  return m_else == nullptr || m_else->Traverse(visitor);
}

template <class Family, int Kind>
void TFtnConditional<Family, Kind>::Serialize(CArchive& ar) {
  Family::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    // The casts to pointers to const select the stream operators that write a node together with
    // its kind. Operands are written without a null test, so those operators must handle a null
    // pointer.
    ar << static_cast<const KcBftn*>(m_condition) << static_cast<const Family*>(m_then)
       << static_cast<const Family*>(m_else);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  // The operands have to be read in the order in which they were written, since nothing in this
  // body marks which is which.
  ar >> m_condition;
  ar >> m_then;
  ar >> m_else;
}

// Only the chosen branch is evaluated, so a failure or a missing operand in the other branch does
// no harm. With a true condition and no else operand the result is still the value of then. A
// condition that is missing or can't be computed fails the whole node.
template <class Family, int Kind>
bool TFtnConditional<Family, Kind>::Compute(KcAxlContext* ctx, Value* out,
                                                 KeFieldType wanted) const {
  bool condition = false;
  if (m_condition == nullptr || !m_condition->ComputeValue(ctx, &condition))
    return false;
  const Family* chosen = condition ? m_then : m_else;
  return chosen != nullptr && chosen->ComputeFor(ctx, out, wanted);
}

// Unlike Compute, this needs all three operands, as the text has to show both branches. Operands
// written as a, b and c give "if(a, b, c)".
template <class Family, int Kind>
CString* TFtnConditional<Family, Kind>::write() const {
  CString condition;
  CString first;
  CString second;
  if (m_condition == nullptr || !m_condition->Write(condition)) return nullptr;
  if (m_then == nullptr || !m_then->Write(first)) return nullptr;
  if (m_else == nullptr || !m_else->Write(second)) return nullptr;
  return new CString("if(" + condition + ", " + first + ", " + second + ")");
}

// -------------------------------------------------------- variant conversion

template <class Family, int Kind>
TFtnFromVariant<Family, Kind>::TFtnFromVariant(const TFtnFromVariant& other)
    : Base(), m_variant(other.m_variant != nullptr ? other.m_variant->Clone() : nullptr) {}

// The node owns its operand, which is why the copy constructor clones it.
template <class Family, int Kind>
TFtnFromVariant<Family, Kind>::~TFtnFromVariant() {
  delete m_variant;
}

template <class Family, int Kind>
void TFtnFromVariant<Family, Kind>::StoreXML(KcXMLArchive& archive) const {
  StoreOperandXML(archive, m_variant);
}

template <class Family, int Kind>
Family* TFtnFromVariant<Family, Kind>::Clone() const {
  return new TFtnFromVariant(*this);
}

template <class Family, int Kind>
bool TFtnFromVariant<Family, Kind>::ContainsLookupFunction() const {
  return m_variant != nullptr && m_variant->ContainsLookupFunction();
}

template <class Family, int Kind>
bool TFtnFromVariant<Family, Kind>::IsConstant() const {
  return m_variant == nullptr || m_variant->IsConstant();
}

template <class Family, int Kind>
bool TFtnFromVariant<Family, Kind>::Traverse(KcFunctionVisitor* visitor) const {
  if (!Family::VisitFamily(visitor, this)) return false;
  return m_variant == nullptr || m_variant->Traverse(visitor);
}

// Writes the family version, this kind's own version word and then the operand. The loading branch
// follows the same sequence.
template <class Family, int Kind>
void TFtnFromVariant<Family, Kind>::Serialize(CArchive& ar) {
  Family::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<const KcXftn*>(m_variant);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  ar >> m_variant;
}

// Evaluates the operand into a variant, asking for the type that the family derives from the
// wanted one, and then reads the variant as a family value. Both steps can fail, and both run even
// when out is null.
template <class Family, int Kind>
bool TFtnFromVariant<Family, Kind>::Compute(KcAxlContext* ctx, Value* out,
                                                 KeFieldType wanted) const {
  KcFieldVariant variant;
  if (m_variant == nullptr || !m_variant->Evaluate(ctx, &variant, Family::OperandWanted(wanted)))
    return false;
  Value local{};
  const bool read = Family::ReadVariant(variant, out != nullptr ? *out : local);
  Family::FreeValue(local);
  return read;
}

// Only the operand's text is returned, with no function name around it, so the conversion doesn't
// show in the expression. An operand written as x gives just "x".
template <class Family, int Kind>
CString* TFtnFromVariant<Family, Kind>::write() const {
  auto text = std::make_unique<CString>();
  if (m_variant == nullptr || !m_variant->Write(*text)) return nullptr;
  return text.release();
}

// ---------------------------------------------------------------- add-in

template <class Family, int Kind, bool WrapsXML>
TFtnAddIn<Family, Kind, WrapsXML>::TFtnAddIn() : m_core(new KcAddInCore) {}

// Clones the core without a null test. Every constructor of this class sets m_core, so the other
// methods dereference it freely as well; code that adds a way to create or reset the node must
// keep it non-null.
template <class Family, int Kind, bool WrapsXML>
TFtnAddIn<Family, Kind, WrapsXML>::TFtnAddIn(const TFtnAddIn& other)
    : Base(), m_core(other.m_core->Clone()) {}

template <class Family, int Kind, bool WrapsXML>
TFtnAddIn<Family, Kind, WrapsXML>::~TFtnAddIn() {
  delete m_core;
}

template <class Family, int Kind, bool WrapsXML>
void TFtnAddIn<Family, Kind, WrapsXML>::StoreXML(KcXMLArchive& archive) const {
  // The wrapped form puts the core into an element of its own, the plain form writes the core's
  // content straight into this node's element. The choice is fixed for each instantiation, and
  // changing it changes the stored XML.
  if constexpr (WrapsXML)
    archive.Store("addInFunction", static_cast<const KcXMLizer*>(m_core));
  else
    m_core->StoreXML(archive);
}

template <class Family, int Kind, bool WrapsXML>
Family* TFtnAddIn<Family, Kind, WrapsXML>::Clone() const {
  return new TFtnAddIn(*this);
}

template <class Family, int Kind, bool WrapsXML>
bool TFtnAddIn<Family, Kind, WrapsXML>::ContainsLookupFunction() const {
  return m_core->ContainsLookupFunction();
}

template <class Family, int Kind, bool WrapsXML>
bool TFtnAddIn<Family, Kind, WrapsXML>::IsConstant() const {
  return m_core->IsConstant();
}

// Two calls are made for the node itself, first as an add-in with its core and then as a member of
// its family, before the arguments are walked. A false from any of them skips the rest.
template <class Family, int Kind, bool WrapsXML>
bool TFtnAddIn<Family, Kind, WrapsXML>::Traverse(KcFunctionVisitor* visitor) const {
  return visitor->VisitAddInFunction(this, m_core) && Family::VisitFamily(visitor, this) &&
         m_core->TraverseArgs(visitor);
}

template <class Family, int Kind, bool WrapsXML>
void TFtnAddIn<Family, Kind, WrapsXML>::Serialize(CArchive& ar) {
  Family::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
  } else {
    korvane::ExpectArchiveVersion(ar, 0x0100);
  }
  // One call serves both directions, since the core checks the archive's mode itself. It must stay
  // after the version word.
  m_core->Serialize(ar);
}

template <class Family, int Kind, bool WrapsXML>
bool TFtnAddIn<Family, Kind, WrapsXML>::Evaluate(KcAxlContext* ctx, KcFieldVariant* out,
                                                  KeFieldType wanted) const {
  // For KcMftn the core's variant is handed on as it is, without a detour through a typed value
  // and StoreVariant. The conversion to the wanted type is still applied, but its failure is not
  // reported here.
  if constexpr (std::is_same_v<Family, KcMftn>) {
    if (!m_core->Evaluate(ctx, out)) return false;
    return wanted == kAnyFieldType || out->ConvertTo(wanted);
  } else {
    return Family::Evaluate(ctx, out, wanted);
  }
}

// The wanted type is ignored: the core is evaluated without one, and ReadVariant then decides
// whether the result fits the family.
template <class Family, int Kind, bool WrapsXML>
bool TFtnAddIn<Family, Kind, WrapsXML>::Compute(KcAxlContext* ctx, Value* out,
                                                      KeFieldType) const {
  KcFieldVariant variant;
  if (!m_core->Evaluate(ctx, &variant)) return false;
  Value local{};
  Value& value = out != nullptr ? *out : local;
  const bool read = Family::ReadVariant(variant, value);
  Family::FreeValue(local);
  // A number from an extension function follows the number family's rule
  // for results.
  if constexpr (std::is_same_v<Value, double>) return read && Family::FiniteResult(ctx, value, out);
  return read;
}

template <class Family, int Kind, bool WrapsXML>
CString* TFtnAddIn<Family, Kind, WrapsXML>::write() const {
  auto text = std::make_unique<CString>();
  if (!m_core->WriteExpr(*text)) return nullptr;
  return text.release();
}

// ------------------------------------------------------------- one operand

template <class Family, int Kind, class Operand>
TFtnOneOperand<Family, Kind, Operand>::TFtnOneOperand(const TFtnOneOperand& other)
    : Family(), m_operand(other.m_operand != nullptr ? other.m_operand->Clone() : nullptr) {}

// The operand belongs to this node alone; the copy constructor clones it for that reason.
template <class Family, int Kind, class Operand>
TFtnOneOperand<Family, Kind, Operand>::~TFtnOneOperand() {
  delete m_operand;
}

template <class Family, int Kind, class Operand>
void TFtnOneOperand<Family, Kind, Operand>::StoreXML(KcXMLArchive& archive) const {
  StoreOperandXML(archive, m_operand);
}

template <class Family, int Kind, class Operand>
bool TFtnOneOperand<Family, Kind, Operand>::ContainsLookupFunction() const {
  return m_operand != nullptr && m_operand->ContainsLookupFunction();
}

// As in the other kinds, a missing operand doesn't stop the node from being constant.
template <class Family, int Kind, class Operand>
bool TFtnOneOperand<Family, Kind, Operand>::IsConstant() const {
  return m_operand == nullptr || m_operand->IsConstant();
}

template <class Family, int Kind, class Operand>
bool TFtnOneOperand<Family, Kind, Operand>::Traverse(KcFunctionVisitor* visitor) const {
  if (!Family::VisitFamily(visitor, this)) return false;
  return m_operand == nullptr || m_operand->Traverse(visitor);
}

template <class Family, int Kind, class Operand>
void TFtnOneOperand<Family, Kind, Operand>::Serialize(CArchive& ar) {
  Family::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<const Operand*>(m_operand);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  ar >> m_operand;
}

// Helper for derived kinds that are written as a call. With the name f and an operand written as x
// it gives "f(x)". A missing or unwritable operand yields null, which Write() turns into false.
template <class Family, int Kind, class Operand>
CString* TFtnOneOperand<Family, Kind, Operand>::WriteCall(const char* name) const {
  CString operand;
  if (m_operand == nullptr || !m_operand->Write(operand)) return nullptr;
  return new CString(CString(name) + "(" + operand + ")");
}

// ---------------------------------------------------------------- operator

template <class Family, int Kind, class Operand>
TFtnOperator<Family, Kind, Operand>::TFtnOperator(const TFtnOperator& other)
    : Family(),
      m_op(other.m_op),
      m_left(other.m_left != nullptr ? other.m_left->Clone() : nullptr),
      m_right(other.m_right != nullptr ? other.m_right->Clone() : nullptr) {}

template <class Family, int Kind, class Operand>
TFtnOperator<Family, Kind, Operand>::~TFtnOperator() {
  delete m_left;
  delete m_right;
}

template <class Family, int Kind, class Operand>
bool TFtnOperator<Family, Kind, Operand>::ContainsLookupFunction() const {
  return (m_left != nullptr && m_left->ContainsLookupFunction()) ||
         (m_right != nullptr && m_right->ContainsLookupFunction());
}

template <class Family, int Kind, class Operand>
bool TFtnOperator<Family, Kind, Operand>::IsConstant() const {
  return (m_left == nullptr || m_left->IsConstant()) && (m_right == nullptr || m_right->IsConstant());
}

template <class Family, int Kind, class Operand>
bool TFtnOperator<Family, Kind, Operand>::Traverse(KcFunctionVisitor* visitor) const {
  if (!Family::VisitFamily(visitor, this)) return false;
  if (m_left != nullptr && !m_left->Traverse(visitor)) return false;
  return m_right == nullptr || m_right->Traverse(visitor);
}

// The operator is stored as a single byte between the version word and the operands, so operator
// codes must fit into a byte and keep their numbers for existing archives.
template <class Family, int Kind, class Operand>
void TFtnOperator<Family, Kind, Operand>::Serialize(CArchive& ar) {
  Family::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<BYTE>(m_op);
    ar << static_cast<const Operand*>(m_left) << static_cast<const Operand*>(m_right);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  // The byte goes into a local first and reaches m_op only after the range check, so a value above
  // MaxOperator() throws before the node takes it over and before any operand is read.
  BYTE op = 0;
  ar >> op;
  if (op > MaxOperator()) AfxThrowUserException();
  m_op = op;
  ar >> m_left;
  ar >> m_right;
}

template <class Family, int Kind, class Operand>
void TFtnOperator<Family, Kind, Operand>::StoreOperandsXML(KcXMLArchive& archive) const {
  StoreOperandXML(archive, m_left);
  StoreOperandXML(archive, m_right);
}

// The separator is inserted exactly as given, so the blanks around an operator have to be part of
// it: operands a and b with " < " give "a < b". No parentheses are added here.
template <class Family, int Kind, class Operand>
CString* TFtnOperator<Family, Kind, Operand>::WriteJoined(const char* separator) const {
  CString left;
  CString right;
  if (m_left == nullptr || !m_left->Write(left)) return nullptr;
  if (m_right == nullptr || !m_right->Write(right)) return nullptr;
  return new CString(left + separator + right);
}
