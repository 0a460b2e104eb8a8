#include "axl/functions/boolean_functions.h"

#include <string>

#include "platform/kernel/codepage.h"

#include <memory>

#include "axl/functions/number_functions.h"
#include "axl/functions/shared_kinds_impl.h"
#include "axl/functions/string_functions.h"
#include "axl/world/axl_module.h"
#include "axl/world/viewer_class.h"
#include "gpk/axes/tl_item.h"
#include "resources/sharedres/axl.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"

CString KcBftn::szGetType(int kind) {
  switch (kind) {
    case Constant: return "Constant";
    case Lookup: return "Lookup";
    case NegateOp: return "Negate";
    case LogicalOp: return "Logical";
    case RelationalOp: return "Relational";
    case StringRelationalOp: return "StringRelational";
    case Conditional: return "Conditional";
    case IsViewer: return "IsViewer";
    case NumToBool: return "NumberToBool";
    case TreeOp: return "TreeOp";
    case VariantToBool: return "VariantToBool";
    case AddIn: return "AddIn";
    case IsNull: return "IsNull";
    default: return "!!! Error !!! invalid KeBftnType";
  }
}

KcBftn* KcBftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcBftnConstant;
    case Lookup: return new KcBftnLookup;
    case Conditional: return new KcBftnConditional;
    case NegateOp: return new KcBftnNegateOp;
    case LogicalOp: return new KcBftnLogicalOp;
    case RelationalOp: return new KcBftnRelationalOp;
    case StringRelationalOp: return new KcBftnStringRelationalOp;
    case IsViewer: return new KcBftnIsViewer;
    case NumToBool: return new KcBftnNumToBool;
    case IsNull: return new KcBftnIsNull;
    case TreeOp: return new KcBftnTreeOp;
    case AddIn: return new KcBftnAddIn;
    case VariantToBool: return new KcBftnVariantToBool;
    default: return nullptr;
  }
}

template <>
void TFtnFamily<KcBftn, bool>::FreeValue([[maybe_unused]] Value& value) {
  
}

template <>
KeFieldType TFtnFamily<KcBftn, bool>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return SFBool; }

template <>
bool TFtnFamily<KcBftn, bool>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  return variant.GetBoolean(value);
}

template <>
void TFtnFamily<KcBftn, bool>::CopyValue(Value& to, const Value& from) {
  to = from;
}

template <>
bool TFtnFamily<KcBftn, bool>::VisitFamily(KcFunctionVisitor* visitor, const KcBftn* node) {
  return visitor->VisitBooleanFunction(node);
}

template <>
bool TFtnFamily<KcBftn, bool>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitBooleanConstant(value);
}

template <>
bool TFtnFamily<KcBftn, bool>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitBooleanLookup(identifier);
}

template <>
void TFtnFamily<KcBftn, bool>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0100);
  ar << static_cast<BYTE>(value ? 1 : 0);
}

template <>
void TFtnFamily<KcBftn, bool>::ReadConstant(CArchive& ar, Value& value) {
  korvane::ExpectArchiveVersion(ar, 0x0100);
  BYTE byte = 0;
  ar >> byte;
  value = byte != 0;
}

template <>
bool TFtnFamily<KcBftn, bool>::ConstantText(const Value& value, CString& text) {
  text = value ? "True" : "False";
  return true;
}

template <>
void TFtnFamily<KcBftn, bool>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("arg", value);
}

template <>
void TFtnFamily<KcBftn, bool>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

template <>
void TFtnFamily<KcBftn, bool>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  if (version != 0x0100) AfxThrowUserException();
}

template <>
void TFtnFamily<KcBftn, bool>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetBoolean(value); }

