/*
 * Gives statements their names, their storage and their archive and XML forms. A statement
 * reference is written as a number followed by the statement's own record; reading turns the
 * number into an empty object through the factory and lets that object read the rest. Statements
 * that contain others come back through the same read operator, so a per-thread depth count limits
 * the recursion. The base class also supplies the answers for statements that do not take part in
 * an optional operation.
 */
#include "axl/stmts/axl_stmt.h"

#include <memory>

#include "axl/functions/function.h"
#include "axl/stmts/block_stmts.h"
#include "axl/stmts/chart_stmts.h"
#include "axl/stmts/context_stmts.h"
#include "axl/stmts/create_wormhole_stmt.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/navigation_stmts.h"
#include "axl/stmts/script_stmt.h"
#include "axl/stmts/sql_stmt.h"
#include "axl/stmts/property_stmts.h"
#include "datapak/archive_bounds.h"
#include "axl/stmts/statement_storage.h"
#include "gpk/props/file_format_exception.h"

namespace {

struct StatementName {
  int type;
  const char* name;
};

// The statement numbers and their text names; 11 and 29 carry the markers of
// the range of creation statements.
constexpr StatementName kStatementNames[] = {
    {0, "Conditional"},
    {1, "Align"},
    {4, "StmtBlock"},
    {11, "FirstCreationStmt"},
    {12, "CreateComposite"},
    {14, "CreateRectGraph"},
    {15, "CreateAxis"},
    {16, "CreateQuery"},
    {17, "CreateDataSet"},
    {18, "CreateWormhole"},
    {19, "CreateLocator"},
    {20, "CreateForm"},
    {21, "CreateLocatorGraph"},
    {22, "CreateInfoObj"},
    {23, "CreateConnection"},
    {24, "CreateControl"},
    {25, "CreateChart"},
    {26, "CreateChartDataSet"},
    {27, "CreateChartDataSeries"},
    {28, "CreateChartDataPoint"},
    {29, "CreateChartAxis_or_LastCreationStmt"},
    {32, "InitGraph"},
    {33, "CompleteGraph"},
    {34, "InitDataSet"},
    {35, "InitContext"},
    {36, "InitForm"},
    {37, "CompleteInfoObj"},
    {63, "BeginProperties"},
    {64, "SetBooleanProperty"},
    {65, "SetNumericProperty"},
    {66, "SetStringProperty"},
    {67, "SetPointProperty"},
    {68, "SetVerticesProperty"},
    {69, "SetImageProperty"},
    {70, "SetBlobProperty"},
    {71, "SetQueryParam"},
    {72, "SetVariable"},
    {73, "EndProperties"},
    {74, "SetDispatchDataProperty"},
    {80, "SetActiveLocator"},
    {81, "EndActiveLocator"},
    {82, "PanelClearTransforms"},
    {83, "PanelSetChildren"},
    {84, "PanelRestoreTransforms"},
    {85, "BindControl"},
    {86, "PushGlyphContext"},
    {87, "PopGlyphContext"},
    {96, "Jump"},
    {97, "LaunchApp"},
    {98, "EnterWormhole"},
    {99, "ExitWormhole"},
    {100, "ExecSql"},
    {101, "DisplayToolTip"},
    {102, "SetMultiPolyProperty"},
    {103, "SetStringListProperty"},
    {104, "ExecScript"},
    {105, "PrintScene"},
    {106, "ShellExc"},
};

// Each thread has its own count, so reads running at the same time neither need a lock nor use up
// each other's depth.
thread_local int t_statementDepth = 0;

// Counts the statements being read on this thread.
class StatementDepthGuard {
 public:
  // The check comes before the increment: a constructor that throws gets no destructor call, so
  // counting first would leave the depth one too high for good. With the limit of 256, the 256th
  // nested statement finds 255 and is accepted; the next finds 256 and raises the exception.
  StatementDepthGuard() {
    if (t_statementDepth >= KcAxlStmt::kMaxStatementDepth) AfxThrowUserException();
    ++t_statementDepth;
  }
  // Runs on a normal return and also when an exception unwinds the read, so a failed archive does
  // not reduce the depth left for the next one on this thread.
  ~StatementDepthGuard() { --t_statementDepth; }
  StatementDepthGuard(const StatementDepthGuard&) = delete;
  StatementDepthGuard& operator=(const StatementDepthGuard&) = delete;
};

}  // namespace

void* KcAxlStmt::operator new(std::size_t size) { return axl_stmts::KcStatementStorage::Allocate(size); }

// This form may not let an exception out, so every failure becomes null; the new expression then
// skips the constructor and itself yields null.
void* KcAxlStmt::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return axl_stmts::KcStatementStorage::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}

// The size must match the one given to Allocate. Deleting through a base pointer still passes the
// size of the actual class, because the destructor is virtual.
void KcAxlStmt::operator delete(void* storage, std::size_t size) noexcept {
  axl_stmts::KcStatementStorage::Free(storage, size);
}

void KcAxlStmt::StoreXML(KcXMLArchive&) const {}

// True means "go on", so a statement without trees does not end a walk over its neighbours.
bool KcAxlStmt::Traverse(KcFunctionVisitor*) const { return true; }

bool KcAxlStmt::FollowTransforms(KcAxlContext*) { return false; }

bool KcAxlStmt::Write(const CString&, CString&) const { return false; }

// A number can have a name here and still give no object: 69 is named "SetImageProperty", while
// CreateObject raises an exception for it.
CString KcAxlStmt::sGetType(int type) {
  for (const StatementName& entry : kStatementNames)
    if (entry.type == type) return entry.name;
  return "ERROR !!! Unknown AXL statement type!!!";
}

