/*
 * Keeps the registry of element class objects and creates charts through it. The first query
 * builds the registry: InitLookup runs RegisterElementClasses, which enters the class objects
 * through RegisterClassObject. CreateChart then checks the number, fetches the class object and
 * lets it build the element, reporting failures as formatted resource strings.
 */
#include "plotsrv/elements/plotsrv_app.h"

#include <string>

#include "gpk/canvas/gpk_module.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/element_cls.h"
#include "plotsrv/elements/element_type.h"
#include "resources/sharedres/resource.h"

namespace {

KcPlotsrvApp theApp;

// The string from the current resource module or, failing that, from the
// resource chain that holds the shared resource library; false when neither
// has it.
bool LoadMessage(UINT nID, CString& text) {
  // An empty string counts as missing.
  text = LoadGpkString(nID);
  return !text.IsEmpty();
}

}  // namespace

// ExitInstance empties the map, so a call made before this one leaves nothing to release twice.
KcPlotsrvApp::~KcPlotsrvApp() { ExitInstance(); }

KcPlotsrvApp& KcPlotsrvApp::GetLib() { return theApp; }

bool KcPlotsrvApp::InitLookup() {
  if (!m_registryBuilt) {
    RegisterElementClasses(*this);
    m_registryBuilt = true;
  }
  return true;
}

// Consumes the caller's reference whether the type is free or taken, so the caller must not
// release the object after false.
bool KcPlotsrvApp::RegisterClassObject(KcElementCls* cls) {
  if (cls == nullptr) return false;
  const WORD key = static_cast<WORD>(cls->GetElementType());
  KcElementCls* present = nullptr;
  if (m_registry.Lookup(key, present)) {
    cls->Release();
    return false;
  }
  m_registry.SetAt(key, cls);
  return true;
}

KcElementCls* KcPlotsrvApp::GetClassObject(int type) {
  if (!m_registryBuilt && !InitLookup()) return nullptr;
  KcElementCls* cls = nullptr;
  if (!m_registry.Lookup(static_cast<WORD>(type), cls)) return nullptr;
  // The caller's own reference; the registry keeps its one until ExitInstance.
  cls->AddRef();
  return cls;
}

bool KcPlotsrvApp::GetChartClasses(TRefPtrList<KcChartCls>* list) {
  if (!m_registryBuilt && !InitLookup()) return false;
  for (POSITION position = m_registry.GetStartPosition(); position != nullptr;) {
    WORD type = 0;
    KcElementCls* cls = nullptr;
    m_registry.GetNextAssoc(position, type, cls);
    // Class objects of axes, data sets, series and points fail the cast and are skipped. The list
    // follows the hash map's order, not the order of registration.
    if (auto* chart = dynamic_cast<KcChartCls*>(cls)) list->AddTail(chart);
  }
  return true;
}

KcChartElem* KcPlotsrvApp::CreateChart(int type, const CString& name, KcGraphicCanvas* canvas,
                                       CString* error) {
  // Separates two failures: 7 is no chart type and stops here, while 1 is a chart type but has no
  // class object registered and fails at the lookup below.
  if (!IsChartElementType(type)) {
    ReportCreateError(error, IDS_ERR_UNKNOWN_CHART_TYPE, type, name);
    return nullptr;
  }
  TAddRefPtr<KcElementCls> cls(GetClassObject(type));
  if (!cls) {
    ReportCreateError(error, IDS_ERR_CHART_TYPE_NOT_SUPPORTED, type, name);
    return nullptr;
  }
  KcElement* element = CreateElementGuarded(cls.get(), name, canvas);
  if (element == nullptr) {
    ReportCreateOutOfMemory(error);
    return nullptr;
  }
  // The reference from creation passes to the caller with the chart; an element that is no chart
  // has to give it up here.
  if (auto* chart = dynamic_cast<KcChartElem*>(element)) return chart;
  element->Release();
  return nullptr;
}

int KcPlotsrvApp::ExitInstance() {
  for (POSITION position = m_registry.GetStartPosition(); position != nullptr;) {
    WORD type = 0;
    KcElementCls* cls = nullptr;
    m_registry.GetNextAssoc(position, type, cls);
    cls->Release();
  }
  m_registry.RemoveAll();
  return 0;
}

bool KcPlotsrvApp::FormatString1(CString& output, UINT nID, LPCTSTR insert1) {
  CString format;
  if (!LoadMessage(nID, format)) return false;
  AfxFormatStrings(output, format, &insert1, 1);
  return true;
}

bool KcPlotsrvApp::FormatString2(CString& output, UINT nID, LPCTSTR insert1, LPCTSTR insert2) {
  CString format;
  if (!LoadMessage(nID, format)) return false;
  LPCTSTR inserts[] = {insert1, insert2};
  AfxFormatStrings(output, format, inserts, 2);
  return true;
}

void ReportCreateError(CString* error, UINT nID, int type, const CString& name) {
  if (error == nullptr) return;
  // A named local, because the pointer from c_str must stay valid through the formatting call.
  const std::string number = std::to_string(type);
  KcPlotsrvApp::FormatString2(*error, nID, number.c_str(), name);
}

void ReportCreateOutOfMemory(CString* error) {
  CString text;
  if (error != nullptr && LoadMessage(IDS_ERR_OUT_OF_MEMORY, text)) *error = text;
}
