/*
 * Builds, archives, evaluates and writes out trees of expression nodes that yield a double. An
 * archived tree is read kind number first: the number picks an empty node, whose Serialize then
 * fills in its operands the same way. ComputeValue pulls values up from the operands and signals
 * failure by returning false, some failures also being reported to the context, while write turns
 * the tree back into expression text. Nodes own their operands, so copying clones them and
 * deletion frees them. Row-dependent nodes share the context's row stack, which must be left as it
 * was found.
 */
#include "axl/functions/number_functions.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "axl/functions/exec_res.h"
#include "axl/functions/shared_kinds_impl.h"
#include "axl/functions/string_functions.h"
#include "axl/world/axl_module.h"
#include "gpk/axes/tl_item.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "datapak/data_locale.h"
#include "resources/sharedres/axl.h"

// Some names differ from their enumerators: TreeOp1 gives "TreeOp" and TreeOp2 gives "ChildCount".
// A number outside the list yields the error text instead of failing, so the caller gets a string
// either way.
CString KcNftn::szGetType(int kind) {
  switch (kind) {
    case Constant: return "Constant";
    case UnaryOp: return "UnaryOp";
    case BinaryOp: return "BinaryOp";
    case Lookup: return "Lookup";
    case BoolToNum: return "BoolToNumber";
    case Group: return "Group";
    case Max: return "Max";
    case Min: return "Min";
    case StringLength: return "StringLength";
    case Conditional: return "Conditional";
    case SequenceOp: return "SequenceOp";
    case TreeOp1: return "TreeOp";
    case TreeOp2: return "ChildCount";
    case UserFtn: return "UserFunction";
    case SeriesSum: return "SeriesSum";
    case VariantToNum: return "VariantToNumber";
    case AddIn: return "AddIn";
    case StrToNum: return "StringToNumber";
    default: return "!!! error !!! Invalid KeNftnType value";
  }
}

// The caller owns the node. It comes from the default constructor, so its operands are still null
// until Serialize fills them, which is why evaluation and writing test operands for null. The
// numbers come straight out of archives, so changing one would make stored trees read as another
// kind.
KcNftn* KcNftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcNftnConstant;
    case Lookup: return new KcNftnLookup;
    case Conditional: return new KcNftnConditional;
    case AddIn: return new KcNftnAddIn;
    case VariantToNum: return new KcNftnVariantToNum;
    case BinaryOp: return new KcNftnBinaryOp;
    case UnaryOp: return new KcNftnUnaryOp;
    case BoolToNum: return new KcNftnBoolToNum;
    case Group: return new KcNftnGroup;
    case Max: return new KcNftnMax;
    case Min: return new KcNftnMin;
    case StringLength: return new KcNftnStringLength;
    case SequenceOp: return new KcNftnSequenceOp;
    case UserFtn: return new KcNftnUserFtn;
    case SeriesSum: return new KcNftnSeriesSum;
    case StrToNum: return new KcNftnStrToNum;
    case TreeOp1: return new KcNftnTreeOp1;
    case TreeOp2: return new KcNftnTreeOp2;
    default: return nullptr;
  }
}

bool KcNftn::FiniteResult(KcAxlContext* ctx, double result, double* out) {
  // Catches NaN as well as both infinities. On failure the caller's output is left untouched, and
  // the report is skipped when there is no context to take it.
  if (!std::isfinite(result)) {
    if (ctx != nullptr) ctx->ReportError(IDS_ERR_INVALID_ARGUMENT);
    return false;
  }
  if (out != nullptr) *out = result;
  return true;
}

// A double holds no resources, so there is nothing to release here, and CopyValue below can be a
// plain assignment.
template <>
void TFtnFamily<KcNftn, double>::FreeValue([[maybe_unused]] Value& value) {
  
}

// Whatever type the caller asks for, operands of this family are requested as floats.
template <>
KeFieldType TFtnFamily<KcNftn, double>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return SFFloat; }

template <>
bool TFtnFamily<KcNftn, double>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  return variant.GetFloat(value);
}

template <>
void TFtnFamily<KcNftn, double>::CopyValue(Value& to, const Value& from) {
  to = from;
}

template <>
bool TFtnFamily<KcNftn, double>::VisitFamily(KcFunctionVisitor* visitor, const KcNftn* node) {
  return visitor->VisitNumericFunction(node);
}

template <>
bool TFtnFamily<KcNftn, double>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitNumericConstant(value);
}

template <>
bool TFtnFamily<KcNftn, double>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitNumericLookup(identifier);
}

// The version word 0x0100 goes ahead of the value; ReadConstant checks for the same word before it
// reads the double, so the two must change together.
template <>
void TFtnFamily<KcNftn, double>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0100);
  ar << value;
}

template <>
void TFtnFamily<KcNftn, double>::ReadConstant(CArchive& ar, Value& value) {
  korvane::ExpectArchiveVersion(ar, 0x0100);
  ar >> value;
}

// Formats with the English data locale rather than a current one, so the text of a number does not
// depend on who runs the program. True tells the caller that a text exists, which holds for any
// value here.
template <>
bool TFtnFamily<KcNftn, double>::ConstantText(const Value& value, CString& text) {
  text = KcDataLocale::GetEnglishDataLocale()->FormatDouble(value);
  return true;
}

