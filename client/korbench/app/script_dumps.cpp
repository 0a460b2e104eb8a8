#include "client/korbench/app/script_dumps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>

#include <strings.h>

#include "axl/world/scene_obj.h"
#include "axl/world/shown_rows.h"
#include "client/korbench/app/script_windows.h"
#include "client/korbench/app/script_words.h"
#include "client/korbench/design/command.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/nodes/property_listing.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_dump.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/scene/scene_listing.h"
#include "client/korbench/propsheet/property_controls.h"
#include "client/korbench/query/datasheet_view.h"
#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/diagram/query_list_box.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/propsheet/property_sheet.h"
#include "client/korbench/shell/object_inspector_bar.h"
#include "winext/controls/combo_box_variants.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/shell/code_view.h"
#include "platform/afx/frames/frame_wnd.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/output_bar.h"
#include "client/korbench/shell/studio_bars.h"
#include "client/korbench/worldtree/nav_items.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "client/korbench/worldtree/structure_view.h"
#include "client/korbench/worldtree/world_frame.h"
#include "client/korbench/worldtree/world_tree.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/editor/syntax_edit_view.h"
#include "platform/afx/frames/mdi_frames.h"
#include "platform/user/list_controls.h"
#include "platform/user/menu.h"
#include "platform/user/range_controls.h"
#include "platform/user/window.h"
#include "winext/views/nav_tools.h"
#include "winext/controls/grid_view.h"

namespace korvane::studio::script {
namespace {

std::map<std::string, DumpWriter>& Table() {
  static std::map<std::string, DumpWriter> table;
  return table;
}

std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

std::string Inches(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", std::fabs(value) < 0.00005 ? 0.0 : value);
  return text;
}

// --------------------------------------------------------------- windows

// The window and its visible descendants, depth first, two blanks per level.
void WriteWindow(HWND window, int depth, HWND active, HWND focus, std::ostream& out) {
  RECT box{};
  ::GetWindowRect(window, &box);
  out << std::string(static_cast<size_t>(2 * depth), ' ') << WindowClassOf(window) << " #" << ::GetDlgCtrlID(window)
      << " " << QuoteForDump(WindowTextOf(window)) << " " << box.left << "," << box.top << "," << box.right << ","
      << box.bottom;
  if (window == active) out << " active";
  if (window == focus) out << " focus";
  if (!::IsWindowEnabled(window)) out << " disabled";
  char className[16] = {};
  ::GetClassNameA(window, className, sizeof className);
  if (strcasecmp(className, "Button") == 0 && ::SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED)
    out << " checked";
  out << "\n";
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  // In the order they were made.
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (::IsWindowVisible(*child)) WriteWindow(*child, depth + 1, active, focus, out);
}

bool DumpWindows(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  HWND window = ResolveWindow(arguments.empty() ? "frame" : arguments[0], error);
  if (window == nullptr) return false;
  KcMainFrame* main = GetStudioMainFrame();
  CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
  WriteWindow(window, 0, child != nullptr ? child->GetSafeHwnd() : nullptr, ::GetFocus(), out);
  return true;
}

// ----------------------------------------------------------------- menus

// A menu's items, one line each: its text as given ("&" and "\t" kept), its
// rectangle "L,T,R,B" on the screen and "disabled" or "checked" where so.
void WriteMenuItems(HWND owner, HMENU menu, std::ostream& out) {
  const int count = ::GetMenuItemCount(menu);
  for (int index = 0; index < count; ++index) {
    UINT state = ::GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION);
    // A popup's item count is in the high byte.
    if ((state & MF_POPUP) != 0) state &= 0xFFu;
    if ((state & MF_SEPARATOR) != 0) continue;
    char text[256] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(index), text, sizeof text, MF_BYPOSITION);
    RECT box{};
    ::GetMenuItemRect(owner, menu, static_cast<UINT>(index), &box);
    out << "  " << QuoteForDump(text) << " " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    if ((state & (MF_GRAYED | MF_DISABLED)) != 0) out << " disabled";
    if ((state & MF_CHECKED) != 0) out << " checked";
    out << "\n";
  }
}

