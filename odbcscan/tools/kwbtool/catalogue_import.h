// kwbtool import: a workbook filled from a live data source by the catalogue
// importer, stored and dumped.
#pragma once

namespace korvane::workbook {

// kwbtool import --dsn <name> [--user <u>] [--password <p>]
//                [--items <kinds>] [--owner <pattern>] [--system] <out.kwb>
// kinds, joined by ",": tables, views, keys, types, procs, owners,
// operators, aggregates. Exit status 0 done, 1 failed, 2 usage; an import
// that answers false ends with 1.
int RunCatalogueImport(int argc, char** argv);

}  // namespace korvane::workbook
