#include "client/korbench/graphwizard/host_chart_block.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/mem_file.h"

namespace {
namespace host_chart_block {

// The names of the chart types, by code.
constexpr const char* kTypeNames[HostChartTypeCount] = {
    "Pie Chart",    "Column Chart",       "Bar Chart",     "Scatter Chart", "XY Chart",   "Timeline Chart",
    "Event Band Chart", "MultiVariate Chart", "Cluster Graph", "Organization Chart", "Tree Chart", "Spiral",
    "Horizon",      "Linear Map",         "Stock Chart",   "Candlestick Chart"};

}  // namespace host_chart_block
}  // namespace

int GetHostChartType(const CString& name) {
  for (int type = 0; type < HostChartTypeCount; ++type)
    if (name == host_chart_block::kTypeNames[type]) return type;
  return -1;
}

CString GetHostChartTypeName(int type) {
  return type >= 0 && type < HostChartTypeCount ? CString(host_chart_block::kTypeNames[type]) : CString();
}

// An archive over the block that knows how many bytes are left, so that a
// count can be checked before anything is made for it.
class KcHostChartBlock::Reader {
 public:
  Reader(const BYTE* data, DWORD length)
      : m_file(const_cast<BYTE*>(data), static_cast<UINT>(length)), m_archive(&m_file, CArchive::load) {}

  ULONGLONG BytesLeft() const {
    return m_file.GetLength() - m_file.GetPosition() + m_archive.GetReadAheadCount();
  }
  int Integer() {
    int value = 0;
    m_archive >> value;
    return value;
  }
  bool Boolean() { return Integer() != 0; }
  float Float() {
    float value = 0;
    m_archive >> value;
    return value;
  }
  double Double() {
    double value = 0;
    m_archive >> value;
    return value;
  }
  CString String() {
    CString value;
    m_archive >> value;
    return value;
  }
  // A 32-bit count of strings, each of which takes at least its one length
  // byte: a count above the bytes left cannot be right.
  void Strings(CStringArray& into) {
    const int count = Integer();
    if (count < 0 || static_cast<ULONGLONG>(count) > BytesLeft())
      AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < count; ++i) into.Add(String());
  }

 private:
  CMemFile m_file;
  CArchive m_archive;
};

bool KcHostChartBlock::Read(const BYTE* data, DWORD length) {
  if (data == nullptr && length != 0) AfxThrowArchiveException(CArchiveException::endOfFile);
  Reader reader(data, length);
  reader.Integer();  // reserved
  m_typeName = reader.String();
  m_height = reader.Float();
  m_width = reader.Float();
  m_title = reader.String();
  m_radius = reader.Float();
  m_type = GetHostChartType(m_typeName);
  if (m_type < 0) return false;
  ReadBody(reader);
  return true;
}

void KcHostChartBlock::ReadBody(Reader& reader) {
  const auto strings = [&](int count) {
    for (int i = 0; i < count; ++i) m_strings.Add(reader.String());
  };
  const auto booleans = [&](int count) {
    for (int i = 0; i < count; ++i) m_booleans.push_back(reader.Boolean());
  };
  bool extrasColumnsOnly = true;
  switch (m_type) {
    case HostPieChart:  // include label, value, percentage; value and label columns
      booleans(3);
      strings(2);
      break;
    case HostColumnChart:
    case HostBarChart:  // value columns; label column; show values, stack series
      reader.Strings(m_list);
      strings(1);
      booleans(2);
      break;
    case HostScatterChart:
    case HostXYChart:          // X and Y columns
    case HostTimelineChart:    // date and value fields
    case HostEventBandChart:   // start and end fields
      strings(2);
      break;
    case HostMultiVariateChart:  // variables; two integers read and ignored;
                                 // width, height, horizontal and vertical gap
      reader.Strings(m_list);
      m_integers.push_back(reader.Integer());
      m_integers.push_back(reader.Integer());
      for (int i = 0; i < 4; ++i) m_doubles.push_back(reader.Double());
      break;
    case HostClusterGraph:  // parent and child fields; maximum visible depth;
                            // extras: columns, then label text and flag
      strings(2);
      m_doubles.push_back(reader.Double());
      m_hasExtras = true;
      reader.Strings(m_extrasColumns);
      m_extrasLabel = reader.String();
      m_extrasShowLabel = reader.Boolean();
      extrasColumnsOnly = false;
      break;
    case HostOrganizationChart:  // parent, child; child size; label field; add labels
      strings(2);
      m_doubles.push_back(reader.Double());
      strings(1);
      booleans(1);
      break;
    case HostTreeChart:  // parent, child; initial levels; label field; add labels
      strings(2);
      m_integers.push_back(reader.Integer());
      strings(1);
      booleans(1);
      break;
    case HostSpiral:
    case HostHorizon:  // extras only: label text, flag, columns
      m_hasExtras = true;
      m_extrasLabel = reader.String();
      m_extrasShowLabel = reader.Boolean();
      reader.Strings(m_extrasColumns);
      extrasColumnsOnly = false;
      break;
    case HostLinearMap:  // open boundaries; boundary field, label wanted
                         // (integer), label text
      booleans(1);
      strings(1);
      m_integers.push_back(reader.Integer());
      strings(1);
      break;
    case HostStockChart:
    case HostCandlestickChart:  // trading period; date, high, low, open,
                                // close, volume; first, second, show volume
      strings(7);
      booleans(3);
      break;
    default:
      return;
  }
  const bool extrasFollow = m_type == HostPieChart || m_type == HostOrganizationChart || m_type == HostTreeChart ||
                            m_type == HostLinearMap || m_type == HostStockChart || m_type == HostCandlestickChart;
  if (extrasFollow && extrasColumnsOnly) {
    m_hasExtras = true;
    reader.Strings(m_extrasColumns);
  }
}
