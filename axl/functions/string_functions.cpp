/*
 * Implements the function nodes that yield text: constants, lookups, conversions from other
 * families, concatenation, number formatting and stock images. The specialisations of TFtnFamily
 * supply the string rules that the shared templates call, and the explicit instantiations then
 * generate the shared kinds from them. Loading a node goes through the stream operator, which
 * reads a kind number, lets CreateObject make the empty node and has that node read itself,
 * recursing for string operands. Evaluation runs the other way up: each node computes its operands
 * first, returns false if one is missing or fails, and fills the result only if the caller passed
 * a place for it.
 */
#include "axl/functions/string_functions.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/shared_kinds_impl.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/vertex_functions.h"
#include "datapak/data_locale.h"
#include "gpk/objects/multi_poly_converter.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/props/path_field.h"
#include "gpk/props/point_list_field.h"
#include "gpk/props/text_list_field.h"
#include "axl/world/axl_context.h"
#include "datapak/archive_bounds.h"

// An unknown number gives an error text and not a failure, so the result can always be used as a
// string.
CString KcSftn::szGetType(int kind) {
  switch (kind) {
    case Constant: return "Constant";
    case Lookup: return "Lookup";
    case NumToStr: return "NumberToString";
    case BoolToStr: return "BoolToString";
    case PntToStr: return "PointToString";
    case PntsToStr: return "PointsToString";
    case Conditional: return "Conditional";
    case Concatenate: return "Concatenate";
    case FormatNum: return "FormatNumber";
    case StockImage: return "StockImage";
    case VariantToStr: return "VariantToString";
    case AddIn: return "AddIn";
    case PolySetToStr: return "PointsSetToString";
    case StringListToStr: return "StringsToString";
    default: return "!!! error !!! Invalid KeSftnType value";
  }
}

// Makes an empty node for Serialize to fill. The numbers come from archives, so a kind's number
// must not change once it has been stored. An unknown kind gives null, which the loading operator
// turns into an exception. A new kind needs a case here and in szGetType.
KcSftn* KcSftn::CreateObject(int kind) {
  switch (kind) {
    case Constant: return new KcSftnConstant;
    case Lookup: return new KcSftnLookup;
    case Conditional: return new KcSftnConditional;
    case NumToStr: return new KcSftnNumToStr;
    case BoolToStr: return new KcSftnBoolToStr;
    case PntToStr: return new KcSftnPntToStr;
    case PntsToStr: return new KcSftnPntsToStr;
    case Concatenate: return new KcSftnConcatenate;
    case FormatNum: return new KcSftnFormatNum;
    case StockImage: return new KcSftnStockImage;
    case PolySetToStr: return new KcSftnPolySetToStr;
    case StringListToStr: return new KcSftnStringListToStr;
    case AddIn: return new KcSftnAddIn;
    case VariantToStr: return new KcSftnVariantToStr;
    default: return nullptr;
  }
}

// A CString releases its own buffer, so nothing is left to do. The function must exist all the
// same, because the shared templates call it for each family.
template <>
void TFtnFamily<KcSftn, CString>::FreeValue([[maybe_unused]] Value& value) {
  
}

// Strings pass the wanted type on unchanged, so an operand or the context learns what the final
// result is for.
template <>
KeFieldType TFtnFamily<KcSftn, CString>::OperandWanted([[maybe_unused]] KeFieldType wanted) { return wanted; }

template <>
bool TFtnFamily<KcSftn, CString>::ReadVariant(const KcFieldVariant& variant, Value& value) {
  return variant.GetString(value);
}

template <>
void TFtnFamily<KcSftn, CString>::CopyValue(Value& to, const Value& from) {
  to = from;
}

template <>
bool TFtnFamily<KcSftn, CString>::VisitFamily(KcFunctionVisitor* visitor, const KcSftn* node) {
  return visitor->VisitStringFunction(node);
}

template <>
bool TFtnFamily<KcSftn, CString>::VisitConstantValue(KcFunctionVisitor* visitor, const Value& value) {
  return visitor->VisitStringConstant(value);
}

