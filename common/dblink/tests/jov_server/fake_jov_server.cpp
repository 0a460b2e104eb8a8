// The scripted Jov automation server of the tests, an in-process server
// registered as "JovWin.Interface" and "TessaroTransvo.Interface". Each new
// object reads the script that KORVANE_FAKE_JOV_SCRIPT names and appends one
// line per call to the file KORVANE_FAKE_JOV_LOG names ("Connect DSN USER",
// "GetQueryId SQL", "Commit" ...). Script lines, fields split at "|":
//
//   login DSN|USER|PASSWORD       a login that Connect accepts
//   connectexception SRC|TEXT     Connect raises an automation error
//   silentlogin                   a refused Connect leaves no error text
//   table OWNER|NAME              a catalogue table
//   query OWNER|NAME|SUBTYPE|SQL  a catalogue query
//   datasource NAME               a data source the server lists
//   datasourcesfail               GetDataSources answers 1 (a failure)
//   refuse SQL|TEXT               GetQueryId of that exact text fails
//                                 with the error text
//   listerror MASK|TEXT           GetJovObjectList of that mask fails
//                                 with the error text
//   select SQL                    the result of that exact text; then:
//     column NAME|CODE|LENGTH     a column and its type code
//     row V|V|...                 a row: null, vnull, i2:N, i4:N, r4:X,
//                                 r8:X, date:X (days), s:TEXT, or a text
//     typecount N                 GetColumnDataTypes answers N elements
//     rowwidth N                  FetchNextRow answers N elements
//     fail OPERATION [N]          the Nth call (default the first) of
//                                 Open, Prepare, GetColumnCount,
//                                 GetColumnDataTypes, GetColumnLengths,
//                                 GetColumnHeader, FetchNextRow or
//                                 GetColumnValue fails
//
// Dispatch id 200 (ProgId) answers the program id the object was made as.
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/dblink/tests/jov_server/fake_jov_server_ids.h"
#include "platform/ole/com.h"
#include "platform/ole/tests/server/static_class_factory.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/registration.h"

namespace {

using korvane::ole::BstrFromUtf8;
using korvane::ole::DispatchCall;
using korvane::ole::DispatchError;
using korvane::ole::DispatchMember;
using korvane::ole::DispatchTable;

// Counts the live server objects. Together with the lock count it decides whether the library may
// be unloaded.
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

// Returns at least one field, even for an empty text, so callers may read the first field
// unchecked. A bar at the end adds an empty field: "A|B|" gives "A", "B" and "".
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

// The length is a LONG because its address is passed straight to SafeArrayPutElement for a VT_I4
// array.
struct Column {
  std::string name;
  short code = 452;
  LONG length = 0;
};

struct Result {
  std::string sql;
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;
  // Minus one means as many elements as there are columns, here and for the row width. Zero is a
  // real count and gives an empty array.
  long typeCount = -1;
  long rowWidth = -1;
  std::map<std::string, int> failAt;  // operation: the call that fails
};

struct CatalogueObject {
  std::string owner, name, subtype, sql;
  // The bit that GetJovObjectList tests: 256 for a table and 2048 for a query.
  short mask = 0;
  // The lookup key of GetJovObjectInfo and GetQueryText. It is never quoted, and with duplicates
  // the first object in the script is found.
  std::string FullName() const { return owner + "." + name; }
};

// Everything one server object knows, filled once by its constructor. Lines such as column, row
// and fail belong to the latest select above them, so their order in the script matters.
struct Script {
  std::vector<std::vector<std::string>> logins;
  std::string exceptionSource, exceptionText;
  bool connectThrows = false;
  bool silentLogin = false;
  std::vector<CatalogueObject> objects;
  std::vector<Result> results;
  std::vector<std::string> dataSources;
  bool dataSourcesFail = false;
  std::map<std::string, std::string> refusals;     // SQL: error text
  std::map<short, std::string> listErrors;         // mask: error text

