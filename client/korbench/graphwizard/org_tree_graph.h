// The organisation tree: each row of a hierarchy a white shadowed box under
// its parent, linked by right-angle connectors, each level smaller than the
// one above (the organisation locator). Wizard category 3 (hierarchy), one
// step: parent, child and label columns, the child size relative to the
// parent (0.01 to 1) and whether each node gets a label.
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/hierarchy_fields.h"

class KcOrgTreeOption1 : public KcHierarchyOption {
 public:
  KcOrgTreeOption1() : KcHierarchyOption(true) {}
  KcGraphWizardPpg* CreatePage() override;

  // The size of a child node relative to its parent; 0 (only from the
  // host's layout) keeps the locator's own.
  double m_childSize = 0.75;
};

class KcOrgTreePpg1 : public KcHierarchyPpg {
 public:
  explicit KcOrgTreePpg1(KcOrgTreeOption1* option);

 protected:
  void ExchangeNumber(CDataExchange* pDX) override;
  void StoreNumber() override;

 private:
  double m_childSize;
};

class KcOrgTreeFactory : public KcGraphFactory {
 public:
  KcOrgTreeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcOrgTreeFactory(*this); }
  int GetCategory() const override { return HierarchyCategory; }
  // One KcOrgTreeOption1, made on first use and kept.
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // An organisation-locator graph whose item is, in this order: the
  // "ParentLink" elbow connector at the top middle of the 1 by 0.6 box,
  // the "ChildLink" point at its bottom middle, the white shadowed box and,
  // with labels, the label text in its upper half and a line across its
  // middle.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};
