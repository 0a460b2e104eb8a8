// The project's visitors over the query links of its scenes. A query link
// is owned by a data node or a control, never a child of a level, so both
// visitors find it at its holder.
//
// KcOnQueryListModifiedVisitor: after queries joined or left the project,
// every query link looks up its query again by the name it holds (the
// project's query of that name, or none) and takes it.
//
// KcOnQueryModifiedVisitor: for every query link bound to the changed
// query, each scene on the walk's path to the link (the link's own scene
// and the scenes whose templates enclose it) drops its cached compiled
// create method, so that those scenes compile again.
#pragma once

#include "client/korbench/design/drawing_visitor.h"

class KcProjectDoc;
class KcQuery;
class KcQueryLinkNode;

class KcOnQueryListModifiedVisitor : public KcDrawingVisitor {
 public:
  explicit KcOnQueryListModifiedVisitor(KcProjectDoc* document) : KcDrawingVisitor(0), m_document(document) {}

  bool VisitDataNode(KcShapeNode* node) override;
  bool VisitControlNode(KcShapeNode* node) override;

 private:
  void Rebind(KcQueryLinkNode* link);
  KcProjectDoc* m_document;
};

class KcOnQueryModifiedVisitor : public KcDrawingVisitor {
 public:
  explicit KcOnQueryModifiedVisitor(KcQuery* query) : KcDrawingVisitor(0), m_query(query) {}

  bool VisitDataNode(KcShapeNode* node) override;
  bool VisitControlNode(KcShapeNode* node) override;

 private:
  void InvalidatePath(KcQueryLinkNode* link);
  KcQuery* m_query;
};

// The query link a data node or control holds, or null.
KcQueryLinkNode* GetHeldQueryLink(KcShapeNode* node);
