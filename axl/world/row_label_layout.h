// The texts that a graph's rows place (the value labels over bars, the
// names beside points) never overlap one another and are never cut: taken
// in the order the rows were placed, data set after data set, a text whose
// box overlaps the box of a text kept before it, or reaches out of the box
// the graph clips its data to, is hidden, so that crowded labels thin out
// instead of covering each other. Texts of different levels of detail are
// not compared, and a text hidden by its own properties takes no part. The
// boxes are world boxes, laid out when the rows' properties completed, so
// zooming keeps the choice; placing rows, or running the placed rows again
// on rescaled axes, makes it anew.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "gpk/canvas/world_geometry.h"

class KcBoundedTextObj;
class KcDataObjDLP;
class KcDataSetObj;
class KcGraphicObj;

class KcRowLabelLayout {
 public:
  KcRowLabelLayout() = default;
  KcRowLabelLayout(const KcRowLabelLayout&) = delete;
  KcRowLabelLayout& operator=(const KcRowLabelLayout&) = delete;
  // Releases the texts it hid (they stay hidden with the rows that hold
  // them).
  ~KcRowLabelLayout();

  // Brings the choice up to the data sets' rows: the texts of the rows
  // placed since the last call; or, when a data set's rows were run again
  // or dropped, or the data sets are others, every text again (the ones it
  // hid shown first), as also when the clipping box is another.
  void Update(const KcDataObjDLP& dataSets, const KcWBox* clip);
  // The texts it keeps hidden.
  size_t GetHiddenCount() const { return m_hidden.size(); }

 private:
  struct KsSeen {
    KcDataSetObj* dataSet;
    int runs;
    int rows;
  };
  // The boxes kept at one level of detail, found by the cells of a grid.
  struct KsKept {
    std::vector<KcWBox> boxes;
    std::unordered_map<int64_t, std::vector<size_t>> cells;
  };

  void Restart();
  void WalkRows(KcDataSetObj* dataSet, int firstRow);
  void WalkObject(KcGraphicObj* object, size_t level);
  // Keeps the text's box, or hides the text when the box overlaps one kept.
  void Place(KcBoundedTextObj* text, size_t level);
  void Hide(KcBoundedTextObj* text);
  // The grid cells the box covers (at most a few for a label's box).
  void CellsOf(const KcWBox& box, std::vector<int64_t>& cells) const;

  std::vector<KsSeen> m_seen;
  bool m_clipped = false;
  KcWBox m_clip;
  std::vector<KsKept> m_kept;
  double m_cellWidth = 0;
  double m_cellHeight = 0;
  std::vector<KcBoundedTextObj*> m_hidden;
};
