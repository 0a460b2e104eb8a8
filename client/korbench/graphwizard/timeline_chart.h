// The timeline and event-band kinds of the graph wizard, both over a
// date-time X axis. The timeline places one empty align panel per row at
// (date, value), with a connector point at its origin, for the designer to
// fill with the symbols to show; the event band draws one light grey
// vertical band per row from a start to an end date. Each kind asks for
// two columns on one page.
#pragma once

#include <vector>

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/grwiz_options.h"

// The two columns of either kind; both are emptied at a change of query
// unless both are among its columns (case-sensitively, an empty column
// counting as missing).
class KcTimeChartOption : public KcGrWizOption {
 public:
  ~KcTimeChartOption() override;
  virtual void SetColumns(const KcStringDLP& names);

  KcStringDLP m_columnNames;

 protected:
  KcTimeChartOption(CString& first, CString& second) : m_first(first), m_second(second) {}

 private:
  CString& m_first;
  CString& m_second;
};

class KcTimelineChartOption1 : public KcTimeChartOption {
 public:
  KcTimelineChartOption1() : KcTimeChartOption(m_dateField, m_valueField) {}
  CString m_dateField;
  CString m_valueField;
};

class KcEventBandChartOption1 : public KcTimeChartOption {
 public:
  KcEventBandChartOption1() : KcTimeChartOption(m_startField, m_endField) {}
  CString m_startField;
  CString m_endField;
};

class KcTimelineChartFactory : public KcGraphFactory {
 public:
  KcTimelineChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcTimelineChartFactory(*this); }
  int GetCategory() const { return 0; }
  virtual bool CreateOptions(KcGrWizOptionDLP* list);
  // A 3 by 2 rectangle graph with a date-time X and a linear Y axis whose
  // data set places the panel at the point of the two columns.
  virtual KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level);

  bool BuildWizardOptions(KcGrWizOptionDLP* list) override { return CreateOptions(list); }
  KcDrawingNode* BuildChart(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override {
    return BuildGraph(document, link, level);
  }
};

class KcEventBandChartFactory : public KcGraphFactory {
 public:
  KcEventBandChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcEventBandChartFactory(*this); }
  int GetCategory() const { return 0; }
  virtual bool CreateOptions(KcGrWizOptionDLP* list);
  // A 3 by 2 rectangle graph with a date axis and a Y axis whose data set
  // holds the band from the start to the end column under the X axis only.
  virtual KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level);

  bool BuildWizardOptions(KcGrWizOptionDLP* list) override { return CreateOptions(list); }
  KcDrawingNode* BuildChart(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override {
    return BuildGraph(document, link, level);
  }
};

// A timeline or event-band record filled from the values (date and value,
// or start and end); false for another record.
bool FillTimeChartRecord(KcGrWizOption* record, const std::vector<CString>& values);
