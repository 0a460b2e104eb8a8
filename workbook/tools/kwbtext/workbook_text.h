// The text forms of a workbook that kwbtool reads and prints.
//
// The fixture form builds a workbook as an import would, one directive a
// line (blank lines and "#" comments skipped, fields split at blanks, "-"
// for an empty field):
//
//   datasource <name>          user <name>        password <text>
//   dbms <type name or code>   description <rest of line>
//   type <code> <name> <generic code> <group code> [ext=<name>] [base=<name>]
//   field <row type> <field name> <code> <type name> <generic> <group>
//   table <owner> <name> [view|synonym] [alias=<alias>]
//   column <name> <type name> [pk] [alias=<alias>]      (of the last table)
//   key <fk type> <owner> <table> <col,col> <owner> <table> <col,col>
//   aggregate <sql> <display>        operator <sql> <display>
//   function boolean|general <owner> <name> <signature> <return type>
//   procedure <owner> <name>
//
// A column's type is a copy of the named workbook type; primary-key columns
// also enter their table's primary-key list, as the importer fills it.
// The dump is a stable listing of everything a workbook holds, the
// expanded child columns included; the password shows only as set or not.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "workbook/workbook.h"

namespace korvane::workbook {

// A DBMS type by its name ("SQLITE", case ignored) or its code.
bool ParseDbmsType(const std::string& text, KeDBMSType& type);
// Fills the workbook; false with the line's number and the reason in error.
bool ReadWorkbookText(std::istream& in, KcWorkbook& workbook, std::string& error);
void DumpWorkbook(KcWorkbookCatalog& workbook, std::ostream& out);
// A workbook from a ".kwb" record, or else from a fixture as above; null with
// the reason in error when the file cannot be read or is refused.
std::unique_ptr<KcWorkbookBase> LoadWorkbookFile(const std::string& path, std::string& error);

}  // namespace korvane::workbook
