/*
 * Turns directive lines or a stored record into a workbook, and prints a catalog back as an
 * indented listing. Reading splits each line into fields, lets the first field pick the branch
 * that builds one object, and hands that object to the workbook at once. Later lines look up what
 * earlier ones added, so types must come before the columns and row fields that name them, and
 * tables before their keys. When the lines run out, column types are set up and child columns
 * expanded. The listing walks the workbook's lists in their stored order, so its output follows
 * the order of insertion.
 */
#include "workbook/tools/kwbtext/workbook_text.h"

#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "workbook/workbook_jov.h"

namespace korvane::workbook {

namespace {

using Fields = std::vector<std::string>;

// Stream extraction treats tabs like blanks and drops the carriage return of a CRLF line. A lone
// "-" keeps the place of an empty field, so "table - Orders view" gives "table", "", "Orders" and
// "view", and the later indexes stay right.
Fields Split(const std::string& line) {
  Fields fields;
  std::istringstream stream(line);
  for (std::string field; stream >> field;) fields.push_back(field == "-" ? std::string() : field);
  return fields;
}

CString Text(const std::string& text) { return CString(text.c_str()); }

// The whole text must be one decimal number: "12" is taken, while "12x" is refused because parsing
// stops at the x. On failure value keeps what it held.
bool ToInt(const std::string& text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test, since strtol stops at its terminator at once and *end alone
  // would let it pass as 0. The lower bound refuses -2147483648, although an int could hold it.
  if (text.empty() || *end != '\0' || parsed < -2147483647L || parsed > 2147483647L) return false;
  value = static_cast<int>(parsed);
  return true;
}

// The value of an option "name=value" among the fields from index first.
bool Option(const Fields& fields, size_t first, const std::string& name, std::string& value) {
  for (size_t i = first; i < fields.size(); ++i)
    if (fields[i].rfind(name + "=", 0) == 0) {
      // For name "alias" the field "alias=Orders" is cut after 5 + 1 characters, which leaves
      // "Orders". A bare "alias=" still counts as found, with an empty value, and the first
      // matching field wins.
      value = fields[i].substr(name.size() + 1);
      return true;
    }
  return false;
}

// Compares whole fields and minds case, so "pk" is not found in "pk=1" or "PK".
bool HasFlag(const Fields& fields, size_t first, const std::string& flag) {
  for (size_t i = first; i < fields.size(); ++i)
    if (fields[i] == flag) return true;
  return false;
}

// "Id,Line" gives two names and "Id,," gives "Id" and an empty one. A single trailing comma adds
// nothing, and an empty list gives no names at all.
std::vector<CString> SplitNames(const std::string& list) {
  std::vector<CString> names;
  std::istringstream stream(list);
  for (std::string name; std::getline(stream, name, ',');) names.push_back(Text(name));
  return names;
}

// The caller owns the returned list. Null means that some name has no column in pTable, in which
// case the partly filled list is deleted here. An empty text yields an empty list, not null.
KcWorkbookKeyList* KeyColumns(const KcWorkbookTable* pTable, const std::string& list) {
  auto* pList = new KcWorkbookKeyList();
  for (const CString& name : SplitNames(list)) {
    KcWorkbookColumn* pColumn = pTable->FindColumn(name);
    if (pColumn == nullptr) {
      delete pList;
      return nullptr;
    }
    pList->AddKeyColumn(pColumn);
  }
  return pList;
}

// Carries the state that spans lines, namely the table that column directives add to. One reader
// must therefore serve a whole fixture, and the workbook it refers to must outlive it.
class FixtureReader {
 public:
  explicit FixtureReader(KcWorkbook& workbook) : m_workbook(workbook) {}

  // False with a reason when the directive is not understood.
  bool Apply(const Fields& f, std::string& reason);

 private:
  // The count includes the directive itself while the message leaves it out: "table dbo" has 2 of
  // the 3 fields asked for, and the reason says that 'table' needs 2 fields.
  bool Need(const Fields& f, size_t count, std::string& reason) {
    if (f.size() >= count) return true;
    reason = "'" + f[0] + "' needs " + std::to_string(count - 1) + " fields";
    return false;
  }

