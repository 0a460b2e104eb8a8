// kbquery: the studio's queries and its road to the data, headless.
//
//   kbquery record IN [OUT]     reads a query record; prints its fields and a
//                               "param NAME TYPE" line per parameter; OUT
//                               gets the query's current record
//   kbquery list IN [OUT]       the same for a list of queries
//   kbquery analyse FILE        the typed SQL of FILE: "before S", "select
//                               S", "after S", "columns true|false",
//                               "column NAME", "param NAME"
//   kbquery open --dsn D [--stop MS]
//                               connects as the studio does and waits for the
//                               catalogue load: "catalogue CODE TABLES"
//                               (CODE 1 loaded, 2 failed, 7 cancelled); with
//                               --stop the load is stopped after MS ms
//   kbquery fetch --dsn D [--objects N] [--batch B] [--limit L]
//                 [--cancel K@MS]... SELECT
//                               the query Q of N data objects (batches of B
//                               rows when B > 0) on one world connection
//                               (row limit L, default 1000, 0 none); each
//                               object K prints "K load R", "K issue F",
//                               "K batch N", "K final N F", "K error F TEXT",
//                               "K cancelled F" and "K warning TEXT"
//                               (F 1 for the object that started the
//                               fetch); --cancel cancels object K's requests
//                               after MS ms and prints "K cancel threads T"
//   kbquery design --workbook W [--dsn D] SQLFILE [--record OUT]
//                               a new query Q on the workbook W (a ".kwb"
//                               record or a kwbtool fixture; with D, on D's
//                               open database) takes the text as typed SQL,
//                               builds its diagram from it and prints the
//                               SQL the diagram generates; OUT gets the
//                               query record. A text the diagram refuses
//                               exits 1 with the message
//
// record and list also print "box ALIAS TABLE" and "line A.COL OP B.COL"
// lines for the query's diagram.
//
// Exit status: 0 done, 1 refused or failed (the reason on standard error),
// 2 usage. The studio's own output lines go to standard error.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "axl/world/data_bind_obj.h"
#include "axl/world/null_display_mgr.h"
#include "axl/world/query_obj.h"
#include "client/korbench/design/design_axl_context.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "common/dblink/db_conn_open_options.h"
#include "datapak/row.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"
#include "platform/user/modal_responder.h"
#include "workbook/tools/kwbtext/workbook_text.h"
#include "workbook/workbook.h"
#include "workbook/workbook_jov.h"