template <>
bool TFtnFamily<KcSftn, CString>::VisitLookupName(KcFunctionVisitor* visitor, const CString& identifier) {
  return visitor->VisitStringLookup(identifier);
}

// A string constant carries a version word of its own after the family's, then the text.
// ReadConstant expects the same two items.
template <>
void TFtnFamily<KcSftn, CString>::WriteConstant(CArchive& ar, const Value& value) {
  korvane::WriteArchiveWord(ar, 0x0100);
  ar << value;
}

template <>
void TFtnFamily<KcSftn, CString>::ReadConstant(CArchive& ar, Value& value) {
  korvane::ExpectArchiveVersion(ar, 0x0100);
  korvane::ReadArchiveString(ar, value);
}

// A constant that consists of just one line break is written as the bare word NEWLINE; the three
// forms of line break give the same word and can't be told apart afterwards. Other text is put in
// quotes, including text that merely contains a line break. The empty string gives a pair of
// quotes.
template <>
bool TFtnFamily<KcSftn, CString>::ConstantText(const Value& value, CString& text) {
  if (value == "\r\n" || value == "\r" || value == "\n") {
    text = "NEWLINE";
  } else {
    text = "\"" + value + "\"";
  }
  return true;
}

template <>
void TFtnFamily<KcSftn, CString>::StoreConstantXML(KcXMLArchive& archive, const Value& value) {
  archive.Store("arg", value);
}

template <>
void TFtnFamily<KcSftn, CString>::WriteLookupVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, 0x0100); }

// Strings have a single lookup layout, so the archive and the identifier are not needed and any
// other version is rejected. This runs after the identifier has been read.
template <>
void TFtnFamily<KcSftn, CString>::ReadLookupVersion(CArchive& ar, WORD version, CString& identifier) {
  (void)ar;
  (void)identifier;
  if (version != 0x0100) AfxThrowUserException();
}

template <>
void TFtnFamily<KcSftn, CString>::StoreVariant(KcFieldVariant& out, const Value& value) { out.SetString(value); }

// Writes the kind as a short and then the node's body. A null pointer becomes -1 with no body, so
// -1 can't be used as a kind number.
CArchive& operator<<(CArchive& ar, const KcSftn* node) {
  if (node == nullptr) {
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(node->GetType());
  // Serialize is not const because it also loads. The archive is storing here, so the node takes
  // the branch that writes its members.
  const_cast<KcSftn*>(node)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcSftn*& node) {
  // Cleared before the first read, so the caller's pointer is null if anything below throws. The
  // old pointer is overwritten without being deleted, so the target must not own a node at this
  // point.
  node = nullptr;
  short kind = 0;
  ar >> kind;
  if (kind == -1) return ar;
  // Lives until the operator returns and so spans the nested reads: Serialize comes back here for
  // each string operand. It is created after the null test, so the -1 markers don't get one.
  KcTreeDepthGuard depth;
  // Owns the node while it is being read. If Serialize throws halfway, the node and the operands
  // it has already read are destroyed.
  std::unique_ptr<KcSftn> read(KcSftn::CreateObject(kind));
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  node = read.release();
  return ar;
}

// These lines generate the member code that other sources link against, as the definitions are
// only included by the families' sources. They have to follow the specialisations above, which
// must be declared before the templates are instantiated with them. Concatenation and number
// formatting are absent because they are written out by hand below.
template class TFtnFamily<KcSftn, CString>;
template class TFtnConstant<KcSftn, KcSftn::Constant>;
template class TFtnLookup<KcSftn, KcSftn::Lookup>;
template class TFtnConditional<KcSftn, KcSftn::Conditional>;
template class TFtnAddIn<KcSftn, KcSftn::AddIn>;
template class TFtnFromVariant<KcSftn, KcSftn::VariantToStr>;
template class TFtnOneOperand<KcSftn, KcSftn::NumToStr, KcNftn>;
template class TFtnOneOperand<KcSftn, KcSftn::BoolToStr, KcBftn>;
template class TFtnOneOperand<KcSftn, KcSftn::PntToStr, KcPftn>;
template class TFtnOneOperand<KcSftn, KcSftn::PntsToStr, KcVftn>;
template class TFtnOneOperand<KcSftn, KcSftn::PolySetToStr, KcMftn>;
template class TFtnOneOperand<KcSftn, KcSftn::StringListToStr, KcLftn>;
template class TFtnOneOperand<KcSftn, KcSftn::StockImage, KcSftn>;

// ---------------------------------------------------------------- node list

void KcSftnDLP::StoreXML(KcXMLArchive& archive) const {
  // Nodes are stored in list order, each under its function name. A null entry ends the loop, so
  // entries behind it are not stored.
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcSftn* node = GetNext(position);
    if (node == nullptr) break;
    archive.Store(node->szGetFunctionName(), node);
  }
}

