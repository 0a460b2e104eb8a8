// The straight line of a scene: a graphic object between a start and an end
// point given in inches, with an arrowhead at each end (hidden until shown
// through its group), an optional shadow and a tool tip. The stroke stops
// where each shown arrowhead's shape begins; the hit-test region is the
// stroke widened to the pen's width (at least 2 device units) united with
// the shown arrowheads' regions.
//
// An arrowhead is shown when it is visible and its two points differ.
// Completing the properties turns the inch points into world points and
// hands the line's pen width, pen colour, shadow flag and shadow colour to
// the visible arrowheads. A line completed before both points are set keeps
// the geometry it had, so its arrowheads (whose points stay equal) are not
// drawn.
//
// Properties: 1 start point, 2 end point (inches), 6 shadowed, 7 shadow
// colour, 8 visible, 10 tool tip, and the groups 9 "LineStyle",
// 20 "StartArrowhead" and 21 "EndArrowhead" (style, visibility and width).
#pragma once

#include "gpk/objects/arrowhead_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/color_field.h"
#include "gpk/props/point_field.h"

class KcLineObj : public KcGraphicObj {
 public:
  enum : LONG {
    StartPointDispId = 1,
    EndPointDispId = 2,
    ShadowedDispId = 6,
    ShadowColorDispId = 7,
    VisibleDispId = 8,
    LineStyleDispId = 9,
    ToolTipDispId = 10,
    StartArrowheadDispId = 20,
    EndArrowheadDispId = 21,
  };

  explicit KcLineObj(KcGraphicCanvas* canvas);
  // Copies the line's own fields; the copy gets arrowheads of its own with
  // the source's settings.
  KcLineObj(const KcLineObj& other);
  KcLineObj& operator=(const KcLineObj& other);

  void OnPropertiesBegin(KcPropertyContext* context) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  KiClassInfo* GetClassInfo() override;
  // The region decides; without one, the base class's test.
  int HitTest(const KcSPoint& point, int tolerance) override;
  CRgn* CreateRgn() override;
  // A line outline in inches; null without a canvas or before both points
  // are set.
  KcShapeOutline* CreateShapeOutline() const override;
  // Moves the world points, the arrowheads, the box and the corner; the
  // inch points stay.
  void Move(const KcWPoint* offset) override;
  void PerformDraw(KcDrawContext* context) override;

  virtual void DrawShadow(KcDrawContext* context);
  virtual void DrawArrowhead(KcDrawContext* context, KcArrowheadObj* arrowhead);
  // Turns the context's inch points into world points and keeps the
  // visible arrowheads in step with them.
  virtual void SynchArrowProperties(KcPropertyContext* context);
  // The line's pen width, pen colour, shadow flag and shadow colour.
  virtual void SynchArrowProperties(KcArrowheadObj* arrowhead);

  // Null is ignored.
  void SetStartPointInches(const KcWPoint* point);
  void SetEndPointInches(const KcWPoint* point);
  // (0, 0) while unset.
  KcWPoint GetStartPointInches() const;
  KcWPoint GetEndPointInches() const;
  const KcWPoint& GetStartPointWorld() const { return m_startWorld; }
  const KcWPoint& GetEndPointWorld() const { return m_endWorld; }
  void SetStartPtArrowhead(bool show);
  void SetShowEndPtArrowhead(bool show);
  // The device points where the stroke starts and ends.
  bool GetLineSPoints(KcSPoint& start, KcSPoint& end) const;
  COLORREF GetShadowColor() const { return m_shadowColor.GetValue(); }
  void SetShadowColor(COLORREF color) { m_shadowColor.SetValue(color); }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static void GetStartPtArrowheadPropertySet(KcPropertyInfoDLP* list, KcArrowheadObj* arrowhead);
  static void GetEndPtArrowheadPropertySet(KcPropertyInfoDLP* list, KcArrowheadObj* arrowhead);
  // Hides the shadow, shadow colour and fill of an arrowhead group: the
  // line sets those itself.
  static void RemoveNonPublicArrowProperties(KcPropertyInfoDLP* list, LONG groupDispId);
  static KiClassInfo* GetClassInfoStatic();

  // Visible, with two different points.
  static bool IsShown(const KcArrowheadObj* arrowhead);

 protected:
  ~KcLineObj() override;

  KcSPoint GetShadowOffsetPt() const;
  KcCanvasPen* GetShadowPen() const;
  KcCanvasBrush* GetShadowBrush() const;

 private:
  KcArrowheadObj* GetStartPtArrowheadObj() const { return m_startArrowhead; }
  KcArrowheadObj* GetEndPtArrowheadObj() const { return m_endArrowhead; }
  void DrawArrowheads(KcDrawContext* context);
  void UpdateBoxs();

  KcSFVec2 m_startInches;
  KcSFVec2 m_endInches;
  bool m_startSet = false;
  bool m_endSet = false;
  KcWPoint m_startWorld;
  KcWPoint m_endWorld;
  KcSFColor m_shadowColor{RGB(127, 127, 127)};
  KcArrowheadObj* m_startArrowhead;
  KcArrowheadObj* m_endArrowhead;
};
