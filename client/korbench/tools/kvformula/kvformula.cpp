// kvformula: what the studio makes of a typed property value, headless.
//
//   kvformula [--type T] [--units in|cm] [--no-formulas] [--allow-query] [--] TEXT
//
// T is number (the default), integer, color, percent, string, boolean,
// point, vertices, multipoly, stringlist or blob. Names in formulas are left
// unresolved (looked up at run time). Prints "tag N", "root F", "value V"
// (for a constant that evaluates) and "error ID TEXT" per message; exits 1
// for an invalid value, 2 for bad arguments.
#include <iostream>
#include <string>

#include "axl/functions/function_library.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/formula/formula_report.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"

namespace {

int Usage() {
  std::cerr << "usage: kvformula [--type number|integer|color|percent|string|boolean|point|vertices|"
               "multipoly|stringlist|blob] [--units in|cm] [--no-formulas] [--allow-query] [--] TEXT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  korvane::studio::KsFormulaReportOptions options;
  options.units = KcDimension::GetDefaultUnits();
  std::string text;
  bool haveText = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--" && i + 1 == argc - 1) {
      text = argv[++i];
      haveText = true;
    } else if (argument == "--type" && i + 1 < argc) {
      if (!korvane::studio::FormulaFieldTypeByName(argv[++i], options.fieldType)) return Usage();
    } else if (argument == "--units" && i + 1 < argc) {
      const std::string units = argv[++i];
      if (units == "in") options.units = KcDimension::inches;
      else if (units == "cm") options.units = KcDimension::centimeters;
      else return Usage();
    } else if (argument == "--no-formulas") {
      options.allowFormulas = false;
    } else if (argument == "--allow-query") {
      options.allowQuery = true;
    } else if (!haveText && i == argc - 1) {
      text = argument;
      haveText = true;
    } else {
      return Usage();
    }
  }
  if (!haveText) return Usage();

  HINSTANCE resources = LoadLibraryA("korbenchres.dll");
  if (resources != nullptr) AfxSetResourceHandle(resources);
  KcFunctionLibraryDLP libraries;
  libraries.LoadLibraries();
  KcFunctionLibraryMgr::SetFunctionLibraries(&libraries);
  const bool valid = korvane::studio::ReportFormula(options, text, std::cout);
  return valid ? 0 : 1;
}
