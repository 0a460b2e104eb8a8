/*
 * Builds shapes from successive clicks. The first press moves a tool from Ready to Collecting,
 * later presses add snapped screen points to m_points, and Finish hands over to the FinishNode of
 * the concrete tool. Single-part tools convert the points to world coordinates at that moment;
 * multi-part tools convert them whenever a part closes and gather the parts in m_parts. Ending a
 * shape installs the default tool in place of this one, so the handlers that can get that far
 * first hold a reference to themselves.
 */
#include "client/korbench/design/polygon_tool.h"

#include <new>

#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ref_lock.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "resources/korbenchres/design_view.h"
#include "resources/korbenchres/resource.h"
#include "winext/views/canvas_view.h"

KcCreatePolyTool::KcCreatePolyTool(KcCanvasView* view, KcShapeNodeFactory* factory) : KcCreationTool(view, factory) {
  m_points.SetSize(0, 10);
}

void KcCreatePolyTool::DrawRubberBand(CDC* dc) {
  const CRect& line = GetRubberRect();
  // The corners are used as they stand, because the rectangle stands for a directed line.
  // Normalising left 10, top 50, right 40, bottom 20 would draw the other diagonal.
  if (GetCanvas() != nullptr) GetCanvas()->XorRubberLine(dc, CPoint(line.left, line.top), CPoint(line.right, line.bottom));
}

void KcCreatePolyTool::EraseRubberLine() {
  if (IsRubberBandShown()) UpdateRubberBand(false);
}

bool KcCreatePolyTool::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  TRefLock<KcCanvasTool> hold(this);  // while the default tool replaces it
  if (GetCanvas() != nullptr) GetCanvas()->OnKeyDown(key, repeat, flags);
  if (key != VK_ESCAPE) return false;
  if (GetState() == Ready)
    OnCancelMode();
  else
    Finish();
  return true;
}

bool KcCreatePolyTool::OnLButtonDown(UINT, CPoint point) {
  if (GetSite() == nullptr) return false;
  const CPoint snapped = GetSite()->SnapScreenPoint(point);
  if (GetState() == Ready) {
    BeginGesture(point);
    SetState(Collecting);
  } else if (GetState() == Collecting) {
    // The rubber line drawn to this point stays as the drawn edge; it is
    // drawn again when the pointer did not rest on the point.
    if (!IsRubberBandShown() || GetEndPoint() != snapped) {
      SetEndPoint(snapped);
      UpdateRubberBand(true);
    }
    KeepRubberBand();
    // Both ends move to the new point, so the next rubber line starts there with no length and
    // leaves the kept edge alone.
    SetStartPoint(snapped);
    SetEndPoint(snapped);
  } else {
    return true;
  }
  // Reached by the first press as well as by later ones, so the starting point is part of the
  // shape.
  m_points.Add(snapped);
  return true;
}

bool KcCreatePolyTool::OnLButtonUp(UINT, CPoint) { return true; }

bool KcCreatePolyTool::OnLButtonDblClk(UINT, CPoint) {
  TRefLock<KcCanvasTool> hold(this);
  if (GetState() == Collecting) Finish();
  return true;
}

bool KcCreatePolyTool::OnMouseMove(UINT, CPoint point) {
  if (GetSite() == nullptr) return false;
  ShowPointerPosition(point);
  if (GetState() != Collecting) return true;
  SetEndPoint(GetSite()->SnapScreenPoint(point));
  UpdateRubberBand(true);
  return true;
}

void KcCreatePolyTool::OnKillFocus(CWnd*) {
  TRefLock<KcCanvasTool> hold(this);
  if (GetState() == Ready)
    OnCancelMode();
  else if (GetState() == Collecting)
    Finish();
}

void KcCreatePolyTool::Finish() {
  // The state changes first: a loss of focus during the remaining steps then finds neither Ready
  // nor Collecting, and OnKillFocus does not finish the shape a second time.
  SetState(Finished);
  ReleaseViewCapture();
  FinishNode();
}

void KcCreatePolyTool::SnappedWorldPoints(KcWPointArray& points) const {
  // Empties the target and sets its growth step to the number of points, to spare reallocations
  // while they are added.
  points.SetSize(0, m_points.GetSize());
  for (INT_PTR index = 0; index < m_points.GetSize(); ++index)
    points.Add(GetSite()->SnapScreenPointToGrid(m_points[index]));
}

void KcCreatePolyTool::FinishVertexNode(int minimum) {
  TRefLock<KcCanvasTool> hold(this);
  KiDesignToolSite* site = GetSite();
  if (site == nullptr) return;
  EraseRubberLine();
  // Too few points and a failed insertion take the same path with a null node. A polygon with 2
  // points is below its minimum of 3, so InsertFactoryNode is not even called.
  KcShapeNode* node = m_points.GetSize() >= minimum ? InsertFactoryNode() : nullptr;
  if (node != nullptr) {
    KcWPointArray vertices;
    SnappedWorldPoints(vertices);
    node->SetVertices(vertices);
  }
  // Told of no node, the view makes nothing.
  site->OnShapeCreated(GetFactory(), node, this);
  site->CreateDefaultTool();
}

void KcCreatePolylineTool::FinishNode() { FinishVertexNode(2); }

void KcCreatePolygonTool::FinishNode() { FinishVertexNode(3); }

// ------------------------------------------------------ multi-part tools

KcCreateMultiPolyTool::KcCreateMultiPolyTool(KcCanvasView* view, KcShapeNodeFactory* factory, UINT partNameId,
                                             UINT shapeNameId)
    : KcCreatePolyTool(view, factory), m_partNameId(partNameId), m_shapeNameId(shapeNameId) {}

