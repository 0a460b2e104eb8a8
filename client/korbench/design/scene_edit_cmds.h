// The commands that undo and redo edits of the nodes of one level of a
// scene: KcEditSceneCmd keeps the level's scroll ranges (the design
// canvas's extent, which an edit can change) before and after the edit;
// KcEditDrawingNodeCmd also keeps copies of the edited nodes before and
// after. The edit itself is made in place by the editor:
//
//   build the command on the nodes about to change; EnableUndo (copies the
//   ranges and the nodes); change the nodes; DoEdit (view); record it on
//   success; release it.
//
// Undo puts the ranges back (hint 38), then each node takes the contents
// of its copy (hint 3, no sender); redo the same with the copies after.
#pragma once

#include "client/korbench/design/lod_cmds.h"
#include "client/korbench/nodes/drawing_node.h"
#include "gpk/canvas/world_range.h"

class CView;

class KcEditSceneCmd : public KcLODCmd {
 public:
  // Holds the scene and the level; keeps the scene document's flag.
  KcEditSceneCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, UINT nameId);

  bool IsDrawingCmd() const override { return true; }
  int GetKind() const override { return 5; }
  // The level's ranges into the before (after) ranges, once; true.
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Do() override { return KcProjectDocCmd::Do(); }
  // False unless undoable (redoable); the document's undo (redo), the
  // level's ranges put back, the compiled method dropped, hint 38.
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditSceneCmd() override = default;

 private:
  void ApplyRanges(const KcWRange& horizontal, const KcWRange& vertical);

  KcWRange m_horzBefore;
  KcWRange m_vertBefore;
  KcWRange m_horzAfter;
  KcWRange m_vertAfter;
};

class KcEditDrawingNodeCmd : public KcEditSceneCmd {
 public:
  KcEditDrawingNodeCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                       const KcDrawingNodeDLP& nodes, UINT nameId);
  KcEditDrawingNodeCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, KcDrawingNode* node,
                       UINT nameId);

  // The ranges, then a copy of every edited node; false (message 12001)
  // when a node cannot be copied.
  bool EnableUndo() override;
  bool EnableRedo() override;
  // The document's Do, the dependent scenes marked, the scene document
  // modified, the view (when given) refreshed at once, hint 3 with the view
  // as sender, then the copies after.
  bool DoEdit(CView* view);
  bool Do() override { return DoEdit(nullptr); }
  bool Undo() override;
  bool Redo() override;

  const KcDrawingNodeDLP& GetNodes() const { return m_nodes; }

 protected:
  ~KcEditDrawingNodeCmd() override = default;

 private:
  // Copies of the nodes appended to `copies`; false when one fails.
  bool CopyNodes(KcDrawingNodeDLP& copies);
  // Each node takes its copy's contents, in order.
  void AssignFrom(const KcDrawingNodeDLP& copies);
  void BroadcastCodeChange(CView* sender) const;

  KcDrawingNodeDLP m_nodes;
  KcDrawingNodeDLP m_before;
  KcDrawingNodeDLP m_after;
};
