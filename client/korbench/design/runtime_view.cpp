#include "client/korbench/design/runtime_view.h"

IMPLEMENT_DYNCREATE(KcRuntimeView, KcCanvasView)
