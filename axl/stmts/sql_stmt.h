// The SQL action: runs one statement on a named connection of the world
// through the host's request manager, shows the outcome in a message box
// when asked, stores a return value in a scene or global parameter and
// reloads the scene after a successful run when asked.
//
// The SQL formula is split at its concatenations: constant operands are SQL
// text, every other operand is a value that the host binds as a statement
// parameter, so no value can change what the statement does. Outside quotes
// a value becomes one "?"; inside a quoted literal the whole literal becomes
// one text parameter ("LIKE '%" + x + "%'" binds %x%). A value inside a
// double-quoted name, in a literal left open, or a formula without any
// constant text is reported and nothing runs.
//
// Message format: success part "$*$" failure part; the first "$(1)" of the
// chosen part takes the outcome. A result text holding "[*#*]" carries the
// returned value after the marker.
//
// Archive form (after the statement's type): version 257, the connection
// name, then the seven functions as members of any family. Version 256 held
// the name, the SQL and the refresh flag only; its missing functions count
// as false or empty, and it is written back as 257.
#pragma once

#include "axl/stmts/axl_stmt.h"
#include "gpk/props/field_types.h"

class KcBftn;
class KcDataRequestMgr;
class KcField;
class KcSftn;
class KcSqlParamValueList;
class KcVariable;

namespace korvane::axl {

// Splits the formula into SQL text and values; values are evaluated in the
// context. False without a report of its own when a value fails; `refusal`
// names a formula that must not run.
bool SplitSql(KcAxlContext* ctx, const KcSftn* sql, CString* text, KcSqlParamValueList* values,
              UINT* refusal);

}  // namespace korvane::axl

class KcStmtExecSql : public KcAxlStmt {
 public:
  KcStmtExecSql() = default;
  // Adopts the trees.
  KcStmtExecSql(const CString& connName, KcSftn* sql, KcBftn* refreshOnCompletion, KcBftn* displayResultMsgBox,
                KcSftn* sqlReturnParam, KcSftn* returnParamType, KcBftn* saveReturnCode, KcSftn* messageText);
  // The memory exception when a present tree cannot be cloned.
  KcStmtExecSql(const KcStmtExecSql& other);
  KcStmtExecSql& operator=(const KcStmtExecSql&) = delete;
  ~KcStmtExecSql() override;

  // "connectionName", then the seven elements holding "expression".
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return ExecSql; }
  KcAxlStmt* Clone() const override;
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // "ExecSql(conn, sql, refresh,box ,param ,type ,save)".
  bool Write(const CString& indent, CString& text) const override;

  const CString& GetConnName() const { return m_connName; }
  const KcSftn* GetExecSql() const { return m_sql; }
  const KcBftn* GetRefreshOnCompletion() const { return m_refreshOnCompletion; }
  const KcBftn* GetDisplayResultMsgBox() const { return m_displayResultMsgBox; }
  const KcSftn* GetSqlReturnParam() const { return m_sqlReturnParam; }
  const KcSftn* GetReturnParamType() const { return m_returnParamType; }
  const KcBftn* GetSaveReturnCode() const { return m_saveReturnCode; }
  const KcSftn* GetMessageText() const { return m_messageText; }

 protected:
  // Shows the chosen part of the format with the outcome in place of
  // "$(1)"; nothing without "$*$" or for an empty part.
  void displayMessageBox(KcDataRequestMgr* requests, bool success, const CString& format);
  // The success or failure value of the variable's type.
  static KcField* getFieldValue(KeFieldType type, bool success, const CString& result);
  // The text read as the type; null when it does not parse.
  static KcField* getFieldValue(KeFieldType type, const CString& text);

 private:
  // The parameter named by the return parameter type's scope, or null.
  KcVariable* FindReturnVariable(KcAxlContext* ctx, const CString& name, bool global);
  void DeleteTrees();

  CString m_connName;
  KcSftn* m_sql = nullptr;
  KcBftn* m_refreshOnCompletion = nullptr;
  KcBftn* m_displayResultMsgBox = nullptr;
  KcSftn* m_sqlReturnParam = nullptr;
  KcSftn* m_returnParamType = nullptr;
  KcBftn* m_saveReturnCode = nullptr;
  KcSftn* m_messageText = nullptr;
};
