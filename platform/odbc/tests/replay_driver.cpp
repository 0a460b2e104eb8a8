// The replay ODBC driver: a test seam, never shipped. unixODBC loads it from a
// test's odbcinst.ini; a connect string names its script ("SCRIPT=<file>"),
// a text file of tab-separated lines that says what the driver answers:
//
//   info <item> <text>            SQLGetInfo text item
//   infonum <item> <number>       SQLGetInfo numeric item (16 or 32 bits, as asked)
//   result <statement>            the result of a statement (exact text); then
//   column <name> <sqltype> <precision> [nototal]   ("-" for an empty name)
//   row <cell> <cell> ...         cells: NULL, x:<hex bytes>, or text
//   error <statement> <state> <native> <message>   the statement fails
//   call <statement> <code> [<n>=<cell> ...]       one run of a procedure call:
//                                  SUCCESS or WITH_INFO (01004) or ERROR, and
//                                  the values of its output parameters
//                                  (NULL, numbers, "yyyy-mm-dd hh:mm:ss"
//                                  timestamps, text or x:<hex bytes>)
//   connect-error <state> <message>                  the connect fails
//   connect-wait <file>            the connect blocks until the file exists
//                                  (a slow server that the test releases)
//
// Calls of one statement are used in their order. Values are delivered in
// the pieces the caller's buffers take, with 01004 for a cut piece and the
// bytes left as the indicator (SQL_NO_TOTAL for a "nototal" column). The
// driver appends what it was asked to "<script>.log": each statement with
// its input parameters in hex, each statement prepared ("prepare <text>";
// a prepared statement describes its result before it runs), and the query
// time-out when one is set.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Plays back a scripted database through the ODBC C interface. SQLDriverConnectW loads the script
// into the Dbc, and SQLExecDirectW or SQLExecute then hands the statement text to Run, which
// points the Stmt at a Result inside that script. SQLFetch moves the row and SQLGetData converts
// one cell at a time for the caller's buffer. Failures are stored on the handle in use and read
// back through the SQLGetDiag functions. A Stmt keeps plain pointers to its Dbc and into the Dbc's
// script, so a connection has to outlive its statements.
#define REPLAY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One value as the script gives it: text in UTF-8, or raw bytes. It is converted only on delivery,
// so the same cell can be read as a number, as wide text or as binary. When null is set, bytes
// carries no meaning.
struct Cell {
  bool null = false;
  std::string bytes;
};

struct Column {
  std::string name;
  SQLSMALLINT type = SQL_VARCHAR;
  SQLULEN precision = 0;
  // Affects SQLGetData only; SQLFetch delivers bound columns with their sizes known.
  bool noTotal = false;
};

// Each row holds as many cells as there were column lines before it, because LoadScript pads or
// cuts it. SQLGetData checks a column number against columns and then indexes the row with it, so
// the two must stay the same length.
struct Result {
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;
};

struct Call {
  SQLRETURN code = SQL_SUCCESS;
  // Keyed by the parameter number, counted from 1 as in SQLBindParameter.
  std::map<int, Cell> outputs;
};

struct Diagnostic {
  std::string state;
  SQLINTEGER native = 0;
  std::string message;
};

struct Script {
  std::map<int, std::string> infoTexts;
  std::map<int, uint32_t> infoNumbers;
  // Stmt::result points at a value in this map. Map entries do not move when others are added, so
  // these pointers hold; a container that relocates its elements would break them.
  std::map<std::string, Result> results;
  std::map<std::string, Diagnostic> errors;
  std::map<std::string, std::vector<Call>> calls;
  // How many runs of each call text have been used, which is also the index of the next one. The
  // count belongs to the connection, so two statements running the same text take turns from one
  // sequence.
  std::map<std::string, size_t> callsMade;
  bool connectFails = false;
  Diagnostic connectError;
  std::string connectWait;
  std::string logFile;
};

// The diagnostic functions cast a handle of any kind straight to Handle, so this base has to stay
// at the start of each derived object.
struct Handle {
  std::vector<Diagnostic> diagnostics;
};

struct Env : Handle {};

struct Dbc : Handle {
  Script script;
  bool connected = false;
};

// Holds the caller's addresses, not values. RunCall reads and writes through them when the
// statement runs, so the buffers must still exist then, and a caller can change a value between
// two runs without binding again.
struct Parameter {
  SQLSMALLINT direction = SQL_PARAM_INPUT;
  SQLSMALLINT cType = SQL_C_CHAR;
  SQLPOINTER buffer = nullptr;
  SQLLEN length = 0;
  SQLLEN* indicator = nullptr;
};

struct Bound {
  SQLSMALLINT cType = 0;
  SQLPOINTER buffer = nullptr;
  SQLLEN length = 0;
  SQLLEN* indicator = nullptr;
};

struct Stmt : Handle {
  Dbc* dbc = nullptr;
  // Borrowed from the connection's script and never freed here; null means that there is no result
  // to describe or fetch.
  const Result* result = nullptr;
  // Starts one before the first row because SQLFetch advances before it reads.
  long row = -1;
  std::map<int, size_t> offsets;  // bytes of the current row's cells already read
  std::map<int, Parameter> parameters;
  std::map<int, Bound> bound;
  std::string prepared;
};

