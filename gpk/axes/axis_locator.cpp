/*
 * Places data points on the plot: a value goes through its axis's scale to a fraction of the axis
 * length, then to inches from the plot area's centre, and the reverse path undoes it.
 * SetAxisScales binds each direction to an axis by name; from then on the locator shares that
 * axis's scale, so a data range recorded while mapping reaches the axis as well. Only the names
 * are archived, so a loaded locator has to be bound again before it projects through scales.
 * Scales and axes are counted references, changed through the hold functions.
 */
#include "gpk/axes/axis_locator.h"

#include <algorithm>

#include "datapak/archive_bounds.h"
#include "gpk/axes/axis_obj.h"

namespace {

constexpr WORD kRecordVersion = 0x100;

// Each class writes this word after its base's record, so a Cartesian locator writes it twice,
// once per class. Any other number on reading throws, which ends the load before the fields that
// follow are read.
void SerializeVersion(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion;
    return;
  }
  WORD version = 0;
  ar >> version;
  if (version != kRecordVersion) AfxThrowUserException();
}

}  // namespace

// ------------------------------------------------------------ axis locator

void KcAxisLocator::StoreXML(KcXMLArchive& archive) const { KcLocator::StoreXML(archive); }

void KcAxisLocator::Serialize(CArchive& ar) {
  KcLocator::Serialize(ar);
  SerializeVersion(ar);
}

bool KcAxisLocator::MapPoint(KcPropertyContext* context, const KcWPoint* in, KcWPoint* out,
                             bool autoscale) {
  return ProjectPoint(context, in, out, autoscale);
}

bool KcAxisLocator::UnMapPoint(const KcWPoint* in, KcWPoint* out) {
  return UnProjectPoint(in, out);
}

// -------------------------------------------------- Cartesian axis locator

KcCartesianAxisLocator::KcCartesianAxisLocator(const CString& xAxisName, const CString& yAxisName)
    : m_xAxisName(xAxisName), m_yAxisName(yAxisName) {}

KcCartesianAxisLocator::KcCartesianAxisLocator(const KcCartesianAxisLocator& other)
    : KcAxisLocator(other), m_xAxisName(other.m_xAxisName), m_yAxisName(other.m_yAxisName) {
  // The scale and axis pointers are null from their initialisers at this point, so the hold
  // functions have nothing to release.
  HoldClone(m_xScale, other.m_xScale);
  HoldClone(m_yScale, other.m_yScale);
  Hold(m_xAxis, other.m_xAxis);
  Hold(m_yAxis, other.m_yAxis);
}

KcCartesianAxisLocator& KcCartesianAxisLocator::operator=(const KcCartesianAxisLocator& other) {
  if (this == &other) return *this;
  KcAxisLocator::operator=(other);
  m_xAxisName = other.m_xAxisName;
  m_yAxisName = other.m_yAxisName;
  HoldClone(m_xScale, other.m_xScale);
  HoldClone(m_yScale, other.m_yScale);
  Hold(m_xAxis, other.m_xAxis);
  Hold(m_yAxis, other.m_yAxis);
  return *this;
}

KcCartesianAxisLocator::~KcCartesianAxisLocator() {
  Hold(m_xScale, static_cast<KcAxisScale*>(nullptr));
  Hold(m_yScale, static_cast<KcAxisScale*>(nullptr));
  Hold(m_xAxis, static_cast<KcAxisObj*>(nullptr));
  Hold(m_yAxis, static_cast<KcAxisObj*>(nullptr));
}

void KcCartesianAxisLocator::Hold(KcAxisScale*& held, KcAxisScale* scale) {
  // The new reference is taken before the old one is dropped: holding the scale that is already
  // held would otherwise destroy it if this were its last reference. Null only releases.
  if (scale != nullptr) scale->AddRef();
  if (held != nullptr) held->Release();
  held = scale;
}

void KcCartesianAxisLocator::Hold(KcAxisObj*& held, KcAxisObj* axis) {
  if (axis != nullptr) axis->AddRef();
  if (held != nullptr) held->Release();
  held = axis;
}