  void Read(const char* path) {
    // A missing variable gives a null path, which a stream must not be handed. The empty name just
    // fails to open and leaves the script empty.
    std::ifstream in(path != nullptr ? path : "");
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Only the first blank separates the keyword, so the rest of the line keeps its blanks.
      const size_t blank = line.find(' ');
      const std::string word = line.substr(0, blank);
      const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
      const std::vector<std::string> f = Split(rest);
      if (word == "login") {
        // The field count is not checked here; Connect skips a login with fewer than three fields.
        logins.push_back(f);
      } else if (word == "connectexception") {
        connectThrows = true;
        exceptionSource = f[0];
        exceptionText = f.size() > 1 ? f[1] : "";
      } else if (word == "silentlogin") {
        silentLogin = true;
      } else if (word == "table" && f.size() >= 2) {
        objects.push_back({f[0], f[1], "TABLE", "", 256});
      } else if (word == "query" && f.size() >= 4) {
        // The SQL is the fourth field, so it ends at the next bar if it contains one.
        objects.push_back({f[0], f[1], f[2], f[3], 2048});
      } else if (word == "datasource") {
        dataSources.push_back(rest);
      } else if (word == "datasourcesfail") {
        dataSourcesFail = true;
      } else if (word == "refuse" && f.size() >= 2) {
        refusals[f[0]] = f[1];
      } else if (word == "listerror" && f.size() >= 2) {
        listErrors[static_cast<short>(std::atoi(f[0].c_str()))] = f[1];
      } else if (word == "select") {
        // Takes the undivided rest of the line, so the text of a select may contain bars.
        results.push_back(Result{rest, {}, {}, -1, -1, {}});
      } else if (results.empty()) {
        // Without a select so far there is no result to attach the line to, and back() on an empty
        // vector would be undefined.
        continue;
      } else if (word == "column" && f.size() >= 3) {
        results.back().columns.push_back({f[0], static_cast<short>(std::atoi(f[1].c_str())), std::atoi(f[2].c_str())});
      } else if (word == "row") {
        // The number of values is not compared with the columns; FetchNextRow pads or cuts the row
        // when it is read.
        results.back().rows.push_back(f);
      } else if (word == "typecount") {
        results.back().typeCount = std::atol(rest.c_str());
      } else if (word == "rowwidth") {
        results.back().rowWidth = std::atol(rest.c_str());
      } else if (word == "fail") {
        std::istringstream words(rest);
        std::string operation;
        int nth = 1;
        // Without a number the stream is already at its end and nth keeps its 1.
        words >> operation >> nth;
        // One entry per operation: a second fail line for the same operation replaces the first.
        results.back().failAt[operation] = nth;
      }
    }
  }
};

// A script value as a variant.
void ScriptValue(const std::string& text, VARIANT& out) {
  // Overwrites whatever the variant held without freeing it, so callers must clear a used variant
  // first.
  VariantInit(&out);
  const size_t colon = text.find(':');
  const std::string kind = colon == std::string::npos ? "" : text.substr(0, colon);
  const std::string value = colon == std::string::npos ? text : text.substr(colon + 1);
  // Leaves VT_EMPTY, which is a different value from the VT_NULL of "vnull".
  if (text == "null") return;
  if (text == "vnull") {
    out.vt = VT_NULL;
  } else if (kind == "i2") {
    out.vt = VT_I2;
    out.iVal = static_cast<SHORT>(std::atoi(value.c_str()));
  } else if (kind == "i4") {
    out.vt = VT_I4;
    out.lVal = std::atoi(value.c_str());
  } else if (kind == "r4") {
    out.vt = VT_R4;
    out.fltVal = std::strtof(value.c_str(), nullptr);
  } else if (kind == "r8") {
    out.vt = VT_R8;
    out.dblVal = std::strtod(value.c_str(), nullptr);
  } else if (kind == "date") {
    out.vt = VT_DATE;
    out.date = std::strtod(value.c_str(), nullptr);
  } else {
    out.vt = VT_BSTR;
    // An unknown prefix is part of the text, so "12:30" stays whole. With "s:" just the first
    // colon counts: "s:i2:5" is the text "i2:5", and "s:null" is the word null. The variant owns
    // the new string.
    out.bstrVal = BstrFromUtf8(kind == "s" ? value : text);
  }
}

// One automation object with its own script, login state, last error and queries. TableDispatch
// looks up a dispatch id in Table and calls the matching method; it is a friend because Table is
// private. The methods follow one convention: 0 is success, and 1 is a failure that in most cases
// leaves a text for GetLastErrorString.
class FakeJovServer final : public korvane::ole::TableDispatch<FakeJovServer> {
  friend class korvane::ole::TableDispatch<FakeJovServer>;

