#include "client/korbench/design/design_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "axl/world/identifier_set.h"
#include "axl/world/scene_obj.h"
#include "client/korbench/design/design_axl_context.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/shell/graphics_frame.h"
#include "gpk/canvas/std_canvas.h"

IMPLEMENT_DYNCREATE(KcDesignView, KcCanvasView)

BEGIN_MESSAGE_MAP(KcDesignView, KcCanvasView)
ON_WM_CREATE()
END_MESSAGE_MAP()

KcDesignView::KcDesignView() = default;

KcDesignView::~KcDesignView() {
  if (KcDrawingModel* model = GetDrawingModel(); model->GetCurrentView() == this)
    model->UpdateCurrentContext(nullptr, nullptr);
  ReleaseSceneObject();
  EmptySelection();
  SetAxis(m_xAxis, nullptr);
  SetAxis(m_yAxis, nullptr);
  if (m_level != nullptr) m_level->Release();
}

BOOL KcDesignView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return KcCanvasView::PreCreateWindow(cs);
}

int KcDesignView::OnCreate(LPCREATESTRUCT lpcs) { return KcCanvasView::OnCreate(lpcs); }

void KcDesignView::OnInitialUpdate() { KcCanvasView::OnInitialUpdate(); }

KcDrawing* KcDesignView::GetDrawing() const { return m_level != nullptr ? m_level->GetDrawing() : nullptr; }

KcProjectDoc* KcDesignView::GetProjectDoc() const {
  if (KcDrawing* drawing = GetDrawing(); drawing != nullptr && drawing->GetDocument() != nullptr)
    return drawing->GetDocument();
  return dynamic_cast<KcProjectDoc*>(GetDocument());
}

bool KcDesignView::IsInactive() const {
  auto* frame = dynamic_cast<KcGraphicsFrame*>(GetParentFrame());
  return frame != nullptr && frame->GetMode() != KcGraphicsFrame::DesignMode;
}

// ---------------------------------------------------------- the level shown

