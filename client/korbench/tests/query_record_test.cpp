// The records of studio queries: the query record of every version and what
// becomes of it when written again, the list record, the workbook
// information, and the diagram's records with their boxes, lines and grid.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/tests/studio_test_support.h"
#include "gpk/props/file_format_exception.h"
#include "workbook/workbook_table.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korbench_test;
using korvane::test::LE;

// A text in the archive's short string form.
Bytes Str(const std::string& text) {
  return Cat({LE<BYTE>(static_cast<BYTE>(text.size())), Bytes(text.begin(), text.end())});
}

Bytes ParamsRecord() {
  KcQueryParamDLP params;
  KcQueryParam amount("amount", "integer", true);
  params.AddTail(&amount);
  Bytes bytes = Store([&](CArchive& ar) { params.Serialize(ar); });
  params.RemoveAll();
  return bytes;
}

Bytes WorkbookInfoRecord() {
  return Cat({LE<WORD>(0x102), Str("/w/sales.kwb"), LE<BYTE>(0), Str(""), Str("Sales"), LE<BYTE>(0), Str(""),
              Str("")});
}

// The diagram record of a query without one: empty, valid only without SQL.
Bytes EmptyDiagramRecord(bool valid) {
  KcQueryDiagramObj diagram;
  diagram.SetValid(valid);
  return Store([&](CArchive& ar) { diagram.Serialize(ar); });
}

// Reads the record into a new query, then writes the query again.
Bytes Rewrite(const Bytes& record, WORD* storedVersion = nullptr) {
  auto* query = new KcQuery;
  Load(record, [&](CArchive& ar) { query->Serialize(ar); });
  if (storedVersion != nullptr) *storedVersion = query->GetStoredVersion();
  Bytes written = Store([&](CArchive& ar) { query->Serialize(ar); });
  EXPECT_EQ(query->GetStoredVersion(), KcQuery::kRecordVersion);
  query->Release();
  return written;
}

// Reads a query record into a query of its own, released whatever happens.
void ReadQuery(CArchive& ar) {
  auto* query = new KcQuery;
  struct Released {
    KcQuery* query;
    ~Released() { query->Release(); }
  } released{query};
  query->Serialize(ar);
}

TEST(QueryRecord, OlderVersionsAreWrittenAsTheCurrentOne) {
  const Bytes params = ParamsRecord();
  const Bytes info = WorkbookInfoRecord();
  const Bytes sql = Str("select a from t");
  // What each record holds is what it gives back as version 0x300: the
  // parameters, connection, workbook and group it has (empty otherwise), a
  // diagram of its own or an empty one that is not valid, SQL mode on unless
  // it says otherwise.
  const Bytes ownDiagram = EmptyDiagramRecord(true);
  const Bytes noDiagram = EmptyDiagramRecord(false);
  const Bytes noParams = Store([](CArchive& ar) { KcQueryParamDLP().Serialize(ar); });
  const Bytes noInfo = Store([](CArchive& ar) { KcWorkbookQueryInfo().Serialize(ar); });
  struct Case {
    const char* what;
    Bytes record;
    Bytes written;
  };
  const Case cases[] = {
      {"0x100", Cat({LE<WORD>(0x100), Str("Q"), sql, LE<WORD>(0xFFFF)}),
       Cat({LE<WORD>(0x300), Str("Q"), sql, noParams, Str(""), noInfo, noDiagram, LE<BYTE>(1), Str("")})},
      {"0x101", Cat({LE<WORD>(0x101), Str("Q"), sql, LE<WORD>(0xFFFF), params}),
       Cat({LE<WORD>(0x300), Str("Q"), sql, params, Str(""), noInfo, noDiagram, LE<BYTE>(1), Str("")})},
      {"0x102", Cat({LE<WORD>(0x102), Str("Q"), sql, LE<WORD>(0xFFFF), params, Str("conn")}),
       Cat({LE<WORD>(0x300), Str("Q"), sql, params, Str("conn"), noInfo, noDiagram, LE<BYTE>(1), Str("")})},
      {"0x103", Cat({LE<WORD>(0x103), Str("Q"), sql, params, Str("conn"), info}),
       Cat({LE<WORD>(0x300), Str("Q"), sql, params, Str("conn"), info, noDiagram, LE<BYTE>(1), Str("")})},
      {"0x106", Cat({LE<WORD>(0x106), Str("Q"), sql, params, Str("conn"), info, ownDiagram, LE<BYTE>(0)}),
       Cat({LE<WORD>(0x300), Str("Q"), sql, params, Str("conn"), info, ownDiagram, LE<BYTE>(0), Str("")})},
      {"0x107", Cat({LE<WORD>(0x107), Str("Q"), sql, params, Str("conn"), info, ownDiagram, LE<BYTE>(1), Str("x")}),
       Cat({LE<WORD>(0x300), Str("Q"), sql, params, Str("conn"), info, ownDiagram, LE<BYTE>(1), Str("")})},
      {"0x108",
       Cat({LE<WORD>(0x108), Str("Q"), sql, params, Str("conn"), info, ownDiagram, LE<BYTE>(1), Str("x"), Str("G")}),
       Cat({LE<WORD>(0x300), Str("Q"), sql, params, Str("conn"), info, ownDiagram, LE<BYTE>(1), Str("G")})},
      {"0x100 without SQL keeps a valid diagram", Cat({LE<WORD>(0x100), Str("Q"), Str(""), LE<WORD>(0xFFFF)}),
       Cat({LE<WORD>(0x300), Str("Q"), Str(""), noParams, Str(""), noInfo, ownDiagram, LE<BYTE>(1), Str("")})},
  };
  for (const Case& c : cases) {
    WORD stored = 0;
    EXPECT_EQ(Rewrite(c.record, &stored), c.written) << c.what;
    EXPECT_EQ(stored, c.record[0] | (c.record[1] << 8)) << c.what;
  }
}