  KcWorkbook& m_workbook;
  // Null until the first table directive, then the table of the latest one. The workbook owns it,
  // because the branch that creates it also adds it there.
  KcWorkbookTable* m_pTable = nullptr;
};

// Each test joins a directive's name with Need. A known directive with too few fields thus fails
// its own branch, matches no other, and reaches the last else with its reason already set. The
// caller must pass at least one field and an empty reason, or an old reason would hide the new
// one.
bool FixtureReader::Apply(const Fields& f, std::string& reason) {
  const std::string& directive = f[0];
  KeDBMSType dbms = GENERIC;
  if (directive == "datasource" && Need(f, 2, reason)) {
    m_workbook.SetDataSource(Text(f[1]));
  } else if (directive == "user" && Need(f, 2, reason)) {
    m_workbook.SetUser(Text(f[1]));
  } else if (directive == "password" && Need(f, 2, reason)) {
    m_workbook.SetPassword(Text(f[1]));
  } else if (directive == "dbms" && Need(f, 2, reason)) {
    if (!ParseDbmsType(f[1], dbms)) {
      reason = "unknown DBMS type " + f[1];
      return false;
    }
    m_workbook.SetDBMSType(dbms);
  } else if (directive == "description" && Need(f, 2, reason)) {
    std::string rest;
    // The words are joined again with single blanks, so runs of blanks in the line shrink: "Sales
    // by region" becomes "Sales by region".
    for (size_t i = 1; i < f.size(); ++i) rest += (i > 1 ? " " : "") + f[i];
    m_workbook.SetDescription(Text(rest));
  } else if (directive == "type" && Need(f, 5, reason)) {
    int code = 0, generic = 0, group = 0;
    if (!ToInt(f[1], code) || !ToInt(f[3], generic) || !ToInt(f[4], group)) {
      reason = "type codes must be numbers";
      return false;
    }
    auto* pType = new KcWorkbookDatatype();
    pType->SetPhysicalCode(code);
    pType->SetTypeName(Text(f[2]));
    pType->SetGenericCode(static_cast<enumDataType>(generic));
    pType->SetTypeGroup(static_cast<enumDataTypeGroup>(group));
    std::string value;
    if (Option(f, 5, "ext", value)) pType->AddExtendedTypeName(Text(value));
    if (Option(f, 5, "base", value)) pType->SetBaseExtendedTypeName(Text(value));
    m_workbook.GetDatatypeList()->AddDataType(pType);
  } else if (directive == "field" && Need(f, 7, reason)) {
    // The row type is found by name among the types already added, so its type line must stand
    // above its field lines.
    KcWorkbookDatatype* pRow = m_workbook.GetDatatypeList()->GetDataTypeByPhysicalName(Text(f[1]));
    int code = 0, generic = 0, group = 0;
    if (pRow == nullptr || !ToInt(f[3], code) || !ToInt(f[5], generic) || !ToInt(f[6], group)) {
      reason = "unknown row type or bad codes";
      return false;
    }
    auto* pField = new KcWorkbookDatatype();
    pField->SetName(Text(f[2]));
    pField->SetPhysicalCode(code);
    pField->SetTypeName(Text(f[4]));
    pField->SetGenericCode(static_cast<enumDataType>(generic));
    pField->SetTypeGroup(static_cast<enumDataTypeGroup>(group));
    pRow->AddComponent(pField);
  } else if (directive == "table" && Need(f, 3, reason)) {
    m_pTable = new KcWorkbookTable();
    m_pTable->SetOwner(Text(f[1]));
    m_pTable->SetName(Text(f[2]));
    // When both flags are given, view wins over synonym; with neither, the entry is a plain table.
    m_pTable->SetType(HasFlag(f, 3, "view") ? TT_VIEW : HasFlag(f, 3, "synonym") ? TT_SYNONYM : TT_TABLE);
    std::string alias;
    if (Option(f, 3, "alias", alias)) m_pTable->SetAlias(Text(alias));
    m_pTable->JustImported(true);
    m_workbook.AddTable(m_pTable);
  } else if (directive == "column" && Need(f, 3, reason)) {
    if (m_pTable == nullptr) {
      reason = "a column before any table";
      return false;
    }
    const KcWorkbookDatatype* pType = m_workbook.GetDatatypeList()->GetDataTypeByPhysicalName(Text(f[2]));
    if (pType == nullptr) {
      reason = "unknown type " + f[2];
      return false;
    }
    auto* pColumn = new KcWorkbookColumn();
    pColumn->SetName(Text(f[1]));
    pColumn->SetParentTable(m_pTable);
    // The column gets its own copy of the type. The directive has no fields for precision, scale
    // or width, so the next lines take all three from the named type.
    pColumn->SetDataType(pType->Copy(), true, true);
    pColumn->SetPrecision(pType->GetPrecision());
    pColumn->SetScale(pType->GetScale());
    pColumn->SetWidth(static_cast<int>(pType->GetLength()));
    std::string alias;
    if (Option(f, 3, "alias", alias)) pColumn->SetAlias(Text(alias));
    const bool bPrimaryKey = HasFlag(f, 3, "pk");
    pColumn->SetPrimaryKey(bPrimaryKey);
    m_pTable->AddColumn(pColumn);
    // The key is recorded twice, as a flag on the column and as an entry in the table's list. Code
    // that changes one must keep the other in step.
    if (bPrimaryKey) m_pTable->AddPrimaryKeyColumn(pColumn);
  } else if (directive == "key" && Need(f, 8, reason)) {
    int type = 0;
    KcWorkbookTable* pOrigin = m_workbook.FindTable(Text(f[2]), Text(f[3]));
    KcWorkbookTable* pDestination = m_workbook.FindTable(Text(f[5]), Text(f[6]));
    if (!ToInt(f[1], type) || pOrigin == nullptr || pDestination == nullptr) {
      reason = "unknown table or bad key type";
      return false;
    }
    KcWorkbookKeyList* pKeys = KeyColumns(pOrigin, f[4]);
    KcWorkbookKeyList* pForeignKeys = KeyColumns(pDestination, f[7]);
    // Both lists are built before either is checked, so one cleanup serves all failures; deleting
    // a null list does nothing. "Id,Line" against "OrderId" is 2 columns against 1 and is refused
    // here.
    if (pKeys == nullptr || pForeignKeys == nullptr || pKeys->GetCount() != pForeignKeys->GetCount()) {
      delete pKeys;
      delete pForeignKeys;
      reason = "unknown or unmatched key columns";
      return false;
    }
    auto* pKey = new KcWorkbookForeignKey(pOrigin, pDestination);
    pKey->SetKey(pKeys);
    pKey->SetForeignKey(pForeignKeys);
    pKey->SetType(static_cast<KeFKType>(type));
    pKey->SetKeyType();
    // The key is stored with its origin table only, so the dump prints it once, under that table,
    // and GetRelationshipCount counts it once.
    pOrigin->AddForeignKey(pKey);
  } else if (directive == "aggregate" && Need(f, 3, reason)) {
    m_workbook.AddAggregate(new KcWorkbookAggregate(Text(f[1]), Text(f[2])));
  } else if (directive == "operator" && Need(f, 3, reason)) {
    m_workbook.AddOperator(new KcWorkbookOperator(Text(f[1]), Text(f[2])));
  } else if (directive == "function" && Need(f, 6, reason)) {
    auto* pFunction = new KcWorkbookFunction(Text(f[2]), Text(f[3]));
    // Each function line makes a new function with exactly one overload. Two lines with the same
    // owner and name give two functions, not one with two overloads.
    pFunction->AddFunctionOverload(new KcWorkbookFunctionOverload(Text(f[4]), Text(f[5])));
    m_workbook.AddFunction(pFunction, f[1] == "boolean" ? OT_BOOLEAN_FUNCTION : OT_GENERAL_FUNCTION);
  } else if (directive == "procedure" && Need(f, 3, reason)) {
    m_workbook.AddProcedure(new KcWorkbookProcedure(Text(f[1]), Text(f[2])));
  } else {
    // A reason left by Need is kept, so a short line is reported as short and not as unknown.
    if (reason.empty()) reason = "unknown directive '" + directive + "'";
    return false;
  }
  return true;
}

// Copies by length and not up to a terminator, so a zero character inside the text does not cut it
// off.
std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// The owner and its dot are left out when the table has no owner. A null table prints as "?",
// which lets a key without a table still be listed.
std::string Qualified(const KcWorkbookTable* pTable) {
  if (pTable == nullptr) return "?";
  return pTable->GetOwnerDirect().IsEmpty() ? Str(pTable->GetName())
                                            : Str(pTable->GetOwnerDirect()) + "." + Str(pTable->GetName());
}

// A null list and an empty list both give empty text, so the dump shows such a key side as "()".
std::string Names(const KcWorkbookKeyList* pList) {
  std::string names;
  for (POSITION position = pList != nullptr ? pList->GetHeadPosition() : nullptr; position != nullptr;) {
    if (!names.empty()) names += ",";
    names += Str(pList->GetNext(position)->GetName());
  }
  return names;
}

// Row types hold components that are types themselves, so the function calls itself with two more
// blanks of indent for each level.
void DumpType(const KcWorkbookDatatype* pType, std::ostream& out, const std::string& indent) {
  out << indent << "type " << pType->GetPhysicalCode() << " " << pType->GetTypeName()
      << " generic=" << static_cast<int>(pType->GetGenericCode())
      << " group=" << static_cast<int>(pType->GetTypeGroup());
  // Going through CString treats a null name like an empty one, and the option is left out in both
  // cases.
  if (!CString(pType->GetName()).IsEmpty()) out << " name=" << pType->GetName();
  if (pType->GetExtendedTypeName(0) != nullptr) out << " ext=" << pType->GetExtendedTypeName(0);
  if (!CString(pType->GetBaseExtendedTypeName()).IsEmpty()) out << " base=" << pType->GetBaseExtendedTypeName();
  out << "\n";
  const KcWorkbookDatatypeList& components = pType->GetListComponents();
  for (POSITION position = components.GetHeadPosition(); position != nullptr;)
    DumpType(components.GetNext(position), out, indent + "  ");
}

// Child columns are printed by recursion under their parent. A null child list ends the descent,
// and optional attributes appear only when they are set.
void DumpColumn(const KcWorkbookColumn* pColumn, std::ostream& out, const std::string& indent) {
  CString fullName;
  pColumn->GetFullName('.', fullName);
  out << indent << "column " << Str(fullName)
      << " type=" << (pColumn->GetDataType() != nullptr ? pColumn->GetDataType()->GetTypeName() : "(none)")
      << " code=" << pColumn->GetPhysicalCode();
  if (!pColumn->GetExtendedTypeName().IsEmpty()) out << " ext=" << Str(pColumn->GetExtendedTypeName());
  if (!pColumn->GetAlias().IsEmpty()) out << " alias=" << Str(pColumn->GetAlias());
  if (!pColumn->GetDescription().IsEmpty()) out << " description=" << Str(pColumn->GetDescription());
  if (pColumn->IsPrimaryKey()) out << " pk";
  if (pColumn->IsRequired()) out << " required";
  out << " width=" << pColumn->GetWidth() << " precision=" << pColumn->GetPrecision()
      << " scale=" << pColumn->GetScale() << "\n";
  if (const KcWorkbookColumnList* pChildren = pColumn->GetListColumns())
    for (POSITION position = pChildren->GetHeadPosition(); position != nullptr;)
      DumpColumn(pChildren->GetNext(position), out, indent + "  ");
}

}  // namespace

// A number is taken as the code without a check against the known ones; other text is compared
// with the names szGetDBMSType gives for the listed codes. When nothing matches, type is left as
// it was.
bool ParseDbmsType(const std::string& text, KeDBMSType& type) {
  int code = 0;
  if (ToInt(text, code)) {
    type = static_cast<KeDBMSType>(code);
    return true;
  }
  for (int candidate : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21})
    if (CString(szGetDBMSType(candidate)).CompareNoCase(Text(text)) == 0) {
      type = static_cast<KeDBMSType>(candidate);
      return true;
    }
  return false;
}