 public:
  explicit FakeJovServer(const char* progId) : m_progId(progId) {
    ++g_objects;
    // The script is a snapshot: changing the file later affects new objects but not this one.
    m_script.Read(std::getenv(kFakeJovScriptVariable));
    Log(std::string("created ") + progId);
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    // The object offers no custom interface, so clients have to call it through IDispatch.
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // The count is kept in a local variable because the member is gone after the delete.
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }

  // Logins must match in all three fields, case included. The remaining parameters are accepted
  // and ignored.
  SHORT Connect(const char* dsn, const char* user, const char* password, LONG, VARIANT*, VARIANT*, VARIANT*,
                VARIANT*, VARIANT*) {
    Log(std::string("Connect ") + dsn + " " + user);
    // Comes before the logins, so a script with this line needs none. The error is thrown and not
    // stored, which leaves the last error text as it was.
    if (m_script.connectThrows)
      throw DispatchError{DISP_E_EXCEPTION, 1, m_script.exceptionSource, m_script.exceptionText};
    for (const auto& login : m_script.logins) {
      if (login.size() >= 3 && login[0] == dsn && login[1] == user && login[2] == password) {
        m_connected = true;
        return 0;
      }
    }
    // The additions bind more tightly than the conditional, so a silent login stores a completely
    // empty text. The answer is 1 either way.
    return Fail(m_script.silentLogin ? std::string() : std::string("Login failed for user '") + user + "'");
  }
  LONG GetQueryId(SHORT, const char* sql) {
    Log(std::string("GetQueryId ") + sql);
    // Fail stores the text, and the comma then makes -1 the answer, since 1 would be a valid query
    // id.
    if (!m_connected) return Fail("Not connected"), -1;
    const auto refused = m_script.refusals.find(sql);
    if (refused != m_script.refusals.end()) return Fail(refused->second), -1;
    for (size_t n = 0; n < m_script.results.size(); ++n) {
      // The text must be equal to the character. If a script has the same select twice, the first
      // one answers.
      if (m_script.results[n].sql != sql) continue;
      // Each call makes a new query, so the same SQL asked for twice gives two ids with separate
      // row positions and call counts. The row starts before the first one.
      m_queries[m_nextId] = Query{n, -1, {}};
      return m_nextId++;
    }
    return Fail(std::string("Syntax error in query: ") + sql), -1;
  }
  SHORT Open(LONG id, LONG, LONG) { return Step("Open", id); }
  SHORT Prepare(LONG id) { return Step("Prepare", id); }
  LONG GetColumnCount(LONG id) {
    Query* query = Find("GetColumnCount", id);
    // A failed call answers 0, which looks the same as a result without columns; the error text
    // tells the two apart.
    return query != nullptr ? static_cast<LONG>(ResultOf(*query).columns.size()) : 0;
  }
  SHORT GetColumnDataTypes(LONG id, VARIANT* array) {
    Query* query = Find("GetColumnDataTypes", id);
    if (query == nullptr) return 1;
    const Result& result = ResultOf(*query);
    const long count = result.typeCount >= 0 ? result.typeCount : static_cast<long>(result.columns.size());
    SAFEARRAY* types = SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(count));
    for (LONG n = 0; n < count; ++n) {
      // Elements beyond the real columns get the default code. "typecount 3" with a single column
      // of code 496 sends 496, 452, 452.
      SHORT code = n < static_cast<LONG>(result.columns.size()) ? result.columns[static_cast<size_t>(n)].code : 452;
      SafeArrayPutElement(types, &n, &code);
    }
    // Frees what the caller's variant held before it is overwritten. From here on the variant owns
    // the array.
    VariantClear(array);
    array->vt = VT_ARRAY | VT_I2;
    array->parray = types;
    return 0;
  }
  SHORT GetColumnLengths(LONG id, VARIANT* array) {
    Query* query = Find("GetColumnLengths", id);
    if (query == nullptr) return 1;
    const Result& result = ResultOf(*query);
    SAFEARRAY* lengths = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(result.columns.size()));
    // SafeArrayPutElement takes a pointer to non-const data but copies from it, so the cast does
    // not let the script be changed.
    for (LONG n = 0; n < static_cast<LONG>(result.columns.size()); ++n)
      SafeArrayPutElement(lengths, &n, &const_cast<Column&>(result.columns[static_cast<size_t>(n)]).length);
    VariantClear(array);
    array->vt = VT_ARRAY | VT_I4;
    array->parray = lengths;
    return 0;
  }
  BSTR GetColumnHeader(LONG id, SHORT index, SHORT* error) {
    Query* query = Find("GetColumnHeader", id);
    // An index out of range sets the error number but no error text; a failure in Find sets both.
    if (query == nullptr || index < 0 || index >= static_cast<SHORT>(ResultOf(*query).columns.size())) {
      *error = 1;
      return BstrFromUtf8("");
    }
    *error = 0;
    return BstrFromUtf8(ResultOf(*query).columns[static_cast<size_t>(index)].name);
  }
  SHORT FetchNextRow(LONG id, VARIANT* array) {
    Query* query = Find("FetchNextRow", id);
    // A scripted failure returns before the row is advanced, so the next fetch still delivers the
    // row that was due.
    if (query == nullptr) return 1;
    const Result& result = ResultOf(*query);
    // The row goes from -1 to 0 on the first fetch. The end is answered with -1 and a failure with
    // 1, which lets the client tell them apart.
    if (++query->row >= static_cast<long>(result.rows.size())) return -1;
    const std::vector<std::string>& row = result.rows[static_cast<size_t>(query->row)];
    const long width = result.rowWidth >= 0 ? result.rowWidth : static_cast<long>(result.columns.size());
    SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(width));
    for (LONG n = 0; n < width; ++n) {
      VARIANT value;
      // A short row is filled up with empty values and a long one is cut: "row a|b|c" with
      // "rowwidth 2" sends a and b.
      ScriptValue(n < static_cast<LONG>(row.size()) ? row[static_cast<size_t>(n)] : "null", value);
      SafeArrayPutElement(values, &n, &value);
      // The array holds its own copy of the value, so this one has to be freed.
      VariantClear(&value);
    }
    VariantClear(array);
    array->vt = VT_ARRAY | VT_VARIANT;
    array->parray = values;
    return 0;
  }
  // Reads from the row fetched last and does not move it, so columns can be read repeatedly and in
  // any order.
  SHORT GetColumnValue(LONG id, SHORT index, VARIANT* value) {
    Query* query = Find("GetColumnValue", id);
    if (query == nullptr) return 1;
    const Result& result = ResultOf(*query);
    // The row is checked first, because the index check already uses it. Before the first fetch
    // the row is -1 and there is no value to give. The limit is the number of values in the
    // script's row, not the number of columns.
    if (query->row < 0 || query->row >= static_cast<long>(result.rows.size()) || index < 0 ||
        index >= static_cast<SHORT>(result.rows[static_cast<size_t>(query->row)].size()))
      return Fail("No such value");
    // ScriptValue would overwrite an old string or array without freeing it.
    VariantClear(value);
    ScriptValue(result.rows[static_cast<size_t>(query->row)][static_cast<size_t>(index)], *value);
    return 0;
  }
  SHORT Commit() {
    Log("Commit");
    return 0;
  }
  SHORT CompleteQuery(LONG id) {
    Log("CompleteQuery " + std::to_string(id));
    return 0;
  }
  // Only logs the call. The query stays known, so its id can still be used afterwards.
  SHORT Close(LONG id) {
    Log("Close " + std::to_string(id));
    return 0;
  }
  // A successful call does not clear the text; it stays until the next failure or ResetLastError.
  BSTR GetLastErrorString() { return BstrFromUtf8(m_lastError); }
  SHORT GetLastErrorType() { return m_lastError.empty() ? 0 : 1; }
  void ResetLastError() { m_lastError.clear(); }
  // The name pattern is logged but does not filter. The owner must be equal, or "%" for all
  // owners.
  SHORT GetJovObjectList(const char* owner, const char* name, SHORT mask, VARIANT* list, VARIANT*) {
    Log(std::string("GetJovObjectList ") + owner + " " + name + " " + std::to_string(mask));
    if (!m_connected) return Fail("Not connected");
    const auto refused = m_script.listErrors.find(mask);
    if (refused != m_script.listErrors.end()) return Fail(refused->second);
    std::vector<std::string> names;
    // The masks are compared by bit, so a mask of 2304 (256 + 2048) would list tables and queries
    // together, in script order.
    for (const CatalogueObject& object : m_script.objects)
      if ((object.mask & mask) != 0 && (std::string(owner) == "%" || object.owner == owner))
        names.push_back(object.FullName());
    VariantClear(list);
    // Nothing found is a success with an empty variant, so the client must check the type before
    // it reads an array.
    if (names.empty()) return 0;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(names.size()));
    for (LONG n = 0; n < static_cast<LONG>(names.size()); ++n) {
      BSTR text = BstrFromUtf8(names[static_cast<size_t>(n)]);
      // For strings the BSTR itself is passed and not its address. The array stores a copy, so the
      // original is freed right after.
      SafeArrayPutElement(array, &n, text);
      SysFreeString(text);
    }
    list->vt = VT_ARRAY | VT_BSTR;
    list->parray = array;
    return 0;
  }
  // Not logged, so the lookups that follow a list call do not show up in the call log.
  SHORT GetJovObjectInfo(const char* name, SHORT kind, SHORT, VARIANT* result) {
    for (const CatalogueObject& object : m_script.objects) {
      if (object.FullName() != name) continue;
      // Kind 16 asks for the owner and 17 for the name; any other kind gets the subtype, which is
      // "TABLE" for a table.
      const std::string& text = kind == 16 ? object.owner : kind == 17 ? object.name : object.subtype;
      VariantClear(result);
      result->vt = VT_BSTR;
      result->bstrVal = BstrFromUtf8(text);
      return 0;
    }
    return Fail(std::string("No such object: ") + name);
  }
  BSTR GetQueryText(const char* ownerAndName) {
    for (const CatalogueObject& object : m_script.objects)
      if (object.mask == 2048 && object.FullName() == ownerAndName) return BstrFromUtf8(object.sql);
    // The method returns a string, so the failure shows only in the stored error. The answer
    // itself is an empty text, as it is for a query without SQL.
    Fail(std::string("No such query: ") + ownerAndName);
    return BstrFromUtf8("");
  }
  SHORT GetDataSources(VARIANT* list) {
    Log("GetDataSources");
    // Cleared before the checks, so a failure and an empty list both leave an empty variant and
    // differ only in the return value.
    VariantClear(list);
    if (m_script.dataSourcesFail) return 1;
    if (m_script.dataSources.empty()) return 0;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(m_script.dataSources.size()));
    for (LONG n = 0; n < static_cast<LONG>(m_script.dataSources.size()); ++n) {
      BSTR text = BstrFromUtf8(m_script.dataSources[static_cast<size_t>(n)]);
      SafeArrayPutElement(array, &n, text);
      SysFreeString(text);
    }
    list->vt = VT_ARRAY | VT_BSTR;
    list->parray = array;
    return 0;
  }
  BSTR GetProgId() { return BstrFromUtf8(m_progId); }

 private:
  // The state of one query id: the index of its result in the script, the current row, and how
  // often each operation was called.
  struct Query {
    size_t result;
    long row;
    std::map<std::string, int> calls;
  };

  // Private, so that the object can be destroyed only by its own Release.
  ~FakeJovServer() { --g_objects; }

  void Log(const std::string& line) {
    const char* path = std::getenv(kFakeJovLogVariable);
    // The file is opened and closed for each line, so a test can read or empty it between calls.
    // Appending lets several objects share one log. Without the variable nothing is logged.
    if (path != nullptr) std::ofstream(path, std::ios::app) << line << "\n";
  }
  // Returns the failure code, so a method can store the text and leave in one statement.
  SHORT Fail(const std::string& error) {
    m_lastError = error;
    return 1;
  }
  const Result& ResultOf(const Query& query) const { return m_script.results[query.result]; }
  // The query of the id, or null (with the error) when it is unknown or the
  // script fails this call of the operation.
  Query* Find(const std::string& operation, LONG id) {
    auto found = m_queries.find(id);
    if (found == m_queries.end()) {
      Fail("Unknown query id " + std::to_string(id));
      return nullptr;
    }
    Query& query = found->second;
    // Counted per query id and operation, failed calls included. With "fail FetchNextRow 2" the
    // first call passes, the second fails and the third passes again.
    const int call = ++query.calls[operation];
    const auto fail = ResultOf(query).failAt.find(operation);
    if (fail != ResultOf(query).failAt.end() && fail->second == call) {
      Fail(operation + " failed");
      return nullptr;
    }
    return &query;
  }
  SHORT Step(const std::string& operation, LONG id) {
    // Logged before the lookup, so an attempt that fails is in the log too.
    Log(operation + " " + std::to_string(id));
    Query* query = Find(operation, id);
    if (query == nullptr) return 1;
    // Puts the query back before its first row, so opening it again reads the rows from the start.
    query->row = -1;
    return 0;
  }

  static const DispatchTable& Table() {
    using S = FakeJovServer;
    // Each entry gives the dispatch id, name, call kind, result type, parameter types and method.
    // The parameter string must agree with the signature of the method: strings arrive as const
    // char*, VTS_BOOL as a LONG, and both VARIANT forms as a pointer. Clients call by number, so
    // an id must stay with its method.
    static const DispatchMember kMembers[] = {
        {13, "Close", DISPATCH_METHOD, VT_I2, VTS_I4, &DispatchCall<&S::Close>::Call},
        {14, "Commit", DISPATCH_METHOD, VT_I2, VTS_NONE, &DispatchCall<&S::Commit>::Call},
        {15, "CompleteQuery", DISPATCH_METHOD, VT_I2, VTS_I4, &DispatchCall<&S::CompleteQuery>::Call},
        {27, "FetchNextRow", DISPATCH_METHOD, VT_I2, VTS_I4 VTS_PVARIANT, &DispatchCall<&S::FetchNextRow>::Call},
        {32, "GetColumnCount", DISPATCH_METHOD, VT_I4, VTS_I4, &DispatchCall<&S::GetColumnCount>::Call},
        {33, "GetColumnDataTypes", DISPATCH_METHOD, VT_I2, VTS_I4 VTS_PVARIANT,
         &DispatchCall<&S::GetColumnDataTypes>::Call},
        {35, "GetColumnHeader", DISPATCH_METHOD, VT_BSTR, VTS_I4 VTS_I2 VTS_PI2,
         &DispatchCall<&S::GetColumnHeader>::Call},
        {38, "GetColumnLengths", DISPATCH_METHOD, VT_I2, VTS_I4 VTS_PVARIANT,
         &DispatchCall<&S::GetColumnLengths>::Call},
        {39, "GetColumnValue", DISPATCH_METHOD, VT_I2, VTS_I4 VTS_I2 VTS_PVARIANT,
         &DispatchCall<&S::GetColumnValue>::Call},
        {46, "GetLastErrorString", DISPATCH_METHOD, VT_BSTR, VTS_NONE, &DispatchCall<&S::GetLastErrorString>::Call},
        {47, "GetLastErrorType", DISPATCH_METHOD, VT_I2, VTS_NONE, &DispatchCall<&S::GetLastErrorType>::Call},
        {55, "GetJovObjectInfo", DISPATCH_METHOD, VT_I2, VTS_BSTR VTS_I2 VTS_I2 VTS_PVARIANT,
         &DispatchCall<&S::GetJovObjectInfo>::Call},
        {57, "GetJovObjectList", DISPATCH_METHOD, VT_I2, VTS_BSTR VTS_BSTR VTS_I2 VTS_PVARIANT VTS_VARIANT,
         &DispatchCall<&S::GetJovObjectList>::Call},
        {60, "GetQueryText", DISPATCH_METHOD, VT_BSTR, VTS_BSTR, &DispatchCall<&S::GetQueryText>::Call},
        {66, "GetDataSources", DISPATCH_METHOD, VT_I2, VTS_PVARIANT, &DispatchCall<&S::GetDataSources>::Call},
        {72, "GetQueryId", DISPATCH_METHOD, VT_I4, VTS_I2 VTS_BSTR, &DispatchCall<&S::GetQueryId>::Call},
        {73, "Connect", DISPATCH_METHOD, VT_I2,
         VTS_BSTR VTS_BSTR VTS_BSTR VTS_BOOL VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT,
         &DispatchCall<&S::Connect>::Call},
        {76, "Open", DISPATCH_METHOD, VT_I2, VTS_I4 VTS_I4 VTS_BOOL, &DispatchCall<&S::Open>::Call},
        {77, "Prepare", DISPATCH_METHOD, VT_I2, VTS_I4, &DispatchCall<&S::Prepare>::Call},
        {112, "ResetLastError", DISPATCH_METHOD, VT_EMPTY, VTS_NONE, &DispatchCall<&S::ResetLastError>::Call},
        {200, "ProgId", DISPATCH_PROPERTYGET, VT_BSTR, VTS_NONE, &DispatchCall<&S::GetProgId>::Call},
    };
    static const DispatchTable table(kMembers, sizeof kMembers / sizeof kMembers[0]);
    return table;
  }

  // Starts at one, the reference of the code that creates the object.
  std::atomic<ULONG> m_refs{1};
  std::string m_progId;
  Script m_script;
  // Set by an accepted login; without it GetQueryId and GetJovObjectList fail.
  bool m_connected = false;
  std::string m_lastError;
  std::map<LONG, Query> m_queries;
  // Ids start at 1 in each object, so 0 and -1 are never valid ids.
  LONG m_nextId = 1;
};