// Expects well-formed UTF-8 and does not check it. The lead byte gives the number of continuation
// bytes, each adding six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9. A sequence
// cut off by the end of the text uses the bytes that are there.
std::u16string Utf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t code = c;
    size_t extra = 0;
    if (c >= 0xF0) {
      code = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      code = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      code = c & 0x1F;
      extra = 1;
    }
    for (size_t k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
    i += extra + 1;
    // Code points above 0xFFFF need a surrogate pair. For U+1F600 the remainder is 0xF600, whose
    // upper bits give 0xD83D and whose lower ten bits give 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

// The length counts 16-bit units, not bytes; SQL_NTS means that the text ends at its zero unit. A
// null pointer gives an empty string.
std::string Utf8(const SQLWCHAR* text, SQLINTEGER length) {
  std::string out;
  if (text == nullptr) return out;
  const size_t count = length == SQL_NTS ? std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(text))
                                         : static_cast<size_t>(length);
  for (size_t i = 0; i < count; ++i) {
    uint32_t code = text[i];
    // A high surrogate takes the next unit with it, and the increment inside the expression keeps
    // the loop from reading that unit again. The bound check leaves a high surrogate in last place
    // to be encoded by itself.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < count) code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::string Hex(const void* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  const auto* b = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < count; ++i) {
    out += kDigits[b[i] >> 4];
    out += kDigits[b[i] & 15];
  }
  return out;
}

// Only the exact word NULL makes a null. The four letters as a value can be written x:4e554c4c,
// and x: alone is an empty value that is not null. An odd last hex digit is dropped.
Cell ParseCell(const std::string& text) {
  Cell cell;
  if (text == "NULL") {
    cell.null = true;
  } else if (text.rfind("x:", 0) == 0) {
    for (size_t i = 2; i + 1 < text.size(); i += 2) cell.bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  } else {
    cell.bytes = text;
  }
  return cell;
}

// Empty fields between tabs are kept, but getline yields nothing after a final tab. A row line
// that ends in a tab is therefore one cell short, and LoadScript fills that place with NULL; x:
// writes an empty last cell.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

// Returns false only when the file cannot be opened. Lines with an unknown first word or too few
// fields are passed over, so a misspelt line shows up later as a missing answer.
bool LoadScript(const std::string& path, Script& script) {
  std::ifstream in(path);
  if (!in) return false;
  script.logFile = path + ".log";
  // The result that column and row lines add to. Before the first result line it is null and such
  // lines are ignored. Repeating a result line with the same text continues the earlier result
  // instead of starting a new one.
  Result* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line);
    if (f.empty() || f[0].empty() || f[0][0] == '#') continue;
    if (f[0] == "info" && f.size() >= 3) {
      script.infoTexts[std::stoi(f[1])] = f[2];
    } else if (f[0] == "infonum" && f.size() >= 3) {
      script.infoNumbers[std::stoi(f[1])] = static_cast<uint32_t>(std::stoul(f[2]));
    } else if (f[0] == "result" && f.size() >= 2) {
      current = &script.results[f[1]];
    } else if (f[0] == "column" && f.size() >= 4 && current != nullptr) {
      current->columns.push_back(Column{f[1] == "-" ? "" : f[1], static_cast<SQLSMALLINT>(std::stoi(f[2])),
                                        static_cast<SQLULEN>(std::stoul(f[3])), f.size() > 4 && f[4] == "nototal"});
    } else if (f[0] == "row" && current != nullptr) {
      std::vector<Cell> row;
      for (size_t i = 1; i < f.size(); ++i) row.push_back(ParseCell(f[i]));
      // With three columns, a row of one cell becomes that cell and two NULLs, and surplus cells
      // are cut off. The width is taken at this moment, so a result's column lines must come
      // before its rows.
      row.resize(current->columns.size(), Cell{true, ""});
      current->rows.push_back(row);
    } else if (f[0] == "error" && f.size() >= 5) {
      script.errors[f[1]] = Diagnostic{f[2], std::stoi(f[3]), f[4]};
    } else if (f[0] == "call" && f.size() >= 3) {
      Call call;
      // Any word other than WITH_INFO and ERROR counts as success.
      call.code = f[2] == "WITH_INFO" ? SQL_SUCCESS_WITH_INFO : f[2] == "ERROR" ? SQL_ERROR : SQL_SUCCESS;
      for (size_t i = 3; i < f.size(); ++i) {
        // Splits at the first equals sign, so 2=a=b sets parameter 2 to a=b. A field without one
        // is ignored.
        const size_t equals = f[i].find('=');
        if (equals != std::string::npos) call.outputs[std::stoi(f[i].substr(0, equals))] = ParseCell(f[i].substr(equals + 1));
      }
      script.calls[f[1]].push_back(call);
    } else if (f[0] == "connect-error" && f.size() >= 3) {
      script.connectFails = true;
      script.connectError = Diagnostic{f[1], 0, f[2]};
    } else if (f[0] == "connect-wait" && f.size() >= 2) {
      script.connectWait = f[1];
    }
  }
  return true;
}