template <>
void TFtnFamily<KcNftn, double>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("arg", value);
}

template <>
void TFtnFamily<KcNftn, double>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0102); }

// Has to run after the identifier has been read, because it inspects and may replace it. Versions
// 0x0100 to 0x0102 are accepted, and WriteLookupVersion writes the newest. Names are compared
// without regard to case.
template <>
void TFtnFamily<KcNftn, double>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  if (version < 0x0100 || version > 0x0102) AfxThrowUserException();
  // Old worlds read the elevation directly; it became 100 / ViewerZoom, and
  // the magnification became the zoom.
  if (version == 0x0100 && identifier.CompareNoCase("ViewerElevation") == 0) KcElevException::Throw();
  // Applies to versions 0x0100 and 0x0101; in a 0x0102 record the name "ViewerMag" is kept as it
  // stands.
  if (version < 0x0102 && identifier.CompareNoCase("ViewerMag") == 0) identifier = "ViewerZoom";
}

template <>
void TFtnFamily<KcNftn, double>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetFloat(value); }

CArchive& operator<<(CArchive& ar, const KcNftn* node) {
  if (node == nullptr) {
    // A missing member is the kind -1 alone, with no record after it. The reader stops at the same
    // point, so nothing may be added behind it.
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  // Serialize handles both directions and so is not const; the cast lets a const tree be stored.
  const_cast<KcNftn*>(node)->Serialize(ar);
  return ar;
}

namespace {

// The member whose kind number was read: null for -1.
KcNftn* ReadNumberMember(CArchive& ar, short kind) {
  if (kind == -1) return nullptr;
  // Lives for the whole read of this member, so guards pile up as members nest. A left chain of
  // binary operations is read by a loop in KcNftnBinaryOp::Serialize and does not pass through
  // here for each link.
  KcTreeDepthGuard depth;
  // Held by the smart pointer until its record is complete: if Serialize throws, the partly filled
  // node and the operands it already owns are deleted.
  std::unique_ptr<KcNftn> read(KcNftn::CreateObject(kind));
  // An unknown kind cannot be skipped, since the length of its record is not known, so reading
  // ends with the user exception.
  if (read == nullptr) AfxThrowUserException();
  try {
    read->Serialize(ar);
  } catch (KcElevException*) {
    // The identifier has been read, so the archive is in step: the lookup
    // becomes 100 / ViewerZoom.
    return new KcNftnBinaryOp(KcNftnBinaryOp::Divide, new KcNftnConstant(100.0), new KcNftnLookup("ViewerZoom"));
  }
  return read.release();
}

}  // namespace

CArchive& operator>>(CArchive& ar, KcNftn*& node) {
  // Cleared before anything is read, so a throw leaves null rather than a stale pointer. The
  // former value is overwritten, not deleted, so the pointer passed in must not be the sole owner
  // of a node.
  node = nullptr;
  short kind = 0;
  ar >> kind;
  node = ReadNumberMember(ar, kind);
  return ar;
}

// These instantiations emit the shared kinds' code for numbers. They must stay below the
// specializations above, as C++ requires a specialization to be declared before the first use that
// would instantiate the general template.
template class TFtnFamily<KcNftn, double>;
template class TFtnConstant<KcNftn, KcNftn::Constant>;
template class TFtnLookup<KcNftn, KcNftn::Lookup>;
template class TFtnConditional<KcNftn, KcNftn::Conditional>;
template class TFtnAddIn<KcNftn, KcNftn::AddIn>;
template class TFtnFromVariant<KcNftn, KcNftn::VariantToNum>;
template class TFtnOneOperand<KcNftn, KcNftn::UnaryOp, KcNftn>;
template class TFtnOneOperand<KcNftn, KcNftn::BoolToNum, KcBftn>;
template class TFtnOneOperand<KcNftn, KcNftn::Group, KcNftn>;
template class TFtnOneOperand<KcNftn, KcNftn::StringLength, KcSftn>;
template class TFtnOneOperand<KcNftn, KcNftn::SeriesSum, KcNftn>;
template class TFtnOneOperand<KcNftn, KcNftn::StrToNum, KcSftn>;
template class TFtnOneOperand<KcNftn, KcNftn::TreeOp2, KcBftn>;

// A chain of binary operations (a sum or product of many terms, parsed
// left to right) is as deep as it is long: every operation on it walks the
// chain of left operands with a loop, never by recursion, so that a chain of
// any length is copied, deleted, stored, read, evaluated and written.

std::vector<const KcNftnBinaryOp*> KcNftnBinaryOp::LeftChain() const {
  // Starts with this node, so the chain is never empty and callers may use chain.back() unchecked.
  // For 1 + 2 - 3 it holds the subtraction, then the addition, and chain.back()->m_left is the
  // constant 1. A group node ends the chain, because its kind is not BinaryOp, and right operands
  // are not followed.
  std::vector<const KcNftnBinaryOp*> chain{this};
  while (chain.back()->m_left != nullptr && chain.back()->m_left->GetType() == BinaryOp)
    chain.push_back(static_cast<const KcNftnBinaryOp*>(chain.back()->m_left));
  return chain;
}

KcNftnBinaryOp::KcNftnBinaryOp(const KcNftnBinaryOp& other)
    : KcNftn(), m_op(other.m_op), m_right(other.m_right != nullptr ? other.m_right->Clone() : nullptr) {
  // Walks both chains in step. Each new operation gets its operator and a cloned right operand,
  // with a null left that the next round fills; the innermost left operand, which is not a binary
  // operation, is cloned after the loop.
  KcNftnBinaryOp* into = this;
  const KcNftnBinaryOp* from = &other;
  while (from->m_left != nullptr && from->m_left->GetType() == BinaryOp) {
    const auto* next = static_cast<const KcNftnBinaryOp*>(from->m_left);
    into->m_left = new KcNftnBinaryOp(next->m_op, nullptr, next->m_right != nullptr ? next->m_right->Clone() : nullptr);
    into = static_cast<KcNftnBinaryOp*>(into->m_left);
    from = next;
  }
  into->m_left = from->m_left != nullptr ? from->m_left->Clone() : nullptr;
}

KcNftnBinaryOp::~KcNftnBinaryOp() {
  // Each operation of the chain gives up its left operand before it goes.
  KcNftn* left = m_left;
  // Detaching the left operand first means each deleted operation finds a null m_left and frees
  // just its right operand, so the destructor does not recurse down the chain.
  m_left = nullptr;
  while (left != nullptr && left->GetType() == BinaryOp) {
    auto* operation = static_cast<KcNftnBinaryOp*>(left);
    left = operation->m_left;
    operation->m_left = nullptr;
    delete operation;
  }
  delete left;
  delete m_right;
}

CString KcNftnBinaryOp::szGetKeBinaryOpType(int op) {
  switch (op) {
    case Multiply: return "*";
    case Divide: return "/";
    case Remainder: return "%";
    case Add: return "+";
    case Subtract: return "-";
    case Power: return "POWER";
    default: return "!!! error!!! Invalid KeBinaryOp value";
  }
}

void KcNftnBinaryOp::StoreXML(KcXMLArchive& archive) const {
  // Each operation's element holds its operator, its left operand's element
  // and its right operand's, as the nesting of the chain has them.
  const std::vector<const KcNftnBinaryOp*> chain = LeftChain();
  for (size_t index = 0; index < chain.size(); ++index) {
    archive.Store("binaryOp", szGetKeBinaryOpType(chain[index]->m_op));
    if (index + 1 < chain.size()) archive.startTag(chain[index]->m_left->szGetFunctionName());
  }
  StoreOperandXML(archive, chain.back()->m_left);
  for (size_t index = chain.size(); index-- > 0;) {
    StoreOperandXML(archive, chain[index]->m_right);
    if (index > 0) archive.endTag();
  }
}

bool KcNftnBinaryOp::ContainsLookupFunction() const {
  // Missing operands are passed over, so an incomplete operation counts as having no lookup there.
  const std::vector<const KcNftnBinaryOp*> chain = LeftChain();
  for (const KcNftnBinaryOp* operation : chain)
    if (operation->m_right != nullptr && operation->m_right->ContainsLookupFunction()) return true;
  return chain.back()->m_left != nullptr && chain.back()->m_left->ContainsLookupFunction();
}

bool KcNftnBinaryOp::IsConstant() const {
  // Constant when no operand present is variable; a missing operand does not make the operation
  // variable, though ComputeValue would fail on it.
  const std::vector<const KcNftnBinaryOp*> chain = LeftChain();
  for (const KcNftnBinaryOp* operation : chain)
    if (operation->m_right != nullptr && !operation->m_right->IsConstant()) return false;
  return chain.back()->m_left == nullptr || chain.back()->m_left->IsConstant();
}

bool KcNftnBinaryOp::Traverse(KcFunctionVisitor* visitor) const {
  // Each operation, then its left operand, then its right one.
  const std::vector<const KcNftnBinaryOp*> chain = LeftChain();
  for (const KcNftnBinaryOp* operation : chain)
    if (!visitor->VisitNumericFunction(operation)) return false;
  // The operations were visited outermost first. With the innermost left operand next and the
  // right operands from the inside out, the visitor sees the same order as a recursive walk. For 1
  // + 2 - 3 that is -, +, 1, 2, 3. The first false from the visitor ends the walk.
  if (chain.back()->m_left != nullptr && !chain.back()->m_left->Traverse(visitor)) return false;
  for (size_t index = chain.size(); index-- > 0;)
    if (chain[index]->m_right != nullptr && !chain[index]->m_right->Traverse(visitor)) return false;
  return true;
}

void KcNftnBinaryOp::Serialize(CArchive& ar) {
  // The record nests as the chain does: each operation's head, then its
  // left member (the next operation, kind number first), then its right.
  if (ar.IsStoring()) {
    const std::vector<const KcNftnBinaryOp*> chain = LeftChain();
    // For 1 + 2 - 3 the stream holds the head of "-", then the kind 1002 and the head of "+", then
    // the members 1, 2 and 3. The outermost kind is absent because operator<< has already written
    // it before calling Serialize.
    for (size_t index = 0; index < chain.size(); ++index) {
      auto* operation = const_cast<KcNftnBinaryOp*>(chain[index]);
      if (index > 0) ar << static_cast<short>(BinaryOp);
      // The qualified call writes just the base part; a virtual call would come back into this
      // method and store the chain again.
      operation->KcNftn::Serialize(ar);
      korvane::WriteArchiveWord(ar, 0x0100);
      ar << static_cast<BYTE>(operation->m_op);
    }
    ar << chain.back()->m_left;
    for (size_t index = chain.size(); index-- > 0;) ar << chain[index]->m_right;
    return;
  }
  // Reads the base part of the outermost operation; the loop does the same for each further one at
  // its end, so every pass begins at the operation's version word.
  KcNftn::Serialize(ar);
  std::vector<KcNftnBinaryOp*> chain{this};
  for (;;) {
    korvane::ExpectArchiveVersion(ar, 0x0100);
    BYTE op = 0;
    ar >> op;
    // The byte is unsigned, so the upper bound is the one check needed before it becomes an
    // operator. Apply relies on it, having no default case.
    if (op > Power) AfxThrowUserException();
    chain.back()->m_op = static_cast<KeBinaryOp>(op);
    short kind = 0;
    ar >> kind;
    // Any other kind, -1 included, ends the chain: it is the innermost left operand. Right
    // operands follow from the innermost operation outwards, matching the order in which they were
    // stored.
    if (kind != BinaryOp) {
      chain.back()->m_left = ReadNumberMember(ar, kind);
      break;
    }
    // This node owns the chain read so far: a damaged record leaks nothing.
    auto* next = new KcNftnBinaryOp;
    chain.back()->m_left = next;
    chain.push_back(next);
    next->KcNftn::Serialize(ar);
  }
  for (size_t index = chain.size(); index-- > 0;) ar >> chain[index]->m_right;
}

// Both operands are taken by value, so `out` may point at the variable that supplied `left`, as it
// does in ComputeValue.
bool KcNftnBinaryOp::Apply(KcAxlContext* ctx, KeBinaryOp op, double left, double right, double* out) {
  double result = 0;
  switch (op) {
    case Multiply: result = left * right; break;
    case Add: result = left + right; break;
    case Subtract: result = left - right; break;
    case Divide:
      if (right == 0) {
        if (ctx != nullptr) ctx->ReportError(IDS_ERR_DIVIDE_BY_ZERO);
        return false;
      }
      // A zero dividend gives plain 0, so 0 / -5 does not come out as negative zero.
      result = left == 0 ? 0 : left / right;
      break;
    case Remainder: {
      // Both operands truncate toward zero to 32-bit integers; a divisor of 0
      // is refused like a division by zero.
      // An operand outside the 32-bit range has no integer to take.
      const double leftTruncated = std::trunc(left);
      const double rightTruncated = std::trunc(right);
      // NaN fails both comparisons and is refused here too. This test comes before the one for
      // zero, so 1e10 % 0 reports an invalid argument, not a division by zero.
      const auto inRange = [](double v) { return v >= -2147483648.0 && v <= 2147483647.0; };
      if (!inRange(leftTruncated) || !inRange(rightTruncated)) {
        if (ctx != nullptr) ctx->ReportError(IDS_ERR_INVALID_ARGUMENT);
        return false;
      }
      if (rightTruncated == 0) {
        if (ctx != nullptr) ctx->ReportError(IDS_ERR_DIVIDE_BY_ZERO);
        return false;
      }
      // 64-bit integers are needed although the range is 32-bit: -2147483648 % -1 would overflow
      // in 32 bits. The result takes the sign of the dividend, so -7.9 % 3.2 becomes -7 % 3 = -1,
      // while 5 % 0.5 has a divisor of 0 and was refused above.
      const int64_t l = static_cast<int64_t>(leftTruncated);
      const int64_t r = static_cast<int64_t>(rightTruncated);
      result = static_cast<double>(l % r);
      break;
    }
    case Power:
      // Refuses a negative base with a fractional exponent and zero with a negative one. So -2 to
      // the power 3 gives -8, but -8 to the power 0.5 fails. An overflow such as 10 to the power
      // 400 passes this test and is caught by FiniteResult.
      if ((left < 0 && std::trunc(right) != right) || (left == 0 && right < 0)) {
        if (ctx != nullptr) ctx->ReportError(IDS_ERR_INVALID_ARGUMENT);
        return false;
      }
      result = std::pow(left, right);
      break;
  }
  return KcNftn::FiniteResult(ctx, result, out);
}

bool KcNftnBinaryOp::ComputeValue(KcAxlContext* ctx, double* out) const {
  // From the innermost operation out: its left operand, then each right
  // operand in turn, as the nesting evaluates them.
  const std::vector<const KcNftnBinaryOp*> chain = LeftChain();
  double value = 0;
  if (chain.back()->m_left == nullptr || !chain.back()->m_left->ComputeValue(ctx, &value)) return false;
  // For 10 - 4 - 3 the value starts as 10, the inner operation makes it 6 and the outer one 3. The
  // first failure returns at once, so `out` is written only when the whole chain has succeeded.
  for (size_t index = chain.size(); index-- > 0;) {
    double right = 0;
    if (chain[index]->m_right == nullptr || !chain[index]->m_right->ComputeValue(ctx, &right)) return false;
    if (!Apply(ctx, chain[index]->m_op, value, right, &value)) return false;
  }
  if (out != nullptr) *out = value;
  return true;
}

CString* KcNftnBinaryOp::write() const {
  // The caller owns the returned string; null means that an operand is missing or could not be
  // written. No parentheses are added for precedence: they come from group nodes in the tree.
  const std::vector<const KcNftnBinaryOp*> chain = LeftChain();
  CString left;
  if (chain.back()->m_left == nullptr || !chain.back()->m_left->Write(left)) return nullptr;
  // Grown in place: a long chain's text is made in linear time.
  std::string text(left.GetString(), static_cast<size_t>(left.GetLength()));
  for (size_t index = chain.size(); index-- > 0;) {
    CString right;
    if (chain[index]->m_right == nullptr || !chain[index]->m_right->Write(right)) return nullptr;
    const std::string_view rightText(right.GetString(), static_cast<size_t>(right.GetLength()));
    if (chain[index]->m_op == Power) {
      // The text so far becomes the first argument, so a power nested in a product reads power(2,
      // 3) * 4. The operator has no infix form here.
      text = "power(" + text + ", " + std::string(rightText) + ")";
      continue;
    }
    const CString op = szGetKeBinaryOpType(chain[index]->m_op);
    text.append(" ").append(op.GetString(), static_cast<size_t>(op.GetLength())).append(" ").append(rightText);
  }
  return new CString(text.data(), static_cast<int>(text.size()));
}

// ---------------------------------------------------------------- node list

void KcNftnDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcNftn* node = GetNext(position);
    // Writing stops at the first null element, and elements behind it are not stored.
    if (node == nullptr) break;
    archive.Store(node->szGetFunctionName(), node);
  }
}

