// Small dialogs of the studio that the project's operations run: a name
// (KcRenameDlg) for renaming a query (KcRenameQueryDlg) or naming a new one
// (KcNewQueryNameDlg), renaming a scene (KcRenameDrawingDlg), a parameter's name, type and default value
// (KcVariableDlg), a viewpoint's name and description (KcViewpointDlg), and
// a colour map's or colour sequence's name (KcColorMapDlg,
// KcColorSequenceDlg: the name only, until their editors of break points
// and colours are built). Each writes what was typed back into its object
// only on OK.
#pragma once

#include "platform/afx/dialog.h"

class KcDrawing;
class KcRenameQueryCmd;
class KcExecRes;
class KcProjectDoc;
class KcVariable;
class KcVariableDLP;
class KcViewpoint;

// A name: the field starts with m_name selected; OK refuses an empty name
// (15312, the focus back in the field) and a name AcceptName refuses, and
// otherwise leaves the trimmed name in m_name.
class KcRenameDlg : public CDialog {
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

class KcRenameDrawingDlg : public CDialog {
 public:
  // The name field starts with the scene's name.
  explicit KcRenameDrawingDlg(KcDrawing* drawing, CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_name;
};

class KcVariableDlg : public CDialog {
 public:
  // The parameter list (scene or global) that the name must be free in.
  KcVariableDlg(KcVariableDLP* parameters, KcVariable* parameter, bool global, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // Refuses an empty name, a name another parameter of the list has and a
  // default value its type cannot hold (each with a message); otherwise
  // writes name, type and default value into the parameter.
  void OnOK() override;

 private:
  KcVariableDLP* m_parameters;
  KcVariable* m_parameter;
  bool m_global;
};

class KcViewpointDlg : public CDialog {
 public:
  // The scene whose other viewpoints the name must not take.
  KcViewpointDlg(KcDrawing* drawing, KcViewpoint* viewpoint, CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;
  // An empty name is refused (a beep), a taken one by the scene's check;
  // otherwise name and description go to the viewpoint.
  void OnOK() override;

 private:
  KcDrawing* m_drawing;
  KcViewpoint* m_viewpoint;
  CString m_name;
  CString m_description;
};

// The name of a colour resource; a changed name must pass the project's
// check (which tells why it refuses).
class KcExecResNameDlg : public CDialog {
 public:
  KcExecResNameDlg(UINT templateId, KcProjectDoc* document, KcExecRes* resource, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  KcProjectDoc* m_document;
  KcExecRes* m_resource;
};

// The inserting flag changes nothing in these editors.
class KcColorMapDlg : public KcExecResNameDlg {
 public:
  KcColorMapDlg(KcProjectDoc* document, KcExecRes* resource, bool isNew, CWnd* parent = nullptr);
};

class KcColorSequenceDlg : public KcExecResNameDlg {
 public:
  KcColorSequenceDlg(KcProjectDoc* document, KcExecRes* resource, bool isNew, CWnd* parent = nullptr);
};