// -------------------------------------------------------------- conversions

CString KcSftnNumToStr::NumberText(double value) {
  CString text;
  // Whole numbers in the 32-bit range are printed as integers: 5.0 gives "5" and -3.0 gives "-3".
  // The range is tested before the cast, as casting a double that doesn't fit is undefined. A NaN
  // fails the comparisons and goes on to the general format, as does 2147483648.
  if (value >= -2147483648.0 && value <= 2147483647.0 && value == std::trunc(value)) {
    const auto whole = static_cast<int32_t>(value);
    if (value < 0)
      text.Format("%ld", whole);
    else
      text.Format("%lu", static_cast<uint32_t>(whole));
    return text;
  }
  // Our formatter always writes "." whatever the regional settings say, so
  // the trim looks for "." alone.
  text.Format("%32.15lf", value);
  // Zeros go first and the point after them: 2.5 is printed as "2.500000000000000" and trimmed to
  // "2.5", while 2147483648 first becomes "2147483648." and then loses its point. The test for a
  // point protects text without one from losing digits.
  if (text.Find('.') >= 0) {
    text.TrimRight('0');
    text.TrimRight('.');
  }
  // The format pads to a width of 32 with blanks on the left, which are removed here.
  text.TrimLeft(' ');
  return text;
}

// With a null out the operand is still computed, so the caller learns whether the conversion would
// work; only the formatting is skipped.
bool KcSftnNumToStr::ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType) const {
  double value = 0;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &value)) return false;
  if (out != nullptr) *out = NumberText(value);
  return true;
}

bool KcSftnBoolToStr::ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType) const {
  bool value = false;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &value)) return false;
  if (out != nullptr) *out = value ? "True" : "False";
  return true;
}

bool KcSftnPntToStr::ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType) const {
  KcWPoint point;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &point)) return false;
  if (out != nullptr) {
    // The English locale is used whatever the regional settings are, because a comma also
    // separates the coordinates: with decimal commas, 1.5 and 2 would become "(1,5,2)".
    const KcDataLocale* english = KcDataLocale::GetEnglishDataLocale();
    *out = "(" + english->FormatDouble(point.x) + "," + english->FormatDouble(point.y) + ")";
  }
  return true;
}

bool KcSftnPntsToStr::ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType) const {
  KcWPointArray points;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &points)) return false;
  CString text;
  // The text is built even if the caller doesn't want it, so points that can't be written make the
  // node fail in both cases. Working on a local also leaves out untouched on failure.
  if (!KcMFVec2::PointsToString(&points, text)) return false;
  if (out != nullptr) *out = text;
  return true;
}

// The set must be released through KcMftn::FreeValue on each way out, also when the operand
// failed, since it may have added some polygons by then.
bool KcSftnPolySetToStr::ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType) const {
  KcWPointArrayDLP set;
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &set)) {
    KcMftn::FreeValue(set);
    return false;
  }
  CString text;
  const bool written = KcMultiPolyConverter::MultiPolygonToString(&set, text, nullptr);
  // The text is finished at this point and no longer needs the set, so one call covers both
  // outcomes of the conversion.
  KcMftn::FreeValue(set);
  if (!written) return false;
  if (out != nullptr) *out = text;
  return true;
}

