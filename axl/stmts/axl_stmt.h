// Statements: the typed actions that a world's methods perform in an
// execution context. This is the frame through which every statement runs:
// the abstract statement and the contract of its operations, the table of
// statement numbers with their text names, the factory that makes an empty
// statement from a number, and the archive form of a statement reference and
// of a statement list.
//
// Archive forms (little-endian):
//   statement reference   16-bit type (-1 for none), then the record
//   statement record      16-bit version, then the members
//   statement list        version 256, 32-bit count, statement references
// Readers check counts against the bytes left and stop nesting at
// kMaxStatementDepth; damaged input raises the user exception (or the
// archive's end-of-file exception) and leaks nothing.
#pragma once

#include <new>

#include "axl/functions/owned_list.h"
#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"
#include "platform/afx/afx.h"

class KcAxlContext;
class KcFunctionVisitor;

class KcAxlStmt : public KcXMLizer {
 public:
  enum KeAxlStmtType : int {
    Conditional = 0,
    Align = 1,
    StmtBlock = 4,
    FirstCreationStmt = 11,
    CreateComposite = 12,
    CreateRectGraph = 14,
    CreateAxis = 15,
    CreateQuery = 16,
    CreateDataSet = 17,
    CreateWormhole = 18,
    CreateLocator = 19,
    CreateForm = 20,
    CreateLocatorGraph = 21,
    CreateInfoObj = 22,
    CreateConnection = 23,
    CreateControl = 24,
    CreateChart = 25,
    CreateChartDataSet = 26,
    CreateChartDataSeries = 27,
    CreateChartDataPoint = 28,
    CreateChartAxis_or_LastCreationStmt = 29,
    InitGraph = 32,
    CompleteGraph = 33,
    InitDataSet = 34,
    InitContext = 35,
    InitForm = 36,
    CompleteInfoObj = 37,
    BeginProperties = 63,
    SetBooleanProperty = 64,
    SetNumericProperty = 65,
    SetStringProperty = 66,
    SetPointProperty = 67,
    SetVerticesProperty = 68,
    SetImageProperty = 69,
    SetBlobProperty = 70,
    SetQueryParam = 71,
    SetVariable = 72,
    EndProperties = 73,
    SetDispatchDataProperty = 74,
    SetActiveLocator = 80,
    EndActiveLocator = 81,
    PanelClearTransforms = 82,
    PanelSetChildren = 83,
    PanelRestoreTransforms = 84,
    BindControl = 85,
    PushGlyphContext = 86,
    PopGlyphContext = 87,
    Jump = 96,
    LaunchApp = 97,
    EnterWormhole = 98,
    ExitWormhole = 99,
    ExecSql = 100,
    DisplayToolTip = 101,
    SetMultiPolyProperty = 102,
    SetStringListProperty = 103,
    ExecScript = 104,
    PrintScene = 105,
    ShellExc = 106,
  };

  // Statements and methods nest no deeper than this when they are read.
  static constexpr int kMaxStatementDepth = 256;

  KcAxlStmt& operator=(const KcAxlStmt&) { return *this; }

  // Statements live in the statement storage's slots (a delete passes the
  // size of the statement's own class).
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* storage, std::size_t size) noexcept;

  // Nothing in the base.
  void StoreXML(KcXMLArchive& archive) const override;
  virtual ~KcAxlStmt() = default;
  virtual KeAxlStmtType GetType() const = 0;
  // A deep copy, or null when memory runs out.
  virtual KcAxlStmt* Clone() const = 0;
  // The first pass.
  virtual void Perform(KcAxlContext* ctx) = 0;
  // The pass over objects that already exist.
  virtual void Layout(KcAxlContext* ctx) = 0;
  // The pass that places a row's objects again on the context's transforms
  // from the values they hold (KcCGMethod::FollowTransforms): a statement
  // that frames objects acts as in the layout pass, a setting is passed by,
  // the end of an object's settings places it again. False where the
  // statement cannot take part (the default): the row's statements then
  // run again.
  virtual bool FollowTransforms(KcAxlContext* ctx);
  // Hands every tree and nested statement to the visitor; false as soon as
  // one gives false. True in the base.
  virtual bool Traverse(KcFunctionVisitor* visitor) const;
  virtual void Serialize(CArchive& ar) = 0;
  // The one-line text form after the indent; false, with the text unchanged,
  // for a statement without one (the base).
  virtual bool Write(const CString& indent, CString& text) const;

  // The text name of the statement's number.
  CString sGetType() const { return sGetType(GetType()); }
  // The text name of a number, or "ERROR !!! Unknown AXL statement type!!!".
  static CString sGetType(int type);
  bool operator==(const KcAxlStmt& other) const { return this == &other; }

  // A new empty statement of the number's class; null for a number without a
  // class (or one whose class has not joined yet); the format exception
  // (cause 2) for 69.
  static KcAxlStmt* CreateObject(int type);

 protected:
  KcAxlStmt() = default;
  KcAxlStmt(const KcAxlStmt&) {}
};

// A statement reference; reading a number without a class raises the user
// exception, and a statement whose record fails is deleted (the pointer is
// left null).
CArchive& operator<<(CArchive& ar, const KcAxlStmt* statement);
CArchive& operator>>(CArchive& ar, KcAxlStmt*& statement);

// A statement list. It does not own its statements: its holder deletes them
// before the list (DeleteAll). Its count is 32-bit.
class KcAxlStmtDLP : public TOwnedList<KcAxlStmtDLP, KcAxlStmt, int> {
 public:
  KcAxlStmtDLP() = default;
  // Nodes taken from the heap that many at a time (a long list's).
  explicit KcAxlStmtDLP(int blockSize) : TOwnedList(blockSize) {}
  // One element "statement" per statement.
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcAxlStmt> KcAxlStmtDLPiter;