namespace {

int Usage() {
  std::cerr << "usage: kbquery record IN [OUT]\n"
               "       kbquery list IN [OUT]\n"
               "       kbquery analyse FILE\n"
               "       kbquery open --dsn D [--stop MS]\n"
               "       kbquery design --workbook W [--dsn D] SQLFILE [--record OUT]\n"
               "       kbquery fetch --dsn D [--objects N] [--batch B] [--limit L] [--cancel K@MS]... SELECT\n";
  return 2;
}

int Refuse(const std::string& reason) {
  std::cerr << "kbquery: " << reason << "\n";
  return 1;
}

std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// A text on one line: line breaks written as \n.
std::string OneLine(const CString& text) {
  std::string out;
  for (const char ch : Str(text)) {
    if (ch == '\n')
      out += "\\n";
    else if (ch != '\r')
      out += ch;
  }
  return out;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// Runs the read on the bytes; false (the reason in error) when the record is
// refused.
template <class Read>
bool ReadRecord(const std::string& bytes, Read read, std::string& error) {
  CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
  CArchive archive(&file, CArchive::load);
  try {
    read(archive);
    archive.Close();
    return true;
  } catch (CException* pException) {
    TCHAR szCause[256] = {};
    pException->GetErrorMessage(szCause, 256);
    error = szCause[0] != '\0' ? szCause : "the record is damaged or of an unknown format";
    pException->Delete();
  }
  archive.Abort();
  return false;
}

template <class Write>
bool WriteRecord(const std::string& path, Write write) {
  try {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive archive(&file, CArchive::store);
    write(archive);
    archive.Close();
    file.Close();
    return true;
  } catch (CException* pException) {
    pException->Delete();
    return false;
  }
}

// "box ALIAS TABLE" per box and "line A.COL OP B.COL" per join line.
void PrintDiagram(KcQuery& query) {
  KcQueryDiagramObj* pDiagram = query.GetDiagram();
  if (pDiagram == nullptr) return;
  for (POSITION position = pDiagram->GetBoxes().GetHeadPosition(); position != nullptr;) {
    const KcQueryListBoxInfo* pBox = pDiagram->GetBoxes().GetNext(position);
    std::cout << "box " << Str(pBox->GetAlias()) << " " << Str(pBox->GetTableName()) << "\n";
  }
  for (POSITION position = pDiagram->GetLines().GetHeadPosition(); position != nullptr;) {
    const KcQueryLine* pLine = pDiagram->GetLines().GetNext(position);
    std::cout << "line " << Str(pLine->GetFirstAlias()) << "." << Str(pLine->GetFirstColumn()) << " "
              << Str(pLine->GetOperator()) << " " << Str(pLine->GetSecondAlias()) << "."
              << Str(pLine->GetSecondColumn()) << "\n";
  }
}

void PrintQuery(KcQuery& query) {
  CString strSql;
  query.GetSqlText(strSql);
  char version[16];
  std::snprintf(version, sizeof(version), "0x%03X", query.GetStoredVersion());
  std::cout << "version " << version << "\n";
  std::cout << "name " << Str(query.GetName()) << "\n";
  std::cout << "sql " << OneLine(strSql) << "\n";
  std::cout << "connection " << Str(query.GetConnectionName()) << "\n";
  std::cout << "group " << Str(query.GetQueryGroup()) << "\n";
  std::cout << "sqlmode " << (query.IsSqlMode() ? 1 : 0) << "\n";
  std::cout << "diagram " << (query.HasValidDiagram() ? "valid" : "invalid") << "\n";
  const KcWorkbookQueryInfo& info = query.GetWorkbookInfo();
  std::cout << "workbook " << Str(info.GetWorkbookName()) << "|" << (info.IsStoredInDatabase() ? 1 : 0) << "|"
            << Str(info.GetStorageDataSource()) << "|" << Str(info.GetDataSource()) << "|" << info.GetState()
            << "\n";
  for (POSITION position = query.GetParameters()->GetHeadPosition(); position != nullptr;) {
    const KcQueryParam* pParameter = query.GetParameters()->GetNext(position);
    std::cout << "param " << Str(pParameter->GetName()) << " " << Str(pParameter->GetType()) << "\n";
  }
  PrintDiagram(query);
}

int RunRecord(int argc, char** argv, bool bList) {
  if (argc < 3 || argc > 4) return Usage();
  std::string bytes;
  if (!ReadFile(argv[2], bytes)) return Refuse(std::string("cannot read ") + argv[2]);
  std::string error;
  if (bList) {
    KcQueryDLP queries;
    if (!ReadRecord(bytes, [&](CArchive& ar) { queries.Serialize(ar); }, error)) return Refuse(error);
    std::cout << "queries " << queries.GetCount() << "\n";
    for (POSITION position = queries.GetHeadPosition(); position != nullptr;) PrintQuery(*queries.GetNext(position));
    if (argc == 4 && !WriteRecord(argv[3], [&](CArchive& ar) { queries.Serialize(ar); }))
      return Refuse(std::string("cannot write ") + argv[3]);
    return 0;
  }
  auto* pQuery = new KcQuery;
  const bool bRead = ReadRecord(bytes, [&](CArchive& ar) { pQuery->Serialize(ar); }, error);
  int nResult = 0;
  if (!bRead) {
    nResult = Refuse(error);
  } else {
    PrintQuery(*pQuery);
    if (argc == 4 && !WriteRecord(argv[3], [&](CArchive& ar) { pQuery->Serialize(ar); }))
      nResult = Refuse(std::string("cannot write ") + argv[3]);
  }
  pQuery->Release();
  return nResult;
}

int RunAnalyse(int argc, char** argv) {
  if (argc != 3) return Usage();
  std::string text;
  if (!ReadFile(argv[2], text)) return Refuse(std::string("cannot read ") + argv[2]);
  auto* pQuery = new KcQuery("Q");
  pQuery->SetSql(CString(text.c_str()));
  // Typed by hand: the diagram no longer describes the query.
  pQuery->GetDiagram()->SetValid(false);
  KcStringDLP before;
  KcStringDLP after;
  CString strSelect;
  pQuery->GetStatements(&before, strSelect, &after);
  for (POSITION position = before.GetHeadPosition(); position != nullptr;)
    std::cout << "before " << OneLine(*before.GetNext(position)) << "\n";
  std::cout << "select " << OneLine(strSelect) << "\n";
  for (POSITION position = after.GetHeadPosition(); position != nullptr;)
    std::cout << "after " << OneLine(*after.GetNext(position)) << "\n";
  KcColumnDLP columns;
  std::cout << "columns " << (pQuery->GetColumnNames(&columns, false) ? "true" : "false") << "\n";
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
    std::cout << "column " << OneLine(columns.GetNext(position)->GetEffectiveName()) << "\n";
  for (POSITION position = pQuery->GetParameters()->GetHeadPosition(); position != nullptr;)
    std::cout << "param " << Str(pQuery->GetParameters()->GetNext(position)->GetName()) << "\n";
  for (KcStringDLP* pList : {&before, &after})
    while (!pList->IsEmpty()) delete pList->RemoveHead();
  pQuery->Release();
  return 0;
}

// The studio as a headless process: its application object, main frame and
// resource library.
class KcHeadlessStudio {
 public:
  KcHeadlessStudio() : m_library(LoadLibraryA("korbenchres.dll")) {
    if (m_library != nullptr) AfxSetResourceHandle(m_library);
    m_app.CreateMainFrame();
  }
  ~KcHeadlessStudio() {
    if (m_library != nullptr) FreeLibrary(m_library);
  }
  bool Ready() const { return m_library != nullptr && m_app.GetMainFrame() != nullptr; }
  KcKorbenchApp& App() { return m_app; }

 private:
  HINSTANCE m_library;
  KcKorbenchApp m_app{"kbquery"};
};

struct KcFetchOptions {
  std::string dsn;
  int objects = 1;
  int batch = 0;
  long limit = 1000;
  long stopAfter = -1;
  std::vector<std::pair<int, long>> cancels;  // object, ms
  std::string select;
};

// Opens the data source as the studio's connect does, without prompts.
KcDbms* OpenDataSource(KcKorbenchApp& app, KcDbConnInfoODBC& info, bool bCatalogue, std::string& error) {
  KcDbConnOpenOptionsODBC options(&info);
  options.selectDataSource = false;
  options.promptForLogin = false;
  options.useOwnLoginDialog = false;
  options.callerFlag2 = !bCatalogue;
  options.callerFlag3 = false;
  // A headless connect shows no progress dialog (whose default is Cancel).
  options.canCancelConnect = false;
  CString strError;
  options.errorText = &strError;
  KcDbms* pDbms = app.OpenDbms(&options);
  if (pDbms == nullptr) error = Str(strError);
  return pDbms;
}

int RunOpen(const KcFetchOptions& options) {
  KcHeadlessStudio studio;
  if (!studio.Ready()) return Refuse("the studio resource library korbenchres.dll is missing");
  int nCode = 0;
  KcDbms* pDbms = nullptr;
  studio.App().GetMainFrame()->SetFrameActionListener([&](WPARAM wCode, LPARAM lObject) {
    if (reinterpret_cast<KcDbms*>(lObject) == pDbms) nCode = static_cast<int>(wCode);
  });
  KcDbConnInfoODBC info("World", options.dsn.c_str(), "", "", "");
  std::string error;
  pDbms = OpenDataSource(studio.App(), info, true, error);
  if (pDbms == nullptr) return Refuse("cannot connect to " + options.dsn + ": " + error);
  if (!pDbms->IsLoadingCatalog() && pDbms->GetCatalogWorkbookDirect() == nullptr)
    return Refuse("no catalogue is loaded for " + options.dsn);
  if (options.stopAfter >= 0) {
    PumpStudioMessages([&] { return nCode != 0; }, static_cast<DWORD>(options.stopAfter));
    if (nCode == 0) pDbms->StopCatalogThread(true);
  }
  if (!PumpStudioMessages([&] { return nCode != 0; }, 120000)) return Refuse("the catalogue load did not end");
  const KcWorkbookBase* pWorkbook = pDbms->GetCatalogWorkbookDirect();
  const int nTables = nCode == FrameActionCatalogLoaded && pWorkbook != nullptr
                          ? static_cast<const KcWorkbookCatalog*>(pWorkbook)->GetTableCount()
                          : 0;
  std::cout << "catalogue " << nCode << " " << nTables << std::endl;
  return 0;
}

// Answers every box No (else OK) and keeps its text.
class KcRefusalResponder : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    text = box.text;
    return (box.type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
  }
  std::string text;
};

int RunDesign(int argc, char** argv) {
  std::string workbookPath;
  std::string dsn;
  std::string sqlPath;
  std::string recordPath;
  for (int index = 2; index < argc; ++index) {
    const std::string argument = argv[index];
    if (argument == "--workbook" && index + 1 < argc)
      workbookPath = argv[++index];
    else if (argument == "--dsn" && index + 1 < argc)
      dsn = argv[++index];
    else if (argument == "--record" && index + 1 < argc)
      recordPath = argv[++index];
    else if (sqlPath.empty() && argument.rfind("--", 0) != 0)
      sqlPath = argument;
    else
      return Usage();
  }
  if (workbookPath.empty() || sqlPath.empty()) return Usage();
  std::string error;
  std::unique_ptr<KcWorkbookBase> workbook = korvane::workbook::LoadWorkbookFile(workbookPath, error);
  if (workbook == nullptr) return Refuse("cannot read the workbook " + workbookPath + " " + error);
  std::string sql;
  if (!ReadFile(sqlPath, sql)) return Refuse("cannot read " + sqlPath);
  KcHeadlessStudio studio;
  if (!studio.Ready()) return Refuse("the studio resource library korbenchres.dll is missing");
  KcRefusalResponder responder;
  korvane::ScopedModalResponder scoped(responder);
  auto* pQuery = new KcQuery("Q");
  struct Released {
    KcQuery* pQuery;
    ~Released() {
      pQuery->SetWorkbook(nullptr);
      pQuery->Release();
    }
  } released{pQuery};
  if (!dsn.empty()) {
    KcDbConnInfoODBC info("World", dsn.c_str(), "", "", "");
    KcDbms* pDbms = OpenDataSource(studio.App(), info, false, error);
    if (pDbms == nullptr) return Refuse("cannot connect to " + dsn + ": " + error);
    pQuery->SetDbms(pDbms);
  }
  pQuery->SetWorkbook(workbook.get());
  pQuery->SetSql(sql.c_str());
  KcQueryDiagramObj* pDiagram = pQuery->GetDiagram();
  pDiagram->SetValid(false);
  if (!pDiagram->LoadFromSql()) return Refuse(responder.text.empty() ? "the diagram refused the text" : responder.text);
  pQuery->SetSqlMode(false);
  CString strGenerated;
  if (!pQuery->GetSql(strGenerated)) return Refuse("the diagram gave no SQL");
  std::cout << Str(strGenerated) << std::endl;
  if (!recordPath.empty() && !WriteRecord(recordPath, [&](CArchive& ar) { pQuery->Serialize(ar); }))
    return Refuse("cannot write " + recordPath);
  return 0;
}

std::mutex g_printLock;

// A data object that prints what the host delivers. Deliveries come on the
// fetch and connection threads, even before LoadDataCache returns: a line
// that comes before the object's "load" line waits for it.
class KcPrintingDataObject : public KcDataBindObj {
 public:
  KcPrintingDataObject(int nNumber, int nBatch, KcQueryObj* pQuery)
      : KcDataBindObj(CString("D") + std::to_string(nNumber).c_str(), nullptr, pQuery), m_nNumber(nNumber),
        m_nBatch(nBatch) {}

