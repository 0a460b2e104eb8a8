// The matrix pattern: one item per query row in a grid of equal cells,
// filled row by row by the matrix locator. Its one wizard step (dialog
// 17051) asks for the cell size, the gaps, the number of columns and
// whether each item gets a white rectangle of the cell's size (its
// border).
//
// SetLocatorNumbers, shared with the spiral and horizon patterns, sets
// locator properties by id on a locator node (a flag as a boolean).
#pragma once

#include <initializer_list>
#include <utility>

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "gpk/objects/dimension.h"

class KcLocatorNode;

class KcMatrixOption1 : public KcGrWizOption {
 public:
  static constexpr UINT kMaxColumns = 4096;

  KcGraphWizardPpg* CreatePage() override;

  KcDimension m_cellWidth{1.0};
  KcDimension m_cellHeight{1.0};
  KcDimension m_spaceWidth{0.125};
  KcDimension m_spaceHeight{0.125};
  UINT m_columnCount = 4;
  bool m_showCellBorders = true;
};

class KcMatrixPpg1 : public KcGraphWizardKindPpg<KcMatrixOption1> {
 public:
  explicit KcMatrixPpg1(KcMatrixOption1* record);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The data exchange, then the four lengths in the default units: the
  // cell sizes must be above 0, the spaces only read. The first that fails
  // gets the focus with its text selected, and the step beeps and stays.
  // A length whose text is still the one shown keeps its exact value (the
  // shown text is rounded: 0.125 in shows as 0.13 in).
  bool CanNextStep() override;

  // One step of the spin over the column count's text: a positive delta
  // lowers it, any other raises it; false when the result leaves 1 to
  // 4096 (the text is kept then).
  static bool StepColumns(long count, int delta, long& stepped);

  UINT m_columnCount;
  BOOL m_showCellBorders;

 protected:
  afx_msg void OnColumnsDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  bool ReadLength(int id, bool positive, KcDimension& length);

  CString m_shown[4];
};

class KcMatrixPatternFactory : public KcGraphFactory {
 public:
  KcMatrixPatternFactory();
  KcMatrixPatternFactory(const KcMatrixPatternFactory& other) = default;
  KcShapeNodeFactory* Clone() const override { return new KcMatrixPatternFactory(*this); }
  int GetCategory() const override { return PatternCategory; }
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // A locator graph over the matrix locator exactly N cells wide (N the
  // column count, 0 taken as 1), centred on x = 0; each row's item is a
  // white rectangle of the cell's size unless cell borders are off.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;

  // The graph's width for the record: N cells and N - 1 spaces.
  static double GraphWidth(const KcMatrixOption1& record);
};

// Sets each (id, value) on the locator node: a boolean for a flag
// property, else a number. False when a property is missing or refused.
bool SetLocatorNumbers(KcLocatorNode* locator, std::initializer_list<std::pair<LONG, double>> values);
