// Small dialogs of the studio that ask for one name or one element's
// properties: a name (KcRenameDlg) for renaming a query (KcRenameQueryDlg),
// naming a new one (KcNewQueryNameDlg) or renaming a scene
// (KcRenameDrawingDlg); a connection's name (KcRenameConnection); a
// parameter's properties (KcVariableDlg); a viewpoint's name, location and
// zoom (KcViewpointDlg); and how a workbook is refreshed
// (KcRefreshOptionDlg). Each writes into its object only on OK, after
// every check passed; Cancel, Escape and the close box change nothing.
#pragma once

#include <initializer_list>

#include "datapak/ptr_list.h"
#include "gpk/objects/dimension.h"
#include "winext/controls/dialog_base.h"

class KcDbConnInfo;
class KcDbConnInfoDLP;
class KcDrawing;
class KcField;
class KcProjectDoc;
class KcRenameQueryCmd;
class KcVariable;
class KcViewpoint;
class KcWorkbooksOptions;

// The text of a dialog's control (empty without one).
CString DialogItemText(CWnd* dialog, int id);
// The right-to-left layout when the interface reads that way, and the
// default interface font (the system font without one) on the fields.
void PrepareStudioDialog(CWnd* dialog, std::initializer_list<int> fields);

// A name (template 17018): the field starts with m_name selected; OK
// refuses a name that is empty once trimmed (15312, the focus back in the
// field) and a name AcceptName refuses (the field selected again), and
// otherwise leaves the trimmed name in m_name.
class KcRenameDlg : public KcDialog {
 public:
  explicit KcRenameDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_name;

 protected:
  // True to accept; a refusal has shown its own message.
  virtual bool AcceptName(const CString&) { return true; }
};

// Renaming a query: the command checks the name (17741, 17609).
class KcRenameQueryDlg : public KcRenameDlg {
 public:
  KcRenameQueryDlg(KcRenameQueryCmd* command, CWnd* parent = nullptr);

 protected:
  bool AcceptName(const CString& name) override;

 private:
  KcRenameQueryCmd* m_command;
};

// Naming a new query (caption 17269): a name another query of the project
// has shows 17609.
class KcNewQueryNameDlg : public KcRenameDlg {
 public:
  KcNewQueryNameDlg(KcProjectDoc* document, const CString& proposed, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

 protected:
  bool AcceptName(const CString& name) override;

 private:
  KcProjectDoc* m_document;
};

// Renaming a scene: the project's check of scene names (its own message).
class KcRenameDrawingDlg : public KcRenameDlg {
 public:
  KcRenameDrawingDlg(CWnd* parent, KcDrawing* drawing);
  ~KcRenameDrawingDlg() override;
  KcRenameDrawingDlg(const KcRenameDrawingDlg&) = delete;
  KcRenameDrawingDlg& operator=(const KcRenameDrawingDlg&) = delete;

 protected:
  bool AcceptName(const CString& name) override;

 private:
  KcDrawing* m_drawing;
};

// A connection's name (template 21131): OK is disabled while the trimmed
// name is empty; a name another connection of the list has (case ignored)
// shows 51579; otherwise the descriptor takes the name.
class KcRenameConnection : public KcDialog {
 public:
  KcRenameConnection(CWnd* parent, KcDbConnInfoDLP* connections, KcDbConnInfo* connection);
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnUpdateOK(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  KcDbConnInfoDLP* m_connections;
  KcDbConnInfo* m_connection;
};

// A parameter's properties (template 17023): name, data type (one field of
// each offered type), description, default value and, for a global
// parameter, whether it is published at run time. Validate refuses an
// empty name (17538), a taken one (the project's check), no type and a
// default value the type cannot read (17702).
class KcVariableDlg : public KcDialog {
 public:
  // The scene whose parameter list holds the parameter, or null for the
  // world's global parameters.
  KcVariableDlg(CWnd* parent, KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter, bool global,
                bool insert);
  ~KcVariableDlg() override;
  KcVariableDlg(const KcVariableDlg&) = delete;
  KcVariableDlg& operator=(const KcVariableDlg&) = delete;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  virtual bool Validate();

  // The default text without one pair of enclosing double quotes.
  static CString StripQuotes(const CString& text);

 protected:
  afx_msg void OnDefaultChanged();
  afx_msg void OnHasDefaultClicked();
  DECLARE_MESSAGE_MAP()

 private:
  // The field of the chosen type, or null.
  KcField* SelectedField() const;

  KcProjectDoc* m_document;
  KcDrawing* m_drawing;
  KcVariable* m_parameter;
  bool m_global;
  CString m_caption;
  CString m_name;
  CString m_description;
  CString m_default;
  BOOL m_hasDefault = FALSE;
  BOOL m_publish = FALSE;
  TPtrList<KcField> m_fields;
};

// A viewpoint's name, X and Y location and zoom percentage (template
// 17026). The zoom value z of the viewpoint shows as 100 / (z / 100) per
// cent (100 % for 0) and is stored back as 100 / (p / 100).
class KcViewpointDlg : public KcDialog {
 public:
  KcViewpointDlg(CWnd* parent, KcDrawing* drawing, KcViewpoint* viewpoint, bool insert);
  ~KcViewpointDlg() override;
  KcViewpointDlg(const KcViewpointDlg&) = delete;
  KcViewpointDlg& operator=(const KcViewpointDlg&) = delete;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  virtual bool Validate();

  // A zoom text: a number in the English data locale followed by nothing
  // but blanks and at most one percent sign, greater than 0 and finite.
  static bool ReadZoomText(const CString& text, double* percentage);
  // The zoom percentage after one step of the up-down control (delta below
  // 0 grows it); 100 for a text that does not read.
  static CString StepZoomText(const CString& text, int delta);
  static double PercentageOfZoom(double zoom);

 protected:
  afx_msg void OnZoomDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  bool ReadLocation(int editId, int labelId, KcDimension* value, KcDimension::Units* units);
  void SelectField(int id);

  KcDrawing* m_drawing;
  KcViewpoint* m_viewpoint;
  CString m_name;
  CString m_insertCaption;
  KcDimension m_x;
  KcDimension m_y;
  KcDimension::Units m_xUnits;
  KcDimension::Units m_yUnits;
  double m_zoomPercentage = 100.0;
  // The texts shown at opening: a location left as shown keeps its exact
  // length, however the text rounds it.
  CString m_xShown;
  CString m_yShown;
  CString m_zoomShown;
};

// How a workbook is refreshed (template 21331): background (1) or
// interactive (0); OK (7267) stores the choice in the record and in the
// profile ("WorkbooksOptions", "RefreshType").
class KcRefreshOptionDlg : public CDialog {
 public:
  KcRefreshOptionDlg(KcWorkbooksOptions* options, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnStore();
  DECLARE_MESSAGE_MAP()

 private:
  KcWorkbooksOptions* m_options;
};