bool KcSftnStringListToStr::ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType) const {
  KcStringDLP list;
  // As with the polygon set, a list that was filled only in part is released before the failure is
  // returned.
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &list)) {
    KcLftn::FreeValue(list);
    return false;
  }
  CString text;
  const bool written = KcMFString::ListToString(&list, text);
  KcLftn::FreeValue(list);
  if (!written) return false;
  if (out != nullptr) *out = text;
  return true;
}

// Goes from a name to a cookie to a path. The context holds the names, so without one the node
// fails before its operand is evaluated.
bool KcSftnStockImage::ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType) const {
  if (ctx == nullptr) return false;
  CString name;
  // The operand is asked for a path whatever the caller wanted, because its text names an image.
  if (m_operand == nullptr || !m_operand->ComputeValue(ctx, &name, SFPath)) return false;
  DWORD cookie = 0;
  // A name without a cookie is reported through the context. A cookie that yields no path further
  // down fails without a report from here.
  if (!ctx->GetStockImageCookie(name, cookie)) {
    ctx->ReportUnknownStockImage(name);
    return false;
  }
  KcSFPath path;
  if (!KcStockDataStore::CookieToPath(cookie, path)) return false;
  if (out != nullptr) *out = path.GetValue();
  return true;
}

// ------------------------------------------------------------ concatenation

KcSftnConcatenate::KcSftnConcatenate(const KcSftnConcatenate& other)
    : KcSftn(),
      m_first(other.m_first != nullptr ? other.m_first->Clone() : nullptr),
      m_second(other.m_second != nullptr ? other.m_second->Clone() : nullptr) {}

KcSftnConcatenate::~KcSftnConcatenate() {
  delete m_first;
  delete m_second;
}

void KcSftnConcatenate::StoreXML(KcXMLArchive& archive) const {
  StoreOperandXML(archive, m_first);
  StoreOperandXML(archive, m_second);
}

// Searches both halves, and a missing half contributes nothing.
bool KcSftnConcatenate::ContainsLookupFunction() const {
  return (m_first != nullptr && m_first->ContainsLookupFunction()) ||
         (m_second != nullptr && m_second->ContainsLookupFunction());
}

bool KcSftnConcatenate::IsConstant() const {
  return (m_first == nullptr || m_first->IsConstant()) && (m_second == nullptr || m_second->IsConstant());
}

bool KcSftnConcatenate::Traverse(KcFunctionVisitor* visitor) const {
  if (!visitor->VisitStringFunction(this)) return false;
  if (m_first != nullptr && !m_first->Traverse(visitor)) return false;
  return m_second == nullptr || m_second->Traverse(visitor);
}

void KcSftnConcatenate::Serialize(CArchive& ar) {
  KcSftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<const KcSftn*>(m_first) << static_cast<const KcSftn*>(m_second);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  ar >> m_first;
  ar >> m_second;
}

// Both operands receive the wanted type. The first is evaluated before the second, and if it fails
// the second isn't evaluated at all, so its errors are not reported.
bool KcSftnConcatenate::ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType wanted) const {
  CString first;
  CString second;
  if (m_first == nullptr || !m_first->ComputeValue(ctx, &first, wanted)) return false;
  if (m_second == nullptr || !m_second->ComputeValue(ctx, &second, wanted)) return false;
  // Covers only the joining, where two long texts may need more memory than there is. The
  // exception becomes a reported failure of this node. Memory exceptions raised while the operands
  // are computed pass through.
  try {
    if (out != nullptr) *out = first + second;
  } catch (CMemoryException* e) {
    // MFC exceptions are caught by pointer, and the handler that ends one has to delete it.
    e->Delete();
    if (ctx != nullptr) ctx->ReportOutOfMemory();
    return false;
  }
  return true;
}