// Opens and closes the file for each line, so a test can read the log while the connection is
// still open. Appending keeps the lines of several connections that use the same script.
void Log(const Dbc* dbc, const std::string& line) {
  if (dbc != nullptr && !dbc->script.logFile.empty()) std::ofstream(dbc->script.logFile, std::ios::app) << line << "\n";
}

// Returns SQL_ERROR so that callers can record the reason and leave in one statement.
SQLRETURN Fail(Handle* handle, const std::string& state, const std::string& message, SQLINTEGER native = 0) {
  handle->diagnostics.push_back(Diagnostic{state, native, "[Replay]" + message});
  return SQL_ERROR;
}

// Copies `total` bytes from `offset` on into the caller's buffer as far as it
// goes (with room for a terminator of `terminator` bytes).
SQLRETURN Deliver(Stmt* stmt, const std::string& bytes, size_t& offset, bool noTotal, SQLPOINTER buffer,
                  SQLLEN length, SQLLEN* indicator, size_t terminator) {
  // The offset test lets an empty value through on its first read, when the offset is still zero.
  if (offset > 0 && offset >= bytes.size()) return SQL_NO_DATA;
  const size_t left = bytes.size() - offset;
  // A 10-byte buffer for narrow text takes 9 bytes of data. A buffer no larger than the terminator
  // takes none, which lets a caller ask for the size first without using up the value.
  const size_t room = length > static_cast<SQLLEN>(terminator) ? static_cast<size_t>(length) - terminator : 0;
  size_t count = std::min(left, room);
  // Wide text moves in whole 16-bit units: a 7-byte buffer has room for 5 bytes after the
  // terminator, of which 4 are used. An odd count would put every later piece out of step.
  if (terminator == 2) count &= ~static_cast<size_t>(1);
  if (buffer != nullptr && count > 0) std::memcpy(buffer, bytes.data() + offset, count);
  if (buffer != nullptr && terminator > 0 && length >= static_cast<SQLLEN>(terminator))
    std::memset(static_cast<char*>(buffer) + count, 0, terminator);
  // Reports what was left before this piece, not what was copied. Reading 25 bytes of narrow text
  // through a 10-byte buffer gives 25, 16 and 7; the first two calls return SQL_SUCCESS_WITH_INFO,
  // the third SQL_SUCCESS and a fourth SQL_NO_DATA. A noTotal column says SQL_NO_TOTAL for the
  // first two and the true 7 for the last.
  if (indicator != nullptr) *indicator = noTotal && count < left ? SQL_NO_TOTAL : static_cast<SQLLEN>(left);
  offset += count;
  if (count < left) {
    stmt->diagnostics.push_back(Diagnostic{"01004", 0, "[Replay]String data, right truncated"});
    return SQL_SUCCESS_WITH_INFO;
  }
  if (offset == 0) offset = 1;  // an empty value is read once
  return SQL_SUCCESS;
}

// Parses the cell's text into a fixed-size C type. The cell must not be null. Text that is no
// number makes the std::sto functions throw, while a C type outside the list or a malformed
// timestamp returns SQL_ERROR; SQLGetData turns both into state 07006.
SQLRETURN WriteFixed(const Cell& cell, SQLSMALLINT cType, SQLPOINTER buffer, SQLLEN* indicator) {
  const std::string& text = cell.bytes;
  switch (cType) {
    case SQL_C_BIT:
    case SQL_C_UTINYINT:
    case SQL_C_TINYINT:
    case SQL_C_STINYINT:
      *static_cast<unsigned char*>(buffer) = static_cast<unsigned char>(std::stol(text));
      if (indicator) *indicator = 1;
      return SQL_SUCCESS;
    case SQL_C_SSHORT:
    case SQL_C_SHORT:
      *static_cast<int16_t*>(buffer) = static_cast<int16_t>(std::stol(text));
      if (indicator) *indicator = 2;
      return SQL_SUCCESS;
    case SQL_C_SLONG:
    case SQL_C_LONG:
      *static_cast<int32_t*>(buffer) = static_cast<int32_t>(std::stol(text));
      if (indicator) *indicator = 4;
      return SQL_SUCCESS;
    case SQL_C_SBIGINT:
      *static_cast<int64_t*>(buffer) = std::stoll(text);
      if (indicator) *indicator = 8;
      return SQL_SUCCESS;
    case SQL_C_FLOAT:
      *static_cast<float*>(buffer) = std::stof(text);
      if (indicator) *indicator = 4;
      return SQL_SUCCESS;
    case SQL_C_DOUBLE:
      *static_cast<double*>(buffer) = std::stod(text);
      if (indicator) *indicator = 8;
      return SQL_SUCCESS;
    case SQL_C_TIMESTAMP:
    case SQL_C_TYPE_TIMESTAMP: {
      // "yyyy-mm-dd hh:mm:ss"
      SQL_TIMESTAMP_STRUCT stamp = {};
      int parts[6] = {};
      // All six parts are required, so a date without a time fails. Digits after the seconds are
      // not read, and the fraction stays at the zero set above.
      if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4],
                      &parts[5]) != 6)
        return SQL_ERROR;
      stamp.year = static_cast<SQLSMALLINT>(parts[0]);
      stamp.month = static_cast<SQLUSMALLINT>(parts[1]);
      stamp.day = static_cast<SQLUSMALLINT>(parts[2]);
      stamp.hour = static_cast<SQLUSMALLINT>(parts[3]);
      stamp.minute = static_cast<SQLUSMALLINT>(parts[4]);
      stamp.second = static_cast<SQLUSMALLINT>(parts[5]);
      std::memcpy(buffer, &stamp, sizeof stamp);
      if (indicator) *indicator = sizeof stamp;
      return SQL_SUCCESS;
    }
    default:
      return SQL_ERROR;
  }
}

