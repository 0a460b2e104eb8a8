// The spline link: drawn as a smooth curve through four control points, the
// start point on the start object, a point one stub away from it in the
// direction of its attach location, a point one stub away from the end
// point in the direction of the end's attach location, and the end point
// (KcSpline). The curve is computed again only when the end points move.
//
// A new spline link has a stub of 25/36 inch, and its property table gives
// that as the default.
//
// Properties: 1 from and 2 to attach location (0 to 8), 6 minimum stub
// length in inches, 7 tool tip, and the group 20 "LineStyle".
#pragma once

#include "gpk/links/link_obj.h"
#include "gpk/links/link_stub.h"

class KcSplineLinkObj : public KcLinkObj {
 public:
  enum : LONG {
    FromAttachDispId = 1,
    ToAttachDispId = 2,
    MinStubLengthDispId = 6,
    ToolTipDispId = 7,
    LineStyleDispId = 20,
  };
  static constexpr double kDefaultStubInches = 25.0 / 36.0;

  KcSplineLinkObj(KcGraphicObj* from, KcGraphicObj* to);

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  // The stub's world length again from its inches.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;
  void Draw(KcDrawContext* context) override;
  int UpdateCenters(KcGraphicCanvas* canvas) override;
  // Null: the link's own canvas.
  void PlotLine(KcGraphicCanvas* canvas) override;

  void SetMinStubLength(KcPropertyContext* context, const KcDimension& length);
  const KcDimension& GetMinStubLength() const { return m_stub.GetLength(); }
  void DrawSplineLink(KcGraphicCanvas* canvas, KcDrawContext* context) { DrawRoute(canvas, context); }

  // The offset of a stub of length d toward the attach location, in device
  // units (y grows downwards); none for the centre.
  static void GetStubOffset(int location, double d, double& dx, double& dy);

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcSplineLinkObj() override = default;

 private:
  bool m_routed = false;
  KcLinkStub m_stub{kDefaultStubInches};
};
