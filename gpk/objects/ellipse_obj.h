// The ellipse: a box shape (box_shape_obj.h) inscribed in its inner box. Its
// region is the ellipse in the device box of its bounding box. An unfilled
// shadowed ellipse casts the shadow of its outline only.
#pragma once

#include "gpk/objects/box_shape_obj.h"

class KcEllipseObj : public KcBoxShapeObj {
 public:
  explicit KcEllipseObj(KcGraphicCanvas* canvas) : KcBoxShapeObj(canvas, false) {}

  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override;
  CRgn* CreateRgn() override;
  KcShapeOutline* CreateShapeOutline() const override;
  void PerformDraw(KcDrawContext* context) override;

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcEllipseObj() override = default;
  virtual void DrawShadow(KcDrawContext* context);
};