// The bytes of a cell as the C type carries text or binary data.
std::string AsBytes(const Cell& cell, SQLSMALLINT cType) {
  // Wide text comes back as raw bytes, two for each unit in the machine's own order, so that
  // Deliver and RunCall can count in bytes for every type.
  if (cType == SQL_C_WCHAR) {
    const std::u16string wide = Utf16(cell.bytes);
    return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  }
  return cell.bytes;
}

// Logs the call before looking it up, so even a call that the script does not know leaves its text
// and inputs in the log. The return code comes from the script alone: an output cut to fit its
// buffer does not turn a success into a warning.
SQLRETURN RunCall(Stmt* stmt, const std::string& sql) {
  Script& script = stmt->dbc->script;
  std::string line = sql;
  for (const auto& [number, parameter] : stmt->parameters) {
    // A pure output buffer may hold nothing meaningful yet. Input-output parameters are still
    // logged, with the value they have before the call.
    if (parameter.direction == SQL_PARAM_OUTPUT) continue;
    SQLLEN count = parameter.length;
    // ODBC callers may leave the buffer length at zero for fixed-size types, so the size of a long
    // is set here.
    if (parameter.cType == SQL_C_SLONG || parameter.cType == SQL_C_LONG) count = 4;
    // For binary input the indicator holds the real size: a buffer of 8000 bytes with an indicator
    // of 3 logs 3 bytes. A negative indicator is a special code, not a size, and is not used as
    // one.
    if (parameter.indicator != nullptr && *parameter.indicator >= 0 && parameter.cType == SQL_C_BINARY)
      count = *parameter.indicator;
    // The map keeps parameters in number order whatever the order of binding, which makes the line
    // predictable. A long of 7 as parameter 1 appends 1=07000000 on a little-endian machine.
    line += " " + std::to_string(number) + "=" + Hex(parameter.buffer, static_cast<size_t>(std::max<SQLLEN>(count, 0)));
  }
  Log(stmt->dbc, line);
  auto found = script.calls.find(sql);
  // A reference, so that the increment below is kept for the next run; a text seen for the first
  // time starts at zero.
  size_t& made = script.callsMade[sql];
  if (found == script.calls.end() || made >= found->second.size()) return Fail(stmt, "HY000", "no such call: " + sql);
  // The turn is used up here, whatever the outcome, so a scripted ERROR is followed by the next
  // call line when the caller tries again.
  const Call& call = found->second[made++];
  for (const auto& [number, cell] : call.outputs) {
    auto parameter = stmt->parameters.find(number);
    // The script may name outputs that this statement has not bound; they are skipped.
    if (parameter == stmt->parameters.end()) continue;
    const Parameter& p = parameter->second;
    if (cell.null) {
      if (p.indicator != nullptr) *p.indicator = SQL_NULL_DATA;
    } else if (p.cType == SQL_C_BINARY || p.cType == SQL_C_CHAR || p.cType == SQL_C_WCHAR) {
      const std::string bytes = AsBytes(cell, p.cType);
      // Copies what fits and reports the full size: a 10-byte value in a 4-byte buffer gives 4
      // bytes and an indicator of 10. No terminator is added, so the indicator is what tells the
      // caller where the value ends.
      const size_t count = std::min(bytes.size(), static_cast<size_t>(std::max<SQLLEN>(p.length, 0)));
      std::memcpy(p.buffer, bytes.data(), count);
      if (p.indicator != nullptr) *p.indicator = static_cast<SQLLEN>(bytes.size());
    } else {
      WriteFixed(cell, p.cType, p.buffer, p.indicator);
    }
  }
  if (call.code == SQL_SUCCESS_WITH_INFO)
    stmt->diagnostics.push_back(Diagnostic{"01004", 0, "[Replay]String data, right truncated"});
  // Comes after the outputs are written, so a failing call can still deliver values.
  if (call.code == SQL_ERROR) return Fail(stmt, "HY000", "call failed: " + sql);
  return call.code;
}

