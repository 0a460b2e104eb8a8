#include <memory>

#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/action_page_support.h"
#include "client/korbench/actions/action_pages.h"
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/conn_info.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/variable.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/module_state.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

using namespace korvane::studio::actions;

namespace {
namespace action_pages_sql {

// Where the message text's success part ends and its failure part begins.
const char* const kMessageSeparator = "$*$";

CString DefaultFailureText() {
  CString text;
  text.Format("SQL Error: %s", "$(1)");
  return text;
}

int FindExact(HWND combo, const CString& text) {
  return static_cast<int>(::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.GetString())));
}

}  // namespace action_pages_sql
}  // namespace

BEGIN_MESSAGE_MAP(KcActionExecSqlPpg, KcActionPpg)
ON_EN_CHANGE(IDC_ACTION_TEXT, OnSqlChange)
ON_EN_CHANGE(IDC_SQL_SUCCESS_TEXT, OnSuccessChange)
ON_EN_CHANGE(IDC_SQL_FAILURE_TEXT, OnFailureChange)
ON_CBN_SELCHANGE(IDC_SQL_CONNECTION, OnConnectionChange)
ON_BN_CLICKED(IDC_ACTION_CHECK, OnRefreshClicked)
ON_BN_CLICKED(IDC_SQL_CONNECT, OnConnect)
ON_BN_CLICKED(IDC_SQL_SHOW_MESSAGE, OnShowMessage)
ON_CBN_SELCHANGE(IDC_SQL_RESULT_PARAMETER, OnParameterChange)
ON_CBN_EDITCHANGE(IDC_SQL_RESULT_PARAMETER, OnParameterChange)
ON_CBN_SELCHANGE(IDC_SQL_RESULT_SCOPE, OnScopeChange)
ON_BN_CLICKED(IDC_SQL_STORE_RESULT, OnStoreResult)
END_MESSAGE_MAP()

KcActionExecSqlPpg::KcActionExecSqlPpg(CWnd* owner, KcEventActionPpg* actionPage)
    : KcActionPpg(IDD_ACTION_SQL_PAGE, owner, actionPage),
      m_successText("$(1)"),
      m_failureText(action_pages_sql::DefaultFailureText()) {}

KcActionExecSqlPpg::~KcActionExecSqlPpg() { DeleteEntries(); }

void KcActionExecSqlPpg::DeleteEntries() {
  while (!m_entries.IsEmpty()) delete static_cast<Entry*>(m_entries.RemoveHead());
}

CString KcActionExecSqlPpg::DefaultConnection() const {
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcProjectDoc* document = owner != nullptr ? owner->GetDocument() : nullptr;
  if (document == nullptr || document->GetConnections()->IsEmpty()) return CString();
  return document->GetConnections()->GetHead()->GetName();
}

