#include "plotsrv/axes/axis_elem.h"

#include <algorithm>
#include <cmath>
#include <limits>

void KcAxisElem::SetValueExtent(double lo, double hi) {
  if (!m_extentValid) {
    m_dataMinimum = lo;
    m_dataMaximum = hi;
    if (m_autoMinimum) m_minimum = lo;
    if (m_autoMaximum) m_maximum = hi;
    m_extentValid = true;
    return;
  }
  if (lo < m_dataMinimum) {
    m_dataMinimum = lo;
    if (m_autoMinimum) m_minimum = lo;
  }
  if (hi > m_dataMaximum) {
    m_dataMaximum = hi;
    if (m_autoMaximum) m_maximum = hi;
  }
}

double KcAxisElem::DecadeStep(double range) {
  const double decade = std::pow(10.0, std::floor(std::log10(std::fabs(range))));
  const double q = range / decade;
  if (q < 2) return 0.2 * decade;
  if (q < 5) return 0.5 * decade;
  return decade;
}

void KcAxisElem::SetLinearLimits() {
  double range = m_maximum - m_minimum;
  if (range == 0) {
    const double v = m_minimum;
    if (v < 0) {
      if (m_autoMaximum)
        m_maximum = 0.0;
      else if (m_autoMinimum)
        m_minimum = 2 * v;
    } else {
      if (m_autoMinimum)
        m_minimum = 0.0;
      else if (m_autoMaximum)
        m_maximum = v == 0 ? 1.0 : 2 * v;
    }
    range = m_maximum - m_minimum;
  }
  if (m_autoMajor) m_majorStep = 1.0;

  // A category axis with a fixed step reaches a whole number of steps.
  const auto fitMaximumToSteps = [this, range] {
    if (!m_autoMajor && m_majorStep > 0 && m_autoMaximum) {
      const int steps = std::max(1, static_cast<int>(std::ceil(range / m_majorStep)));
      m_maximum = m_minimum + steps * m_majorStep;
    }
  };
  switch (m_axisKind) {
    case ValueAxis:
      if (range != 0) {
        // A range past the largest double is measured by halves; a limit
        // whose rounding overflows keeps its value.
        const double step =
            std::isfinite(range) ? DecadeStep(range) : 2 * DecadeStep(m_maximum / 2 - m_minimum / 2);
        const auto rounded = [](double limit, double to) { return std::isfinite(to) ? to : limit; };
        if (m_autoMinimum) m_minimum = rounded(m_minimum, std::floor(m_minimum / step) * step);
        if (m_autoMaximum) m_maximum = rounded(m_maximum, std::ceil(m_maximum / step) * step);
        if (m_autoMajor) m_majorStep = step;
      }
      break;
    case CategoryAtTicks:
      fitMaximumToSteps();
      if (range != 0 && m_autoMajor) {
        double step = DecadeStep(range);
        if (step <= 1.0) step = 1.0;
        m_majorStep = step;
      }
      break;
    case CategoryBetweenTicks:
      if (m_extentValid) {
        fitMaximumToSteps();
        if (m_autoMinimum) m_minimum = m_minimum - 0.5;
        if (m_autoMaximum) m_maximum = m_maximum + 0.5;
      }
      break;
    default:
      break;
  }
  if (m_autoMinor) m_minorStep = 0.2 * m_majorStep;
}

void KcAxisElem::SetLogLimits() {
  const double a = std::fabs(m_minimum);
  const double b = std::fabs(m_maximum);
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  double newMinimum = 1.0;
  double newMaximum = 10.0;
  if (hi != 0) {
    newMaximum = std::pow(10.0, std::ceil(std::log10(hi)));
    // Past the last finite decade the maximum stays the data's own.
    if (!std::isfinite(newMaximum)) newMaximum = hi;
    // A minimum below the smallest normal double takes that double's decade
    // (the decade of the smallest double is zero).
    newMinimum = lo == 0 ? newMaximum * 0.001
                         : std::pow(10.0, std::floor(std::log10(std::max(lo, std::numeric_limits<double>::min()))));
  }
  if (m_autoMinimum) m_minimum = newMinimum;
  if (m_autoMaximum) m_maximum = newMaximum;
  if (m_autoMajor) m_majorStep = 10.0;
  if (m_autoMinor) m_minorStep = 1.0;
}

double KcAxisElem::dMap(double value) const {
  double fraction = 0.0;
  if (m_scaling == ScalingLog) {
    // Differences of logarithms: a quotient of limits more than about 308
    // decades apart would overflow (and give no number).
    if (value > 0 && m_minimum > 0 && m_maximum > 0 && m_maximum.GetValue() != m_minimum.GetValue()) {
      const double low = std::log10(m_minimum.GetValue());
      fraction = (std::log10(value) - low) / (std::log10(m_maximum.GetValue()) - low);
    }
  } else if (m_maximum.GetValue() != m_minimum.GetValue()) {
    // Halves keep a range past the largest double finite.
    fraction = (value / 2 - m_minimum / 2) / (m_maximum / 2 - m_minimum / 2);
  }
  return m_reverse ? m_startPos + m_length * (1 - fraction) : m_startPos + m_length * fraction;
}

