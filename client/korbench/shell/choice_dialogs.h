// The studio's choosers, each a small modal dialog in which the designer
// picks one thing: the kind of a new axis (KcSelectAxisDlg), the data
// templates to open of a graph that has several (KcSelectDataElementsDlg),
// the query a data node links to, or a new one (KcSelectDataLinkDlg, which
// also serves the design commands as their query-link chooser,
// KcDataLinkChooser), and an ODBC data source or a data source of the host
// query product (KcSelectODBCDataSourceDlg, KcSelectJovDataSourceDlg).
#pragma once

#include "client/korbench/design/property_cmds.h"
#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/shell/query_list_ctrl.h"
#include "platform/afx/controls/list_controls.h"
#include "winext/controls/dialog_base.h"

class KcAxisNodeFactory;
class KcProjectDoc;
class KcQuery;
class KcQueryLinkNode;

// Template 17046: the alignment (X 0, Y 1; no Z) and the scale (linear 0,
// logarithmic 1, date and time 2) of a new axis. OK takes the axes
// palette's factory of that pair; without one (or without both choices)
// OK does nothing.
class KcSelectAxisDlg : public KcDialog {
 public:
  KcSelectAxisDlg(KcDrawingNode* target, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The chosen factory (none until OK).
  KcAxisNodeFactory* GetAxisFactory() const { return m_factory; }
  // The node that will receive the axis.
  KcDrawingNode* GetTarget() const { return m_target; }

 private:
  KcDrawingNode* m_target;
  KcAxisNodeFactory* m_factory = nullptr;
};

// Template 17063: the data templates to open, from the candidates. OK (or
// a double click) with none selected beeps and stays.
class KcSelectDataElementsDlg : public KcDialog {
 public:
  KcSelectDataElementsDlg(const KcDrawingNodeDLP& candidates, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // Appends the chosen nodes to the list, with a reference each.
  void GetSelectedNodes(KcDrawingNodeDLP& nodes) const;

 protected:
  afx_msg void OnDoubleClick();
  DECLARE_MESSAGE_MAP()

 private:
  KcDrawingNodeDLP m_candidates;
  KcDrawingNodeDLP m_chosen;
};

// Template 17035: the query of the project a data node links to, in an
// icon or list view; New inserts a new query (asking its kind) and chooses
// it. OK without a chosen query shows 17872 and stays.
class KcSelectDataLinkDlg : public KcDialog {
 public:
  KcSelectDataLinkDlg(KcProjectDoc* document, CWnd* parent = nullptr);
  ~KcSelectDataLinkDlg() override;
  KcSelectDataLinkDlg(const KcSelectDataLinkDlg&) = delete;
  KcSelectDataLinkDlg& operator=(const KcSelectDataLinkDlg&) = delete;

  BOOL OnInitDialog() override;
  void OnOK() override;

  KcQuery* GetQuery() const { return m_query; }
  void SetQuery(KcQuery* query);
  // A new link node bound to the chosen query (one reference for the
  // caller), or null without one.
  KcQueryLinkNode* CreateQueryLinkNode();

 protected:
  afx_msg void OnIconView();
  afx_msg void OnListView();
  afx_msg void OnNewQuery();
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  KcProjectDoc* m_document;
  KcQuery* m_query = nullptr;
  KcQueryListCtrl m_list;
};

// The query-link chooser of the design commands: the data-link dialog.
class KcDataLinkChooser : public KiQueryLinkChooser {
 public:
  KcDrawingNode* ChooseQueryLink(KcProjectDoc* document, KcQueryLinkNode* current, CWnd* parent) override;
};

// Template 2056: one data source. The list starts at the preset name (case
// ignored) or the first; an empty list leaves only Cancel.
class KcSelectDataSourceDlg : public CDialog {
 public:
  KcSelectDataSourceDlg(CWnd* parent, CString* result, const CString* preset);
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  // The names the list offers.
  virtual CStringArray& FetchNames() = 0;
  afx_msg void OnDoubleClick();
  DECLARE_MESSAGE_MAP()

  CString* m_result;
  const CString* m_preset;
};

// The machine's ODBC data sources: the user ones, then the system ones not
// already listed.
class KcSelectODBCDataSourceDlg : public KcSelectDataSourceDlg {
 public:
  using KcSelectDataSourceDlg::KcSelectDataSourceDlg;

 protected:
  CStringArray& FetchNames() override;

 private:
  CStringArray m_names;
};

// The data sources the host query product reports (none while no host
// product runs here).
class KcSelectJovDataSourceDlg : public KcSelectDataSourceDlg {
 public:
  using KcSelectDataSourceDlg::KcSelectDataSourceDlg;

 protected:
  CStringArray& FetchNames() override;

 private:
  CStringArray m_names;
};
