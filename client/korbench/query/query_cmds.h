// The undoable commands of a query: deleting queries and adding a given one
// back, renaming a query, and inserting, pasting, editing and deleting one
// of its parameters. Each holds its query (a reference) for as long as it
// lives, so a query a command took out of the project comes back unchanged
// on undo.
//
// The insert and delete commands mark the project modified and broadcast
// hint 1 (queries added) or 2 (removed) through the project; the rename
// marks the project and the query's component document; the parameter
// commands mark only the component document, keeping its flag of their
// construction for Undo, and tell the query's observers.
//
// The parameter commands answer Do with false: their work is their dialog
// operation (RunDialog) or Paste and Delete, which start with the base Do.
// The insert command's new-query form asks for the method in the new-query
// dialog and makes queries through the query wizards, of typed SQL and of
// the diagram; the host product's queries need the host query dialog,
// which the studio does not have. The whole parameter list is edited in the
// query wizard's parameters dialog. The SQL text commands keep the text
// before and after an edit; the SQL view that will make them is not built
// yet.
#pragma once

#include "client/korbench/design/project_doc_cmd.h"
#include "client/korbench/query/query.h"

class CWnd;
class KcQueryParam;
class KcWorkbookBase;

class KcQueryCmd : public KcProjectDocCmd {
  DECLARE_DYNAMIC(KcQueryCmd)
 public:
  // Holds a reference to the query (which may be null).
  KcQueryCmd(KcProjectDoc* document, KcQuery* query, UINT nameId, bool modifies);

  bool IsQueryCmd() const override { return true; }
  int GetKind() const override { return 6; }
  KcQuery* GetQuery() const { return m_query; }
  // The query's component document, or null.
  CDocument* GetComponentDoc() const;

 protected:
  ~KcQueryCmd() override;
  // The component document's flag becomes the one Undo puts back.
  void SaveComponentFlag();
  void ComponentFlagOn() const;
  void ComponentFlagBack() const;
  // Hint 1 (added) or 2 (removed) with the queries, through the project.
  void BroadcastQueries(int hint, const KcQueryDLP& queries) const;
  // Holds a reference to the query instead of the one held.
  void SetQuery(KcQuery* query);

 private:
  KcQuery* m_query;
};

// A query added to the project: a given one (pasted, say), or a new one
// made by a method, opened in its data frame when asked.
class KcInsertQueryCmd : public KcQueryCmd {
 public:
  // How a new query is made.
  enum KeMethod : int { AskMethod = 0, SimpleWizard = 1, AdvancedWizard = 2, TypedSql = 3, Diagram = 4, JovQuery = 6 };

  KcInsertQueryCmd(KcProjectDoc* document, KcQuery* query, bool openFrame);
  // A new query, named in the new-query-name dialog from the proposed name
  // (or the project's next "Query" name), over the workbook.
  KcInsertQueryCmd(KcProjectDoc* document, const CString& name, KcWorkbookBase* workbook, int method,
                   bool openFrame);

  bool IsInsertDeleteCmd() const override { return true; }
  bool CanRepeat() const override { return true; }
  // A given query is added (AddQuery). A new one: method 0 asks for the
  // method and the workbook in the new-query dialog (Cancel: false); the
  // workbook becomes the studio's current; the wizards, the diagram and
  // host queries need one. Typed SQL and the diagram ask for the name
  // (Cancel: false); the wizards add the query and run over it, and a
  // wizard that does not finish takes it out again (false); a finished
  // wizard offers to run the query (17865). Host queries need a dialog the
  // studio lacks: false. A query that could not be made shows 17707. The
  // data frame opens in the chosen view when asked. Hint 1.
  bool Do() override;
  // A new insert-query command that asks for everything, run at once; null
  // when it did not succeed.
  KcCommand* CreateRepeatCommand() override;
  // The query taken out (RemoveQuery); hint 2.
  bool Undo() override;
  bool Redo() override;
  // The view a data frame would show: 0 data sheet, 1 diagram, 2 SQL.
  int GetView() const { return m_view; }
  bool GetOpenFrame() const { return m_openFrame; }

 private:
  // Makes and adds the new query; false when the user cancelled or the
  // method cannot run (no message).
  bool MakeNewQuery(bool& made);
  // Method 6: a query taken from the host workbook's queries.
  bool MakeHostQuery(bool& made);
  // The query wizard over the new query; false when it did not finish.
  bool RunQueryWizard(KcQuery* query);
  // The data frame of the query in the remembered view; false when none.
  bool OpenFrame();

  CString m_name;
  KcWorkbookBase* m_workbook = nullptr;
  int m_method = AskMethod;
  bool m_openFrame;
  int m_view = 1;
};

class KcDeleteQueryCmd : public KcQueryCmd {
 public:
  KcDeleteQueryCmd(KcProjectDoc* document, KcQuery* query);
  KcDeleteQueryCmd(KcProjectDoc* document, const KcQueryDLP& queries);

  bool IsInsertDeleteCmd() const override { return true; }
  // Always succeeds: the list holds the queries.
  bool EnableUndo() override;
  // Every query of the list taken out; hint 2.
  bool Do() override;
  // Every query added back; hint 1.
  bool Undo() override;
  bool Redo() override;

 private:
  KcQueryDLP m_queries;
};

class KcRenameQueryCmd : public KcQueryCmd {
 public:
  KcRenameQueryCmd(KcProjectDoc* document, KcQuery* query);

  // The rename dialog (KcRenameQueryDlg) checks the name; on OK the
  // project renames the query and both documents are marked. Cancel: false.
  bool Do() override;

