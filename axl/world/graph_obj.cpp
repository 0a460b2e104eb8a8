#include "axl/world/graph_obj.h"

#include "gpk/axes/drawing_locator.h"

#include "axl/world/axl_context.h"
#include "axl/world/data_set_obj.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/property_context.h"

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

bool KcGraphObj::CompleteGraph() {
  // A data set may drop itself from the graph while it completes: walk a copy.
  const KcDataObjDLP dataSets(m_dataSets);
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
    if (auto* dataSet = dynamic_cast<KcDataSetObj*>(dataSets.GetNext(position))) dataSet->OnCompleteGraph(this);
  return true;
}

int KcGraphObj::GetLocators(int, KcLocatorDLP*) const { return 0; }

KcLocator* KcGraphObj::GetLocator(const CString& key) const {
  KcLocatorDLP locators;
  GetLocators(-1, &locators);
  for (POSITION position = locators.GetHeadPosition(); position != nullptr;) {
    KcLocator* locator = locators.GetNext(position);
    if (locator->GetTokenName().CompareNoCase(key) == 0) return locator;
  }
  return nullptr;
}

void KcGraphObj::WorldToGraphDrawing(const KcWBox& world, KcWBox& drawing) const {
  drawing = world;
  const KcWPoint shift(-m_plotCenter.x, -m_plotCenter.y);
  drawing.Offset(&shift);
}

void KcGraphObj::UpdateWorldPlotArea(KcPropertyContext* context, const KcWPoint* location, double width,
                                     double height) {
  if (context == nullptr || location == nullptr) return;
  const KcWPoint corner1(location->x - width / 2, location->y - height / 2);
  const KcWPoint corner2(location->x + width / 2, location->y + height / 2);
  KcWPoint world1;
  KcWPoint world2;
  if (!context->TransformToWorld(GetCanvas(), &corner1, &world1, true) ||
      !context->TransformToWorld(GetCanvas(), &corner2, &world2, true))
    return;
  m_worldPlotArea = KcWBox(&world1, &world2);
  ChangeWorldBox() = m_worldPlotArea;
  m_corner = m_worldPlotArea.center();
}

namespace {

int AppendLocators(const KcLocatorDLP& locators, int type, KcLocatorDLP* list) {
  int count = 0;
  for (POSITION position = locators.GetHeadPosition(); position != nullptr;) {
    KcLocator* locator = locators.GetNext(position);
    if (locator == nullptr || (type != -1 && locator->GetType() != type)) continue;
    list->AddTail(locator);
    ++count;
  }
  return count;
}

}  // namespace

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

int KcRectGraphObj::GetLocators(int type, KcLocatorDLP* list) const {
  return list != nullptr ? AppendLocators(m_locators, type, list) : 0;
}

int KcLocatorGraphObj::GetLocators(int type, KcLocatorDLP* list) const {
  if (list == nullptr || m_locator == nullptr) return 0;
  if (type != -1 && m_locator->GetType() != type) return 0;
  list->AddTail(m_locator);
  return 1;
}

KcLocatorGraphObj::~KcLocatorGraphObj() {
  if (m_locator != nullptr) m_locator->Release();
}
