// KcFactoryParser: the parser site through which the factories that build
// nodes over a query write formulas into them. It knows the project's global
// parameters and the output columns of the bound query; a text becomes a
// property value of the property's type, and a parse error is shown at
// once in a message box (a factory runs in answer to the user). Numbers are
// written and read in the C locale whatever the user's.
//
// Within a bound query's formulas a plain name that is neither one of its
// columns nor a parameter is refused (the box names it) instead of being
// left for the run time to find: the text stays as an invalid value.
//
// Beside it, the property text functions of the property sheet's editors:
// a node property's text, and a text applied only when it differs.
#pragma once

#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/query/column.h"
#include "gpk/props/variable.h"

class KcDrawingNode;
class KcProjectDoc;
class KcProperty;
class KcPropertyBag;
class KcPropertyInfo;
class KcPropertyValue;

class KcFactoryParser : public KcFunctionParserSite {
 public:
  // The document's global parameters and, for a query link with a query,
  // the query's named output columns.
  KcFactoryParser(KcProjectDoc* document, KcDrawingNode* node);
  ~KcFactoryParser() override;
  KcFactoryParser(const KcFactoryParser&) = delete;
  KcFactoryParser& operator=(const KcFactoryParser&) = delete;

  bool GetParseOptions(DWORD& options) override;
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override;
  // A message box with the application's title; nothing for no text.
  void ReportError(const CString& text) override;
  void BeginParse() override {}
  void EndParse() override {}

  // One column per name, the name as qualifier and column.
  void AddColumns(const KcStringDLP& names);
  void AddVariables(const KcVariableDLP& variables);
  // A new value the caller owns: never null (an invalid value keeps text
  // that does not parse).
  KcPropertyValue* ParseText(const CString& text, KeFieldType fieldType, bool control);
  // "=" put before the text when missing; the value becomes the property's
  // main value; true when it is valid.
  bool SetPropertyFormula(KcPropertyBag* node, KcProperty* property, const CString& text);
  bool SetPropertyFormulaById(KcPropertyBag* node, LONG id, const CString& text);
  // As the two above, the text parsed as it stands.
  bool SetPropertyText(KcPropertyBag* node, KcProperty* property, const CString& text);
  bool SetPropertyTextById(KcPropertyBag* node, LONG id, const CString& text);
  // The field type the node describes the property with, or -1.
  int GetPropertyType(KcPropertyBag* node, const KcProperty* property);

  const KcColumnDLP& GetColumns() const { return *m_columns; }

 private:
  bool SetValue(KcPropertyBag* node, KcProperty* property, const CString& text, bool formula);

  KcProjectDoc* m_document;
  KcColumnDLP* m_columns;
  KcVariableDLP* m_variables;
  KcFunctionParser* m_parser;
};

// The text of the property's current value (its source or formula text),
// else of the description's default value; false when the node does not
// describe the property.
bool GetPropertyText(KcPropertyBag* node, LONG id, CString& text);
bool GetPropertyTextByInfo(KcPropertyBag* node, KcPropertyInfo* info, CString& text);

// What applies a typed text to a property (the property sheet's editor:
// parse, undoable edit, update hint).
class KiPropertyTextEditor {
 public:
  virtual ~KiPropertyTextEditor() = default;
  virtual bool ApplyText(KcPropertyInfo* info, const CString& text) = 0;
};

// Nothing when the text equals the current text, case ignored; otherwise
// the editor applies it. False only when the node does not describe the
// property.
bool ApplyPropertyText(KiPropertyTextEditor* editor, KcPropertyBag* node, LONG id, const CString& text);
bool ApplyPropertyTextByInfo(KiPropertyTextEditor* editor, KcPropertyBag* node, KcPropertyInfo* info,
                             const CString& text);