// The main frame's menu bar, then each popup menu open, in the order they
// opened: where a person's click finds an item, and what it shows greyed.
bool DumpMenus(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr) {
    error = "no frame";
    return false;
  }
  const HWND frame = main->GetSafeHwnd();
  if (HMENU bar = ::GetMenu(frame)) {
    out << "bar\n";
    WriteMenuItems(frame, bar, out);
  }
  std::vector<HWND> popups;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM list) {
        char className[16] = {};
        ::GetClassNameA(window, className, sizeof className);
        if (std::strcmp(className, "#32768") == 0 && ::IsWindowVisible(window))
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&popups));
  // Made last, shown on top: the list holds the newest first.
  for (auto popup = popups.rbegin(); popup != popups.rend(); ++popup) {
    const auto menu = reinterpret_cast<HMENU>(::SendMessageA(*popup, MN_GETHMENU, 0, 0));
    if (menu == nullptr) continue;
    out << "popup\n";
    WriteMenuItems(::GetWindow(*popup, GW_OWNER), menu, out);
  }
  return true;
}

// ----------------------------------------------------------------- world

bool DumpWorld(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcKorbenchApp* app = GetStudioApp();
  auto* document = app != nullptr ? dynamic_cast<KcProjectDoc*>(app->GetActiveDocument()) : nullptr;
  if (document == nullptr) {
    error = "no world";
    return false;
  }
  DumpProject(*document, out);
  return true;
}

// ------------------------------------------------------------------ tree

// With rectangles, each visible item's line ends with a tab and its
// rectangle "L,T,R,B" in the tree's client coordinates (for drags).
void WriteTreeItems(CTreeCtrl& tree, HTREEITEM item, int depth, bool rectangles, std::ostream& out) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    const UINT state = tree.GetItemState(item, TVIS_SELECTED | TVIS_EXPANDED);
    std::string flags;
    if ((state & TVIS_SELECTED) != 0) flags = "selected";
    if ((state & TVIS_EXPANDED) != 0) flags += flags.empty() ? "expanded" : ",expanded";
    out << std::string(static_cast<size_t>(2 * depth), ' ') << Str(tree.GetItemText(item)) << "\t" << flags;
    CRect rect;
    if (rectangles && tree.GetItemRect(item, &rect, TRUE))
      out << "\t" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    out << "\n";
    WriteTreeItems(tree, tree.GetChildItem(item), depth + 1, rectangles, out);
  }
}

bool DumpTree(const std::vector<std::string>& given, std::ostream& out, std::string& error) {
  // "rects" last asks for the items' rectangles.
  std::vector<std::string> arguments = given;
  const bool rectangles = !arguments.empty() && arguments.back() == "rects";
  if (rectangles) arguments.pop_back();
  // "view": the active world frame's navigation chart.
  if (arguments.size() == 1 && arguments[0] == "view") {
    KcMainFrame* main = GetStudioMainFrame();
    auto* frame = main != nullptr ? dynamic_cast<KcWorldFrame*>(main->MDIGetActive()) : nullptr;
    auto* view = frame != nullptr && frame->GetMode() == KcWorldFrame::StructureMode
                     ? dynamic_cast<KcStructureView*>(frame->GetStructurePage())
                     : nullptr;
    if (view == nullptr || view->GetNavTree() == nullptr) {
      error = "no structure view";
      return false;
    }
    out << view->ListChart();
    return true;
  }
  // "view selected": the chart's selected items, by path, the focus marked.
  if (arguments.size() == 2 && arguments[0] == "view" && arguments[1] == "selected") {
    KcMainFrame* main = GetStudioMainFrame();
    auto* frame = main != nullptr ? dynamic_cast<KcWorldFrame*>(main->MDIGetActive()) : nullptr;
    auto* view = frame != nullptr && frame->GetMode() == KcWorldFrame::StructureMode
                     ? dynamic_cast<KcStructureView*>(frame->GetStructurePage())
                     : nullptr;
    KcNavTree* tree = view != nullptr ? view->GetNavTree() : nullptr;
    if (tree == nullptr) {
      error = "no structure view";
      return false;
    }
    for (KcTLItem* item = tree->FindFirst(); item != nullptr; item = tree->FindNext(item)) {
      if (tree->GetSelectionList()->Find(item) == nullptr) continue;
      out << "selected " << Str(static_cast<KcNavItem*>(item)->GetChartPath())
          << (item == tree->GetFocusItem() ? " focus" : "") << "\n";
    }
    return true;
  }
  HWND window = nullptr;
  if (arguments.empty()) {
    KcMainFrame* main = GetStudioMainFrame();
    CWnd* tree = main != nullptr ? main->GetWorldTree() : nullptr;
    window = tree != nullptr ? tree->GetSafeHwnd() : nullptr;
    if (window == nullptr) error = "no world tree";
  } else {
    window = ResolveWindow(arguments[0], error);
  }
  if (window == nullptr) return false;
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  if (std::string(name) != WC_TREEVIEWA) {
    error = "not a tree: " + WindowClassOf(window);
    return false;
  }
  CTreeCtrl tree;
  tree.m_hWnd = window;
  WriteTreeItems(tree, tree.GetRootItem(), 0, rectangles, out);
  tree.m_hWnd = nullptr;
  return true;
}

