// KcCanvasPrintInfo: how a derived canvas view lays a scene out on paper,
// hung on the print information as its user data for the whole job: the
// world area printed (tiled into pages from its left edge and top), one
// page's size in world units, inches and screen pixels, the pages across and
// down, the margins in twips, the viewpoint's name and the transforms.
#pragma once

#include "gpk/canvas/world_geometry.h"
#include "platform/afx/cstring.h"
#include "platform/afx/geometry.h"

// Holds the print layout as plain values: nothing here is calculated or checked, and no setter
// adjusts another field. Changing the page width in world units leaves the width in inches, the
// width in screen pixels and the page counts as they were, so whoever changes one must bring the
// related ones into step.
class KcCanvasPrintInfo {
 public:
  // Everything starts at zero, including the page size and both page counts, so a default-built
  // layout has to be filled in before its sizes are used as divisors.
  KcCanvasPrintInfo() = default;
  // Page sizes go width before height, world units before inches before screen pixels.
  // Neighbouring arguments share a type, so swapping two of them still compiles.
  KcCanvasPrintInfo(KcWBox diagramBoxWorld, KcWBox diagramBoxInches, double pageWidthWorld,
                    double pageHeightWorld, double pageWidthInches, double pageHeightInches,
                    int pageWidthScreenPix, int pageHeightScreenPix, int pagesWide, int pagesHigh,
                    CRect margins, const CString& viewPointName, double xTransform,
                    double yTransform)
      : m_diagramBoxWorld(diagramBoxWorld),
        m_diagramBoxInches(diagramBoxInches),
        m_pageWidthWorld(pageWidthWorld),
        m_pageHeightWorld(pageHeightWorld),
        m_pageWidthInches(pageWidthInches),
        m_pageHeightInches(pageHeightInches),
        m_pageWidthScreenPix(pageWidthScreenPix),
        m_pageHeightScreenPix(pageHeightScreenPix),
        m_pagesWide(pagesWide),
        m_pagesHigh(pagesHigh),
        m_margins(margins),
        m_viewPointName(viewPointName),
        m_xTransform(xTransform),
        m_yTransform(yTransform) {}
  KcCanvasPrintInfo(const KcCanvasPrintInfo&) = default;
  KcCanvasPrintInfo& operator=(const KcCanvasPrintInfo&) = default;
  // Virtual so that a derived layout can be deleted through a pointer to this class.
  virtual ~KcCanvasPrintInfo() = default;

  KcWBox GetDiagramBoxWorld() const { return m_diagramBoxWorld; }
  void SetDiagramBoxWorld(KcWBox box) { m_diagramBoxWorld = box; }
  KcWBox GetDiagramBoxInches() const { return m_diagramBoxInches; }
  void SetDiagramBoxInches(KcWBox box) { m_diagramBoxInches = box; }
  double GetPageWidthWorld() const { return m_pageWidthWorld; }
  void SetPageWidthWorld(double width) { m_pageWidthWorld = width; }
  double GetPageHeightWorld() const { return m_pageHeightWorld; }
  void SetPageHeightWorld(double height) { m_pageHeightWorld = height; }
  double GetPageWidthInches() const { return m_pageWidthInches; }
  void SetPageWidthInches(double width) { m_pageWidthInches = width; }
  double GetPageHeightInches() const { return m_pageHeightInches; }
  void SetPageHeightInches(double height) { m_pageHeightInches = height; }
  int GetPageWidthScreenPix() const { return m_pageWidthScreenPix; }
  void SetPageWidthScreenPix(int width) { m_pageWidthScreenPix = width; }
  int GetPageHeightScreenPix() const { return m_pageHeightScreenPix; }
  void SetPageHeightScreenPix(int height) { m_pageHeightScreenPix = height; }
  int GetPagesWide() const { return m_pagesWide; }
  void SetPagesWide(int pages) { m_pagesWide = pages; }
  int GetPagesHigh() const { return m_pagesHigh; }
  void SetPagesHigh(int pages) { m_pagesHigh = pages; }
  CRect GetMargins() const { return m_margins; }
  void SetMargins(CRect margins) { m_margins = margins; }
  // Unlike the other getters this gives a reference to the member itself: the caller can change
  // the name in place, cannot call it on a const object, and must not keep the reference longer
  // than the object lives.
  CString& GetViewPointName() { return m_viewPointName; }
  void SetViewPointName(const CString& name) { m_viewPointName = name; }
  double Get_x_Transform() const { return m_xTransform; }
  void Set_x_Transform(double transform) { m_xTransform = transform; }
  double Get_y_Transform() const { return m_yTransform; }
  void Set_y_Transform(double transform) { m_yTransform = transform; }

 private:
  KcWBox m_diagramBoxWorld{0, 0, 0, 0};
  KcWBox m_diagramBoxInches{0, 0, 0, 0};
  double m_pageWidthWorld = 0;
  double m_pageHeightWorld = 0;
  double m_pageWidthInches = 0;
  double m_pageHeightInches = 0;
  // Whole pixels, while the world and inch sizes are doubles; a fractional size passed in loses
  // its fraction.
  int m_pageWidthScreenPix = 0;
  int m_pageHeightScreenPix = 0;
  int m_pagesWide = 0;
  int m_pagesHigh = 0;
  CRect m_margins{0, 0, 0, 0};
  CString m_viewPointName;
  // Both start at 0, not 1, so they need setting before anything is multiplied or divided by them.
  double m_xTransform = 0;
  double m_yTransform = 0;
};
