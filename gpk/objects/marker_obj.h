// Markers: the small symbols that mark a point of a scene (a data point of a
// scatter graph): circles, diamonds, squares, triangles, stars and pluses,
// hollow (outlined with the pen) or solid (filled in the marker's colour),
// and crosses and pluses of two lines. A marker is centred on its location
// in inches and sized in points; unless it is scaleable it keeps its size
// on the screen at the zoom at which its extent was computed.
//
// Properties: 1 shape (0..17, value names 15129), 2 location, 3 size in
// points, 4 colour, 6 visible, 7 scaleable, 8 tool tip. No groups.
#pragma once

#include "gpk/objects/graphic_obj.h"
#include "gpk/props/color_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/point_field.h"

class KcMarkerObj : public KcGraphicObj {
 public:
  enum KeMarkerShape : int {
    HollowCircle = 0,
    HollowDiamond = 1,
    HollowSquare = 2,
    HollowTriangle = 3,
    HollowTriangle2 = 4,
    HollowStar = 5,
    HollowPlus = 6,
    SolidCircle = 7,
    SolidDiamond = 8,
    SolidSquare = 9,
    SolidTriangle = 10,
    SolidTriangle2 = 11,
    SolidStar = 12,
    SolidPlus = 13,
    Cross = 14,
    Plus = 15,
    BoxCross = 16,
    BoxPlus = 17,
  };
  static constexpr int kShapeCount = 18;

  enum : LONG {
    ShapeDispId = 1,
    LocationDispId = 2,
    SizeDispId = 3,
    ColorDispId = 4,
    VisibleDispId = 6,
    ScaleableDispId = 7,
    ToolTipDispId = 8,
  };

  // A blue hollow circle 4 points across, pen and fill blue.
  explicit KcMarkerObj(KcGraphicCanvas* canvas);

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KiClassInfo* GetClassInfo() override;
  CRgn* CreateRgn() override;
  void SetScaleable(bool value, bool recurse) override;
  void Move(const KcWPoint* offset) override;
  void PerformDraw(KcDrawContext* context) override;

  // False, and no change, outside 0..17.
  bool SetShape(int shape);
  int GetShape() const { return m_shape; }
  // Stores the inches and centres the box, keeping its size, on the world point.
  bool SetLocation(KcPropertyContext* context, const KcWPoint& location);
  const KcWPoint* GetLocation() const { return m_location.GetValue(); }
  void SetSizePoints(double points);
  double GetSizePoints() const { return m_size.GetValue(); }
  bool IsScalable() const { return Scaleable(); }
  // Also the pen colour and the fill foreground colour.
  void SetColor(COLORREF color);
  COLORREF GetColor() const { return m_color.GetValue(); }
  void SetContrastColor(COLORREF color) { m_contrastColor.SetValue(color); }
  COLORREF GetContrastColor() const { return m_contrastColor.GetValue(); }
  bool GetVisible() const { return Visible(); }

  // The figures in a device box, drawn with the selected pen and brush.
  void DrawCircle(CDC* dc, const CRect& box, bool solid) const;
  void DrawDiamond(CDC* dc, const CRect& box, bool solid) const;
  void DrawSquare(CDC* dc, const CRect& box, bool solid) const;
  void DrawTriangle(CDC* dc, const CRect& box, bool solid) const;
  void DrawTriangleFlipped(CDC* dc, const CRect& box, bool solid) const;
  void DrawStar(CDC* dc, const CRect& box, bool solid) const;
  void DrawPlus(CDC* dc, const CRect& box, bool solid) const;
  void DrawCross(CDC* dc, const CRect& box) const;
  void DrawThinPlus(CDC* dc, const CRect& box) const;
  void Draw3dCircle(CDC* dc, const CRect& box) const { DrawCircle(dc, box, true); }
  void Draw3dDiamond(CDC* dc, const CRect& box) const { DrawDiamond(dc, box, true); }
  void Draw3dSquare(CDC* dc, const CRect& box) const { DrawSquare(dc, box, true); }
  void Draw3dTriangle(CDC* dc, const CRect& box) const { DrawTriangle(dc, box, true); }

  // New regions of the figures in a device box, or null.
  CRgn* CreateCircleRgn(const CRect& box) const;
  CRgn* CreateDiamondRgn(const CRect& box) const;
  CRgn* CreateTriangleRgn(const CRect& box) const;
  CRgn* CreateTriangleFlippedRgn(const CRect& box) const;
  CRgn* CreateStarRgn(const CRect& box) const;
  CRgn* CreatePlusRgn(const CRect& box) const;
  CRgn* CreateCrossRgn(const CRect& box) const;
  CRgn* CreateThinPlusRgn(const CRect& box) const;

  // The figures' corners; the count also for a null array.
  static int GetDiamondPoints(const CRect& box, POINT* points);
  static int GetTrianglePoints(const CRect& box, POINT* points);
  static int GetFlippedTrianglePoints(const CRect& box, POINT* points);
  static int GetStarPoints(const CRect& box, POINT* points);
  static int GetPlusPoints(const CRect& box, POINT* points);

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();

 protected:
  ~KcMarkerObj() override = default;

 private:
  // The extent from the size, the canvas's conversion and, unless
  // scaleable, its zoom at this moment.
  void UpdateSize();
  // A polygon figure: outlined with the null brush, or filled with the null pen.
  static void DrawFigure(CDC* dc, const POINT* points, int count, bool solid);
  static CRgn* CreatePolygonRgn(const POINT* points, int count);
  // The union of the bands along two lines, each of the pen's width.
  CRgn* CreateTwoLineRgn(const POINT (&lines)[4]) const;

  int m_shape = HollowCircle;
  KcSFVec2 m_location;
  KcSFFloat m_size{4.0};
  KcSFColor m_color{0xFF0000};
  KcSFColor m_contrastColor{0};
};