TEST(QueryRecord, OldRecordsLackConnectionAndWorkbook) {
  auto* query = new KcQuery;
  Load(Cat({LE<WORD>(0x102), Str("Q"), Str(""), LE<WORD>(0xFFFF), ParamsRecord(), Str("c")}),
       [&](CArchive& ar) { query->Serialize(ar); });
  EXPECT_TRUE(query->IsOldRecord());
  ASSERT_EQ(query->GetParameters()->GetCount(), 1);
  EXPECT_EQ(query->GetParameters()->GetHead()->GetName(), "amount");
  query->Release();
}

// A diagram with a box of a table with a column, a join line and grid cells.
KcQuery* QueryWithDesignedDiagram() {
  auto* query = new KcQuery("Orders");
  query->SetSql("select o.id from orders o");
  query->SetConnectionName("Sales");
  query->SetQueryGroup("G1");
  KcQueryDiagramObj* diagram = query->GetDiagram();
  KcWorkbookTable table;
  table.SetName("orders");
  table.SetOwner("app");
  auto* column = new KcWorkbookColumn;
  column->SetName("id");
  column->SetParentTable(&table);
  table.AddColumn(column);
  auto* box = new KcQueryListBoxInfo(diagram, &table, "o");
  box->SetRect(CRect(10, 20, 200, 150));
  auto* other = new KcQueryListBoxInfo(diagram, &table, "p");
  diagram->GetBoxes().AddTail(box);
  diagram->GetBoxes().AddTail(other);
  auto* line = new KcQueryLine(box, other, "id", "id", ">=");
  line->SetBoundingRect(CRect(1, 2, 3, 4));
  diagram->GetLines().AddTail(line);
  diagram->GetCells().SetValue(1, 1, "o.id");
  diagram->GetCells().SetValue(8, 0, "o.id >= p.id");
  diagram->SetDescription("all orders");
  diagram->SetMaxRecords("50");
  diagram->SetUniqueResults(true);
  diagram->ResizeGrid(14, 9);
  return query;
}

TEST(QueryRecord, TheCurrentVersionIsRewrittenByteForByte) {
  KcQuery* query = QueryWithDesignedDiagram();
  const Bytes first = Store([&](CArchive& ar) { query->Serialize(ar); });
  query->Release();
  EXPECT_EQ(Bytes(first.begin(), first.begin() + 2), LE<WORD>(0x300));
  EXPECT_EQ(Rewrite(first), first);
  // Damaged records end in an exception and leak nothing.
  ExpectEveryCutRefused(first, ReadQuery);
}

