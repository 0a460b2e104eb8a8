// The stock and candlestick kinds of the graph wizard: prices over time, one
// bar per row at the row's date from the low to the high price with ticks
// (stock) or a body (candlestick) for the opening and closing prices, and
// optionally a volume bar per row on an axis of its own below the prices.
//
// Each kind has one record (the six columns, two price flags, show volume
// and the trading period) and one page. The stock chart's open and close
// prices are optional, the candlestick's high and low; the volume is
// optional for both. The first flag shows the stock's open or the
// candlestick's high, the second the stock's close or the candlestick's low.
#pragma once

#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "platform/afx/controls/standard_controls.h"

class KcStockChartOption1 : public KcGrWizOption {
 public:
  enum KePeriod { Second, Minute, Hour, Day, Week, Month, Year };

  // The length of a trading period in days: second 1/86400, minute
  // 1/1440, hour 1/24, day 1, week 7, month 30, year 365; 1 for any other.
  static double GetPeriodLength(int period);
  double GetPeriodLength() const { return GetPeriodLength(m_period); }

  // The query's column names copied; the six columns are kept only when
  // each is among them (case-sensitively), an empty optional column
  // counting as found, and are all emptied otherwise. Flags and period
  // stay.
  void SetColumns(const KcStringDLP& names) override;
  // --values date, open, high, low, close, volume (a given optional column
  // sets its flag, as typing it on the page does) and --period NAME (an
  // entry of string 17972, case ignored).
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;
  KcGraphWizardPpg* CreatePage() override;
  // Whether the column (1 open ... 4 close, 5 volume) may stay empty.
  virtual bool IsOptionalColumn(int column) const { return column == 1 || column == 4 || column == 5; }

  CString m_dateColumn;
  CString m_openColumn;
  CString m_highColumn;
  CString m_lowColumn;
  CString m_closeColumn;
  CString m_volumeColumn;
  // Stock: show the opening and the closing price; candlestick: the
  // highest and the lowest.
  bool m_firstFlag = false;
  bool m_secondFlag = false;
  bool m_showVolume = false;
  int m_period = Day;
};

class KcCandlestickChartOption1 : public KcStockChartOption1 {
 public:
  bool IsOptionalColumn(int column) const override { return column == 2 || column == 3 || column == 5; }
  KcGraphWizardPpg* CreatePage() override;
};

// The page of either kind (dialogs 17054 and 17055): the trading period
// (a drop list of string 17972), the six column boxes and three check
// boxes. Typing into or choosing in an optional column's box checks its
// flag's box.
class KcStockChartPpg1 : public KcGraphWizardKindPpg<KcStockChartOption1> {
 public:
  explicit KcStockChartPpg1(KcStockChartOption1* record);

  BOOL OnSetActive() override;
  // Refuses a trading period that is not one of the entries (beep, focus);
  // else stores the period, the six texts and the three flags.
  bool CanNextStep() override;

 protected:
  KcStockChartPpg1(UINT nIDTemplate, KcStockChartOption1* record);
  void DoDataExchange(CDataExchange* pDX) override;
  // A change typed or chosen in an optional column's box checks its flag.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The check boxes of the first flag, the second flag and show volume.
  virtual void GetFlagIds(UINT ids[3]) const;
  // The check box that typing into the column box checks, 0 for none.
  UINT FlagOfColumnBox(UINT id) const;

 private:
  CComboBox m_period;
  CComboBox m_columns[6];
  bool m_filling = false;
};

class KcCandlestickChartPpg1 : public KcStockChartPpg1 {
 public:
  explicit KcCandlestickChartPpg1(KcCandlestickChartOption1* record);

 protected:
  void GetFlagIds(UINT ids[3]) const override;
};

class KcStockChartFactory : public KcGraphFactory {
 public:
  KcStockChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcStockChartFactory(*this); }
  int GetCategory() const override { return ChartCategory; }
  // The kind's one record, made the first time and kept.
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  // A 3 by 2 rectangle graph with a date axis and a price axis (and a
  // volume axis and bar with show volume), its data set holding the price
  // symbol with its constants and column lookups; null without a record
  // or when a node is refused. A chart imported from the host needs the
  // host extras record last, and its price symbol's tool tip lists the
  // prices read, over the host's columns.
  KcDrawingNode* BuildGraph(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;

 protected:
  explicit KcStockChartFactory(UINT resourceId) : KcGraphFactory(resourceId) {}
  virtual bool IsCandlestick() const { return false; }
};

class KcCandleStickChartFactory : public KcStockChartFactory {
 public:
  KcCandleStickChartFactory();
  KcShapeNodeFactory* Clone() const override { return new KcCandleStickChartFactory(*this); }
  bool CreateOptions(KcGrWizOptionDLP* list) override;

 protected:
  bool IsCandlestick() const override { return true; }
};

// The tool-tip formula of an imported chart's price symbol over the price
// columns it reads (empty for a price not read), in the order open,
// close, high, low: ='{' + 'open=' + o + ', close=' + c +'}'. Empty when
// no price is read.
CString PriceToolTipFormula(const CString& open, const CString& close, const CString& high, const CString& low);
