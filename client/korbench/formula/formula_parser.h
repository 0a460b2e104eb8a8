// KcFunctionParser: turns the text a designer types into a property value
// (a constant of the property's type, or a formula behind a leading "="
// held as an Axl expression tree), through a site that resolves names and
// receives the error texts.
//
// Formula text is UTF-8; positions are byte offsets into it. White space is
// ASCII white space and the Unicode spaces. Numbers are read and written in
// the English data locale ("." decimal symbol, "," list separator), whatever
// the user's settings. Names, constants and function names are compared
// without regard to case.
//
// The parser is a precedence-climbing parser over an operand stack it owns.
// Errors never throw: each is reported once to the site, and
// ParsePropertyValue then answers an invalid value that keeps the typed
// text. Text after the top-level expression is an error (17546); nesting of
// groups, prefixes and calls deeper than kMaxNesting, and a tree that its
// record could not carry back (Axl's tree reader stops at
// KcFunction::kMaxTreeDepth levels, and a chain of n operators other than
// number operations is n levels deep) are too deep (17545). Chains are
// built without recursion. A chain of number operations (a sum or product
// of thousands of terms) is walked with a loop by every operation of Axl's
// trees, so it parses at any length; any other chain that passes twice the
// reader's depth is refused while it is parsed, so no tree the parser makes
// is ever too deep to be deleted, written or read.
#pragma once

#include "axl/functions/function.h"
#include "axl/functions/function_visitor.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/property_type.h"
#include "platform/afx/arrays.h"
#include "platform/afx/maps.h"

class KcBftn;
class KcColumn;
class KcBlobFtn;
class KcExecRes;
class KcFunctionInfo;
class KcLftn;
class KcMftn;
class KcNftn;
class KcPftn;
class KcPropertyBag;
class KcPropertyInfo;
class KcPropertyValue;
class KcSftn;
class KcVariable;
class KcVftn;

// The tokens of formula text.
enum KeFormulaToken : int {
  TokenEnd = 0,
  TokenEqual = 1,
  TokenNotEqual = 2,
  TokenGreaterEqual = 3,
  TokenLessEqual = 4,
  TokenLess = 5,
  TokenGreater = 6,
  TokenAnd = 7,
  TokenOr = 8,
  TokenNot = 9,
  TokenListSeparator = 10,
  TokenOpenParen = 11,
  TokenCloseParen = 12,
  TokenOpenBracket = 13,
  TokenCloseBracket = 14,
  TokenOpenBrace = 15,
  TokenCloseBrace = 16,
  TokenNegate = 17,
  TokenPlus = 18,
  TokenMinus = 19,
  TokenMultiply = 20,
  TokenDivide = 21,
  TokenPower = 22,
  TokenDot = 23,
  TokenPercent = 24,
  TokenTrue = 25,
  TokenFalse = 26,
  TokenIdentifier = 27,
  TokenBinaryNumber = 28,
  TokenOctalNumber = 29,
  TokenHexNumber = 30,
  TokenNumber = 31,
  TokenString = 32,
  TokenUnterminatedString = 33,
};

// What a formula name denotes.
enum KeNameKind : int {
  NameItem = 0,
  NameProperty = 1,
  NameColumn = 2,
  NameVariable = 3,
  NameUserFunction = 4,
  NameUnresolved = 5,
};

// The object a resolved name hands over, with one reference that the
// parser releases (ReleaseResolvedObject): the member of the name's kind.
struct KcResolvedObject {
  KcPropertyBag* item = nullptr;
  KcPropertyInfo* property = nullptr;
  KcColumn* column = nullptr;
  KcVariable* variable = nullptr;
  KcExecRes* resource = nullptr;
};

// What the owner of a parser answers: names and the error texts.
class KcFunctionParserSite {
 public:
  virtual ~KcFunctionParserSite() = default;
  // True and the option word (every site of the studio gives 1024).
  virtual bool GetParseOptions(DWORD& options) = 0;
  // The kind of the name and its object; false for an invalid name.
  virtual bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) = 0;
  virtual void ReportError(const CString& text) = 0;
  virtual void BeginParse() = 0;
  virtual void EndParse() = 0;
};

class KcFunctionParser {
 public:
  // The expected arguments of a call: property types, whether the last one
  // repeats, and the result type.
  struct KcFncSignature {
    CArray<KePropertyType, KePropertyType> m_types;
    bool m_repeatLast = false;
    KePropertyType m_result = PropertyInvalid;
  };

