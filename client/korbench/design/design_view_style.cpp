// The scene editor's arrange and character-style commands on the selected
// nodes: aligning and distributing (one undoable "Align"), bold, italic and
// underline (one undoable "Properties" each).
#include <algorithm>
#include <numeric>
#include <vector>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/design_view_edit_selection.h"
#include "client/korbench/nodes/shape_node.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "client/korbench/design/scene_edit_cmds.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_level.h"
#include "resources/korbenchres/resource.h"

// Folds the selected nodes into one answer: 0 when no node has the attribute, 1 when all that
// answer agree, 2 when they differ or one is a formula. Two bold nodes and one that does not
// answer give 1 with true; a bold and a plain node give 2. The value is written only for 0 and 1,
// so callers set it beforehand.
int KcDesignView::GetEffectState(UINT id, bool* value) const {
  int folded = 0;
  bool first = false;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_selection.GetNext(position);
    int state = 0;
    bool answered = false;
    switch (id) {
      case ID_TEXT_BOLD:
        answered = node->GetBold(&state);
        break;
      case ID_TEXT_ITALIC:
        answered = node->GetItalic(&state);
        break;
      // Every id other than bold and italic is read as underline, here and in OnTextEffect.
      default:
        answered = node->GetUnderline(&state);
        break;
    }
    if (!answered) continue;
    // A node answers 0 or 1 for a constant, 2 for a formula.
    if (state == 2) return 2;
    const bool on = state == 1;
    // The first node that answers sets the value the later ones are compared with.
    if (folded == 0) {
      folded = 1;
      first = on;
    } else if (on != first) {
      return 2;
    }
  }
  if (value != nullptr) *value = first;
  return folded;
}

int KcDesignView::GetBoldState(bool* value) const { return GetEffectState(ID_TEXT_BOLD, value); }
int KcDesignView::GetItalicState(bool* value) const { return GetEffectState(ID_TEXT_ITALIC, value); }
int KcDesignView::GetUnderlineState(bool* value) const { return GetEffectState(ID_TEXT_UNDERLINE, value); }

void KcDesignView::OnTextEffect(UINT id) {
  bool value = false;
  const int state = GetEffectState(id, &value);
  if (state == 0) return;
  // Mixed or off: every node on; all on: every node off.
  const bool on = state == 2 || !value;
  EditSelection(IDS_CMD_PROPERTIES, [&](KcDrawingNode* node) {
    switch (id) {
      case ID_TEXT_BOLD:
        return node->SetBold(on);
      case ID_TEXT_ITALIC:
        return node->SetItalic(on);
      default:
        return node->SetUnderline(on);
    }
  });
}

void KcDesignView::OnUpdateTextEffect(CCmdUI* pCmdUI) {
  bool value = false;
  const int state = GetEffectState(pCmdUI->m_nID, &value);
  pCmdUI->Enable(state != 0);
  // In SetCheck 2 is the indeterminate mark, shown for a mixed selection; 1 is checked and 0 is
  // unchecked.
  pCmdUI->SetCheck(state == 2 ? 2 : (state == 1 && value ? 1 : 0));
}

// ------------------------------------------------------------ arranging

namespace {

bool IsDistribute(UINT command) { return command == ID_DISTRIBUTE_ACROSS || command == ID_DISTRIBUTE_DOWN; }

}  // namespace

// The distance from the start of the span to an object's near edge: index equal gaps plus the
// sizes of the objects before it. For three objects of size 2 in a span of 10 the free extent is 4
// and each gap 2, so the second starts at 4 and the third at 8. A negative free extent gives equal
// overlaps. Fewer than two objects have no gap to divide by.
double KcDesignView::GetDistributedOffset(double freeExtent, int count, int index, double sizesBefore) {
  if (count < 2) return 0.0;
  return freeExtent / (count - 1) * index + sizesBefore;
}

// All or nothing: one node that is no shape, cannot move, has no glyph or occurs twice makes the
// result false, and the lists may then be partly filled. On success nodes and boxes run in
// parallel, entry by entry, which ArrangeSelection relies on.
bool KcDesignView::CollectArrangedNodes(KcDrawingNodeDLP& nodes, std::vector<KcWBox>& boxes) const {
  nodes.RemoveAll();
  boxes.clear();
  if (m_pCanvas == nullptr) return false;
  for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_selection.GetNext(position);
    auto* shape = dynamic_cast<KcShapeNode*>(node);
    KcGlyph* glyph = shape != nullptr && shape->CanMove() ? FindNodeGlyph(node) : nullptr;
    if (glyph == nullptr || nodes.Find(node) != nullptr) return false;
    KcWBox world = glyph->get_bbox();
    KcWBox inches;
    m_pCanvas->WorldBoxToInches(&world, &inches, false);
    nodes.AddTail(node);
    boxes.push_back(inches);
  }
  return true;
}