bool KcActionExecSqlPpg::FillConnections() {
  const HWND combo = ::GetDlgItem(GetSafeHwnd(), IDC_SQL_CONNECTION);
  ::SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  DeleteEntries();
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  KcProjectDoc* document = owner != nullptr ? owner->GetDocument() : nullptr;
  CString chosen;
  CString fallback;
  bool added = true;
  const auto add = [&](Entry* entry) {
    m_entries.AddTail(entry);
    const LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->text.GetString()));
    if (index < 0) return false;
    ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry));
    if (fallback.IsEmpty()) fallback = entry->text;
    return true;
  };
  if (document != nullptr) {
    KcDbConnInfoDLP* connections = document->GetConnections();
    for (POSITION position = connections->GetHeadPosition(); position != nullptr && added;) {
      KcDbConnInfo* connection = connections->GetNext(position);
      const bool named = connection->GetName().CompareNoCase(m_connectionName) == 0;
      // A connection of another kind is offered only when the action names it.
      if (connection->GetType() != DBCONNINFO_ODBC && !named) continue;
      auto* entry = new Entry;
      const auto* source = static_cast<const KcDbConnInfoDataSource*>(connection);
      AfxFormatString2(entry->text, IDS_SQL_CONNECTION_ENTRY, source->GetDataSource(), connection->GetName());
      entry->connection = connection;
      if (named) chosen = entry->text;
      added = add(entry);
    }
    KcDbmsManager* manager = GetStudioApp() != nullptr ? GetStudioApp()->GetDbmsManager() : nullptr;
    if (manager != nullptr) {
      for (POSITION position = manager->GetDatabases().GetHeadPosition(); position != nullptr && added;) {
        KcDbms* database = manager->GetDatabases().GetNext(position);
        const KcDbConnInfo* info = database->GetConnInfo();
        if (info == nullptr || info->GetType() != DBCONNINFO_ODBC) continue;
        if (connections->GetFirstConnInfoByDsn(database->GetDataSourceName()) != nullptr) continue;
        auto* entry = new Entry;
        CString format;
        format.LoadString(IDS_SQL_NEW_CONNECTION_ENTRY);
        entry->text.Format(format, static_cast<LPCTSTR>(database->GetDataSourceName()));
        entry->kind = 1;
        entry->database = database;
        added = add(entry);
      }
    }
  }
  ::SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
  const CString& select = !chosen.IsEmpty() ? chosen : fallback;
  const int index = action_pages_sql::FindExact(combo, select);
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index >= 0 ? index : 0), 0);
  return added;
}

void KcActionExecSqlPpg::FillParameters(bool builtIn) {
  const HWND page = GetSafeHwnd();
  const HWND combo = ::GetDlgItem(page, IDC_SQL_RESULT_PARAMETER);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  if (owner == nullptr || owner->GetDocument() == nullptr) return;
  const bool global = ::SendDlgItemMessageA(page, IDC_SQL_RESULT_SCOPE, CB_GETCURSEL, 0, 0) == 0;
  KcDrawing* scene = owner->GetScene();
  const KcVariableDLP* parameters =
      global ? owner->GetDocument()->GetGlobalParameters() : (scene != nullptr ? scene->GetParameters() : nullptr);
  if (parameters == nullptr) return;
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
    const KcVariable* parameter = parameters->GetNext(position);
    if (parameter->IsBuiltIn() && !builtIn) continue;
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(parameter->GetName().GetString()));
  }
}

