#include "axl/functions/number_functions.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "axl/functions/shared_kinds_impl.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"
#include "datapak/data_locale.h"
#include "resources/sharedres/axl.h"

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

KcNftn* KcNftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcNftnConstant;
    case Lookup: return new KcNftnLookup;
    case Conditional: return new KcNftnConditional;
    case VariantToNum: return new KcNftnVariantToNum;
    case BinaryOp: return new KcNftnBinaryOp;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcNftn, double>::FreeValue([[maybe_unused]] Value& value) {
  
}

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

template <>
void TFtnFamily<KcNftn, double>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  if (version < 0x0100 || version > 0x0102) AfxThrowUserException();
  // Old worlds read the elevation directly; it became 100 / ViewerZoom, and
  // the magnification became the zoom.
  if (version == 0x0100 && identifier.CompareNoCase("ViewerElevation") == 0) KcElevException::Throw();
  if (version < 0x0102 && identifier.CompareNoCase("ViewerMag") == 0) identifier = "ViewerZoom";
}

template <>
void TFtnFamily<KcNftn, double>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetFloat(value); }

CArchive& operator<<(CArchive& ar, const KcNftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcNftn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcNftn*& node) {
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  KcTreeDepthGuard depth;
  std::unique_ptr<KcNftn> read(KcNftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  try {
    read->Serialize(ar);
  } catch (KcElevException*) {
    // The identifier has been read, so the archive is in step: the lookup
    // becomes 100 / ViewerZoom.
    node = new KcNftnBinaryOp(KcNftnBinaryOp::Divide, new KcNftnConstant(100.0),
                              new KcNftnLookup("ViewerZoom"));
    return ar;
  }
  node = read.release();
  return ar;
}

template class TFtnFamily<KcNftn, double>;
template class TFtnConstant<KcNftn, KcNftn::Constant>;
template class TFtnLookup<KcNftn, KcNftn::Lookup>;
template class TFtnConditional<KcNftn, KcNftn::Conditional>;
template class TFtnFromVariant<KcNftn, KcNftn::VariantToNum>;

KcNftnBinaryOp::KcNftnBinaryOp(const KcNftnBinaryOp& other)
    : KcNftn(),
      m_op(other.m_op),
      m_left(other.m_left != nullptr ? other.m_left->Clone() : nullptr),
      m_right(other.m_right != nullptr ? other.m_right->Clone() : nullptr) {}

KcNftnBinaryOp::~KcNftnBinaryOp() {
  delete m_left;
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
  archive.Store("binaryOp", szGetKeBinaryOpType(m_op));
  if (m_left != nullptr) archive.Store(m_left->szGetFunctionName(), m_left);
  if (m_right != nullptr) archive.Store(m_right->szGetFunctionName(), m_right);
}

bool KcNftnBinaryOp::ContainsLookupFunction() const {
  return (m_left != nullptr && m_left->ContainsLookupFunction()) ||
         (m_right != nullptr && m_right->ContainsLookupFunction());
}

bool KcNftnBinaryOp::IsConstant() const {
  return (m_left == nullptr || m_left->IsConstant()) &&
         (m_right == nullptr || m_right->IsConstant());
}

bool KcNftnBinaryOp::Traverse(KcFunctionVisitor* visitor) const {
  if (!visitor->VisitNumericFunction(this)) return false;
  if (m_left != nullptr && !m_left->Traverse(visitor)) return false;
  return m_right == nullptr || m_right->Traverse(visitor);
}

void KcNftnBinaryOp::Serialize(CArchive& ar) {
  KcNftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<BYTE>(m_op);
    ar << m_left << m_right;
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  BYTE op = 0;
  ar >> op;
  if (op > Power) AfxThrowUserException();
  m_op = static_cast<KeBinaryOp>(op);
  ar >> m_left;
  ar >> m_right;
}

bool KcNftnBinaryOp::ComputeValue(KcAxlContext* ctx, double* out, KeFieldType) const {
  double left = 0;
  double right = 0;
  if (m_left == nullptr || !m_left->ComputeValue(ctx, &left, kAnyFieldType)) return false;
  if (m_right == nullptr || !m_right->ComputeValue(ctx, &right, kAnyFieldType)) return false;
  double result = 0;
  switch (m_op) {
    case Multiply: result = left * right; break;
    case Add: result = left + right; break;
    case Subtract: result = left - right; break;
    case Divide:
      if (right == 0) {
        if (ctx != nullptr) ctx->ReportError(IDS_ERR_DIVIDE_BY_ZERO);
        return false;
      }
      result = left == 0 ? 0 : left / right;
      break;
    case Remainder: {
      // Both operands truncate toward zero to 32-bit integers; a divisor of 0
      // is refused like a division by zero.
      const double leftTruncated = std::trunc(left);
      const double rightTruncated = std::trunc(right);
      if (!(std::fabs(rightTruncated) >= 1) || !(std::fabs(rightTruncated) < 2147483648.0) ||
          !(std::fabs(leftTruncated) < 2147483648.0)) {
        if (ctx != nullptr) ctx->ReportError(IDS_ERR_DIVIDE_BY_ZERO);
        return false;
      }
      const int64_t l = static_cast<int64_t>(leftTruncated);
      const int64_t r = static_cast<int64_t>(rightTruncated);
      result = static_cast<double>(l % r);
      break;
    }
    case Power:
      if ((left < 0 && std::trunc(right) != right) || (left == 0 && right < 0)) {
        if (ctx != nullptr) ctx->ReportError(IDS_ERR_INVALID_ARGUMENT);
        return false;
      }
      result = std::pow(left, right);
      break;
  }
  if (out != nullptr) *out = result;
  return true;
}

CString* KcNftnBinaryOp::write() const {
  CString left;
  CString right;
  if (m_left == nullptr || !m_left->Write(left)) return nullptr;
  if (m_right == nullptr || !m_right->Write(right)) return nullptr;
  if (m_op == Power) return new CString("power(" + left + ", " + right + ")");
  return new CString(left + " " + szGetKeBinaryOpType(m_op) + " " + right);
}
