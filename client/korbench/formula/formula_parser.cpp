// The parser object: its constants and names, the constant expansion pass,
// the entry points and the reports.
#include "client/korbench/formula/formula_parser.h"

#include <memory>

#include "axl/functions/string_list_functions.h"
#include "axl/functions/variant_data_functions.h"
#include "client/korbench/formula/formula_text.h"
#include "client/korbench/props/property_value.h"
#include "datapak/data_locale.h"
#include "gpk/objects/color.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/enum_value.h"
#include "gpk/props/float_field.h"
#include "gpk/props/property_info.h"
#include "resources/korbenchres/resource.h"

namespace formula_parser_rules {

// Unit factors are written with at most six significant digits.
CString FormatFactor(double factor) { return KcDataLocale::GetEnglishDataLocale()->FormatDouble(factor); }

// A factor of 1 gives an empty replacement. With inches as the default unit, "5 IN" becomes "5 ",
// which has no division and so stays a plain constant.
CString UnitReplacement(double factor) { return factor == 1.0 ? CString() : "/" + FormatFactor(factor); }

// Constants and variable names are stored and looked up through this function, which makes them
// case-insensitive. A key stored without it would not be found unless it was already in upper
// case.
CString Upper(const CString& name) {
  CString key = name;
  key.MakeUpper();
  return key;
}

// Counts both quote characters alike in the half-open range from..to; an end beyond the text is
// cut off at its length.
int CountQuotes(const CString& text, int from, int to) {
  int count = 0;
  for (int i = from; i < to && i < text.GetLength(); ++i)
    if (text[i] == '"' || text[i] == '\'') ++count;
  return count;
}

}  // namespace formula_parser_rules

using namespace formula_parser_rules;
using korvane::studio::formula::FormatWithText;

KcFunctionParser::KcFunctionParser() = default;

KcFunctionParser::~KcFunctionParser() {
  RemoveAllConstants();
  ClearStack();
}

// The first definition of a name wins: a name already in use as a constant or variable is refused
// and keeps its meaning, so the order of the Add calls matters.
bool KcFunctionParser::AddConstant(const CString& name, const CString& replacement) {
  if (IsKnownName(name)) return false;
  m_constants.SetAt(Upper(name), replacement);
  return true;
}

bool KcFunctionParser::AddNumericConstant(const CString& name, LONG value) {
  CString text;
  text.Format("%ld", static_cast<long>(value));
  return AddConstant(name, text);
}

void KcFunctionParser::RemoveConstant(const CString& name) { m_constants.RemoveKey(Upper(name)); }

// Variable names are not removed, so they go on blocking constants of the same name.
void KcFunctionParser::RemoveAllConstants() {
  m_constants.RemoveAll();
  m_enumNames.RemoveAll();
}

bool KcFunctionParser::IsKnownName(const CString& name) const {
  CString replacement;
  return m_constants.Lookup(Upper(name), replacement) || IsVariableName(name);
}

void KcFunctionParser::AddStandardConstants() { AddStandardConstants(KcDimension::GetDefaultUnits()); }

void KcFunctionParser::AddStandardConstants(KcDimension::Units defaultUnits) {
  AddConstant("NEWLINE", "\"\r\n\"");
  AddConstant("TAB", "\"\t\"");
  // A length with a unit is divided into the default unit: u is one default
  // unit in inches.
  const double u = defaultUnits == KcDimension::centimeters ? 1.0 / 2.54 : 1.0;
  // With inches as the default unit, u is 1 and the replacements are nothing for IN, "/2.54" for
  // CM and "/25.4" for MM. With centimeters, u is about 0.3937, so IN becomes "/0.393701" and MM
  // comes to a division by 10.
  AddConstant("IN", UnitReplacement(u));
  AddConstant("CM", UnitReplacement(u * 2.54));
  AddConstant("MM", UnitReplacement(u * 25.4));
}

void KcFunctionParser::AddColorConstants() {
  const KcColorDLP* colors = KcColor::GetColorList();
  if (colors == nullptr) return;
  for (POSITION position = colors->GetHeadPosition(); position != nullptr;) {
    const KcColor* color = colors->GetNext(position);
    if (color != nullptr) AddNumericConstant(color->GetColorName(), static_cast<LONG>(color->GetColorValue()));
  }
}