BOOL KcActionExecSqlPpg::OnInitDialog() {
  KcActionPpg::OnInitDialog();
  const HWND page = GetSafeHwnd();
  const WPARAM font = reinterpret_cast<WPARAM>(KcUtils::GetDefaultUIFont()->GetSafeHandle());
  for (const int id : {IDC_SQL_CONNECTION, IDC_ACTION_TEXT, IDC_SQL_RESULT_SCOPE, IDC_SQL_RESULT_PARAMETER})
    ::SendDlgItemMessageA(page, id, WM_SETFONT, font, FALSE);
  if (m_connectionName.IsEmpty()) m_connectionName = DefaultConnection();
  FillConnections();

  const HWND scopes = ::GetDlgItem(page, IDC_SQL_RESULT_SCOPE);
  ::SendMessageA(scopes, CB_RESETCONTENT, 0, 0);
  for (const UINT id : {IDS_GLOBAL_PARAMETERS_SCOPE, IDS_LOCAL_PARAMETERS_SCOPE}) {
    CString text;
    text.LoadString(id);
    ::SendMessageA(scopes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  }
  int scope = action_pages_sql::FindExact(scopes, m_resultScope);
  if (scope < 0) {
    scope = 0;
    m_resultScope = ControlText(page, IDC_SQL_RESULT_SCOPE);
  }
  ::SendMessageA(scopes, CB_SETCURSEL, static_cast<WPARAM>(scope), 0);
  if (m_resultScope.IsEmpty()) {
    const LRESULT length = ::SendMessageA(scopes, CB_GETLBTEXTLEN, 0, 0);
    ::SendMessageA(scopes, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(m_resultScope.GetBuffer(static_cast<int>(length) + 1)));
    m_resultScope.ReleaseBuffer();
  }

  FillParameters(false);
  const HWND parameters = ::GetDlgItem(page, IDC_SQL_RESULT_PARAMETER);
  const int parameter = action_pages_sql::FindExact(parameters, m_resultParameter);
  if (parameter >= 0) {
    ::SendMessageA(parameters, CB_SETCURSEL, static_cast<WPARAM>(parameter), 0);
  } else if (::SendMessageA(parameters, CB_GETCOUNT, 0, 0) > 0) {
    ::SendMessageA(parameters, CB_SETCURSEL, 0, 0);
    m_resultParameter = ControlText(page, IDC_SQL_RESULT_PARAMETER);
  }

  ::SetDlgItemTextA(page, IDC_ACTION_TEXT, m_sql);
  ::SetDlgItemTextA(page, IDC_SQL_SUCCESS_TEXT, m_successText);
  ::SetDlgItemTextA(page, IDC_SQL_FAILURE_TEXT, m_failureText);
  ::CheckDlgButton(page, IDC_ACTION_CHECK, m_refresh ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(page, IDC_SQL_SHOW_MESSAGE, m_showMessage ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(page, IDC_SQL_STORE_RESULT, m_storeResult ? BST_CHECKED : BST_UNCHECKED);
  EnableMessageTexts();
  EnableResultCombos();
  return TRUE;
}

void KcActionExecSqlPpg::EnableMessageTexts() {
  const bool on = IsChecked(GetSafeHwnd(), IDC_SQL_SHOW_MESSAGE);
  ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SQL_SUCCESS_TEXT), on);
  ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SQL_FAILURE_TEXT), on);
}

void KcActionExecSqlPpg::EnableResultCombos() {
  const bool on = IsChecked(GetSafeHwnd(), IDC_SQL_STORE_RESULT);
  ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SQL_RESULT_PARAMETER), on);
  ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SQL_RESULT_SCOPE), on);
}

void KcActionExecSqlPpg::ResetPage() {
  const CString first = DefaultConnection();
  if (!first.IsEmpty()) m_connectionName = first;
  m_sql.Empty();
  m_refresh = m_showMessage = m_storeResult = false;
  m_resultParameter.Empty();
  m_resultScope.Empty();
  ClearAction();
}

bool KcActionExecSqlPpg::LoadAction(const KcAction* action) {
  const auto* sql = dynamic_cast<const KcActionExecSql*>(action);
  if (sql == nullptr) {
    ResetPage();
    return false;
  }
  m_connectionName = sql->GetConnectionName();
  m_sql = sql->GetSql() != nullptr ? sql->GetSql()->GetText() : CString();
  m_refresh = m_showMessage = m_storeResult = false;
  ReadConstantFlag(sql->GetRefreshOnCompletion(), m_refresh);
  ReadConstantFlag(sql->GetShowMessage(), m_showMessage);
  m_resultParameter = sql->GetResultParameter() != nullptr ? sql->GetResultParameter()->GetText() : CString();
  m_resultScope = sql->GetResultScope() != nullptr ? sql->GetResultScope()->GetText() : CString();
  if (sql->GetMessageText() != nullptr) {
    const CString message = sql->GetMessageText()->GetText();
    const int separator = message.Find(action_pages_sql::kMessageSeparator);
    if (separator >= 0) {
      m_successText = message.Left(separator);
      m_failureText = message.Mid(separator + 3);
    }
  }
  ReadConstantFlag(sql->GetStoreResult(), m_storeResult);
  return SetAction(sql);
}

