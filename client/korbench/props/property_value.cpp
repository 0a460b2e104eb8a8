/*
 * Turns property values into and out of text, archive records, XML and run-time statements, around
 * a function tree that each value owns. A factory picks the class from a tag, and the new value is
 * then filled by parsing text, adopting a tree or reading a record. A shared template does the
 * work common to the tree families, while the classes over it add parsing, formatting and the
 * upgrade of older records. Replacing or editing the tree empties the typed text, and GetText then
 * falls back on what the tree writes. Code that wants to keep the typed text must therefore set it
 * after the tree.
 */
#include "client/korbench/props/property_value.h"

#include <cmath>
#include <memory>
#include <type_traits>

#include "axl/stmts/property_stmts.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/formula/world_function_visitor.h"
#include "datapak/archive_bounds.h"
#include "datapak/data_locale.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/props/point_field.h"
#include "gpk/props/point_list_field.h"
#include "gpk/props/point_set_field.h"
#include "gpk/props/property_info.h"
#include "gpk/props/text_list_field.h"

namespace {

// Each value's record begins with this base record, so raising the number touches the records of
// all value classes.
constexpr WORD kValueBaseVersion = 0x0101;
constexpr WORD kValueListVersion = 0x0100;
constexpr WORD kInvalidValueVersion = 0x0102;
// Written as the word 0xFFFF; the reader casts the word back to SHORT to get -1 again.
constexpr SHORT kNoValueTag = -1;

// A copy of a value, or null when the copy could not take its tree.
template <class Value>
KcPropertyValue* CloneWithTree(const Value& value) {
  auto copy = std::make_unique<Value>(value);
  // The copy constructor cannot report that cloning the tree gave null, so the two trees are
  // compared here. A source without a tree is a valid case and yields a copy without one.
  if (value.GetFunction() != nullptr && copy->GetFunction() == nullptr) return nullptr;
  return copy.release();
}

}  // namespace

// ------------------------------------------------------------------ base

void KcPropertyValue::StoreXML(KcXMLArchive&) const {}

void KcPropertyValue::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kValueBaseVersion);
    ar << m_text;
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  // The oldest record ends after its version word. The text is emptied so that a reused value does
  // not keep its previous one, and GetText then shows the tree's text.
  if (version == 0x0100) {
    m_text.Empty();
    return;
  }
  if (version != kValueBaseVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_text);
}

bool KcPropertyValue::EvaluateConstant(KcFieldVariant* variant) const {
  const KcFunction* function = GetFunction();
  // IsConstant asks about the result, not the shape: a tree that IsFormula calls a formula may
  // still pass here.
  if (function == nullptr || !function->IsConstant()) return false;
  KcCalculationContext context;
  // A recorded error counts as failure even when Evaluate returns true, so the variant is
  // meaningful only when this returns true.
  return function->Evaluate(&context, variant, kAnyFieldType) && context.GetErrorCount() == 0;
}

bool KcPropertyValue::ParseText(const CString&) { return false; }

bool KcPropertyValue::TraverseFunctions(KcWorldFunctionVisitor* visitor) {
  // The visitor sees the value before its tree, and a false answer stops the walk there. A value
  // without a tree counts as fully visited.
  if (!visitor->VisitPropertyValue(this)) return false;
  const KcFunction* function = GetFunction();
  return function == nullptr || function->Traverse(visitor);
}

CString KcPropertyValue::GetText() const {
  if (!m_text.IsEmpty()) return m_text;
  CString text;
  // The result is not needed: when no text can be made, the local string is still empty and is
  // returned as such.
  GetFormulaText(text);
  return text;
}

void KcPropertyValue::RefreshText() {
  CString text;
  // The text is replaced only when the tree can write one. An invalid value has no tree, so its
  // text, the only thing it has to show, stays.
  if (GetFunction() != nullptr && GetFormulaText(text)) m_text = text;
}

WORD KcPropertyValue::ReadOwnVersion(CArchive& ar, WORD newest) {
  const WORD version = korvane::ReadArchiveWord(ar);
  // Both ends are accepted: with newest 0x0102, the words 0x0100, 0x0101 and 0x0102 pass and
  // 0x0103 raises the exception.
  if (version < 0x0100 || version > newest) AfxThrowUserException();
  return version;
}

void KcPropertyValue::PrefixFormulaText() {
  // IsFormula looks at the tree, so this works only after the tree has been read. A stored "a+1"
  // over a formula tree becomes "=a+1"; a constant's text stays as it is.
  if (!m_text.IsEmpty() && IsFormula()) m_text = "=" + m_text;
}

