// The tree view: items in a hierarchy that open and close, each with a text,
// images for its normal and selected looks, states and data. Texts, images
// and whether an item has children can be left to the parent, which answers
// TVN_GETDISPINFO; the parent can also fill an item's children only when it
// is first opened. The tree sorts, hit-tests, edits labels in place, shows an
// insert mark and lets its parent draw through NM_CUSTOMDRAW.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/label_editor.h"
#include "platform/user/input.h"
#include "platform/user/modal_loop.h"
#include "platform/user/tree_view_drag.h"
#include "platform/user/painting.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/user.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// Keeps the items as heap nodes in a tree under a hidden root and serves the window through one
// message procedure, which fetches the control's state and passes it to free functions. The
// handles the parent holds are node addresses, looked up in a set of live nodes before they are
// followed. Scrolling, hit-testing, painting and the arrow keys work on a flat list of the open
// rows, built on demand and marked stale when the tree changes. Notices go out in the middle of
// many operations and the parent may delete items while it answers, so a node has to be looked up
// again after a notice before it is used.
constexpr int kCallbackTextSize = 260;
constexpr int kDefaultIndent = 19;
// Odd, so that the box has a middle pixel for the plus and minus strokes: 9 / 2 is 4, and the box
// runs from 4 pixels before the middle to 4 after it.
constexpr int kButtonSize = 9;

// One item, owned by its parent's children list. Inserting or sorting siblings moves only the
// owning pointers, so a node's address, and with it the item's handle, holds until the item is
// deleted.
struct Node {
  // Empty while textCallback is set; read it through TextOf, which knows when to ask the parent.
  std::string text;
  bool textCallback = false;
  // An index into the normal image list, or I_IMAGECALLBACK to have ImageOf ask the parent at
  // drawing time. The same goes for selectedImage.
  int image = 0;
  int selectedImage = 0;
  // TVIS_ bits, with the overlay image index in bits 8 to 11 and the state image index in bits 12
  // to 15.
  UINT state = 0;
  LPARAM data = 0;
  int announcedChildren = 0;  // TVIF_CHILDREN: 0, 1, or I_CHILDRENCALLBACK
  // Tells an announced count of 0 from no announcement at all. It also lets an item stay open
  // after its last child is deleted.
  bool childrenAnnounced = false;
  // Not owning. Top-level items point to the hidden root, whose own parent is null, and walks up
  // the tree stop there.
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  // Where the node last stood among its siblings: walking siblings looks
  // there first (inserts and deletes only make it miss once).
  size_t siblingHint = 0;
};

// A null node gives a null handle, so lookups that find nothing can pass their result straight
// through.
HTREEITEM HandleOf(Node* node) { return reinterpret_cast<HTREEITEM>(node); }

// One line of the flattened tree. Level 0 is a top-level item, and each step down adds one.
struct Row {
  Node* node;
  int level;
};

// What one tree window remembers. The Node pointers here don't own what they point to, so
// DeleteItem has to move or clear them before a node goes.
class TreeViewState : public ControlState {
 public:
  // It never enters the live set, so its address doesn't work as a handle; callers name it with
  // TVI_ROOT or null.
  Node root;  // holds the top-level items
  // The nodes that have been inserted and not yet forgotten. A lookup compares addresses without
  // following them, so it can be asked about a pointer whose node may be gone.
  std::unordered_set<const Node*> live;
  // The selected item, or null. Select moves TVIS_SELECTED along with it.
  Node* caret = nullptr;
  // Set by TVM_SELECTITEM without touching the node's state; painting highlights this item as well
  // as those with TVIS_DROPHILITED.
  Node* dropHighlight = nullptr;
  Node* insertMark = nullptr;
  bool insertAfter = true;
  HIMAGELIST images = nullptr;
  HIMAGELIST stateImages = nullptr;
  int indent = kDefaultIndent;
  int itemHeight = 0;  // 0: from the font and images
  int top = 0;         // the first visible row shown
  // CLR_DEFAULT is kept as it is and turned into the system colour at each paint, so a later
  // change of the system colours shows.
  COLORREF background = CLR_DEFAULT;
  COLORREF textColor = CLR_DEFAULT;
  // Read it through Rows(): while rowsValid is false the entries may point to deleted nodes.
  std::vector<Row> rows;  // the open rows, top to bottom
  bool rowsValid = false;
  bool redraw = true;  // WM_SETREDRAW: while off, the bar and the picture wait
  LabelEditor editor;
  // The item whose label is being edited, or null; deleting it or one of its ancestors ends the
  // edit.
  Node* editing = nullptr;
};

// The check every handle from outside goes through: null, TVI_ROOT and handles of deleted items
// all come back as null.
Node* NodeOf(TreeViewState& state, HTREEITEM item) {
  auto* node = reinterpret_cast<Node*>(item);
  return state.live.count(node) ? node : nullptr;
}

// A height set by message wins. Otherwise a line height of 13 gives 16, and images 16 pixels high
// raise that to 17, so that a pixel stays free between them.
int ItemHeight(TreeViewState& state) {
  if (state.itemHeight > 0) return state.itemHeight;
  int height = LineHeight(state.font) + 3;
  int cx = 0, cy = 0;
  if (state.images && ImageList_GetIconSize(state.images, &cx, &cy)) height = std::max(height, cy + 1);
  return height;
}

bool IsOpen(const Node* node) { return (node->state & TVIS_EXPANDED) != 0; }

// Flattens the open part of the tree with a stack of its own, so deep nesting doesn't deepen the
// call stack. The result refers to the state's own list, which changes under the caller when it is
// next rebuilt.
const std::vector<Row>& Rows(TreeViewState& state) {
  if (state.rowsValid) return state.rows;
  state.rows.clear();
  std::vector<Row> stack;
  // Pushed last to first, so that the first sibling is popped first. With A open over B and C, and
  // D after A: push D, A; pop A, push C, B; then B, C and D come off in display order.
  for (auto it = state.root.children.rbegin(); it != state.root.children.rend(); ++it) stack.push_back({it->get(), 0});
  while (!stack.empty()) {
    Row row = stack.back();
    stack.pop_back();
    state.rows.push_back(row);
    if (IsOpen(row.node)) {
      for (auto it = row.node->children.rbegin(); it != row.node->children.rend(); ++it) {
        stack.push_back({it->get(), row.level + 1});
      }
    }
  }
  state.rowsValid = true;
  return state.rows;
}

// A linear search. The answer is -1 for an item under a closed parent, which has no row.
int RowOf(TreeViewState& state, const Node* node) {
  const std::vector<Row>& rows = Rows(state);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].node == node) return static_cast<int>(i);
  }
  return -1;
}

// Counts whole rows only: a client height of 100 with rows of 16 gives 6. At least 1 is returned,
// so a very low window still has a usable page size.
int VisibleCount(HWND hwnd, TreeViewState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>(client.bottom) / ItemHeight(state));
}

