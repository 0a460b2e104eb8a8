// KcGetAllDrawingsVisitor: run over every scene of a project, it appends
// each scene it visits, nested ones included, to the caller's list with a
// reference.
#pragma once

#include "client/korbench/scene/drawing_visitor.h"

class KcDrawingDLP;

class KcGetAllDrawingsVisitor : public KcDrawingVisitor {
 public:
  explicit KcGetAllDrawingsVisitor(KcDrawingDLP* drawings) : KcDrawingVisitor(0), m_drawings(drawings) {}
  bool VisitDrawing(KcDrawing* drawing) override;

 private:
  KcDrawingDLP* m_drawings;
};