// ------------------------------------------------------------- selection

KcDesignView* ActiveDesignView() {
  KcMainFrame* main = GetStudioMainFrame();
  CFrameWnd* frame = main != nullptr ? main->GetActiveFrame() : nullptr;
  return frame != nullptr ? dynamic_cast<KcDesignView*>(frame->GetActiveView()) : nullptr;
}

bool DumpSelection(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  KcDesignView* view = ActiveDesignView();
  if (view == nullptr) {
    error = "no design view";
    return false;
  }
  // With "axes": first the view's current axis pair ("-" for none).
  if (std::find(arguments.begin(), arguments.end(), "axes") != arguments.end()) {
    const auto name = [](const KcDrawingNode* axis) { return axis != nullptr ? Str(axis->GetName()) : std::string("-"); };
    out << "axes " << name(view->GetXAxis()) << " " << name(view->GetYAxis()) << "\n";
  }
  const KcDrawingNodeDLP& selection = view->GetSelection();
  for (POSITION position = selection.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = selection.GetNext(position);
    KcDrawingNodeClass nodeClass;
    node->GetClass(nodeClass);
    out << "node " << nodeClass.m_number << " " << Str(node->GetClassName()) << " " << Str(node->GetName()) << " box ";
    KcSceneObj* scene = view->GetSceneObject();
    KcGlyph* glyph = scene != nullptr ? scene->GetChildObj(node->GetObjectName()) : nullptr;
    if (glyph != nullptr && view->GetCanvas() != nullptr) {
      const KcWBox& box = glyph->get_bbox();
      const KcWPoint low(box.left(), box.bottom());
      const KcWPoint high(box.right(), box.top());
      KcWPoint lowInches;
      KcWPoint highInches;
      view->GetCanvas()->WorldPointToInches(&low, &lowInches, true);
      view->GetCanvas()->WorldPointToInches(&high, &highInches, true);
      out << Inches(lowInches.x) << "," << Inches(lowInches.y) << "," << Inches(highInches.x) << ","
          << Inches(highInches.y);
    } else {
      out << "-";
    }
    out << "\n";
    ListProperties(*node, "  ", out);
  }
  return true;
}

// ------------------------------------------------------------------ undo

bool DumpUndo(const std::vector<std::string>&, std::ostream& out, std::string&) {
  KcCommandMgr* history = GetStudioCommandMgr();
  const KcCommandDLP& undo = history->GetUndoList();
  for (POSITION position = undo.GetTailPosition(); position != nullptr;)
    out << "undo " << Str(undo.GetPrev(position)->GetName()) << "\n";
  const KcCommandDLP& redo = history->GetRedoList();
  for (POSITION position = redo.GetTailPosition(); position != nullptr;)
    out << "redo " << Str(redo.GetPrev(position)->GetName()) << "\n";
  return true;
}

