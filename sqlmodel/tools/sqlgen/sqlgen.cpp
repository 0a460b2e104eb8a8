// sqlgen: query models as SQL text and back, per DBMS dialect.
//
//   sqlgen --dialect <D> model <model.txt | ->
//       prints the SQL text of the model (exactly the text, no final line
//       break)
//   sqlgen --dialect <D> parse <workbook.kwb | fixture.txt> <sql.txt | ->
//       reads the SQL text into a model against the workbook (a ".kwb" file
//       or a kwbtool fixture) and prints the model
//
// A dialect is a DBMS type name (CALVERA, ORACLE, SQLITE, POSTGRESQL ...) or
// its code. The model text has one element a line, fields separated by "|":
//
//   name | <query name>            distinct            grouping
//   max | <row limit>              parameter | <name> | <type>
//   table | <owner> | <name> | <alias>
//   column | <expression> [| <alias> [| <aggregate> | <argument>]]
//   join | <expression> | <operator> | <expression>
//   where | <condition>            having | <condition>
//   sort | <column position from 1> | ascending|descending | <number>
//
// Exit status: 0 done, 1 refused or failed (the reason on standard error),
// 2 usage.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sqlmodel/query_model.h"
#include "workbook/tools/kwbtext/workbook_text.h"
#include "workbook/workbook_jov.h"

namespace {

// Returns the exit status so that main can end with it directly. The message goes to standard
// error and leaves standard output to results.
int Usage() {
  std::cerr << "usage: sqlgen --dialect <DBMS type> model <model.txt | ->\n"
               "       sqlgen --dialect <DBMS type> parse <workbook.kwb | fixture.txt> <sql.txt | ->\n";
  return 2;
}

// Text with nothing but blanks gives an empty string. Otherwise " a b " has its first character at
// 1 and its last at 3, so 3 characters are kept. Including \r removes the rest of a Windows line
// end.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// An empty field in the middle is kept, but nothing is added after a final bar: "table | | t |"
// gives "table", "" and "t". Callers therefore have to check the count before they use an index.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; std::getline(stream, field, '|');) fields.push_back(Trim(field));
  return fields;
}

// Goes through a C string and so ends at the first zero byte, whereas Str below copies by length.
CString Text(const std::string& text) { return CString(text.c_str()); }
std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// Fails only when a file cannot be opened: an empty file succeeds with empty text, and standard
// input always succeeds. Binary mode leaves line ends as they are in the file.
bool ReadAll(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Applies each line to the model as soon as it is read, so the order of lines matters and a
// failure leaves the model partly filled. The caller has to drop it then. The error names the
// line, counted from 1 with blank lines and comments included.
bool ReadModel(const std::string& text, KcQueryModel& model, std::string& error) {
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const std::vector<std::string> f = Fields(line);
    if (f.empty() || f[0].empty() || f[0][0] == '#') continue;
    const std::string& kind = f[0];
    // A field that is not there reads as empty, which is what lets optional fields at the end of a
    // line be left off.
    auto field = [&](size_t i) { return i < f.size() ? Text(f[i]) : CString(); };
    if (kind == "name") {
      model.SetQueryName(field(1));
    } else if (kind == "distinct") {
      model.SetUniqueResults(true);
    } else if (kind == "grouping") {
      model.SetGroupingFlag(true);
    } else if (kind == "max") {
      // Taken over unchecked. A limit that is not a number shows up only when the SQL text comes
      // out empty.
      model.SetMaxRecords(field(1));
    } else if (kind == "parameter") {
      KcQueryParam param(field(1), field(2), true);
      model.AddParameter(&param);
    } else if (kind == "table") {
      model.AppendTable(new KcQueryModelTable(field(1), field(2), field(3)));
    } else if (kind == "column") {
      KcQueryModelAggregate* pAggregate = nullptr;
      // The fourth field decides whether the column is an aggregate. In "column | SUM(o.amount) |
      // total | SUM | o.amount" it is SUM. The same object then goes into the model's list and
      // into the column, and its presence sets the column's aggregate flag.
      if (f.size() > 3 && !f[3].empty()) {
        pAggregate = new KcQueryModelAggregate(field(3), field(4));
        model.AppendAggregate(pAggregate);
      }
      model.AppendColumn(new KcQueryModelColumnInfo(field(1), field(2), pAggregate, nullptr, pAggregate != nullptr));
    } else if (kind == "join") {
      model.AppendJoinConstraint(new KcQueryModelJoinConstraint(field(1), field(2), field(3)));
    } else if (kind == "where") {
      model.SetRowFilterConstraint(field(1));
    } else if (kind == "having") {
      model.SetGroupingFilterConstraint(field(1));
    } else if (kind == "sort") {
      // The file counts columns from 1 and the lookup from 0, so "sort | 2 | descending | 1" asks
      // for index 1. The column lines have to come before the sort lines that refer to them.
      KcQueryModelColumnInfo* pColumn = model.FindColumnInfoBasedPos(std::atoi(f.size() > 1 ? f[1].c_str() : "0") - 1);
      auto* pSort = new KcQueryModelSort(pColumn, field(2), std::atoi(f.size() > 3 ? f[3].c_str() : "0"));
      // The sort object exists before the column is checked. If there is no column or the model
      // refuses the sort, it still belongs to this function and is deleted here.
      if (pColumn == nullptr || !model.AppendSortModel(pSort)) {
        delete pSort;
        error = "line " + std::to_string(lineNumber) + ": no such column or sort number taken";
        return false;
      }
      // Set only after the model has taken the sort, since otherwise the column would point to a
      // deleted object.
      pColumn->SetSortModel(pSort);
    } else {
      // An unknown word ends the reading, so a misspelt element is reported and not silently
      // dropped.
      error = "line " + std::to_string(lineNumber) + ": unknown element '" + kind + "'";
      return false;
    }
  }
  return true;
}