// Drops the previous result first, so a statement that fails leaves no old rows to fetch, and one
// that is run again starts before its first row.
SQLRETURN Run(Stmt* stmt, const std::string& sql) {
  Script& script = stmt->dbc->script;
  stmt->result = nullptr;
  stmt->row = -1;
  // Looks for the lower-case word and a space anywhere in the text, which covers forms such as {?
  // = call p(?)}. Any other statement containing those characters also goes to the call lines, not
  // to the result lines.
  if (sql.find("call ") != std::string::npos) return RunCall(stmt, sql);
  // Only the text is logged on this path; parameter values are written by RunCall.
  Log(stmt->dbc, sql);
  auto error = script.errors.find(sql);
  // An error line wins over a result line for the same statement.
  if (error != script.errors.end()) return Fail(stmt, error->second.state, error->second.message, error->second.native);
  auto result = script.results.find(sql);
  // The match is exact, so one different space ends here; the message repeats the text to show
  // what the script lacks.
  if (result == script.results.end()) return Fail(stmt, "42000", "no result for: " + sql);
  stmt->result = &result->second;
  return SQL_SUCCESS;
}

// Both lengths count bytes. With a length of 10, four units and a zero are written, while
// outLength still gives the full size, 20 for a text of ten units. Comparing the two is how a
// caller sees a cut, as the return code is SQL_SUCCESS either way. Callers that count characters
// must double and halve around it.
template <class Text>
SQLRETURN InfoText(const std::string& text, Text* buffer, SQLSMALLINT length, SQLSMALLINT* outLength) {
  const std::u16string wide = Utf16(text);
  if (outLength != nullptr) *outLength = static_cast<SQLSMALLINT>(wide.size() * 2);
  if (buffer != nullptr && length >= 2) {
    const size_t count = std::min(wide.size(), static_cast<size_t>(length / 2 - 1));
    std::memcpy(buffer, wide.data(), count * 2);
    reinterpret_cast<char16_t*>(buffer)[count] = 0;
  }
  return SQL_SUCCESS;
}

}  // namespace

// The parent handle matters only for a statement, which needs its connection's script and log.
// Each object belongs to the caller until SQLFreeHandle is called with the same type.
REPLAY_EXPORT SQLRETURN SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
  switch (type) {
    case SQL_HANDLE_ENV:
      *output = new Env;
      return SQL_SUCCESS;
    case SQL_HANDLE_DBC:
      *output = new Dbc;
      return SQL_SUCCESS;
    case SQL_HANDLE_STMT: {
      auto* stmt = new Stmt;
      stmt->dbc = static_cast<Dbc*>(input);
      *output = stmt;
      return SQL_SUCCESS;
    }
    default:
      return SQL_ERROR;
  }
}

// The handle structs have no virtual destructor, so the type has to select the right delete.
REPLAY_EXPORT SQLRETURN SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
  if (type == SQL_HANDLE_ENV) delete static_cast<Env*>(handle);
  if (type == SQL_HANDLE_DBC) delete static_cast<Dbc*>(handle);
  if (type == SQL_HANDLE_STMT) delete static_cast<Stmt*>(handle);
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
REPLAY_EXPORT SQLRETURN SQLSetConnectAttrW(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
// Answers every attribute with a 32-bit zero, so the caller's buffer must hold at least four
// bytes.
REPLAY_EXPORT SQLRETURN SQLGetConnectAttrW(SQLHDBC, SQLINTEGER, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
  if (value != nullptr) *static_cast<SQLUINTEGER*>(value) = 0;
  return SQL_SUCCESS;
}

// The SCRIPT of a data source in the user's odbc.ini ($ODBCINI).
static std::string DataSourceScript(const std::string& dsn) {
  // Only the file named by the variable is searched, with no fallback to a home folder.
  const char* file = std::getenv("ODBCINI");
  if (file == nullptr) return std::string();
  std::ifstream in(file);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      // Any other header ends the section, so a SCRIPT line of a later data source is not picked
      // up. The name must match exactly, including case.
      inSection = line == "[" + dsn + "]";
    } else if (inSection && line.rfind("SCRIPT=", 0) == 0) {
      return line.substr(7);
    }
  }
  return std::string();
}