// The numbers are what archives hold, so an existing one must keep its class or stored records
// would be read by the wrong Serialize. A new statement needs its enumerator, a row in the name
// table and a case here; without the case it can be written but not read back.
KcAxlStmt* KcAxlStmt::CreateObject(int type) {
  switch (type) {
    case Conditional: return new KcStmtConditionalExp;
    case Align: return new KcStmtAlign;
    // The range markers 11 and 29 are also real statements, so both have a class.
    case FirstCreationStmt: return new KcStmtCreateGraphic;
    case CreateComposite: return new KcStmtCreateComposite;
    case CreateRectGraph: return new KcStmtCreateRectGraph;
    case CreateAxis: return new KcStmtCreateAxis;
    case CreateLocator: return new KcStmtCreateLocator;
    case CreateInfoObj: return new KcStmtCreateInfoObj;
    case CreateLocatorGraph: return new KcStmtCreateLocatorGraph;
    case CreateConnection: return new KcStmtCreateConnection;
    case CreateControl: return new KcStmtCreateControl;
    case CreateWormhole: return new KcStmtCreateWormhole;
    case InitGraph: return new KcStmtInitGraph;
    case CompleteGraph: return new KcStmtCompleteGraph;
    case CompleteInfoObj: return new KcStmtCompleteInfoObj;
    case CreateQuery: return new KcStmtCreateQuery;
    case CreateDataSet: return new KcStmtCreateDataSet;
    case InitDataSet: return new KcStmtInitDataSet;
    case CreateForm: return new KcStmtCreateForm;
    case InitForm: return new KcStmtInitForm;
    case InitContext: return new KcStmtInitContext;
    case CreateChart: return new KcStmtCreateChart;
    case CreateChartDataSet: return new KcStmtCreateChartDataSet;
    case CreateChartDataSeries: return new KcStmtCreateChartDataSeries;
    case CreateChartDataPoint: return new KcStmtCreateChartDataPoint;
    case CreateChartAxis_or_LastCreationStmt: return new KcStmtCreateChartAxis;
    case SetActiveLocator: return new KcStmtSetActiveLocator;
    case EndActiveLocator: return new KcStmtEndActiveLocator;
    case PanelClearTransforms: return new KcStmtPanelClearTransforms;
    case PanelSetChildren: return new KcStmtPanelSetChildren;
    case PanelRestoreTransforms: return new KcStmtPanelRestoreTransforms;
    case BindControl: return new KcStmtBindControl;
    case PushGlyphContext: return new KcStmtPushGlyphContext;
    case PopGlyphContext: return new KcStmtPopGlyphContext;
    case StmtBlock: return new KcStmtBlock;
    case BeginProperties: return new KcStmtBeginProperties;
    case SetBooleanProperty: return new KcStmtSetBooleanProperty;
    case SetNumericProperty: return new KcStmtSetNumericProperty;
    case SetStringProperty: return new KcStmtSetStringProperty;
    case SetPointProperty: return new KcStmtSetPointProperty;
    case SetVerticesProperty: return new KcStmtSetVerticesProperty;
    case SetBlobProperty: return new KcStmtSetBlobProperty;
    case SetQueryParam: return new KcStmtSetQueryParam;
    case SetVariable: return new KcStmtSetVariable;
    case EndProperties: return new KcStmtEndProperties;
    case SetDispatchDataProperty: return new KcStmtSetDispatchDataProperty;
    case SetMultiPolyProperty: return new KcStmtSetMultiPolyProperty;
    case SetStringListProperty: return new KcStmtSetStringListProperty;
    case Jump: return new KcStmtJump;
    case LaunchApp: return new KcStmtLaunchApp;
    case EnterWormhole: return new KcStmtEnterWormhole;
    case ExitWormhole: return new KcStmtExitWormhole;
    case DisplayToolTip: return new KcStmtDisplayToolTip;
    case PrintScene: return new KcStmtPrintScene;
    case ShellExc: return new KcStmtShellExc;
    case ExecSql: return new KcStmtExecSql;
    case ExecScript: return new KcStmtExecScript;
    case SetImageProperty:
      // The image property has a number but no statement any more.
      KcFileFormatException::Throw(KcFileFormatException::oldVersion);
    default: return nullptr;
  }
}

CArchive& operator<<(CArchive& ar, const KcAxlStmt* statement) {
  if (statement == nullptr) {
    // No record follows the -1. The reader stops there too, so the two sides must stay in step.
    ar << static_cast<short>(-1);
    return ar;
  }
  ar << static_cast<short>(statement->GetType());
  // Serialize is not const because the same method also loads; the cast lets a const statement be
  // stored.
  const_cast<KcAxlStmt*>(statement)->Serialize(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcAxlStmt*& statement) {
  // Cleared first, so that the caller sees null, not an old pointer, when any later step throws.
  statement = nullptr;
  short type = 0;
  ar >> type;
  if (type == -1) return ar;
  // Taken after the null check, so a null reference uses no level. It lives until the return and
  // thus covers Serialize, in which nested statements are read.
  StatementDepthGuard depth;
  // Owned here until the record is complete: if Serialize throws, the partly read statement is
  // deleted.
  std::unique_ptr<KcAxlStmt> read(KcAxlStmt::CreateObject(type));
  // An unknown number cannot be skipped, since the reference holds no record length that would
  // tell where the next one starts.
  if (read == nullptr) AfxThrowUserException();
  read->Serialize(ar);
  statement = read.release();
  return ar;
}

void KcAxlStmtDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    const KcAxlStmt* statement = GetNext(position);
    // A null entry ends the output: of the entries A, null, B only A gets an element.
    if (statement == nullptr) break;
    archive.Store("statement", statement);
  }
}
