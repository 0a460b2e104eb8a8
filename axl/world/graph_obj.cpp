#include "axl/world/graph_obj.h"

#include "gpk/axes/drawing_locator.h"

#include "axl/world/axl_context.h"
#include "gpk/canvas/graphic_canvas.h"

KcGraphObj::KcGraphObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* children, KcGraphicObj* boundary,
                       TRefPtrList<KcAxisObj>* axes)
    : KcCompositeObj(canvas, children), m_boundary(boundary), m_axes(axes) {
  if (m_boundary != nullptr) m_boundary->AddRef();
  SetChildParent(this);
}

KcGraphObj::~KcGraphObj() {
  if (m_boundary != nullptr) m_boundary->Release();
  delete m_axes;
}

bool KcGraphObj::InitContext(KcAxlContext* ctx) {
  if (ctx == nullptr) return false;
  m_displayMgr = ctx->GetDisplayMgr();
  ctx->PushGraph(this);
  return true;
}

bool KcGraphObj::CompleteGraph() { return true; }

void KcGraphObj::SetDataSets(const KcDataObjDLP* dataSets) {
  if (dataSets == nullptr) return;
  for (POSITION position = dataSets->GetHeadPosition(); position != nullptr;)
    m_dataSets.AddTail(dataSets->GetNext(position));
}

KcRectGraphObj::KcRectGraphObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* objects, KcGraphicObj* boundary,
                               TRefPtrList<KcAxisObj>* axes, const KcLocatorDLP* locators)
    : KcGraphObj(canvas, objects, boundary, axes) {
  if (locators == nullptr) return;
  for (POSITION position = locators->GetHeadPosition(); position != nullptr;)
    m_locators.AddTail(locators->GetNext(position));
}

bool KcRectGraphObj::InitContext(KcAxlContext* ctx) {
  if (!KcGraphObj::InitContext(ctx)) return false;
  KcGraphicObj* boundary = GetBoundary();
  KcGraphicCanvas* canvas = GetCanvas();
  if (boundary == nullptr || canvas == nullptr || GetAxes() == nullptr) return true;
  KcWBox inches;
  const KcWBox box = boundary->get_bbox();
  canvas->WorldBoxToInches(&box, &inches, false);
  KcWPoint center = inches.center();
  for (POSITION position = GetAxes()->GetHeadPosition(); position != nullptr;) {
    KcAxisObj* axis = GetAxes()->GetNext(position);
    axis->SetPlotAreaCenter(ctx, &center);
    axis->SetPlotAreaDimensions(ctx, KcDimension(inches.width()), KcDimension(inches.height()));
  }
  return true;
}

// ------------------------------------------------------------ locator graphs

namespace {

KcGraphicObjDLP* LocatorChildren(KcDrawingLocator* locator) {
  auto* children = new KcGraphicObjDLP;
  if (locator != nullptr) children->AddTail(static_cast<KcGraphicObj*>(locator));
  return children;
}

}  // namespace

KcLocatorGraphObj::KcLocatorGraphObj(KcGraphicCanvas* canvas, KcDrawingLocator* locator)
    : KcGraphObj(canvas, LocatorChildren(locator), nullptr, nullptr), m_locator(locator) {
  if (m_locator != nullptr) m_locator->AddRef();
}

KcLocatorGraphObj::~KcLocatorGraphObj() {
  if (m_locator != nullptr) m_locator->Release();
}