  int GetNumber() const { return m_nNumber; }
  bool Ended() const { return m_bEnded; }
  void MarkEnded() { m_bEnded = true; }
  // Prints "K load R", then the lines that came before it.
  void PrintLoad(int nRequest) {
    std::lock_guard<std::mutex> lock(g_printLock);
    std::cout << m_nNumber << " load " << nRequest << std::endl;
    m_bLoadPrinted = true;
    for (const std::string& line : m_early) std::cout << m_nNumber << " " << line << std::endl;
    m_early.clear();
  }
  void Print(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_printLock);
    if (m_bLoadPrinted)
      std::cout << m_nNumber << " " << text << std::endl;
    else
      m_early.push_back(text);
  }

  bool WantIncrementalDataUpdates(int* pnRows) override {
    *pnRows = m_nBatch;
    return m_nBatch > 0;
  }
  void OnIssueQuery(const CString& strSql, bool bReport) override {
    Print(std::string("issue ") + (bReport ? "1" : "0"));
    KcDataBindObj::OnIssueQuery(strSql, bReport);
  }
  void OnDataReceived(KcRowDLP* pRows, bool bReport, bool bFinal) override {
    const std::string count = std::to_string(pRows != nullptr ? pRows->GetCount() : 0);
    Print(bFinal ? "final " + count + (bReport ? " 1" : " 0") : "batch " + count);
    if (bFinal) m_bEnded = true;
  }
  void OnQueryError(const CString& strError, bool bReport) override {
    Print(std::string("error ") + (bReport ? "1 " : "0 ") + OneLine(strError));
    m_bEnded = true;
  }
  void OnQueryCanceled(bool bReport) override {
    Print(std::string("cancelled ") + (bReport ? "1" : "0"));
    m_bEnded = true;
  }

