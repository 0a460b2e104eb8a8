/*
 * Runs, copies, walks and stores two container statements: a conditional that picks one of two
 * clauses, and a block that goes through a list. Perform and Layout take the same path, the
 * conditional through ChooseClause and the block in list order. Both own what they hold, so
 * destruction deletes the children and Clone copies them, giving null where a child's copy came
 * out null. Serialize starts with a version word, checked on reading before any member is changed.
 */
#include "axl/stmts/block_stmts.h"

#include <memory>

#include "axl/functions/boolean_functions.h"

KcStmtConditionalExp::KcStmtConditionalExp(const KcStmtConditionalExp& other)
    : KcAxlStmt(other),
      m_condition(other.m_condition != nullptr ? other.m_condition->Clone() : nullptr),
      m_then_clause(other.m_then_clause != nullptr ? other.m_then_clause->Clone() : nullptr),
      m_else_clause(other.m_else_clause != nullptr ? other.m_else_clause->Clone() : nullptr) {}

// The clauses are owned through plain pointers, so a statement handed to the adopting constructor
// must not be deleted elsewhere.
KcStmtConditionalExp::~KcStmtConditionalExp() {
  delete m_condition;
  delete m_then_clause;
  delete m_else_clause;
}

void KcStmtConditionalExp::StoreXML(KcXMLArchive& archive) const {
  KcAxlStmt::StoreXML(archive);
  archive.Store("m_condition", static_cast<const KcXMLizer*>(m_condition));
  archive.Store("m_then_clause", static_cast<const KcXMLizer*>(m_then_clause));
  archive.Store("m_else_clause", static_cast<const KcXMLizer*>(m_else_clause));
}

KcAxlStmt* KcStmtConditionalExp::Clone() const {
  // A clause whose copy fails leaves the copy incomplete: no copy at all.
  auto copy = std::make_unique<KcStmtConditionalExp>(*this);
  // A null in the copy counts as failure only where the source has a member: a conditional with no
  // else clause has null on both sides and copies normally.
  if ((m_condition != nullptr && copy->m_condition == nullptr) ||
      (m_then_clause != nullptr && copy->m_then_clause == nullptr) ||
      (m_else_clause != nullptr && copy->m_else_clause == nullptr))
    return nullptr;
  return copy.release();
}

// One null answer covers an absent condition, a failed evaluation and a chosen clause that is
// absent, so callers need a single test. With no else clause, a false condition gives null and
// nothing runs.
KcAxlStmt* KcStmtConditionalExp::ChooseClause(KcAxlContext* ctx) const {
  bool condition = false;
  if (m_condition == nullptr || !m_condition->ComputeValue(ctx, &condition))
    return nullptr;
  return condition ? m_then_clause : m_else_clause;
}

void KcStmtConditionalExp::Perform(KcAxlContext* ctx) {
  if (KcAxlStmt* clause = ChooseClause(ctx)) clause->Perform(ctx);
}

// The condition is evaluated again here, not remembered from Perform, so a value that changed in
// between lays out the other clause.
void KcStmtConditionalExp::Layout(KcAxlContext* ctx) {
  if (KcAxlStmt* clause = ChooseClause(ctx)) clause->Layout(ctx);
}

// Visits both clauses whatever the condition would choose, and stops at the first false.
bool KcStmtConditionalExp::Traverse(KcFunctionVisitor* visitor) const {
  if (m_condition != nullptr && !m_condition->Traverse(visitor)) return false;
  if (m_then_clause != nullptr && !m_then_clause->Traverse(visitor)) return false;
  return m_else_clause == nullptr || m_else_clause->Traverse(visitor);
}

void KcStmtConditionalExp::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    ar << static_cast<const KcFunction*>(m_condition);
    ar << static_cast<const KcAxlStmt*>(m_then_clause)
       << static_cast<const KcAxlStmt*>(m_else_clause);
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  // Read through the base type because the archive may hold a function of another family; the data
  // type must be checked before the cast to KcBftn below.
  KcFunction* condition = nullptr;
  ar >> condition;
  if (condition != nullptr && condition->GetDataType() != KcFunction::BooleanFunction) {
    // A condition of another family cannot choose a clause.
    delete condition;
    AfxThrowUserException();
  }
  // The old condition goes only after the new one has passed the check, so the throw above leaves
  // m_condition as it was.
  delete m_condition;
  m_condition = static_cast<KcBftn*>(condition);
  ar >> m_then_clause;
  ar >> m_else_clause;
}

KcStmtBlock::KcStmtBlock() : m_stmts(new KcAxlStmtDLP) {}

KcStmtBlock::KcStmtBlock(const KcStmtBlock& other)
    : KcAxlStmt(other), m_stmts(other.m_stmts != nullptr ? other.m_stmts->Clone() : nullptr) {}

KcStmtBlock::~KcStmtBlock() {
  if (m_stmts == nullptr) return;
  m_stmts->DeleteAll();
  delete m_stmts;
}

void KcStmtBlock::StoreXML(KcXMLArchive& archive) const {
  KcAxlStmt::StoreXML(archive);
  archive.Store("m_stmts", static_cast<const KcXMLizer*>(m_stmts));
}

KcAxlStmt* KcStmtBlock::Clone() const {
  auto copy = std::make_unique<KcStmtBlock>(*this);
  if (m_stmts != nullptr && copy->m_stmts == nullptr) return nullptr;
  return copy.release();
}

void KcStmtBlock::Perform(KcAxlContext* ctx) {
  if (m_stmts == nullptr) return;
  for (POSITION position = m_stmts->GetHeadPosition(); position != nullptr;) {
    KcAxlStmt* statement = m_stmts->GetNext(position);
    // A null entry ends the walk, so statements behind it are not performed; Layout and Traverse
    // stop at the same place.
    if (statement == nullptr) break;
    statement->Perform(ctx);
  }
}

void KcStmtBlock::Layout(KcAxlContext* ctx) {
  if (m_stmts == nullptr) return;
  for (POSITION position = m_stmts->GetHeadPosition(); position != nullptr;) {
    KcAxlStmt* statement = m_stmts->GetNext(position);
    if (statement == nullptr) break;
    statement->Layout(ctx);
  }
}

bool KcStmtBlock::Traverse(KcFunctionVisitor* visitor) const {
  if (m_stmts == nullptr) return true;
  for (POSITION position = m_stmts->GetHeadPosition(); position != nullptr;) {
    const KcAxlStmt* statement = m_stmts->GetNext(position);
    if (statement == nullptr) break;
    if (!statement->Traverse(visitor)) return false;
  }
  return true;
}

void KcStmtBlock::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, 0x0100);
    // An absent list is written as an empty one, so the reader finds a list record in either case.
    // Such a block comes back with an empty list instead of null.
    if (m_stmts != nullptr) {
      m_stmts->Serialize(ar);
    } else {
      KcAxlStmtDLP empty;
      empty.Serialize(ar);
    }
    return;
  }
  korvane::ExpectArchiveVersion(ar, 0x0100);
  if (m_stmts == nullptr) m_stmts = new KcAxlStmtDLP;
  m_stmts->Serialize(ar);
}