REPLAY_EXPORT SQLRETURN SQLDriverConnectW(SQLHDBC handle, SQLHWND, SQLWCHAR* in, SQLSMALLINT inLength, SQLWCHAR* out,
                                          SQLSMALLINT outLength, SQLSMALLINT* outWritten, SQLUSMALLINT) {
  auto* dbc = static_cast<Dbc*>(handle);
  const std::string connect = Utf8(in, inLength);
  // The upper-case copy serves only to find the keywords in any case. It has the same length, so
  // its positions are valid in the original, from which the path is cut with its case intact.
  std::string upper = connect;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  const size_t at = upper.find("SCRIPT=");
  std::string path;
  if (at != std::string::npos) {
    path = connect.substr(at + 7);
    // Without a semicolon find returns npos, and the whole rest is the path.
    // SCRIPT=/tmp/a.txt;UID=x gives /tmp/a.txt.
    path = path.substr(0, path.find(';'));
  } else if (const size_t dsn = upper.find("DSN="); dsn != std::string::npos) {
    std::string name = connect.substr(dsn + 4);
    path = DataSourceScript(name.substr(0, name.find(';')));
  }
  if (path.empty()) return Fail(dbc, "08001", "no script named");
  if (!LoadScript(path, dbc->script)) return Fail(dbc, "08001", "script not found: " + path);
  while (!dbc->script.connectWait.empty() && !std::ifstream(dbc->script.connectWait).good()) usleep(1000);
  // Checked after the wait, so a script can combine both and describe a server that is slow and
  // then refuses.
  if (dbc->script.connectFails) return Fail(dbc, dbc->script.connectError.state, dbc->script.connectError.message);
  dbc->connected = true;
  if (out != nullptr && outLength > 0) {
    const std::u16string wide = Utf16(connect);
    // outLength counts characters here, unlike the byte lengths of SQLGetInfoW, and one is kept
    // for the final zero.
    const size_t count = std::min(wide.size(), static_cast<size_t>(outLength - 1));
    std::memcpy(out, wide.data(), count * 2);
    out[count] = 0;
    if (outWritten != nullptr) *outWritten = static_cast<SQLSMALLINT>(count);
  }
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLDisconnect(SQLHDBC handle) {
  static_cast<Dbc*>(handle)->connected = false;
  return SQL_SUCCESS;
}

// The order of the lookups decides the answer: a scripted text comes first, then the built-in ODBC
// version, then a scripted number, then an empty text for the known text items, and zero for the
// rest. A script can therefore override the built-in version.
REPLAY_EXPORT SQLRETURN SQLGetInfoW(SQLHDBC handle, SQLUSMALLINT item, SQLPOINTER value, SQLSMALLINT length,
                                    SQLSMALLINT* outLength) {
  const Script& script = static_cast<Dbc*>(handle)->script;
  const auto text = script.infoTexts.find(item);
  if (text != script.infoTexts.end()) return InfoText(text->second, value, length, outLength);
  if (item == SQL_DRIVER_ODBC_VER) return InfoText("03.00", value, length, outLength);
  const auto number = script.infoNumbers.find(item);
  const uint32_t n = number != script.infoNumbers.end() ? number->second : 0;
  // These items are texts by definition. Without this branch an unscripted one would be answered
  // as a number and the caller would find no string in its buffer.
  if (number == script.infoNumbers.end() && (item == SQL_DBMS_NAME || item == SQL_DBMS_VER || item == SQL_DRIVER_VER ||
                                             item == SQL_DATABASE_NAME || item == SQL_SERVER_NAME ||
                                             item == SQL_IDENTIFIER_QUOTE_CHAR || item == SQL_DRIVER_NAME))
    return InfoText("", value, length, outLength);
  if (value != nullptr) {
    // A caller that wants a 16-bit answer must pass a length of exactly 2; any other length writes
    // four bytes.
    if (length == 2)
      *static_cast<SQLUSMALLINT*>(value) = static_cast<SQLUSMALLINT>(n);
    else
      *static_cast<SQLUINTEGER*>(value) = n;
  }
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLGetFunctions(SQLHDBC, SQLUSMALLINT function, SQLUSMALLINT* supported) {
  if (function == SQL_API_ODBC3_ALL_FUNCTIONS) {
    // The ODBC 3 table is a bitmap with one bit for each function, so filling it with ones reports
    // them all. The older table below uses a whole element for each function.
    std::memset(supported, 0xFF, SQL_API_ODBC3_ALL_FUNCTIONS_SIZE * sizeof(SQLUSMALLINT));
  } else if (function == SQL_API_ALL_FUNCTIONS) {
    // The ODBC 2 table: every function but the block-cursor ones this
    // driver does not have.
    for (int index = 0; index < 100; ++index) supported[index] = SQL_TRUE;
    supported[SQL_API_SQLEXTENDEDFETCH] = SQL_FALSE;
    supported[SQL_API_SQLSETPOS] = SQL_FALSE;
  } else {
    *supported = SQL_TRUE;
  }
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLSetStmtAttrW(SQLHSTMT handle, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER) {
  auto* stmt = static_cast<Stmt*>(handle);
  // Integer attributes travel in the pointer argument itself, so the pointer is converted to a
  // number and not followed.
  if (attribute == SQL_ATTR_QUERY_TIMEOUT) Log(stmt->dbc, "timeout=" + std::to_string(reinterpret_cast<SQLULEN>(value)));
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLGetStmtAttrW(SQLHSTMT, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
  // Writes a full SQLULEN, the size ODBC uses for integer statement attributes. Cursors are
  // reported as read-only.
  if (value != nullptr) *static_cast<SQLULEN*>(value) = attribute == SQL_ATTR_CONCURRENCY ? SQL_CONCUR_READ_ONLY : 0;
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLExecDirectW(SQLHSTMT handle, SQLWCHAR* text, SQLINTEGER length) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diagnostics.clear();
  return Run(stmt, Utf8(text, length));
}

// Succeeds even if the script has no answer for the text; the failure comes from Run when the
// statement is executed.
REPLAY_EXPORT SQLRETURN SQLPrepareW(SQLHSTMT handle, SQLWCHAR* text, SQLINTEGER length) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->prepared = Utf8(text, length);
  // A prepared statement describes its result's columns before it runs.
  Log(stmt->dbc, "prepare " + stmt->prepared);
  // The result is attached for SQLNumResultCols and SQLDescribeColW. SQLExecute looks it up again
  // through Run, so executing repeatedly begins at the first row each time.
  const auto result = stmt->dbc->script.results.find(stmt->prepared);
  stmt->result = result != stmt->dbc->script.results.end() ? &result->second : nullptr;
  stmt->row = -1;
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLExecute(SQLHSTMT handle) {
  auto* stmt = static_cast<Stmt*>(handle);
  return Run(stmt, stmt->prepared);
}

REPLAY_EXPORT SQLRETURN SQLNumResultCols(SQLHSTMT handle, SQLSMALLINT* count) {
  const auto* stmt = static_cast<Stmt*>(handle);
  *count = stmt->result != nullptr ? static_cast<SQLSMALLINT>(stmt->result->columns.size()) : 0;
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLRowCount(SQLHSTMT, SQLLEN* count) {
  *count = 0;
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLDescribeColW(SQLHSTMT handle, SQLUSMALLINT number, SQLWCHAR* name, SQLSMALLINT length,
                                        SQLSMALLINT* nameLength, SQLSMALLINT* type, SQLULEN* precision,
                                        SQLSMALLINT* scale, SQLSMALLINT* nullable) {
  auto* stmt = static_cast<Stmt*>(handle);
  // Columns count from 1, so 0, which ODBC uses for bookmarks, is refused as well.
  if (stmt->result == nullptr || number < 1 || number > stmt->result->columns.size())
    return Fail(stmt, "07009", "invalid column number");
  const Column& column = stmt->result->columns[number - 1];
  SQLSMALLINT written = 0;
  // This function's lengths count characters, so they are doubled for InfoText and its answer is
  // halved again.
  InfoText(column.name, name, static_cast<SQLSMALLINT>(length * 2), &written);
  if (nameLength != nullptr) *nameLength = static_cast<SQLSMALLINT>(written / 2);
  if (type != nullptr) *type = column.type;
  if (precision != nullptr) *precision = column.precision;
  if (scale != nullptr) *scale = 0;
  if (nullable != nullptr) *nullable = SQL_NULLABLE;
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLColAttributeW(SQLHSTMT handle, SQLUSMALLINT number, SQLUSMALLINT field, SQLPOINTER,
                                         SQLSMALLINT, SQLSMALLINT*, SQLLEN* numeric) {
  auto* stmt = static_cast<Stmt*>(handle);
  if (stmt->result == nullptr || number < 1 || number > stmt->result->columns.size())
    return Fail(stmt, "07009", "invalid column number");
  // Only the type is answered; every other attribute reads as zero and the text arguments are left
  // untouched.
  if (numeric != nullptr) *numeric = field == SQL_DESC_TYPE ? stmt->result->columns[number - 1].type : 0;
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLBindCol(SQLHSTMT handle, SQLUSMALLINT number, SQLSMALLINT cType, SQLPOINTER buffer,
                                   SQLLEN length, SQLLEN* indicator) {
  static_cast<Stmt*>(handle)->bound[number] = Bound{cType, buffer, length, indicator};
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLGetData(SQLHSTMT handle, SQLUSMALLINT number, SQLSMALLINT cType, SQLPOINTER buffer,
                                   SQLLEN length, SQLLEN* indicator) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diagnostics.clear();
  // Rejects a read before the first SQLFetch, when the row is -1, and one after the last row.
  if (stmt->result == nullptr || stmt->row < 0 || stmt->row >= static_cast<long>(stmt->result->rows.size()))
    return Fail(stmt, "24000", "invalid cursor state");
  if (number < 1 || number > stmt->result->columns.size()) return Fail(stmt, "07009", "invalid column number");
  const Cell& cell = stmt->result->rows[static_cast<size_t>(stmt->row)][number - 1];
  const Column& column = stmt->result->columns[number - 1];
  // A reference into the map, so Deliver moves the reading position on for the next call. A column
  // not yet read in this row starts at zero.
  size_t& offset = stmt->offsets[number];
  if (cell.null) {
    if (offset > 0) return SQL_NO_DATA;
    // For a null or a fixed-size value the offset is just a mark that it has been read, which
    // makes a second call return SQL_NO_DATA.
    offset = 1;
    if (indicator != nullptr) *indicator = SQL_NULL_DATA;
    return SQL_SUCCESS;
  }
  if (cType == SQL_C_WCHAR || cType == SQL_C_CHAR || cType == SQL_C_BINARY)
    return Deliver(stmt, AsBytes(cell, cType), offset, column.noTotal, buffer, length, indicator,
                   cType == SQL_C_WCHAR ? 2 : cType == SQL_C_CHAR ? 1 : 0);
  if (offset > 0) return SQL_NO_DATA;
  offset = 1;
  // The conversions throw on text such as abc, and an exception must not leave a function called
  // through a C interface.
  try {
    if (WriteFixed(cell, cType, buffer, indicator) == SQL_SUCCESS) return SQL_SUCCESS;
  } catch (...) {
  }
  return Fail(stmt, "07006", "restricted data type attribute violation");
}

REPLAY_EXPORT SQLRETURN SQLFetch(SQLHSTMT handle) {
  auto* stmt = static_cast<Stmt*>(handle);
  if (stmt->result == nullptr) return Fail(stmt, "24000", "invalid cursor state");
  // Positions belong to one row; kept over, they would make the next row's columns look partly or
  // wholly read.
  stmt->offsets.clear();
  // With two rows the index goes to 0, 1 and then 2, where SQL_NO_DATA is returned. It stays past
  // the end, so SQLGetData then fails with 24000.
  if (++stmt->row >= static_cast<long>(stmt->result->rows.size())) return SQL_NO_DATA;
  for (auto& [number, bound] : stmt->bound) {
    const Cell& cell = stmt->result->rows[static_cast<size_t>(stmt->row)][number - 1];
    if (cell.null) {
      if (bound.indicator != nullptr) *bound.indicator = SQL_NULL_DATA;
      continue;
    }
    // A separate position, so filling a bound buffer does not use up the column for a later
    // SQLGetData.
    size_t offset = 0;
    Deliver(stmt, AsBytes(cell, bound.cType), offset, false, bound.buffer, bound.length, bound.indicator,
            bound.cType == SQL_C_WCHAR ? 2 : 1);
  }
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLBindParameter(SQLHSTMT handle, SQLUSMALLINT number, SQLSMALLINT direction,
                                         SQLSMALLINT cType, SQLSMALLINT, SQLULEN, SQLSMALLINT, SQLPOINTER buffer,
                                         SQLLEN length, SQLLEN* indicator) {
  // Binding the same number again replaces the earlier binding.
  static_cast<Stmt*>(handle)->parameters[number] = Parameter{direction, cType, buffer, length, indicator};
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLFreeStmt(SQLHSTMT handle, SQLUSMALLINT option) {
  auto* stmt = static_cast<Stmt*>(handle);
  // Closing keeps the prepared text, the bindings and the parameters, so the statement can be
  // executed again straight away.
  if (option == SQL_CLOSE) {
    stmt->result = nullptr;
    stmt->row = -1;
  } else if (option == SQL_UNBIND) {
    stmt->bound.clear();
  } else if (option == SQL_RESET_PARAMS) {
    stmt->parameters.clear();
  }
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLCloseCursor(SQLHSTMT handle) { return SQLFreeStmt(handle, SQL_CLOSE); }
REPLAY_EXPORT SQLRETURN SQLCancel(SQLHSTMT) { return SQL_SUCCESS; }
// A statement has at most one result, so there is never another to move to.
REPLAY_EXPORT SQLRETURN SQLMoreResults(SQLHSTMT) { return SQL_NO_DATA; }
REPLAY_EXPORT SQLRETURN SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) { return SQL_SUCCESS; }

// Records count from 1 and reading does not remove them, so a caller can loop until SQL_NO_DATA
// and may ask for the same record twice.
REPLAY_EXPORT SQLRETURN SQLGetDiagRecW(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLWCHAR* state,
                                       SQLINTEGER* native, SQLWCHAR* message, SQLSMALLINT length,
                                       SQLSMALLINT* messageLength) {
  const auto* h = static_cast<Handle*>(handle);
  if (record < 1 || static_cast<size_t>(record) > h->diagnostics.size()) return SQL_NO_DATA;
  const Diagnostic& d = h->diagnostics[static_cast<size_t>(record - 1)];
  // Twelve bytes hold the five characters of an SQLSTATE and a zero, at two bytes each.
  if (state != nullptr) InfoText(d.state, state, 12, nullptr);
  if (native != nullptr) *native = d.native;
  SQLSMALLINT written = 0;
  InfoText(d.message, message, static_cast<SQLSMALLINT>(length * 2), &written);
  if (messageLength != nullptr) *messageLength = static_cast<SQLSMALLINT>(written / 2);
  return SQL_SUCCESS;
}

REPLAY_EXPORT SQLRETURN SQLGetDiagFieldW(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field,
                                         SQLPOINTER value, SQLSMALLINT, SQLSMALLINT*) {
  const auto* h = static_cast<Handle*>(handle);
  // The count belongs to the handle as a whole, so it is answered before the record number is
  // checked. Any other field of an existing record gives SQL_ERROR.
  if (field == SQL_DIAG_NUMBER && value != nullptr) {
    *static_cast<SQLINTEGER*>(value) = static_cast<SQLINTEGER>(h->diagnostics.size());
    return SQL_SUCCESS;
  }
  if (record < 1 || static_cast<size_t>(record) > h->diagnostics.size()) return SQL_NO_DATA;
  return SQL_ERROR;
}
