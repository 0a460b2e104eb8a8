#include "axl/world/graph_obj.h"

#include "axl/world/axl_context.h"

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
