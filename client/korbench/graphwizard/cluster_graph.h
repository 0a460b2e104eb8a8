// The cluster graph: the rows of a hierarchy (each naming its parent in one
// column and itself in another) as white circles nested around their
// parents by the cluster locator, which shows deeper levels as the viewer
// zooms in. Wizard category 3 (hierarchy), one step: the parent and child
// columns and the maximum visible depth (1 to 1e10).
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/hierarchy_fields.h"

class KcClusterGraphOption1 : public KcHierarchyOption {
 public:
  KcClusterGraphOption1() : KcHierarchyOption(false) {}
  KcGraphWizardPpg* CreatePage() override;

  // How many levels below a node show at once.
  double m_maxVisibleDepth = 2.0;
};

class KcClusterGraphPpg1 : public KcHierarchyPpg {
 public:
  explicit KcClusterGraphPpg1(KcClusterGraphOption1* option);

 protected:
  void ExchangeNumber(CDataExchange* pDX) override;
  void StoreNumber() override;

 private:
  double m_depth;
};

class KcClusterGraphFactory : public KcGraphFactory {
 public:
  KcClusterGraphFactory();
  KcShapeNodeFactory* Clone() const override { return new KcClusterGraphFactory(*this); }
  int GetCategory() const override { return HierarchyCategory; }
  // One KcClusterGraphOption1, made on first use and kept.
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // A cluster-locator graph over the parent and child columns (property 5
  // 1 / depth for a depth of at least 1) whose item is a "ParentLink"
  // straight connector and a 1 by 1 white circle.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};