// Frees the parts of a shape that was cancelled; after FinishNode the list is already empty.
KcCreateMultiPolyTool::~KcCreateMultiPolyTool() { m_parts.DeleteAll(); }

KcCreateMultiPolygonTool::KcCreateMultiPolygonTool(KcCanvasView* view, KcShapeNodeFactory* factory)
    : KcCreateMultiPolyTool(view, factory, IDS_POLYGON_NODE_NAME, IDS_MULTI_POLYGON_NODE_NAME) {}

KcCreateMultiPolylineTool::KcCreateMultiPolylineTool(KcCanvasView* view, KcShapeNodeFactory* factory)
    : KcCreateMultiPolyTool(view, factory, IDS_POLYLINE_NODE_NAME, IDS_MULTI_POLYLINE_NODE_NAME) {}

bool KcCreateMultiPolygonTool::ClosePart() { return CloseCurrentPart(true); }

bool KcCreateMultiPolylineTool::ClosePart() { return CloseCurrentPart(false); }

bool KcCreateMultiPolyTool::CloseCurrentPart(bool closed) {
  // An empty part counts as closed, so callers can go on; this also guarantees that a first point
  // exists for the code below.
  if (m_points.GetSize() == 0) return true;
  KcWPointArray* part = nullptr;
  try {
    part = new KcWPointArray;
    SnappedWorldPoints(*part);
    // A ring clicked as A, B, C is stored as A, B, C, A. The temporary keeps the first point valid
    // while Add may move the array's storage.
    if (closed) part->Add(KcWPoint(part->GetAt(0)));
  } catch (CMemoryException* e) {
    // MFC throws this exception as a pointer, which the handler has to free with Delete.
    e->Delete();
    delete part;
    ShowOutOfMemoryMessage();
    return true;
  } catch (const std::bad_alloc&) {
    delete part;
    ShowOutOfMemoryMessage();
    return true;
  }
  EraseRubberLine();
  if (closed && GetView() != nullptr && GetView()->GetSafeHwnd() != nullptr && GetCanvas() != nullptr) {
    CClientDC dc(GetView());
    // Needs the first and last screen points, so it has to come before m_points is emptied.
    GetCanvas()->XorRubberLine(&dc, m_points[m_points.GetSize() - 1], m_points[0]);
  }
  m_points.RemoveAll();
  // The list owns the array from here on and frees it in DeleteAll.
  m_parts.AddTail(part);
  // The part's gesture has ended; the next press starts another.
  ReleaseViewCapture();
  return true;
}

int KcCreateMultiPolyTool::AskForMoreParts() {
  // The mouse must not stay captured by the view while the box waits for an answer.
  ReleaseViewCapture();
  CString question;
  AfxFormatString2(question, IDS_ADD_MORE_PARTS, LoadStudioString(m_partNameId), LoadStudioString(m_shapeNameId));
  // The message box runs its own message loop, so OnKillFocus can arrive inside the call below;
  // the flag keeps it from ending the shape.
  m_busy = true;
  const int answer = KcUtils::KorMessageBox(GetView(), question, AfxGetAppName(), MB_YESNOCANCEL | MB_ICONQUESTION);
  m_busy = false;
  return answer;
}

bool KcCreateMultiPolyTool::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  TRefLock<KcCanvasTool> hold(this);
  if (GetCanvas() != nullptr) GetCanvas()->OnKeyDown(key, repeat, flags);
  if (key != VK_ESCAPE) return false;
  // The first part closes without a question. After three clicks, one Escape stores the part and
  // returns to Ready; the next Escape finds a part in the list and asks.
  if (m_parts.IsEmpty()) {
    if (GetState() == Collecting) {
      if (ClosePart()) SetState(Ready);
    } else if (GetState() == Ready) {
      OnCancelMode();
    } else {
      Finish();
    }
    return true;
  }
  // The part in progress is stored before the question, so both Yes and No keep it.
  if (ClosePart()) SetState(Ready);
  switch (AskForMoreParts()) {
    case IDYES:
      // The state is already Ready, so the next press begins a new part.
      break;
    case IDNO:
      Finish();
      break;
    default:
      OnCancelMode();
      break;
  }
  return true;
}

bool KcCreateMultiPolyTool::OnLButtonDblClk(UINT, CPoint) {
  TRefLock<KcCanvasTool> hold(this);
  if (GetState() == Collecting) {
    ClosePart();
    Finish();
  } else if (GetState() == Ready) {
    OnCancelMode();
  }
  return true;
}

void KcCreateMultiPolyTool::OnKillFocus(CWnd*) {
  TRefLock<KcCanvasTool> hold(this);
  // The question box takes the focus while it shows.
  if (m_busy) return;
  if (GetState() == Collecting) {
    ClosePart();
    Finish();
  } else if (GetState() == Ready) {
    OnCancelMode();
  }
}

bool KcCreateMultiPolyTool::OnCancelMode() {
  TRefLock<KcCanvasTool> hold(this);
  EraseRubberLine();
  if (GetView() != nullptr && GetView()->GetSafeHwnd() != nullptr) GetView()->RefreshContent();
  return KcCreationTool::OnCancelMode();
}

void KcCreateMultiPolyTool::FinishNode() {
  TRefLock<KcCanvasTool> hold(this);
  KiDesignToolSite* site = GetSite();
  if (site == nullptr) return;
  EraseRubberLine();
  KcShapeNode* node = m_parts.IsEmpty() ? nullptr : InsertFactoryNode();
  // The node must receive the parts before DeleteAll frees them.
  if (node != nullptr) node->SetParts(m_parts);
  m_parts.DeleteAll();
  site->OnShapeCreated(GetFactory(), node, this);
  site->CreateDefaultTool();
}
