// The world database settings sheet of command 47166: a world without a
// connection gets one first; OK writes the data-control page's values into
// the data sheet's limit and every ODBC connection of the world (the host
// product's stay), applies both pages' values, and broadcasts hint 40; a
// limit out of range keeps the sheet open.
#include <gtest/gtest.h>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/world_settings_sheet.h"
#include "client/korbench/tests/project_test_support.h"
#include "common/dblink/conn_info.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;

class WorldSettings : public korbench_test::ProjectFixture {
 protected:
  void Run() { document->OnCmdMsg(ID_WORLD_DATABASE_OPTIONS, CN_COMMAND, nullptr, nullptr); }
  KcDbConnInfoDataSource* Connection(int index) const {
    POSITION position = document->GetConnections()->FindIndex(index);
    return position != nullptr ? static_cast<KcDbConnInfoDataSource*>(document->GetConnections()->GetAt(position))
                               : nullptr;
  }
};

TEST_F(WorldSettings, AWorldWithoutConnectionsGetsOneEvenWhenTheSheetIsCancelled) {
  ASSERT_TRUE(document->GetConnections()->IsEmpty());
  document->SetModifiedFlag(FALSE);
  answers.dialogAnswers = {DialogAnswer{{}, IDCANCEL}};
  Run();
  ASSERT_EQ(document->GetConnections()->GetCount(), 1);
  EXPECT_EQ(Connection(0)->GetType(), DBCONNINFO_ODBC);
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(answers.dialogs, (std::vector<int>{IDD_WS_DATA_CONTROL}));
  EXPECT_TRUE(view.Numbers().empty());
}

TEST_F(WorldSettings, OkSetsTheDataSheetLimitAndEveryOdbcConnection) {
  ASSERT_TRUE(document->AddConnInfo(new KcDbConnInfoODBC("First", "A", "", "", "")));
  auto* host = new KcDbConnInfoJov("Host", "B", "", "", "");
  ASSERT_TRUE(document->AddConnInfo(host));
  ASSERT_TRUE(document->AddConnInfo(new KcDbConnInfoODBC("Second", "C", "", "", "")));
  Connection(0)->SetSpatialCriteriaSignature("overlaps(%s)");
  answers.dialogAnswers = {DialogAnswer{{DialogControlValue::Check(IDC_WS_DATASHEET_LIMIT_ON, BST_UNCHECKED),
                                         DialogControlValue::Text(IDC_WS_DATASHEET_LIMIT, "500"),
                                         DialogControlValue::Text(IDC_WS_QUERY_LIMIT, "200"),
                                         DialogControlValue::Check(IDC_WS_DIRTY_READS, BST_UNCHECKED),
                                         DialogControlValue::Check(IDC_WS_LOCAL_FORMATTING, BST_CHECKED)},
                                        IDOK}};
  Run();
  EXPECT_FALSE(document->IsDatasheetRowLimitOn());
  EXPECT_EQ(document->GetDatasheetRowLimit(), 500u);
  for (int index : {0, 2}) {
    SCOPED_TRACE(index);
    const KcDbConnInfoDataSource* odbc = Connection(index);
    EXPECT_TRUE(odbc->GetLimitRows());
    EXPECT_EQ(odbc->GetRowLimit(), 200u);
    EXPECT_FALSE(odbc->GetSupportDirtyReads());
    EXPECT_TRUE(odbc->AllowLocalFormatting());
    // The spatial page, left as it opened, gives the first connection's values.
    EXPECT_EQ(std::string(odbc->GetSpatialCriteriaSignature()), "overlaps(%s)");
  }
  EXPECT_EQ(host->GetRowLimit(), 1000u);
  EXPECT_TRUE(host->GetSupportDirtyReads());
  // The page that was shown applies both pages, and the command once more;
  // the spatial page, never shown, has no window and is not asked.
  EXPECT_EQ(view.Numbers(), (std::vector<int>{40, 40}));
  EXPECT_TRUE(document->IsModified());
}

TEST_F(WorldSettings, ALimitOutOfRangeKeepsTheSheetOpen) {
  ASSERT_TRUE(document->AddConnInfo(new KcDbConnInfoODBC("First", "A", "", "", "")));
  answers.dialogAnswers = {DialogAnswer{{DialogControlValue::Text(IDC_WS_DATASHEET_LIMIT, "0")}, IDOK},
                           DialogAnswer{{}, IDCANCEL}};
  Run();
  EXPECT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(document->GetDatasheetRowLimit(), 1000u);
  EXPECT_TRUE(view.Numbers().empty());
}

TEST_F(WorldSettings, TypingALimitSwitchesItsBoxOnAndAClearedBoxDisablesTheLimit) {
  ASSERT_TRUE(document->AddConnInfo(new KcDbConnInfoODBC("First", "A", "", "", "")));
  document->SetDatasheetRowLimitOn(false);
  KcPSWorldSettings sheet(IDS_WORLD_SETTINGS, nullptr, Connection(0), document, nullptr);
  ASSERT_TRUE(sheet.Create());
  KcWSDataControlPpg* page = sheet.GetDataControlPage();
  CWnd* box = page->GetDlgItem(IDC_WS_DATASHEET_LIMIT_ON);
  CWnd* edit = page->GetDlgItem(IDC_WS_DATASHEET_LIMIT);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_UNCHECKED);
  // A text set while the edit has no focus leaves the box alone.
  edit->SetWindowText("7");
  EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_UNCHECKED);
  edit->SetFocus();
  edit->SetWindowText("70");
  EXPECT_EQ(box->SendMessage(BM_GETCHECK), BST_CHECKED);
  EXPECT_TRUE(page->IsModified());
  // Clearing the box disables the edit; switching it on again enables it.
  for (const int state : {BST_UNCHECKED, BST_CHECKED}) {
    box->SendMessage(BM_SETCHECK, static_cast<WPARAM>(state));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WS_DATASHEET_LIMIT_ON, BN_CLICKED),
                      reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
    EXPECT_EQ(edit->IsWindowEnabled() != FALSE, state == BST_CHECKED);
  }
  sheet.DestroyWindow();
}

}  // namespace KORVANE_FILE_NAMESPACE
