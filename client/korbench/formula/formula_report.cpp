/*
 * Parses one typed text with a fresh parser and prints what came of it. ReportFormula attaches a
 * printing site, adds the standard and colour constants and then parses; the site writes its error
 * lines during that parse, so they come before the tag line. The result depends on the tag alone:
 * a constant that fails to evaluate loses its value line but still counts as success.
 */
#include "client/korbench/formula/formula_report.h"

#include <memory>

#include "axl/functions/function.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/props/property_value.h"

bool KcUnresolvedNamesSite::GetParseOptions(DWORD& options) {
  options = 1024;
  return true;
}

bool KcUnresolvedNamesSite::ResolveName(const CString&, KcResolvedObject&, KeNameKind& kind) {
  // The object is left as the caller passed it, since this kind hands over no reference that would
  // need releasing.
  kind = NameUnresolved;
  return true;
}

namespace formula_report_rules {

// Every message is printed with its id.
class KcPrintingSite : public KcUnresolvedNamesSite {
 public:
  KcPrintingSite(const KcFunctionParser& parser, std::ostream& out) : m_parser(parser), m_out(out) {}
  void ReportError(const CString& text) override {
    // The id holds only while the parser delivers the text, so it is read here and not after the
    // parse.
    m_out << "error " << m_parser.GetReportingId() << " " << text.GetString() << "\n";
  }

 private:
  const KcFunctionParser& m_parser;
  std::ostream& m_out;
};

}  // namespace formula_report_rules

namespace korvane::studio {

bool FormulaFieldTypeByName(const std::string& name, KeFieldType& type) {
  static const struct {
    const char* name;
    KeFieldType type;
  } kTypes[] = {
      {"number", SFFloat},   {"integer", SFInt},      {"color", SFColor},       {"percent", SFPercentage},
      {"string", SFString},  {"boolean", SFBool},     {"point", SFVec2},        {"vertices", MFVec2},
      {"multipoly", MFMultiPoly}, {"stringlist", MFString}, {"blob", SFBlob},
  };
  for (const auto& entry : kTypes) {
    // The comparison is exact, case included: "Number" finds no entry and leaves type as it was.
    if (name == entry.name) {
      type = entry.type;
      return true;
    }
  }
  return false;
}

bool ReportFormula(const KsFormulaReportOptions& options, const std::string& text, std::ostream& out) {
  KcFunctionParser parser;
  // The site keeps a reference to the parser, so the parser is declared first and outlives it.
  formula_report_rules::KcPrintingSite site(parser, out);
  parser.SetSite(&site);
  parser.AddStandardConstants(options.units);
  parser.AddColorConstants();
  std::unique_ptr<KcPropertyValue> value(parser.ParsePropertyValue(
      "Value", CString(text), options.fieldType, options.allowFormulas, options.allowQuery));
  out << "tag " << static_cast<int>(value->GetType()) << "\n";
  const KcFunction* root = value->GetFunction();
  if (root != nullptr) {
    out << "root " << root->szGetFunctionName().GetString() << "\n";
    CString valueText;
    if (root->IsConstant()) {
      KcCalculationContext context;
      context.SetReportErrors(false);
      if (value->GetValueText(&context, valueText) && context.GetErrorCount() == 0)
        out << "value " << valueText.GetString() << "\n";
    }
  }
  return value->GetType() != PropertyInvalid;
}

}  // namespace korvane::studio