// Stops at the first line that is refused. What the earlier lines added stays in the workbook, and
// the closing steps for the columns are not run, so a caller should drop the workbook on false.
bool ReadWorkbookText(std::istream& in, KcWorkbook& workbook, std::string& error) {
  FixtureReader reader(workbook);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines are counted too, so the number in the error matches the line in the
    // file.
    ++lineNumber;
    const Fields fields = Split(line);
    // A first field emptied by "-" is fine here, since index 0 of an empty std::string reads as
    // '\0'. Such a line goes on to Apply and is refused as an unknown directive.
    if (fields.empty() || fields[0][0] == '#') continue;
    std::string reason;
    if (!reader.Apply(fields, reason)) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      return false;
    }
  }
  // What a load does at its end, so that a built workbook and its reloaded
  // file hold the same child columns.
  workbook.SetupColumnDataTypes();
  // KcWorkbook::ReadAfterVersion makes the same two calls in the same order, so a change to one
  // place belongs in both.
  ExpandColumns(workbook.GetTableList(), workbook.GetDatatypeList());
  return true;
}

// Works for both workbook kinds through their common catalog class. User and DBMS type are printed
// only for the ODBC kind, after the type test that makes the cast to KcWorkbook valid.
void DumpWorkbook(KcWorkbookCatalog& workbook, std::ostream& out) {
  out << "workbook kind=" << (workbook.GetType() == WORKBOOK_JOV ? "host-query" : "odbc")
      << " data-source=" << Str(workbook.GetDataSource());
  if (workbook.GetType() == WORKBOOK_ODBC) {
    auto& odbc = static_cast<KcWorkbook&>(workbook);
    out << " user=" << Str(odbc.GetUser()) << " dbms=" << szGetDBMSType(odbc.GetDBMSType());
  }
  out << " password=" << (workbook.GetPassword().IsEmpty() ? "none" : "set")
      << " dbms-name=" << Str(workbook.GetDBMSName()) << " default-db=" << Str(workbook.GetDefaultDB())
      << " description=" << Str(workbook.GetDescription()) << "\n";
  const KcWorkbookDatatypeList* pTypes = workbook.GetDatatypeList();
  out << "types " << pTypes->GetCount() << "\n";
  for (POSITION position = pTypes->GetHeadPosition(); position != nullptr;)
    DumpType(pTypes->GetNext(position), out, "  ");
  KcWorkbookTableList* pTables = workbook.GetTableList();
  // The column figure counts top-level columns, so a table with expanded child columns shows more
  // column lines below than this header says.
  out << "tables " << pTables->GetCount() << " columns " << workbook.GetColumnCount() << " keys "
      << workbook.GetRelationshipCount() << "\n";
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookTable* pTable = pTables->GetNext(position);
    static const char* const kTypes[] = {"table", "view", "synonym"};
    out << "  table " << Qualified(pTable) << " "
        << kTypes[pTable->GetType() >= 0 && pTable->GetType() <= 2 ? pTable->GetType() : 0];
    if (!pTable->GetAlias().IsEmpty()) out << " alias=" << Str(pTable->GetAlias());
    if (!pTable->GetDescription().IsEmpty()) out << " description=" << Str(pTable->GetDescription());
    out << "\n";
    const KcWorkbookColumnList* pColumns = pTable->GetColumnList();
    for (POSITION columnPosition = pColumns->GetHeadPosition(); columnPosition != nullptr;)
      DumpColumn(pColumns->GetNext(columnPosition), out, "    ");
    const KcWorkbookForeignKeyList* pKeys = pTable->GetForeignKeyList();
    for (POSITION keyPosition = pKeys->GetHeadPosition(); keyPosition != nullptr;) {
      const KcWorkbookForeignKey* pKey = pKeys->GetNext(keyPosition);
      out << "    key type=" << static_cast<int>(pKey->GetType()) << " " << Qualified(pKey->GetOriginTable()) << "("
          << Names(pKey->GetKeyList()) << ") -> " << Qualified(pKey->GetDestinationTable()) << "("
          << Names(pKey->GetForeignKeyList()) << ")" << (pKey->IsOneToOne() ? " one-to-one" : " one-to-many") << "\n";
    }
  }
  const KcWorkbookOperatorList* pOperators = workbook.GetOperatorList();
  for (POSITION position = pOperators->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookOperator* pOperator = pOperators->GetNext(position);
    out << "operator " << Str(pOperator->GetSQLText()) << " " << Str(pOperator->GetDisplayText()) << "\n";
  }
  for (const auto& [label, pFunctions] :
       {std::pair<const char*, KcWorkbookFunctionList*>{"boolean", workbook.GetBooleanFunctionList()},
        {"general", workbook.GetGeneralFunctionList()}}) {
    for (POSITION position = pFunctions->GetHeadPosition(); position != nullptr;) {
      const KcWorkbookFunction* pFunction = pFunctions->GetNext(position);
      // Overloads follow on the function's own line: owner "dbo", name "Round" and one overload
      // "n" returning "int" in the general list print as "function general dbo.Round n->int".
      out << "function " << label << " " << Str(pFunction->GetOwner()) << "." << Str(pFunction->GetName());
      const KcWorkbookFunctionOverloadList* pOverloads = pFunction->GetFunctionOverloadList();
      for (POSITION overloadPosition = pOverloads->GetHeadPosition(); overloadPosition != nullptr;) {
        const KcWorkbookFunctionOverload* pOverload = pOverloads->GetNext(overloadPosition);
        out << " " << Str(pOverload->GetText()) << "->" << Str(pOverload->GetReturnValue());
      }
      out << "\n";
    }
  }
  const KcWorkbookAggregateList* pAggregates = workbook.GetAggregateList();
  for (POSITION position = pAggregates->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookAggregate* pAggregate = pAggregates->GetNext(position);
    out << "aggregate " << Str(pAggregate->GetSQLText()) << " " << Str(pAggregate->GetDisplayText()) << "\n";
  }
  const KcWorkbookProcedureList* pProcedures = workbook.GetProcedureList();
  for (POSITION position = pProcedures->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookProcedure* pProcedure = pProcedures->GetNext(position);
    out << "procedure " << Str(pProcedure->GetOwner(0)) << "." << Str(pProcedure->GetName()) << "\n";
  }
  const CStringList& report = workbook.GetLoadReport();
  for (POSITION position = report.GetHeadPosition(); position != nullptr;)
    out << "load-report " << Str(report.GetNext(position)) << "\n";
}