  // Groups, prefix operators and calls nest no deeper than this.
  static constexpr int kMaxNesting = 256;
  // A parse whose nesting and operator chains pass this is refused at once.
  static constexpr int kMaxParseDepth = 2 * KcFunction::kMaxTreeDepth;
  // Up to this depth of nesting and chains every tree reads back (each
  // level makes at most three tree levels), so only a deeper parse has its
  // value's record read back to see that it can be.
  static constexpr int kSurelyReadableDepth = (KcFunction::kMaxTreeDepth - 16) / 3;

  KcFunctionParser();
  KcFunctionParser(const KcFunctionParser&) = delete;
  KcFunctionParser& operator=(const KcFunctionParser&) = delete;
  virtual ~KcFunctionParser();

  void SetSite(KcFunctionParserSite* site) { m_site = site; }
  KcFunctionParserSite* GetSite() const { return m_site; }

  // ----------------------------------------------------- constants, names
  // False, changing nothing, when the name is already a constant or a
  // variable name.
  bool AddConstant(const CString& name, const CString& replacement);
  bool AddNumericConstant(const CString& name, LONG value);
  void RemoveConstant(const CString& name);
  void RemoveAllConstants();
  bool IsKnownName(const CString& name) const;
  // NEWLINE, TAB and the length units IN, CM, MM in the user's default
  // units, or in the units given.
  void AddStandardConstants();
  void AddStandardConstants(KcDimension::Units defaultUnits);
  // Every named colour as its colour number.
  void AddColorConstants();
  // The named legal values of an enumerated property; RemoveEnumConstants
  // removes those this call added, and only those.
  void AddEnumConstants(const KcPropertyInfo* info);
  void RemoveEnumConstants();
  bool AddVariableName(const CString& name);
  // Forgets every object name added.
  void RemoveAllVariableNames() { m_variableNames.RemoveAll(); }
  bool IsVariableName(const CString& name) const;

  // ------------------------------------------------------------ parsing
  // Replaces constant names in the text; true when a replacement holding
  // "*" or "/" (a unit factor) was made.
  bool ExpandConstants(CString& text, KeFieldType fieldType) const;
  // The value of the typed text for a property of the field type, owned by
  // the caller: never null (an invalid value keeps text that did not parse).
  KcPropertyValue* ParsePropertyValue(const CString& propertyName, const CString& text,
                                      KeFieldType fieldType, bool allowFormulas, bool allowQuery);
  // The value of formula text without its "=", or null after the report.
  KcPropertyValue* ParseFormula(const CString& text, KePropertyType type, bool allowQuery);
  // The value of a constant's text, or null after the report.
  KcPropertyValue* ParseConstantValue(const CString& text, KePropertyType type);

  // Reports the text framed by 17547 to the site.
  void ReportError(const CString& text);
  // Reports the string framed; nothing when it is missing.
  void ReportErrorId(UINT id);
  // Reports the text of the message framed, or as it stands.
  void ReportFramed(UINT id, const CString& text);
  void ReportPlainError(UINT id, const CString& text);
  // While the site receives a text: the id of its message (0 for a text
  // given by the caller).
  UINT GetReportingId() const { return m_reportingId; }

  // Prepares text that replaces the selection of formula text so that its
  // line breaks become the NEWLINE constant: 0 when it was rewritten, -1
  // when it has no line break, the formula's length when the quotes around
  // the selection do not pair.
  static int MakeMultilineFormulaText(const CString& formula, int selectionStart, int selectionEnd,
                                      CString& inserted);

  // ------------------------------------------------------------- tokens
  // The kind of the token at or behind start (white space skipped): start
  // becomes its first byte and end the byte behind it. In operand position
  // "+" is skipped and "-" before a number joins it.
  static KeFormulaToken NextToken(const CString& text, int& start, int& end, bool operand);