// The plus sign gets no blanks: an operand x and the constant abc give x+"abc".
CString* KcSftnConcatenate::write() const {
  CString first;
  CString second;
  if (m_first == nullptr || !m_first->Write(first)) return nullptr;
  if (m_second == nullptr || !m_second->Write(second)) return nullptr;
  return new CString(first + "+" + second);
}

// ---------------------------------------------------------- number template

KcSftnFormatNum::KcSftnFormatNum(const KcSftnFormatNum& other)
    : KcSftn(),
      m_format(other.m_format != nullptr ? other.m_format->Clone() : nullptr),
      m_number(other.m_number != nullptr ? other.m_number->Clone() : nullptr) {}

KcSftnFormatNum::~KcSftnFormatNum() {
  delete m_format;
  delete m_number;
}

void KcSftnFormatNum::StoreXML(KcXMLArchive& archive) const {
  StoreOperandXML(archive, m_format);
  StoreOperandXML(archive, m_number);
}

bool KcSftnFormatNum::ContainsLookupFunction() const {
  return (m_format != nullptr && m_format->ContainsLookupFunction()) ||
         (m_number != nullptr && m_number->ContainsLookupFunction());
}

bool KcSftnFormatNum::IsConstant() const {
  return (m_format == nullptr || m_format->IsConstant()) && (m_number == nullptr || m_number->IsConstant());
}

// The node is announced twice, first as a number format and then as a string function like its
// siblings, before the format and the number are walked.
bool KcSftnFormatNum::Traverse(KcFunctionVisitor* visitor) const {
  if (!visitor->VisitNumberFormatFunction(this)) return false;
  if (!visitor->VisitStringFunction(this)) return false;
  if (m_format != nullptr && !m_format->Traverse(visitor)) return false;
  return m_number == nullptr || m_number->Traverse(visitor);
}

// Only the two operands are archived. The parsed template is a cache that the first evaluation
// builds again.
void KcSftnFormatNum::Serialize(CArchive& ar) {
  KcSftn::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<const KcSftn*>(m_format) << static_cast<const KcNftn*>(m_number);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  ar >> m_format;
  ar >> m_number;
}

// Parses the format text into a template and keeps it for later calls, so the method changes cache
// members although it is const. A format that can't be parsed doesn't fail the evaluation: the
// result is the text ERR with a return value of true. False is left for operands that are missing
// or can't be computed.
bool KcSftnFormatNum::ComputeValue(KcAxlContext* ctx, CString* out, KeFieldType) const {
  CString templateText;
  if (m_format == nullptr || !m_format->ComputeValue(ctx, &templateText, SFString)) return false;
  // An empty cache, or another text: parse (and report) once per text.
  if (!m_textCached || m_cachedText != templateText) {
    m_template.reset();
    m_parsed = false;
    CString error;
    m_template.reset(KcNumFmt::ParseFormat(templateText, &error));
    m_parsed = m_template != nullptr;
    // Reached only when the text changes, so evaluating many objects with one bad format reports
    // it once. Switching between two bad texts reports at each switch.
    if (!m_parsed && ctx != nullptr) ctx->ReportError(error);
    m_cachedText = templateText;
    m_textCached = true;
  }
  // The number operand isn't evaluated in this case, so its own failure doesn't show while the
  // format is bad.
  if (!m_parsed) {
    if (out != nullptr) *out = "ERR";
    return true;
  }
  double number = 0;
  if (m_number == nullptr || !m_number->ComputeValue(ctx, &number)) return false;
  // A number that the template can't format also gives ERR and counts as success. With a null out
  // the formatting is skipped.
  if (out != nullptr && !m_template->FormatNumber(*out, number)) *out = "ERR";
  return true;
}

// Gives the call form with the format first, such as formatnum("0.0", x) for a constant format and
// a lookup.
CString* KcSftnFormatNum::write() const {
  CString format;
  CString number;
  if (m_format == nullptr || !m_format->Write(format)) return nullptr;
  if (m_number == nullptr || !m_number->Write(number)) return nullptr;
  return new CString("formatnum(" + format + ", " + number + ")");
}