// Each object reads the script afresh and knows which program id made it.
korvane::test::StaticClassFactory::Create ServerMaker(const char* progId) {
  return [progId](REFIID riid, void** ppv) {
    auto* server = new FakeJovServer(progId);
    const HRESULT hr = server->QueryInterface(riid, ppv);
    // Gives up the creator's reference. After a successful QueryInterface the count goes from 2 to
    // 1 and the client holds the object; after a failed one it goes from 1 to 0 and the object is
    // deleted.
    server->Release();
    return hr;
  };
}

// Two factories make the same class and differ in the program id they pass on. They share one lock
// count.
korvane::test::StaticClassFactory g_jovWinFactory(g_locks, ServerMaker("JovWin.Interface"));
korvane::test::StaticClassFactory g_transvoFactory(g_locks, ServerMaker("TessaroTransvo.Interface"));

korvane::ole::ServerRegistration Registration(const CLSID& clsid, const char* progId) {
  korvane::ole::ServerRegistration server;
  server.clsid = clsid;
  server.progId = progId;
  server.description = std::string("Scripted ") + progId;
  // The path is found from the address of a function in this library, so the registry points to
  // wherever the library was loaded from.
  server.modulePath = korvane::ole::ModulePathOf(reinterpret_cast<const void*>(&Registration));
  return server;
}

}  // namespace