// ------------------------------------------------------------------ unary

void KcNftnUnaryOp::StoreXML(KcXMLArchive& archive) const {
  // Anything but Minus is written as "+".
  archive.Store("unaryOperation", m_op == Minus ? "-" : "+");
  StoreOperandXML(archive, m_operand);
}

void KcNftnUnaryOp::Serialize(CArchive& ar) {
  KcNftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<BYTE>(m_op) << static_cast<const KcNftn*>(m_operand);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  BYTE op = 0;
  ar >> op;
  // The byte is checked before it becomes an operator, so a loaded node holds Minus or Plus.
  if (!korvane::InEnumRange(op, Minus, Plus)) AfxThrowUserException();
  m_op = static_cast<KeUnaryOp>(op);
  ar >> m_operand;
}

bool KcNftnUnaryOp::ComputeValue(KcAxlContext* ctx, double* out) const {
  double value = 0;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &value)) return false;
  if (m_op != Minus && m_op != Plus) return false;
  // Negating cannot overflow a double; the check is there for an operand that delivers NaN or an
  // infinity.
  return KcNftn::FiniteResult(ctx, m_op == Minus ? -value : value, out);
}

CString* KcNftnUnaryOp::write() const {
  CString operand;
  if (m_operand == nullptr || !m_operand->Write(operand)) return nullptr;
  return new CString((m_op == Minus ? "-" : "+") + operand);
}

