// KcLegendFactory: a legend of coloured swatches and captions for a colour
// sequence: a composite holding a white background and, per entry, a
// swatch filled with the sequence's colour of the entry and its caption.
// The palette's legend shows three sample entries over the document's
// first colour sequence (made when it has none).
#pragma once

#include "client/korbench/factories/shape_node_factory.h"
#include "datapak/string_list.h"

class KcCompositeNode;

class KcLegendFactory : public KcShapeNodeFactory {
 public:
  // No resource of its own: named from 18150.
  KcLegendFactory();

  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  // A rectangle creation tool.
  KcCanvasTool* CreateTool(KcCanvasView* view) override;
  // The legend whose box has the point (x, y) at its anchor (0 to 8: top,
  // middle, bottom row, each left, centre, right); the entries last to
  // first with reverse (a reference for the caller, or null).
  KcCompositeNode* BuildLegend(KcProjectDoc* document, const CString& sequence, const KcStringDLP& entries,
                               double x, double y, int anchor, bool reverse);
};

// The name of the document's first colour sequence, made and added when
// it has none; empty when there is no document or it cannot be made.
CString FindOrCreateColorSequence(KcProjectDoc* document);

// "name" with its trailing digits removed, then "1" ... as a "%s%d" name.
CString NumberedName(const CString& name, int number);
