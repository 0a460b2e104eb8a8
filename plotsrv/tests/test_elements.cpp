/*
 * Puts one class object for each of four test kinds into the app's registry inside a static's
 * initialiser, so repeated calls add nothing.
 */
#include "plotsrv/tests/test_elements.h"

#include "plotsrv/elements/plotsrv_app.h"

namespace plotsrv_test {

void RegisterTestClasses() {
  static const bool registered = [] {
    KcPlotsrvApp& app = KcPlotsrvApp::GetLib();
    app.RegisterClassObject(new TestChartCls);
    app.RegisterClassObject(new TestDataCls);
    app.RegisterClassObject(new TestSeriesCls);
    app.RegisterClassObject(new TestPointCls);
    return true;
  }();
  (void)registered;
}

}  // namespace plotsrv_test
