// KcSelectionNode: the one design object that stands for two or more nodes
// selected in the scene editor, for the object inspector and the property
// sheet. Its descriptions are the properties all selected nodes have (by
// name, case ignored; never "Name"), each with the common value as its
// default when every node has the same value text (case counts), and
// without a default when they differ. A property group is offered as a deep
// copy of the last node's group. The descriptions are computed by
// SetSelection and stay until the next call.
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
  // The common descriptions (an empty list before any selection).
  KcPropertyInfoDLP* GetPropertyInfos() override;
  // The descriptions stay as SetSelection computed them.
  void FreePropertyInfos() override {}

  // Sets the name only while it is empty.
  void SetDefaultName(const CString& name);
  // Drops the values set on the selection and computes the common
  // descriptions of the nodes (none for fewer than two). The list is the
  // caller's and must outlive the selection's use of it.
  void SetSelection(const KcDrawingNodeDLP* nodes);
  const KcDrawingNodeDLP* GetSelection() const { return m_nodes; }

 private:
  CString m_name;
  KcProjectDoc* m_document = nullptr;
  KcPropertyBag* m_owner = nullptr;
  KcPropertyInfoDLP* m_commonInfos = nullptr;
  const KcDrawingNodeDLP* m_nodes = nullptr;
};