TEST(QueryRecord, UnknownVersionsAndMarkersAreRefused) {
  const Bytes sql = Str("select 1");
  // Versions and markers this studio does not know: "Error: Unknown file
  // format" and the user exception. Marker 0 carries the earlier designer's
  // diagram (early_query_diagram_test.cpp), whose version is 0x100.
  for (const Bytes& record : {Cat({LE<WORD>(0x109), Str("Q"), sql}), Cat({LE<WORD>(0x0FF), Str("Q"), sql}),
                              Cat({LE<WORD>(0x101), Str("Q"), sql, LE<WORD>(5)}),
                              Cat({LE<WORD>(0x100), Str("Q"), sql, LE<WORD>(0), LE<WORD>(0x200)})})
    gpk_test::ExpectUnknownFormat(record, ReadQuery);
  // 0x104 and 0x105 hold the diagram in a form that embeds an outside grid
  // library's cell record: the file-format exception with cause 1.
  for (WORD version : {WORD(0x104), WORD(0x105)}) {
    int cause = 0;
    try {
      Load(Cat({LE<WORD>(version), Str("Q"), sql, ParamsRecord(), Str("c"), WorkbookInfoRecord(), Bytes(64, 0)}),
           ReadQuery);
    } catch (KcFileFormatException* e) {
      cause = e->GetCause();
    }
    EXPECT_EQ(cause, KcFileFormatException::unknownFormat) << version;
  }
}

TEST(QueryRecord, ListsWriteTheCountOfWhatTheyWrite) {
  KcQueryDLP empty;
  EXPECT_EQ(Store([&](CArchive& ar) { empty.Serialize(ar); }), (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));

  KcQueryDLP queries;
  for (const char* name : {"A", "B"}) {
    auto* query = new KcQuery(name);
    queries.AddTail(query);
    query->Release();
  }
  // A null entry ends the writing: the count is of the queries written.
  queries.CPtrList::AddTail(static_cast<void*>(nullptr));
  const Bytes written = Store([&](CArchive& ar) { queries.Serialize(ar); });
  queries.CPtrList::RemoveTail();
  EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), Cat({LE<WORD>(0x100), LE<DWORD>(2), LE<WORD>(0)}));
  KcQueryDLP read;
  Load(written, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetTail()->GetName(), "B");

  gpk_test::ExpectUnknownFormat(Cat({LE<WORD>(0x101), LE<DWORD>(0)}), [](CArchive& ar) { KcQueryDLP().Serialize(ar); });
  gpk_test::ExpectUnknownFormat(Cat({LE<WORD>(0x100), LE<DWORD>(1), LE<WORD>(1), LE<WORD>(0x300)}),
                                [](CArchive& ar) { KcQueryDLP().Serialize(ar); });
  ExpectEveryCutRefused(written, [](CArchive& ar) { KcQueryDLP().Serialize(ar); });
}

TEST(QueryRecord, WorkbookInformationOfEveryVersion) {
  struct Case {
    const char* what;
    Bytes record;
    int state;
  };
  const Case cases[] = {
      {"0x100 unnamed file", Cat({LE<WORD>(0x100), Str(""), LE<BYTE>(0), Str(""), Str("DS")}), KcWorkbookQueryInfo::kNone},
      {"0x100 named file", Cat({LE<WORD>(0x100), Str("w.kwb"), LE<BYTE>(0), Str(""), Str("DS")}),
       KcWorkbookQueryInfo::kSaved},
      {"0x100 in a database", Cat({LE<WORD>(0x100), Str(""), LE<BYTE>(1), Str("Repo"), Str("DS")}),
       KcWorkbookQueryInfo::kSaved},
      {"0x101 state 1", Cat({LE<WORD>(0x101), Str("w.kwb"), LE<BYTE>(0), Str(""), Str("DS"), LE<BYTE>(7)}),
       KcWorkbookQueryInfo::kNone},
  };
  for (const Case& c : cases) {
    KcWorkbookQueryInfo info;
    Load(c.record, [&](CArchive& ar) { info.Serialize(ar); });
    EXPECT_EQ(info.GetState(), c.state) << c.what;
    EXPECT_EQ(info.GetDataSource(), "DS") << c.what;
  }
  KcWorkbookQueryInfo info;
  Load(Cat({LE<WORD>(0x102), Str("w.kwb"), LE<BYTE>(1), Str("Repo"), Str("DS"), LE<BYTE>(0), Str("x1"), Str("x2")}),
       [&](CArchive& ar) { info.Serialize(ar); });
  EXPECT_EQ(info.GetExtraName2(), "x2");
  info.Reset();
  EXPECT_EQ(Store([&](CArchive& ar) { info.Serialize(ar); }),
            Cat({LE<WORD>(0x102), Str(""), LE<BYTE>(0), Str(""), Str(""), LE<BYTE>(1), Str("x1"), Str("x2")}));
  EXPECT_TRUE(IsRefused(Cat({LE<WORD>(0x103), Str("")}), [&](CArchive& ar) { info.Serialize(ar); }));
}