// The active frame's scene view, design or run-time, or null.
KcDrawingView* ActiveDrawingView() {
  KcMainFrame* main = GetStudioMainFrame();
  CFrameWnd* frame = main != nullptr ? main->GetActiveFrame() : nullptr;
  return frame != nullptr ? dynamic_cast<KcDrawingView*>(frame->GetActiveView()) : nullptr;
}

// The active scene view's zoom in per cent and its centre in inches: the
// scene editor's, or the run-time view's while its frame runs the scene.
bool DumpZoom(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcDrawingView* view = ActiveDrawingView();
  if (view == nullptr || view->GetCanvas() == nullptr) {
    error = "no design view";
    return false;
  }
  KcWPoint centre;
  view->GetCenter(centre);
  KcWPoint inches;
  view->GetCanvas()->WorldPointToInches(&centre, &inches, false);
  out << "zoom " << Inches(10000.0 / view->GetCurrentElevation()) << " centre " << Inches(inches.x) << ","
      << Inches(inches.y) << "\n";
  return true;
}

// The rows the active scene view's data sets show: "row DATASET C=V;C=V"
// per row (its columns in order), then "  glyph NAME L,T,R,B" per named
// glyph made from it, in the view's client pixels.
bool DumpRows(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcDrawingView* view = ActiveDrawingView();
  if (view == nullptr || view->GetCanvas() == nullptr) {
    error = "no scene view";
    return false;
  }
  for (const KsShownRow& row : ListShownRows(view->GetCanvas())) {
    std::string values;
    for (const auto& [name, text] : row.values) values += (values.empty() ? "" : ";") + name + "=" + text;
    out << "row " << row.dataSet << " " << values << "\n";
    for (const KsShownGlyph& glyph : row.glyphs)
      out << "  glyph " << glyph.name << " " << glyph.left << "," << glyph.top << "," << glyph.right << ","
          << glyph.bottom << "\n";
  }
  return true;
}

// "compiles N partial M": how often the active scene editor compiled its
// whole level for the canvas, and how often an edit, insertion or deletion
// made only its own nodes' objects.
bool DumpCompiles(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcDesignView* view = ActiveDesignView();
  if (view == nullptr) {
    error = "no design view";
    return false;
  }
  out << "compiles " << view->GetPopulateCount() << " partial " << view->GetPartialRefreshCount() << "\n";
  return true;
}

// The scene view's current tool: "tool KIND" with the navigation tool's
// kind (zoom-in, zoom-out, set-centre, interaction, enter-wormhole, grab,
// pan), or "tool other" for the designer's tools.
bool DumpTool(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcDrawingView* view = ActiveDrawingView();
  if (view == nullptr) {
    error = "no scene view";
    return false;
  }
  static const char* const kKinds[] = {"zoom-in", "zoom-out", "set-centre", "interaction",
                                       "enter-wormhole", "grab", "pan", "working"};
  const int kind = GetCurrentNavToolKind(view);
  out << "tool " << (kind >= 0 && kind < static_cast<int>(std::size(kKinds)) ? kKinds[kind] : "other") << "\n";
  return true;
}

// ------------------------------------------------------------ properties

bool DumpProperties(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr || main->GetObjectInspectorBar() == nullptr) {
    error = "no object inspector";
    return false;
  }
  if (const CString& shown = main->GetObjectInspectorBar()->GetShownName(); !shown.IsEmpty())
    out << "object " << Str(shown) << "\n";
  // Each shown row: its path name, its text and its Value cell "L,T,R,B"
  // in the sheet's client pixels.
  KcPropertySheet* sheet = main->GetObjectInspectorBar()->GetPropertySheet();
  if (sheet == nullptr || sheet->GetSafeHwnd() == nullptr) return true;
  for (int row = 0; row < sheet->GetRowCount(); ++row) {
    const CRect cell = sheet->GetValueRect(row);
    out << Str(sheet->GetRowName(row)) << "\t" << Str(sheet->GetRowText(row)) << "\t" << cell.left << ","
        << cell.top << "," << cell.right << "," << cell.bottom << "\n";
  }
  return true;
}

// ----------------------------------------------------------- formula bar