// Also the one place that brings the first row back into range, so callers may set top to any
// value and then call this.
void UpdateScrollBar(HWND hwnd, TreeViewState& state) {
  const int count = static_cast<int>(Rows(state).size());
  const int page = VisibleCount(hwnd, state);
  // With 20 rows and a page of 6, top may be at most 14, which shows rows 14 to 19.
  state.top = std::clamp(state.top, 0, std::max(0, count - page));
  // The scroll range includes its upper end, hence the count less one.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, std::max(0, count - 1), static_cast<UINT>(page), state.top, 0};
  const bool needed = count > page;
  ShowScrollBar(hwnd, SB_VERT, needed);
  if (needed) SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// To be called after a change to the items or to the row layout. The row list goes stale even
// while redraw is off, so code that asks for rows in the meantime gets fresh ones.
void Changed(HWND hwnd, TreeViewState& state) {
  state.rowsValid = false;
  // A fill between redraw off and on lays the rows out once, at the end.
  if (!state.redraw) return;
  UpdateScrollBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// ------------------------------------------------------------ callbacks

std::string TextOf(HWND hwnd, TreeViewState& state, Node* node) {
  // Stored text is returned without a notice. Text left to the parent is asked for again at each
  // call, so loops over many items should fetch it once.
  if (!node->textCallback) return node->text;
  // The parent may write into this buffer or point pszText at a string of its own. Either way the
  // text is copied out below, before the buffer goes.
  std::vector<char> buffer(kCallbackTextSize, '\0');
  NMTVDISPINFOA info{};
  info.item.mask = TVIF_TEXT;
  info.item.hItem = HandleOf(node);
  info.item.pszText = buffer.data();
  info.item.cchTextMax = kCallbackTextSize;
  info.item.lParam = node->data;
  info.item.state = node->state;
  SendNotify(hwnd, &info.hdr, TVN_GETDISPINFOA);
  // The parent may have deleted the item while answering; the node must not be touched after that.
  if (!state.live.count(node)) return {};
  // A null pointer, or the callback marker handed back, counts as empty text; the marker is not a
  // real string address.
  std::string text = info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKA ? info.item.pszText : "";
  // With this flag the parent gives the text for good: it is stored, and later calls no longer
  // ask.
  if (info.item.mask & TVIF_DI_SETITEM) {
    node->text = text;
    node->textCallback = false;
  }
  return text;
}

// Gives -1 when the item was deleted during the request, which PaintRow takes as nothing to draw.
// The answer isn't stored, so the parent is asked at each paint; a request left unanswered gives
// image 0.
int ImageOf(HWND hwnd, TreeViewState& state, Node* node, bool selected) {
  const int image = selected ? node->selectedImage : node->image;
  if (image != I_IMAGECALLBACK) return image;
  NMTVDISPINFOA info{};
  info.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
  info.item.hItem = HandleOf(node);
  info.item.lParam = node->data;
  info.item.state = node->state;
  SendNotify(hwnd, &info.hdr, TVN_GETDISPINFOA);
  if (!state.live.count(node)) return -1;
  return selected ? info.item.iSelectedImage : info.item.iImage;
}

// Whether the item has children to show: its own, or as announced (asking the
// parent when the count is left to it).
bool HasChildren(HWND hwnd, TreeViewState& state, Node* node) {
  // Real children count even if the parent announced 0.
  if (!node->children.empty()) return true;
  if (!node->childrenAnnounced) return false;
  if (node->announcedChildren != I_CHILDRENCALLBACK) return node->announcedChildren > 0;
  NMTVDISPINFOA info{};
  info.item.mask = TVIF_CHILDREN;
  info.item.hItem = HandleOf(node);
  info.item.lParam = node->data;
  SendNotify(hwnd, &info.hdr, TVN_GETDISPINFOA);
  // The live test comes first, as the parent may have deleted the item. The count starts at 0, so
  // no answer means no children.
  return state.live.count(node) && info.item.cChildren > 0;
}

// A null node leaves the item as it was; in a fresh notice that is all zero, so the parent sees a
// null handle for "no item". Text is not filled in.
void FillNotifyItem(const Node* node, TVITEMA& item) {
  if (!node) return;
  item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  item.hItem = HandleOf(const_cast<Node*>(node));
  item.state = node->state;
  item.stateMask = 0xFFFFFFFFu;
  item.lParam = node->data;
}

// ------------------------------------------------------------ geometry

struct RowParts {
  // The rectangles are in client coordinates and share the row's top and bottom. From left to
  // right come button, state icon, icon and label; an icon without an image list has no width, so
  // a point can't hit it.
  RECT row;
  RECT button;
  RECT stateIcon;
  RECT icon;
  RECT label;
};

// The index must lie within Rows(); it isn't checked here. Measuring the label may ask the parent
// for its text, so callers that go on to use the node should expect notices to have gone out.
RowParts PartsOf(HWND hwnd, TreeViewState& state, int rowIndex) {
  const Row& row = Rows(state)[static_cast<size_t>(rowIndex)];
  RowParts parts{};
  RECT client;
  GetClientRect(hwnd, &client);
  const int height = ItemHeight(state);
  // Row 7 with top at 5 and a height of 16 starts at y 32. Rows scrolled off above get a negative
  // y.
  const int y = (rowIndex - state.top) * height;
  parts.row = {0, y, client.right, y + height};
  const DWORD style = StyleOf(hwnd);
  // Lines at the root push everything one indent to the right to make room for the top-level
  // buttons. With an indent of 19, a level 1 item then starts at x 38 with its button from 19 to
  // 38; without the style it starts at 19, and top-level buttons fall left of the window.
  const int depth = row.level + ((style & TVS_LINESATROOT) ? 1 : 0);
  int x = depth * state.indent;
  const int buttonX = x - state.indent;
  parts.button = {buttonX, y, buttonX + state.indent, y + height};
  int cx = 0, cy = 0;
  if (state.stateImages) ImageList_GetIconSize(state.stateImages, &cx, &cy);
  // Check boxes without a state image list are drawn by the control, in a square as wide as the
  // row is high.
  if (!state.stateImages && (style & TVS_CHECKBOXES)) cx = height;
  parts.stateIcon = {x, y, x + cx, y + height};
  x += cx;
  cx = 0;
  if (state.images) ImageList_GetIconSize(state.images, &cx, &cy);
  parts.icon = {x, y, x + cx, y + height};
  // The gap of 2 pixels before the label is there only when there is an icon.
  x += cx + (cx ? 2 : 0);
  HDC hdc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(hdc, ControlFont((row.node->state & TVIS_BOLD) ? nullptr : state.font));
  const std::string text = TextOf(hwnd, state, row.node);
  SIZE size{};
  GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  // The old font goes back in before the device context is released, as GDI expects.
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  // The 4 extra pixels leave 2 on either side of the text, matching the inset PaintRow uses.
  parts.label = {x, y, x + size.cx + 4, y + height};
  return parts;
}

// A point outside the window gets direction flags, possibly two at once such as above and to the
// left, and no item. Inside it, the row follows from y and the part from the row's rectangles.
TVHITTESTINFO HitTest(HWND hwnd, TreeViewState& state, POINT point) {
  TVHITTESTINFO info{point, 0, nullptr};
  RECT client;
  GetClientRect(hwnd, &client);
  if (point.y < 0) info.flags |= TVHT_ABOVE;
  if (point.y >= client.bottom) info.flags |= TVHT_BELOW;
  if (point.x < 0) info.flags |= TVHT_TOLEFT;
  if (point.x >= client.right) info.flags |= TVHT_TORIGHT;
  if (info.flags) return info;
  // y can't be negative here. With top at 5 and rows of 16, y 40 gives 40 / 16 = 2 and so row 7.
  const int rowIndex = state.top + point.y / ItemHeight(state);
  if (rowIndex >= static_cast<int>(Rows(state).size())) {
    info.flags = TVHT_NOWHERE;
    return info;
  }
  const RowParts parts = PartsOf(hwnd, state, rowIndex);
  info.hItem = HandleOf(Rows(state)[static_cast<size_t>(rowIndex)].node);
  const DWORD style = StyleOf(hwnd);
  if (PtInRect(&parts.label, point)) {
    info.flags = TVHT_ONITEMLABEL;
  } else if (PtInRect(&parts.icon, point)) {
    info.flags = TVHT_ONITEMICON;
  } else if (PtInRect(&parts.stateIcon, point)) {
    info.flags = TVHT_ONITEMSTATEICON;
  } else if (PtInRect(&parts.button, point) && (style & TVS_HASBUTTONS) &&
             HasChildren(hwnd, state, Rows(state)[static_cast<size_t>(rowIndex)].node)) {
    // Reported only when there is a button to press. HasChildren is asked last because it may send
    // a notice to the parent.
    info.flags = TVHT_ONITEMBUTTON;
  } else if (point.x < parts.stateIcon.left) {
    // Includes the button's place when the item has no children or the style shows no buttons.
    info.flags = TVHT_ONITEMINDENT;
  } else {
    // What is left: the space after the label, and also the narrow gap between icon and label.
    info.flags = TVHT_ONITEMRIGHT;
  }
  return info;
}

// Scrolls no further than needed. With a page of 6 and top at 5, row 12 makes top 12 - 6 + 1 = 7,
// so it becomes the last whole row.
void EnsureRowVisible(HWND hwnd, TreeViewState& state, int rowIndex) {
  const int page = VisibleCount(hwnd, state);
  if (rowIndex < state.top) state.top = rowIndex;
  if (rowIndex >= state.top + page) state.top = rowIndex - page + 1;
  UpdateScrollBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// ------------------------------------------------------------ structure

bool Expand(HWND hwnd, TreeViewState& state, Node* node, UINT action);

// Opens every closed parent so that the item shows, and scrolls to it.
void EnsureVisible(HWND hwnd, TreeViewState& state, Node* node) {
  for (Node* up = node->parent; up && up != &state.root; up = up->parent) {
    if (!IsOpen(up)) Expand(hwnd, state, up, TVE_EXPAND);
  }
  // Looked up only now, since opening the parents changed the rows. The parent window may have
  // refused to open one of them; then there is no row and nothing scrolls.
  const int row = RowOf(state, node);
  if (row >= 0) EnsureRowVisible(hwnd, state, row);
}

// Moves the caret to the node, or clears it when the node is null. Returns false if the parent
// refuses or the node was deleted meanwhile. Selecting the caret again sends no notices and only
// scrolls to it.
bool Select(HWND hwnd, TreeViewState& state, Node* node, UINT cause) {
  if (node == state.caret) {
    if (node) EnsureVisible(hwnd, state, node);
    return true;
  }
  NMTREEVIEWA notice{};
  notice.action = cause;
  FillNotifyItem(state.caret, notice.itemOld);
  FillNotifyItem(node, notice.itemNew);
  // Nothing has changed up to here, so a nonzero answer cancels with nothing to undo.
  if (SendNotify(hwnd, &notice.hdr, TVN_SELCHANGINGA)) return false;
  if (node && !state.live.count(node)) return false;
  if (state.caret && state.live.count(state.caret)) state.caret->state &= ~TVIS_SELECTED;
  // Tested again because the handler may have deleted the old item too. A null caret isn't in the
  // live set and so stays null.
  Node* old = state.live.count(state.caret) ? state.caret : nullptr;
  // Set before EnsureVisible, whose notices to the parent may lead it to ask for the caret.
  state.caret = node;
  if (node) {
    node->state |= TVIS_SELECTED;
    EnsureVisible(hwnd, state, node);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  // Filled in again so that the states sent are those after the change, with TVIS_SELECTED now on
  // the new item.
  FillNotifyItem(old, notice.itemOld);
  FillNotifyItem(node, notice.itemNew);
  SendNotify(hwnd, &notice.hdr, TVN_SELCHANGEDA);
  return true;
}

// An item counts as within itself. A null node is within nothing.
bool IsWithin(const Node* node, const Node* ancestor) {
  for (const Node* up = node; up; up = up->parent) {
    if (up == ancestor) return true;
  }
  return false;
}

void DeleteChildren(HWND hwnd, TreeViewState& state, Node* parent);

// Tells the parent of each item going, deepest first, and forgets them.
void Forget(HWND hwnd, TreeViewState& state, Node* node) {
  // The children go first. The item itself is still live while its notice is out, so the parent
  // can query it by handle to release its own data; the caller frees the node afterwards.
  DeleteChildren(hwnd, state, node);
  NMTREEVIEWA notice{};
  FillNotifyItem(node, notice.itemOld);
  SendNotify(hwnd, &notice.hdr, TVN_DELETEITEMA);
  state.live.erase(node);
}

void DeleteChildren(HWND hwnd, TreeViewState& state, Node* parent) {
  // The list is taken over first, so the tree no longer shows these children while notices go out.
  // Their memory lasts until this function returns, which keeps the parent pointers below them
  // usable.
  std::vector<std::unique_ptr<Node>> children = std::move(parent->children);
  parent->children.clear();
  for (auto& child : children) Forget(hwnd, state, child.get());
}

// The order matters: end the edit, move the selection, drop the other pointers to the item, unlink
// it, send the notices, and only then free it. Given the hidden root, it empties the tree and
// keeps the root node.
bool DeleteItem(HWND hwnd, TreeViewState& state, Node* node) {
  // False discards the typed text; the item it belongs to is going.
  if (state.editing && IsWithin(state.editing, node)) state.editor.End(false);
  if (state.caret && IsWithin(state.caret, node)) {
    // The selection moves to a neighbour (or to nothing).
    Node* parent = node->parent;
    // The next sibling is preferred, then the previous one, then the parent. From A, B, C,
    // deleting B selects C and deleting C selects B; the last top-level item leaves no selection.
    Node* next = nullptr;
    if (parent) {
      auto& siblings = parent->children;
      for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() != node) continue;
        if (i + 1 < siblings.size()) next = siblings[i + 1].get();
        else if (i > 0) next = siblings[i - 1].get();
        else if (parent != &state.root) next = parent;
      }
    }
    if (node != &state.root) Select(hwnd, state, next, TVC_UNKNOWN);
    // The parent may have refused the new selection. The caret is dropped all the same, or it
    // would point to a freed node.
    if (state.caret && IsWithin(state.caret, node)) state.caret = nullptr;
  }
  if (state.dropHighlight && IsWithin(state.dropHighlight, node)) state.dropHighlight = nullptr;
  if (state.insertMark && IsWithin(state.insertMark, node)) state.insertMark = nullptr;
  if (node == &state.root) {
    DeleteChildren(hwnd, state, &state.root);
    state.caret = nullptr;
  } else {
    Node* parent = node->parent;
    auto& siblings = parent->children;
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == node; });
    if (found == siblings.end()) return false;
    // Ownership moves to a local first, so the node is out of its siblings' list but still in
    // memory while Forget sends the notices.
    std::unique_ptr<Node> owned = std::move(*found);
    siblings.erase(found);
    Forget(hwnd, state, owned.get());
    // An item left without children closes, unless the parent announced children for it and may
    // fill it again.
    if (parent != &state.root && parent->children.empty() && !parent->childrenAnnounced) {
      parent->state &= ~TVIS_EXPANDED;
    }
  }
  Changed(hwnd, state);
  return true;
}

