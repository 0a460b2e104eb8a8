// kwbtool: workbooks from the command line.
//
//   kwbtool build <fixture.txt> <out.kwb>     a workbook from a text fixture,
//                                             stored and dumped
//   kwbtool dump <file.kwb>                   everything the file holds
//   kwbtool merge <file.kwb> <fixture.txt> <out.kwb>
//                                             the fixture merged into a copy
//                                             of the file, as a refresh does
//   kwbtool infer <fixture.txt> <out.kwb>     the fixture with relations
//                                             inferred from column names
//   kwbtool import --dsn <name> ... <out.kwb> a workbook read from a live
//                                             data source's catalogue
//                                             (catalogue_import.h)
//
// Exit status: 0 done, 1 failed (the reason on standard error), 2 usage.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "datapak/studio_helpers.h"
#include "odbcscan/tools/kwbtool/catalogue_import.h"
#include "workbook/inferred_relations.h"
#include "workbook/tools/kwbtext/workbook_text.h"
#include "workbook/workbook_jov.h"

namespace {

int Usage() {
  std::cerr << "usage: kwbtool build <fixture.txt> <out.kwb>\n"
               "       kwbtool dump <file.kwb>\n"
               "       kwbtool merge <file.kwb> <fixture.txt> <out.kwb>\n"
               "       kwbtool infer <fixture.txt> <out.kwb>\n"
               "       kwbtool import --dsn <name> [options] <out.kwb>\n";
  return 2;
}

// Progress messages of inference and merges go to standard error.
class ConsoleStudio : public KcStudioHelper {
 public:
  void MakeUniqueQueryName(const CString& baseName, CString& name) override { name = baseName; }
  void MakeUniqueQueryName(CString& name) override { name = "Query"; }
  void OutputMessage(const CString& text, int kind) override {
    std::cerr << (kind == 2 ? "error: " : "") << text.GetString() << "\n";
  }
};

std::string Describe(CException* e) {
  char text[512] = {};
  e->GetErrorMessage(text, sizeof text);
  e->Delete();
  return text[0] != '\0' ? text : "the file is damaged or of another kind";
}

bool BuildFromFixture(const std::string& path, KcWorkbook& workbook) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "kwbtool: cannot read " << path << "\n";
    return false;
  }
  std::string error;
  if (!korvane::workbook::ReadWorkbookText(in, workbook, error)) {
    std::cerr << "kwbtool: " << path << ", " << error << "\n";
    return false;
  }
  return true;
}

bool Store(KcWorkbookBase& workbook, const std::string& path) {
  try {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    workbook.SetFileName(path.c_str());
    workbook.Serialize(ar);
    ar.Close();
    file.Close();
    return true;
  } catch (CException* e) {
    std::cerr << "kwbtool: cannot write " << path << ": " << Describe(e) << "\n";
    return false;
  }
}

std::unique_ptr<KcWorkbookBase> Load(const std::string& path) {
  try {
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<KcWorkbookBase> workbook(ReadWorkbookRecord(ar));
    ar.Close();
    file.Close();
    return workbook;
  } catch (CException* e) {
    std::cerr << "kwbtool: cannot read " << path << ": " << Describe(e) << "\n";
    return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "import") return korvane::workbook::RunCatalogueImport(argc, argv);
  ConsoleStudio studio;
  if (command == "build" && argc == 4) {
    KcWorkbook workbook;
    if (!BuildFromFixture(argv[2], workbook) || !Store(workbook, argv[3])) return 1;
    korvane::workbook::DumpWorkbook(workbook, std::cout);
    return 0;
  }
  if (command == "dump" && argc == 3) {
    std::unique_ptr<KcWorkbookBase> workbook = Load(argv[2]);
    if (!workbook) return 1;
    korvane::workbook::DumpWorkbook(static_cast<KcWorkbookCatalog&>(*workbook), std::cout);
    return 0;
  }
  if (command == "merge" && argc == 5) {
    std::unique_ptr<KcWorkbookBase> existing = Load(argv[2]);
    if (!existing) return 1;
    if (existing->GetType() != WORKBOOK_ODBC) {
      std::cerr << "kwbtool: " << argv[2] << " is a host-query workbook\n";
      return 1;
    }
    std::unique_ptr<KcWorkbookBase> copy(existing->Clone());
    auto incoming = std::make_unique<KcWorkbook>();
    if (!copy || !BuildFromFixture(argv[3], *incoming)) return 1;
    static_cast<KcWorkbook&>(*copy).Merge(incoming.get(), &studio);
    return Store(*copy, argv[4]) ? 0 : 1;
  }
  if (command == "infer" && argc == 4) {
    KcWorkbook workbook;
    if (!BuildFromFixture(argv[2], workbook)) return 1;
    if (!CreateAllInferredRelations(workbook.GetTableList(), false, &studio))
      std::cerr << "kwbtool: no relation could be inferred\n";
    return Store(workbook, argv[3]) ? 0 : 1;
  }
  return Usage();
}