bool KcActionExecSqlPpg::SaveAction() {
  const HWND page = GetSafeHwnd();
  KcEventMethodsDlg* owner = OwnerDialog(m_owner);
  if (owner == nullptr) return false;
  KcProjectDoc* document = owner->GetDocument();
  const HWND connections = ::GetDlgItem(page, IDC_SQL_CONNECTION);
  const LRESULT selected = ::SendMessageA(connections, CB_GETCURSEL, 0, 0);
  if (selected < 0) {
    AskForValue(page, IDC_SQL_CONNECTION);
    return false;
  }
  auto* entry =
      reinterpret_cast<Entry*>(::SendMessageA(connections, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
  if (entry == nullptr) return false;
  CString connectionName;
  if (entry->kind == 1) {
    KcDbConnInfo* added = document != nullptr ? document->AddConnInfoForDbms(entry->database, DBCONNINFO_ODBC) : nullptr;
    if (added == nullptr) return false;
    connectionName = added->GetName();
    m_connectionName = connectionName;
    FillConnections();
  } else {
    connectionName = entry->connection->GetName();
  }
  const CString sqlText = ControlText(page, IDC_ACTION_TEXT);
  if (sqlText.IsEmpty()) {
    AskForValue(page, IDC_ACTION_TEXT, 0);
    return false;
  }
  std::unique_ptr<KcPropertyValue> sqlValue = ParseStringOrFocus(m_owner, page, IDC_ACTION_TEXT, sqlText);
  if (sqlValue == nullptr) return false;

  const bool store = IsChecked(page, IDC_SQL_STORE_RESULT);
  CString scope = ControlText(page, IDC_SQL_RESULT_SCOPE);
  CString parameterName = ControlText(page, IDC_SQL_RESULT_PARAMETER);
  if (store) {
    if (::SendDlgItemMessageA(page, IDC_SQL_RESULT_SCOPE, CB_GETCURSEL, 0, 0) < 0 || scope.IsEmpty()) {
      AskForValue(page, IDC_SQL_RESULT_SCOPE);
      return false;
    }
    if (parameterName.IsEmpty()) {
      AskForValue(page, IDC_SQL_RESULT_PARAMETER);
      return false;
    }
    const HWND parameters = ::GetDlgItem(page, IDC_SQL_RESULT_PARAMETER);
    // A name typed rather than chosen: the edit's text is no item's.
    if (::SendMessageA(parameters, CB_GETCURSEL, 0, 0) < 0 || action_pages_sql::FindExact(parameters, parameterName) < 0) {
      CString question;
      question.LoadString(IDS_CREATE_RESULT_PARAMETER);
      if (KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
      ::SetFocus(parameters);
      CString globalScope;
      globalScope.LoadString(IDS_GLOBAL_PARAMETERS_SCOPE);
      KcDrawing* scene = scope == globalScope ? nullptr : owner->GetScene();
      const KcVariableDLP* list = scene != nullptr ? scene->GetParameters() : document->GetGlobalParameters();
      bool exists = false;
      for (POSITION position = list->GetHeadPosition(); position != nullptr && !exists;)
        exists = list->GetNext(position)->GetName().CompareNoCase(parameterName) == 0;
      if (!exists) {
        KcVariable* parameter = document->NewParameter(scene, parameterName);
        if (parameter == nullptr) return false;
        parameter->SetDataType(SFBool);
        if (!document->AddParameter(scene, parameter)) {
          parameter->Release();
          return false;
        }
        parameterName = parameter->GetName();
        document->SetModifiedFlag(TRUE);
        KcHintInsAxlParameter hint(document, scene, parameter);
        document->UpdateAllViewsAndFrames(nullptr, HintParametersInserted, &hint);
        parameter->Release();
        const LRESULT index =
            ::SendMessageA(parameters, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(parameterName.GetString()));
        ::SendMessageA(parameters, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      }
    }
  }
  m_connectionName = connectionName;
  m_sql = sqlText;
  m_storeResult = store;
  m_refresh = IsChecked(page, IDC_ACTION_CHECK);
  m_showMessage = IsChecked(page, IDC_SQL_SHOW_MESSAGE);
  m_successText = ControlText(page, IDC_SQL_SUCCESS_TEXT);
  m_failureText = ControlText(page, IDC_SQL_FAILURE_TEXT);
  m_resultScope = scope;
  m_resultParameter = parameterName;
  CString message;
  message.Format("%s%s%s", static_cast<LPCTSTR>(m_successText), action_pages_sql::kMessageSeparator,
                 static_cast<LPCTSTR>(m_failureText));

  KcActionExecSql sql;
  sql.SetConnectionName(connectionName);
  sql.SetSql(sqlValue.release());
  sql.SetRefreshOnCompletion(new KcBooleanPropValue(m_refresh));
  sql.SetShowMessage(new KcBooleanPropValue(m_showMessage));
  sql.SetStoreResult(new KcBooleanPropValue(m_storeResult));
  sql.SetResultParameter(new KcStringPropValue(m_resultParameter));
  sql.SetResultScope(new KcStringPropValue(m_resultScope));
  sql.SetMessageText(new KcStringPropValue(message));
  return SetAction(&sql);
}

void KcActionExecSqlPpg::OnSqlChange() {
  if (HasFocus(GetSafeHwnd(), IDC_ACTION_TEXT)) SetModified();
}

void KcActionExecSqlPpg::OnSuccessChange() {
  if (HasFocus(GetSafeHwnd(), IDC_SQL_SUCCESS_TEXT)) SetModified();
}

void KcActionExecSqlPpg::OnFailureChange() {
  if (HasFocus(GetSafeHwnd(), IDC_SQL_FAILURE_TEXT)) SetModified();
}

void KcActionExecSqlPpg::OnConnectionChange() {
  if (HasFocus(GetSafeHwnd(), IDC_SQL_CONNECTION)) SetModified();
}

void KcActionExecSqlPpg::OnRefreshClicked() {
  if (HasFocus(GetSafeHwnd(), IDC_ACTION_CHECK)) SetModified();
}

void KcActionExecSqlPpg::OnParameterChange() {
  if (HasFocus(GetSafeHwnd(), IDC_SQL_RESULT_PARAMETER)) SetModified();
}

void KcActionExecSqlPpg::OnShowMessage() {
  EnableMessageTexts();
  SetModified();
}

void KcActionExecSqlPpg::OnStoreResult() {
  if (!HasFocus(GetSafeHwnd(), IDC_SQL_STORE_RESULT)) return;
  m_storeResult = IsChecked(GetSafeHwnd(), IDC_SQL_STORE_RESULT);
  EnableResultCombos();
  SetModified();
}

void KcActionExecSqlPpg::OnScopeChange() {
  if (!HasFocus(GetSafeHwnd(), IDC_SQL_RESULT_SCOPE)) return;
  FillParameters(true);
  SetModified();
}

void KcActionExecSqlPpg::OnConnect() {
  KcKorbenchApp* app = GetStudioApp();
  CWnd* main = AfxGetMainWnd();
  if (app == nullptr || main == nullptr) return;
  KcDbms* before = app->GetLastOpenedDbms();
  main->SendMessage(WM_COMMAND, ID_CONNECT, 0);
  KcDbms* database = app->GetLastOpenedDbms();
  if (database == nullptr || database == before) return;
  const HWND combo = ::GetDlgItem(GetSafeHwnd(), IDC_SQL_CONNECTION);
  const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    auto* entry = reinterpret_cast<Entry*>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    if (entry != nullptr && entry->kind == 1 && entry->database == database) {
      ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      SetModified();
      return;
    }
  }
  if (database->GetConnInfo() == nullptr || database->GetConnInfo()->GetType() != DBCONNINFO_ODBC) return;
  auto* entry = new Entry;
  CString format;
  format.LoadString(IDS_SQL_NEW_CONNECTION_ENTRY);
  entry->text.Format(format, static_cast<LPCTSTR>(database->GetDataSourceName()));
  entry->kind = 1;
  entry->database = database;
  m_entries.AddTail(entry);
  const LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->text.GetString()));
  ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry));
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SetModified();
}