bool Expand(HWND hwnd, TreeViewState& state, Node* node, UINT action) {
  // TVE_TOGGLE is 3, the bits of collapse (1) and expand (2) together, so it also serves as the
  // mask that strips flags such as TVE_COLLAPSERESET.
  const UINT kind = action & TVE_TOGGLE;
  bool open = IsOpen(node);
  const bool wantOpen = kind == TVE_EXPAND ? true : kind == TVE_COLLAPSE ? false : !open;
  // Nothing to do and no notice sent if the item already stands as wanted. A reset goes on even
  // for a closed item, since it may still hold children to drop.
  if (wantOpen == open && !(action & TVE_COLLAPSERESET)) return false;
  // An announcement is enough; the children needn't exist yet.
  if (wantOpen && !HasChildren(hwnd, state, node)) return false;
  NMTREEVIEWA notice{};
  notice.action = wantOpen ? TVE_EXPAND : TVE_COLLAPSE;
  FillNotifyItem(node, notice.itemNew);
  // Here the parent can add the children of an item it only announced, or answer nonzero to keep
  // the item as it is.
  if (SendNotify(hwnd, &notice.hdr, TVN_ITEMEXPANDINGA)) return false;
  if (!state.live.count(node)) return false;
  if (wantOpen) {
    // TVIS_EXPANDEDONCE stays on when the item closes. It goes out in the state of the expanding
    // notice, so a parent that fills items there can tell a first opening from a later one.
    node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    node->state &= ~TVIS_EXPANDED;
    // The selection must not stay on a row that just closed. Select opens only the ancestors of
    // this node, not the node itself, so it doesn't undo the closing.
    if (state.caret && state.caret != node && IsWithin(state.caret, node)) Select(hwnd, state, node, TVC_UNKNOWN);
    if (action & TVE_COLLAPSERESET) {
      // The next opening then counts as the first again, and the parent can fill the item anew.
      node->state &= ~TVIS_EXPANDEDONCE;
      DeleteChildren(hwnd, state, node);
    }
  }
  Changed(hwnd, state);
  FillNotifyItem(node, notice.itemNew);
  SendNotify(hwnd, &notice.hdr, TVN_ITEMEXPANDEDA);
  return true;
}