double KcAxisElem::dMapAxisComponent(double value, bool clip) const {
  const double mapped = dMap(value);
  if (!clip) return mapped;
  double lo = 0.0;
  double hi = 0.0;
  GetGraphExtent(&lo, &hi);
  return std::clamp(mapped, lo, hi);
}

void KcAxisElem::GetGraphExtent(double* lo, double* hi) const {
  *lo = std::min(m_startPos, m_startPos + m_length);
  *hi = std::max(m_startPos, m_startPos + m_length);
}

int KcAxisElem::EnumMajorTicks(KfTickCallback callback, intptr_t callerValue) const {
  return m_scaling == ScalingLog ? EnumMajorLogTicks(callback, callerValue)
                                 : EnumMajorLinearTicks(callback, callerValue);
}

int KcAxisElem::EnumMinorTicks(KfTickCallback callback, intptr_t callerValue) const {
  return m_scaling == ScalingLog ? EnumMinorLogTicks(callback, callerValue)
                                 : EnumMinorLinearTicks(callback, callerValue);
}

int KcAxisElem::MajorLinearCount() const {
  if (m_majorStep == 0) return 1;
  const double count = (m_maximum / m_majorStep - m_minimum / m_majorStep) + 1.001;
  // A count that is no number, or past what an int holds, walks one tick.
  if (!(count < static_cast<double>(std::numeric_limits<int>::max()))) return 1;
  return std::max(1, static_cast<int>(count));
}

namespace {

// Hands one tick to the callback, or counts it without one; false to stop.
class TickSink {
 public:
  TickSink(KfTickCallback callback, intptr_t callerValue)
      : m_callback(callback), m_callerValue(callerValue) {}

  bool Put(double value, double next, bool major) {
    ++m_count;
    if (m_callback == nullptr) return true;
    tagTICKINFO tick;
    tick.dValue = value;
    tick.dNext = next;
    tick.bMajor = major ? 1 : 0;
    tick.bMinor = major ? 0 : 1;
    tick.nIndex = m_count;
    return m_callback(&tick, m_callerValue) != 0;
  }
  int Stopped() const { return 0; }
  int Finished() const { return m_callback == nullptr ? m_count : 1; }

 private:
  KfTickCallback m_callback;
  intptr_t m_callerValue;
  int m_count = 0;
};

}  // namespace

int KcAxisElem::EnumMajorLinearTicks(KfTickCallback callback, intptr_t callerValue) const {
  TickSink sink(callback, callerValue);
  const int count = MajorLinearCount();
  for (int i = 0; i < count; ++i)
    if (!sink.Put(m_minimum + i * m_majorStep, m_minimum + (i + 1) * m_majorStep, true))
      return sink.Stopped();
  return sink.Finished();
}

int KcAxisElem::EnumMinorLinearTicks(KfTickCallback callback, intptr_t callerValue) const {
  TickSink sink(callback, callerValue);
  const int majorCount = MajorLinearCount();
  const int perMajor =
      m_minorStep == 0 ? 1 : static_cast<int>(m_majorStep / m_minorStep + 1.001);
  for (int j = 0; j < majorCount; ++j) {
    const double base = m_minimum + j * m_majorStep;
    for (int k = 0; k < perMajor; ++k)
      if (!sink.Put(base + k * m_minorStep, base + (k + 1) * m_minorStep, false))
        return sink.Stopped();
  }
  return sink.Finished();
}

void KcAxisElem::LogDecades(double* first, double* hi) const {
  double lo = m_minimum;
  double top = m_maximum;
  if (lo > top) std::swap(lo, top);
  if (lo <= 0) lo = 1.0;
  // Below the smallest normal double a tenth of a decade is zero, and a walk
  // from zero never advances.
  lo = std::max(lo, std::numeric_limits<double>::min());
  if (top <= lo) top = lo * 1.001;
  const double power = std::ceil(std::log10(lo));
  double decade = std::pow(10.0, power);
  if (decade != lo) decade = std::isfinite(decade) ? decade / 10 : std::pow(10.0, power - 1);
  *first = decade;
  *hi = top;
}

int KcAxisElem::EnumMajorLogTicks(KfTickCallback callback, intptr_t callerValue) const {
  TickSink sink(callback, callerValue);
  double decade = 0.0;
  double hi = 0.0;
  LogDecades(&decade, &hi);
  // The walk ends at the last finite decade, also for a maximum near the
  // largest double (whose double is infinite), and after as many decades as
  // doubles have.
  for (int n = 0; n < kMaxLogDecades && decade / 2 <= hi && std::isfinite(decade); ++n, decade *= 10)
    if (!sink.Put(decade, 10 * decade, true)) return sink.Stopped();
  return sink.Finished();
}

int KcAxisElem::EnumMinorLogTicks(KfTickCallback callback, intptr_t callerValue) const {
  TickSink sink(callback, callerValue);
  double decade = 0.0;
  double hi = 0.0;
  LogDecades(&decade, &hi);
  for (int n = 0; n < kMaxLogDecades && decade / 2 <= hi && std::isfinite(decade); ++n, decade *= 10)
    // d, 2d ... 9d, each a multiple of d: adding d nine times would leave
    // 10d a rounding error short and give the decade a tenth tick.
    for (int k = 1; k <= 9 && std::isfinite(k * decade); ++k)
      if (!sink.Put(k * decade, (k + 1) * decade, false)) return sink.Stopped();
  return sink.Finished();
}