// ------------------------------------------------------ simple conversions

bool KcNftnBoolToNum::ComputeValue(KcAxlContext* ctx, double* out) const {
  bool value = false;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &value)) return false;
  // `out` may be null, in which case the call just tells whether the operand can be computed.
  if (out != nullptr) *out = value ? 1 : 0;
  return true;
}

bool KcNftnGroup::ComputeValue(KcAxlContext* ctx, double* out) const {
  // Adds nothing of its own: the operand writes straight to `out` and its success is the group's.
  // The node exists to keep the parentheses when the tree is written.
  return m_operand != nullptr && m_operand->ComputeValue(ctx, out);
}

bool KcNftnStringLength::ComputeValue(KcAxlContext* ctx, double* out) const {
  CString text;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &text, SFString)) return false;
  // Characters, not bytes: continuation bytes of UTF-8 sequences do not count.
  int characters = 0;
  // A UTF-8 continuation byte has 10 as its top two bits, which the mask 0xC0 isolates as 0x80. A
  // two-byte letter such as C3 A9 therefore counts once, and an empty text gives 0.
  for (int i = 0; i < text.GetLength(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
  if (out != nullptr) *out = characters;
  return true;
}

bool KcNftnStrToNum::ComputeValue(KcAxlContext* ctx, double* out) const {
  KcFieldVariant variant;
  // The operand is asked for a float variant, and GetFloat then decides whether there is a number
  // in it. A text that does not convert fails without a report from this method.
  if (m_operand == nullptr || !m_operand->Evaluate(ctx, &variant, SFFloat)) return false;
  double value = 0;
  if (!variant.GetFloat(value)) return false;
  return KcNftn::FiniteResult(ctx, value, out);
}

// ---------------------------------------------------------------- extremes

template <int Kind>
TNftnExtreme<Kind>::TNftnExtreme(const TNftnExtreme& other) : KcNftn(), m_args(other.m_args->Clone()) {
  if (m_args == nullptr) AfxThrowMemoryException();
}

template <int Kind>
TNftnExtreme<Kind>::~TNftnExtreme() {
  // The elements are deleted explicitly before the list, since it is the node that is responsible
  // for them.
  m_args->DeleteAll();
  delete m_args;
}

template <int Kind>
void TNftnExtreme<Kind>::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_args", static_cast<const KcXMLizer*>(m_args));
}

