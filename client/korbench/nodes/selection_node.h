// KcSelectionNode: the one design object that stands for two or more nodes
// selected in the scene editor, for the object inspector and the property
// sheet. Its descriptions are the properties all selected nodes have (by
// name, case ignored; never "Name"), each with the common value as its
// default when every node has the same value text (case counts), and
// without a default when they differ. A property group is offered as a deep
// copy of the last node's group. The descriptions are computed when first
// asked for after the selection changed (SetSelection, or the owner's word
// that its list changed), so that a selection nobody inspects costs
// nothing, and stay until the next change.
#pragma once

#include "client/korbench/nodes/drawing_node.h"

class KcSelectionNode : public KcPropertyBag {
 public:
  KcSelectionNode();
  ~KcSelectionNode() override;

  CString GetName() const override { return m_name; }
  bool Accept(KcDrawingVisitor*) override { return true; }
  void SetDocument(KcProjectDoc* document) override { m_document = document; }
  KcProjectDoc* GetDocument() const override { return m_document; }
  void SetOwner(KcPropertyBag* owner) override { m_owner = owner; }
  KcPropertyBag* GetOwner() const override { return m_owner; }
  KcPropertyBag* FindChild(const CString&) const override { return nullptr; }
  // Under prefix + "." + the name without white space.
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override { return infos != nullptr; }
  // The common descriptions (an empty list before any selection), computed
  // now when the selection changed since they were last asked for. The list
  // object stays the same one for the node's life.
  KcPropertyInfoDLP* GetPropertyInfos() override;
  // The descriptions stay until the selection changes.
  void FreePropertyInfos() override {}

  // Sets the name only while it is empty.
  void SetDefaultName(const CString& name);
  // Drops the values set on the selection and takes the nodes, whose common
  // descriptions (none for fewer than two) are computed when next asked
  // for. The list is the caller's and must outlive the selection's use of
  // it; whoever changes its entries says so through OnSelectionChanged.
  void SetSelection(const KcDrawingNodeDLP* nodes);
  // The list given to SetSelection changed its entries: as SetSelection
  // with the same list.
  void OnSelectionChanged() { SetSelection(m_nodes); }
  const KcDrawingNodeDLP* GetSelection() const { return m_nodes; }
  // Whether the common descriptions wait to be computed.
  bool IsStale() const { return m_stale; }

 private:
  CString m_name;
  KcProjectDoc* m_document = nullptr;
  KcPropertyBag* m_owner = nullptr;
  // Fills m_commonInfos from the nodes.
  void ComputeCommonInfos();

  KcPropertyInfoDLP* m_commonInfos = nullptr;
  const KcDrawingNodeDLP* m_nodes = nullptr;
  bool m_stale = false;
};
