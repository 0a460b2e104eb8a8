// The pages that each edit one kind of event action inside the
// perform-action page.
#pragma once

#include "client/korbench/actions/embedded_page.h"
#include "client/korbench/actions/scene_param_grid.h"
#include "client/korbench/nodes/drawing_node.h"
#include "platform/afx/lists.h"

class KcDbConnInfo;
class KcDbms;
class KcDrawing;

// A jump: the scene to show (any scene of the project, or a formula giving
// its name), the viewpoint to show it at and, for another scene, values for
// that scene's parameters (the grid, shown only then).
class KcActionJumpPpg : public KcActionPpg {
 public:
  KcActionJumpPpg(CWnd* owner, KcEventActionPpg* actionPage);

  BOOL OnInitDialog() override;
  // The scene being edited and the default viewpoint.
  void ResetPage() override;
  bool LoadAction(const KcAction* action) override;
  // 15312 for an empty scene or viewpoint; a text that does not parse as a
  // string is reported by the parser.
  bool SaveAction() override;

  // The scene of the selected item, else the project's scene named by the
  // combo's text, else null.
  KcDrawing* GetTargetScene() const;
  // Lists the scene's viewpoints (none for null).
  bool FillViewpoints(KcDrawing* scene);
  const CString& GetSceneText() const { return m_sceneText; }
  const CString& GetViewpointText() const { return m_viewpointText; }
  // False exactly when the name is the edited scene's (letter case aside).
  bool IsOtherScene(const CString& name) const;
  KcSceneParamGridCtrl& GetGrid() { return m_grid; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSceneChange();
  afx_msg void OnViewpointChange();
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The grid with the target and the settings to show (the held action's
  // when it names that target), shown; hidden and emptied for the edited
  // scene.
  void ShowGridFor(KcDrawing* target);

  CString m_sceneText;
  CString m_viewpointText;
  KcDrawing* m_viewpointsScene = nullptr;
  KcSceneParamGridCtrl m_grid;
};

// Launch an application: a command line and whether the world waits for the
// program to end. The run asks the user before anything starts.
class KcActionLaunchAppPpg : public KcActionPpg {
 public:
  KcActionLaunchAppPpg(CWnd* owner, KcEventActionPpg* actionPage);

  BOOL OnInitDialog() override;
  // An empty command line, waiting on.
  void ResetPage() override;
  bool LoadAction(const KcAction* action) override;
  // 15312 for an empty command line.
  bool SaveAction() override;
  bool GetWaitFlag() const { return m_wait; }

 protected:
  afx_msg void OnChange();
  afx_msg void OnBrowse();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_commandLine;
  bool m_wait = true;
};

// Shell execute: a document, folder or address and the verb that opens it.
// The page offers "Open" only (the run refuses other verbs); a verb that an
// action already holds is shown as an item of its own and kept.
class KcActionShellExcPpg : public KcActionPpg {
 public:
  KcActionShellExcPpg(CWnd* owner, KcEventActionPpg* actionPage);

  BOOL OnInitDialog() override;
  void ResetPage() override;
  bool LoadAction(const KcAction* action) override;
  // 15312 for an empty command.
  bool SaveAction() override;

 protected:
  afx_msg void OnChange();
  afx_msg void OnBrowse();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_command;
  CString m_verb;
};

// The folder part of a command that is no formula, for a browser to start
// in; empty for a formula.
CString GetInitialDirectory(const CString& command);

// Enter a wormhole of the levels that hold the edited object, at a
// viewpoint of its destination scene.
class KcActionWormholePpg : public KcActionPpg {
 public:
  KcActionWormholePpg(CWnd* owner, KcEventActionPpg* actionPage);
  ~KcActionWormholePpg() override;

  BOOL OnInitDialog() override;
  // The edited object's own name when it is a wormhole; the default
  // viewpoint.
  void ResetPage() override;
  // A name in quotes comes back as a string formula.
  bool LoadAction(const KcAction* action) override;
  // A beep for an empty wormhole or viewpoint.
  bool SaveAction() override;

  // The wormholes of the levels on the edited object's path, once.
  bool CollectWormholes();
  void RefreshViewpoints();
  bool FillViewpoints(KcDrawing* scene);
  const KcDrawingNodeDLP& GetWormholes() const { return m_wormholes; }
  const CString& GetWormholeText() const { return m_wormholeText; }
  const CString& GetViewpointText() const { return m_viewpointText; }

 protected:
  afx_msg void OnWormholeChange();
  afx_msg void OnViewpointChange();
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_wormholeText;
  CString m_viewpointText;
  bool m_collected = false;
  KcDrawingNodeDLP m_wormholes;
};

// Execute SQL on a connection of the project (or a database open in the
// studio, which gets a connection when saved), with a message of the
// outcome and a parameter that keeps it.
class KcActionExecSqlPpg : public KcActionPpg {
 public:
  KcActionExecSqlPpg(CWnd* owner, KcEventActionPpg* actionPage);
  ~KcActionExecSqlPpg() override;

  BOOL OnInitDialog() override;
  void ResetPage() override;
  bool LoadAction(const KcAction* action) override;
  bool SaveAction() override;

  // The connection combo: the project's ODBC connections (17174), then the
  // open databases without one (17176); false when an item cannot be added.
  // A connection of another kind that the action names is listed too, so
  // that saving again keeps it.
  bool FillConnections();
  // The parameter combo for the scope item (0 the project's globals, else
  // the edited scene's), built-in ones only when asked.
  void FillParameters(bool builtIn);
  const CString& GetConnectionName() const { return m_connectionName; }
  const CString& GetSuccessText() const { return m_successText; }
  const CString& GetFailureText() const { return m_failureText; }

 protected:
  afx_msg void OnSqlChange();
  afx_msg void OnSuccessChange();
  afx_msg void OnFailureChange();
  afx_msg void OnConnectionChange();
  afx_msg void OnRefreshClicked();
  afx_msg void OnParameterChange();
  afx_msg void OnShowMessage();
  afx_msg void OnStoreResult();
  afx_msg void OnScopeChange();
  afx_msg void OnConnect();
  DECLARE_MESSAGE_MAP()

 private:
  struct Entry {
    CString text;
    int kind = 0;  // 0 a connection of the project, 1 an open database
    KcDbConnInfo* connection = nullptr;
    KcDbms* database = nullptr;
  };
  void DeleteEntries();
  // The project's first connection's name, or empty.
  CString DefaultConnection() const;
  void EnableMessageTexts();
  void EnableResultCombos();

  CString m_connectionName;
  CString m_sql;
  CString m_successText;
  CString m_failureText;
  CString m_resultParameter;
  CString m_resultScope;
  bool m_refresh = false;
  bool m_showMessage = false;
  bool m_storeResult = false;
  CPtrList m_entries;
};

// Execute a script (JScript on the studio's script host; VBScript only for
// actions that hold it). Test runs the text at once in a hidden host.
class KcActionExecScriptPpg : public KcActionPpg {
 public:
  KcActionExecScriptPpg(CWnd* owner, KcEventActionPpg* actionPage, bool showObjectName);

  BOOL OnInitDialog() override;
  // Empty texts, refresh off; the script type stays.
  void ResetPage() override;
  bool LoadAction(const KcAction* action) override;
  // 15312 for an empty script.
  bool SaveAction() override;
  void ShowObjectName(bool show);
  virtual bool UpdateObjectNameVisibility();
  void SetObjectClassId(int id) { m_objectClassId = id; }
  int GetScriptType() const { return m_scriptType; }

  // Runs the typed text once; true when it ran without error.
  bool OnTest();

 protected:
  afx_msg void OnScriptChange();
  afx_msg void OnObjectNameChange();
  afx_msg void OnRefreshClicked();
  afx_msg void OnVbScript();
  afx_msg void OnJScript();
  afx_msg void OnTestClicked();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_script;
  CString m_objectName;
  bool m_refresh = false;
  int m_scriptType = 2;
  bool m_showObjectName;
  int m_objectClassId = 0;
};
