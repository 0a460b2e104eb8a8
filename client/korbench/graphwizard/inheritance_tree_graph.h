// The inheritance tree: an indented outline of long flat boxes, one row of
// a hierarchy each, as a class browser shows one (the inheritance
// locator), opening a given number of levels at first. Wizard category 3
// (hierarchy), one step: parent, child and label columns, the levels shown
// at first (0 to 1000) and whether each node's box is its label.
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/hierarchy_fields.h"

class KcInheritanceTreeOption1 : public KcHierarchyOption {
 public:
  KcInheritanceTreeOption1() : KcHierarchyOption(true) {}
  KcGraphWizardPpg* CreatePage() override;

  UINT m_initialLevels = 1;
};

class KcInheritanceTreePpg1 : public KcHierarchyPpg {
 public:
  explicit KcInheritanceTreePpg1(KcInheritanceTreeOption1* option);

 protected:
  void ExchangeNumber(CDataExchange* pDX) override;
  void StoreNumber() override;

 private:
  UINT m_initialLevels;
};

class KcInheritanceTreeFactory : public KcGraphFactory {
 public:
  KcInheritanceTreeFactory();
  KcShapeNodeFactory* Clone() const override { return new KcInheritanceTreeFactory(*this); }
  int GetCategory() const override { return HierarchyCategory; }
  // One KcInheritanceTreeOption1, made on first use and kept.
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // An inheritance-locator graph (row length 0.28, the levels open at
  // first) whose item is the "ButtonLink" point, the "ItemLink" elbow
  // connector and the 2 by 0.2 white shadowed box right of it: with labels
  // the label text itself, framed and filled, else a rectangle.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};
