// The project's visitors over the query links of its scenes. A query link
// is owned by a data node or a control, never a child of a level, so the
// visitors find it at its holder.
//
// KcOnQueryListModifiedVisitor: after queries joined or left the project,
// every query link looks up its query again by the name it holds (the
// project's query of that name, or none) and takes it.
//
// KcBindQueryLinksVisitor: each query link of the walked scene binds its
// unset parameters to the parameters given (KcQueryLinkNode::BindToParameters)
// and is kept with the names it bound, so that Unbind can take those values
// away again.
//
// KcOnQueryModifiedVisitor: for every query link bound to the changed
// query, each scene on the walk's path to the link (the link's own scene
// and the scenes whose templates enclose it) drops its cached compiled
// create method, so that those scenes compile again.
#pragma once

#include <vector>

#include "client/korbench/scene/drawing_visitor.h"
#include "platform/afx/cstring.h"

class KcProjectDoc;
class KcQuery;
class KcQueryLinkNode;
class KcVariableDLP;

// The visitors over the links: each query link a data node or control
// holds goes to VisitQueryLink; the walk always goes on.
class KcQueryLinkVisitor : public KcDrawingVisitor {
 public:
  KcQueryLinkVisitor() : KcDrawingVisitor(0) {}

  bool VisitDataNode(KcShapeNode* node) override;
  bool VisitControlNode(KcShapeNode* node) override;

 protected:
  virtual void VisitQueryLink(KcQueryLinkNode* link) = 0;
};

class KcOnQueryListModifiedVisitor : public KcQueryLinkVisitor {
 public:
  explicit KcOnQueryListModifiedVisitor(KcProjectDoc* document) : m_document(document) {}

 protected:
  void VisitQueryLink(KcQueryLinkNode* link) override;

 private:
  KcProjectDoc* m_document;
};

class KcBindQueryLinksVisitor : public KcQueryLinkVisitor {
 public:
  explicit KcBindQueryLinksVisitor(const KcVariableDLP* parameters) : m_parameters(parameters) {}
  ~KcBindQueryLinksVisitor() override;
  KcBindQueryLinksVisitor(const KcBindQueryLinksVisitor&) = delete;
  KcBindQueryLinksVisitor& operator=(const KcBindQueryLinksVisitor&) = delete;

  // Removes the properties the walk gave a value.
  void Unbind();
  bool BoundAny() const { return !m_bound.empty(); }

 protected:
  void VisitQueryLink(KcQueryLinkNode* link) override;

 private:
  struct KsBoundLink {
    KcQueryLinkNode* link;  // one reference
    std::vector<CString> names;
  };
  const KcVariableDLP* m_parameters;
  std::vector<KsBoundLink> m_bound;
};

class KcOnQueryModifiedVisitor : public KcQueryLinkVisitor {
 public:
  explicit KcOnQueryModifiedVisitor(KcQuery* query) : m_query(query) {}

 protected:
  void VisitQueryLink(KcQueryLinkNode* link) override;

 private:
  KcQuery* m_query;
};

// The query link a data node or control holds, or null.
KcQueryLinkNode* GetHeldQueryLink(KcShapeNode* node);