// The end of the path alone decides the form. A record reports failure by exception or null, a
// fixture by false, and both reach the caller as null with a text in error.
std::unique_ptr<KcWorkbookBase> LoadWorkbookFile(const std::string& path, std::string& error) {
  // For "sales.kwb" the last 4 of 9 characters are compared, case included, so "sales.KWB" is read
  // as a fixture. The length test also keeps the subtraction from going below zero.
  const bool bRecord = path.size() > 4 && path.compare(path.size() - 4, 4, ".kwb") == 0;
  if (!bRecord) {
    std::ifstream in(path);
    auto workbook = std::make_unique<KcWorkbook>();
    if (!in) {
      error = "cannot be opened";
      return nullptr;
    }
    if (!ReadWorkbookText(in, *workbook, error)) return nullptr;
    return workbook;
  }
  // Opening the file, reading the archive and refusing the record can each throw a CException
  // pointer, so all of them stay inside one try.
  try {
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<KcWorkbookBase> workbook(ReadWorkbookRecord(ar));
    ar.Close();
    if (workbook == nullptr) error = "the record is damaged or of an unknown format";
    return workbook;
  } catch (CException* pException) {
    TCHAR szCause[256] = {};
    pException->GetErrorMessage(szCause, 256);
    error = szCause[0] != '\0' ? szCause : "the record is damaged or of an unknown format";
    // MFC exceptions are thrown as pointers, and the handler that ends one has to release it
    // through Delete.
    pException->Delete();
    return nullptr;
  }
}

}  // namespace korvane::workbook