  // --------------------------------------------------------- expressions
  KcFunction* ParseExpression(const CString& text, int& start, int& end, int minPrecedence,
                              KePropertyType wanted);
  KcNftn* ParseNumber(const CString& text, int& start, int& end, int minPrecedence);
  KcSftn* ParseString(const CString& text, int& start, int& end, int minPrecedence);
  KcBftn* ParseBoolean(const CString& text, int& start, int& end, int minPrecedence);
  KcPftn* ParsePoint(const CString& text, int& start, int& end, int minPrecedence);
  KcVftn* ParseVertices(const CString& text, int& start, int& end, int minPrecedence);
  KcBlobFtn* ParseBlob(const CString& text, int& start, int& end, int minPrecedence);
  KcMftn* ParseMultiPoly(const CString& text, int& start, int& end, int minPrecedence);
  KcLftn* ParseStringList(const CString& text, int& start, int& end, int minPrecedence);
  // The typed parse of a property type; null, silently, for a type without
  // one.
  KcFunction* ParseTyped(const CString& text, int& start, int& end, int minPrecedence,
                         KePropertyType type);
  // Reads the arguments of the signature into the list, then the
  // terminator.
  bool ParseArguments(const CString& text, int& start, int& end, const KcFncSignature& signature,
                      KcFunctionDLP& args, KeFormulaToken terminator);
  // A typed lookup (not a variant or blob one) and its name.
  static bool IsLookupFunction(const KcFunction* function, CString* name);
  // A number made of a variant or of a number-to-text conversion: a new
  // tree the caller owns; false for anything else.
  static bool UnwrapNumber(const KcFunction* function, KcNftn*& number);

  // ----------------------------------------------------- names and calls
  KcFunction* ParseName(const CString& text, int& start, int& end, const CString& name,
                        KePropertyType wanted);
  KcFunction* MakeNameReference(const CString& text, int& start, int& end, const CString& name,
                                KeNameKind kind, const KcResolvedObject& object, KePropertyType wanted);
  // The lookup of the name for the property type (-1 a variant lookup), or
  // null for a type without one.
  static KcFunction* CreateLookup(const CString& name, int type);
  static void ReleaseResolvedObject(KeNameKind kind, KcResolvedObject& object);
  KcFunction* ParseUserFunctionCall(const CString& name, KcExecRes* resource, const CString& text,
                                    int& start, int& end, KePropertyType wanted);
  // The catalogue's entry for the name and wanted type, and the signature
  // of its calls.
  static const KcFunctionInfo* FindFunction(const CString& name, int wanted, KcFncSignature& signature);
  // The call of the entry, which takes the arguments over (and frees them
  // when it fails).
  KcFunction* BuildFunctionCall(const KcFunctionInfo* info, KcFunctionDLP& args);

  // --------------------------------------------------------- literals
  bool PushNumber(double value);
  bool PushIntegerLiteral(const CString& digits, int base);
  bool PushDecimalLiteral(const CString& text);
  bool PushStringLiteral(const CString& text, KePropertyType wanted);
  bool PushString(const CString& text);
  bool PushBoolean(bool value);

 private:
  // The operand stack; the parser owns what is on it.
  void Push(KcFunction* function) { m_stack.AddTail(function); }
  KcFunction* Pop() { return m_stack.IsEmpty() ? nullptr : m_stack.RemoveTail(); }
  void ClearStack() { m_stack.DeleteAll(); }

  KcFunction* ConvertTo(KcFunction* function, KePropertyType type);
  KcFunction* ParseBinary(const CString& text, int& start, int& end, KeFormulaToken token,
                          int precedence, KcFunction* left);
  KcFunction* ParseRelational(const CString& text, int& start, int& end, int op, int precedence,
                              KcFunction* left);
  // Whether a variant left operand is compared or added as a string,
  // looking at what follows without consuming it.
  bool VariantIsString(const CString& text, int start, int precedence, bool relational, int op);
  KcFunction* BuildBuiltIn(const KcFunctionInfo* info, KcFunctionDLP& args);
  KcFunction* BuildLibraryCall(const KcFunctionInfo* info, KcFunctionDLP& args);

  KcFunctionParserSite* m_site = nullptr;
  CStringArray m_variableNames;
  CMapStringToString m_constants;
  CStringArray m_enumNames;
  KcFunctionDLP m_stack;
  int m_nesting = 0;
  // The operators of the chains being parsed (one for each that made a
  // node) and the deepest nesting plus chain of this parse.
  int m_chain = 0;
  int m_deepest = 0;
  UINT m_reportingId = 0;
};

// Finds the first function that runs a query (field, fieldvalue and the
// cellset functions) and keeps its text.
class KcQueryExecVisitor : public KcFunctionVisitor {
 public:
  bool VisitFunction(const KcFunction* function) override;
  const CString& GetText() const { return m_text; }

 private:
  CString m_text;
};
