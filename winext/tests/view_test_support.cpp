/*
 * Supplies the runtime class through which the framework creates TestCanvasView.
 */
#include "winext/tests/view_test_support.h"

namespace winext_test {

IMPLEMENT_DYNCREATE(TestCanvasView, KcTabbedView)

}  // namespace winext_test
