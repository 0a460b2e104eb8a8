// KcRenderObject, the small solid renderer behind the 3-D pie and column
// charts. Callers add solids (boxes, pie wedges, ring wedges, cylinders and
// their chamfered forms) or raw faces in the element's cube; every vertex is
// projected once through the path's view transform when it is added. Render
// orders the faces back to front (a depth sort refined by pairwise overlap
// tests that first reject faces whose screen boxes do not overlap), shades
// each from its normal with one directional light and draws them through
// the path, outlining only the listed edges (silhouettes and rims).
//
// Storage grows in fixed steps of movable global memory (512 vertices, 128
// faces, 512 vertex numbers, 256 edge numbers), so a chart of many slices
// is built without an allocation per face. Faces of a solid are wound
// clockwise as seen from outside; a face whose projection turns the other
// way is a back face and is culled when it is added.
#pragma once

#include <cstddef>

#include "datapak/ptr_list.h"
#include "platform/kernel/win_types.h"

class KcCanvasBrush;
class KcCanvasPen;
class KcPath;

struct KcLightParams {
  double x = -0.58, y = -0.58, z = -0.58;
  double ambient = 0.3, diffuse = 0.5, specular = 0.1;
  int exponent = 2;
};

class KcRenderObject {
 public:
  enum : unsigned short { FaceFilled = 1, FaceNoEdgeList = 2, FaceHasNormal = 4, FaceMarked = 8 };

  struct Vertex {
    double x, y, z;
    int px, py, depth;
  };
  struct Face {
    KcCanvasBrush* brush;
    KcCanvasPen* pen;
    unsigned short flags;
    int ordinal;
    int firstVertexIndex;
    int firstEdgeIndex;
    unsigned short vertexCount;
    unsigned short edgeCount;
    float normal[3];
  };

  KcRenderObject();
  KcRenderObject(const KcRenderObject&) = delete;
  KcRenderObject& operator=(const KcRenderObject&) = delete;
  ~KcRenderObject();

  void Reset();
  // False (shading off) for a zero direction, a weight outside 0..1 or an
  // exponent below 1; weights that sum above 1 are scaled to sum 1.
  bool SetLighting(KcPath* path, const KcLightParams& params);
  bool AddVertices(KcPath* path, const double* xyz, int count);
  bool AddFace(KcPath* path, const int* vertices, int vertexCount, const int* edges,
               int edgeCount, KcCanvasBrush* brush, KcCanvasPen* pen, bool fill, bool cull);

  bool AddBox(KcPath* path, double x1, double y1, double z1, double x2, double y2, double z2,
              KcCanvasBrush* brush, KcCanvasPen* pen, bool fill);
  // The wedges refuse (false, nothing added) a start or sweep that is not a
  // finite number.
  bool AddWedge(KcPath* path, double cx, double cy, double z, double rx, double ry, double height,
                double start, double sweep, KcCanvasBrush* top, KcCanvasBrush* side,
                KcCanvasPen* pen, bool fill, int segments);
  bool AddRingWedge(KcPath* path, double cx, double cy, double z, double innerRx, double innerRy,
                    double outerRx, double outerRy, double height, double start, double sweep,
                    KcCanvasBrush* top, KcCanvasBrush* side, KcCanvasPen* pen, bool fill,
                    int segments);
  bool AddBevelledWedge(KcPath* path, double cx, double cy, double z, double rx, double ry,
                        double height, double start, double sweep, bool radialBevel,
                        KcCanvasBrush* top, KcCanvasBrush* side, KcCanvasPen* pen, bool fill,
                        int segments);
  bool AddCylinder(KcPath* path, double cx, double cy, double z, double rx, double ry,
                   double height, KcCanvasBrush* top, KcCanvasBrush* side, KcCanvasPen* pen,
                   bool fill, int segments);
  bool AddBevelledCylinder(KcPath* path, double cx, double cy, double z, double rx, double ry,
                           double height, KcCanvasBrush* top, KcCanvasBrush* side,
                           KcCanvasPen* pen, bool fill, int segments);

  // The solids that follow stand side by side round the vertical axis
  // through (cx, cy), none crossing another's sector (the slices of a pie).
  // Render then orders them by angle, in n log n: the caps (the faces
  // across the axis) last, since from above nothing lies over a top cap
  // and from below nothing under a bottom one; before them the other faces
  // by how far round from the side turned away from the eye each lies,
  // the farthest first. A plane through the axis between two slices has
  // the eye on the side of the one nearer round to it, so that one is
  // drawn later; slices on the two sides of the plane through the axis and
  // the eye never overlap on screen.
  void OrderAboutAxis(double cx, double cy) {
    m_aboutAxis = true;
    m_axisX = cx;
    m_axisY = cy;
  }

  // Orders and draws every face. True.
  bool Render(KcPath* path);

  int GetVertexCount() const { return m_vertexCount; }
  int GetFaceCount() const { return m_faceCount; }
  const Face& GetFace(int index) const { return m_faces[index]; }
  const Vertex& GetVertex(int index) const { return m_vertices[index]; }
  // The face's vertex numbers and edge numbers.
  const int* FaceVertices(const Face& face) const { return m_vertexIndices + face.firstVertexIndex; }
  const short* FaceEdges(const Face& face) const { return m_edgeIndices + face.firstEdgeIndex; }
  bool IsShadingOn() const { return m_shadingOn; }
  // The fill colour of the face: its brush's colour (white without one),
  // blended towards white or black by its light.
  COLORREF ShadeFace(const Face& face) const;
  // Whether face a lies behind face b where they overlap on screen.
  bool MustDrawBefore(const Face& a, const Face& b) const;

 private:
  struct Bounds {
    int minX, minY, minDepth, maxX, maxY, maxDepth;
    bool valid;
  };
  class SolidBuilder;

  template <class T>
  bool Grow(HGLOBAL& block, T*& data, int& capacity, int needed, int step);
  bool FaceBounds(const Face& face, Bounds* bounds) const;
  bool PointInFace(const Face& face, int x, int y) const;
  bool DepthAt(const Face& face, int x, int y, double* depth) const;
  bool MustDrawBefore(const Face& a, const Bounds& ba, const Face& b, const Bounds& bb) const;
  void Order();
  void OrderByAngle(const KcPath* path);
  void DrawFace(KcPath* path, const Face& face);

  bool m_shadingOn = false;
  bool m_aboutAxis = false;
  double m_axisX = 0;
  double m_axisY = 0;
  double m_light[3] = {0, 0, 0};
  double m_ambient = 0;
  double m_diffuse = 0;
  double m_specular = 0;
  int m_exponent = 1;
  HGLOBAL m_vertexBlock = nullptr;
  Vertex* m_vertices = nullptr;
  HGLOBAL m_faceBlock = nullptr;
  Face* m_faces = nullptr;
  HGLOBAL m_vertexIndexBlock = nullptr;
  int* m_vertexIndices = nullptr;
  HGLOBAL m_edgeIndexBlock = nullptr;
  short* m_edgeIndices = nullptr;
  int m_vertexCount = 0;
  int m_faceCount = 0;
  int m_vertexIndexCount = 0;
  int m_edgeIndexCount = 0;
  int m_vertexCapacity = 0;
  int m_faceCapacity = 0;
  int m_vertexIndexCapacity = 0;
  int m_edgeIndexCapacity = 0;
  TPtrList<KcCanvasPen> m_pens;
  TPtrList<KcCanvasBrush> m_brushes;
};
