// The commands that insert a node under a graph node of a level: a data set
// linked to a query (KcInsertDatasetCmd) or an axis (KcInsertAxisCmd). Each
// asks the designer first (the data-link dialog, the axis dialog), has a
// factory build the node under the graph, names the new subtree apart in
// the level and tells the views (hint 10). Undo takes the node out of the
// graph and redo puts the same node back. Both keep the level's scroll
// ranges as every scene edit does.
//
//   build on the graph; DoInsert (parent window); record on success.
#pragma once

#include "client/korbench/design/scene_edit_cmds.h"

class CWnd;
class KcAxisNodeFactory;
class KcGraphNode;
class KcQueryLinkNode;

class KcInsertGraphChildCmd : public KcEditSceneCmd {
 public:
  // Holds the graph.
  KcInsertGraphChildCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, KcGraphNode* graph);

  // The graph must take such a child; the designer's choice (with the
  // parent window, or none); the node made, named apart in the level; hint
  // 10 with the node inserted. False (nothing changed) on any refusal.
  bool DoInsert(CWnd* parent);
  bool Do() override { return DoInsert(nullptr); }
  // The node leaves the graph (hint 10, deleted); redo takes it back.
  bool Undo() override;
  bool Redo() override;

  KcGraphNode* GetGraph() const { return m_graph; }
  // The inserted node (null until made).
  KcDrawingNode* GetInserted() const { return m_child; }

 protected:
  ~KcInsertGraphChildCmd() override;

  // Whether the graph takes a child of the command's kind.
  virtual bool GraphAccepts() const = 0;
  // Asks the designer and makes the child under the graph (a reference
  // for the caller); null when cancelled or refused.
  virtual KcDrawingNode* CreateChild(CWnd* parent) = 0;
  // The graph takes the child again.
  virtual bool ReattachChild(KcDrawingNode* child) = 0;
  // Says that the insertion failed (nothing by default).
  virtual void ReportFailure() {}

 private:
  // The child named apart in the level; on failure it leaves the graph.
  bool RegisterChild();
  void Detach();
  void BroadcastChild(bool inserted) const;

  KcGraphNode* m_graph;
  KcDrawingNode* m_child = nullptr;
};

// A data set under the graph, linked to the query chosen in the data-link
// dialog; message 17548 when the template cannot be made.
class KcInsertDatasetCmd : public KcInsertGraphChildCmd {
 public:
  KcInsertDatasetCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, KcGraphNode* graph);

 protected:
  ~KcInsertDatasetCmd() override = default;
  bool GraphAccepts() const override;
  KcDrawingNode* CreateChild(CWnd* parent) override;
  bool ReattachChild(KcDrawingNode* child) override;
  void ReportFailure() override;
  // The link of the query chosen in the data-link dialog (a reference for
  // the caller), or null when cancelled.
  virtual KcQueryLinkNode* ChooseQueryLink(CWnd* parent);
};

// An axis under the graph, of the kind chosen in the axis dialog; failures
// are silent.
class KcInsertAxisCmd : public KcInsertGraphChildCmd {
 public:
  KcInsertAxisCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, KcGraphNode* graph);

 protected:
  ~KcInsertAxisCmd() override = default;
  bool GraphAccepts() const override;
  KcDrawingNode* CreateChild(CWnd* parent) override;
  bool ReattachChild(KcDrawingNode* child) override;
  // The factory chosen in the axis dialog, or null when cancelled.
  virtual KcAxisNodeFactory* ChooseAxisFactory(CWnd* parent);
};