// The formula bar: its mode (0 property, 1 query, 2 inactive), the picker's
// text and item count, how many times it told the views of a pick and how
// many times its picker was filled.
bool DumpFormulaBar(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcMainFrame* main = GetStudioMainFrame();
  KcFormulaBar* bar = main != nullptr ? main->GetFormulaBar() : nullptr;
  if (bar == nullptr || bar->GetSafeHwnd() == nullptr) {
    error = "no formula bar";
    return false;
  }
  // As the bar shows it after an idle pass (the picker is filled lazily).
  bar->EnsurePicker();
  CString picked;
  bar->GetPicker().GetWindowText(picked);
  out << "mode " << bar->GetMode() << "\npicker " << Str(picked) << "\nitems " << bar->GetPicker().GetItemTotal()
      << "\nbroadcasts " << bar->GetSelectionBroadcasts() << "\nfills " << bar->GetPicker().GetFillCount() << "\n";
  // In query mode, the query field: its text, enabled or not, typed or not.
  if (bar->GetMode() == KcFormulaBar::QueryMode) {
    CString field;
    bar->GetQueryEdit().GetWindowText(field);
    out << "query-field " << Str(field) << (bar->GetQueryEdit().IsWindowEnabled() ? " enabled" : " disabled")
        << (bar->GetQueryEdit().IsTyped() ? " typed" : "") << "\n";
  }
  return true;
}

// ---------------------------------------------------------------- output

bool DumpOutput(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr || main->GetOutputBar() == nullptr) {
    error = "no output bar";
    return false;
  }
  for (const KcOutputBar::Line& line : main->GetOutputBar()->GetLines())
    out << line.kind << " " << Str(line.text) << "\n";
  return true;
}

// ---------------------------------------------------------------- status

// The main frame's status-bar panes after an idle update, one a line:
// "INDEX TEXT".
bool DumpStatus(const std::vector<std::string>&, std::ostream& out, std::string& error) {
  KcMainFrame* main = GetStudioMainFrame();
  CStatusBar* bar = main != nullptr ? main->GetStatusBar() : nullptr;
  if (bar == nullptr || bar->GetSafeHwnd() == nullptr) {
    error = "no status bar";
    return false;
  }
  bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  for (int index = 0; index < bar->GetCount(); ++index) out << index << " " << Str(bar->GetPaneText(index)) << "\n";
  return true;
}

// ------------------------------------------------------------------ code

// The active world frame's code view: "mode rich|text", then the text it
// shows, line by line. With "selection": "selection FROM TO TEXT" (UTF-16
// positions, the selected text) and "first line N" in place of the text.
// The editor's text in the window (the active view by default), one
// "text " line per line.
bool DumpText(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  HWND window = ResolveWindow(arguments.empty() ? "view" : arguments[0], error);
  if (window == nullptr) return false;
  auto* view = dynamic_cast<CSyntaxEditView*>(CWnd::FromHandlePermanent(window));
  CSyntaxEdit* model = view != nullptr ? view->GetEditModel() : nullptr;
  if (model == nullptr) {
    error = "no text editor";
    return false;
  }
  for (int line = 0; line < model->GetLineCount(); ++line)
    if (line + 1 < model->GetLineCount() || model->GetLineLength(line) > 0) out << "text " << Str(model->GetLine(line)) << "\n";
  return true;
}

// "help N": the help topic the window answers to a help hit test (0 when
// it has none).
bool DumpHelp(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  HWND window = ResolveWindow(arguments.empty() ? "view" : arguments[0], error);
  if (window == nullptr) return false;
  // At a client point when one is given, else at the window's corner.
  int x = 0;
  int y = 0;
  if (arguments.size() >= 3) {
    x = std::atoi(arguments[1].c_str());
    y = std::atoi(arguments[2].c_str());
  }
  out << "help " << ::SendMessage(window, WM_HELPHITTEST, 0, MAKELPARAM(x, y)) << "\n";
  return true;
}

