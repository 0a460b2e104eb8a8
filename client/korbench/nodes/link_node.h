// KcLinkNode: a node that joins two other nodes of the same list and names
// them as its ends. A link read or copied holds the names only until
// ResolveReferences binds the ends; a link is written with its ends'
// current names. KcShapeLink (class 16) joins two shapes with a link of a
// glyph kind (64 straight, 65 right-angle, 66 spline); it has no compiled
// form: its compile writes nothing and warns naming it, and the list and
// scene holding it compile on.
//
// Records: KcLinkNode the node record, u16 0x0100, from-name, to-name;
// KcShapeLink then u16 0x0100, i32 link kind.
#pragma once

#include "client/korbench/nodes/drawing_node.h"

class KcLinkNode : public KcDrawingNode {
 public:
  KcLinkNode() = default;
  // The names, not the ends.
  KcLinkNode(const KcLinkNode& other);
  ~KcLinkNode() override;

  bool IsLink() const override { return true; }
  bool Accept(KcDrawingVisitor* visitor) override;
  void Serialize(CArchive& ar) override;
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return true; }
  // Both ends, when both are bound.
  bool GetReferencedNodes(KcDrawingNodeDLP* nodes) const override;
  // Binds both names to shapes of the list (case ignored); false, keeping
  // the old ends, when one is missing or not a shape.
  bool ResolveReferences(KcDrawingNodeDLP* nodes) override;
  CString GetMissingReference() const override { return m_missing; }

  // Sets both ends (with a reference each) and their names.
  void SetEnds(KcDrawingNode* from, KcDrawingNode* to);
  const CString& GetFromName() const { return m_fromName; }
  const CString& GetToName() const { return m_toName; }
  KcDrawingNode* GetFrom() const { return m_from; }
  KcDrawingNode* GetTo() const { return m_to; }

 private:
  void ReleaseEnds();

  CString m_fromName;
  CString m_toName;
  KcDrawingNode* m_from = nullptr;
  KcDrawingNode* m_to = nullptr;
  CString m_missing;
};

class KcShapeLink : public KcLinkNode {
 public:
  explicit KcShapeLink(int linkKind = 64) : m_linkKind(linkKind) {}
  KcShapeLink(const KcShapeLink& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcShapeLink(*this); }
  // Nothing, with a warning naming the link.
  bool Compile(KcCompileSceneContext* context) override;
  int GetLinkKind() const { return m_linkKind; }
  void SetLinkKind(int linkKind) { m_linkKind = linkKind; }

 private:
  int m_linkKind;
};

// KcConnPtLink (class 17): joins two connection points; it compiles to the
// connection between them once both ends are bound.
class KcConnPtLink : public KcLinkNode {
 public:
  KcConnPtLink() = default;
  KcConnPtLink(const KcConnPtLink& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcConnPtLink(*this); }
  // KcStmtCreateConnection of the three object names; false with an end
  // missing.
  bool Compile(KcCompileSceneContext* context) override;
};
