/*
 * Builds boxes, wedges, ring wedges and cylinders out of flat polygons, puts the polygons in
 * drawing order and paints them through a KcPath, farthest first. All solids but the box go
 * through a SolidBuilder, which settles the winding and then calls AddVertices and AddFace, where
 * filled solids lose the faces turned away from the viewer. Vertices, faces and index runs pile up
 * in four global memory blocks until Reset. Points are projected with the path's transform as they
 * are added, so that transform must be set first. Render sorts the face records in place and draws
 * them, shaded when SetLighting has switched shading on.
 */
#include "plotsrv/draw/render_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/objects/brush_obj.h"
#include "platform/kernel/crt.h"
#include "platform/kernel/memory.h"
#include "plotsrv/draw/path.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The four blocks grow in multiples of these counts, so a run of small solids does not reallocate
// for each face.
constexpr int kVertexStep = 512;
constexpr int kFaceStep = 128;
constexpr int kVertexIndexStep = 512;
constexpr int kEdgeIndexStep = 256;
// MustDrawBefore stops after this many shared points or edge crossings, which bounds the work for
// faces with many corners.
constexpr int kMaxCommonPoints = 4;

// Steps of a sweep: F = ceil(sweep / (2 pi / segments)) + 1.
// A wedge's angles must be numbers: an arc of no steps has no first point.
bool FiniteArc(double start, double sweep) { return std::isfinite(start) && std::isfinite(sweep); }

// The result is at least 1 even for a sweep of 0, which matters because EqualAngles divides by it.
// With 36 segments a step is about 0.1745, so a sweep of 1 gives ceil(5.73) + 1 = 7 steps. The
// sign of the sweep is dropped here and comes back in EqualAngles; fewer than 3 segments count as
// 3.
int SweepSteps(double sweep, int segments) {
  const double step = kTwoPi / std::max(segments, 3);
  return static_cast<int>(std::ceil(std::fabs(sweep) / step)) + 1;
}

}  // namespace

// Gathers the vertices and faces of one solid in the element's cube. Each
// face names the direction that points out of the solid; when its vertices
// turn the wrong way about that direction they are reversed, so every face
// reaches the renderer wound clockwise as seen from outside. Outlined edges
// are named by their two vertices and found in the final order.
class KcRenderObject::SolidBuilder {
 public:
  struct FaceSpec {
    // Numbers local to this builder, as returned by Add; Commit shifts them to their place in the
    // renderer's vertex store.
    std::vector<int> vertices;
    // Pairs of local vertex numbers, in either direction. They count only while wholeOutline is
    // false.
    std::vector<std::pair<int, int>> outlined;
    bool wholeOutline;
    KcCanvasBrush* brush;
    // Neither unit length nor an exact normal is needed: Orient uses only the sign of a dot
    // product with it.
    double outward[3];
  };

  // Equal points are not merged: every call makes a new number, so the order of the Add calls
  // fixes the numbering.
  int Add(double x, double y, double z) {
    m_xyz.insert(m_xyz.end(), {x, y, z});
    return static_cast<int>(m_xyz.size() / 3) - 1;
  }
  // The reference points into m_faces, and the next call of Face may move that vector. Pass it to
  // Outline before adding another face. A face that never goes through Outline keeps its whole
  // outline.
  FaceSpec& Face(std::vector<int> vertices, KcCanvasBrush* brush, double ox, double oy,
                 double oz) {
    m_faces.push_back(FaceSpec{std::move(vertices), {}, true, brush, {ox, oy, oz}});
    return m_faces.back();
  }
  static void Outline(FaceSpec& face, std::vector<std::pair<int, int>> edges) {
    face.wholeOutline = false;
    face.outlined = std::move(edges);
  }

  // The screen point of a vertex of the solid.
  POINT Screen(const KcPath* path, int vertex) const {
    int x = 0;
    int y = 0;
    path->m_transform.Project(m_xyz[vertex * 3], m_xyz[vertex * 3 + 1], m_xyz[vertex * 3 + 2], &x,
                              &y, nullptr);
    return POINT{x, y};
  }

  // The arc points whose vertical edges show: the one farthest on screen
  // from the centre, and the farthest on the opposite side.
  std::vector<int> Silhouette(const KcPath* path, int centre, const std::vector<int>& arc) const {
    const POINT c = Screen(path, centre);
    int first = -1;
    // Starting below zero lets even a point that falls on the centre be chosen, so a non-empty arc
    // always yields at least one entry.
    double best = -1;
    std::vector<POINT> vectors;
    for (int index = 0; index < static_cast<int>(arc.size()); ++index) {
      const POINT p = Screen(path, arc[index]);
      vectors.push_back(POINT{p.x - c.x, p.y - c.y});
      const double d = std::hypot(vectors.back().x, vectors.back().y);
      if (d > best) {
        best = d;
        first = index;
      }
    }
    // The entries are positions within arc, not vertex numbers; SideBand compares them with its
    // own loop index. For offsets (10,0), (0,5) and (-8,0) from the centre the result is {0, 2}:
    // the second point has dot product 0 with the first and so is not on the opposite side. When
    // no point has a negative dot product, only one entry is returned.
    std::vector<int> result;
    if (first < 0) return result;
    result.push_back(first);
    int second = -1;
    best = -1;
    for (int index = 0; index < static_cast<int>(arc.size()); ++index) {
      const double dot = static_cast<double>(vectors[index].x) * vectors[first].x +
                         static_cast<double>(vectors[index].y) * vectors[first].y;
      const double d = std::hypot(vectors[index].x, vectors[index].y);
      if (dot < 0 && d > best) {
        best = d;
        second = index;
      }
    }
    if (second >= 0) result.push_back(second);
    return result;
  }

  // Copies the solid into the renderer's shared store. Vertices go in first because AddFace reads
  // their projected positions. A false return part way leaves whatever was already added in the
  // store.
  bool Commit(KcRenderObject* renderer, KcPath* path, KcCanvasPen* pen, bool fill) {
    // Taken before AddVertices raises the count: local vertex 0 of this solid becomes number base.
    const int base = renderer->GetVertexCount();
    if (!renderer->AddVertices(path, m_xyz.data(), static_cast<int>(m_xyz.size() / 3)))
      return false;
    for (FaceSpec& face : m_faces) {
      // Must come before the edges are looked up, since reversing the vertices changes the
      // position of each edge.
      Orient(face);
      std::vector<int> numbers;
      for (const int vertex : face.vertices) numbers.push_back(base + vertex);
      std::vector<int> edges;
      const int n = static_cast<int>(face.vertices.size());
      // Turns each named pair into the number k of the side that runs from corner k to corner k +
      // 1. In {4, 5, 9, 8} the pair {4, 5} is side 0; after a reversal to {8, 9, 5, 4} it is side
      // 2, found through the swapped comparison. A pair that is not a side of the face is passed
      // over.
      for (const auto& [from, to] : face.outlined) {
        for (int k = 0; k < n; ++k) {
          const int a = face.vertices[k];
          const int b = face.vertices[(k + 1) % n];
          if ((a == from && b == to) || (a == to && b == from)) {
            edges.push_back(k);
            break;
          }
        }
      }
      // The fill flag is passed twice, once to fill the face and once to cull it: a solid drawn
      // only in outline keeps its far faces too.
      if (!renderer->AddFace(path, numbers.data(), n, face.wholeOutline ? nullptr : edges.data(),
                             static_cast<int>(edges.size()), face.brush, pen, fill, fill))
        return false;
    }
    return true;
  }

