// KcCompileSceneContext: what a compile of scene design objects writes into.
// Objects append statements of the action language to its list and report
// warnings and errors to it; any error means the caller builds no method
// from the statements. A context compiles either for the design canvas
// (run mode 0) or for the run-time view and publishing (run mode 1).
//
// A nested compile (a table cell, a data set's template, an event method)
// uses a second context with the outer one as parent: its reports go to the
// parent and are counted on both. A context without a parent writes a
// non-empty report to the studio's output (errors as kind 1, warnings as
// kind 2).
#pragma once

#include <vector>

#include "axl/stmts/axl_stmt.h"

class KcDrawingLevel;
class KcDrawingNodeDLP;
class KcShapeNode;

class KcCompileSceneContext {
 public:
  // Uses the list given (never deleting it) or makes one of its own.
  KcCompileSceneContext(int runMode, int purpose, KcAxlStmtDLP* statements = nullptr);
  KcCompileSceneContext(const KcCompileSceneContext&) = delete;
  KcCompileSceneContext& operator=(const KcCompileSceneContext&) = delete;
  // Deletes a list of its own that was not taken, with its statements.
  virtual ~KcCompileSceneContext();
  // Reports string 12001 (not enough memory) as an error.
  virtual void ReportOutOfMemory();
  // Each counts the report, forwards it to the parent or writes it to the
  // output, and answers the new count; an empty text is counted only.
  virtual int ReportWarning(const CString& text);
  virtual int ReportError(const CString& text);

  // Makes an empty list of its own when the context has none.
  void EnsureStatementList();
  // The list, which the caller owns from now on; the next statement starts
  // a new one.
  KcAxlStmtDLP* TakeStatements();
  // Appends the statement (which the list's holder deletes); false, with
  // nothing appended, for null.
  bool AddStatement(KcAxlStmt* statement) {
    if (statement == nullptr) return false;
    if (m_statements == nullptr) EnsureStatementList();
    m_statements->AddTail(statement);
    return true;
  }
  // Reports go to the parent from now on; a parent inside a table puts
  // this context inside one too, at row and cell 0.
  void AttachParent(KcCompileSceneContext* parent);

  // The child lists the compile is inside, innermost last (no references).
  void PushNodeList(KcDrawingNodeDLP* nodes) { m_nodeLists.push_back(nodes); }
  void PopNodeList() {
    if (!m_nodeLists.empty()) m_nodeLists.pop_back();
  }
  KcDrawingNodeDLP* GetCurrentNodeList() const { return m_nodeLists.empty() ? nullptr : m_nodeLists.back(); }
  // The graphs the compile is inside, innermost last (no references): a
  // data set finds its graph here. A nested context without graphs of its
  // own answers its parent's.
  void PushGraphNode(KcShapeNode* graph) { m_graphNodes.push_back(graph); }
  void PopGraphNode() {
    if (!m_graphNodes.empty()) m_graphNodes.pop_back();
  }
  KcShapeNode* GetCurrentGraphNode() const {
    if (!m_graphNodes.empty()) return m_graphNodes.back();
    return m_parent != nullptr ? m_parent->GetCurrentGraphNode() : nullptr;
  }

  // The level whose nodes are being compiled (no reference): a node finds
  // its level and scene here without searching the project. A nested
  // context without a level of its own answers its parent's.
  void SetCurrentLevel(KcDrawingLevel* level) { m_level = level; }
  KcDrawingLevel* GetCurrentLevel() const {
    if (m_level != nullptr) return m_level;
    return m_parent != nullptr ? m_parent->GetCurrentLevel() : nullptr;
  }

  // The table state: the row and cell being compiled, from 0.
  int m_rowIndex = 0;
  int m_cellIndex = 0;
  bool m_inTable = false;

  KcAxlStmtDLP* GetStatements() const { return m_statements; }
  int GetRunMode() const { return m_runMode; }
  bool IsRunMode() const { return m_runMode != 0; }
  int GetPurpose() const { return m_purpose; }
  int GetWarningCount() const { return m_warningCount; }
  int GetErrorCount() const { return m_errorCount; }
  KcCompileSceneContext* GetParent() const { return m_parent; }

 private:
  // To the parent's report of the same kind, or to the output.
  void Report(const CString& text, int (KcCompileSceneContext::*parentReport)(const CString&), int kind);

  KcAxlStmtDLP* m_statements;
  int m_runMode;
  int m_purpose;
  int m_warningCount = 0;
  int m_errorCount = 0;
  bool m_ownsStatements = false;
  KcCompileSceneContext* m_parent = nullptr;
  std::vector<KcDrawingNodeDLP*> m_nodeLists;
  std::vector<KcShapeNode*> m_graphNodes;
  KcDrawingLevel* m_level = nullptr;
};

// Makes the level the context's current one for as long as it lives.
class KcCompiledLevelScope {
 public:
  KcCompiledLevelScope(KcCompileSceneContext* context, KcDrawingLevel* level)
      : m_context(context), m_previous(context->GetCurrentLevel()) {
    m_context->SetCurrentLevel(level);
  }
  KcCompiledLevelScope(const KcCompiledLevelScope&) = delete;
  KcCompiledLevelScope& operator=(const KcCompiledLevelScope&) = delete;
  ~KcCompiledLevelScope() { m_context->SetCurrentLevel(m_previous); }

 private:
  KcCompileSceneContext* m_context;
  KcDrawingLevel* m_previous;
};

// Pushes a graph on the context's graph stack for as long as it lives.
class KcGraphNodeScope {
 public:
  KcGraphNodeScope(KcCompileSceneContext* context, KcShapeNode* graph) : m_context(context) {
    m_context->PushGraphNode(graph);
  }
  KcGraphNodeScope(const KcGraphNodeScope&) = delete;
  KcGraphNodeScope& operator=(const KcGraphNodeScope&) = delete;
  ~KcGraphNodeScope() { m_context->PopGraphNode(); }

 private:
  KcCompileSceneContext* m_context;
};
