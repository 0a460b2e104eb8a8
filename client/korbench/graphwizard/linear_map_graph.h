// The linear map: one boundary per row of a query, read from a column of
// point sets in the coordinates of an X and a Y axis; closed boundaries
// are drawn as a multi-polygon, open ones as a multi-polyline. Wizard
// category 1 (map), two steps: open or closed boundaries, then the
// boundary column.
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/graph_wizard_ppg.h"

class KcLinearMapOption1 : public KcGrWizOption {
 public:
  KcGraphWizardPpg* CreatePage() override;
  // --open gives open boundaries.
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;

  bool m_openBoundaries = false;
};

class KcLinearMapOption2 : public KcGrWizOption {
 public:
  KcGraphWizardPpg* CreatePage() override;
  // The boundary field is emptied when it is not among the new names.
  void SetColumns(const KcStringDLP& columns) override;
  // --values BOUNDARY.
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;

  CString m_boundaryField;
  // The tool tip of each closed boundary of a chart of the host's layout:
  // its text or formula, and whether it is wanted (no page sets either).
  CString m_labelText;
  bool m_labelWanted = false;
};

// Open (7245) or closed (7247) boundaries; leaving the step asks the
// wizard to rebuild the kind's steps.
class KcLinearMapPpg1 : public KcGraphWizardKindPpg<KcLinearMapOption1> {
 public:
  explicit KcLinearMapPpg1(KcLinearMapOption1* option);
  BOOL OnSetActive() override;
  bool CanNextStep() override;
};

// The boundary column (7066); an empty one is refused with a beep.
class KcLinearMapPpg2 : public KcGraphWizardKindPpg<KcLinearMapOption2> {
 public:
  explicit KcLinearMapPpg2(KcLinearMapOption2* option);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  bool CanNextStep() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CString m_boundaryField;
};

class KcLinearMapFactory : public KcGraphFactory {
 public:
  KcLinearMapFactory();
  KcShapeNodeFactory* Clone() const override { return new KcLinearMapFactory(*this); }
  int GetCategory() const override { return MapCategory; }
  // A KcLinearMapOption1 and a KcLinearMapOption2, made on first use and
  // kept; a foreign second record is replaced by a new KcLinearMapOption2.
  // False for another number of records.
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // A 3 by 2 rectangle graph with a linear X and Y axis and a data set
  // whose item is a multi-polygon (closed) or multi-polyline (open) whose
  // parts are the boundary column.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};
