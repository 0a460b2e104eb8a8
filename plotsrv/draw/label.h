// KcLabel, the text that charts place beside things (axis tick labels, pie
// slice labels and titles): a KcText with an anchor point, two anchor codes
// and a distance that say which side of the text block touches the anchor,
// and an orientation. A flat label is screen-aligned text turned by a
// rotation (tenths of a degree); a label in a plane lies in the chart's
// three-dimensional space and is drawn as glyph outlines mapped onto the
// projected plane.
//
// Anchor codes: horizontal 'E' the text starts distance right of the anchor,
// 'F' it ends distance left of it, 'G' centred, 'K' it ends at it; vertical
// 'A' the text (below its internal leading) begins distance below, 'B' the
// block lies distance above, 'C' centred, 'H' the text top is at it, 'I'
// the block top lies its visual height above it. Other codes put the
// block's top-left corner at the anchor.
//
// Everything is in device units: the plane's corners are projected twips
// converted with the path's TwipsToDevice, and the plane's projected
// lengths are measured in device units too, so a label in a plane meets its
// flat neighbours on a 96-dpi screen and on a 600-dpi page alike. Device y
// grows downward, so a text point below the top maps towards the bottom
// corners.
#pragma once

#include "plotsrv/draw/text.h"

class CBrush;
class CPen;
class KcFontObj;

class KcLabel : public KcText {
 public:
  enum : unsigned short {
    CornersComputed = 1,
    InPlane = 4,
    LaidOut = 8,
    HollowOutline = 16,
  };

  explicit KcLabel(KcNodeElem* element);
  ~KcLabel() override;

  // Deletes the paragraphs and restores the start values.
  void Clear();
  void SetAnchor(int hAnchor, int vAnchor, int distance) {
    m_hAnchor = hAnchor;
    m_vAnchor = vAnchor;
    m_distance = distance;
  }
  // One paragraph per piece up to a CR or LF, in the font object's canvas
  // font at its device size and colour; false when a paragraph cannot be
  // made.
  bool SetText(const KcFontObj& font, const tagPARALAYOUT& format, const char* text);
  // A flat label at the device point.
  void SetPosition(int x, int y) { SetOrigin(x, y); }
  // The plane: origin, U (reading direction) and V (up) in the element's
  // cube. A plane that faces the viewer, or flat set, gives a flat label
  // turned along U.
  void PlaceInPlane(KcPath* path, const double plane[9], bool flat);
  bool MoveAlong(KcPath* path, int du, int dv);
  // Lays the label out and, unless layoutOnly, draws it. 1.
  int Draw(KcPath* path, bool layoutOnly);
  void IncludeInBounds(KcPath* path) const;
  // A point of the laid-out text mapped into the plane's corners;
  // unchanged while the corners are not computed.
  void MapTextPoint(POINT* point) const;

  void SetHollow(bool hollow);
  void SetRotation(int rotation) { m_rotation = rotation; }
  int GetRotation() const { return m_rotation; }
  int GetHAnchor() const { return m_hAnchor; }
  int GetVAnchor() const { return m_vAnchor; }
  unsigned short GetFlags() const { return m_flags; }
  const RECT& GetRect() const { return m_rect; }
  // Bottom-left, bottom-right, top-left, top-right.
  const POINT* GetCorners() const { return m_corners; }

 private:
  // The projected point in device units and depth (device units too).
  void ProjectDevice(KcPath* path, double x, double y, double z, int* dx, int* dy,
                     int* depth) const;
  int ProjectedLength(KcPath* path, const double* from, const double* to) const;
  void ComputeCorners(KcPath* path, int w, int h, int r);
  void TurnFlatText(int w, int h);
  void ApplyAnchorOffset(int w, int h, int r);
  int DrawInPlane(KcPath* path);

  int m_backgroundMode = 1;  // TRANSPARENT
  RECT m_rect = {0, 0, 0, 0};
  unsigned short m_flags = 0;
  int m_rotation = 0;
  int m_hAnchor = 'E';
  int m_vAnchor = 'A';
  int m_distance = 0;
  POINT m_corners[4] = {};
  double m_plane[9] = {};
  COLORREF m_outlineBrushColor = 0;
  COLORREF m_outlinePenColor = 0;
  CBrush* m_outlineBrush = nullptr;
  CPen* m_outlinePen = nullptr;
  bool m_runsTurned = false;
  int m_visualHeightForMap = 0;
  int m_widthForMap = 0;
};
