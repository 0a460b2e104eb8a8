#include "platform/odbc/administrator_dialogs.h"

#include <string>
#include <vector>

#include "platform/afx/dialogs/file_dialog.h"
#include "platform/odbc/data_source_setup.h"
#include "platform/user/common_controls.h"
#include "platform/user/common_dialog_layouts.h"
#include "platform/user/common_dialog_session.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/list_controls.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "platform/user/window_messages.h"

namespace korvane::odbc {
namespace {

using namespace admin_ids;
using korvane::user::BuiltInItem;
using korvane::user::BuiltInLayout;
using korvane::user::CommonDialogLayout;
using korvane::user::CommonDialogSession;

constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kComboBox = 0x85;
constexpr int kNoId = -1;
constexpr DWORD kLabel = SS_LEFT;
constexpr DWORD kField = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kReport = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP;

// The labels the setup dialog shows and hides with their fields.
constexpr int kDatabaseFileLabel = 2106;
constexpr int kServerLabel = 2108;
constexpr int kPortLabel = 2109;
constexpr int kDatabaseLabel = 2110;
constexpr int kUserLabel = 2111;
constexpr int kPasswordLabel = 2112;

const char* const kTitle = "ODBC Data Sources";
const char* const kSetupTitle = "ODBC Data Source";

std::string Text(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  const int length = control != nullptr ? GetWindowTextLengthA(control) : 0;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (length > 0) GetWindowTextA(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

void Show(HWND dialog, int id, bool shown) {
  if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void Enable(HWND dialog, int id, bool enabled) {
  if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

void Say(HWND dialog, const std::string& text, UINT icon) { MessageBoxA(dialog, text.c_str(), kTitle, MB_OK | icon); }

// A report list's columns, each a share (in per cent) of its width.
void AddColumns(HWND list, const std::vector<std::pair<const char*, int>>& columns) {
  RECT client{};
  GetClientRect(list, &client);
  const int width = client.right - client.left;
  int index = 0;
  for (const auto& [title, share] : columns) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<LPSTR>(title);
    column.cx = width * share / 100;
    column.iSubItem = index;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&column));
  }
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

void AddRow(HWND list, const std::vector<std::string>& cells) {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = const_cast<LPSTR>(cells.empty() ? "" : cells[0].c_str());
  const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  for (size_t cell = 1; cell < cells.size() && row >= 0; ++cell) {
    LVITEMA sub{};
    sub.iSubItem = static_cast<int>(cell);
    sub.pszText = const_cast<LPSTR>(cells[cell].c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
  }
}

int SelectedRow(HWND list) {
  return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectRow(HWND list, int row) {
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// Where a data source's data lies, as its list shows it.
std::string WhereOf(const DataSourceSettings& source, const std::vector<InstalledDriver>& drivers) {
  if (KindOfDriver(source.driver, drivers) != DriverKind::Postgres) return source.database;
  std::string where = source.server.empty() ? std::string("localhost") : source.server;
  if (!source.port.empty()) where += ":" + source.port;
  return where + "/" + source.database;
}

// ------------------------------------------------------------------ setup

class SetupDialog : public CommonDialogSession {
 public:
  SetupDialog(DataSourceSettings settings, bool adding)
      : CommonDialogSession(nullptr, 0),
        m_settings(std::move(settings)),
        m_previous(adding ? std::string() : m_settings.name),
        m_previousSystem(m_settings.system) {}

  static const CommonDialogLayout& Layout() {
    static const CommonDialogLayout layout{
        BuiltInLayout(kSetupTitle, 250, 196,
                      {
                          {kStatic, "Data source &name:", kLabel, kNoId, 7, 9, 70, 8},
                          {kEdit, "", kField, kName, 80, 7, 110, 12},
                          {kStatic, "&Description:", kLabel, kNoId, 7, 25, 70, 8},
                          {kEdit, "", kField, kDescription, 80, 23, 110, 12},
                          {kStatic, "Dri&ver:", kLabel, kNoId, 7, 41, 70, 8},
                          {kComboBox, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kDriver, 80, 39, 110, 80},
                          {kStatic, "Kept for:", kLabel, kNoId, 7, 57, 70, 8},
                          {kButton, "This &user", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, kUserScope, 80, 56, 52,
                           10},
                          {kButton, "&All users", BS_AUTORADIOBUTTON, kSystemScope, 136, 56, 54, 10},
                          {kButton, "Settings", BS_GROUPBOX | WS_GROUP, kNoId, 7, 72, 183, 78},
                          {kStatic, "Database &file:", kLabel, kDatabaseFileLabel, 14, 86, 60, 8},
                          {kEdit, "", kField, kDatabaseFile, 76, 84, 86, 12},
                          {kButton, "&Browse...", kPush, kBrowse, 76, 100, 50, 14},
                          {kStatic, "&Server:", kLabel, kServerLabel, 14, 86, 60, 8},
                          {kEdit, "", kField, kServer, 76, 84, 108, 12},
                          {kStatic, "&Port:", kLabel, kPortLabel, 14, 102, 60, 8},
                          {kEdit, "", kField | ES_NUMBER, kPort, 76, 100, 40, 12},
                          {kStatic, "Data&base:", kLabel, kDatabaseLabel, 14, 118, 60, 8},
                          {kEdit, "", kField, kDatabase, 76, 116, 108, 12},
                          {kStatic, "U&ser name:", kLabel, kUserLabel, 14, 134, 60, 8},
                          {kEdit, "", kField, kUser, 76, 132, 108, 12},
                          {kStatic,
                           "The settings of this driver are not known here: the data source keeps its name, "
                           "description and driver.",
                           kLabel, kUnknownDriver, 14, 86, 170, 40},
                          {kStatic, "Pass&word, for the test only (never saved):", kLabel, kPasswordLabel, 7, 158,
                           183, 8},
                          {kEdit, "", kField | ES_PASSWORD, kPassword, 7, 170, 120, 12},
                          {kButton, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 197, 7, 46, 14},
                          {kButton, "Cancel", kPush, IDCANCEL, 197, 24, 46, 14},
                          {kButton, "&Test", kPush, kTestSettings, 197, 41, 46, 14},
                      }),
        0, nullptr};
    return layout;
  }

  const DataSourceSettings& Settings() const { return m_settings; }

 protected:
  void Fill(HWND dialog) override {
    SetDlgItemTextA(dialog, kName, m_settings.name.c_str());
    SetDlgItemTextA(dialog, kDescription, m_settings.description.c_str());
    HWND drivers = GetDlgItem(dialog, kDriver);
    int chosen = 0;
    int index = 0;
    for (const InstalledDriver& driver : ListInstalledDrivers()) {
      SendMessageA(drivers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(driver.name.c_str()));
      if (driver.name == m_settings.driver) chosen = index;
      ++index;
    }
    SendMessageA(drivers, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    CheckRadioButton(dialog, kUserScope, kSystemScope, m_settings.system ? kSystemScope : kUserScope);
    SetDlgItemTextA(dialog, kDatabaseFile, m_settings.database.c_str());
    SetDlgItemTextA(dialog, kServer, m_settings.server.c_str());
    SetDlgItemTextA(dialog, kPort, m_settings.port.c_str());
    SetDlgItemTextA(dialog, kDatabase, m_settings.database.c_str());
    SetDlgItemTextA(dialog, kUser, m_settings.user.c_str());
    ShowDriverFields(dialog);
  }

  bool Command(HWND dialog, int id, int code) override {
    if (id == kDriver && code == CBN_SELCHANGE) {
      ShowDriverFields(dialog);
      return true;
    }
    if (code != BN_CLICKED) return false;
    switch (id) {
      case IDOK:
        if (Read(dialog) && Save(dialog)) EndDialog(dialog, IDOK);
        return true;
      case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
      case kBrowse:
        Browse(dialog);
        return true;
      case kTestSettings:
        if (Read(dialog)) {
          std::string message;
          const bool connected = TestConnection(ConnectStringOf(m_settings, Text(dialog, kPassword)), message);
          MessageBoxA(dialog, connected ? "The connection succeeded." : ("The connection failed:\n" + message).c_str(),
                      kSetupTitle, MB_OK | (connected ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
        }
        return true;
      default:
        return false;
    }
  }

 private:
  DriverKind ChosenKind(HWND dialog) const { return KindOfDriver(ChosenDriver(dialog)); }

  static std::string ChosenDriver(HWND dialog) {
    HWND drivers = GetDlgItem(dialog, kDriver);
    const int index = static_cast<int>(SendMessageA(drivers, CB_GETCURSEL, 0, 0));
    if (index < 0) return std::string();
    const int length = static_cast<int>(SendMessageA(drivers, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
    std::string name(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(drivers, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
    name.resize(name.find('\0'));
    return name;
  }

  void ShowDriverFields(HWND dialog) const {
    const DriverKind kind = ChosenKind(dialog);
    for (const int id : {kDatabaseFileLabel, kDatabaseFile, kBrowse}) Show(dialog, id, kind == DriverKind::Sqlite);
    for (const int id : {kServerLabel, kServer, kPortLabel, kPort, kDatabaseLabel, kDatabase, kUserLabel, kUser,
                         kPasswordLabel, kPassword})
      Show(dialog, id, kind == DriverKind::Postgres);
    Show(dialog, kUnknownDriver, kind == DriverKind::Other);
  }

  // The fields into the settings; false, with the focus on the field, for
  // one that a data source of the driver cannot do without.
  bool Read(HWND dialog) {
    m_settings.name = Text(dialog, kName);
    m_settings.description = Text(dialog, kDescription);
    m_settings.driver = ChosenDriver(dialog);
    m_settings.system = IsDlgButtonChecked(dialog, kSystemScope) == BST_CHECKED;
    const DriverKind kind = KindOfDriver(m_settings.driver);
    m_settings.database = Text(dialog, kind == DriverKind::Sqlite ? kDatabaseFile : kDatabase);
    m_settings.server = kind == DriverKind::Postgres ? Text(dialog, kServer) : std::string();
    m_settings.port = kind == DriverKind::Postgres ? Text(dialog, kPort) : std::string();
    m_settings.user = kind == DriverKind::Postgres ? Text(dialog, kUser) : std::string();
    if (m_settings.name.empty()) return Refuse(dialog, "Give the data source a name.", kName);
    if (m_settings.driver.empty()) return Refuse(dialog, "Choose the driver of the data source.", kDriver);
    if (kind == DriverKind::Sqlite && m_settings.database.empty())
      return Refuse(dialog, "Give the file of the SQLite database.", kDatabaseFile);
    if (kind == DriverKind::Postgres && m_settings.database.empty())
      return Refuse(dialog, "Give the name of the PostgreSQL database.", kDatabase);
    return true;
  }

  bool Save(HWND dialog) {
    std::string error;
    if (WriteDataSource(m_settings, m_previous, m_previousSystem, error)) return true;
    return Refuse(dialog, error, kName);
  }

  static bool Refuse(HWND dialog, const std::string& text, int id) {
    Warn(dialog, text.c_str(), id);
    return false;
  }

  static void Browse(HWND dialog) {
    std::string file = Text(dialog, kDatabaseFile);
    file.resize(4096, '\0');
    OPENFILENAMEA choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = dialog;
    choice.lpstrFilter = "SQLite databases\0*.db;*.sqlite;*.sqlite3\0All files\0*\0";
    choice.lpstrFile = file.data();
    choice.nMaxFile = static_cast<DWORD>(file.size());
    choice.lpstrTitle = "SQLite Database File";
    // A file that is not there yet is made by the driver at the first
    // connection.
    choice.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileNameA(&choice)) return;
    file.resize(file.find('\0'));
    SetDlgItemTextA(dialog, kDatabaseFile, file.c_str());
  }

  DataSourceSettings m_settings;
  std::string m_previous;
  bool m_previousSystem;
};

// ---------------------------------------------------------------- sources

class SourcesDialog : public CommonDialogSession {
 public:
  SourcesDialog() : CommonDialogSession(nullptr, 0) {}

  static const CommonDialogLayout& Layout() {
    static const CommonDialogLayout layout{
        BuiltInLayout(kTitle, 312, 200,
                      {
                          {kStatic, "&Data sources:", kLabel, kNoId, 7, 7, 120, 8},
                          {0, "", kReport, kSources, 7, 17, 240, 100, WC_LISTVIEWA},
                          {kButton, "&Add...", kPush, kAdd, 255, 17, 50, 14},
                          {kButton, "&Configure...", kPush, kConfigure, 255, 34, 50, 14},
                          {kButton, "&Remove", kPush, kRemove, 255, 51, 50, 14},
                          {kButton, "&Test", kPush, kTest, 255, 68, 50, 14},
                          {kStatic, "Installed dri&vers:", kLabel, kNoId, 7, 124, 120, 8},
                          {0, "", kReport, kDrivers, 7, 134, 240, 58, WC_LISTVIEWA},
                          {kButton, "Close", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 255, 178, 50, 14},
                      }),
        0, nullptr};
    return layout;
  }

  bool Changed() const { return m_changed; }

 protected:
  void Fill(HWND dialog) override {
    AddColumns(GetDlgItem(dialog, kSources), {{"Name", 26}, {"Scope", 14}, {"Driver", 26}, {"Database", 33}});
    AddColumns(GetDlgItem(dialog, kDrivers), {{"Driver", 40}, {"File", 59}});
    for (const InstalledDriver& driver : ListInstalledDrivers())
      AddRow(GetDlgItem(dialog, kDrivers), {driver.name, driver.file});
    FillSources(dialog, std::string(), false);
  }

  bool Command(HWND dialog, int id, int code) override {
    if (code != BN_CLICKED) return false;
    switch (id) {
      case IDOK:
      case IDCANCEL:
        EndDialog(dialog, IDOK);
        return true;
      case kAdd:
        Edit(dialog, nullptr);
        return true;
      case kConfigure:
        if (const DataSourceSettings* source = Selected(dialog)) Edit(dialog, source);
        return true;
      case kRemove:
        Remove(dialog);
        return true;
      case kTest:
        Test(dialog);
        return true;
      default:
        return false;
    }
  }

  bool Message(HWND dialog, UINT message, WPARAM, LPARAM lParam, INT_PTR*) override {
    if (message != WM_NOTIFY) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != static_cast<UINT_PTR>(kSources)) return false;
    if (header->code == LVN_ITEMCHANGED) UpdateButtons(dialog);
    if (header->code == static_cast<UINT>(NM_DBLCLK))
      if (const DataSourceSettings* source = Selected(dialog)) Edit(dialog, source);
    return false;
  }

 private:
  void FillSources(HWND dialog, const std::string& select, bool selectSystem) {
    HWND list = GetDlgItem(dialog, kSources);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    m_sources = ListDataSources();
    const std::vector<InstalledDriver> drivers = ListInstalledDrivers();
    int row = 0;
    for (const DataSourceSettings& source : m_sources) {
      AddRow(list, {source.name, source.system ? "System" : "User", source.driver, WhereOf(source, drivers)});
      if (source.name == select && source.system == selectSystem) SelectRow(list, row);
      ++row;
    }
    UpdateButtons(dialog);
  }

  const DataSourceSettings* Selected(HWND dialog) const {
    const int row = SelectedRow(GetDlgItem(dialog, kSources));
    return row >= 0 && row < static_cast<int>(m_sources.size()) ? &m_sources[static_cast<size_t>(row)] : nullptr;
  }

  void UpdateButtons(HWND dialog) const {
    const bool selected = Selected(dialog) != nullptr;
    for (const int id : {kConfigure, kRemove, kTest}) Enable(dialog, id, selected);
  }

  // The setup dialog on a copy of the data source, or on a new one (the
  // first SQLite driver chosen, else the first driver).
  void Edit(HWND dialog, const DataSourceSettings* source) {
    DataSourceSettings settings;
    if (source != nullptr) {
      settings = *source;
    } else {
      const std::vector<InstalledDriver> drivers = ListInstalledDrivers();
      for (const InstalledDriver& driver : drivers)
        if (settings.driver.empty() && driver.kind == DriverKind::Sqlite) settings.driver = driver.name;
      if (settings.driver.empty() && !drivers.empty()) settings.driver = drivers.front().name;
    }
    SetupDialog setup(settings, source == nullptr);
    if (setup.Run(SetupDialog::Layout(), dialog) != IDOK) return;
    m_changed = true;
    FillSources(dialog, setup.Settings().name, setup.Settings().system);
  }

  void Remove(HWND dialog) {
    const DataSourceSettings* source = Selected(dialog);
    if (source == nullptr) return;
    const std::string name = source->name;
    const std::string question = "Remove the data source '" + name + "'?";
    if (MessageBoxA(dialog, question.c_str(), kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (!RemoveDataSource(name, source->system)) {
      Say(dialog, "The data source '" + name + "' could not be removed.", MB_ICONEXCLAMATION);
      return;
    }
    m_changed = true;
    FillSources(dialog, std::string(), false);
  }

  void Test(HWND dialog) {
    const DataSourceSettings* source = Selected(dialog);
    if (source == nullptr) return;
    std::string message;
    if (TestConnection("DSN=" + source->name, message))
      Say(dialog, "The connection to '" + source->name + "' succeeded.", MB_ICONINFORMATION);
    else
      Say(dialog, "The connection to '" + source->name + "' failed:\n" + message, MB_ICONEXCLAMATION);
  }

  std::vector<DataSourceSettings> m_sources;
  bool m_changed = false;
};

}  // namespace

bool ManageDataSources(HWND parent) {
  SourcesDialog dialog;
  dialog.Run(SourcesDialog::Layout(), parent);
  return dialog.Changed();
}

}  // namespace korvane::odbc