// Gives out the factory of the class id asked for. The QueryInterface of the factory decides
// whether the requested interface is supported, and the pointer stays null for an unknown class.
extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (IsEqualGUID(rclsid, CLSID_FakeJovWin)) return g_jovWinFactory.QueryInterface(riid, ppv);
  if (IsEqualGUID(rclsid, CLSID_FakeTessaroTransvo)) return g_transvoFactory.QueryInterface(riid, ppv);
  return CLASS_E_CLASSNOTAVAILABLE;
}

// COM asks this before it unloads the library, for instance in CoFreeUnusedLibraries. One live
// object or one lock keeps it loaded.
extern "C" HRESULT DllCanUnloadNow() { return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE; }

// Registers the second class only if the first succeeded, and answers with the first failure. It
// may be called repeatedly, which tests use to restore a program id they removed.
extern "C" HRESULT DllRegisterServer() {
  const HRESULT hr = korvane::ole::RegisterServer(Registration(CLSID_FakeJovWin, "JovWin.Interface"));
  return FAILED(hr) ? hr : korvane::ole::RegisterServer(Registration(CLSID_FakeTessaroTransvo, "TessaroTransvo.Interface"));
}

// Undoes the registration in reverse order. Both classes are taken out whatever the first call
// answers, and the result is that of the second.
extern "C" HRESULT DllUnregisterServer() {
  korvane::ole::UnregisterServer(Registration(CLSID_FakeTessaroTransvo, "TessaroTransvo.Interface"));
  return korvane::ole::UnregisterServer(Registration(CLSID_FakeJovWin, "JovWin.Interface"));
}