// Adds the legal values of an enum property as numeric constants; a null info or a property whose
// default value is no enum field adds nothing. RemoveEnumConstants should run before the next
// property's names are added. Otherwise a name both enums share keeps the number of the first,
// since AddConstant refuses the second.
void KcFunctionParser::AddEnumConstants(const KcPropertyInfo* info) {
  const auto* field = info != nullptr ? dynamic_cast<const KcSFEnum*>(info->GetDefaultValue()) : nullptr;
  const KcEnumValueDLP* values = field != nullptr ? field->GetLegalValues() : nullptr;
  if (values == nullptr) return;
  for (POSITION position = values->GetHeadPosition(); position != nullptr;) {
    const KcEnumValue* value = values->GetNext(position);
    CString name;
    if (value == nullptr || !value->GetName(name) || name.IsEmpty()) continue;
    // Only a name added here is removed again: a colour or variable of the
    // same name keeps its meaning.
    if (AddNumericConstant(name, value->GetValue())) m_enumNames.Add(name);
  }
}

void KcFunctionParser::RemoveEnumConstants() {
  for (INT_PTR i = m_enumNames.GetSize() - 1; i >= 0; --i) RemoveConstant(m_enumNames[i]);
  m_enumNames.RemoveAll();
}

// Works against AddConstant in both directions: a variable can't take the name of a constant
// either. Variable names have no replacement, so ExpandConstants leaves them in the text.
bool KcFunctionParser::AddVariableName(const CString& name) {
  if (IsKnownName(name)) return false;
  m_variableNames.Add(Upper(name));
  return true;
}

bool KcFunctionParser::IsVariableName(const CString& name) const {
  const CString key = Upper(name);
  for (INT_PTR i = 0; i < m_variableNames.GetSize(); ++i)
    if (m_variableNames[i] == key) return true;
  return false;
}

// Replaces constant names in the text in place and returns whether a replacement brought in a
// multiplication or division, which means the text now has to be parsed as a formula.
bool KcFunctionParser::ExpandConstants(CString& text, KeFieldType fieldType) const {
  bool factor = false;
  int start = 0;
  int end = 0;
  for (;;) {
    const KeFormulaToken token = NextToken(text, start, end, true);
    if (token == TokenEnd) break;
    if (token != TokenIdentifier) {
      start = end;
      continue;
    }
    const bool color = fieldType == SFColor;
    // For a colour the whole trimmed text is the key, not the single token, so "Red" can match
    // while "Red + 1" can't.
    CString key = color ? text : text.Mid(start, end - start);
    if (color) key.Trim();
    CString replacement;
    if (!m_constants.Lookup(Upper(key), replacement)) {
      start = end;
      continue;
    }
    if (replacement.Find('*') >= 0 || replacement.Find('/') >= 0) factor = true;
    if (color) {
      // A colour name typed alone becomes its number; names inside a
      // longer colour formula are left alone.
      text = replacement;
      return false;
    }
    text = text.Left(start) + replacement + text.Mid(end);
    // Scanning goes on behind the inserted text, so a replacement is never expanded again. In "5
    // CM" the name starts at 2, the text becomes "5 /2.54" and start moves to 7.
    start += replacement.GetLength();
  }
  return factor;
}

// Always returns a value that the caller owns: text that can't be parsed comes back as a
// KcInvalidPropValue holding the text as typed. There is no return between BeginParse and
// EndParse, which keeps the two calls paired for the site.
KcPropertyValue* KcFunctionParser::ParsePropertyValue(const CString& propertyName, const CString& text,
                                                      KeFieldType fieldType, bool allowFormulas,
                                                      bool allowQuery) {
  if (m_site != nullptr) m_site->BeginParse();
  CString copy = text;
  const int first = korvane::studio::formula::SkipSpace(text, 0);
  bool formula = first < text.GetLength() && text[first] == '=';
  if (formula) copy = text.Mid(korvane::studio::formula::SkipSpace(text, first + 1));
  const KePropertyType type = FieldTypeToPropertyType(fieldType);

  // A colour formula keeps its names for the site: only a colour typed as a
  // constant is expanded.
  const bool expand = formula ? fieldType != SFColor : type != PropertyText && type != PropertyStringList;
  // The expansion has to stand before the test of formula, because it also edits the text of real
  // formulas. A constant that gained a unit factor goes on as a formula: "5 CM" is parsed as "5
  // /2.54". A point such as "(1 CM, 2 CM)" becomes "pt(1 /2.54, 2 /2.54)". Plain text and string
  // lists are not expanded, so a word like "in" stays a word.
  if (expand && ExpandConstants(copy, fieldType) && !formula) {
    formula = true;
    if (type == PropertyPoint) copy = "pt" + copy;
  }

  std::unique_ptr<KcPropertyValue> value;
  if (!formula) {
    if (fieldType == SFPercentage) {
      CString trimmed = copy;
      trimmed.Trim();
      const char* stop = nullptr;
      double number = 0.0;
      // A percentage typed as a bare number gets its sign here: "50" becomes "50%". The number
      // must reach to the end of the text, so "50%" does not get a second one.
      if (!trimmed.IsEmpty() &&
          KcDataLocale::GetEnglishDataLocale()->ParseDouble(trimmed.GetString(), &stop, &number) &&
          (stop == nullptr || *stop == '\0'))
        copy += "%";
    }
    value.reset(ParseConstantValue(copy, type));
  } else if (!allowFormulas) {
    // Also reached by a constant that a unit factor has just turned into a formula, not only by
    // text typed with an equals sign.
    const CString message = FormatWithText(IDS_FORMULA_MUST_BE_CONSTANT, propertyName);
    ReportPlainError(IDS_FORMULA_MUST_BE_CONSTANT, message);
  } else {
    value.reset(ParseFormula(copy, type, allowQuery));
  }
  // The value keeps the text as typed, with its equals sign and constant names, not the expanded
  // copy that was parsed.
  if (value == nullptr) value = std::make_unique<KcInvalidPropValue>(text);
  else value->SetText(text);
  if (m_site != nullptr) m_site->EndParse();
  return value.release();
}