 private:
  int m_nNumber;
  int m_nBatch;
  std::atomic<bool> m_bEnded{false};
  bool m_bLoadPrinted = false;  // under g_printLock
  std::vector<std::string> m_early;
};

// The view that shows the objects: the host's request manager, and the
// warnings it shows.
class KcPrintingDisplayMgr : public KcNullDisplayMgr {
 public:
  explicit KcPrintingDisplayMgr(KcDataRequestMgr* pManager) : m_pManager(pManager) {}
  KcDataRequestMgr* GetDataRequestMgr() override { return m_pManager; }
  void OnQueryWarning(KcDataObj* pDataObject, const CString& strText) override {
    static_cast<KcPrintingDataObject*>(pDataObject)->Print("warning " + OneLine(strText));
  }

 private:
  KcDataRequestMgr* m_pManager;
};

int RunFetch(const KcFetchOptions& options) {
  KcHeadlessStudio studio;
  if (!studio.Ready()) return Refuse("the studio resource library korbenchres.dll is missing");
  KcKorbenchApp& app = studio.App();
  KcDbConnInfoODBC info("World", options.dsn.c_str(), "", "", "");
  info.SetLimitRows(options.limit > 0);
  info.SetRowLimit(options.limit > 0 ? static_cast<DWORD>(options.limit) : 0);
  std::string error;
  if (OpenDataSource(app, info, false, error) == nullptr)
    return Refuse("cannot connect to " + options.dsn + ": " + error);
  KcProjectDoc document;
  document.AddConnInfo(info.Clone());
  KcPrintingDisplayMgr display(app.GetDbRequestMgr());
  KcDesignAxlContext context(&document, nullptr, 100.0);
  context.SetDisplayMgr(&display);
  auto* pQuery = new KcQueryObj("Q", "World", nullptr, options.select.c_str(), nullptr, nullptr, nullptr, "", "");
  std::vector<KcPrintingDataObject*> objects;
  for (int nObject = 1; nObject <= options.objects; ++nObject) {
    auto* pObject = new KcPrintingDataObject(nObject, options.batch, pQuery);
    objects.push_back(pObject);
    pObject->InitBinding(&context);
    const int nRequest = app.GetDbRequestMgr()->LoadDataCache(pObject->GetCache(), nullptr);
    pObject->PrintLoad(nRequest);
    if (nRequest < 0) pObject->MarkEnded();
  }
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<bool> cancelled(options.cancels.size(), false);
  auto allEnded = [&] {
    for (KcPrintingDataObject* pObject : objects)
      if (!pObject->Ended()) return false;
    return true;
  };
  const bool bEnded = PumpStudioMessages(
      [&] {
        for (size_t i = 0; i < options.cancels.size(); ++i) {
          if (cancelled[i] || elapsed() < options.cancels[i].second) continue;
          cancelled[i] = true;
          const int nObject = options.cancels[i].first;
          if (nObject < 1 || nObject > static_cast<int>(objects.size())) continue;
          KcPrintingDataObject* pObject = objects[static_cast<size_t>(nObject) - 1];
          app.GetDbRequestMgr()->CancelRequests(pObject->GetCache());
          pObject->Print("cancel threads " + std::to_string(app.GetDbRequestMgr()->GetFetchThreadCount()));
        }
        bool bCancelsDone = true;
        for (const bool bDone : cancelled) bCancelsDone = bCancelsDone && bDone;
        return bCancelsDone && (allEnded() || app.GetDbRequestMgr()->GetFetchThreadCount() == 0);
      },
      120000);
  // Warnings posted meanwhile are shown.
  PumpStudioMessages([] { return false; }, 50);
  for (KcPrintingDataObject* pObject : objects) {
    pObject->DestroyQueryCache();
    pObject->Release();
  }
  pQuery->Release();
  return bEnded ? 0 : Refuse("the fetch did not end");
}