 private:
  // Sums over all sides, so the result holds for concave polygons and does not hang on one corner.
  // The unit square (0,0), (0,1), (1,1), (1,0) runs clockwise seen from above and gives a z sum of
  // -2; with an outward direction of (0,0,1) the dot product is negative and the order stays. A
  // dot product of 0 also leaves the order alone.
  void Orient(FaceSpec& face) const {
    double normal[3] = {0, 0, 0};
    const size_t n = face.vertices.size();
    for (size_t k = 0; k < n; ++k) {
      const double* p = &m_xyz[face.vertices[k] * 3];
      const double* q = &m_xyz[face.vertices[(k + 1) % n] * 3];
      normal[0] += (p[1] - q[1]) * (p[2] + q[2]);
      normal[1] += (p[2] - q[2]) * (p[0] + q[0]);
      normal[2] += (p[0] - q[0]) * (p[1] + q[1]);
    }
    const double dot =
        normal[0] * face.outward[0] + normal[1] * face.outward[1] + normal[2] * face.outward[2];
    if (dot > 0) std::reverse(face.vertices.begin(), face.vertices.end());
  }

  // Flat triples: vertex i occupies entries 3i to 3i + 2.
  std::vector<double> m_xyz;
  std::vector<FaceSpec> m_faces;
};

// ------------------------------------------------------------- storage

KcRenderObject::KcRenderObject() = default;

