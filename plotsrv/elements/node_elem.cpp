/*
 * Links elements into a tree and supplies the steps their drawing shares. A group holds a
 * reference to each child, while the child points back to its group without one, so that pointer
 * is cleared whenever the two part. DoDraw opens a bounding box on the path and SaveBoundingRect
 * closes it, with the path's m_boundsState carrying the state between them.
 */
#include "plotsrv/elements/node_elem.h"

#include "plotsrv/draw/path.h"
#include "plotsrv/elements/chart_elem.h"

KcChartElem* KcNodeElem::GetChartGroup() {
  return m_parent != nullptr ? m_parent->GetChartGroup() : nullptr;
}

KcPlotAreaElem* KcNodeElem::GetPlotArea() {
  KcChartElem* chart = GetChartGroup();
  return chart != nullptr ? chart->GetPlotArea() : nullptr;
}

bool KcNodeElem::GetObjectPosition(tagOBJPOS*) { return false; }

bool KcNodeElem::SetObjectPosition(const tagOBJPOS*) { return false; }

int KcNodeElem::DoDraw(KcPath* path) {
  if (!IsVisible()) return 0;
  tagOBJPOS position;
  if (GetObjectPosition(&position)) path->m_transform.Set(position);
  path->m_boundsState = -1;
  return 1;
}

void KcNodeElem::SaveBoundingRect(KcPath* path) {
  // Still -1 means nothing was collected since DoDraw, so the rectangle of the previous drawing
  // stays.
  if (path->m_boundsState != -1) m_boundingRect = path->m_boundsBox;
  path->m_boundsState = 0;
}

KcGroupElem::~KcGroupElem() { RemoveAllChildren(); }

bool KcGroupElem::GetObjectPosition(tagOBJPOS* position) {
  *position = m_position;
  return true;
}

bool KcGroupElem::SetObjectPosition(const tagOBJPOS* position) {
  m_position = *position;
  return true;
}

void KcGroupElem::SetBoundingRect(const KcWBox& box) {
  // The box keeps its corners ordered; x1/y1 is the low corner.
  m_position.originX = static_cast<int>((box.left() + box.right()) / 2);
  // Edges 10 and 15 give the centre 12.5, stored as 12, and the size 5.
  m_position.originY = static_cast<int>((box.bottom() + box.top()) / 2);
  m_position.sizeX = static_cast<int>(box.right() - box.left());
  m_position.sizeY = static_cast<int>(box.top() - box.bottom());
  KcNodeElem::SetBoundingRect(box);
}

bool KcGroupElem::AddChild(KcNodeElem* node) {
  if (node == nullptr) return false;
  try {
    m_children.AddTail(node);
  } catch (CMemoryException* e) {
    e->Delete();
    return false;
  }
  // Set only after the list took the node, so a failed AddTail leaves its parent unchanged.
  node->m_parent = this;
  return true;
}

void KcGroupElem::RemoveChild(KcNodeElem* node) {
  if (node == nullptr || node->m_parent != this) return;
  // Must come before Remove, which may drop the last reference and destroy the node.
  node->m_parent = nullptr;
  m_children.Remove(node);
}

void KcGroupElem::RemoveAllChildren() {
  while (!m_children.IsEmpty()) {
    KcNodeElem* child = m_children.RemoveHead();
    child->m_parent = nullptr;
    // Gives up the reference the list held; a child kept alive elsewhere goes on without a parent.
    child->Release();
  }
}

bool KcGroupElem::ComputeBoundingRect(KcWBox* box) const {
  bool taken = false;
  KcWBox result;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    const KcNodeElem* child = m_children.GetNext(position);
    if (!child->IsVisible()) continue;
    KcWBox rect;
    child->GetBoundingRect(&rect);
    if (rect.empty()) continue;
    if (!taken)
      result = rect;
    else
      result.include(&rect);
    taken = true;
  }
  if (taken) *box = result;
  return taken;
}