bool DumpCode(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  KcMainFrame* main = GetStudioMainFrame();
  auto* frame = main != nullptr ? dynamic_cast<KcWorldFrame*>(main->MDIGetActive()) : nullptr;
  auto* view = frame != nullptr ? dynamic_cast<KcCodeView*>(frame->GetCodePage()) : nullptr;
  if (view == nullptr) {
    error = "no code view";
    return false;
  }
  out << "mode " << (KcCodeView::IsRichText() ? "rich" : "text") << "\n";
  CRichEditCtrl& edit = view->GetRichEditCtrl();
  if (!arguments.empty() && arguments[0] == "selection") {
    long from = 0;
    long to = 0;
    edit.GetSel(from, to);
    out << "selection " << from << " " << to << " " << Str(edit.GetSelText()) << "\n"
        << "first line " << edit.GetFirstVisibleLine() << "\n";
    return true;
  }
  CString text;
  edit.GetTextRange(0, edit.GetTextLength(), text);
  std::string lines = Str(text);
  for (char& ch : lines)
    if (ch == '\r') ch = '\n';
  out << lines << (lines.empty() || lines.back() != '\n' ? "\n" : "");
  return true;
}

// ------------------------------------------------------------------ grid

// A studio grid: "grid ROWS COLS top T left L", then "row N: V1|V2|..."
// (columns 1 on) for the header row and the rows in view, or for rows
// FIRST to LAST; a hidden row is "row N hidden". The design grid adds
// its widths, its selected columns and its open cell editor.
bool DumpGrid(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  if (arguments.empty()) {
    error = "dump grid W [FIRST LAST]";
    return false;
  }
  HWND window = ResolveWindow(arguments[0], error);
  if (window == nullptr) return false;
  CWnd* object = CWnd::FromHandlePermanent(window);
  KcGridCore* grid = nullptr;
  CRect client;
  if (auto* view = dynamic_cast<KcGridView*>(object)) grid = &view->GetGrid();
  if (auto* wnd = dynamic_cast<KcGridWnd*>(object)) grid = &wnd->GetGrid();
  if (grid == nullptr) {
    error = "not a grid: " + WindowClassOf(window);
    return false;
  }
  object->GetClientRect(&client);
  out << "grid " << grid->GetRowCount() << " " << grid->GetColCount() << " top " << grid->GetTopRow() << " left "
      << grid->GetLeftCol() << "\n";
  auto row = [&](long index) {
    if (grid->GetCellSource() != nullptr && grid->GetCellSource()->IsRowHidden(index)) {
      out << "row " << index << " hidden\n";
      return;
    }
    out << "row " << index << ":";
    for (int col = 1; col <= grid->GetColCount(); ++col) {
      const CString text = grid->GetCellSource() != nullptr ? grid->GetCellSource()->GetCellText(index, col) : CString();
      out << (col == 1 ? " " : "|") << Str(text);
    }
    out << "\n";
  };
  long first = grid->GetTopRow();
  long last = grid->GetRowCount() == 0 ? 0 : first + grid->GetRowsInView(client.Height()) - 1;
  if (arguments.size() >= 3) {
    first = std::max(1L, std::atol(arguments[1].c_str()));
    last = std::min(grid->GetRowCount(), std::atol(arguments[2].c_str()));
  }
  row(0);
  for (long index = first; index <= last; ++index) row(index);
  // What the data sheet says where its rows would be.
  if (auto* sheet = dynamic_cast<KcDatasheetView*>(object); sheet != nullptr && !sheet->GetEmptyReason().IsEmpty())
    out << "says " << Str(sheet->GetEmptyReason()) << "\n";
  // The design grid adds its column widths and its selected columns.
  if (auto* design = dynamic_cast<KcQueryMainGridCtrl*>(object)) {
    out << "widths";
    for (int col = 1; col <= grid->GetColCount(); ++col) out << (col == 1 ? " " : "|") << grid->GetColWidth(col);
    out << "\nselected " << design->GetSelFirst() << " " << design->GetSelLast() << "\n";
    // The open cell editor: its cell, window, selection, whether it holds
    // an entry and moves its caret with the arrows, and its text.
    if (KcQueryGridCellEdit* editor = design->GetCellEditor()) {
      int start = 0;
      int end = 0;
      editor->GetSel(start, end);
      CString text;
      editor->GetWindowText(text);
      out << "editor " << grid->GetCurrentRow() << " " << grid->GetCurrentCol() << " #" << editor->GetDlgCtrlID()
          << " sel " << start << " " << end << (design->IsEditing() ? " modified" : "")
          << (design->HasCaretKeys() ? " caret-keys" : "") << ": " << Str(text) << "\n";
    } else {
      out << "editor none\n";
    }
  }
  return true;
}