void KcCartesianAxisLocator::HoldClone(KcAxisScale*& held, const KcAxisScale* scale) {
  // The clone is made before the release, in case the held scale is the one being cloned. It is
  // stored without an AddRef, so this relies on Clone handing over a reference of its own.
  KcAxisScale* clone = scale != nullptr ? scale->Clone() : nullptr;
  if (held != nullptr) held->Release();
  held = clone;
}

void KcCartesianAxisLocator::StoreXML(KcXMLArchive& archive) const {
  KcAxisLocator::StoreXML(archive);
  archive.Store("m_xAxisName", m_xAxisName);
  archive.Store("m_yAxisName", m_yAxisName);
}

// Scales bound by SetAxisScales belong to the axes, so the reset is also seen by the axis and by
// whatever else shares its scale.
void KcCartesianAxisLocator::OnClearChildItems() {
  if (m_xScale != nullptr) m_xScale->ResetAutoScale();
  if (m_yScale != nullptr) m_yScale->ResetAutoScale();
}

bool KcCartesianAxisLocator::BindDirection(const TRefPtrList<KcAxisObj>& axes,
                                           const CString& name, KcAxisObj*& axis, bool x) {
  // A direction without a name counts as bound: it gives up its axis and scale and gets
  // translation 0 and scaling 1, which pass values through unchanged.
  if (name.IsEmpty()) {
    Hold(axis, static_cast<KcAxisObj*>(nullptr));
    if (x)
      SetXScale(nullptr, 0.0, 1.0);
    else
      SetYScale(nullptr, 0.0, 1.0);
    return true;
  }
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;) {
    KcAxisObj* candidate = axes.GetNext(position);
    if (candidate == nullptr || candidate->GetName().CompareNoCase(name) != 0) continue;
    // Failing before anything is held leaves the earlier axis, scale, translation and scaling
    // together as they were.
    if (candidate->GetScale() == nullptr) return false;
    Hold(axis, candidate);
    // The axis's shift becomes the translation and its length fraction the scaling, the two
    // numbers that place the scale's fraction within the plot side.
    if (x)
      SetXScale(candidate->GetScale(), candidate->GetLengthShift(),
                candidate->GetLengthFraction());
    else
      SetYScale(candidate->GetScale(), candidate->GetLengthShift(),
                candidate->GetLengthFraction());
    return true;
  }
  return false;
}

bool KcCartesianAxisLocator::SetAxisScales(const TRefPtrList<KcAxisObj>* axes) {
  if (axes == nullptr) return false;
  // Both directions are bound before the results are combined; calling them inside the && would
  // skip Y whenever X fails.
  const bool xBound = BindDirection(*axes, m_xAxisName, m_xAxis, true);
  const bool yBound = BindDirection(*axes, m_yAxisName, m_yAxis, false);
  return xBound && yBound;
}

void KcCartesianAxisLocator::OnRenameAxisScale(const CString& newName, const CString& oldName) {
  if (m_xAxisName == oldName) m_xAxisName = newName;
  if (m_yAxisName == oldName) m_yAxisName = newName;
}

KcLocator* KcCartesianAxisLocator::CloneLocator() const {
  return new KcCartesianAxisLocator(*this);
}

void KcCartesianAxisLocator::Serialize(CArchive& ar) {
  KcAxisLocator::Serialize(ar);
  SerializeVersion(ar);
  if (ar.IsStoring()) {
    ar << m_xAxisName << m_yAxisName;
    return;
  }
  korvane::ReadArchiveString(ar, m_xAxisName);
  korvane::ReadArchiveString(ar, m_yAxisName);
}

double KcCartesianAxisLocator::GetOmniScaleFactor() const {
  return std::min(GetXScaling(), GetYScaling());
}

void KcCartesianAxisLocator::SetXScale(KcAxisScale* scale, const KcDimension& translation,
                                       double scaling) {
  Hold(m_xScale, scale);
  SetXTranslation(translation);
  SetXScaling(scaling);
}

void KcCartesianAxisLocator::SetYScale(KcAxisScale* scale, const KcDimension& translation,
                                       double scaling) {
  Hold(m_yScale, scale);
  SetYTranslation(translation);
  SetYScaling(scaling);
}

