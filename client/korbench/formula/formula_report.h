// What kvformula prints for a typed value: the value's tag, the kind of its
// tree's root, its value when it is a constant that evaluates, and one line
// per message the parser reported. Names are left unresolved.
#pragma once

#include <ostream>
#include <string>

#include "client/korbench/formula/formula_parser.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/field_types.h"

// A site without a project: every name is valid and unresolved (looked up
// at run time), messages are dropped, the options are the studio's (1024).
// Tools and tests derive from it for what they answer differently.
class KcUnresolvedNamesSite : public KcFunctionParserSite {
 public:
  bool GetParseOptions(DWORD& options) override;
  bool ResolveName(const CString& name, KcResolvedObject& object, KeNameKind& kind) override;
  void ReportError(const CString&) override {}
  void BeginParse() override {}
  void EndParse() override {}
};

namespace korvane::studio {

struct KsFormulaReportOptions {
  KeFieldType fieldType = SFFloat;
  KcDimension::Units units = KcDimension::inches;
  bool allowFormulas = true;
  bool allowQuery = false;
};

// The field type of a kvformula type name (number, integer, color,
// percent, string, boolean, point, vertices, multipoly, stringlist, blob);
// false for another name.
bool FormulaFieldTypeByName(const std::string& name, KeFieldType& type);

// Prints "tag N", "root F", "value V" and "error ID TEXT" lines; false when
// the value is invalid.
bool ReportFormula(const KsFormulaReportOptions& options, const std::string& text, std::ostream& out);

}  // namespace korvane::studio
