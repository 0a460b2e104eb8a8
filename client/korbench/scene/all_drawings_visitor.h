// KcGetAllDrawingsVisitor: run over every scene of a project, it appends
// each scene it visits, nested ones included, to the caller's list with a
// reference. A basic shape holds no scene, so the walk passes them by.
#pragma once

#include "client/korbench/scene/drawing_visitor.h"

class KcDrawingDLP;

class KcGetAllDrawingsVisitor : public KcDrawingVisitor {
 public:
  explicit KcGetAllDrawingsVisitor(KcDrawingDLP* drawings) : KcDrawingVisitor(0), m_drawings(drawings) {
    PassPlainShapes();
  }
  bool VisitDrawing(KcDrawing* drawing) override;

 protected:
  bool PassesBy(KcShapeNode*) override { return true; }

 private:
  KcDrawingDLP* m_drawings;
};
