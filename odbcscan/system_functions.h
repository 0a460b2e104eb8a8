// The fixed system-function tables the importer offers for DBMSs whose
// catalogues list no built-in functions: Calvera's universal and dynamic
// servers, Oracle, Ambra, Microsoft SQL Server, Access and Rookwell. Each
// row is one overload (function name, syntax text, result type name);
// consecutive rows whose names are equal without regard to case are the
// overloads of one function.
#pragma once

#include <span>

namespace korvane::odbcscan {

struct SystemFunctionRow {
  const char* name;
  const char* syntax;
  const char* result;
};

struct SystemFunctionTable {
  std::span<const SystemFunctionRow> rows;
  // The item count the progress notification announces; the Calvera
  // universal server's table announces two more than it holds.
  unsigned long announced;
};

enum class KeSystemFunctions { CUS, CDS, ORACLE, AMBRA, MSSQL, ACCESS, ROOKWELL };

SystemFunctionTable GetSystemFunctionTable(KeSystemFunctions which);

}  // namespace korvane::odbcscan