// Takes over only the fields named in the mask and leaves the others, so inserting and changing an
// item can share it.
void CopyIn(Node& node, const TVITEMA& in) {
  if (in.mask & TVIF_TEXT) {
    // The callback marker is compared as a pointer before the text is read, since there is no
    // string behind it. A null text becomes empty.
    node.textCallback = in.pszText == LPSTR_TEXTCALLBACKA;
    node.text = node.textCallback || !in.pszText ? "" : in.pszText;
  }
  if (in.mask & TVIF_IMAGE) node.image = in.iImage;
  if (in.mask & TVIF_SELECTEDIMAGE) node.selectedImage = in.iSelectedImage;
  if (in.mask & TVIF_PARAM) node.data = in.lParam;
  if (in.mask & TVIF_CHILDREN) {
    node.childrenAnnounced = true;
    node.announcedChildren = in.cChildren;
  }
  if (in.mask & TVIF_STATE) {
    const UINT mask = in.stateMask & ~TVIS_SELECTED;  // the selection changes only by selecting
    // Only bits in the mask change. State 0x0020 with mask 0xF000 and new bits 0x2000 becomes
    // 0x2020: the item stays open and gets state image 2.
    node.state = (node.state & ~mask) | (in.state & mask);
  }
}

// Returns a null handle for a null structure or an unknown parent. A parent of null or TVI_ROOT
// makes a top-level item.
HTREEITEM Insert(HWND hwnd, TreeViewState& state, const TVINSERTSTRUCTA* in) {
  if (!in) return nullptr;
  Node* parent = (in->hParent == nullptr || in->hParent == TVI_ROOT) ? &state.root : NodeOf(state, in->hParent);
  if (!parent) return nullptr;
  auto node = std::make_unique<Node>();
  CopyIn(*node, in->item);
  node->state &= ~(TVIS_SELECTED);
  node->parent = parent;
  auto& siblings = parent->children;
  // The end is the default. It holds for TVI_LAST, for null, and for a handle that isn't a child
  // of this parent.
  size_t at = siblings.size();
  if (in->hInsertAfter == TVI_FIRST) {
    at = 0;
  } else if (in->hInsertAfter == TVI_SORT) {
    const std::string text = TextOf(hwnd, state, node.get());
    // Goes past entries that compare equal, so a new item lands after its equals: "b" into a, B, c
    // goes to place 2. This relies on the siblings already being in order.
    at = 0;
    while (at < siblings.size() && CompareNoCase(TextOf(hwnd, state, siblings[at].get()), text) <= 0) ++at;
  } else if (in->hInsertAfter != TVI_LAST && in->hInsertAfter != nullptr) {
    Node* after = NodeOf(state, in->hInsertAfter);
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == after; });
    if (found != siblings.end()) at = static_cast<size_t>(found - siblings.begin()) + 1;
  }
  // Kept because the owning pointer is moved away on the next line.
  Node* made = node.get();
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
  state.live.insert(made);
  Changed(hwnd, state);
  return HandleOf(made);
}

// Steps to the next or previous sibling, or gives null past either end. The node must have a
// parent, so the hidden root may not be passed.
Node* Sibling(Node* node, int step) {
  auto& siblings = node->parent->children;
  size_t i = node->siblingHint;
  // The hint is only a guess: it must be in range and still hold this node, or the list is
  // searched.
  if (i >= siblings.size() || siblings[i].get() != node) {
    for (i = 0; i < siblings.size() && siblings[i].get() != node; ++i) {
    }
    if (i == siblings.size()) return nullptr;
    node->siblingHint = i;
  }
  // Signed, so that stepping back from place 0 gives -1 rather than wrapping round.
  const auto next = static_cast<std::ptrdiff_t>(i) + step;
  if (next < 0 || next >= static_cast<std::ptrdiff_t>(siblings.size())) return nullptr;
  Node* found = siblings[static_cast<size_t>(next)].get();
  // Passing the hint on lets a walk along many siblings search at most once instead of at every
  // step.
  found->siblingHint = static_cast<size_t>(next);
  return found;
}

// The codes in the first switch are answered from the state and ignore the item; those after it
// need a live item, apart from the child of the root.
Node* NextItem(HWND hwnd, TreeViewState& state, HTREEITEM item, UINT code) {
  Node* node = NodeOf(state, item);
  switch (code) {
    case TVGN_ROOT: return state.root.children.empty() ? nullptr : state.root.children.front().get();
    case TVGN_CARET: return state.caret;
    case TVGN_DROPHILITE: return state.dropHighlight;
    case TVGN_FIRSTVISIBLE: {
      const std::vector<Row>& rows = Rows(state);
      return state.top < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(state.top)].node : nullptr;
    }
    case TVGN_LASTVISIBLE: {
      const std::vector<Row>& rows = Rows(state);
      // The last open row of the whole tree, which may lie far below the window.
      return rows.empty() ? nullptr : rows.back().node;
    }
    default: break;
  }
  if (!node) {
    // A null item or TVI_ROOT stands for the hidden root, so its first child is the first
    // top-level item.
    if (code == TVGN_CHILD && (item == nullptr || item == TVI_ROOT)) {
      return state.root.children.empty() ? nullptr : state.root.children.front().get();
    }
    return nullptr;
  }
  switch (code) {
    case TVGN_NEXT: return Sibling(node, 1);
    case TVGN_PREVIOUS: return Sibling(node, -1);
    // The hidden root isn't handed out; top-level items have no parent for the caller.
    case TVGN_PARENT: return node->parent == &state.root ? nullptr : node->parent;
    case TVGN_CHILD: return node->children.empty() ? nullptr : node->children.front().get();
    // Visible here means having an open row, whether or not it is scrolled into the window.
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      const std::vector<Row>& rows = Rows(state);
      const int row = RowOf(state, node);
      if (row < 0) return nullptr;
      const int next = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
      return next >= 0 && next < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(next)].node : nullptr;
    }
    default: return nullptr;
  }
  (void)hwnd;
}

