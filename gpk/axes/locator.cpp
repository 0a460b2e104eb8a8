#include "gpk/axes/locator.h"

#include <new>

#include "datapak/archive_bounds.h"
#include "gpk/props/typed_record.h"
#include "gpk/axes/axis_locator.h"
#include "gpk/axes/cluster_locator.h"
#include "gpk/axes/geometric_locators.h"
#include "gpk/axes/inheritance_locator.h"
#include "gpk/axes/org_locator.h"
#include "gpk/links/pie_slice_locator.h"
#include "gpk/links/table_locator.h"

namespace {

constexpr WORD kLocatorVersion = 0x101;
constexpr WORD kListVersion = 0x100;

}  // namespace

KcLocator& KcLocator::operator=(const KcLocator& other) = default;

void KcLocator::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_name);
  archive.Store("translateX", m_xTranslation.Inches());
  archive.Store("translateY", m_yTranslation.Inches());
  archive.Store("m_scaleX", m_xScaling);
  archive.Store("m_scaleY", m_yScaling);
}

void KcLocator::OnNewInfoObj(KcInfoObj*, KcPropertyContext*) {}
void KcLocator::OnCompleteInit(KcPropertyContext*) {}
void KcLocator::OnBeginChildCreation(KcPropertyContext*, double) {}
void KcLocator::OnNewChild(KcPropertyContext*, KcItem*) {}
void KcLocator::OnCompleteChildCreation(KcPropertyContext*, double) {}
void KcLocator::OnBeginChildUpdate(KcPropertyContext*, double) {}
void KcLocator::OnUpdateChild(KcPropertyContext*, KcItem*) {}
void KcLocator::OnCompleteChildUpdate(KcPropertyContext*, double) {}

void KcLocator::SetPlotAreaCenter(KcPropertyContext*, const KcWPoint* center) {
  if (center != nullptr) m_plotCenter = *center;
}

void KcLocator::SetPlotAreaDimensions(KcPropertyContext*, const KcDimension& width,
                                      const KcDimension& height) {
  m_plotWidth = width;
  m_plotHeight = height;
}

void KcLocator::SetPlotAreaWorld(const KcWBox* box) {
  if (box != nullptr) m_plotWorld = *box;
}

void KcLocator::OnMovePlotArea(const KcWPoint* displacement) {
  if (displacement != nullptr) m_plotWorld.Offset(displacement);
}

bool KcLocator::GetPlotAreaWorld(KcWBox* box) const {
  if (box != nullptr) *box = m_plotWorld;
  return true;
}

void KcLocator::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kLocatorVersion << m_xTranslation.Inches() << m_yTranslation.Inches() << m_xScaling
       << m_yScaling << m_name;
    return;
  }
  WORD version = 0;
  ar >> version;
  if (version != 0x100 && version != kLocatorVersion) AfxThrowUserException();
  double x = 0;
  double y = 0;
  ar >> x >> y >> m_xScaling >> m_yScaling;
  m_xTranslation = x;
  m_yTranslation = y;
  if (version >= 0x101) korvane::ReadArchiveString(ar, m_name);
}

KcLocator* KcLocator::CreateObject(KeLocatorType type) {
  switch (type) {
    case CARTESIAN_AXIS_LOCATOR: return new (std::nothrow) KcCartesianAxisLocator;
    case CLUSTER_LOCATOR:
    case ORG_LOCATOR:
    case INHERITANCE_LOCATOR:
    case PIE_SLICE_LOCATOR:
    case TABLE_LOCATOR:
    case MATRIX_LOCATOR:
    case HORIZON_LOCATOR:
    case SPIRAL_LOCATOR: return CreateDrawingLocator(type, nullptr);
  }
  return nullptr;
}

KcLocator* KcLocator::CreateDrawingLocator(KeLocatorType type, KcGraphicCanvas* canvas) {
  switch (type) {
    case CLUSTER_LOCATOR: return new (std::nothrow) KcClusterLocator(canvas);
    case ORG_LOCATOR: return new (std::nothrow) KcOrgLocator(canvas);
    case INHERITANCE_LOCATOR: return new (std::nothrow) KcInheritanceLocator(canvas);
    case PIE_SLICE_LOCATOR: return new (std::nothrow) KcPieSliceLocator(canvas);
    case TABLE_LOCATOR: return new (std::nothrow) KcTableLocator(canvas);
    case MATRIX_LOCATOR: return new (std::nothrow) KcMatrixLocator(canvas);
    case HORIZON_LOCATOR: return new (std::nothrow) KcHorizonLocator(canvas);
    case SPIRAL_LOCATOR: return new (std::nothrow) KcSpiralLocator(canvas);
    default: return nullptr;
  }
}

CArchive& operator<<(CArchive& ar, KcLocator* locator) {
  korvane::WriteTypedRecord(ar, locator, locator != nullptr ? static_cast<short>(locator->GetType()) : 0);
  return ar;
}

CArchive& operator>>(CArchive& ar, KcLocator*& locator) {
  locator = nullptr;
  locator = korvane::ReadTypedRecord<KcLocator>(
      ar, [](short type) {
        return korvane::InEnumRange(type, CARTESIAN_AXIS_LOCATOR, SPIRAL_LOCATOR)
                   ? KcLocator::CreateObject(static_cast<KeLocatorType>(type))
                   : nullptr;
      });
  return ar;
}

void KcLocatorDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kListVersion << static_cast<WORD>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) ar << GetNext(position);
    return;
  }
  WORD version = 0;
  WORD count = 0;
  ar >> version;
  if (version != kListVersion) AfxThrowUserException();
  ar >> count;
  // Every entry holds at least its two-byte type number.
  korvane::RequireArchiveBytes(ar, 2ull * count);
  for (WORD i = 0; i < count; ++i) {
    KcLocator* locator = nullptr;
    ar >> locator;
    if (locator == nullptr) continue;
    AddTail(locator);
    locator->Release();
  }
}

void KcLocatorDLP::StoreXML(KcXMLArchive& archive) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;)
    archive.Store("locator", GetNext(position));
}