// Writes the form that ReadModel takes, with columns ahead of sorts because a sort line is
// resolved the moment it is read. Empty elements are left out altogether.
void WriteModel(const KcQueryModel& model, std::ostream& out) {
  if (!model.GetQueryName().IsEmpty()) out << "name | " << Str(model.GetQueryName()) << "\n";
  if (model.IsUniqueResults()) out << "distinct\n";
  if (model.GetGroupingFlag()) out << "grouping\n";
  if (!model.GetMaxRecords().IsEmpty()) out << "max | " << Str(model.GetMaxRecords()) << "\n";
  const KcQueryParamDLP& parameters = model.GetParameterList();
  for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) {
    const KcQueryParam* pParam = parameters.GetNext(position);
    out << "parameter | " << Str(pParam->GetName()) << " | " << Str(pParam->GetType()) << "\n";
  }
  const KcQueryModelTableList& tables = model.GetTableList();
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelTable* pTable = tables.GetNext(position);
    out << "table | " << Str(pTable->GetOwner()) << " | " << Str(pTable->GetName()) << " | " << Str(pTable->GetAlias())
        << "\n";
  }
  const KcQueryModelColumnList& columns = model.GetColumnList();
  for (POSITION position = columns.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelColumnInfo* pColumn = columns.GetNext(position);
    out << "column | " << Str(pColumn->GetFieldExpr());
    // An aggregate needs the alias field before it even when the alias is empty, or its name would
    // move from the fourth field to the third and be read as the alias.
    if (!pColumn->GetAlias().IsEmpty() || pColumn->GetAggregateModel() != nullptr)
      out << " | " << Str(pColumn->GetAlias());
    if (const KcQueryModelAggregate* pAggregate = pColumn->GetAggregateModel())
      out << " | " << Str(pAggregate->GetDisplayName()) << " | " << Str(pAggregate->GetArgExpr());
    out << "\n";
  }
  const KcQueryModelJoinList& joins = model.GetJoinConstraintList();
  for (POSITION position = joins.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelJoinConstraint* pJoin = joins.GetNext(position);
    out << "join | " << Str(pJoin->GetExpr1()) << " | " << Str(pJoin->GetOperator()) << " | " << Str(pJoin->GetExpr2())
        << "\n";
  }
  // Conditions are kept on one line each.
  auto oneLine = [](CString text) {
    // The model is read line by line, so a break inside a condition would cut it off. Generated
    // conditions do have breaks, one after each AND. The parameter is a copy, and the model keeps
    // its own text.
    text.Replace("\n", " ");
    return Str(text);
  };
  if (!model.GetRowFilterConstraint().IsEmpty()) out << "where | " << oneLine(model.GetRowFilterConstraint()) << "\n";
  if (!model.GetGroupingFilterConstraint().IsEmpty())
    out << "having | " << oneLine(model.GetGroupingFilterConstraint()) << "\n";
  const KcQueryModelSortList& sorts = model.GetSortList();
  for (POSITION position = sorts.GetHeadPosition(); position != nullptr;) {
    const KcQueryModelSort* pSort = sorts.GetNext(position);
    // A sort knows its column only by pointer, so the position is found by walking the column
    // list, counting from 1. A result of 0 means the column is not in the list.
    int nIndex = 0;
    int nFound = 0;
    for (POSITION columnPosition = columns.GetHeadPosition(); columnPosition != nullptr;) {
      ++nIndex;
      // GetNext also moves the position on, so it must be called exactly once per turn.
      if (columns.GetNext(columnPosition) == pSort->GetColumnInfo()) nFound = nIndex;
    }
    out << "sort | " << nFound << " | " << Str(pSort->GetSortType()) << " | " << pSort->GetSortNumber() << "\n";
  }
}