// Each entry in the two lists stands for one AddRef made in AddFace and is matched by one Release
// here.
KcRenderObject::~KcRenderObject() {
  while (!m_pens.IsEmpty()) m_pens.RemoveHead()->Release();
  while (!m_brushes.IsEmpty()) m_brushes.RemoveHead()->Release();
  // Grow leaves each block locked once between calls, so one unlock comes before the free.
  for (HGLOBAL block : {m_vertexBlock, m_faceBlock, m_vertexIndexBlock, m_edgeIndexBlock}) {
    if (block == nullptr) continue;
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

// Only the counts go back to zero. The blocks keep their capacity for the next picture, and the
// references to pens and brushes stay until the destructor.
void KcRenderObject::Reset() {
  m_vertexCount = m_faceCount = m_vertexIndexCount = m_edgeIndexCount = 0;
}

// Makes room for needed elements, keeping the old ones. The array may move, so pointers and
// references into it from before the call are stale. No constructors run and the contents are
// moved as bytes, so T must be plain data.
template <class T>
bool KcRenderObject::Grow(HGLOBAL& block, T*& data, int& capacity, int needed, int step) {
  if (needed <= capacity) return true;
  // Rounds up to a whole number of steps: 513 vertices with a step of 512 give (513 + 511) / 512 *
  // 512 = 1024.
  const int rounded = (needed + step - 1) / step * step;
  const SIZE_T bytes = static_cast<SIZE_T>(rounded) * sizeof(T);
  if (block == nullptr) {
    HGLOBAL made = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (made == nullptr) return false;
    block = made;
  } else {
    // The block has to be unlocked so that GlobalReAlloc is free to move it.
    GlobalUnlock(block);
    HGLOBAL grown = GlobalReAlloc(block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown == nullptr) {
      // A failed GlobalReAlloc leaves the old block intact, so it is locked again and the elements
      // stored so far remain usable at the old capacity.
      data = static_cast<T*>(GlobalLock(block));
      return false;
    }
    block = grown;
  }
  data = static_cast<T*>(GlobalLock(block));
  if (data == nullptr) return false;
  capacity = rounded;
  return true;
}

// Shading is switched off before the parameters are checked, so a rejected call leaves the faces
// in their plain brush colours and not under the previous light. Nothing stored in the faces
// depends on the light, so this may be called before or after the solids are added, as long as it
// precedes Render.
bool KcRenderObject::SetLighting(KcPath*, const KcLightParams& params) {
  m_shadingOn = false;
  m_light[0] = m_light[1] = m_light[2] = 0;
  const double length = std::sqrt(params.x * params.x + params.y * params.y + params.z * params.z);
  if (length == 0) return false;
  // Written so that a NaN fails both comparisons and is rejected.
  const auto inUnit = [](double w) { return w >= 0 && w <= 1; };
  if (!inUnit(params.ambient) || !inUnit(params.diffuse) || !inUnit(params.specular)) return false;
  if (params.exponent < 1) return false;
  // A unit vector is stored so that its dot product with a face's unit normal is a cosine.
  m_light[0] = params.x / length;
  m_light[1] = params.y / length;
  m_light[2] = params.z / length;
  m_ambient = params.ambient;
  m_diffuse = params.diffuse;
  m_specular = params.specular;
  const double sum = m_ambient + m_diffuse + m_specular;
  // Scales the three shares down together, keeping their ratio: 0.5, 0.5 and 0.25 add up to 1.25
  // and become 0.4, 0.4 and 0.2. Shares that add up to less than 1 are left as they are.
  if (sum > 1) {
    m_ambient /= sum;
    m_diffuse /= sum;
    m_specular /= sum;
  }
  m_exponent = params.exponent;
  m_shadingOn = true;
  return true;
}

// Keeps both the given coordinates, which DrawFace sends to the path, and their projection, which
// culling, normals and the depth order use. The projection is not refreshed if the path's
// transform changes afterwards.
bool KcRenderObject::AddVertices(KcPath* path, const double* xyz, int count) {
  if (count <= 0) return true;
  if (!Grow(m_vertexBlock, m_vertices, m_vertexCapacity, m_vertexCount + count, kVertexStep))
    return false;
  for (int index = 0; index < count; ++index) {
    Vertex& v = m_vertices[m_vertexCount + index];
    v.x = xyz[index * 3];
    v.y = xyz[index * 3 + 1];
    v.z = xyz[index * 3 + 2];
    path->m_transform.Project(v.x, v.y, v.z, &v.px, &v.py, &v.depth);
  }
  m_vertexCount += count;
  return true;
}

// Stores one polygon given by numbers into the vertex store. True does not mean that a face was
// added: culled faces and those with unusable numbers are skipped quietly, and only a failure to
// get memory returns false. A null edges pointer asks for the whole outline.
bool KcRenderObject::AddFace(KcPath*, const int* vertices, int vertexCount, const int* edges,
                             int edgeCount, KcCanvasBrush* brush, KcCanvasPen* pen, bool fill,
                             bool cull) {
  // The face record holds its vertex count in an unsigned short, so a longer polygon is skipped.
  if (vertexCount < 0 || vertexCount > 0xFFFF) return true;
  const int edgesStored = edges == nullptr ? 0 : edgeCount;
  // All the room is secured before anything is written, and the counts rise only at the end. A
  // failure or an early return below therefore leaves the stored faces unchanged.
  if (!Grow(m_edgeIndexBlock, m_edgeIndices, m_edgeIndexCapacity, m_edgeIndexCount + edgesStored,
            kEdgeIndexStep) ||
      !Grow(m_vertexIndexBlock, m_vertexIndices, m_vertexIndexCapacity,
            m_vertexIndexCount + vertexCount, kVertexIndexStep) ||
      !Grow(m_faceBlock, m_faces, m_faceCapacity, m_faceCount + 1, kFaceStep))
    return false;
  Face face{};
  if (vertexCount >= 3) {
    const int last = vertices[vertexCount - 1];
    const int first = vertices[0];
    const int second = vertices[1];
    for (const int v : {last, first, second})
      if (v < 0 || v >= m_vertexCount) return true;
    const Vertex& f = m_vertices[first];
    const double ax = m_vertices[second].px - f.px, ay = m_vertices[second].py - f.py,
                 az = m_vertices[second].depth - f.depth;
    const double dx = m_vertices[last].px - f.px, dy = m_vertices[last].py - f.py,
                 dz = m_vertices[last].depth - f.depth;
    // Taken in projected space at the first vertex alone, from its neighbours on both sides.
    // Callers must therefore not start a face at a corner of more than half a turn, or its
    // direction would read the wrong way round; this is why Cap splits wide arcs.
    double n[3] = {ay * dz - az * dy, az * dx - ax * dz, ay * dx - ax * dy};
    // With the first vertex at (0,0), the second at (10,0) and the last at (0,10), n[2] is 0*0 -
    // 10*10 = -100 and the face is kept. The opposite order gives +100 and the face is dropped.
    if (cull && n[2] > 0) return true;
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The three points coincide or lie in one line on screen and in depth. A fixed normal along
    // the depth axis avoids a division by zero.
    if (length == 0) {
      n[0] = n[1] = 0;
      n[2] = 1;
    } else {
      for (double& c : n) c /= length;
    }
    for (int c = 0; c < 3; ++c) face.normal[c] = static_cast<float>(n[c]);
    face.flags |= FaceHasNormal;
  }
  // The faces hold bare pointers, so the list keeps the brush alive for them. Only the last entry
  // is compared: a run of faces with one brush takes a single reference, while brushes that
  // alternate are listed, and counted, once for each change.
  if (brush != nullptr && (m_brushes.IsEmpty() || m_brushes.GetTail() != brush)) {
    brush->AddRef();
    m_brushes.AddTail(brush);
  }
  if (pen != nullptr && (m_pens.IsEmpty() || m_pens.GetTail() != pen)) {
    pen->AddRef();
    m_pens.AddTail(pen);
  }
  face.brush = brush;
  face.pen = pen;
  if (fill) face.flags |= FaceFilled;
  if (edges == nullptr) face.flags |= FaceNoEdgeList;
  face.ordinal = m_faceCount;
  // A face refers to its vertex numbers and edges by where they start in the shared arrays. That
  // lets Order and OrderByAngle move the face records without touching the index runs.
  face.firstVertexIndex = m_vertexIndexCount;
  face.firstEdgeIndex = m_edgeIndexCount;
  face.vertexCount = static_cast<unsigned short>(vertexCount);
  face.edgeCount = static_cast<unsigned short>(edgesStored);
  std::memcpy(m_vertexIndices + m_vertexIndexCount, vertices, sizeof(int) * vertexCount);
  m_vertexIndexCount += vertexCount;
  for (int index = 0; index < edgesStored; ++index)
    m_edgeIndices[m_edgeIndexCount + index] = static_cast<short>(edges[index]);
  m_edgeIndexCount += edgesStored;
  m_faces[m_faceCount++] = face;
  return true;
}

// -------------------------------------------------------------- solids

bool KcRenderObject::AddBox(KcPath* path, double x1, double y1, double z1, double x2, double y2,
                            double z2, KcCanvasBrush* brush, KcCanvasPen* pen, bool fill) {
  // The corner table below assumes ascending coordinates. A box with one axis reversed would be
  // mirrored, and all its faces would wind the wrong way and be culled wrongly.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (z1 > z2) std::swap(z1, z2);
  const double xyz[24] = {x1, y1, z1, x2, y1, z1, x2, y2, z1, x1, y2, z1,
                          x1, y1, z2, x2, y1, z2, x2, y2, z2, x1, y2, z2};
  try {
    const int base = m_vertexCount;
    if (!AddVertices(path, xyz, 8)) return false;
    // Corners 0 to 3 go round the box at z1, and 4 to 7 lie above them at z2. The box bypasses
    // SolidBuilder, so nothing corrects these rows: each must run clockwise as seen from outside.
    // The last row, 5, 4, 7, 6, does so for the top face.
    static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {1, 5, 6, 2}, {2, 6, 7, 3},
                                         {3, 7, 4, 0}, {0, 4, 5, 1}, {5, 4, 7, 6}};
    for (const auto& corners : kFaces) {
      const int numbers[4] = {base + corners[0], base + corners[1], base + corners[2],
                              base + corners[3]};
      if (!AddFace(path, numbers, 4, nullptr, 0, brush, pen, fill, fill)) return false;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

namespace {

struct ArcPoint {
  double x, y;
};

// Points on the ellipse at the angles (angle 0 along +y, growing
// clockwise seen from above).
std::vector<ArcPoint> Arc(double cx, double cy, double rx, double ry,
                          const std::vector<double>& angles) {
  std::vector<ArcPoint> points;
  points.reserve(angles.size());
  for (const double t : angles) points.push_back({cx + rx * std::sin(t), cy + ry * std::cos(t)});
  return points;
}

// Returns steps + 1 angles, both ends included, so steps must be at least 1. Each angle is
// computed from the start and not from its neighbour, which keeps rounding errors from adding up.
std::vector<double> EqualAngles(double start, double sweep, int steps) {
  std::vector<double> angles;
  for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * i / steps);
  return angles;
}

// The direction out of a radial face at the angle, turned a quarter away
// from the slice (side -1 at its start, +1 at its end).
void RadialOutward(double angle, int side, double* out) {
  // For a slice starting at angle 0, which runs from +y towards +x, side -1 gives t = -pi/2 and
  // the direction (-1, 0): away from the slice.
  const double t = angle + side * kTwoPi / 4;
  out[0] = std::sin(t);
  out[1] = std::cos(t);
  out[2] = 0;
}

}  // namespace

namespace {

// Adds the side band between two rings of arc vertices: one quadrilateral
// per step, rims outlined, vertical edges outlined at the silhouette points
// and, for an open arc, at its ends.
template <class Builder>
void SideBand(Builder& solid, const std::vector<int>& upper, const std::vector<int>& lower,
              const std::vector<double>& angles, KcCanvasBrush* brush,
              const std::vector<int>& silhouette, bool open, bool inward, bool outlineRims,
              bool outlineVerticals) {
  const size_t n = upper.size();
  // An open arc of n points has n - 1 steps; a closed ring has one more, from the last point back
  // to the first. Entry i of upper, lower and angles must belong to the same angle.
  const size_t quads = open ? n - 1 : n;
  const auto vertical = [&](size_t index) {
    if (!outlineVerticals) return false;
    if (open && (index == 0 || index + 1 == n)) return true;
    return std::find(silhouette.begin(), silhouette.end(), static_cast<int>(index)) !=
           silhouette.end();
  };
  for (size_t i = 0; i < quads; ++i) {
    const size_t j = (i + 1) % n;
    // A closed ring cannot average its last and first angles. With four points the last
    // quadrilateral lies between 3pi/2 and 0: the average, 3pi/4, points to the opposite side,
    // while adding half a step gives 7pi/4. This relies on a closed ring being evenly divided.
    const double mid = open ? (angles[i] + angles[j]) / 2
                            : angles[i] + kTwoPi / static_cast<double>(n) / 2;
    // The inner wall of a ring faces the axis, so its outward direction is turned round.
    const double sign = inward ? -1 : 1;
    auto& face = solid.Face({upper[i], upper[j], lower[j], lower[i]}, brush,
                            sign * std::sin(mid), sign * std::cos(mid), 0);
    std::vector<std::pair<int, int>> edges;
    if (outlineRims) {
      edges.push_back({upper[i], upper[j]});
      edges.push_back({lower[i], lower[j]});
    }
    // Both quadrilaterals beside a chosen vertical edge name it, so it is still drawn when one of
    // them is culled.
    if (vertical(i)) edges.push_back({upper[i], lower[i]});
    if (vertical(j)) edges.push_back({upper[j], lower[j]});
    Builder::Outline(face, std::move(edges));
  }
}

// Adds a cap (a centre and an arc, or a closed ring) facing up or down; an
// open arc of more than half the segments is split in two at its middle,
// the shared inner edge left out.
template <class Builder>
void Cap(Builder& solid, int centre, const std::vector<int>& arc, bool open, int steps,
         int segments, KcCanvasBrush* brush, double dz) {
  if (!open) {
    solid.Face(arc, brush, 0, 0, dz);
    return;
  }
  // A single polygon would begin at the centre, and past half a turn that corner is reflex, which
  // AddFace would misread as a face turned away. A sweep of 4 with 36 segments gives 24 steps,
  // more than 18, so its 25 arc points are divided at index 12: each half gets the centre and 13
  // points, with point 12 in both.
  if (steps > segments / 2) {
    const size_t middle = arc.size() / 2;
    std::vector<int> first = {centre};
    first.insert(first.end(), arc.begin(), arc.begin() + static_cast<long>(middle) + 1);
    std::vector<int> second = {centre};
    second.insert(second.end(), arc.begin() + static_cast<long>(middle), arc.end());
    for (std::vector<int>* part : {&first, &second}) {
      std::vector<std::pair<int, int>> edges;
      for (size_t k = 0; k + 1 < part->size(); ++k) edges.push_back({(*part)[k], (*part)[k + 1]});
      edges.push_back({part->back(), centre});
      // The edge from the centre to the middle point is shared: left out.
      edges.erase(std::remove_if(edges.begin(), edges.end(),
                                 [&](const auto& e) {
                                   const int m = arc[middle];
                                   return (e.first == centre && e.second == m) ||
                                          (e.first == m && e.second == centre);
                                 }),
                  edges.end());
      auto& face = solid.Face(*part, brush, 0, 0, dz);
      Builder::Outline(face, std::move(edges));
    }
    return;
  }
  std::vector<int> all = {centre};
  all.insert(all.end(), arc.begin(), arc.end());
  solid.Face(all, brush, 0, 0, dz);
}

}  // namespace

// The points at the top and the bottom are added in the same order, so equal positions in topArc
// and bottomArc lie on one vertical line. Both caps take the top brush; the curved and the radial
// faces take the side brush.
bool KcRenderObject::AddWedge(KcPath* path, double cx, double cy, double z, double rx, double ry,
                              double height, double start, double sweep, KcCanvasBrush* top,
                              KcCanvasBrush* side, KcCanvasPen* pen, bool fill, int segments) {
  if (!FiniteArc(start, sweep)) return false;
  try {
    SolidBuilder solid;
    const int steps = SweepSteps(sweep, segments);
    const std::vector<double> angles = EqualAngles(start, sweep, steps);
    const std::vector<ArcPoint> arc = Arc(cx, cy, rx, ry, angles);
    const int topCentre = solid.Add(cx, cy, z + height);
    std::vector<int> topArc;
    for (const ArcPoint& p : arc) topArc.push_back(solid.Add(p.x, p.y, z + height));
    const int bottomCentre = solid.Add(cx, cy, z);
    std::vector<int> bottomArc;
    for (const ArcPoint& p : arc) bottomArc.push_back(solid.Add(p.x, p.y, z));
    // A flat slice has no side faces, only the two caps in the same place, wound in opposite
    // directions; when it is filled, culling keeps the one that faces the viewer.
    if (height != 0) {
      double out[3];
      RadialOutward(start, -1, out);
      solid.Face({bottomCentre, bottomArc.front(), topArc.front(), topCentre}, side, out[0],
                 out[1], out[2]);
      RadialOutward(start + sweep, 1, out);
      solid.Face({bottomArc.back(), bottomCentre, topCentre, topArc.back()}, side, out[0], out[1],
                 out[2]);
      SideBand(solid, topArc, bottomArc, angles, side, solid.Silhouette(path, topCentre, topArc),
               true, false, true, true);
    }
    Cap(solid, topCentre, topArc, true, steps, segments, top, 1);
    Cap(solid, bottomCentre, bottomArc, true, steps, segments, top, -1);
    return solid.Commit(this, path, pen, fill);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Builds a slice with a hole: two radial faces, an outer and an inner wall, and a ring-shaped face
// above and below. Without an inner radius on either axis it falls back to AddWedge. When it would
// neither be filled nor stroked, it adds nothing and reports success.
bool KcRenderObject::AddRingWedge(KcPath* path, double cx, double cy, double z, double innerRx,
                                  double innerRy, double outerRx, double outerRy, double height,
                                  double start, double sweep, KcCanvasBrush* top,
                                  KcCanvasBrush* side, KcCanvasPen* pen, bool fill,
                                  int segments) {
  if (!FiniteArc(start, sweep)) return false;
  if (!fill && (pen == nullptr || pen->GetPenStyle() == PS_NULL)) return true;
  if (innerRx <= 0 && innerRy <= 0)
    return AddWedge(path, cx, cy, z, outerRx, outerRy, height, start, sweep, top, side, pen, fill,
                    segments);
  try {
    const double segmentAngle = kTwoPi / std::max(segments, 3);
    // The arc begins and ends with a short step of a tenth of a segment, with even steps between.
    // For 36 segments and a sweep of 1 the short step is about 0.01745; the remaining 0.965 is cut
    // into ceil(5.53) = 6 steps, giving 9 angles in all. A narrow sweep such as 0.03 uses 0.003
    // instead, so that something remains between the two ends.
    double endStep = segmentAngle / 10;
    if (sweep <= 2 * endStep) endStep = sweep / 10;
    std::vector<double> angles = {start};
    const double inner = sweep - 2 * endStep;
    const int middle = std::max(1, static_cast<int>(std::ceil(inner / segmentAngle)));
    for (int i = 0; i <= middle; ++i) angles.push_back(start + endStep + inner * i / middle);
    angles.push_back(start + sweep);
    const std::vector<ArcPoint> outer = Arc(cx, cy, outerRx, outerRy, angles);
    const std::vector<ArcPoint> innerArc = Arc(cx, cy, innerRx, innerRy, angles);
    SolidBuilder solid;
    std::vector<int> outerTop, outerBottom, innerTop, innerBottom;
    for (const ArcPoint& p : outer) outerTop.push_back(solid.Add(p.x, p.y, z + height));
    for (const ArcPoint& p : outer) outerBottom.push_back(solid.Add(p.x, p.y, z));
    for (const ArcPoint& p : innerArc) innerTop.push_back(solid.Add(p.x, p.y, z + height));
    for (const ArcPoint& p : innerArc) innerBottom.push_back(solid.Add(p.x, p.y, z));
    // Belongs to no face: it only gives Silhouette a centre to measure from.
    const int centre = solid.Add(cx, cy, z + height);
    double out[3];
    RadialOutward(start, -1, out);
    solid.Face({outerBottom.front(), outerTop.front(), innerTop.front(), innerBottom.front()}, side,
               out[0], out[1], out[2]);
    RadialOutward(start + sweep, 1, out);
    solid.Face({outerBottom.back(), outerTop.back(), innerTop.back(), innerBottom.back()}, side,
               out[0], out[1], out[2]);
    SideBand(solid, outerTop, outerBottom, angles, side, solid.Silhouette(path, centre, outerTop),
             true, false, true, true);
    SideBand(solid, innerTop, innerBottom, angles, side, solid.Silhouette(path, centre, innerTop),
             true, true, true, true);
    // Goes out along the outer arc and back along the inner one, making a single closed polygon.
    // Its first corner lies between an arc and a radial edge, so it stays convex at any width of
    // slice and needs no split like that in Cap.
    std::vector<int> topRing = outerTop;
    topRing.insert(topRing.end(), innerTop.rbegin(), innerTop.rend());
    solid.Face(topRing, top, 0, 0, 1);
    std::vector<int> bottomRing = outerBottom;
    bottomRing.insert(bottomRing.end(), innerBottom.rbegin(), innerBottom.rend());
    solid.Face(bottomRing, top, 0, 0, -1);
    return solid.Commit(this, path, pen, fill);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Builds a slice whose top face is shrunk and joined by sloping bands to a rim lowered by drop;
// below the rim it is an ordinary wedge. The bottom edge is not bevelled. Without a positive
// height there is nothing to slope, and AddWedge takes over.
bool KcRenderObject::AddBevelledWedge(KcPath* path, double cx, double cy, double z, double rx,
                                      double ry, double height, double start, double sweep,
                                      bool radialBevel, KcCanvasBrush* top, KcCanvasBrush* side,
                                      KcCanvasPen* pen, bool fill, int segments) {
  if (!FiniteArc(start, sweep)) return false;
  if (height <= 0)
    return AddWedge(path, cx, cy, z, rx, ry, height, start, sweep, top, side, pen, fill, segments);
  try {
    constexpr double kInset = 0.07;
    // The bevel takes at most a quarter of the height. With rx = 100 the limit is a height of 28,
    // where both formulas give 7; a slice 20 high gets a drop of 5.
    const double drop = height <= 4 * kInset * rx ? height / 4 : kInset * rx;
    double topStart = start;
    double topSweep = sweep;
    double apexX = cx;
    double apexY = cy;
    const double half = std::sin(sweep / 2);
    const double a = std::atan2(kInset / (1 - kInset), 1.0);
    // The radial sides are moved in only if the slice is wide enough. At a sweep of 0.1, half is
    // about 0.05 and 0.07 / 0.05 = 1.4 exceeds 0.93: the apex would land beyond the top arc. Such
    // a slice keeps its apex above the centre and its full sweep, and only its curved edge is
    // moved in.
    if (radialBevel && half > 0 && kInset / half < 1 - kInset && sweep - 2 * a > 0) {
      topStart = start + a;
      topSweep = sweep - 2 * a;
      // Moving the apex along the bisector by inset / sin(sweep / 2) puts it at the distance inset
      // from both radial sides, measured on a circle. At half a turn the divisor is 1 and the
      // shift is just 0.07 of the radius; narrower slices need a longer one.
      const double bisector = start + sweep / 2;
      apexX = cx + kInset * rx / half * std::sin(bisector);
      apexY = cy + kInset * ry / half * std::cos(bisector);
    }
    const int steps = SweepSteps(sweep, segments);
    const std::vector<double> angles = EqualAngles(start, sweep, steps);
    // Uses the same number of steps as the rim although the sweep may be smaller, so that point i
    // of the top arc pairs with point i of the rim in the bands.
    const std::vector<double> topAngles = EqualAngles(topStart, topSweep, steps);
    const std::vector<ArcPoint> rim = Arc(cx, cy, rx, ry, angles);
    const std::vector<ArcPoint> inset =
        Arc(cx, cy, rx * (1 - kInset), ry * (1 - kInset), topAngles);
    SolidBuilder solid;
    const int apex = solid.Add(apexX, apexY, z + height);
    std::vector<int> topArc, rimArc, bottomArc;
    for (const ArcPoint& p : inset) topArc.push_back(solid.Add(p.x, p.y, z + height));
    const int rimCentre = solid.Add(cx, cy, z + height - drop);
    for (const ArcPoint& p : rim) rimArc.push_back(solid.Add(p.x, p.y, z + height - drop));
    const int bottomCentre = solid.Add(cx, cy, z);
    for (const ArcPoint& p : rim) bottomArc.push_back(solid.Add(p.x, p.y, z));
    // The chamfer: the radial bands and the arc band from the top face down
    // to the lowered rim.
    double out[3];
    RadialOutward(start, -1, out);
    // The 1 added to the vertical part makes the direction lean upwards like the band itself.
    auto& startBand = solid.Face({apex, topArc.front(), rimArc.front(), rimCentre}, side, out[0],
                                 out[1], out[2] + 1);
    SolidBuilder::Outline(startBand, {{apex, topArc.front()}, {rimCentre, rimArc.front()}});
    RadialOutward(start + sweep, 1, out);
    auto& endBand = solid.Face({topArc.back(), apex, rimCentre, rimArc.back()}, side, out[0],
                               out[1], out[2] + 1);
    SolidBuilder::Outline(endBand, {{apex, topArc.back()}, {rimCentre, rimArc.back()}});
    for (size_t i = 0; i + 1 < topArc.size(); ++i) {
      const double mid = (angles[i] + angles[i + 1]) / 2;
      auto& band = solid.Face({topArc[i], topArc[i + 1], rimArc[i + 1], rimArc[i]}, side,
                              std::sin(mid), std::cos(mid), 1);
      SolidBuilder::Outline(band, {{topArc[i], topArc[i + 1]}, {rimArc[i], rimArc[i + 1]}});
    }
    RadialOutward(start, -1, out);
    solid.Face({bottomCentre, bottomArc.front(), rimArc.front(), rimCentre}, side, out[0], out[1],
               out[2]);
    RadialOutward(start + sweep, 1, out);
    solid.Face({bottomArc.back(), bottomCentre, rimCentre, rimArc.back()}, side, out[0], out[1],
               out[2]);
    SideBand(solid, rimArc, bottomArc, angles, side, solid.Silhouette(path, rimCentre, rimArc),
             true, false, true, true);
    Cap(solid, apex, topArc, true, steps, segments, top, 1);
    Cap(solid, bottomCentre, bottomArc, true, steps, segments, top, -1);
    return solid.Commit(this, path, pen, fill);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The ring has no repeated closing point: SideBand joins the last vertex to the first. Both end
// faces are single polygons without a centre and share the top brush.
bool KcRenderObject::AddCylinder(KcPath* path, double cx, double cy, double z, double rx,
                                 double ry, double height, KcCanvasBrush* top,
                                 KcCanvasBrush* side, KcCanvasPen* pen, bool fill, int segments) {
  try {
    const int n = std::max(segments, 3);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) angles.push_back(kTwoPi * i / n);
    const std::vector<ArcPoint> ring = Arc(cx, cy, rx, ry, angles);
    SolidBuilder solid;
    std::vector<int> upper, lower;
    for (const ArcPoint& p : ring) upper.push_back(solid.Add(p.x, p.y, z + height));
    for (const ArcPoint& p : ring) lower.push_back(solid.Add(p.x, p.y, z));
    const int centre = solid.Add(cx, cy, z + height);
    SideBand(solid, upper, lower, angles, side, solid.Silhouette(path, centre, upper), false,
             false, true, true);
    solid.Face(upper, top, 0, 0, 1);
    solid.Face(lower, top, 0, 0, -1);
    return solid.Commit(this, path, pen, fill);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Bevels both ends, unlike AddBevelledWedge: a smaller top and bottom face, two sloping bands and
// a straight side between them. A height of zero or less falls back to AddCylinder.
bool KcRenderObject::AddBevelledCylinder(KcPath* path, double cx, double cy, double z, double rx,
                                         double ry, double height, KcCanvasBrush* top,
                                         KcCanvasBrush* side, KcCanvasPen* pen, bool fill,
                                         int segments) {
  if (height <= 0)
    return AddCylinder(path, cx, cy, z, rx, ry, height, top, side, pen, fill, segments);
  try {
    constexpr double kInset = 0.1;
    // Each bevel takes at most a quarter of the height, so at least half is left for the straight
    // side. With rx = 50, a cylinder 20 high has bevels of 5, and one 10 high has bevels of 2.5.
    const double drop = height <= 4 * kInset * rx ? height / 4 : kInset * rx;
    const int n = std::max(segments, 3);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) angles.push_back(kTwoPi * i / n);
    const std::vector<ArcPoint> full = Arc(cx, cy, rx, ry, angles);
    const std::vector<ArcPoint> inset = Arc(cx, cy, rx * (1 - kInset), ry * (1 - kInset), angles);
    SolidBuilder solid;
    std::vector<int> topInset, upper, lower, bottomInset;
    for (const ArcPoint& p : inset) topInset.push_back(solid.Add(p.x, p.y, z + height));
    for (const ArcPoint& p : full) upper.push_back(solid.Add(p.x, p.y, z + height - drop));
    for (const ArcPoint& p : full) lower.push_back(solid.Add(p.x, p.y, z + drop));
    for (const ArcPoint& p : inset) bottomInset.push_back(solid.Add(p.x, p.y, z));
    const int centre = solid.Add(cx, cy, z + height - drop);
    SideBand(solid, upper, lower, angles, side, solid.Silhouette(path, centre, upper), false,
             false, false, true);
    // The chamfer bands lean out of the side: up for the top one, down for
    // the bottom one.
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      // Half a step past the start of the band, not the average of both angles, since the last
      // band wraps round to angle 0.
      const double mid = angles[i] + kTwoPi / n / 2;
      auto& upperBand = solid.Face({topInset[i], topInset[j], upper[j], upper[i]}, side,
                                   std::sin(mid), std::cos(mid), 1);
      SolidBuilder::Outline(upperBand, {{topInset[i], topInset[j]}, {upper[i], upper[j]}});
      auto& lowerBand = solid.Face({lower[i], lower[j], bottomInset[j], bottomInset[i]}, side,
                                   std::sin(mid), std::cos(mid), -1);
      SolidBuilder::Outline(lowerBand, {{lower[i], lower[j]}, {bottomInset[i], bottomInset[j]}});
    }
    solid.Face(topInset, top, 0, 0, 1);
    solid.Face(bottomInset, top, 0, 0, -1);
    return solid.Commit(this, path, pen, fill);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// ------------------------------------------------------------ rendering

bool KcRenderObject::FaceBounds(const Face& face, Bounds* bounds) const {
  // The box is taken over projected positions and depths, not over the solid's own coordinates.
  // The return value is false for a face with no vertices or with a vertex number outside the
  // store.
  bounds->valid = false;
  if (face.vertexCount == 0) return false;
  const int* numbers = FaceVertices(face);
  for (int k = 0; k < face.vertexCount; ++k) {
    if (numbers[k] < 0 || numbers[k] >= m_vertexCount) return false;
    const Vertex& v = m_vertices[numbers[k]];
    if (k == 0) {
      *bounds = Bounds{v.px, v.py, v.depth, v.px, v.py, v.depth, true};
      continue;
    }
    bounds->minX = std::min(bounds->minX, v.px);
    bounds->minY = std::min(bounds->minY, v.py);
    bounds->minDepth = std::min(bounds->minDepth, v.depth);
    bounds->maxX = std::max(bounds->maxX, v.px);
    bounds->maxY = std::max(bounds->maxY, v.py);
    bounds->maxDepth = std::max(bounds->maxDepth, v.depth);
  }
  return true;
}

// Counts how many sides a ray from the point crosses; an odd number means inside. For (5,5) in a
// square from 0 to 10 the ray towards greater y crosses only the side at y = 10, so the count is
// 1.
bool KcRenderObject::PointInFace(const Face& face, int x, int y) const {
  const int* numbers = FaceVertices(face);
  const int n = face.vertexCount;
  bool sharesX = false;
  bool sharesY = false;
  for (int k = 0; k < n; ++k) {
    sharesX |= m_vertices[numbers[k]].px == x;
    sharesY |= m_vertices[numbers[k]].py == y;
  }
  // The ray must not pass through a corner, where the strict comparisons below would miss both
  // sides. It runs along y unless a corner shares x, and then along x. When both are shared the
  // point is reported as outside, which also covers a corner common to two neighbouring faces.
  if (sharesX && sharesY) return false;
  const bool alongY = !sharesX;
  int crossings = 0;
  for (int k = 0; k < n; ++k) {
    const Vertex& a = m_vertices[numbers[k]];
    const Vertex& b = m_vertices[numbers[(k + 1) % n]];
    if (alongY) {
      // The ray runs towards greater y from (x, y).
      if (!((a.px < x && x < b.px) || (b.px < x && x < a.px))) continue;
      // The strict test above guarantees that the two ends differ in x, so the divisor is not
      // zero.
      const int cy = a.py + MulDiv(b.py - a.py, x - a.px, b.px - a.px);
      if (cy > y) ++crossings;
    } else {
      if (!((a.py < y && y < b.py) || (b.py < y && y < a.py))) continue;
      const int cx = a.px + MulDiv(b.px - a.px, y - a.py, b.py - a.py);
      if (cx > x) ++crossings;
    }
  }
  return (crossings & 1) != 0;
}

// Finds the depth of the face at a screen point by solving for u and v in the patch spanned by its
// first three corners and its last one; in a triangle the third and the last are the same.
// Position and depth use the same u and v, so where depth changes linearly across the screen every
// solution gives the same answer. Returns false for fewer than three corners or when there is no
// solution.
bool KcRenderObject::DepthAt(const Face& face, int x, int y, double* depth) const {
  if (face.vertexCount <= 2) return false;
  const int* numbers = FaceVertices(face);
  const Vertex& a = m_vertices[numbers[0]];
  const Vertex& b = m_vertices[numbers[1]];
  const Vertex& c = m_vertices[numbers[2]];
  const Vertex& d = m_vertices[numbers[face.vertexCount - 1]];
  // P(u, v) = a + u (b - a) + v (d - a) + u v (a - b + c - d), inverted.
  const double ex = b.px - a.px, ey = b.py - a.py;
  const double fx = d.px - a.px, fy = d.py - a.py;
  const double gx = a.px - b.px + c.px - d.px, gy = a.py - b.py + c.py - d.py;
  const double hx = x - a.px, hy = y - a.py;
  const auto cross = [](double px, double py, double qx, double qy) { return px * qy - py * qx; };
  // Eliminating u leaves k2 v^2 + k1 v + k0 = 0. For corners (0,0), (10,0), (10,10), (0,10) and
  // the point (5,2), k2 is 0, k1 is 100 and k0 is -20, so v is 0.2 and u becomes 5 / 10 = 0.5. A
  // parallelogram always has k2 = 0 and takes the linear branch.
  const double k2 = cross(gx, gy, fx, fy);
  const double k1 = cross(ex, ey, fx, fy) + cross(hx, hy, gx, gy);
  const double k0 = cross(hx, hy, ex, ey);
  double v = 0;
  if (std::fabs(k2) < 1e-9) {
    if (std::fabs(k1) < 1e-9) return false;
    v = -k0 / k1;
  } else {
    const double w = k1 * k1 - 4 * k0 * k2;
    if (w < 0) return false;
    const double root = std::sqrt(w);
    const double v1 = (-k1 - root) / (2 * k2);
    const double v2 = (-k1 + root) / (2 * k2);
    // Prefers a root inside the patch; the other one is taken without that test, so v may lie
    // outside 0 to 1.
    v = (v1 >= 0 && v1 <= 1) ? v1 : v2;
  }
  const double denomX = ex + gx * v;
  const double denomY = ey + gy * v;
  double u = 0;
  // Divides by the larger of the two components, which is the more exact choice and avoids a zero
  // that only one of them has.
  if (std::fabs(denomX) >= std::fabs(denomY)) {
    if (std::fabs(denomX) < 1e-9) return false;
    u = (hx - fx * v) / denomX;
  } else {
    u = (hy - fy * v) / denomY;
  }
  *depth = a.depth + u * (b.depth - a.depth) + v * (d.depth - a.depth) +
           u * v * (a.depth - b.depth + c.depth - d.depth);
  return true;
}

// Works out both boxes afresh; Order calls the other overload with boxes it has already computed.
bool KcRenderObject::MustDrawBefore(const Face& a, const Face& b) const {
  Bounds ba;
  Bounds bb;
  if (!FaceBounds(a, &ba) || !FaceBounds(b, &bb)) return false;
  return MustDrawBefore(a, ba, b, bb);
}

// Tells whether a lies behind b where the two overlap on screen; a greater depth is nearer to the
// viewer. The cheap box tests come first, then corners of one face inside the other, then
// crossings of the outlines. False means either that b is behind or that neither order is
// required.
bool KcRenderObject::MustDrawBefore(const Face& a, const Bounds& ba, const Face& b,
                                    const Bounds& bb) const {
  // Boxes that merely touch count as separate, so neighbours sharing a straight edge on screen put
  // no demand on each other.
  if (ba.minX >= bb.maxX || ba.minY >= bb.maxY || ba.maxX <= bb.minX || ba.maxY <= bb.minY)
    return false;
  // Equal depths at the border count only if a reaches farther back. Two flat faces at the same
  // depth satisfy neither this test nor its counterpart's, and the next line returns false.
  if (ba.maxDepth < bb.minDepth || (ba.maxDepth == bb.minDepth && ba.minDepth < bb.minDepth))
    return true;
  if (ba.minDepth >= bb.maxDepth) return false;
  // Common screen points: a's corners inside b, else b's inside a.
  struct Common {
    double depthA, depthB;
  };
  std::vector<Common> common;
  // Records, for each corner of inner that falls within outer, the depth of both faces at that
  // spot, always in the order a, b whichever face is the inner one.
  const auto collect = [&](const Face& inner, const Face& outer, bool innerIsA) {
    const int* numbers = FaceVertices(inner);
    for (int k = 0; k < inner.vertexCount && common.size() < kMaxCommonPoints; ++k) {
      const Vertex& v = m_vertices[numbers[k]];
      if (!PointInFace(outer, v.px, v.py)) continue;
      double depth = 0;
      if (!DepthAt(outer, v.px, v.py, &depth)) continue;
      common.push_back(innerIsA ? Common{static_cast<double>(v.depth), depth}
                                : Common{depth, static_cast<double>(v.depth)});
    }
  };
  collect(a, b, true);
  if (common.empty()) collect(b, a, false);
  if (!common.empty()) {
    // The first point with differing depths decides, starting from the one found last; equal
    // depths, where the faces touch, are passed over.
    for (auto it = common.rbegin(); it != common.rend(); ++it) {
      if (it->depthA < it->depthB) return true;
      if (it->depthA > it->depthB) return false;
    }
    return false;
  }
  // Edge crossings of the two outlines.
  double sum = 0;
  int crossings = 0;
  const int* na = FaceVertices(a);
  const int* nb = FaceVertices(b);
  for (int i = 0; i < a.vertexCount && crossings < kMaxCommonPoints; ++i) {
    const Vertex& p1 = m_vertices[na[i]];
    const Vertex& p2 = m_vertices[na[(i + 1) % a.vertexCount]];
    for (int j = 0; j < b.vertexCount && crossings < kMaxCommonPoints; ++j) {
      const Vertex& q1 = m_vertices[nb[j]];
      const Vertex& q2 = m_vertices[nb[(j + 1) % b.vertexCount]];
      const auto same = [](const Vertex& s, const Vertex& t) { return s.px == t.px && s.py == t.py; };
      // Sides that meet in a corner on screen would count as crossing there, though that says
      // nothing about which face is in front.
      if (same(p1, q1) || same(p1, q2) || same(p2, q1) || same(p2, q2)) continue;
      const double rx = p2.px - p1.px, ry = p2.py - p1.py;
      const double sx = q2.px - q1.px, sy = q2.py - q1.py;
      const double denom = rx * sy - ry * sx;
      if (denom == 0) continue;
      // Solves p1 + t (p2 - p1) = q1 + u (q2 - q1). Both t and u must lie within 0 to 1 for the
      // sides themselves, not just their lines, to meet.
      const double t = ((q1.px - p1.px) * sy - (q1.py - p1.py) * sx) / denom;
      const double u = ((q1.px - p1.px) * ry - (q1.py - p1.py) * rx) / denom;
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      const double depthA = p1.depth + t * (p2.depth - p1.depth);
      const double depthB = q1.depth + u * (q2.depth - q1.depth);
      sum += depthA - depthB;
      ++crossings;
    }
  }
  // Depth differences are added up over the crossings, so a larger gap outweighs small contrary
  // ones. Without a crossing there is no demand.
  return crossings > 0 && sum < 0;
}

// Arranges m_faces nearest first, as Render goes through them from the end. A sort by greatest
// depth gives a first order; the second loop then mends the pairs for which that simple key is
// wrong.
void KcRenderObject::Order() {
  const int n = m_faceCount;
  std::vector<Bounds> bounds(static_cast<size_t>(n));
  std::vector<int> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    FaceBounds(m_faces[i], &bounds[i]);
    keys[i] = bounds[i].valid ? bounds[i].maxDepth : 0;
  }
  // Shell sort by the greatest depth, nearest first; unreadable faces stay.
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      for (int j = i - gap; j >= 0; j -= gap) {
        // Equal keys do not move. Faces, boxes and keys are swapped together so that the same
        // index refers to one face in all three.
        if (!bounds[j].valid || !bounds[j + gap].valid || keys[j] >= keys[j + gap]) break;
        std::swap(m_faces[j], m_faces[j + gap]);
        std::swap(bounds[j], bounds[j + gap]);
        std::swap(keys[j], keys[j + gap]);
      }
    }
  }
  for (int i = 0; i < n; ++i) m_faces[i].flags &= static_cast<unsigned short>(~FaceMarked);
  // Settles one position at a time. A face k behind j in the array is drawn earlier than j; if j
  // has to be drawn before k, then k is moved in front of j and the position is examined again
  // with its new face. From A, B, C, where A must come before C, the result is C, A, B, drawn as
  // B, A, C.
  for (int j = 0; j < n;) {
    int found = -1;
    if (bounds[j].valid) {
      for (int k = j + 1; k < n; ++k) {
        if (!bounds[k].valid) continue;
        if (MustDrawBefore(m_faces[j], bounds[j], m_faces[k], bounds[k])) {
          found = k;
          break;
        }
      }
    }
    if (found >= 0 && !(m_faces[found].flags & FaceMarked)) {
      // The mark shows that a face has already given up this position and may not be brought back
      // to it. Without it, three faces that overlap in a circle would replace one another for
      // ever.
      m_faces[j].flags |= FaceMarked;
      // Shifts the faces between j and found back by one, keeping their relative order. The boxes
      // follow in the same way; the keys are no longer read after the sort and stay as they are.
      std::rotate(m_faces + j, m_faces + found, m_faces + found + 1);
      std::rotate(bounds.begin() + j, bounds.begin() + found, bounds.begin() + found + 1);
      continue;
    }
    for (int k = j + 1; k < n; ++k) m_faces[k].flags &= static_cast<unsigned short>(~FaceMarked);
    ++j;
  }
}

// Orders faces by their angle round the vertical line through m_axisX and m_axisY instead of
// comparing them in pairs. That takes no account of distance from the axis, so it suits solids
// arranged round that line.
void KcRenderObject::OrderByAngle(const KcPath* path) {
  const KcViewTransform& t = path->m_transform;
  // The eye in the solids' coordinates: the point (perspective) or the
  // direction (none) that the transform takes onto the depth axis.
  const double a[3][3] = {{static_cast<double>(t.m00), static_cast<double>(t.m10), static_cast<double>(t.m20)},
                          {static_cast<double>(t.m01), static_cast<double>(t.m11), static_cast<double>(t.m21)},
                          {static_cast<double>(t.m02), static_cast<double>(t.m12), static_cast<double>(t.m22)}};
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  double eyeX = 0;
  double eyeY = 0;
  if (det != 0) {
    // The third column of the inverse: what maps onto (0, 0, 1).
    eyeX = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    eyeY = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    if (t.perspective != 0) {
      // With perspective the eye is a point and must be measured from the axis; without it only a
      // direction is known, which needs no shift.
      eyeX = eyeX * t.perspective - m_axisX;
      eyeY = eyeY * t.perspective - m_axisY;
    }
  }
  // Angles run clockwise from +y seen from above, as the wedges' do.
  const double away = std::atan2(-eyeX, -eyeY);
  const int n = m_faceCount;
  std::vector<std::pair<double, int>> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const Face& face = m_faces[i];
    const int* numbers = FaceVertices(face);
    double normal[3] = {0, 0, 0};
    double cx = 0;
    double cy = 0;
    int counted = 0;
    for (int k = 0; k < face.vertexCount; ++k) {
      const int p = numbers[k];
      const int q = numbers[(k + 1) % face.vertexCount];
      if (p < 0 || p >= m_vertexCount || q < 0 || q >= m_vertexCount) continue;
      const Vertex& u = m_vertices[p];
      const Vertex& v = m_vertices[q];
      normal[0] += (u.y - v.y) * (u.z + v.z);
      normal[1] += (u.z - v.z) * (u.x + v.x);
      normal[2] += (u.x - v.x) * (u.y + v.y);
      cx += u.x;
      cy += u.y;
      ++counted;
    }
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A face within a small tolerance of horizontal counts as a cap; the sloping bands of a bevel
    // do not.
    const bool cap = length > 0 && std::fabs(normal[2]) >= 0.999 * length;
    // Larger than any angular distance, which is at most pi. Caps therefore sort to the front of
    // the array and are drawn last, over the sides.
    double key = 4 * kTwoPi;
    if (!cap && counted > 0) {
      const double angle = std::atan2(cx / counted - m_axisX, cy / counted - m_axisY);
      // The remainder takes the shorter way round the circle: for an angle of 3 and an away
      // direction of -3 the difference of 6 becomes about -0.283, and the key 0.283. The key grows
      // from 0 on the far side to pi on the side towards the eye.
      key = std::fabs(std::remainder(angle - away, kTwoPi));
    }
    keys[static_cast<size_t>(i)] = {key, i};
  }
  // Nearest first: Render draws from the last face to the first.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
  std::vector<Face> ordered(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ordered[static_cast<size_t>(i)] = m_faces[keys[static_cast<size_t>(i)].second];
  std::copy(ordered.begin(), ordered.end(), m_faces);
}

// Mixes the brush colour towards white or black according to the light. A face without a brush, or
// whose brush cannot be read, starts from white; without shading or without a stored normal the
// base colour is returned unchanged.
COLORREF KcRenderObject::ShadeFace(const Face& face) const {
  COLORREF base = RGB(255, 255, 255);
  if (face.brush != nullptr) {
    LOGBRUSH logBrush{};
    if (face.brush->GetLogBrush(&logBrush) != 0) base = logBrush.lbColor;
  }
  if (!m_shadingOn || !(face.flags & FaceHasNormal)) return base;
  const double d = face.normal[0] * m_light[0] + face.normal[1] * m_light[1] +
                   face.normal[2] * m_light[2];
  double intensity = m_ambient;
  // The cosine is not cut off at zero, so a face turned from the light ends up darker than the
  // ambient share alone.
  if (m_diffuse != 0) intensity += m_diffuse * d;
  if (m_specular != 0)
    intensity += m_specular * std::pow(2 * d * face.normal[2] - m_light[2], m_exponent);
  // An intensity of one half is neutral; above it the colour moves towards white, below it towards
  // black.
  if (intensity == 0.5) return base;
  const COLORREF target = intensity > 0.5 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  int k = static_cast<int>(std::floor(std::fabs(intensity - 0.5) * 255));
  // Steps beyond 127 (faces turned away from the light) would overflow the
  // channels: they stop at the target colour.
  k = std::clamp(k, 0, 127);
  // At an intensity of 0.75, k is floor(63.75) = 63, and a channel of 100 becomes (100 * 64 + 255
  // * 63) / 127 = 176. At k = 127 the target colour is reached exactly.
  const auto channel = [k](int from, int to) { return (from * (127 - k) + to * k) / 127; };
  return RGB(channel(GetRValue(base), GetRValue(target)), channel(GetGValue(base), GetGValue(target)),
             channel(GetBValue(base), GetBValue(target)));
}

void KcRenderObject::DrawFace(KcPath* path, const Face& face) {
  path->SelectCanvasPen(face.pen, nullptr);
  // A shaded face takes a brush of its shade. (Setting the path's fill
  // colour after selecting the face's brush would leave that brush, in the
  // unshaded colour, wherever two faces in a row share a shade: the path
  // sees no change of colour.)
  KcCanvasBrush* brush = face.brush;
  if (m_shadingOn) {
    KcBrushObj shaded;
    shaded.SetForegroundColor(ShadeFace(face));
    // If the path returns no brush for the shade, the face is drawn with its own.
    if (KcCanvasBrush* made = path->GetCanvasBrush(shaded)) brush = made;
  }
  path->SelectCanvasBrush(brush, nullptr);
  path->ResetPath();
  const int* numbers = FaceVertices(face);
  for (int k = 0; k < face.vertexCount; ++k) {
    const Vertex& v = m_vertices[numbers[k]];
    if (k == 0) path->MoveTo3d(&v.x, &v.y, &v.z, 1);
    else path->LineTo3d(&v.x, &v.y, &v.z, 1);
  }
  path->ClosePolygon();
  // The stored edges are used only if the face was given a list and its run lies within the edge
  // store. Otherwise the closed outline as a whole is filled or stroked.
  bool edgesValid = !(face.flags & FaceNoEdgeList) && face.firstEdgeIndex >= 0 &&
                    face.firstEdgeIndex + face.edgeCount <= m_edgeIndexCount;
  if (!edgesValid) {
    if (face.flags & FaceFilled) path->FillPath();
    else path->StrokePath();
    return;
  }
  // Widens the stored shorts to the ints the path takes. Entry k stands for the side from corner k
  // to the next, matching the order in which the outline was just drawn.
  std::vector<int> edges;
  const short* stored = FaceEdges(face);
  for (int k = 0; k < face.edgeCount; ++k) edges.push_back(stored[k]);
  // The closing edge runs from the last point back to the first, which the
  // closed outline holds as its last segment.
  path->FillPolygonStrokeEdges(edges, (face.flags & FaceFilled) != 0);
}

// Reorders the face store itself but does not empty it, so the same faces can be rendered again
// and Reset is needed before a new picture.
bool KcRenderObject::Render(KcPath* path) {
  if (m_aboutAxis)
    OrderByAngle(path);
  else
    Order();
  // Runs backwards because both orders put the nearest face first: near faces are painted over far
  // ones.
  for (int index = m_faceCount - 1; index >= 0; --index) DrawFace(path, m_faces[index]);
  return true;
}