template <int Kind>
KcNftn* TNftnExtreme<Kind>::Clone() const {
  return new TNftnExtreme(*this);
}

template <int Kind>
bool TNftnExtreme<Kind>::ContainsLookupFunction() const {
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcNftn* node = m_args->GetNext(position);
    if (node != nullptr && node->ContainsLookupFunction()) return true;
  }
  return false;
}

template <int Kind>
bool TNftnExtreme<Kind>::IsConstant() const {
  // An empty list counts as constant, although evaluating it fails.
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcNftn* node = m_args->GetNext(position);
    if (node != nullptr && !node->IsConstant()) return false;
  }
  return true;
}

template <int Kind>
bool TNftnExtreme<Kind>::Traverse(KcFunctionVisitor* visitor) const {
  if (!visitor->VisitNumericFunction(this)) return false;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcNftn* node = m_args->GetNext(position);
    if (node != nullptr && !node->Traverse(visitor)) return false;
  }
  return true;
}

template <int Kind>
void TNftnExtreme<Kind>::Serialize(CArchive& ar) {
  KcNftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
  } else {
    korvane::ExpectArchiveVersion(ar, 0x0100);
    // The old arguments go first, so that loading replaces the list instead of adding to it.
    m_args->DeleteAll();
  }
  m_args->Serialize(ar);
}