int ParseOptions(int argc, char** argv, bool bFetch, KcFetchOptions& options) {
  for (int index = 2; index < argc; ++index) {
    const std::string argument = argv[index];
    auto number = [&](long& target) {
      if (index + 1 >= argc) return false;
      char* end = nullptr;
      target = std::strtol(argv[++index], &end, 10);
      return *end == '\0';
    };
    long value = 0;
    if (argument == "--dsn" && index + 1 < argc) {
      options.dsn = argv[++index];
    } else if (argument == "--stop" && !bFetch && number(options.stopAfter)) {
    } else if (argument == "--objects" && bFetch && number(value) && value > 0) {
      options.objects = static_cast<int>(value);
    } else if (argument == "--batch" && bFetch && number(value) && value >= 0) {
      options.batch = static_cast<int>(value);
    } else if (argument == "--limit" && bFetch && number(options.limit) && options.limit >= 0) {
    } else if (argument == "--cancel" && bFetch && index + 1 < argc) {
      const std::string cancelAt = argv[++index];
      const size_t at = cancelAt.find('@');
      if (at == std::string::npos) return 2;
      options.cancels.emplace_back(std::atoi(cancelAt.substr(0, at).c_str()),
                                   std::atol(cancelAt.substr(at + 1).c_str()));
    } else if (bFetch && options.select.empty() && argument.rfind("--", 0) != 0) {
      options.select = argument;
    } else {
      return 2;
    }
  }
  if (options.dsn.empty() || (bFetch && options.select.empty())) return 2;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "record") return RunRecord(argc, argv, false);
  if (command == "list") return RunRecord(argc, argv, true);
  if (command == "analyse") return RunAnalyse(argc, argv);
  if (command == "design") return RunDesign(argc, argv);
  if (command == "open" || command == "fetch") {
    KcFetchOptions options;
    if (ParseOptions(argc, argv, command == "fetch", options) != 0) return Usage();
    return command == "open" ? RunOpen(options) : RunFetch(options);
  }
  return Usage();
}