// ----------------------------------------------------------------- items

// Per item of a list box, combo box or list view: its text (a list view's
// first column), a tab, its rectangle "L,T,R,B" in the window's client
// pixels (a combo box's drop list: its own), and a tab and "selected" when
// selected.
bool DumpItems(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  if (arguments.size() != 1) {
    error = "dump items W";
    return false;
  }
  HWND window = ResolveWindow(arguments[0], error);
  if (window == nullptr) return false;
  // A drop-down list combo box of the studio lists the entries of its own list.
  if (auto* combo = dynamic_cast<KcComboBoxList*>(CWnd::FromHandlePermanent(window));
      combo != nullptr && combo->GetDropDownList() != nullptr && combo->GetDropDownList()->GetSafeHwnd() != nullptr)
    window = combo->GetDropDownList()->GetSafeHwnd();
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  const std::string className = name;
  const auto line = [&](const std::string& text, const RECT& box, bool selected) {
    out << text << "\t" << box.left << "," << box.top << "," << box.right << "," << box.bottom
        << (selected ? "\tselected" : "") << "\n";
  };
  if (className == "ListBox" || className == "ComboBox") {
    const bool list = className == "ListBox";
    const int count = static_cast<int>(::SendMessageA(window, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
    const bool multiple = list && (::GetWindowLongA(window, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    const int current = static_cast<int>(::SendMessageA(window, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
    for (int index = 0; index < count; ++index) {
      const int length = static_cast<int>(::SendMessageA(window, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, index, 0));
      std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
      ::SendMessageA(window, list ? LB_GETTEXT : CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<size_t>(std::max(length, 0)));
      RECT box{};
      if (list) ::SendMessageA(window, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&box));
      const bool selected = multiple ? ::SendMessageA(window, LB_GETSEL, index, 0) > 0 : index == current;
      line(text, box, selected);
    }
    return true;
  }
  if (className == WC_LISTVIEWA) {
    const int count = static_cast<int>(::SendMessageA(window, LVM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
      char buffer[512] = {};
      LVITEMA item{};
      item.iSubItem = 0;
      item.pszText = buffer;
      item.cchTextMax = sizeof buffer;
      ::SendMessageA(window, LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
      RECT box{};
      box.left = LVIR_BOUNDS;
      ::SendMessageA(window, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&box));
      const bool selected =
          (::SendMessageA(window, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) & LVIS_SELECTED) != 0;
      line(buffer, box, selected);
    }
    return true;
  }
  if (className == WC_TABCONTROLA) {
    const int count = static_cast<int>(::SendMessageA(window, TCM_GETITEMCOUNT, 0, 0));
    const int current = static_cast<int>(::SendMessageA(window, TCM_GETCURSEL, 0, 0));
    for (int index = 0; index < count; ++index) {
      RECT box{};
      ::SendMessageA(window, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&box));
      line(TabTextOf(window, index), box, index == current);
    }
    return true;
  }
  error = "no items in " + WindowClassOf(window);
  return false;
}

// ----------------------------------------------------------------- nodes

// Every level of the scene of the active world (by default the active
// frame's scene) as kvscene tree --props lists a scene.
bool DumpNodes(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  KcKorbenchApp* app = GetStudioApp();
  auto* document = app != nullptr ? dynamic_cast<KcProjectDoc*>(app->GetActiveDocument()) : nullptr;
  if (document == nullptr) {
    error = "no world";
    return false;
  }
  KcDrawing* scene = nullptr;
  if (!arguments.empty()) {
    scene = document->FindDrawing(arguments[0].c_str(), false);
  } else if (KcDesignView* view = ActiveDesignView(); view != nullptr && view->GetLevel() != nullptr) {
    scene = view->GetLevel()->GetDrawing();
  }
  if (scene == nullptr) {
    error = arguments.empty() ? "no scene" : "no scene " + arguments[0];
    return false;
  }
  ListScene(scene, true, out);
  return true;
}

}  // namespace

void RegisterDump(const std::string& kind, DumpWriter writer) { Table()[kind] = std::move(writer); }

// ----------------------------------------------------------------- lines

// The join lines of a query designer's tables view: "line A.C OP B.C at X
// Y", the point in the middle of the line's first stub in the view's client
// pixels (a click there selects it), and " selected" for the selected one.
bool DumpLines(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  if (arguments.empty()) {
    error = "dump lines W";
    return false;
  }
  HWND window = ResolveWindow(arguments[0], error);
  if (window == nullptr) return false;
  auto* view = dynamic_cast<KcQueryTablesView*>(CWnd::FromHandlePermanent(window));
  if (view == nullptr || view->GetDiagram() == nullptr) {
    error = "not a tables view: " + WindowClassOf(window);
    return false;
  }
  const CPoint scroll = view->GetScrollPosition();
  KcQueryLineList& lines = view->GetDiagram()->GetLines();
  for (POSITION position = lines.GetHeadPosition(); position != nullptr;) {
    const KcQueryLine* line = lines.GetNext(position);
    const CPoint at((line->GetPoint(0).x + line->GetPoint(1).x) / 2 - scroll.x, line->GetPoint(0).y - scroll.y);
    out << "line " << Str(line->GetFirstAlias()) << "." << Str(line->GetFirstColumn()) << " "
        << Str(line->GetOperator()) << " " << Str(line->GetSecondAlias()) << "." << Str(line->GetSecondColumn())
        << " at " << at.x << " " << at.y << (line == view->GetSelectedLine() ? " selected" : "") << "\n";
  }
  return true;
}

// "drag-cursor W": the cursor the last drag step from the designer's box W
// showed (206, 21233, 1 for the stop cursor, 0 before any).
bool DumpDragCursor(const std::vector<std::string>& arguments, std::ostream& out, std::string& error) {
  if (arguments.empty()) {
    error = "dump drag-cursor W";
    return false;
  }
  HWND window = ResolveWindow(arguments[0], error);
  if (window == nullptr) return false;
  auto* box = dynamic_cast<KcQueryDiagramListBox*>(CWnd::FromHandlePermanent(window));
  if (box == nullptr) {
    error = "not a designer box: " + WindowClassOf(window);
    return false;
  }
  out << "drag-cursor " << box->GetShownCursor() << "\n";
  return true;
}

const DumpWriter* FindDump(const std::string& kind) {
  auto found = Table().find(kind);
  return found != Table().end() ? &found->second : nullptr;
}

std::vector<std::string> DumpKinds() {
  std::vector<std::string> kinds;
  for (const auto& entry : Table()) kinds.push_back(entry.first);
  return kinds;
}

void RegisterStudioDumps() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterDump("windows", DumpWindows);
    RegisterDump("menus", DumpMenus);
    RegisterDump("world", DumpWorld);
    RegisterDump("tree", DumpTree);
    RegisterDump("selection", DumpSelection);
    RegisterDump("undo", DumpUndo);
    RegisterDump("zoom", DumpZoom);
    RegisterDump("rows", DumpRows);
    RegisterDump("compiles", DumpCompiles);
    RegisterDump("properties", DumpProperties);
    RegisterDump("formula-bar", DumpFormulaBar);
    RegisterDump("output", DumpOutput);
    RegisterDump("status", DumpStatus);
    RegisterDump("code", DumpCode);
    RegisterDump("tool", DumpTool);
    RegisterDump("grid", DumpGrid);
    RegisterDump("text", DumpText);
    RegisterDump("help", DumpHelp);
    RegisterDump("items", DumpItems);
    RegisterDump("nodes", DumpNodes);
    RegisterDump("lines", DumpLines);
    RegisterDump("drag-cursor", DumpDragCursor);
  });
}

}  // namespace korvane::studio::script
