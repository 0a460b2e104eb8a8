// The data-source mapping dialog: before a world goes to the world web
// server, each of its connections is mapped to one of the server's data
// sources. Choosing a connection shows its own data source and the server
// data source chosen for it; choosing a server data source writes it into
// the mapping at once ("<<not set yet>>" keeps an empty name), so the
// caller decides by the dialog's result whether to apply the mappings.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"

class KcDbConnInfo;

// One connection of the world and the server data source chosen for it.
class KcMapDSNInfo {
 public:
  KcMapDSNInfo(const CString& connection, const CString& dataSource, KcDbConnInfo* descriptor = nullptr)
      : m_connection(connection), m_dataSource(dataSource), m_descriptor(descriptor) {}

  const CString& GetConnectionName() const { return m_connection; }
  const CString& GetDataSourceName() const { return m_dataSource; }
  const CString& GetServerDataSourceName() const { return m_serverDataSource; }
  void SetServerDataSourceName(const CString& name) { m_serverDataSource = name; }
  KcDbConnInfo* GetConnInfo() const { return m_descriptor; }

 private:
  CString m_connection;
  CString m_dataSource;
  CString m_serverDataSource;
  KcDbConnInfo* m_descriptor;
};

class KcMapDSNInfoList : public TPtrList<KcMapDSNInfo> {};

class KcMapDSNDlg : public CDialog {
 public:
  KcMapDSNDlg(CWnd* parent, KcMapDSNInfoList* mappings, const CStringList& serverDataSources);
  ~KcMapDSNDlg() override;

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnConnectionChange();
  void OnServerDataSourceChange();
  KcMapDSNInfo* CurrentMapping() const;

  KcMapDSNInfoList* m_mappings;
  const CStringList& m_serverDataSources;
  CString m_notSetYet;
  CComboBox m_connectionCombo;
  CEdit m_dataSourceEdit;
  CComboBox m_serverCombo;
};
