// The timeline and event-band kinds of the graph wizard, both over a
// date-time X axis. The timeline places one empty align panel per row at
// (date, value), with a connector point at its origin, for the designer to
// fill with the symbols to show; the event band draws one light grey
// vertical band per row from a start to an end date. Each kind asks for
// two columns on one page.
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "platform/afx/controls/standard_controls.h"

// The two columns of either kind; both are emptied at a change of query
// unless both are among its columns (case-sensitively, an empty column
// counting as missing).
class KcTimeChartOption : public KcGrWizOption {
 public:
  void SetColumns(const KcStringDLP& names) override;
  // --values FIRST,SECOND.
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;

  CString& First() { return m_first; }
  CString& Second() { return m_second; }

 protected:
  KcTimeChartOption(CString& first, CString& second) : m_first(first), m_second(second) {}

 private:
  CString& m_first;
  CString& m_second;
};

class KcTimelineChartOption1 : public KcTimeChartOption {
 public:
  KcTimelineChartOption1() : KcTimeChartOption(m_dateField, m_valueField) {}
  KcGraphWizardPpg* CreatePage() override;
  CString m_dateField;
  CString m_valueField;
};

class KcEventBandChartOption1 : public KcTimeChartOption {
 public:
  KcEventBandChartOption1() : KcTimeChartOption(m_startField, m_endField) {}
  KcGraphWizardPpg* CreatePage() override;
  CString m_startField;
  CString m_endField;
};

// The page of either kind: combo boxes 7254 and 7255 over the query's
// columns; empty fields are accepted.
class KcTimeChartPpg : public KcGraphWizardKindPpg<KcTimeChartOption> {
 public:
  KcTimeChartPpg(UINT nIDTemplate, KcTimeChartOption* record);

  BOOL OnSetActive() override;
  // Both texts as typed or chosen; always true.
  bool CanNextStep() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CComboBox m_first;
  CComboBox m_second;
};

class KcTimelineChartPpg1 : public KcTimeChartPpg {
 public:
  explicit KcTimelineChartPpg1(KcTimelineChartOption1* record);
};

class KcEventBandChartPpg1 : public KcTimeChartPpg {
 public:
  explicit KcEventBandChartPpg1(KcEventBandChartOption1* record);
};

class KcTimelineChartFactory : public KcGraphFactory {
 public:
  KcTimelineChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcTimelineChartFactory(*this); }
  int GetCategory() const override { return ChartCategory; }
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // A 3 by 2 rectangle graph with a date-time X and a linear Y axis whose
  // data set places the panel at the point of the two columns.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};

class KcEventBandChartFactory : public KcGraphFactory {
 public:
  KcEventBandChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcEventBandChartFactory(*this); }
  int GetCategory() const override { return ChartCategory; }
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // A 3 by 2 rectangle graph with a date axis and a Y axis whose data set
  // holds the band from the start to the end column under the X axis only.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;
};