void KcDesignView::SetLevel(KcDrawingLevel* level) {
  if (level == m_level) return;
  KcDrawing* oldDrawing = GetDrawing();
  KcDrawing* newDrawing = level != nullptr ? level->GetDrawing() : nullptr;
  const bool sceneChanged = newDrawing != oldDrawing;
  if (sceneChanged) {
    SetWindowContextHelpId(newDrawing != nullptr && newDrawing->IsInDataTemplate() ? kTemplateHelpId : kSceneHelpId);
    StoreScrollRanges();
  }
  EmptySelection();
  InvalidateContent();
  ClearCanvas();
  if (level != nullptr) level->AddRef();
  if (m_level != nullptr) m_level->Release();
  m_level = level;
  if (sceneChanged && m_pCanvas != nullptr) {
    RevalidateAxes();
    if (m_level != nullptr) {
      const KcWBox area = m_pCanvas->GetKorscopeArea();
      double halfWidth = (area.right() - area.left()) / 2;
      double halfHeight = (area.top() - area.bottom()) / 2;
      KcWRange horizontal(-halfWidth, halfWidth);
      KcWRange vertical(-halfHeight, halfHeight);
      m_pCanvas->reset(&horizontal, &vertical);
      UpdateViewerState(true);
      PopulateCanvas();
      SetValidContent(true);
      if (newDrawing->HasScrollRanges()) {
        const KcWRange storedH = newDrawing->GetHorzScrollRange();
        const KcWRange storedV = newDrawing->GetVertScrollRange();
        halfWidth = std::max({halfWidth, std::fabs(storedH.get_upper_bound()), std::fabs(storedH.get_lower_bound())});
        halfHeight = std::max({halfHeight, std::fabs(storedV.get_upper_bound()), std::fabs(storedV.get_lower_bound())});
        horizontal = KcWRange(-halfWidth, halfWidth);
        vertical = KcWRange(-halfHeight, halfHeight);
        m_pCanvas->reset(&horizontal, &vertical);
      } else {
        StoreScrollRanges();
      }
      UpdateScrollBars();
    }
  }
  if (KcDrawingModel* model = GetDrawingModel(); model->GetCurrentView() == this)
    model->UpdateCurrentContext(this, m_level);
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void KcDesignView::StoreScrollRanges() {
  KcDrawing* drawing = GetDrawing();
  if (drawing == nullptr || m_pCanvas == nullptr) return;
  KcWRange horizontal;
  KcWRange vertical;
  m_pCanvas->GetHScrollRange(horizontal);
  m_pCanvas->GetVScrollRange(vertical);
  drawing->SetHorzScrollRange(horizontal);
  drawing->SetVertScrollRange(vertical);
  drawing->SetScrollRangesValid(true);
}

// ----------------------------------------------------------------- the axes

void KcDesignView::SetAxis(KcDrawingNode*& slot, KcDrawingNode* axis) {
  if (axis != nullptr) axis->AddRef();
  if (slot != nullptr) slot->Release();
  slot = axis;
}

void KcDesignView::SetXAxis(KcDrawingNode* axis) {
  if (axis == m_xAxis) return;
  SetAxis(m_xAxis, axis);
  InvalidateContent();
  EmptySelection();
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void KcDesignView::SetYAxis(KcDrawingNode* axis) {
  if (axis == m_yAxis) return;
  SetAxis(m_yAxis, axis);
  InvalidateContent();
  EmptySelection();
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void KcDesignView::RevalidateAxes() {
  KcDrawingNodeDLP axes;
  KcDrawing* drawing = GetDrawing();
  if (drawing != nullptr && drawing->IsInDataTemplate())
    if (auto* graph = dynamic_cast<KcGraphNode*>(drawing->GetParentDataSetGraph())) graph->GetAxisNodes(&axes);
  if (m_xAxis != nullptr && axes.Find(m_xAxis) == nullptr) SetAxis(m_xAxis, nullptr);
  if (m_yAxis != nullptr && axes.Find(m_yAxis) == nullptr) SetAxis(m_yAxis, nullptr);
  if (axes.IsEmpty() || m_xAxis != nullptr || m_yAxis != nullptr) return;
  const auto offer = [&](KcDrawingNode* node) {
    auto* axis = dynamic_cast<KcGraphAxis*>(node);
    if (axis == nullptr) return;
    if (axis->IsYAxis() == 0) {
      if (m_xAxis == nullptr) SetAxis(m_xAxis, node);
    } else if (m_yAxis == nullptr) {
      SetAxis(m_yAxis, node);
    }
  };
  KcAxisLocatorMap* entry = nullptr;
  if (m_level != nullptr)
    for (POSITION position = m_level->GetAxisMap().GetHeadPosition(); position != nullptr && entry == nullptr;) {
      KcAxisLocatorMap* candidate = m_level->GetAxisMap().GetNext(position);
      if (candidate->HasAxes()) entry = candidate;
    }
  if (entry != nullptr) {
    for (POSITION position = entry->m_axisNames.GetHeadPosition(); position != nullptr;)
      if (KcDrawingNode* node = axes.FindByName(*entry->m_axisNames.GetNext(position), false)) offer(node);
  } else {
    for (POSITION position = axes.GetHeadPosition(); position != nullptr;) offer(axes.GetNext(position));
  }
}

// ------------------------------------------------------------ the selection

void KcDesignView::EmptySelection() { m_selection.RemoveAll(); }

void KcDesignView::SetSelection(const KcDrawingNodeDLP& nodes) {
  EmptySelection();
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) m_selection.AddTail(nodes.GetNext(position));
  ++m_selectionCounter;
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

// --------------------------------------------------------------- the canvas

void KcDesignView::ReleaseSceneObject() {
  if (m_sceneObject == nullptr) return;
  if (m_pCanvas != nullptr) m_pCanvas->RemoveObj(m_sceneObject);
  m_sceneObject->ClearDisplayObjects();
  m_sceneObject->Release();
  m_sceneObject = nullptr;
}

void KcDesignView::InvalidateContent() { KcCanvasView::InvalidateContent(); }

bool KcDesignView::PopulateCanvas() {
  ReleaseSceneObject();
  KcDrawing* drawing = GetDrawing();
  if (drawing == nullptr || m_pCanvas == nullptr) return false;
  CStringArray axisNames;
  if (m_xAxis != nullptr) axisNames.Add(m_xAxis->GetName());
  if (m_yAxis != nullptr) axisNames.Add(m_yAxis->GetName());
  m_sceneObject = drawing->CreateDesignSceneObj(m_pCanvas, m_level, axisNames.IsEmpty() ? nullptr : &axisNames);
  if (m_sceneObject == nullptr) return false;
  std::unique_ptr<KcAxlContext> context(CreateAxlContext(m_pCanvas));
  if (context == nullptr) return false;
  auto* parameters = new KcParameterSet(m_sceneObject->GetName(), KcIdentifierSet::SceneParameters,
                                        m_sceneObject->GetLocalVariables());
  context->PushIdentifierSet(parameters);
  parameters->Release();
  m_sceneObject->InitDrawing(context.get());
  context->SetSceneObj(m_sceneObject);
  m_sceneObject->CreateDrawing(context.get());
  m_pCanvas->AccommodateObj(m_sceneObject);
  return true;
}

void KcDesignView::RefreshContent() {
  InvalidateContent();
  ClearCanvas();
  PopulateCanvas();
  SetValidContent(true);
  if (GetSafeHwnd() != nullptr) PostMessage(WM_REFRESH_DELAYED, 0, 0);
}

void KcDesignView::Refresh() {
  InvalidateContent();
  if (!IsInactive() && GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

KcAxlContext* KcDesignView::CreateAxlContext(KcGraphicCanvas* canvas) {
  auto* context = new KcDesignAxlContext(GetProjectDoc(), canvas, GetCurrentElevation());
  context->SetDisplayMgr(this);
  return context;
}

// ------------------------------------------------------------ update hints

void KcDesignView::OnUpdate(CView*, LPARAM lHint, CObject* pHint) {
  if (m_level == nullptr) return;
  switch (lHint) {
    case HintCodeChanged: {
      auto* hint = dynamic_cast<KcHintCodeChange*>(pHint);
      if (hint == nullptr || hint->GetObject() == nullptr) return;
      KcPropertyBag* object = hint->GetObject();
      auto* node = dynamic_cast<KcDrawingNode*>(object);
      if (object != m_level && (node == nullptr || !m_level->ContainsNode(node))) return;
      Refresh();
      return;
    }
    case HintShapesInsertedDeleted: {
      auto* hint = dynamic_cast<KcHintInsAxlShape*>(pHint);
      if (hint == nullptr) return;
      if (hint->GetLevel() == m_level) {
        KcDrawingNodeDLP inserted;
        for (POSITION position = hint->GetInserted().GetHeadPosition(); position != nullptr;)
          inserted.AddTail(hint->GetInserted().GetNext(position));
        SetSelection(inserted);
        Refresh();
        return;
      }
      bool axisDeleted = false;
      for (POSITION position = hint->GetDeleted().GetHeadPosition(); position != nullptr;) {
        KcDrawingNode* node = hint->GetDeleted().GetNext(position);
        if (node == m_xAxis || node == m_yAxis) axisDeleted = true;
      }
      if (axisDeleted) {
        InvalidateContent();
        RevalidateAxes();
        EmptySelection();
        ClearCanvas();
        if (!IsInactive() && GetSafeHwnd() != nullptr) Invalidate(TRUE);
      } else if (hint->GetLevel() != nullptr && m_level->ContainsLevel(hint->GetLevel())) {
        Refresh();
      }
      return;
    }
    case HintNodesReordered: {
      auto* hint = dynamic_cast<KcHintReorderNodes*>(pHint);
      if (hint != nullptr && hint->GetLevel() == m_level) Refresh();
      return;
    }
    default:
      return;
  }
}

void KcDesignView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if (bActivate) {
    GetDrawingModel()->UpdateCurrentContext(this, m_level);
    if (!m_active) {
      m_active = true;
      if (IsWindowVisible()) KcCanvasView::RefreshCanvas();
    }
  } else if (m_active) {
    m_active = false;
    if (IsWindowVisible()) KcCanvasView::RefreshCanvas();
  }
  KcCanvasView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  if (bActivate && ::GetFocus() != m_hWnd) SetFocus();
}
