#include "gpk/canvas/page_setup.h"

#include <cmath>
#include <limits>

#include "datapak/archive_bounds.h"
#include "gpk/canvas/format_error.h"
#include "gpk/canvas/page_setup_dialogs.h"
#include "platform/afx/exceptions.h"

namespace {

constexpr WORD kPageSetupVersion = 0x0102;
constexpr WORD kFirstPageSetupVersion = 0x0100;
constexpr WORD kPaperSizeVersion = 0x0101;
constexpr WORD kListVersion = 0x0100;
constexpr short kNoElement = -1;

LONG RoundHalfUp(double value) { return static_cast<LONG>(std::floor(value + 0.5)); }

}  // namespace

// ---------------------------------------------------------------- KcPageSetup

KcPageSetup::KcPageSetup(KeViewType viewType)
    : m_viewType(viewType), m_landscape(viewType == GRAPHICS || viewType == DIAGRAM) {}

KcPageSetup::KcPageSetup(const KcPageSetup& other) : KcXMLizer(other), m_viewType(other.m_viewType) {
  Copy(other);
}

KcPageSetup& KcPageSetup::operator=(const KcPageSetup& other) {
  Copy(other);
  return *this;
}

void KcPageSetup::Copy(const KcPageSetup& other) {
  m_viewType = other.m_viewType;
  m_tableBreak = other.m_tableBreak;
  m_objectRelocation = other.m_objectRelocation;
  m_landscape = other.m_landscape;
  m_dmPaperSize = other.m_dmPaperSize;
  m_leftMargin = other.m_leftMargin;
  m_rightMargin = other.m_rightMargin;
  m_topMargin = other.m_topMargin;
  m_bottomMargin = other.m_bottomMargin;
}

KcPageSetup::~KcPageSetup() = default;

KcPageSetup* KcPageSetup::CreateObject(int classType) {
  return classType == PAGE_SETUP ? new KcPageSetup(DEFAULT) : nullptr;
}

ULONG KcPageSetup::Release() {
  const int count = --m_refCount;
  if (count == 0) {
    OnFinalRelease();
    delete this;
  }
  return static_cast<ULONG>(count);
}

CString KcPageSetup::getViewType() const {
  switch (m_viewType) {
    case DEFAULT: return "DEFAULT";
    case TEXT: return "TEXT";
    case GRAPHICS: return "GRAPHICS";
    case DIAGRAM: return "DIAGRAM";
    case DATASHEET: return "DATASHEET";
  }
  return "!!!error!!! unknown KeViewType value";
}

bool KcPageSetup::EditPageSetup(CWnd* parent) {
  KcPageSetupDlg dialog(this, parent);
  return dialog.DoModal() == IDOK;
}

CRect KcPageSetup::GetMarginRect(KcDimension::Units units) const {
  return CRect(RoundHalfUp(m_leftMargin.Value(units)), RoundHalfUp(m_topMargin.Value(units)),
               RoundHalfUp(m_rightMargin.Value(units)), RoundHalfUp(m_bottomMargin.Value(units)));
}

void KcPageSetup::SetMarginRect(const CRect& margins, KcDimension::Units units) {
  m_leftMargin.SetValue(margins.left, units);
  m_topMargin.SetValue(margins.top, units);
  m_rightMargin.SetValue(margins.right, units);
  m_bottomMargin.SetValue(margins.bottom, units);
}

void KcPageSetup::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kPageSetupVersion << static_cast<BYTE>(m_viewType) << static_cast<BYTE>(m_landscape ? 1 : 0);
    ar << m_leftMargin.Inches() << m_rightMargin.Inches() << m_topMargin.Inches() << m_bottomMargin.Inches();
    ar << m_dmPaperSize << static_cast<int>(m_objectRelocation) << static_cast<int>(m_tableBreak);
    return;
  }
  WORD version = 0;
  ar >> version;
  if (version < kFirstPageSetupVersion || version > kPageSetupVersion) ReportUnknownFileFormat();
  BYTE viewType = 0;
  BYTE landscape = 0;
  double left = 0, right = 0, top = 0, bottom = 0;
  ar >> viewType >> landscape >> left >> right >> top >> bottom;
  if (!korvane::InEnumRange(viewType, DEFAULT, DATASHEET)) ReportUnknownFileFormat();
  m_viewType = static_cast<KeViewType>(viewType);
  m_landscape = landscape != 0;
  m_leftMargin = left;
  m_rightMargin = right;
  m_topMargin = top;
  m_bottomMargin = bottom;
  if (version >= kPaperSizeVersion) ar >> m_dmPaperSize;
  if (version >= kPageSetupVersion) {
    int objectRelocation = 0;
    int tableBreak = 0;
    ar >> objectRelocation >> tableBreak;
    m_objectRelocation = objectRelocation != 0;
    m_tableBreak = tableBreak != 0;
  }
}

void KcPageSetup::StoreXML(KcXMLArchive& archive) const {
  archive.Store("viewType", getViewType());
  archive.Store("m_landscape", m_landscape);
  archive.Store("leftMargin", m_leftMargin.Inches());
  archive.Store("rightMargin", m_rightMargin.Inches());
  archive.Store("topMargin", m_topMargin.Inches());
  archive.Store("bottomMargin", m_bottomMargin.Inches());
  archive.comment("the paper size is a DMPAPER_ code");
  archive.Store("m_dmPaperSize", static_cast<LONG>(m_dmPaperSize));
  archive.Store("m_objectRelocation", m_objectRelocation);
  archive.Store("m_tableBreak", m_tableBreak);
}

// ------------------------------------------------------------- KcPageSetupDLP

KcPageSetup* KcPageSetupDLP::GetPageSetup(KcPageSetup::KeViewType viewType) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcPageSetup* pageSetup = GetNext(position);
    if (pageSetup != nullptr && pageSetup->GetViewType() == viewType) return pageSetup;
  }
  return nullptr;
}

KcPageSetup* KcPageSetupDLP::CreatePageSetup(KcPageSetup::KeViewType viewType) {
  auto* pageSetup = new KcPageSetup(viewType);
  AddTail(pageSetup);
  pageSetup->Release();
  return pageSetup;
}

void KcPageSetupDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (GetCount() > std::numeric_limits<short>::max())
      AfxThrowArchiveException(CArchiveException::genericException);
    ar << kListVersion << static_cast<short>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
      KcPageSetup* pageSetup = GetNext(position);
      if (pageSetup == nullptr) {
        ar << kNoElement;
        continue;
      }
      ar << static_cast<short>(pageSetup->GetClassType());
      pageSetup->Serialize(ar);
    }
    return;
  }
  WORD version = 0;
  ar >> version;
  if (version != kListVersion) ReportUnknownFileFormat();
  short count = 0;
  ar >> count;
  for (short i = 0; i < count; ++i) {
    short classType = 0;
    ar >> classType;
    if (classType == kNoElement) continue;
    KcPageSetup* pageSetup = KcPageSetup::CreateObject(classType);
    if (pageSetup == nullptr) AfxThrowUserException();
    try {
      pageSetup->Serialize(ar);
    } catch (...) {
      pageSetup->Release();
      throw;
    }
    AddTail(pageSetup);
    pageSetup->Release();
  }
}
