// The control steps' records: what a new query's columns leave of the
// choices (required ones all or nothing, empty optional ones counting as
// found), and the host extras' columns.
#include <gtest/gtest.h>

#include <initializer_list>

#include "client/korbench/graphwizard/grwiz_options.h"

namespace KORVANE_FILE_NAMESPACE {

// The query's columns as the wizard hands them over; freed with the list.
struct Columns {
  // The list holds bare pointers, so every CString allocated here has to be deleted by the
  // destructor's loop, which unlinks each string with RemoveHead before freeing it.
  explicit Columns(std::initializer_list<const char*> names) {
    for (const char* name : names) list.AddTail(new CString(name));
  }
  ~Columns() {
    while (!list.IsEmpty()) delete list.RemoveHead();
  }
  KcStringDLP list;
};

// Owns one reference to a newly made record for the length of a block. The record ends by Release,
// not by delete, and does so too when an ASSERT leaves the test early.
template <class T>
struct Held {
  Held() : record(new T) {}
  ~Held() { record->Release(); }
  T* operator->() const { return record; }
  T* record;
};

TEST(ControlRecords, ANewQueryKeepsRequiredChoicesOnlyWhenAllAreFound) {
  const Columns columns{"Customer", "Orders", "Total", "Day"};
  {
    Held<KcChart3DOption1> chart;
    chart->m_rowsColumn = "Customer", chart->m_columnsColumn = "Orders", chart->m_valuesColumn = "Total";
    chart->SetColumns(columns.list);
    EXPECT_EQ(chart->m_valuesColumn, "Total");
    // "total" does not match "Total", and that one miss also empties the rows column, although
    // "Customer" is still in the query.
    chart->m_valuesColumn = "total";  // case counts
    chart->SetColumns(columns.list);
    EXPECT_EQ(chart->m_rowsColumn, "");
    // The new query's columns are taken over even when the choices made from the old one are
    // dropped.
    EXPECT_EQ(chart->GetColumns().GetCount(), 4);
  }
  {
    Held<KcBubble3DOption1> bubble;
    bubble->m_xColumn = "Orders", bubble->m_yColumn = "Total";  // size empty: required
    bubble->SetColumns(columns.list);
    EXPECT_EQ(bubble->m_xColumn, "");
  }
  {
    // Empty optional columns count as found.
    Held<KcStock3DOption1> stock;
    stock->m_dateColumn = "Day", stock->m_openColumn = "Orders", stock->m_closeColumn = "Total";
    stock->SetColumns(columns.list);
    EXPECT_EQ(stock->m_closeColumn, "Total");
    stock->m_volumeColumn = "Volume";  // set and missing: all go
    stock->SetColumns(columns.list);
    EXPECT_EQ(stock->m_dateColumn, "");
    EXPECT_EQ(stock->m_volumeColumn, "");
  }
  {
    Held<KcPie3DOption1> pie;
    pie->m_valuesColumn = "Total";
    pie->m_label = true;
    pie->SetColumns(columns.list);
    EXPECT_EQ(pie->m_valuesColumn, "Total");
    // "Name" is not among the four columns, so the values column goes with it although "Total" is
    // found. The m_label flag names no column and is left alone.
    pie->m_labelColumn = "Name";
    pie->SetColumns(columns.list);
    EXPECT_EQ(pie->m_valuesColumn, "");
    EXPECT_TRUE(pie->m_label);
  }
  {
    Held<KcFloatBar3DOption1> bar;
    // One column may serve two choices: "Day" is found for the start and again for the end.
    bar->m_startColumn = "Day", bar->m_endColumn = "Day";
    bar->SetColumns(columns.list);
    EXPECT_EQ(bar->m_startColumn, "Day");
  }
  {
    Held<KcLegend3DOption1> legend;
    legend->m_valuesColumn = "Sales";
    legend->SetColumns(columns.list);
    EXPECT_EQ(legend->m_valuesColumn, "");
  }
}

TEST(ControlRecords, AListControlLosesDisplayAndValueTogether) {
  const Columns columns{"Customer", "Total"};
  Held<KcComboBoxOption1> combo;
  combo->m_displayColumn = "Customer";
  // Only the first value slot is weighed with the display column. "Id" is missing, so both are
  // emptied, while "Extra" in the second slot stays although the query lacks it too.
  combo->m_valueColumns[0] = "Id";
  combo->m_valueColumns[1] = "Extra";
  combo->m_severalValues = true;
  combo->SetColumns(columns.list);
  EXPECT_EQ(combo->m_displayColumn, "");
  EXPECT_EQ(combo->m_valueColumns[0], "");
  EXPECT_EQ(combo->m_valueColumns[1], "Extra");
  EXPECT_TRUE(combo->m_severalValues);
  // With the first value slot now empty, a display column that is found is enough to be kept.
  combo->m_displayColumn = "Customer";
  combo->SetColumns(columns.list);
  EXPECT_EQ(combo->m_displayColumn, "Customer");
}

TEST(ControlRecords, HostExtrasMakeOneColumnPerName) {
  Held<KcJovExtrasGraphOption> extras;
  // The names are given in order and MakeColumns keeps that order, so the tail of m_columns is the
  // column made from "Value".
  extras->m_jovColumnNames.AddTail(new CString("Day"));
  extras->m_jovColumnNames.AddTail(new CString("Value"));
  extras->MakeColumns();
  ASSERT_EQ(extras->m_columns.GetCount(), 2);
  KcColumn* second = extras->m_columns.GetTail();
  EXPECT_EQ(second->GetName(), "Value");
  EXPECT_EQ(second->GetColumn(), "Value");
  // SetColumns replaces the query's copy, never the record's own list.
  const Columns columns{"Other"};
  // The two counts differ on purpose: the record still has its two names while GetColumns answers
  // with the query's single column.
  extras->SetColumns(columns.list);
  EXPECT_EQ(extras->m_jovColumnNames.GetCount(), 2);
  EXPECT_EQ(extras->GetColumns().GetCount(), 1);
}

}  // namespace KORVANE_FILE_NAMESPACE