// Reports a failure itself, so the caller only has to return its status.
std::unique_ptr<KcWorkbookBase> LoadWorkbook(const std::string& path) {
  std::string error;
  std::unique_ptr<KcWorkbookBase> workbook = korvane::workbook::LoadWorkbookFile(path, error);
  if (workbook == nullptr) std::cerr << "sqlgen: cannot read the workbook " << path << " " << error << "\n";
  return workbook;
}

}  // namespace

int main(int argc, char** argv) {
  KeDBMSType type = CALVERA;
  // The count is tested first, so argv[1] to argv[3] are read only when they exist.
  if (argc < 4 || std::string(argv[1]) != "--dialect" || !korvane::workbook::ParseDbmsType(argv[2], type))
    return Usage();
  const std::string command = argv[3];
  // The number of arguments must match exactly. A known command with too few or too many falls
  // through to the usage text at the end.
  if (command == "model" && argc == 5) {
    std::string text;
    std::string error;
    KcQueryModel model;
    // When the file cannot be opened, error is still empty and the message ends after the path.
    // Otherwise it names the line.
    if (!ReadAll(argv[4], text) || !ReadModel(text, model, error)) {
      std::cerr << "sqlgen: cannot read the model " << argv[4] << " " << error << "\n";
      return 1;
    }
    const CString sql = model.GetQueryText(type);
    // Empty text is the only sign of refusal that is checked here, so the message has to list the
    // possible reasons together.
    if (sql.IsEmpty()) {
      std::cerr << "sqlgen: the model gives no SQL text (no columns or tables, or a row limit that is not a number)\n";
      return 1;
    }
    std::cout << Str(sql);
    return 0;
  }
  if (command == "parse" && argc == 6) {
    // Declared before the model and so destroyed after it. The model is only lent the plain
    // pointer.
    std::unique_ptr<KcWorkbookBase> workbook = LoadWorkbook(argv[4]);
    std::string sql;
    if (!workbook) return 1;
    if (!ReadAll(argv[5], sql)) {
      std::cerr << "sqlgen: cannot read " << argv[5] << "\n";
      return 1;
    }
    // Must come before BuildQueryModel, which takes blank text for a valid query and would let the
    // program end with status 0 and an empty model.
    if (Trim(sql).empty()) {
      std::cerr << "sqlgen: there is nothing to parse: " << argv[5] << " holds no SQL text\n";
      return 1;
    }
    KcQueryModel model;
    if (!model.BuildQueryModel(type, workbook.get(), Text(sql))) {
      std::cerr << "sqlgen: the SQL text does not read as a query of this workbook\n";
      return 1;
    }
    WriteModel(model, std::cout);
    return 0;
  }
  return Usage();
}
