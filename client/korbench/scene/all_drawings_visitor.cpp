/*
 * Appends each visited drawing to the caller's list and continues the walk.
 */
#include "client/korbench/scene/all_drawings_visitor.h"

#include "client/korbench/scene/drawing.h"

bool KcGetAllDrawingsVisitor::VisitDrawing(KcDrawing* drawing) {
  m_drawings->AddTail(drawing);
  return true;
}