bool KcDesignView::ArrangeSelection(UINT command) {
  KcDrawingNodeDLP nodes;
  std::vector<KcWBox> boxes;
  // Aligning needs two objects. Distributing needs three, since it places an object between
  // others.
  if (!CollectArrangedNodes(nodes, boxes) || boxes.size() < (IsDistribute(command) ? 3u : 2u)) return false;
  double left = boxes[0].left(), right = boxes[0].right();
  // A box may carry its two vertical edges in either order, so the lower and the higher are picked
  // by value. Larger y counts as the top throughout.
  double bottom = std::min(boxes[0].bottom(), boxes[0].top()), top = std::max(boxes[0].bottom(), boxes[0].top());
  for (const KcWBox& box : boxes) {
    left = std::min(left, box.left());
    right = std::max(right, box.right());
    bottom = std::min({bottom, box.bottom(), box.top()});
    top = std::max({top, box.bottom(), box.top()});
  }
  auto lowOf = [](const KcWBox& box) { return std::min(box.bottom(), box.top()); };
  auto highOf = [](const KcWBox& box) { return std::max(box.bottom(), box.top()); };
  // Distributing: the objects in order of their left (lower) edges.
  std::vector<size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  const bool across = command == ID_DISTRIBUTE_ACROSS;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return across ? boxes[a].left() < boxes[b].left() : lowOf(boxes[a]) < lowOf(boxes[b]);
  });
  double sizes = 0.0;
  for (const KcWBox& box : boxes) sizes += across ? box.right() - box.left() : highOf(box) - lowOf(box);
  const double freeExtent = (across ? right - left : top - bottom) - sizes;
  std::vector<KcWPoint> offsets(boxes.size());
  double before = 0.0;
  // Runs by rank because before adds up the sizes of the objects already placed. Each offset is
  // stored under the object's original index.
  for (size_t rank = 0; rank < order.size(); ++rank) {
    const size_t at = order[rank];
    const KcWBox& box = boxes[at];
    KcWPoint& offset = offsets[at];
    switch (command) {
      case ID_ALIGN_LEFT: offset.x = left - box.left(); break;
      // Half the difference of the edge sums is the distance between the centres: in a span of 0
      // to 10 a box from 1 to 3 moves by (10 - 4) / 2 = 3, to 4 to 6.
      case ID_ALIGN_CENTER: offset.x = (left + right - box.left() - box.right()) / 2; break;
      case ID_ALIGN_RIGHT: offset.x = right - box.right(); break;
      case ID_ALIGN_TOP: offset.y = top - highOf(box); break;
      case ID_ALIGN_MIDDLE: offset.y = (top + bottom - highOf(box) - lowOf(box)) / 2; break;
      case ID_ALIGN_BOTTOM: offset.y = bottom - lowOf(box); break;
      case ID_DISTRIBUTE_ACROSS:
        // The target edge less the present one gives the move. Boxes 0-2, 3-5 and 8-10 leave 4
        // free, so the second belongs at 4 and moves by 1, while the others stay.
        offset.x = GetDistributedOffset(freeExtent, static_cast<int>(order.size()), static_cast<int>(rank), before) +
                   left - box.left();
        before += box.right() - box.left();
        break;
      default:
        offset.y = GetDistributedOffset(freeExtent, static_cast<int>(order.size()), static_cast<int>(rank), before) +
                   bottom - lowOf(box);
        before += highOf(box) - lowOf(box);
        break;
    }
  }
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr) return false;
  auto* edit = new KcEditDrawingNodeCmd(document, m_level->GetDrawing(), m_level, nodes, IDS_CMD_ALIGN);
  // Has to come before the first MoveBy, as undo needs the state before the change. If it fails,
  // nothing has moved yet.
  if (!edit->EnableUndo()) {
    edit->Release();
    return false;
  }
  size_t index = 0;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr; ++index) {
    // The unchecked cast holds because CollectArrangedNodes accepts shape nodes only. Objects
    // already in place are not touched.
    auto* shape = static_cast<KcShapeNode*>(nodes.GetNext(position));
    if (offsets[index].x != 0.0 || offsets[index].y != 0.0) shape->MoveBy(offsets[index]);
  }
  const bool done = edit->DoEdit(this) && document->RecordCommand(edit);
  edit->Release();
  return done;
}

void KcDesignView::OnArrange(UINT id) { ArrangeSelection(id); }

void KcDesignView::OnUpdateArrange(CCmdUI* pCmdUI) {
  KcDrawingNodeDLP nodes;
  std::vector<KcWBox> boxes;
  const bool enough = CollectArrangedNodes(nodes, boxes) && boxes.size() >= (IsDistribute(pCmdUI->m_nID) ? 3u : 2u);
  pCmdUI->Enable(enough);
}