CArchive& operator<<(CArchive& ar, const KcBftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  const_cast<KcBftn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcBftn*& node) {
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  KcTreeDepthGuard depth;
  std::unique_ptr<KcBftn> read(KcBftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

template class TFtnFamily<KcBftn, bool>;
template class TFtnConstant<KcBftn, KcBftn::Constant>;
template class TFtnLookup<KcBftn, KcBftn::Lookup>;
template class TFtnConditional<KcBftn, KcBftn::Conditional>;
template class TFtnAddIn<KcBftn, KcBftn::AddIn>;
template class TFtnFromVariant<KcBftn, KcBftn::VariantToBool>;
template class TFtnOneOperand<KcBftn, KcBftn::NegateOp, KcBftn>;
template class TFtnOneOperand<KcBftn, KcBftn::IsViewer, KcSftn>;
template class TFtnOneOperand<KcBftn, KcBftn::NumToBool, KcNftn>;
template class TFtnOneOperand<KcBftn, KcBftn::IsNull, KcSftn>;
template class TFtnOperator<KcBftn, KcBftn::LogicalOp, KcBftn>;
template class TFtnOperator<KcBftn, KcBftn::RelationalOp, KcNftn>;
template class TFtnOperator<KcBftn, KcBftn::StringRelationalOp, KcSftn>;

namespace {

const char* const kRelOpTexts[] = {" < ", " > ", " <= ", " >= ", " = ", " <> "};

bool Compare(int op, int sign, bool* out) {
  bool result = false;
  switch (op) {
    case LT: result = sign < 0; break;
    case GT: result = sign > 0; break;
    case LE: result = sign <= 0; break;
    case GE: result = sign >= 0; break;
    case EQ: result = sign == 0; break;
    case NE: result = sign != 0; break;
    default: return false;
  }
  if (out != nullptr) *out = result;
  return true;
}

// The text up to its first line feed.
std::u16string FirstLine(const CString& text) {
  std::u16string wide = korvane::Utf8ToUtf16(std::string_view(text.GetString(), text.GetLength()));
  const size_t feed = wide.find(u'\n');
  if (feed != std::u16string::npos) wide.resize(feed);
  return wide;
}

}  // namespace

CString szGetKeRelOp(int op) {
  static const char* const kNames[] = {"LT", "GT", "LE", "GE", "EQ", "NE"};
  if (op < LT || op > NE) return "!!! error !!! invalid KeRelOp value";
  return kNames[op];
}

bool KcBftnNegateOp::ComputeValue(KcAxlContext* ctx, bool* out) const {
  bool value = false;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &value)) return false;
  if (out != nullptr) *out = !value;
  return true;
}

CString* KcBftnNegateOp::write() const {
  CString operand;
  if (m_operand == nullptr || !m_operand->Write(operand)) return nullptr;
  return new CString("!" + operand);
}

void KcBftnLogicalOp::StoreXML(KcXMLArchive& archive) const {
  archive.Store("operation", m_op == AND ? "AND" : "OR");
  StoreOperandsXML(archive);
}

bool KcBftnLogicalOp::ComputeValue(KcAxlContext* ctx, bool* out) const {
  if (m_op != AND && m_op != OR) return false;
  bool left = false;
  if (m_left == nullptr || !m_left->ComputeValue(ctx, &left)) return false;
  // The left operand decides: false for AND, true for OR.
  if (left == (m_op == OR)) {
    if (out != nullptr) *out = left;
    return true;
  }
  return m_right != nullptr && m_right->ComputeValue(ctx, out);
}

CString* KcBftnLogicalOp::write() const { return WriteJoined(m_op == AND ? " & " : " | "); }

void KcBftnRelationalOp::StoreXML(KcXMLArchive& archive) const {
  archive.Store("operation", ::szGetKeRelOp(m_op));
  StoreOperandsXML(archive);
}

bool KcBftnRelationalOp::ComputeValue(KcAxlContext* ctx, bool* out) const {
  double left = 0;
  double right = 0;
  if (m_left == nullptr || !m_left->ComputeValue(ctx, &left)) return false;
  if (m_right == nullptr || !m_right->ComputeValue(ctx, &right)) return false;
  switch (m_op) {
    case LT: if (out) *out = left < right; return true;
    case GT: if (out) *out = left > right; return true;
    case LE: if (out) *out = left <= right; return true;
    case GE: if (out) *out = left >= right; return true;
    case EQ: if (out) *out = left == right; return true;
    case NE: if (out) *out = left != right; return true;
    default: return false;
  }
}

CString* KcBftnRelationalOp::write() const {
  if (m_op < LT || m_op > NE) return nullptr;
  return WriteJoined(kRelOpTexts[m_op]);
}

