/*
 * Hides row labels that would overlap a label already kept, or that the clip box does not contain.
 * Update walks the completed rows of each data set and passes every bounded text to Place, so
 * earlier data sets and rows win. Kept boxes are filed per level in a grid of cells, so a new text
 * is tested only against those near it. Later calls walk just the added rows, until a change in
 * the inputs makes Update show the hidden texts again and start over.
 */
#include "axl/world/row_label_layout.h"

#include <algorithm>
#include <cmath>

#include "axl/world/data_set_obj.h"
#include "axl/world/row_context.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/objects/bounded_text_obj.h"

namespace {

// Strictly overlapping: boxes that only touch leave each other's text whole.
bool Cover(const KcWBox& a, const KcWBox& b) {
  return a.left() < b.right() && b.left() < a.right() && a.lower() < b.upper() && b.lower() < a.upper();
}

// The mask keeps a negative row from disturbing the column half: row -1 becomes 0xFFFFFFFF in the
// low bits. Two cells sharing a key would only add candidates, since Place compares the boxes
// themselves.
int64_t CellKey(int64_t column, int64_t row) { return (column << 32) ^ (row & 0xFFFFFFFF); }

}  // namespace

// Drops the references taken in Hide; the texts stay hidden.
KcRowLabelLayout::~KcRowLabelLayout() {
  for (KcBoundedTextObj* text : m_hidden) text->Release();
}

void KcRowLabelLayout::Update(const KcDataObjDLP& dataSets, const KcWBox* clip) {
  std::vector<KcDataSetObj*> current;
  for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
    // A data set listed twice is walked once.
    if (auto* dataSet = dynamic_cast<KcDataSetObj*>(dataSets.GetNext(position));
        dataSet != nullptr && std::find(current.begin(), current.end(), dataSet) == current.end())
      current.push_back(dataSet);
  // Kept boxes stay valid only while rows are appended. A different set or order of data sets, a
  // new run, a shrunken row count or another clip calls for a full restart.
  bool again = current.size() != m_seen.size();
  for (size_t i = 0; !again && i < current.size(); ++i)
    again = current[i] != m_seen[i].dataSet || current[i]->GetRowRuns() != m_seen[i].runs ||
            static_cast<int>(current[i]->GetCompletedRows().GetCount()) < m_seen[i].rows;
  again = again || m_clipped != (clip != nullptr) || (clip != nullptr && !(*clip == m_clip));
  if (again) {
    Restart();
    m_clipped = clip != nullptr;
    if (clip != nullptr) m_clip = *clip;
    for (KcDataSetObj* dataSet : current) m_seen.push_back({dataSet, dataSet->GetRowRuns(), 0});
  }
  for (KsSeen& seen : m_seen) {
    const int rows = static_cast<int>(seen.dataSet->GetCompletedRows().GetCount());
    // With 5 rows seen and 8 now complete, the walk starts at index 5 and places the last three.
    if (rows > seen.rows) WalkRows(seen.dataSet, seen.rows);
    seen.rows = rows;
  }
}

void KcRowLabelLayout::Restart() {
  for (KcBoundedTextObj* text : m_hidden) {
    // Texts must be visible again before the next walk, because Place passes over invisible ones.
    text->SetVisible(true, false);
    text->Release();
  }
  m_hidden.clear();
  m_seen.clear();
  m_kept.clear();
  // Zero makes the next text placed choose the cell size anew.
  m_cellWidth = 0;
  m_cellHeight = 0;
}

void KcRowLabelLayout::WalkRows(KcDataSetObj* dataSet, int firstRow) {
  const KcRowContextDLP& rows = dataSet->GetCompletedRows();
  int index = 0;
  for (POSITION position = rows.GetHeadPosition(); position != nullptr; ++index) {
    KcRowContext* row = rows.GetNext(position);
    // Skipped rows still advance the index, which keeps it in step with the list count stored by
    // Update.
    if (index < firstRow || row == nullptr) continue;
    size_t level = 0;
    for (POSITION at = row->GetBoundedObjs().GetHeadPosition(); at != nullptr; ++level) {
      KcBoundedObj* bounded = row->GetBoundedObjs().GetNext(at);
      if (bounded != nullptr && bounded->GetObject() != nullptr) WalkObject(bounded->GetObject(), level);
    }
  }
}

void KcRowLabelLayout::WalkObject(KcGraphicObj* object, size_t level) {
  struct KsWalk {
    KcRowLabelLayout* layout;
    size_t level;
  } walk{this, level};
  KcGlyphCallbackVisitor visitor(
      [](KcGlyph* glyph, void* data) {
        auto* walk = static_cast<KsWalk*>(data);
        if (auto* text = dynamic_cast<KcBoundedTextObj*>(glyph)) walk->layout->Place(text, walk->level);
        return true;
      },
      &walk);
  object->Traverse(&visitor);
}

// Floor, unlike a cast, rounds negative coordinates down: with cells 20 wide, a box from -5 to 25
// covers columns -1, 0 and 1.
void KcRowLabelLayout::CellsOf(const KcWBox& box, std::vector<int64_t>& cells) const {
  cells.clear();
  const int64_t firstColumn = static_cast<int64_t>(std::floor(box.left() / m_cellWidth));
  const int64_t lastColumn = static_cast<int64_t>(std::floor(box.right() / m_cellWidth));
  const int64_t firstRow = static_cast<int64_t>(std::floor(box.lower() / m_cellHeight));
  const int64_t lastRow = static_cast<int64_t>(std::floor(box.upper() / m_cellHeight));
  // A box far larger than the cells (a long text among short ones) takes
  // the cells of its corners' span all the same; their count is bounded.
  for (int64_t column = firstColumn; column <= lastColumn && cells.size() < 4096; ++column)
    for (int64_t row = firstRow; row <= lastRow && cells.size() < 4096; ++row) cells.push_back(CellKey(column, row));
}

void KcRowLabelLayout::Hide(KcBoundedTextObj* text) {
  text->SetVisible(false, false);
  // The reference keeps the text alive until Restart or the destructor lets it go.
  text->AddRef();
  m_hidden.push_back(text);
}

void KcRowLabelLayout::Place(KcBoundedTextObj* text, size_t level) {
  // Texts already invisible block no others and never enter m_hidden, so Restart does not show
  // them.
  if (!text->Visible() || text->Ignore()) return;
  KcWBox box;
  text->GetTextBoxBorder(box);
  // Written as negations so that NaN sizes are turned away too; a zero size would give cells to
  // divide by zero.
  if (!(box.width() > 0) || !(box.height() > 0)) return;
  if (m_clipped && m_clip.Contains(&box) == FALSE) {
    Hide(text);
    return;
  }
  if (m_cellWidth <= 0) {
    // Cells of twice the first text's size: a label meets few of them.
    m_cellWidth = 2 * box.width();
    m_cellHeight = 2 * box.height();
  }
  // Texts compete only within their own level, so one at level 0 never hides one at level 1.
  if (m_kept.size() <= level) m_kept.resize(level + 1);
  KsKept& kept = m_kept[level];
  std::vector<int64_t> cells;
  CellsOf(box, cells);
  for (const int64_t cell : cells) {
    auto found = kept.cells.find(cell);
    if (found == kept.cells.end()) continue;
    for (const size_t index : found->second)
      if (Cover(kept.boxes[index], box)) {
        Hide(text);
        return;
      }
  }
  // The box is stored once, and every cell it touches refers to it by index.
  const size_t index = kept.boxes.size();
  kept.boxes.push_back(box);
  for (const int64_t cell : cells) kept.cells[cell].push_back(index);
}