// Reorders the owning pointers only, so handles stay valid. Both ways of sorting are stable: items
// that compare equal keep their order. The caller must call Changed afterwards.
void SortChildren(HWND hwnd, TreeViewState& state, Node* parent, bool recurse, PFNTVCOMPARE compare, LPARAM data) {
  auto& children = parent->children;
  if (compare) {
    std::stable_sort(children.begin(), children.end(),
                     [&](const auto& a, const auto& b) { return compare(a->data, b->data, data) < 0; });
  } else {
    // The texts are fetched once up front. Fetching them while comparing could send the parent a
    // notice for every comparison.
    std::vector<std::pair<std::string, Node*>> keyed;
    for (auto& child : children) keyed.push_back({TextOf(hwnd, state, child.get()), child.get()});
    std::vector<std::unique_ptr<Node>> sorted;
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return CompareNoCase(a.first, b.first) < 0; });
    for (auto& entry : keyed) {
      Node* node = entry.second;
      auto found = std::find_if(children.begin(), children.end(), [node](const auto& p) { return p.get() == node; });
      // Leaves a null pointer behind in the old list, which later searches pass over since they
      // look for a real node.
      sorted.push_back(std::move(*found));
    }
    children = std::move(sorted);
  }
  if (recurse) {
    for (auto& child : children) SortChildren(hwnd, state, child.get(), true, compare, data);
  }
}

// Answers only for the fields in the mask, for the item named by hItem. An unknown handle gives
// false and leaves the structure alone.
bool GetItem(HWND hwnd, TreeViewState& state, TVITEMA* out) {
  if (!out) return false;
  Node* node = NodeOf(state, out->hItem);
  if (!node) return false;
  if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
    CopyText(TextOf(hwnd, state, node), static_cast<WPARAM>(out->cchTextMax), reinterpret_cast<LPARAM>(out->pszText));
  }
  // Fetching the text may have asked the parent, which may have deleted the item.
  if (!state.live.count(node)) return false;
  // The stored value is given as it is, so I_IMAGECALLBACK can come back; the parent isn't asked
  // here.
  if (out->mask & TVIF_IMAGE) out->iImage = node->image;
  if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = node->selectedImage;
  if (out->mask & TVIF_PARAM) out->lParam = node->data;
  if (out->mask & TVIF_STATE) out->state = node->state & out->stateMask;
  if (out->mask & TVIF_CHILDREN) {
    // An announced count is also passed on unchanged, even as I_CHILDRENCALLBACK. Without one, the
    // answer is whether there are children now.
    out->cChildren = node->childrenAnnounced ? node->announcedChildren : (node->children.empty() ? 0 : 1);
  }
  return true;
}

// ------------------------------------------------------------ painting

COLORREF Resolve(COLORREF color, int fallback) { return color == CLR_DEFAULT ? GetSysColor(fallback) : color; }

// Sets every second pixel of an upright or level line, both ends included and given in either
// order: x from 9 to 19 sets 9, 11 and so on up to 19.
void DrawDottedLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color) {
  if (x1 == x2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); y += 2) SetPixel(hdc, x1, y, color);
  } else {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); x += 2) SetPixel(hdc, x, y1, color);
  }
}