template <int Kind>
bool TNftnExtreme<Kind>::ComputeValue(KcAxlContext* ctx, double* out) const {
  bool first = true;
  double extreme = 0;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcNftn* node = m_args->GetNext(position);
    double value = 0;
    if (node == nullptr || !node->ComputeValue(ctx, &value)) return false;
    // The `first` flag is needed because `extreme` starts at 0: without it max(-3, -5) would give
    // 0 instead of -3. Max over 3, 7, 5 takes 3, replaces it by 7 and keeps 7.
    if (first || (Kind == KcNftn::Max ? value > extreme : value < extreme)) extreme = value;
    first = false;
  }
  // No arguments means no extreme: the output is set to 0, yet the call fails, without a report.
  if (first) {
    if (out != nullptr) *out = 0;
    return false;
  }
  if (out != nullptr) *out = extreme;
  return true;
}

template <int Kind>
CString* TNftnExtreme<Kind>::write() const {
  CString text(Kind == KcNftn::Max ? "max(" : "min(");
  bool firstArgument = true;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcNftn* node = m_args->GetNext(position);
    CString argument;
    // One argument that cannot be written makes the whole text null, rather than leaving a gap in
    // the list.
    if (node == nullptr || !node->Write(argument)) return nullptr;
    if (!firstArgument) text += ", ";
    firstArgument = false;
    text += argument;
  }
  return new CString(text + ")");
}

// The member definitions are in this source and not in the header, so other sources can link just
// against these two kinds.
template class TNftnExtreme<KcNftn::Max>;
template class TNftnExtreme<KcNftn::Min>;

// --------------------------------------------------------------- sequence

void KcNftnSequenceOp::StoreXML(KcXMLArchive& archive) const {
  archive.Store("sequenceOp", m_op == PointNumber ? "PointNumber" : "PointCount");
}

// There are no operands to go on to, so the visitor's answer for this node is the result.
bool KcNftnSequenceOp::Traverse(KcFunctionVisitor* visitor) const {
  return visitor->VisitNumericFunction(this);
}

void KcNftnSequenceOp::Serialize(CArchive& ar) {
  KcNftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<BYTE>(m_op);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  BYTE op = 0;
  ar >> op;
  if (!korvane::InEnumRange(op, PointNumber, PointCount)) AfxThrowUserException();
  m_op = static_cast<KeSequenceOp>(op);
}

bool KcNftnSequenceOp::ComputeValue(KcAxlContext* ctx, double* out) const {
  // Both values live in the context, so without one there is nothing to compute.
  if (ctx == nullptr) return false;
  double value = 0;
  switch (m_op) {
    case PointNumber: value = ctx->GetPointNumber(); break;
    case PointCount: value = ctx->GetPointCount(); break;
    default: return false;
  }
  if (out != nullptr) *out = value;
  return true;
}

CString* KcNftnSequenceOp::write() const {
  switch (m_op) {
    case PointNumber: return new CString("pointnumber()");
    case PointCount: return new CString("pointcount()");
    default: return nullptr;
  }
}

// ---------------------------------------------------------- user function

KcNftnUserFtn::KcNftnUserFtn() : m_args(new KcFunctionDLP) {}

KcNftnUserFtn::KcNftnUserFtn(KcSftn* name, KcFunctionDLP* args)
    : m_name(name), m_args(args != nullptr ? args : new KcFunctionDLP) {}

KcNftnUserFtn::KcNftnUserFtn(const KcNftnUserFtn& other)
    : KcNftn(),
      m_name(other.m_name != nullptr ? other.m_name->Clone() : nullptr),
      m_args(other.m_args->Clone()) {
  // A constructor that throws does not get its destructor run, so the cloned name has to be
  // deleted by hand.
  if (m_args == nullptr) {
    delete m_name;
    AfxThrowMemoryException();
  }
  SetCachedFtn(other.m_cached);
}