// ------------------------------------------------------ values over a tree

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::TFunctionPropValue(
    const TFunctionPropValue& other)
    : KcPropertyValue(other), m_function(other.m_function != nullptr ? other.m_function->Clone() : nullptr) {}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::~TFunctionPropValue() {
  // The value is the sole owner of its tree. Whatever leaves the value, such as a statement or a
  // string tree, is given a clone.
  delete m_function;
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
void TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::StoreXML(KcXMLArchive& archive) const {
  if (m_function != nullptr)
    archive.Store(m_function->szGetFunctionName(), static_cast<const KcXMLizer*>(m_function));
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
void TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::Serialize(CArchive& ar) {
  // The base record comes first in both directions, so the text is already in place when an older
  // record is converted below.
  KcPropertyValue::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, Newest);
    ar << static_cast<const Family*>(m_function);
    return;
  }
  const WORD version = ReadOwnVersion(ar, Newest);
  Family* tree = nullptr;
  // The tree is read into a local pointer, so an exception here leaves the old tree in place and
  // owned. The text has already been replaced by then.
  ar >> tree;
  delete m_function;
  m_function = tree;
  // Conversion comes last because the overrides examine the new tree as well as the text.
  if (version < Newest) ConvertOlderRecord(version);
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
KcAxlStmt* TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::CreateSetStatement(
    const CString& objectName, const KcPropertyInfo* info) const {
  if (m_function == nullptr || info == nullptr) return nullptr;
  // Both copies are held by smart pointers until the statement takes them, so if either is null
  // the other is freed. The value keeps its own tree and can change later without touching the
  // statement.
  std::unique_ptr<Family> tree(m_function->Clone());
  std::unique_ptr<KcPropertyPath> path(info->CreatePropertyPath());
  if (tree == nullptr || path == nullptr) return nullptr;
  return new SetStmt(objectName, path.release(), info->GetFieldType(), tree.release());
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
bool TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::ContainsLookupFunction() const {
  return m_function != nullptr && m_function->ContainsLookupFunction();
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
KcSftn* TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::CreateStringFunction() const {
  // Two families have no conversion node. Strings override this method with a plain copy of their
  // tree; blobs keep the null answer.
  if constexpr (std::is_void_v<ToString>) {
    return nullptr;
  } else {
    if (m_function == nullptr) return nullptr;
    Family* copy = m_function->Clone();
    return copy != nullptr ? new ToString(copy) : nullptr;
  }
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
bool TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::SetFunction(KcFunction* function) {
  // The data type check is what makes the static_cast below valid. Nothing has changed when it
  // fails, so the caller still owns the function.
  if (function == nullptr || function->GetDataType() != Family::kDataType) return false;
  // Handing a value the tree it already holds must not delete it; only the text is emptied then.
  if (function != m_function) delete m_function;
  m_function = static_cast<Family*>(function);
  m_text.Empty();
  return true;
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
bool TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::IsFormula() const {
  if (m_function == nullptr) return false;
  if constexpr (std::is_void_v<Constant>) {
    return true;
  } else {
    // Only the root node decides. A tree of another node over constants counts as a formula, even
    // though its result never varies.
    return dynamic_cast<const TFtnConstant<Family, Family::Constant>*>(m_function) == nullptr;
  }
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
bool TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::GetFormulaText(CString& text) const {
  if (m_function == nullptr) return false;
  CString tree;
  m_function->Write(tree);
  // The sign is added here and not by the tree, so text from this method must not be given another
  // "=".
  text = IsFormula() ? "=" + tree : tree;
  return true;
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
bool TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::ComputeValue(KcAxlContext* context,
                                                                                 Value* result) const {
  return m_function != nullptr && m_function->ComputeFor(context, result, kAnyFieldType);
}

template <class Family, class Constant, class SetStmt, class ToString, WORD Newest>
void TFunctionPropValue<Family, Constant, SetStmt, ToString, Newest>::SetConstant(const Value& value) {
  if constexpr (!std::is_void_v<Constant>) {
    // The new node is built before the old tree is deleted, so the value passed in may even live
    // inside the old tree. For a family without a constant node the method does nothing, and the
    // text stays too.
    Family* node = new Constant(value);
    delete m_function;
    m_function = node;
    m_text.Empty();
  }
}

// The template bodies live in this file, so these instantiations supply them to other users. Their
// arguments, the version included, must match the aliases and extern declarations in the header; a
// version changed on one side only names a different class.
template class TFunctionPropValue<KcNftn, KcNftnConstant, KcStmtSetNumericProperty, KcSftnNumToStr, 0x0102>;
template class TFunctionPropValue<KcSftn, KcSftnConstant, KcStmtSetStringProperty, void, 0x0102>;
template class TFunctionPropValue<KcBftn, KcBftnConstant, KcStmtSetBooleanProperty, KcSftnBoolToStr, 0x0102>;
template class TFunctionPropValue<KcPftn, KcPftnConstant, KcStmtSetPointProperty, KcSftnPntToStr, 0x0102>;
template class TFunctionPropValue<KcVftn, KcVftnConstant, KcStmtSetVerticesProperty, KcSftnPntsToStr, 0x0102>;
// With 0x0101 as the newest version, only 0x0100 records reach the blob conversion.
template class TFunctionPropValue<KcBlobFtn, void, KcStmtSetBlobProperty, void, 0x0101>;
// This family and the string lists are still at 0x0100, the lowest version accepted, so no record
// of theirs is ever converted and they need no ConvertOlderRecord.
template class TFunctionPropValue<KcMftn, KcMftnConstant, KcStmtSetMultiPolyProperty, KcSftnPolySetToStr,
                                  0x0100>;
template class TFunctionPropValue<KcLftn, KcLftnConstant, KcStmtSetStringListProperty, KcSftnStringListToStr,
                                  0x0100>;

// ---------------------------------------------------------------- numeric

KcNumericPropValue::KcNumericPropValue(double number) : TFunctionPropValue(new KcNftnConstant(number)) {}

KcPropertyValue* KcNumericPropValue::Clone() const { return CloneWithTree(*this); }

bool KcNumericPropValue::GetValueText(KcAxlContext* context, CString& text) const {
  double number = 0.0;
  if (!ComputeValue(context, &number)) return false;
  // The fixed locale keeps the text independent of the user's regional settings, and ParseText
  // reads with the same one.
  text = KcDataLocale::GetEnglishDataLocale()->FormatDouble(number);
  return true;
}

bool KcNumericPropValue::ParseText(const CString& text) {
  const char* start = text;
  const char* end = start;
  double number = 0.0;
  if (!KcDataLocale::GetEnglishDataLocale()->ParseDouble(start, &end, &number) || !std::isfinite(number))
    return false;
  const char* last = start + text.GetLength();
  while (end < last && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')) ++end;
  // The parsed number and trailing blanks must use up the whole text: "12.5 " passes, while
  // "12.5mm" is refused with the value unchanged.
  if (end != last) return false;
  SetConstant(number);
  // Assigned after SetConstant, which empties the text. The designer's spelling, trailing blanks
  // included, is what GetText returns.
  m_text = text;
  return true;
}

bool KcNumericPropValue::SetNumber(double number) {
  SetConstant(number);
  return true;
}

bool KcNumericPropValue::DivideBy(double divisor) {
  if (m_function == nullptr || divisor == 0.0) return false;
  if (auto* constant = dynamic_cast<KcNftnConstant*>(m_function)) {
    constant->SetValue(constant->GetValue() / divisor);
  } else {
    // The new node takes over the old tree as its operand, so the old tree must not be deleted
    // here. Dividing by 10 turns the constant 25 into 2.5, but a formula a+1 into a division of
    // that whole tree by 10.
    m_function = new KcNftnBinaryOp(KcNftnBinaryOp::Divide, m_function, new KcNftnConstant(divisor));
  }
  // The typed text no longer describes the tree, so GetText must go back to the tree.
  m_text.Empty();
  return true;
}

void KcNumericPropValue::ConvertOlderRecord(WORD) { PrefixFormulaText(); }

// ----------------------------------------------------------------- string

KcStringPropValue::KcStringPropValue(const CString& text) : TFunctionPropValue(new KcSftnConstant(text)) {}

KcPropertyValue* KcStringPropValue::Clone() const { return CloneWithTree(*this); }

bool KcStringPropValue::GetValueText(KcAxlContext* context, CString& text) const {
  CString value;
  // Asks for the result as a string field instead of any type, and computes into a local string,
  // so the caller's text is untouched on failure.
  if (m_function == nullptr || !m_function->ComputeValue(context, &value, SFString)) return false;
  text = value;
  return true;
}

bool KcStringPropValue::ParseText(const CString& text) {
  // The text stays empty on purpose of SetConstant: the constant itself holds the string, and
  // GetText obtains it through GetFormulaText.
  SetConstant(text);
  return true;
}

KcSftn* KcStringPropValue::CreateStringFunction() const {
  return m_function != nullptr ? m_function->Clone() : nullptr;
}

bool KcStringPropValue::GetFormulaText(CString& text) const {
  if (m_function == nullptr) return false;
  if (const auto* constant = dynamic_cast<const KcSftnConstant*>(m_function)) {
    // The raw string, without going through Write, so that what ParseText took in comes back
    // character for character.
    text = constant->GetValue();
    return true;
  }
  CString tree;
  m_function->Write(tree);
  text = "=" + tree;
  return true;
}

void KcStringPropValue::ConvertOlderRecord(WORD) { PrefixFormulaText(); }

// ---------------------------------------------------------------- boolean

KcBooleanPropValue::KcBooleanPropValue(bool flag) : TFunctionPropValue(new KcBftnConstant(flag)) {}

KcPropertyValue* KcBooleanPropValue::Clone() const { return CloneWithTree(*this); }

bool KcBooleanPropValue::GetValueText(KcAxlContext* context, CString& text) const {
  bool flag = false;
  if (!ComputeValue(context, &flag)) return false;
  // ParseText ignores case, so both words can be parsed back.
  text = flag ? "True" : "False";
  return true;
}

// Nothing is trimmed, unlike for numbers: "true" passes, while "true " and an empty text are
// refused before anything changes.
bool KcBooleanPropValue::ParseText(const CString& text) {
  bool flag = false;
  if (text.CompareNoCase("T") == 0 || text.CompareNoCase("TRUE") == 0)
    flag = true;
  else if (text.CompareNoCase("F") != 0 && text.CompareNoCase("FALSE") != 0)
    return false;
  SetConstant(flag);
  m_text = text;
  return true;
}

bool KcBooleanPropValue::SetBoolean(bool flag) {
  SetConstant(flag);
  return true;
}

bool KcBooleanPropValue::Negate() {
  if (m_function == nullptr) return false;
  // A constant flips in place. For any other tree the negation node takes over the old tree, which
  // is therefore not deleted; negating a formula twice nests two such nodes.
  if (auto* constant = dynamic_cast<KcBftnConstant*>(m_function))
    constant->SetValue(!constant->GetValue());
  else
    m_function = new KcBftnNegateOp(m_function);
  m_text.Empty();
  return true;
}

void KcBooleanPropValue::ConvertOlderRecord(WORD) { PrefixFormulaText(); }

// ------------------------------------------------------------------ point

KcPointPropValue::KcPointPropValue(const KcWPoint& point) : TFunctionPropValue(new KcPftnConstant(point)) {}

KcPropertyValue* KcPointPropValue::Clone() const { return CloneWithTree(*this); }

bool KcPointPropValue::GetValueText(KcAxlContext* context, CString& text) const {
  KcWPoint point;
  if (!ComputeValue(context, &point)) return false;
  KcSFVec2::PointToString(&point, text);
  return true;
}

bool KcPointPropValue::ParseText(const CString& text) {
  KcWPoint point;
  if (!KcSFVec2::StringToPoint(text, &point)) return false;
  SetConstant(point);
  m_text = text;
  return true;
}

void KcPointPropValue::ConvertOlderRecord(WORD) {
  if (!IsFormula()) return;
  // A stored text marks something the designer typed, so the tree stays a formula and the text
  // only gains its sign.
  if (!m_text.IsEmpty()) {
    m_text = "=" + m_text;
    return;
  }
  KcWPoint point;
  // The null context is acceptable only because IsConstant is tested first; the order of the two
  // tests matters. A point built from the numbers 3 and 4 becomes the constant (3,4), and
  // IsFormula then answers false. If the computation fails, the tree stays as it was.
  if (m_function->IsConstant() && m_function->ComputeValue(nullptr, &point)) SetConstant(point);
}

// --------------------------------------------------------------- vertices

KcVerticesPropValue::KcVerticesPropValue(const KcWPointArray* points)
    : TFunctionPropValue(points != nullptr ? new KcVftnConstant(*points) : nullptr) {}

KcPropertyValue* KcVerticesPropValue::Clone() const { return CloneWithTree(*this); }

bool KcVerticesPropValue::GetValueText(KcAxlContext* context, CString& text) const {
  KcWPointArray points;
  // The points are formatted only after a successful computation; a failure of either step gives
  // false.
  return ComputeValue(context, &points) && KcMFVec2::PointsToString(&points, text);
}

bool KcVerticesPropValue::ParseText(const CString& text) {
  KcWPointArray points;
  if (!KcMFVec2::StringToPoints(text, points)) return false;
  SetConstant(points);
  m_text = text;
  return true;
}

bool KcVerticesPropValue::GetFormulaText(CString& text) const {
  CString tree;
  // Unlike the shared version, this one heeds the result of Write and leaves the caller's text
  // untouched when it fails.
  if (m_function == nullptr || !m_function->Write(tree)) return false;
  text = IsFormula() ? "=" + tree : tree;
  return true;
}

void KcVerticesPropValue::ConvertOlderRecord(WORD) {
  CString text;
  // The text is regenerated, not prefixed, since GetFormulaText already supplies the "=". If the
  // tree cannot write itself, the stored text is kept.
  if (IsFormula() && GetFormulaText(text)) m_text = text;
}

// ------------------------------------------------------------------- blob

KcPropertyValue* KcBlobPropValue::Clone() const { return CloneWithTree(*this); }

bool KcBlobPropValue::GetValueText(KcAxlContext*, CString&) const { return false; }

void KcBlobPropValue::ConvertOlderRecord(WORD) {
  // A blob value counts as a formula even without a tree, so only the text needs testing.
  if (!m_text.IsEmpty()) m_text = "=" + m_text;
}

// ---------------------------------------------------------- multi-polygon

KcMultiPolyPropValue::KcMultiPolyPropValue(const KcWPointArrayDLP* pointSets)
    : TFunctionPropValue(new KcMftnConstant(pointSets != nullptr ? *pointSets : KcWPointArrayDLP())) {}

KcPropertyValue* KcMultiPolyPropValue::Clone() const { return CloneWithTree(*this); }

bool KcMultiPolyPropValue::GetValueText(KcAxlContext* context, CString& text) const {
  KcWPointArrayDLP pointSets;
  const bool computed = ComputeValue(context, &pointSets) && KcMFMultiPoly::MultiPolyToString(&pointSets, text);
  // Runs after the text is made, and also when the computation failed, so that point sets already
  // added to the list are freed.
  KcMftn::FreeValue(pointSets);
  return computed;
}

bool KcMultiPolyPropValue::ParseText(const CString& text) {
  KcWPointArrayDLP* pointSets = nullptr;
  if (!KcMFMultiPoly::StringToMultiPoly(text, pointSets) || pointSets == nullptr) return false;
  // Two things need freeing: the smart pointer deletes the list object, and FreeValue below its
  // elements. FreeValue must follow SetConstant, which copies from them.
  const std::unique_ptr<KcWPointArrayDLP> owned(pointSets);
  SetConstant(*pointSets);
  KcMftn::FreeValue(*pointSets);
  m_text = text;
  return true;
}

// ------------------------------------------------------------ string list

KcStringListPropValue::KcStringListPropValue(const KcStringDLP* strings)
    : TFunctionPropValue(new KcLftnConstant(strings != nullptr ? *strings : KcStringDLP())) {}

KcPropertyValue* KcStringListPropValue::Clone() const { return CloneWithTree(*this); }

bool KcStringListPropValue::GetValueText(KcAxlContext* context, CString& text) const {
  KcStringDLP strings;
  const bool computed = ComputeValue(context, &strings) && KcMFString::ListToString(&strings, text);
  // Frees the strings on success and failure alike, once the text no longer needs them.
  KcLftn::FreeValue(strings);
  return computed;
}

bool KcStringListPropValue::ParseText(const CString& text) {
  KcStringDLP strings;
  if (!KcMFString::StringToList(text, &strings)) return false;
  SetConstant(strings);
  // The constant holds its own copy, so the parsed strings are freed here.
  KcLftn::FreeValue(strings);
  m_text = text;
  return true;
}

// ---------------------------------------------------------------- invalid

void KcInvalidPropValue::Serialize(CArchive& ar) {
  KcPropertyValue::Serialize(ar);
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kInvalidValueVersion);
    ar << m_firstWord << m_secondWord;
    return;
  }
  const WORD version = ReadOwnVersion(ar, kInvalidValueVersion);
  ar >> m_firstWord >> m_secondWord;
  // In the oldest record the text follows the two words and replaces whatever the base record
  // gave.
  if (version == 0x0100) korvane::ReadArchiveString(ar, m_text);
  // No test for a formula or an empty text is made: an invalid value is formula text by
  // definition. A stored "a+" becomes "=a+".
  if (version < kInvalidValueVersion) m_text = "=" + m_text;
}

bool KcInvalidPropValue::GetFormulaText(CString& text) const {
  text = m_text;
  return true;
}

// -------------------------------------------------------------- factories

KcPropertyValue* CreatePropertyValue(int tag) {
  switch (tag) {
    case PropertyInvalid: return new KcInvalidPropValue;
    case PropertyNumber: return new KcNumericPropValue;
    case PropertyText: return new KcStringPropValue;
    case PropertyBoolean: return new KcBooleanPropValue;
    case PropertyPoint: return new KcPointPropValue;
    case PropertyPointList: return new KcVerticesPropValue;
    // The exception leaves the function, so control does not run on into the binary case.
    case 6: KcFileFormatException::Throw(KcFileFormatException::oldVersion);
    case PropertyBinary: return new KcBlobPropValue;
    // The tag read is not remembered: a value read under tag 10 is written back with the tag its
    // GetType gives.
    case PropertyPointSets:
    case 10: return new KcMultiPolyPropValue;
    case PropertyStringList: return new KcStringListPropValue;
    // Null lets each caller choose its answer: the archive reader raises an exception, the other
    // two factories return null.
    default: return nullptr;
  }
}

KcPropertyValue* CreatePropertyValueFromText(const CString& text, int tag) {
  // A type without a class of its own (6 among them) has no constants.
  if (tag == 6) return nullptr;
  std::unique_ptr<KcPropertyValue> value(CreatePropertyValue(tag));
  // Invalid and binary values can be created but inherit the base ParseText, which refuses any
  // text, so these tags give null.
  if (value == nullptr || !value->ParseText(text)) return nullptr;
  return value.release();
}

KcPropertyValue* CreatePropertyValueForFunction(KcFunction* function) {
  if (function == nullptr) return nullptr;
  const int tag = function->GetPropertyType();
  // Tested first because CreatePropertyValue would raise an exception for this tag instead of
  // answering null.
  if (tag == 6) return nullptr;
  std::unique_ptr<KcPropertyValue> value(CreatePropertyValue(tag));
  // SetFunction adopts only when it returns true, so deleting the refused value does not touch the
  // caller's function. Ownership passes only with a non-null result.
  if (value == nullptr || !value->SetFunction(function)) return nullptr;
  return value.release();
}

void WritePropertyValue(CArchive& ar, const KcPropertyValue* value) {
  if (value == nullptr) {
    korvane::WriteArchiveWord(ar, static_cast<WORD>(kNoValueTag));
    return;
  }
  korvane::WriteArchiveWord(ar, static_cast<WORD>(value->GetType()));
  // Storing changes nothing; Serialize serves both directions.
  const_cast<KcPropertyValue*>(value)->Serialize(ar);
}

void ReadPropertyValue(CArchive& ar, KcPropertyValue*& value) {
  const SHORT tag = static_cast<SHORT>(korvane::ReadArchiveWord(ar));
  // The new value is built on the side: if its record raises an exception it is deleted, and the
  // caller's value stays untouched.
  std::unique_ptr<KcPropertyValue> read;
  if (tag != kNoValueTag) {
    read.reset(CreatePropertyValue(tag));
    if (read == nullptr) AfxThrowUserException();
    read->Serialize(ar);
  }
  // The caller's pointer must be null or own its object, never be uninitialised, because it is
  // deleted here.
  delete value;
  value = read.release();
}

// ------------------------------------------------------------- value list

void KcPropertyValueDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;)
    archive.Store("property", static_cast<const KcXMLizer*>(GetNext(position)));
}

void KcPropertyValueDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kValueListVersion);
    korvane::studio::WriteShortCount(ar, GetCount());
    // A null entry is written as the tag -1, so the number of records still equals the count
    // before them.
    for (POSITION position = GetHeadPosition(); position != nullptr;) WritePropertyValue(ar, GetNext(position));
    return;
  }
  korvane::ExpectArchiveVersion(ar, kValueListVersion);
  korvane::studio::AppendReadEntries(ar, korvane::ReadArchiveWord(ar), *this, [](CArchive& in) {
    // Must start as null, since ReadPropertyValue deletes whatever the pointer holds.
    KcPropertyValue* value = nullptr;
    ReadPropertyValue(in, value);
    return value;
  });
}

KcPropertyValueDLP* KcPropertyValueDLP::Clone() const { return CopyOf(*this); }
