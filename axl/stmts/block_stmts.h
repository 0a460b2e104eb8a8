// The two statements that hold other statements: the conditional, which
// performs one of two statements by a boolean expression, and the block,
// which performs a list in order.
#pragma once

#include "axl/stmts/axl_stmt.h"

class KcBftn;

class KcStmtConditionalExp : public KcAxlStmt {
 public:
  KcStmtConditionalExp() = default;
  // Adopts the three members (each may be null).
  KcStmtConditionalExp(KcBftn* condition, KcAxlStmt* thenClause, KcAxlStmt* elseClause)
      : m_condition(condition), m_then_clause(thenClause), m_else_clause(elseClause) {}
  KcStmtConditionalExp(const KcStmtConditionalExp& other);
  KcStmtConditionalExp& operator=(const KcStmtConditionalExp&) = delete;

  // "condition", "then_clause" and "else_clause".
  void StoreXML(KcXMLArchive& archive) const override;
  ~KcStmtConditionalExp() override;
  KeAxlStmtType GetType() const override { return Conditional; }
  KcAxlStmt* Clone() const override;
  // The condition chooses the clause; a condition that fails performs
  // neither.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  // Version 256, the condition as a member of any family, the two clauses as
  // statement references.
  void Serialize(CArchive& ar) override;

  const KcBftn* GetCondition() const { return m_condition; }
  const KcAxlStmt* GetThenClause() const { return m_then_clause; }
  const KcAxlStmt* GetElseClause() const { return m_else_clause; }

 private:
  // The clause the condition chooses, or null when it fails or is absent.
  KcAxlStmt* ChooseClause(KcAxlContext* ctx) const;

  KcBftn* m_condition = nullptr;
  KcAxlStmt* m_then_clause = nullptr;
  KcAxlStmt* m_else_clause = nullptr;
};

class KcStmtBlock : public KcAxlStmt {
 public:
  // An empty list.
  KcStmtBlock();
  // Adopts the list and its statements.
  explicit KcStmtBlock(KcAxlStmtDLP* statements) : m_stmts(statements) {}
  KcStmtBlock(const KcStmtBlock& other);
  KcStmtBlock& operator=(const KcStmtBlock&) = delete;

  // "stmts" holding one "statement" element per statement.
  void StoreXML(KcXMLArchive& archive) const override;
  ~KcStmtBlock() override;
  KeAxlStmtType GetType() const override { return StmtBlock; }
  KcAxlStmt* Clone() const override;
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  // Version 256, then the list's record.
  void Serialize(CArchive& ar) override;

  KcAxlStmtDLP* GetStatements() const { return m_stmts; }

 private:
  KcAxlStmtDLP* m_stmts;
};