KcNftnUserFtn::~KcNftnUserFtn() {
  SetCachedFtn(nullptr);
  delete m_name;
  m_args->DeleteAll();
  delete m_args;
}

void KcNftnUserFtn::SetCachedFtn(KcExecRes* resource) const {
  // The new resource is referenced before the old one is released. If both are the same object,
  // the reverse order could drop its last reference and leave a dangling pointer.
  if (resource != nullptr) resource->AddRef();
  if (m_cached != nullptr) m_cached->Release();
  m_cached = resource;
}

void KcNftnUserFtn::StoreXML(KcXMLArchive& archive) const {
  StoreOperandXML(archive, m_name);
  archive.Store("m_args", static_cast<const KcXMLizer*>(m_args));
}

bool KcNftnUserFtn::ContainsLookupFunction() const {
  if (m_name != nullptr && m_name->ContainsLookupFunction()) return true;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = m_args->GetNext(position);
    if (node != nullptr && node->ContainsLookupFunction()) return true;
  }
  return false;
}

bool KcNftnUserFtn::IsConstant() const {
  // Judged from the name and the arguments alone; the resource that would be run is not consulted.
  if (m_name != nullptr && !m_name->IsConstant()) return false;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = m_args->GetNext(position);
    if (node != nullptr && !node->IsConstant()) return false;
  }
  return true;
}

bool KcNftnUserFtn::Traverse(KcFunctionVisitor* visitor) const {
  if (!visitor->VisitNumericFunction(this)) return false;
  if (m_name != nullptr && !m_name->Traverse(visitor)) return false;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = m_args->GetNext(position);
    if (node != nullptr && !node->Traverse(visitor)) return false;
  }
  return true;
}

void KcNftnUserFtn::Serialize(CArchive& ar) {
  // The cached resource is not part of the record; a freshly loaded node finds it by name at its
  // first evaluation.
  KcNftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<const KcSftn*>(m_name);
    m_args->Serialize(ar);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  ar >> m_name;
  m_args->DeleteAll();
  m_args->Serialize(ar);
}

bool KcNftnUserFtn::ComputeValue(KcAxlContext* ctx, double* out) const {
  CString name;
  // The name is an expression of its own and is computed on every call, since it may give a
  // different text each time. The cached resource is kept while the names match, ignoring case.
  if (m_name == nullptr || !m_name->ComputeValue(ctx, &name, SFString)) return false;
  if (m_cached == nullptr || m_cached->GetName().CompareNoCase(name) != 0) {
    // Dropped before the lookup, so that after a failed one the node does not hold on to the
    // resource of the former name.
    SetCachedFtn(nullptr);
    KcExecRes* resource = ctx != nullptr ? ctx->GetResource(name) : nullptr;
    if (resource == nullptr) return false;
    SetCachedFtn(resource);
  }
  KcFieldVariant value;
  if (!m_cached->Evaluate(ctx, m_args, &value)) return false;
  double number = 0;
  if (!value.GetFloat(number)) return false;
  return KcNftn::FiniteResult(ctx, number, out);
}

CString* KcNftnUserFtn::write() const {
  CString name;
  if (m_name != nullptr) m_name->Write(name);
  // A constant name is written with quotes; they are removed here to get the bare name, and the
  // fallback at the end puts them back.
  if (name.GetLength() > 1 && name[0] == '"' && name[name.GetLength() - 1] == '"')
    name = name.Mid(1, name.GetLength() - 2);
  CString args;
  bool first = true;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = m_args->GetNext(position);
    CString argument;
    // Unlike in max and min, an argument that is null or cannot be written leaves an empty place
    // and the text is still made.
    if (node != nullptr) node->Write(argument);
    if (!first) args += ", ";
    first = false;
    args += argument;
  }
  // The short form needs the cached resource to know its delimiter, and a name free of blanks. For
  // Foo with arguments 1 and 2, delimiter 1 gives Foo(1, 2); before a resource is cached the text
  // is userftn("Foo",1, 2). Delimiter 0 writes the name alone, without the arguments.
  if (m_cached != nullptr && !name.IsEmpty() && name.FindOneOf(" \t\n") < 0) {
    switch (m_cached->GetArgDelimiter()) {
      case 0: return new CString(name);
      case 1: return new CString(name + "(" + args + ")");
      case 2: return new CString(name + "[" + args + "]");
      case 3: return new CString(name + "{" + args + "}");
      default: return nullptr;
    }
  }
  return new CString("userftn(\"" + name + "\"," + args + ")");
}

// -------------------------------------------------------------- series sum