  // Keep the current name as the old (new) name; fail for an empty one.
  bool EnableUndo() override;
  bool EnableRedo() override;
  // The rename dialog's OK: a name blank without its white space shows
  // 17741, a name another query of the project has 17609; any other is
  // accepted.
  bool ValidateName(const CString& name);
  // Renames without a dialog (editing a tree item in place): nothing for
  // the same name (compared exactly), else the name validated, the base
  // Do, the project's rename and the new name kept.
  bool RenameTo(const CString& name);
  // The old name back; both documents get their flags of construction.
  bool Undo() override;
  // The new name again; both documents marked.
  bool Redo() override;

 private:
  CString m_oldName;
  CString m_newName;
  BOOL m_componentModified = FALSE;
};

// The base of the commands on one parameter of the query.
class KcQueryParameterCmd : public KcQueryCmd {
 public:
  KcQueryParameterCmd(KcProjectDoc* document, KcQuery* query, UINT nameId);
  // Their work is their dialog operation.
  bool Do() override { return false; }

 protected:
  ~KcQueryParameterCmd() override;
  // Appends a copy of the command's parameter to the query.
  void AppendCopy();
  // Removes and deletes the query's parameter of the command parameter's
  // name; false when there is none.
  bool RemoveByName();
  // The component document marked, the observers told.
  void Changed(bool bInvalidateDiagram = false) const;

  KcQueryParam* m_parameter = nullptr;
};

class KcEditQueryParameterCmd : public KcQueryParameterCmd {
 public:
  KcEditQueryParameterCmd(KcProjectDoc* document, KcQuery* query, const CString& name);

  // A copy of the query's parameter of the old name; fails without one.
  bool EnableUndo() override;
  // The parameter dialog edits the parameter in place; on OK a renamed
  // parameter's markers are renamed in the SQL text.
  bool RunDialog(CWnd* parent);
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditQueryParameterCmd() override;

 private:
  // The parameter of the name takes the copy's values; markers follow a
  // change of name.
  bool Apply(const CString& currentName, const KcQueryParam* values);

  CString m_oldName;
  CString m_newName;
  KcQueryParam* m_after = nullptr;
};

// The whole parameter list edited in the query wizard's parameters dialog.
class KcEditQueryParametersCmd : public KcQueryCmd {
 public:
  KcEditQueryParametersCmd(KcProjectDoc* document, KcQuery* query);

  // Its work is its dialog operation.
  bool Do() override { return false; }
  // The query's parameters copied as the list before.
  bool EnableUndo() override;
  // The dialog over a copy of the parameters, the query's database as its
  // catalogue; on OK the query takes the dialog's list. Any other end:
  // false.
  bool RunDialog(CWnd* parent);
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditQueryParametersCmd() override;

 private:
  // The query takes copies of the list; the observers hear of it.
  void Apply(const KcQueryParamDLP& parameters) const;

  KcQueryParamDLP m_before;
  KcQueryParamDLP m_after;
};

// An edit of the query's SQL text: the text before and after it. The
// command is made before the edit (SaveBeforeState) and applied after it
// (ApplyEdit); undo puts the text before back and tells the observers that
// the diagram no longer describes the query, unless it described the query
// before the edit and still makes that text: the diagram then stands, with
// the designer's steps under the edit, and is not rebuilt from the text.
class KcEditSqlCmd : public KcQueryCmd {
 public:
  KcEditSqlCmd(KcProjectDoc* document, KcQuery* query, UINT nameId);
  // The SQL text's own kind: only the SQL page undoes it.
  int GetKind() const override { return 8; }

  // The query's SQL as the text before (after).
  bool EnableUndo() override;
  bool EnableRedo() override;
  // Before the edit, once: the text before; the command becomes undoable.
  bool SaveBeforeState();
  // After the edit, once: the text after; the command becomes redoable.
  virtual bool SaveAfterState();
  // The base Do; the diagram no longer describes the query; the component
  // document marked; the text after taken.
  bool ApplyEdit();
  bool Do() override { return ApplyEdit(); }
  // The text before back (and the diagram valid again when it makes that
  // text); the component document gets its flag back.
  bool Undo() override;
  // The text after again; the component document marked.
  bool Redo() override;

 protected:
  ~KcEditSqlCmd() override;

 private:
  // The text set; the observers told, the diagram valid only when asked.
  void SetText(const CString& text, bool bDiagramValid) const;

  CString m_oldText;
  CString m_newText;
  // Whether the diagram described the query before the edit.
  bool m_bDiagramValidBefore = false;
};

// A run of typing: every keystroke takes the text after again into the
// same command.
class KcTypeSqlCmd : public KcEditSqlCmd {
 public:
  KcTypeSqlCmd(KcProjectDoc* document, KcQuery* query);
  bool SaveAfterState() override;
};

class KcInsertQueryParameterCmd : public KcQueryParameterCmd {
 public:
  // A new parameter of that name, with no type, not explicitly defined.
  KcInsertQueryParameterCmd(KcProjectDoc* document, KcQuery* query, const CString& name);
  // The parameter dialog; on OK a copy is appended to the query.
  bool RunDialog(CWnd* parent);
  bool Undo() override;
  bool Redo() override;
};

class KcPasteQueryParameterCmd : public KcQueryParameterCmd {
 public:
  // A copy of the parameter (none: the paste fails).
  KcPasteQueryParameterCmd(KcProjectDoc* document, KcQuery* query, const KcQueryParam* parameter);
  bool Paste();
  bool Undo() override;
  bool Redo() override;
};

class KcDeleteQueryParameterCmd : public KcQueryParameterCmd {
 public:
  KcDeleteQueryParameterCmd(KcProjectDoc* document, KcQuery* query, const CString& name);
  // A copy kept, the parameter removed; false when the query lacks it.
  bool Delete();
  // The copy appended at the end of the list (its place is not restored).
  bool Undo() override;
  bool Redo() override;

 private:
  CString m_name;
};
