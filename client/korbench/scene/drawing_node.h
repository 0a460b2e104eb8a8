// KcDrawingNode: the base of every node in the design tree of a scene
// (shapes, groups, graphs, links and the non-visual logic nodes). It adds
// to the design object its name, the project document whose scenes hold
// it and the owner (the level, scene or group that holds it), and the kind
// questions every node class answers. KcDrawingNodeDLP is the list of nodes
// that levels, groups and scenes hold, one reference each.
//
// So far a node has no record, no name property and no compile; the node
// classes of the scene model add them.
#pragma once

#include "client/korbench/nodes/property_bag.h"

class KcDrawing;
class KcDrawingLevel;

class KcDrawingNode : public KcPropertyBag {
 public:
  // Named by the string of the default-name id; unnamed with 0.
  explicit KcDrawingNode(UINT defaultNameId = 0);
  // The bag, the name, the document and the owner of the other.
  KcDrawingNode(const KcDrawingNode& other);

  CString GetName() const override { return m_name; }
  void SetDocument(KcProjectDoc* document) override { m_document = document; }
  KcProjectDoc* GetDocument() const override { return m_document; }
  void SetOwner(KcPropertyBag* owner) override { m_owner = owner; }
  KcPropertyBag* GetOwner() const override { return m_owner; }
  // Nodes without children have none.
  KcPropertyBag* FindChild(const CString&) const override { return nullptr; }

  virtual bool IsShape() const { return false; }
  virtual bool IsLink() const { return false; }
  virtual bool IsLogic() const { return false; }
  virtual bool IsGroup() const { return false; }
  virtual void SetName(const CString& name) { m_name = name; }

  // The name without white space: the name formulas and statements use.
  CString GetObjectName() const;

 private:
  CString m_name;
  KcProjectDoc* m_document = nullptr;
  KcPropertyBag* m_owner = nullptr;
};

// The name with every white-space character removed: the object name of a
// node or a scene.
CString MakeObjectName(const CString& name);

class KcDrawingNodeDLP : public TRefPtrList<KcDrawingNode> {
 public:
  // The first node whose name (or object name) equals the text without
  // regard to case; the list only, no descent into groups.
  KcDrawingNode* FindByName(const CString& name, bool useObjectName) const;
};

typedef TRefPtrListIterator<KcDrawingNode> KcDrawingNodeDLPiter;