void PaintRow(HWND hwnd, TreeViewState& state, HDC hdc, int rowIndex, NMTVCUSTOMDRAW& draw, LRESULT prepaint,
              bool focused) {
  // A copy, because the notices sent below may lead to the row list being rebuilt.
  const Row row = Rows(state)[static_cast<size_t>(rowIndex)];
  Node* node = row.node;
  const RowParts parts = PartsOf(hwnd, state, rowIndex);
  const DWORD style = StyleOf(hwnd);
  // Without the focus the selection is drawn only under TVS_SHOWSELALWAYS, and then in the button
  // colours. A drop highlight shows either way.
  const bool showSelection = focused || (style & TVS_SHOWSELALWAYS);
  const bool selected = ((node->state & TVIS_SELECTED) && showSelection) || (node->state & TVIS_DROPHILITED) ||
                        node == state.dropHighlight;
  draw.nmcd.rc = parts.row;
  draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(HandleOf(node));
  draw.nmcd.uItemState = ((node->state & TVIS_SELECTED) ? CDIS_SELECTED : 0u) |
                         ((node == state.caret && focused) ? CDIS_FOCUS : 0u);
  draw.nmcd.lItemlParam = node->data;
  draw.iLevel = row.level;
  // These two colours are put in before the parent is asked, so it can replace them; the text
  // drawing below uses whatever is in the structure by then.
  draw.clrText = selected ? GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT) : Resolve(state.textColor, COLOR_WINDOWTEXT);
  draw.clrTextBk = selected ? GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : Resolve(state.background, COLOR_WINDOW);
  LRESULT answer = CDRF_DODEFAULT;
  HGDIOBJ fontBefore = GetCurrentObject(hdc, OBJ_FONT);
  // Parents are asked about single items only if they requested it at the start of the paint.
  if (prepaint & CDRF_NOTIFYITEMDRAW) {
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    answer = SendNotify(hwnd, &draw.nmcd.hdr, NM_CUSTOMDRAW);
  }
  if ((answer & CDRF_SKIPDEFAULT) || !state.live.count(node)) return;

  const COLORREF lineColor = GetSysColor(COLOR_GRAYTEXT);
  const int midY = (parts.row.top + parts.row.bottom) / 2;
  const int midX = (parts.button.left + parts.button.right) / 2;
  const bool rootLines = (style & TVS_LINESATROOT) != 0;
  if ((style & TVS_HASLINES) && (row.level > 0 || rootLines)) {
    DrawDottedLine(hdc, midX, midY, parts.button.right, midY, lineColor);
    const bool last = Sibling(node, 1) == nullptr;
    // Only the first top-level item has nothing above it to join, so its upright line starts at
    // the middle. Other first children join the line to their parent.
    const bool first = node->parent == &state.root && Sibling(node, -1) == nullptr;
    DrawDottedLine(hdc, midX, first ? midY : parts.row.top, midX, last ? midY : parts.row.bottom, lineColor);
    // The lines of open ancestors that go on below this row.
    int x = midX - state.indent;
    // Each step up is one indent to the left. An ancestor without a next sibling gets no line, as
    // its own ended at its row.
    for (Node* up = node->parent; up && up != &state.root; up = up->parent, x -= state.indent) {
      if (Sibling(up, 1) && (up->parent != &state.root || rootLines)) DrawDottedLine(hdc, x, parts.row.top, x, parts.row.bottom, lineColor);
    }
  }
  if ((style & TVS_HASBUTTONS) && (row.level > 0 || rootLines) && HasChildren(hwnd, state, node)) {
    RECT box{midX - kButtonSize / 2, midY - kButtonSize / 2, midX + kButtonSize / 2 + 1, midY + kButtonSize / 2 + 1};
    // Filled first, to cover the dotted lines crossing behind the button.
    FillRect(hdc, &box, GetSysColorBrush(COLOR_WINDOW));
    HBRUSH frame = CreateSolidBrush(lineColor);
    FrameRect(hdc, &box, frame);
    DeleteObject(frame);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    MoveToEx(hdc, box.left + 2, midY, nullptr);
    LineTo(hdc, box.right - 2, midY);
    // The level stroke alone makes the minus; a closed item gets the upright one as well, making a
    // plus.
    if (!IsOpen(node)) {
      MoveToEx(hdc, midX, box.top + 2, nullptr);
      LineTo(hdc, midX, box.bottom - 2);
    }
    // The pen must be out of the device context before it is deleted.
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
  }
  // HasChildren may have asked the parent, so the node is checked again before its state is read.
  if (!state.live.count(node)) return;
  // Counts from 1, with 0 for no image: state 0x2000 gives 2, which draws index 1 of the list. For
  // the control's own check boxes, 2 means checked.
  const UINT stateImage = (node->state & TVIS_STATEIMAGEMASK) >> 12;
  if (state.stateImages && stateImage > 0) {
    ImageList_Draw(state.stateImages, static_cast<int>(stateImage) - 1, hdc, parts.stateIcon.left, parts.stateIcon.top, ILD_TRANSPARENT);
  } else if (!state.stateImages && (style & TVS_CHECKBOXES)) {
    RECT box = parts.stateIcon;
    InflateRect(&box, -2, -2);
    DrawFrameControl(hdc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (stateImage == 2 ? DFCS_CHECKED : 0));
  }
  if (state.images) {
    const int image = ImageOf(hwnd, state, node, (node->state & TVIS_SELECTED) != 0);
    if (image >= 0 && state.live.count(node)) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(state.images, &cx, &cy);
      const UINT overlay = (node->state & TVIS_OVERLAYMASK) >> 8;
      ImageList_Draw(state.images, image, hdc, parts.icon.left, midY - cy / 2,
                     ILD_TRANSPARENT | INDEXTOOVERLAYMASK(overlay) | ((node->state & TVIS_CUT) ? ILD_BLEND50 : 0u));
    }
  }
  if (!state.live.count(node)) return;
  RECT label = parts.label;
  // The window's background is already painted, so the label is filled only when its colour
  // differs.
  if (selected || draw.clrTextBk != Resolve(state.background, COLOR_WINDOW)) {
    RECT fill = (style & TVS_FULLROWSELECT) ? RECT{label.left, label.top, parts.row.right, label.bottom} : label;
    SetBkColor(hdc, draw.clrTextBk);
    // Without any text this fills the rectangle with the background colour just set. The text
    // itself is drawn transparently over it.
    ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr);
  }
  SetTextColor(hdc, draw.clrText);
  const std::string text = TextOf(hwnd, state, node);
  RECT textArea{label.left + 2, label.top, label.right, label.bottom};
  // DT_NOPREFIX keeps an ampersand in the text from turning into an underline.
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &textArea, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (node == state.caret && focused) DrawFocusRect(hdc, &label);
  if (node == state.insertMark) {
    // The mark is 2 pixels high. For a label from 32 to 48 it covers 46 to 48 when the insert goes
    // after the item, and 31 to 33 when it goes before.
    const int y = state.insertAfter ? label.bottom - 1 : label.top;
    RECT mark{label.left, y - 1, parts.row.right, y + 1};
    FillRect(hdc, &mark, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  // The parent said it selected another font, so the former one goes back for the rows that
  // follow.
  if (answer & CDRF_NEWFONT) SelectObject(hdc, fontBefore);
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    SendNotify(hwnd, &draw.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

void Paint(HWND hwnd, TreeViewState& state, HDC hdc) {
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH background = CreateSolidBrush(Resolve(state.background, COLOR_WINDOW));
  FillRect(hdc, &client, background);
  DeleteObject(background);
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  SetBkMode(hdc, TRANSPARENT);
  NMTVCUSTOMDRAW draw{};
  draw.nmcd.hdc = hdc;
  draw.nmcd.rc = client;
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  // This answer steers the whole paint: whether the default drawing runs, whether each item is
  // announced, and whether a notice follows at the end.
  const LRESULT prepaint = SendNotify(hwnd, &draw.nmcd.hdr, NM_CUSTOMDRAW);
  if (!(prepaint & CDRF_SKIPDEFAULT)) {
    const bool focused = GetFocus() == hwnd;
    // One more than the whole rows, for the row cut off at the bottom. The loop tests the row
    // count again each time, since handlers may delete items while rows are drawn.
    const int last = std::min(static_cast<int>(Rows(state).size()), state.top + VisibleCount(hwnd, state) + 1);
    for (int i = state.top; i < last && i < static_cast<int>(Rows(state).size()); ++i) {
      PaintRow(hwnd, state, hdc, i, draw, prepaint, focused);
    }
  }
  if (prepaint & CDRF_NOTIFYPOSTPAINT) {
    draw.nmcd.rc = client;
    draw.nmcd.dwDrawStage = CDDS_POSTPAINT;
    SendNotify(hwnd, &draw.nmcd.hdr, NM_CUSTOMDRAW);
  }
  SelectObject(hdc, oldFont);
}

// ------------------------------------------------------------ input

void EndLabelEdit(HWND hwnd, Node* node, const char* text) {
  // The state is looked up afresh from the window, as the editor's callback carries only the
  // window and the node.
  ControlRef<TreeViewState> control = ControlOf<TreeViewState>(hwnd);
  if (!control) return;
  TreeViewState& state = *control.state;
  // Cleared before the notice goes out, so that a handler deleting the item doesn't end the edit a
  // second time.
  state.editing = nullptr;
  if (!state.live.count(node)) return;
  NMTVDISPINFOA info{};
  info.item.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_PARAM;
  info.item.hItem = HandleOf(node);
  info.item.pszText = const_cast<char*>(text);
  info.item.lParam = node->data;
  // The new text is taken only if the parent answers nonzero. A null text still sends the notice
  // but changes nothing.
  if (SendNotify(hwnd, &info.hdr, TVN_ENDLABELEDITA) && text && state.live.count(node)) {
    node->text = text;
    node->textCallback = false;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

// Returns the edit window, or null if the parent refuses or the item has no row. An edit still
// open is finished first and its text kept, even when no item is given.
HWND EditLabel(HWND hwnd, TreeViewState& state, Node* node) {
  if (state.editor.Active()) state.editor.End(true);
  if (!node) return nullptr;
  Select(hwnd, state, node, TVC_UNKNOWN);
  NMTVDISPINFOA info{};
  info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
  info.item.hItem = HandleOf(node);
  info.item.lParam = node->data;
  if (SendNotify(hwnd, &info.hdr, TVN_BEGINLABELEDITA) || !state.live.count(node)) return nullptr;
  // Worked out after the notices, which may have moved or hidden the row.
  const int row = RowOf(state, node);
  if (row < 0) return nullptr;
  RECT label = PartsOf(hwnd, state, row).label;
  state.editing = node;
  return state.editor.Begin(hwnd, label, TextOf(hwnd, state, node), ControlFont(state.font),
                            [hwnd, node](const char* text) { EndLabelEdit(hwnd, node, text); });
}

// After a press on an item: whether the mouse leaves the drag rectangle
// (SM_CXDRAG by SM_CYDRAG around the press) before the button comes up.
// The move that leaves it is taken; anything else stays queued. Headless,
// a press with nothing queued after it is a drag (scripted input posts a
// click's release at once).
bool DetectDrag(HWND hwnd, POINT point) {
  // PtInRect leaves out the right and bottom edges, hence the extra 1. With a drag width of 4 and
  // a press at x 50, the moves from 46 to 54 stay inside.
  RECT area{point.x - GetSystemMetrics(SM_CXDRAG), point.y - GetSystemMetrics(SM_CYDRAG),
            point.x + GetSystemMetrics(SM_CXDRAG) + 1, point.y + GetSystemMetrics(SM_CYDRAG) + 1};
  // The moves come here while the button is down.
  const HWND captured = GetCapture();
  SetCapture(hwnd);
  bool dragged = false;
  for (;;) {
    MSG msg;
    // Only looks, so that the message that ends the wait can be left in the queue.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (korvane::IsHeadless()) {
        dragged = true;
        break;
      }
      WaitMessage();
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      PeekMessageA(&msg, msg.hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
      POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      // The move's position is relative to the window it was sent to, while the area is relative
      // to this one.
      if (msg.hwnd != hwnd) MapWindowPoints(msg.hwnd, hwnd, &at, 1);
      if (!PtInRect(&area, at)) {
        dragged = true;
        break;
      }
      continue;
    }
    // Other input (the release above all) ends the wait and stays queued;
    // anything else runs on.
    const bool input = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                       (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) || msg.message == WM_QUIT ||
                       msg.message == WM_CANCELMODE;
    // WM_QUIT is among these and stays queued, so the outer message loop still gets it.
    if (input) break;
    PeekMessageA(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // A message dispatched above may have moved the capture elsewhere; then it is left there.
  // Otherwise the earlier holder gets it back.
  if (GetCapture() == hwnd) {
    ReleaseCapture();
    if (captured != nullptr) SetCapture(captured);
  }
  return dragged;
}

void Click(HWND hwnd, TreeViewState& state, POINT point, bool right, bool twice) {
  // Done before the hit test, as the focus notices may lead the parent to change the tree.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const TVHITTESTINFO hit = HitTest(hwnd, state, point);
  Node* node = NodeOf(state, hit.hItem);
  // Whether the press became a drag, once asked.
  int dragged = -1;
  // The wait runs at most once per press, because it takes moves out of the queue. Label editing
  // and dragging below share its answer.
  const auto drags = [&] {
    if (dragged < 0) dragged = DetectDrag(hwnd, point) ? 1 : 0;
    return dragged == 1;
  };
  if (!right && node) {
    if (hit.flags & TVHT_ONITEMBUTTON) {
      // The second press of a double click is ignored here, so a double click on the button
      // toggles once.
      if (!twice) Expand(hwnd, state, node, TVE_TOGGLE);
    } else if ((hit.flags & TVHT_ONITEMSTATEICON) && (StyleOf(hwnd) & TVS_CHECKBOXES)) {
      const UINT image = (node->state & TVIS_STATEIMAGEMASK) >> 12;
      // State image 2 is checked and becomes 1; 0 and 1 become 2, so a box without a state yet
      // gets checked. The click notice still follows, with the new state in place.
      node->state = (node->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(image == 2 ? 1u : 2u);
      InvalidateRect(hwnd, nullptr, TRUE);
    } else if (hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) {
      // Noted before Select, which would make it true for any item pressed.
      const bool wasCaret = node == state.caret;
      if (!twice) Select(hwnd, state, node, TVC_BYMOUSE);
      // A press on the caret's label edits it, unless the mouse drags away.
      if (!twice && wasCaret && (hit.flags & TVHT_ONITEMLABEL) && (StyleOf(hwnd) & TVS_EDITLABELS) &&
          ((StyleOf(hwnd) & TVS_DISABLEDRAGDROP) || !drags())) {
        EditLabel(hwnd, state, node);
        return;
      }
    }
  }
  // A press on an item that the mouse then drags away starts a drag.
  if (!twice && node && state.live.count(node) && (hit.flags & TVHT_ONITEM) &&
      !(StyleOf(hwnd) & TVS_DISABLEDRAGDROP) && drags() && state.live.count(node)) {
    NMTREEVIEWA drag{};
    drag.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    drag.itemNew.hItem = HandleOf(node);
    drag.itemNew.state = node->state;
    drag.itemNew.lParam = node->data;
    drag.ptDrag = point;
    SendNotify(hwnd, &drag.hdr, right ? TVN_BEGINRDRAGA : TVN_BEGINDRAGA);
    // A drag takes the place of the click, so no click notice follows.
    return;
  }
  NMHDR notice{};
  // A nonzero answer means the parent dealt with it; then a double click doesn't toggle the item
  // and a right click asks for no context menu.
  const LRESULT handled = SendNotify(hwnd, &notice, right ? NM_RCLICK : (twice ? NM_DBLCLK : NM_CLICK));
  if (twice && !right && !handled && node && state.live.count(node) && (hit.flags & TVHT_ONITEM)) {
    Expand(hwnd, state, node, TVE_TOGGLE);
  }
  if (right && !handled) {
    POINT screen = point;
    // WM_CONTEXTMENU carries screen coordinates, unlike the mouse messages.
    ClientToScreen(hwnd, &screen);
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
  }
}

void KeyDown(HWND hwnd, TreeViewState& state, WPARAM key) {
  struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
  } notice{};
  notice.wVKey = static_cast<WORD>(key);
  SendNotify(hwnd, &notice.hdr, TVN_KEYDOWN);
  // Rows and caret are read after the notice, so changes made by its handler count. The notice's
  // answer is not used.
  const std::vector<Row>& rows = Rows(state);
  if (rows.empty()) return;
  Node* caret = state.caret;
  const int row = caret ? RowOf(state, caret) : -1;
  Node* next = nullptr;
  switch (key) {
    // Without a caret the row is -1: both Up and Down then go to the first row. On the last row
    // Down stays where it is.
    case VK_UP: next = row > 0 ? rows[static_cast<size_t>(row - 1)].node : rows.front().node; break;
    case VK_DOWN: next = row + 1 < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row + 1)].node : caret; break;
    case VK_HOME: next = rows.front().node; break;
    case VK_END: next = rows.back().node; break;
    case VK_LEFT:
      // Left first closes an open item and otherwise goes to its parent. Right mirrors this: it
      // opens a closed item and otherwise goes to the first child.
      if (caret && IsOpen(caret)) {
        Expand(hwnd, state, caret, TVE_COLLAPSE);
        return;
      }
      next = caret && caret->parent != &state.root ? caret->parent : caret;
      break;
    case VK_RIGHT:
      if (caret && !IsOpen(caret) && HasChildren(hwnd, state, caret)) {
        Expand(hwnd, state, caret, TVE_EXPAND);
        return;
      }
      next = caret && !caret->children.empty() ? caret->children.front().get() : caret;
      break;
    case VK_ADD: if (caret) Expand(hwnd, state, caret, TVE_EXPAND); return;
    case VK_SUBTRACT: if (caret) Expand(hwnd, state, caret, TVE_COLLAPSE); return;
    case VK_F2: if (caret && (StyleOf(hwnd) & TVS_EDITLABELS)) EditLabel(hwnd, state, caret); return;
    case VK_RETURN: {
      NMHDR enter{};
      SendNotify(hwnd, &enter, NM_RETURN);
      return;
    }
    default: return;
  }
  // If the key leads back to the caret, this only scrolls it into view.
  if (next) Select(hwnd, state, next, TVC_BYKEYBOARD);
}

// Gives the place where the list is stored, so reading and setting share it. Other kinds give
// null.
HIMAGELIST* ImageListSlot(TreeViewState& state, WPARAM which) {
  if (which == TVSIL_NORMAL) return &state.images;
  if (which == TVSIL_STATE) return &state.stateImages;
  return nullptr;
}

// Font and paint messages go to the shared handlers first. Cases that break out of the switch go
// on to DefWindowProc; those that return do not.
LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<TreeViewState> control = ControlOf<TreeViewState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  TreeViewState& state = *control.state;
  LRESULT result = 0;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) {
    // A new font changes the row height and so the number of rows that fit.
    if (message == WM_SETFONT) Changed(hwnd, state);
    return result;
  }
  // Taken from lParam for every message, but it means something only for the mouse messages that
  // use it.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  LRESULT painted = 0;
  const auto paint = [&](HDC hdc, const RECT&) { Paint(hwnd, state, hdc); };
  if (HandlePaintMessages(hwnd, message, wParam, paint, &painted)) return painted;
  switch (message) {
    case WM_DESTROY:
      state.editor.End(false);
      // Done while the window still exists, so that the parent gets a delete notice for every item
      // and can free its data.
      DeleteItem(hwnd, state, &state.root);
      break;
    case WM_SIZE: UpdateScrollBar(hwnd, state); InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETREDRAW:
      state.redraw = wParam != 0;
      // Does the layout and repaint that Changed put off while redraw was off.
      if (state.redraw) Changed(hwnd, state);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR notice{};
      SendNotify(hwnd, &notice, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: Click(hwnd, state, point, false, false); return 0;
    case WM_LBUTTONDBLCLK: Click(hwnd, state, point, false, true); return 0;
    case WM_RBUTTONDOWN: Click(hwnd, state, point, true, false); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, state, wParam); return 0;
    case WM_VSCROLL: {
      const int page = VisibleCount(hwnd, state);
      int top = state.top;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = HIWORD(wParam); break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = static_cast<int>(Rows(state).size()); break;
        default: return 0;
      }
      // May be out of range at this point; UpdateScrollBar clamps it. SB_BOTTOM with 20 rows and a
      // page of 6 asks for 20 and ends at 14.
      state.top = top;
      UpdateScrollBar(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }

    case TVM_INSERTITEMA: return reinterpret_cast<LRESULT>(Insert(hwnd, state, reinterpret_cast<TVINSERTSTRUCTA*>(lParam)));
    case TVM_DELETEITEM: {
      auto item = reinterpret_cast<HTREEITEM>(lParam);
      if (item == TVI_ROOT || item == nullptr) return DeleteItem(hwnd, state, &state.root);
      Node* node = NodeOf(state, item);
      return node ? DeleteItem(hwnd, state, node) : FALSE;
    }
    case TVM_EXPAND: {
      Node* node = NodeOf(state, reinterpret_cast<HTREEITEM>(lParam));
      return node ? Expand(hwnd, state, node, static_cast<UINT>(wParam)) : FALSE;
    }
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      // The caller stores the item's handle at the start of the rectangle, so it must be read
      // before the answer overwrites it.
      Node* node = NodeOf(state, *reinterpret_cast<HTREEITEM*>(rect));
      const int row = node ? RowOf(state, node) : -1;
      if (row < 0) return FALSE;
      const RowParts parts = PartsOf(hwnd, state, row);
      *rect = wParam ? parts.label : parts.row;
      return TRUE;
    }
    // Counts closed-away items too, but not the hidden root.
    case TVM_GETCOUNT: return static_cast<LRESULT>(state.live.size());
    case TVM_GETINDENT: return state.indent;
    // No less than 13, so that the button of 9 pixels fits into the indent: a request for 5 gives
    // 13.
    case TVM_SETINDENT: state.indent = std::max(static_cast<int>(wParam), kButtonSize + 4); Changed(hwnd, state); return 0;
    case TVM_GETIMAGELIST: {
      HIMAGELIST* slot = ImageListSlot(state, wParam);
      return slot ? reinterpret_cast<LRESULT>(*slot) : 0;
    }
    case TVM_SETIMAGELIST: {
      HIMAGELIST* slot = ImageListSlot(state, wParam);
      if (!slot) return 0;
      // The former list is handed back and not destroyed here.
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lParam);
      Changed(hwnd, state);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(HandleOf(NextItem(hwnd, state, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam))));
    case TVM_SELECTITEM: {
      auto item = reinterpret_cast<HTREEITEM>(lParam);
      Node* node = NodeOf(state, item);
      // A null item is allowed and clears the selection or the drop highlight; an unknown handle
      // is refused.
      if (item && !node) return FALSE;
      switch (wParam) {
        case TVGN_CARET: return Select(hwnd, state, node, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
          state.dropHighlight = node;
          InvalidateRect(hwnd, nullptr, TRUE);
          return TRUE;
        case TVGN_FIRSTVISIBLE: {
          if (!node) return FALSE;
          EnsureVisible(hwnd, state, node);
          // Clamping follows, so an item near the end may stand below the first line of the
          // window.
          state.top = RowOf(state, node);
          UpdateScrollBar(hwnd, state);
          InvalidateRect(hwnd, nullptr, TRUE);
          return TRUE;
        }
        default: return FALSE;
      }
    }
    case TVM_GETITEMA: return GetItem(hwnd, state, reinterpret_cast<TVITEMA*>(lParam));
    case TVM_SETITEMA: {
      auto* in = reinterpret_cast<TVITEMA*>(lParam);
      Node* node = in ? NodeOf(state, in->hItem) : nullptr;
      if (!node) return FALSE;
      const bool wasOpen = IsOpen(node);
      // State bits are written directly, so an item opened or closed this way sends no expanding
      // notice.
      CopyIn(*node, *in);
      if (wasOpen != IsOpen(node)) state.rowsValid = false;
      Changed(hwnd, state);
      return TRUE;
    }
    case TVM_EDITLABELA: return reinterpret_cast<LRESULT>(EditLabel(hwnd, state, NodeOf(state, reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(state.editor.Edit());
    // wParam asks to cancel, so it is turned round: FALSE keeps the typed text.
    case TVM_ENDEDITLABELNOW: state.editor.End(wParam == FALSE); return TRUE;
    case TVM_GETVISIBLECOUNT: return VisibleCount(hwnd, state);
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      *info = HitTest(hwnd, state, info->pt);
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      Node* parent = nullptr;
      PFNTVCOMPARE compare = nullptr;
      LPARAM data = 0;
      HTREEITEM item = nullptr;
      if (message == TVM_SORTCHILDRENCB) {
        auto* sort = reinterpret_cast<TVSORTCB*>(lParam);
        if (!sort || !sort->lpfnCompare) return FALSE;
        item = sort->hParent;
        compare = sort->lpfnCompare;
        data = sort->lParam;
      } else {
        item = reinterpret_cast<HTREEITEM>(lParam);
      }
      parent = (item == nullptr || item == TVI_ROOT) ? &state.root : NodeOf(state, item);
      if (!parent) return FALSE;
      // Only sorting by text can go down into the children; a sort with a callback covers one
      // level.
      SortChildren(hwnd, state, parent, message == TVM_SORTCHILDREN && wParam, compare, data);
      Changed(hwnd, state);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
      Node* node = NodeOf(state, reinterpret_cast<HTREEITEM>(lParam));
      if (!node) return FALSE;
      EnsureVisible(hwnd, state, node);
      return TRUE;
    }
    case TVM_SETINSERTMARK: {
      auto item = reinterpret_cast<HTREEITEM>(lParam);
      Node* node = NodeOf(state, item);
      // Null takes the mark away; a handle that isn't live leaves the present one in place.
      if (item && !node) return FALSE;
      state.insertMark = node;
      state.insertAfter = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      const int old = ItemHeight(state);
      // Read as signed, so -1 arrives as a negative number and, like 0, returns to the height
      // worked out from font and images.
      const int height = static_cast<int>(static_cast<short>(LOWORD(wParam)));
      state.itemHeight = height <= 0 ? 0 : height;
      Changed(hwnd, state);
      return old;
    }
    case TVM_GETITEMHEIGHT: return ItemHeight(state);
    case TVM_SETBKCOLOR: {
      const COLORREF old = state.background;
      state.background = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    // CLR_DEFAULT comes back when no colour was set, not the system colour in use.
    case TVM_GETBKCOLOR: return static_cast<LRESULT>(state.background);
    case TVM_SETTEXTCOLOR: {
      const COLORREF old = state.textColor;
      state.textColor = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(state.textColor);
    case TVM_GETITEMSTATE: {
      // Here the item comes in wParam and the mask of wanted bits in lParam.
      Node* node = NodeOf(state, reinterpret_cast<HTREEITEM>(wParam));
      return node ? static_cast<LRESULT>(node->state & static_cast<UINT>(lParam)) : 0;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; without it a second press would come
// as another plain one.
void RegisterTreeViewClass() {
  RegisterControlClass(WC_TREEVIEWA, TreeViewProc, CS_DBLCLKS);
}

}  // namespace korvane::user