void KcCartesianAxisLocator::SetXScaleLength(KcDimension length) {
  // Both sides are set in one call, so the height is passed back as it stands.
  SetPlotAreaDimensions(nullptr, length, GetPlotHeight());
}

void KcCartesianAxisLocator::SetYScaleLength(KcDimension length) {
  SetPlotAreaDimensions(nullptr, GetPlotWidth(), length);
}

namespace {

// One coordinate: through the scale to an offset in inches from the plot
// area's centre, or through the scaling and translation alone.
bool ProjectCoordinate(KcPropertyContext* context, KcAxisScale* scale, double value,
                       double scaling, double translation, double plotSide, bool update,
                       double* result) {
  // Without a scale the value is only scaled and shifted: 3 with scaling 2 and translation 1 gives
  // 7.
  if (scale == nullptr) {
    *result = value * scaling + translation;
    return true;
  }
  double fraction = 0.0;
  // The fraction runs over the axis's own length; the scaling turns it into a fraction of the plot
  // side. On a side of 8 inches with scaling 0.5 and translation 4, fraction 0.25 gives (0.125 -
  // 0.5) * 8 + 4 = 1 inch from the centre. The result is written even when mapping fails, so only
  // the return value tells.
  const bool mapped =
      scale->MapValue(context, value, &fraction, update) == KcAxisScale::MAP_SUCCESS;
  *result = (fraction * scaling - 0.5) * plotSide + translation;
  return mapped;
}

bool UnProjectCoordinate(KcAxisScale* scale, double value, double scaling, double translation,
                         double plotSide, double* result) {
  if (scale == nullptr) {
    *result = (value - translation) / scaling;
    return true;
  }
  if (plotSide == 0) return false;
  // Undoes the projection: with side 8, scaling 0.5 and translation 4, 1 inch gives ((1 - 4) / 8 +
  // 0.5) / 0.5 = 0.25. The divisor is not tested here because UnProjectPoint has already refused a
  // zero scaling.
  const double fraction = ((value - translation) / plotSide + 0.5) / scaling;
  return scale->UnMapValue(fraction, result) == KcAxisScale::MAP_SUCCESS;
}

}  // namespace

bool KcCartesianAxisLocator::ProjectPoint(KcPropertyContext* context, const KcWPoint* in,
                                          KcWPoint* out, bool autoscale) {
  if (in == nullptr || out == nullptr) return false;
  // Copied first, so that `in` and `out` may be the same point.
  const KcWPoint source = *in;
  const bool x = ProjectCoordinate(context, m_xScale, source.x, GetXScaling(), GetXTranslation(),
                                   GetPlotWidth(),
                                   autoscale, &out->x);
  // Y is projected even when X has failed, so its scale still gets to see the value.
  const bool y = ProjectCoordinate(context, m_yScale, source.y, GetYScaling(), GetYTranslation(),
                                   GetPlotHeight(), autoscale, &out->y);
  return x && y;
}

bool KcCartesianAxisLocator::UnProjectPoint(const KcWPoint* in, KcWPoint* out) {
  if (in == nullptr || out == nullptr || GetXScaling() == 0 || GetYScaling() == 0) return false;
  const KcWPoint source = *in;
  const bool x = UnProjectCoordinate(m_xScale, source.x, GetXScaling(), GetXTranslation(),
                                     GetPlotWidth(), &out->x);
  const bool y = UnProjectCoordinate(m_yScale, source.y, GetYScaling(), GetYTranslation(),
                                     GetPlotHeight(), &out->y);
  return x && y;
}

void KcCartesianAxisLocator::ClipDataPoint(const KcWPoint* in, KcWPoint* out) const {
  if (in == nullptr || out == nullptr) return;
  // Each coordinate is read before it is overwritten, so a point can be clipped in place.
  out->x = m_xScale != nullptr ? m_xScale->ClipValue(in->x) : in->x;
  out->y = m_yScale != nullptr ? m_yScale->ClipValue(in->y) : in->y;
}