void KcBftnStringRelationalOp::StoreXML(KcXMLArchive& archive) const {
  archive.Store("operation", ::szGetKeRelOp(m_op));
  StoreOperandsXML(archive);
}

bool KcBftnStringRelationalOp::ComputeValue(KcAxlContext* ctx, bool* out) const {
  CString left;
  CString right;
  if (m_left == nullptr || !m_left->ComputeValue(ctx, &left, SFString)) return false;
  if (m_right == nullptr || !m_right->ComputeValue(ctx, &right, SFString)) return false;
  const int order = FirstLine(left).compare(FirstLine(right));
  return Compare(m_op, order < 0 ? -1 : (order > 0 ? 1 : 0), out);
}

CString* KcBftnStringRelationalOp::write() const {
  if (m_op < LT || m_op > NE) return nullptr;
  return WriteJoined(kRelOpTexts[m_op]);
}

bool KcBftnIsViewer::Traverse(KcFunctionVisitor* visitor) const {
  if (!visitor->VisitBooleanFunction(this)) return false;
  if (!visitor->VisitStringLookup("ViewerClass")) return false;
  return m_operand == nullptr || m_operand->Traverse(visitor);
}

bool KcBftnIsViewer::ComputeValue(KcAxlContext* ctx, bool* out) const {
  if (ctx == nullptr) return false;
  CString asked;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &asked, SFString)) return false;
  KcFieldVariant running;
  CString runningName;
  if (!ctx->GetIdentifierValue("ViewerClass", SFString, &running) || !running.GetString(runningName))
    return false;
  KcViewerClass* viewerClass = ctx->GetViewerClass(runningName);
  if (viewerClass == nullptr) {
    CString message;
    message.Format(LoadAxlString(IDS_ERR_UNKNOWN_VIEWER_CLASS), runningName);
    ctx->ReportError(message);
    if (out != nullptr) *out = false;
    return true;
  }
  if (out != nullptr) *out = viewerClass->IsOfType(asked, true);
  return true;
}

bool KcBftnNumToBool::ComputeValue(KcAxlContext* ctx, bool* out) const {
  double value = 0;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &value)) return false;
  if (out != nullptr) *out = value != 0;
  return true;
}

bool KcBftnIsNull::ComputeValue(KcAxlContext* ctx, bool* out) const {
  if (ctx == nullptr) return false;
  CString name;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &name, SFString)) return false;
  bool known = false;
  const bool isNull = ctx->IsIdentifierNull(name, &known);
  if (!known) return false;
  if (out != nullptr) *out = isNull;
  return true;
}

CString KcBftnTreeOp::szGetKeTreeOp(int op) {
  switch (op) {
    case HasParent: return "HasParent";
    case HasChildren: return "HasChildren";
    case HasSiblings: return "HasSiblings";
    default: return "!!! error !!! invalid KeTreeOp value";
  }
}

void KcBftnTreeOp::StoreXML(KcXMLArchive& archive) const { archive.Store("operation", szGetKeTreeOp(m_op)); }

bool KcBftnTreeOp::Traverse(KcFunctionVisitor* visitor) const { return visitor->VisitBooleanFunction(this); }

void KcBftnTreeOp::Serialize(CArchive& ar) {
  KcBftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<BYTE>(m_op);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  BYTE op = 0;
  ar >> op;
  if (!korvane::InEnumRange(op, HasParent, HasSiblings)) AfxThrowUserException();
  m_op = static_cast<KeTreeOp>(op);
}

bool KcBftnTreeOp::ComputeValue(KcAxlContext* ctx, bool* out) const {
  const KcTLItem* item = korvane::CurrentTreeItem(ctx, this);
  if (item == nullptr) return false;
  bool value = false;
  switch (m_op) {
    case HasParent: value = item->GetParent() != nullptr; break;
    case HasChildren: value = item->GetFirstChild() != nullptr; break;
    case HasSiblings: value = item->GetPrevSib() != nullptr || item->GetNextSib() != nullptr; break;
    default: return false;
  }
  if (out != nullptr) *out = value;
  return true;
}

CString* KcBftnTreeOp::write() const {
  switch (m_op) {
    case HasParent: return new CString("hasparent()");
    case HasChildren: return new CString("haschildren()");
    case HasSiblings: return new CString("hassiblings()");
    default: return nullptr;
  }
}
