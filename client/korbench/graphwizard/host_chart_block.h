// The chart data block the host query product hands over with a chart it
// laid out: a class-library archive holding a header (a reserved integer,
// the chart type's name, height, width, title and radius) and a body whose
// fields depend on the chart type. KcHostChartBlock reads it exactly and
// keeps the body's values in the order they came, so that the import can
// fill the chart kind's option records from it.
//
// The block comes from outside: every count and string is bounded by the
// bytes left, and a short or damaged block raises the class library's
// archive exception (CArchiveException) before anything is made of it.
#pragma once

#include <vector>

#include "platform/afx/afx.h"

// The chart types of the host, by code.
enum KeHostChartType {
  HostPieChart = 0,
  HostColumnChart = 1,
  HostBarChart = 2,
  HostScatterChart = 3,
  HostXYChart = 4,
  HostTimelineChart = 5,
  HostEventBandChart = 6,
  HostMultiVariateChart = 7,
  HostClusterGraph = 8,
  HostOrganizationChart = 9,
  HostTreeChart = 10,
  HostSpiral = 11,
  HostHorizon = 12,
  HostLinearMap = 13,
  HostStockChart = 14,
  HostCandlestickChart = 15,
  HostChartTypeCount = 16
};

// The chart-type code of the name (exact, case-sensitive), or -1.
int GetHostChartType(const CString& name);
// The name of the code ("" for an unknown one).
CString GetHostChartTypeName(int type);

// What one block says. Strings, booleans (32-bit, non-zero true), doubles
// and 32-bit integers of the body are kept in order of reading, each kind
// in its own list; the counted column list of column, bar and multivariate
// charts in `list`; the extras record's part apart.
class KcHostChartBlock {
 public:
  int m_type = -1;
  CString m_typeName;
  float m_height = 2.0f;
  float m_width = 3.0f;
  CString m_title;
  float m_radius = 1.0f;

  CStringArray m_strings;
  std::vector<bool> m_booleans;
  std::vector<double> m_doubles;
  std::vector<int> m_integers;
  CStringArray m_list;

  bool m_hasExtras = false;
  CString m_extrasLabel;
  bool m_extrasShowLabel = false;
  CStringArray m_extrasColumns;

  // Reads the header; the body too when the type is known. False (after
  // reading the header) for an unknown type. A short or damaged block
  // raises CArchiveException.
  bool Read(const BYTE* data, DWORD length);

 private:
  class Reader;
  void ReadBody(Reader& reader);
};
