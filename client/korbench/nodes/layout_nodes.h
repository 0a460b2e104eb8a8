// Logic nodes that act on a scene at run time without drawing anything.
//
// KcInfoNode (class 51) creates an info object: kind 0, the pie-slice
// info, publishes that object's properties; other kinds none. Record: the
// logic record, u16 0x0101, i32 kind (0x0100 read: property 2 becomes 4,
// divided by 100).
//
// KcLayoutNode names target nodes of its list and re-binds them by name
// after reading or copying (a missing one drops the node from a read list).
// KcAlignNode (class 52) aligns each target to the reference target.
// Records: the layout node: the logic record, u16 0x0100, the target names
// (current names of the bound targets); the align node then u16 0x0100,
// the reference name, u16 alignment.
#pragma once

#include "client/korbench/nodes/logic_node.h"
#include "datapak/string_list.h"

class KcInfoNode : public KcLogicNode {
 public:
  // Named from string 18250.
  explicit KcInfoNode(int kind = 0);
  KcInfoNode(const KcInfoNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // "PieSliceInfo" for kind 0, else "UnknownInfoObject".
  CString GetClassName() const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  // Needs nothing, but answers as a node that refers.
  bool GetReferencedNodes(KcDrawingNodeDLP*) const override { return true; }
  // CreateInfoObj, the property block, CompleteInfoObj.
  bool Compile(KcCompileSceneContext* context) override;
  KcDrawingNode* Clone() const override { return new KcInfoNode(*this); }
  int GetKind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }

 private:
  int m_kind;
};

class KcLayoutNode : public KcLogicNode {
 public:
  KcLayoutNode() = default;
  // The names, no targets.
  KcLayoutNode(const KcLayoutNode& other);
  ~KcLayoutNode() override;

  void Serialize(CArchive& ar) override;
  // Its targets.
  bool GetReferencedNodes(KcDrawingNodeDLP* nodes) const override;
  // Binds each name to the list's node of that name (case ignored), in
  // order; false at the first one missing, the ones found kept.
  bool ResolveReferences(KcDrawingNodeDLP* nodes) override;
  CString GetMissingReference() const override { return m_missing; }

  // The targets (with a reference each) and their names.
  void SetTargets(const KcDrawingNodeDLP& targets);
  const KcDrawingNodeDLP& GetTargets() const { return m_targets; }
  const KcStringDLP& GetTargetNames() const { return m_targetNames; }

 private:
  void ClearNames();

  KcStringDLP m_targetNames;
  KcDrawingNodeDLP m_targets;
  CString m_missing;
};

class KcAlignNode : public KcLayoutNode {
 public:
  explicit KcAlignNode(int alignment = 0) : m_alignment(static_cast<WORD>(alignment)) {}
  KcAlignNode(const KcAlignNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // The alignment's name ("AlignCenters" ... "UnknownAlignment").
  CString GetClassName() const override;
  bool FillPropertyInfos(KcPropertyInfoDLP*) override { return false; }
  void Serialize(CArchive& ar) override;
  // Align (alignment, reference, target) for each other target; without
  // the reference among the targets an error naming both, and false.
  bool Compile(KcCompileSceneContext* context) override;
  KcDrawingNode* Clone() const override { return new KcAlignNode(*this); }

  // The reference is the first target unless named.
  void SetReferenceName(const CString& name) { m_referenceName = name; }
  int GetAlignment() const { return m_alignment; }
  void SetAlignment(int alignment) { m_alignment = static_cast<WORD>(alignment); }

 private:
  CString m_referenceName;
  WORD m_alignment;
};