bool KcNftnSeriesSum::ComputeValue(KcAxlContext* ctx, double* out) const {
  if (ctx == nullptr) return false;
  KcRowContextDLP* stack = ctx->GetRowContextStack();
  KcRowContext* current = stack != nullptr ? stack->GetTail() : nullptr;
  KcRowContextDLP* series = ctx->GetSeriesRowList();
  if (current == nullptr || series == nullptr) {
    std::unique_ptr<CString> text(write());
    CString message;
    message.Format(LoadAxlString(IDS_ERR_NO_SERIES_ROWS), text != nullptr ? *text : CString());
    ctx->ReportError(message);
    return false;
  }
  if (m_operand == nullptr) return false;
  // The current row leaves the stack while each series row takes its place, so the operand sees
  // one series row at a time. The extra reference keeps the row alive until it is back on the
  // stack. Each push in the loop is paired with a pop, even when the operand fails.
  current->AddRef();
  ctx->PopRowContext(false);
  double sum = 0;
  bool succeeded = true;
  for (POSITION position = series->GetHeadPosition(); position != nullptr && succeeded;) {
    KcRowContext* row = series->GetNext(position);
    // A null row ends the summing, and the total up to there is the result.
    if (row == nullptr) break;
    ctx->PushRowContext(row, false);
    double value = 0;
    succeeded = m_operand->ComputeValue(ctx, &value);
    ctx->PopRowContext(false);
    sum += value;
  }
  // Runs after a failure as well, so the caller finds the stack as before. Rows giving 2, 3 and 5
  // sum to 10, and an empty series list gives 0.
  ctx->PushRowContext(current, false);
  current->Release();
  return succeeded && KcNftn::FiniteResult(ctx, sum, out);
}

// -------------------------------------------------------------- tree items

KcTLItem* korvane::CurrentTreeItem(KcAxlContext* ctx, const KcFunction* node) {
  if (ctx == nullptr) return nullptr;
  if (KcRowContextDLP* stack = ctx->GetRowContextStack()) {
    // Searches from the tail, the newest row, towards the head. Rows without an item, or whose
    // item is of another class, are passed over by the failed cast, so an outer tree row still
    // serves nested rows.
    for (POSITION position = stack->GetTailPosition(); position != nullptr;) {
      KcRowContext* row = stack->GetPrev(position);
      if (auto* item = dynamic_cast<KcTLItem*>(row != nullptr ? row->GetItem() : nullptr)) return item;
    }
  }
  CString text;
  node->Write(text);
  CString message;
  message.Format(LoadAxlString(IDS_ERR_NO_TREE_RELATIONSHIP), text);
  ctx->ReportError(message);
  return nullptr;
}

void KcNftnTreeOp1::StoreXML(KcXMLArchive& archive) const {
  static const char* const kNames[] = {"ChildDepth", "SiblingNumber", "SiblingCount"};
  // The enumerator is the index into the names, so the table must keep the order of KeTreeOp1.
  // Other values store nothing.
  if (m_op >= ChildDepth && m_op <= SiblingCount) archive.Store("operation", kNames[m_op]);
}

bool KcNftnTreeOp1::Traverse(KcFunctionVisitor* visitor) const { return visitor->VisitNumericFunction(this); }

void KcNftnTreeOp1::Serialize(CArchive& ar) {
  KcNftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<BYTE>(m_op);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  BYTE op = 0;
  ar >> op;
  // Values other than the three known ones are turned down later, by ComputeValue and write.
  m_op = static_cast<KeTreeOp1>(op);
}

bool KcNftnTreeOp1::ComputeValue(KcAxlContext* ctx, double* out) const {
  const KcTLItem* item = korvane::CurrentTreeItem(ctx, this);
  if (item == nullptr) return false;
  int value = 0;
  switch (m_op) {
    case ChildDepth: value = item->GetLevel(); break;
    case SiblingNumber:
      // Counts the siblings ahead of the item, so numbering starts at 0: the third sibling gives
      // 2.
      for (const KcTLItem* before = item->GetPrevSib(); before != nullptr; before = before->GetPrevSib())
        ++value;
      break;
    case SiblingCount: {
      // Goes back to the first sibling and then counts forward, the item itself included: an item
      // with two siblings gives 3.
      const KcTLItem* first = item;
      while (first->GetPrevSib() != nullptr) first = first->GetPrevSib();
      for (; first != nullptr; first = first->GetNextSib()) ++value;
      break;
    }
    default: return false;
  }
  if (out != nullptr) *out = value;
  return true;
}

CString* KcNftnTreeOp1::write() const {
  switch (m_op) {
    case ChildDepth: return new CString("childdepth()");
    case SiblingNumber: return new CString("siblingnumber()");
    case SiblingCount: return new CString("siblingcount()");
    default: return nullptr;
  }
}

void KcNftnTreeOp2::StoreXML(KcXMLArchive& archive) const {
  archive.Store("operation", "ChildCount");
  StoreOperandXML(archive, m_operand);
}

void KcNftnTreeOp2::Serialize(CArchive& ar) {
  KcNftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<BYTE>(m_op) << static_cast<const KcBftn*>(m_operand);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  BYTE op = 0;
  ar >> op;
  m_op = static_cast<KeTreeOp2>(op);
  ar >> m_operand;
}

bool KcNftnTreeOp2::ComputeValue(KcAxlContext* ctx, double* out) const {
  const KcTLItem* item = korvane::CurrentTreeItem(ctx, this);
  if (item == nullptr) return false;
  bool all = false;
  // The operand is evaluated after the tree item is found, so a missing tree relationship is
  // reported before any error of the operand. Its value is handed to GetChildCount to choose
  // between direct children and all descendants.
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &all)) return false;
  if (m_op != ChildCount) return false;
  if (out != nullptr) *out = item->GetChildCount(all);
  return true;
}