TEST(QueryDiagramRecord, ANewDiagramKeepsItsDefaults) {
  KcQueryDiagramObj diagram;
  const Bytes bytes = Store([&](CArchive& ar) { diagram.Serialize(ar); });
  KcQueryDiagramObj read;
  read.SetValid(false);
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(read.GetColumnCount(), 12);
  EXPECT_EQ(read.GetCells().GetRowCount(), 9);
  EXPECT_EQ(read.GetColumnWidth(12), 128);
  EXPECT_EQ(read.GetExtent(), CSize(1000, 1000));
  EXPECT_EQ(read.GetParameterListSize(), CSize(0, 0));
  EXPECT_TRUE(read.GetHideOwnerRow());
  EXPECT_FALSE(read.GetHideTableRow());
  EXPECT_TRUE(read.IsValid());
  // The reserved byte is written 1 and not read.
  Bytes zeroReserved = bytes;
  ASSERT_EQ(zeroReserved[zeroReserved.size() - 2], 1);
  zeroReserved[zeroReserved.size() - 2] = 0;
  KcQueryDiagramObj again;
  Load(zeroReserved, [&](CArchive& ar) { again.Serialize(ar); });
  EXPECT_EQ(Store([&](CArchive& ar) { again.Serialize(ar); }), bytes);
}

TEST(QueryDiagramRecord, AnOlderGridAndLineAreWrittenInTheirCurrentForms) {
  // Grid 0x200: no widths, the cells row by row.
  const Bytes grid200 = Cat({LE<WORD>(0x200), LE<int32_t>(2), LE<int32_t>(1), Str(""), Str("a"), Str("f"), Str("b")});
  // Line 1: 36 bytes in place of the operator.
  const Bytes line1 = Cat({LE<WORD>(1), LE<int32_t>(1), LE<int32_t>(2), LE<int32_t>(3), LE<int32_t>(4), Bytes(36, 7),
                           Str("c1"), Str("c2"), Str("A"), Str("B")});
  auto diagramRecord = [](const Bytes& lines, const Bytes& grid) {
    const Bytes noList = Cat({LE<WORD>(0x100), LE<WORD>(0)});
    return Cat({LE<WORD>(0x200), LE<WORD>(1), LE<WORD>(0), lines, grid, noList, noList, noList, LE<int32_t>(1000),
                LE<int32_t>(1000), LE<int32_t>(0), LE<int32_t>(0), Str(""), Str(""), LE<BYTE>(0), LE<BYTE>(1),
                LE<BYTE>(0), LE<BYTE>(0), LE<BYTE>(0), LE<BYTE>(1), LE<BYTE>(1)});
  };
  KcQueryDiagramObj diagram;
  Load(diagramRecord(Cat({LE<WORD>(1), LE<WORD>(1), line1}), grid200), [&](CArchive& ar) { diagram.Serialize(ar); });
  EXPECT_EQ(diagram.GetCells().GetValue(1, 1), "a");
  EXPECT_EQ(diagram.GetCells().GetValue(2, 0), "f");
  const Bytes line200 = Cat({LE<WORD>(0x200), LE<int32_t>(1), LE<int32_t>(2), LE<int32_t>(3), LE<int32_t>(4), Str("="),
                             Str("c1"), Str("c2"), Str("A"), Str("B")});
  // Grid 0x201: column by column, each with its width.
  const Bytes grid201 = Cat({LE<WORD>(0x201), LE<int32_t>(2), LE<int32_t>(1), LE<int32_t>(128), Str(""), Str("f"),
                             LE<int32_t>(128), Str("a"), Str("b")});
  EXPECT_EQ(Store([&](CArchive& ar) { diagram.Serialize(ar); }),
            diagramRecord(Cat({LE<WORD>(1), LE<WORD>(1), line200}), grid201));
  // Unknown versions of the diagram, its grid and its line raise the
  // file-format exception.
  for (const Bytes& record : {Cat({LE<WORD>(0x201)}), diagramRecord(Cat({LE<WORD>(1), LE<WORD>(0)}), Cat({LE<WORD>(0x202)})),
                              diagramRecord(Cat({LE<WORD>(1), LE<WORD>(1), LE<WORD>(2)}), grid201)}) {
    int cause = 0;
    try {
      KcQueryDiagramObj refused;
      Load(record, [&](CArchive& ar) { refused.Serialize(ar); });
    } catch (KcFileFormatException* e) {
      cause = e->GetCause();
    } catch (CArchiveException* e) {
      e->Delete();
    }
    EXPECT_EQ(cause, KcFileFormatException::unknownFormat);
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
