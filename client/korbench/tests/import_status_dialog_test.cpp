// The status dialog of a catalogue import, driven by its progress messages
// as the importing thread sends them: step texts, fields, the bar, the
// buttons' flags and stops, the relabelled fields and the running event.
#include <gtest/gtest.h>

#include "client/korbench/project/import_status_dialog.h"
#include "client/korbench/shell/korbench_app.h"
#include "platform/kernel/sync.h"
#include "platform/user/common_controls.h"
#include "resources/korbenchres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

class ImportStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    m_running = ::CreateEventA(nullptr, FALSE, FALSE, "TK_IMPORTDLG_RUNNING");
    ASSERT_NE(m_running, nullptr);
    ASSERT_TRUE(m_dialog.Create());
    m_dialog.SetControl(&m_control);
  }
  void TearDown() override { ::CloseHandle(m_running); }

  LRESULT Progress(int code, const void* data = nullptr) {
    return ::SendMessage(m_dialog.GetSafeHwnd(), KcImportStatusDialog::kProgressMessage, static_cast<WPARAM>(code),
                         reinterpret_cast<LPARAM>(data));
  }
  std::string Text(int id) const {
    char buffer[256] = {};
    ::GetDlgItemText(m_dialog.GetSafeHwnd(), id, buffer, sizeof(buffer));
    return buffer;
  }
  int Position() const {
    return static_cast<int>(::SendDlgItemMessage(m_dialog.GetSafeHwnd(), IDC_IMPORT_PROGRESS, PBM_GETPOS, 0, 0));
  }
  void Click(int id) {
    ::SendMessage(m_dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(m_dialog.GetSafeHwnd(), id)));
  }
  static std::string Studio(UINT id) { return LoadStudioString(id).GetString(); }

  HANDLE m_running = nullptr;
  KsImportControl m_control;
  KcImportStatusDialog m_dialog{nullptr};
};

TEST_F(ImportStatus, StepsFieldsAndTheBarFollowTheImport) {
  // The window's creation signalled the running event.
  EXPECT_EQ(::WaitForSingleObject(m_running, 0), WAIT_OBJECT_0);

  const KsImportStep tables{0, 1, 3};
  Progress(4, &tables);
  EXPECT_EQ(Text(IDC_IMPORT_STEP), Studio(IDS_IMPORTING_TABLES));
  EXPECT_EQ(m_dialog.GetRange(), 3);
  PBRANGE range{};
  ::SendDlgItemMessage(m_dialog.GetSafeHwnd(), IDC_IMPORT_PROGRESS, PBM_GETRANGE, FALSE,
                       reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 3);

  const KsImportItem item{"dbo", "Orders", "Id", 1};
  Progress(6, &item);
  EXPECT_EQ(Text(IDC_IMPORT_OWNER), "dbo");
  EXPECT_EQ(Text(IDC_IMPORT_TABLE), "Orders");
  EXPECT_EQ(Text(IDC_IMPORT_COLUMN), "Id");
  EXPECT_EQ(Position(), 1);
  Progress(11);
  EXPECT_EQ(Position(), 2);
  Progress(7, "reading");
  EXPECT_EQ(Text(IDC_IMPORT_STEP), "reading");

  // Stop clears the go-on flag; later progress is ignored until a new start.
  Click(IDC_IMPORT_STOP);
  EXPECT_EQ(m_control.goOn, 0);
  Progress(11);
  EXPECT_EQ(m_dialog.GetDone(), 2);
  Progress(4, &tables);
  EXPECT_FALSE(m_dialog.IsStopped());
  EXPECT_EQ(Position(), 0);
  Progress(11);
  EXPECT_EQ(m_dialog.GetDone(), 1);

  // Skip sets its flag and stops as well.
  Click(IDC_IMPORT_SKIP);
  EXPECT_EQ(m_control.skip, 1);
  EXPECT_TRUE(m_dialog.IsStopped());
  Progress(0);
  EXPECT_EQ(m_dialog.GetRange(), 0);

  // Without a range, an item that counts changes the fields but not the bar.
  const KsImportItem loose{"x", "y", "z", 1};
  Progress(6, &loose);
  EXPECT_EQ(Text(IDC_IMPORT_COLUMN), "z");
  EXPECT_EQ(Position(), 0);

  // Querying texts: by kind, and the catalogues' text without data.
  const KsImportStep keys{0, 2, 0};
  Progress(2, &keys);
  EXPECT_EQ(Text(IDC_IMPORT_STEP), Studio(IDS_QUERYING_PRIMARY_KEYS));
  Progress(2);
  EXPECT_EQ(Text(IDC_IMPORT_STEP), Studio(IDS_QUERYING_CATALOGUES));
  Progress(1);
  EXPECT_EQ(Text(IDC_IMPORT_STEP), Studio(IDS_IMPORT_COMPLETE));
}

TEST_F(ImportStatus, ProceduresRelabelTheFieldsUntilTheLabelsComeBack) {
  const KsImportStep procedures{0, 14, 2};
  Progress(4, &procedures);
  EXPECT_EQ(Text(IDC_IMPORT_STEP), Studio(IDS_IMPORTING_PROCEDURES));
  EXPECT_EQ(Text(IDC_IMPORT_TABLE_LABEL), Studio(IDS_IMPORT_PROCEDURE_LABEL));
  EXPECT_EQ(Text(IDC_IMPORT_COLUMN_LABEL), Studio(IDS_IMPORT_PROCEDURE_ATTRIBUTES));
  const KsImportStep tables{0, 1, 2};
  Progress(4, &tables);
  EXPECT_EQ(Text(IDC_IMPORT_TABLE_LABEL), Studio(IDS_IMPORT_PROCEDURE_LABEL));
  Progress(5);
  EXPECT_EQ(Text(IDC_IMPORT_OWNER_LABEL), Studio(IDS_IMPORT_OWNER_LABEL));
  EXPECT_EQ(Text(IDC_IMPORT_TABLE_LABEL), Studio(IDS_IMPORT_TABLE_LABEL));
  EXPECT_EQ(Text(IDC_IMPORT_COLUMN_LABEL), Studio(IDS_IMPORT_COLUMN_LABEL));
}

}  // namespace KORVANE_FILE_NAMESPACE
