/*
 * Registers a class factory for each of the kit's five classes with COM inside this process, so
 * that creating one by its class id reaches the matching create function. Each factory turns away
 * aggregation and otherwise passes the request straight on.
 */
#include "kit3d/kit3d.h"

#include <atomic>
#include <mutex>

#include "kit3d/chart_control.h"
#include "kit3d/clock_control.h"
#include "kit3d/legend_control.h"
#include "kit3d/text_control.h"
#include "kit3d/view_page.h"
#include "platform/ole/static_class_factory.h"

namespace korvane::kit3d {

HRESULT CreateChartControl(REFIID riid, void** ppv) { return ChartControl::Create(riid, ppv); }

}  // namespace korvane::kit3d

namespace {

// One count shared by all five factories. It is constant-initialised, so it is ready even if
// registration runs during static start-up.
std::atomic<long> g_kit3dLocks{0};

}  // namespace

void RegisterKit3DClasses() {
  static std::once_flag once;
  // Repeated or simultaneous calls register once. COM must already be initialised on the thread
  // that calls first, because later calls do nothing.
  std::call_once(once, [] {
    // Static, because COM keeps using the factories long after this function returns.
    static korvane::ole::StaticClassFactory chart(g_kit3dLocks, [](IUnknown* outer, REFIID riid, void** ppv) {
      return outer != nullptr ? CLASS_E_NOAGGREGATION : korvane::kit3d::CreateChartControl(riid, ppv);
    });
    static korvane::ole::StaticClassFactory legend(g_kit3dLocks, [](IUnknown* outer, REFIID riid, void** ppv) {
      return outer != nullptr ? CLASS_E_NOAGGREGATION : korvane::kit3d::CreateLegendControl(riid, ppv);
    });
    static korvane::ole::StaticClassFactory text(g_kit3dLocks, [](IUnknown* outer, REFIID riid, void** ppv) {
      return outer != nullptr ? CLASS_E_NOAGGREGATION : korvane::kit3d::CreateTextControl(riid, ppv);
    });
    static korvane::ole::StaticClassFactory clock(g_kit3dLocks, [](IUnknown* outer, REFIID riid, void** ppv) {
      return outer != nullptr ? CLASS_E_NOAGGREGATION : korvane::kit3d::CreateClockControl(riid, ppv);
    });
    static korvane::ole::StaticClassFactory viewPage(g_kit3dLocks, [](IUnknown* outer, REFIID riid, void** ppv) {
      return outer != nullptr ? CLASS_E_NOAGGREGATION : korvane::kit3d::CreateViewPage(riid, ppv);
    });
    // Each call overwrites the cookie and none is kept, so nothing here revokes a registration.
    DWORD cookie = 0;
    CoRegisterClassObject(CLSID_N3dChart, &chart, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    CoRegisterClassObject(CLSID_NLegend, &legend, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    CoRegisterClassObject(CLSID_N3dText, &text, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    CoRegisterClassObject(CLSID_NClock, &clock, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    CoRegisterClassObject(CLSID_N3dViewPage, &viewPage, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  });
}