namespace {

// Whether the value's record reads back: the tree reader refuses a tree
// deeper than KcFunction::kMaxTreeDepth.
bool FormulaValueReadsBack(const KcPropertyValue* value) {
  CMemFile file;
  try {
    CArchive out(&file, CArchive::store);
    WritePropertyValue(out, value);
    // Close flushes the archive's buffer into the memory file; without it the reading below could
    // meet a record that is cut short.
    out.Close();
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    KcPropertyValue* copy = nullptr;
    ReadPropertyValue(in, copy);
    delete copy;
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

}  // namespace

// Parses the text behind the equals sign and returns a value the caller owns, or null. The exits
// before the operand stack is known to be empty clear it, because operands left over would make
// the next formula fail the check below.
KcPropertyValue* KcFunctionParser::ParseFormula(const CString& text, KePropertyType type, bool allowQuery) {
  int start = 0;
  int end = 0;
  m_nesting = 0;
  m_chain = 0;
  m_deepest = 0;
  std::unique_ptr<KcFunction> tree(ParseTyped(text, start, end, 2, type));
  if (tree == nullptr) {
    ClearStack();
    return nullptr;
  }
  // Operands left on the stack, or text behind the expression (an
  // unmatched closing bracket, a list separator), make the formula invalid.
  int restStart = start;
  int restEnd = start;
  if (!m_stack.IsEmpty() || NextToken(text, restStart, restEnd, false) != TokenEnd) {
    ClearStack();
    CString message;
    message.LoadString(IDS_FORMULA_NOT_VALID);
    ReportPlainError(IDS_FORMULA_NOT_VALID, message);
    return nullptr;
  }
  if (!allowQuery) {
    KcQueryExecVisitor visitor;
    tree->Traverse(&visitor);
    // An empty text means that no query function was found; the visitor makes sure that its text
    // is not empty after a match.
    if (!visitor.GetText().IsEmpty()) {
      const CString message = FormatWithText(IDS_FORMULA_QUERY_FUNCTION, visitor.GetText());
      ReportPlainError(IDS_FORMULA_QUERY_FUNCTION, message);
      return nullptr;
    }
  }
  std::unique_ptr<KcPropertyValue> value(CreatePropertyValueForFunction(tree.get()));
  if (value == nullptr) return nullptr;
  // The value takes over the tree only once it exists. If creating it failed, the tree is still
  // held by its own pointer and is freed on return.
  tree.release();
  // The depth is compared first, so only formulas nested beyond kSurelyReadableDepth pay for being
  // written and read back.
  if (m_deepest > kSurelyReadableDepth && !FormulaValueReadsBack(value.get())) {
    ReportErrorId(IDS_FORMULA_TOO_DEEP);
    return nullptr;
  }
  return value.release();
}

// Reads text that is not a formula, with numbers in the English format. A property type without a
// case here gives the same error as text that can't be read.
KcPropertyValue* KcFunctionParser::ParseConstantValue(const CString& text, KePropertyType type) {
  std::unique_ptr<KcPropertyValue> value;
  switch (type) {
    case PropertyNumber: {
      double number = 0.0;
      if (KcSFFloat::StringToFloat(text, &number, KcDataLocale::GetEnglishDataLocale()))
        value = std::make_unique<KcNumericPropValue>(number);
      break;
    }
    case PropertyText: case PropertyBoolean: case PropertyPoint: case PropertyPointList:
    case PropertyPointSets: case PropertyStringList:
      value.reset(CreatePropertyValueFromText(text, type));
      break;
    default:
      break;
  }
  if (value == nullptr) {
    CString message;
    message.LoadString(IDS_FORMULA_NOT_VALID);
    ReportPlainError(IDS_FORMULA_NOT_VALID, message);
  }
  return value.release();
}

void KcFunctionParser::ReportError(const CString& text) {
  if (m_site == nullptr) return;
  const CString framed = FormatWithText(IDS_FORMULA_ERROR_FRAME, text);
  m_site->ReportError(framed);
}

void KcFunctionParser::ReportErrorId(UINT id) {
  CString text;
  // Nothing is reported if the string can't be loaded, so the site never gets an empty frame.
  if (m_site != nullptr && text.LoadString(id)) ReportFramed(id, text);
}

void KcFunctionParser::ReportFramed(UINT id, const CString& text) {
  m_reportingId = id;
  ReportError(text);
  m_reportingId = 0;
}

// Passes the text on without the frame that ReportError adds. As in ReportFramed, m_reportingId
// holds the message id only while the site is being called and is 0 again afterwards.
void KcFunctionParser::ReportPlainError(UINT id, const CString& text) {
  if (m_site == nullptr) return;
  m_reportingId = id;
  m_site->ReportError(text);
  m_reportingId = 0;
}

// Rewrites pasted text with line breaks as string literals joined by NewLine. Returns -1 if there
// is no line break and the formula's length if the selection starts inside a string but ends
// outside one, or the reverse; both leave the inserted text as it was. Returns 0 when it has been
// rewritten.
int KcFunctionParser::MakeMultilineFormulaText(const CString& formula, int selectionStart, int selectionEnd,
                                               CString& inserted) {
  if (inserted.Find('\r') < 0 && inserted.Find('\n') < 0) return -1;
  int before = CountQuotes(formula, 0, selectionStart);
  const int after = CountQuotes(formula, selectionEnd, formula.GetLength());
  if ((before % 2) != (after % 2)) return formula.GetLength();
  CString result;
  CString rest = inserted;
  for (;;) {
    int lineBreak = rest.FindOneOf("\r\n");
    if (lineBreak < 0) break;
    const CString line = rest.Left(lineBreak);
    // An odd number of quotes before the caret means that it stands inside a string. Only the
    // first line can find it open: closing that string makes the count even, and later lines get
    // quotes of their own.
    const bool open = before % 2 != 0;
    if (!result.IsEmpty()) result += " + ";
    if (line.IsEmpty()) {
      if (!open) {
        result += "NewLine";
      } else {
        result += "\" + NewLine";
        ++before;
      }
    } else if (!open) {
      result += "\"" + line + "\" + NewLine";
    } else {
      result += line + "\" + NewLine";
      ++before;
    }
    // CR LF is one break.
    int breakLength = 1;
    if (rest[lineBreak] == '\r' && lineBreak + 1 < rest.GetLength() && rest[lineBreak + 1] == '\n') breakLength = 2;
    rest = rest.Mid(lineBreak + breakLength);
  }
  if (!rest.IsEmpty()) {
    // The last line is closed only outside a string; inside one, the quote already behind the
    // caret closes it. Pasting a, a break and b between x and y of "xy" gives "xa" + NewLine +
    // "by".
    result += " + \"" + rest;
    if (after % 2 == 0) result += "\"";
  } else if (after % 2 != 0) {
    // The text ended with a break, so a new string is opened for the rest of the old one behind
    // the caret.
    result += " + \"";
  }
  inserted = result;
  return 0;
}

bool KcQueryExecVisitor::VisitFunction(const KcFunction* function) {
  if (dynamic_cast<const KcLftnField*>(function) != nullptr ||
      dynamic_cast<const KcXftnData*>(function) != nullptr ||
      dynamic_cast<const KcLftnCellsetAxisDataList*>(function) != nullptr ||
      dynamic_cast<const KcLftnCellsetDataList*>(function) != nullptr) {
    // Falls back to the function's name when it can't be written as text, since ParseFormula takes
    // an empty text to mean that no query function is present.
    if (!function->Write(m_text) || m_text.IsEmpty()) m_text = function->szGetFunctionName();
    return false;
  }
  return true;
}
