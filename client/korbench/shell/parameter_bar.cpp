/*
 * Offers the variables a scene can use in two linked lists, a set list and the names of the chosen
 * set, and lets the user tie the chosen name to a property by drawing a line from the link button
 * to a shape or a property sheet. The edited scene decides the observed queries; these, with the
 * global and scene parameters, become m_sets, whose elements the set list's item data points to.
 * Update hints, query notices and the idle update rebuild the sets. The link gesture runs on mouse
 * capture from StartLink through TrackLink and DropLink to EndLink, which also serves Escape and
 * lost capture.
 */
#include "client/korbench/shell/parameter_bar.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/propsheet/property_sheet.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/shell/graphics_frame.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/disp_id_array.h"
#include "gpk/props/property_info.h"
#include "gpk/props/property_type.h"
#include "gpk/props/variable.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "winext/views/view_tabs.h"

IMPLEMENT_DYNAMIC(KcParameterBar, CDialogBar)

bool KcParameterBar::s_defaultVisible = true;

namespace {

// The queries of the data nodes that enclose the target scene, in the
// order the walk meets them.
class KcGetVisibleQueriesVisitor : public KcDrawingVisitor {
 public:
  KcGetVisibleQueriesVisitor(KcDrawing* target, std::vector<KcQuery*>* queries)
      : KcDrawingVisitor(0), m_target(target), m_queries(queries) {}

  bool VisitDataNode(KcShapeNode*) override { return true; }
  bool VisitDrawing(KcDrawing* drawing) override {
    if (drawing != m_target) return true;
    // While the target is being visited, the node stack holds the path that leads to it. A stack
    // node that is no data node, or whose data link is no query link, gives a null query and is
    // skipped.
    for (KcShapeNode* node : GetNodeStack()) {
      auto* data = dynamic_cast<KcDataNode*>(node);
      auto* link = data != nullptr ? dynamic_cast<KcQueryLinkNode*>(data->GetDataLink()) : nullptr;
      KcQuery* query = link != nullptr ? link->GetQuery() : nullptr;
      // Two nested data nodes on the same query yield one entry. Each entry carries a reference
      // that the caller of the walk must release, as RefreshFromView does.
      if (query != nullptr && std::find(m_queries->begin(), m_queries->end(), query) == m_queries->end()) {
        query->AddRef();
        m_queries->push_back(query);
      }
    }
    return true;
  }

 private:
  // Borrowed, not counted: the caller keeps the scene alive during the walk.
  KcDrawing* m_target;
  std::vector<KcQuery*>* m_queries;
};

}  // namespace

BEGIN_MESSAGE_MAP(KcParameterBar, CDialogBar)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_POSTACTION, OnPostAction)
END_MESSAGE_MAP()

KcParameterBar::KcParameterBar() = default;

// The queries must be left before the bar goes, since they hold it as an observer and would
// otherwise notify a destroyed object. The two scenes and a remaining link target give back their
// references too.
KcParameterBar::~KcParameterBar() {
  if (m_target != nullptr) m_target->Release();
  m_sets.clear();
  RemoveAllQueries();
  SetScenes(nullptr, nullptr);
}

// The order matters: the font is made before the lists that use it, and the label is measured with
// it before RecalcLayout places anything. A failed step returns FALSE and leaves the later ones
// undone.
BOOL KcParameterBar::Create(CWnd* pParentWnd, UINT nID) {
  if (!CDialogBar::Create(pParentWnd, kTemplate, WS_CHILD | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, nID)) return FALSE;
  CString title;
  title.LoadString(IDS_VARIABLES_BAR_TITLE);
  SetWindowText(title);
  // Eight points in the user-interface face.
  LOGFONT description{};
  // Without a default font the structure stays zeroed, and height, weight and face are still set
  // below.
  if (CFont* gui = KcUtils::GetDefaultUIFont()) gui->GetLogFont(&description);
  // Negative asks for the character height rather than the cell height. 8 * 96 / 72 is 10.67,
  // which MulDiv rounds to 11, so the height is -11 whatever the screen's resolution.
  description.lfHeight = -::MulDiv(8, 96, 72);
  description.lfWidth = 0;
  description.lfWeight = FW_NORMAL;
  const CString face = KcUtils::GetDefaultUIFontFace();
  std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%s", static_cast<LPCTSTR>(face));
  if (!m_font.CreateFontIndirect(&description)) return FALSE;
  SetFont(&m_font);
  // The set list is unsorted so that the sets keep the order they are built in, globals first; the
  // names are sorted. The height of 100 includes the dropped part of the list.
  if (!m_setList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                        CRect(0, 0, kListWidth, 100), this, IDC_VARIABLE_SET_LIST) ||
      !m_variableList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT,
                             CRect(0, 0, kListWidth, 100), this, IDC_VARIABLE_LIST))
    return FALSE;
  m_setList.SetFont(&m_font);
  m_variableList.SetFont(&m_font);
  m_label.LoadString(IDS_VARIABLES_LABEL);
  {
    // Measured in the font OnPaint draws with, so the controls to the right clear the text. The
    // old font goes back before the context is destroyed.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    m_labelExtent = dc.GetTextExtent(m_label);
    dc.SelectObject(old);
  }
  RecalcLayout();
  return TRUE;
}

// Everything is placed from the label's width. With a label 60 wide, the lists start at x 74 and
// 284 and the button covers x 492 to 512. The handle tests let it run before the lists exist.
void KcParameterBar::RecalcLayout() {
  const int w = m_labelExtent.cx;
  const int h = m_labelExtent.cy;
  m_labelRect = CRect(8, (kBarHeight - h) / 2 + 1, 8 + w, (kBarHeight - h) / 2 + 1 + h);
  if (m_setList.GetSafeHwnd() != nullptr) m_setList.MoveWindow(w + 14, 4, kListWidth, 100);
  if (m_variableList.GetSafeHwnd() != nullptr) m_variableList.MoveWindow(w + 224, 4, kListWidth, 100);
  m_buttonRect = CRect(w + 432, 6, w + 452, 25);
}

// The bar spans its parent's client width plus 10; only without a parent does it end 8 past the
// link button.
CSize KcParameterBar::CalcFixedLayout(BOOL, BOOL) {
  int width = m_buttonRect.right + 8;
  if (CWnd* frame = GetParent()) {
    CRect client;
    frame->GetClientRect(&client);
    width = client.Width() + 10;
  }
  return CSize(width, kBarHeight);
}

KcGraphicsFrame* KcParameterBar::GetFrame() const { return dynamic_cast<KcGraphicsFrame*>(AfxGetParentFrame(this)); }

KcDesignView* KcParameterBar::GetActiveDesignView() const {
  KcGraphicsFrame* frame = GetFrame();
  return frame != nullptr ? frame->GetEditedView() : nullptr;
}

// The new scenes are referenced before the old ones are released: with the same scene passed
// again, releasing first could drop its last reference.
void KcParameterBar::SetScenes(KcDrawing* frameScene, KcDrawing* editedScene) {
  if (frameScene != nullptr) frameScene->AddRef();
  if (editedScene != nullptr) editedScene->AddRef();
  if (m_frameScene != nullptr) m_frameScene->Release();
  if (m_editedScene != nullptr) m_editedScene->Release();
  m_frameScene = frameScene;
  m_editedScene = editedScene;
}

// ------------------------------------------------------------ the queries

void KcParameterBar::AddQuery(KcQuery* query, bool refresh) {
  // Null and a query already listed are ignored, so a query has one reference and one observer
  // entry here, which RemoveQuery or RemoveAllQueries undoes. Pass refresh as false when adding
  // several and rebuild once afterwards.
  if (query == nullptr || std::find(m_queries.begin(), m_queries.end(), query) != m_queries.end()) return;
  query->AddRef();
  m_queries.push_back(query);
  query->AddObserver(this);
  if (refresh) RefreshVariableSets();
}

void KcParameterBar::RemoveQuery(KcQuery* query, bool refresh) {
  auto found = std::find(m_queries.begin(), m_queries.end(), query);
  if (found == m_queries.end()) return;
  // Taken off the list first, and released last: the release may destroy the query, so
  // RemoveObserver has to come before it.
  m_queries.erase(found);
  query->RemoveObserver(this);
  query->Release();
  if (refresh) RefreshVariableSets();
}

void KcParameterBar::RemoveAllQueries() {
  for (KcQuery* query : m_queries) {
    query->RemoveObserver(this);
    query->Release();
  }
  m_queries.clear();
}

void KcParameterBar::OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc*) { RemoveQuery(query, true); }

void KcParameterBar::OnQueryRenamed(KcQuery* query, const CString&) {
  if (std::find(m_queries.begin(), m_queries.end(), query) != m_queries.end()) RefreshVariableSets();
}

void KcParameterBar::OnQueryModified(KcQuery* query, bool changed) {
  // A notice without a change, or from a query the bar does not list, costs no rebuild.
  if (changed && std::find(m_queries.begin(), m_queries.end(), query) != m_queries.end()) RefreshVariableSets();
}

// -------------------------------------------------------------- the sets

void KcParameterBar::FindVisibleQueries(KcProjectDoc* document, KcDrawing* scene, std::vector<KcQuery*>* queries) {
  // The result is only appended to; with no document, no scene or a top-level scene it stays as it
  // was.
  if (document == nullptr || scene == nullptr) return;
  // No data node encloses a top-level scene: only a nested one needs the
  // walk (every parameter bar asks once per scene it shows).
  const KcDrawingDLP& topLevel = document->GetDrawings();
  for (POSITION position = topLevel.GetHeadPosition(); position != nullptr;)
    if (topLevel.GetNext(position) == scene) return;
  KcGetVisibleQueriesVisitor visitor(scene, queries);
  document->ForEachDrawing(&visitor);
}

void KcParameterBar::RefreshFromView() {
  RemoveAllQueries();
  KcDesignView* view = GetActiveDesignView();
  KcDrawing* edited = view != nullptr ? view->GetDrawing() : nullptr;
  KcGraphicsFrame* frame = GetFrame();
  if (edited != nullptr) {
    m_document = edited->GetDocument();
    std::vector<KcQuery*> visible;
    FindVisibleQueries(m_document, edited, &visible);
    // The visitor's reference is dropped once AddQuery has taken its own, leaving one per query.
    // The sets are not rebuilt in this loop but once at the end, after SetScenes has stored the
    // scenes they are read from.
    for (KcQuery* query : visible) {
      AddQuery(query, false);
      query->Release();
    }
  }
  SetScenes(frame != nullptr ? frame->GetDrawing() : nullptr, edited);
  RefreshVariableSets();
}

// Rebuilds the sets from the parameters and queries and keeps the user's choice where it still
// exists. Returns false when memory runs out or the list refuses an item.
bool KcParameterBar::RefreshVariableSets() {
  int rememberedKind = -1;
  CString rememberedName;
  if (m_setList.GetSafeHwnd() != nullptr)
    if (const int selected = m_setList.GetCurSel(); selected >= 0) {
      // The item data points into m_sets, so kind and name are copied out now, before the old sets
      // are destroyed.
      const auto* set = reinterpret_cast<const KcVarSet*>(m_setList.GetItemData(selected));
      if (set != nullptr) {
        rememberedKind = set->m_kind;
        rememberedName = set->m_name;
      }
    }
  // Built aside first: if memory runs out midway, m_sets and the list still match each other with
  // their former contents.
  std::vector<std::unique_ptr<KcVarSet>> sets;
  try {
    CString name;
    name.LoadString(IDS_GLOBAL_PARAMETERS_SCOPE);
    auto globals = std::make_unique<KcVarSet>(name, 0);
    if (m_document != nullptr)
      for (POSITION position = m_document->GetGlobalParameters()->GetHeadPosition(); position != nullptr;)
        globals->m_names.Add(m_document->GetGlobalParameters()->GetNext(position)->GetName());
    sets.push_back(std::move(globals));
    // With nothing selected before, the global set (kind 0) is chosen.
    if (rememberedKind < 0) rememberedKind = 0;
    // The scene's set appears only when it has parameters, while the global set is present even
    // when empty, so item 0 exists as a fallback.
    if (m_frameScene != nullptr && !m_frameScene->GetParameters()->IsEmpty()) {
      name.LoadString(IDS_SCENE_PARAMETERS_SET);
      auto scene = std::make_unique<KcVarSet>(name, 1);
      for (POSITION position = m_frameScene->GetParameters()->GetHeadPosition(); position != nullptr;)
        scene->m_names.Add(m_frameScene->GetParameters()->GetNext(position)->GetName());
      sets.push_back(std::move(scene));
    }
    // A scene that no data node encloses offers every query of the world.
    if (m_queries.empty() && m_document != nullptr)
      for (POSITION position = m_document->GetQueries()->GetHeadPosition(); position != nullptr;)
        AddQuery(m_document->GetQueries()->GetNext(position), false);
    for (KcQuery* query : m_queries) {
      KcColumnDLP columns;
      // Unnamed columns are removed before the test for emptiness, so a query with nothing but
      // unnamed columns offers no set, like one whose columns cannot be read.
      if (!query->GetColumnNames(&columns, false) || columns.RemoveUnnamed() < 0 || columns.IsEmpty()) continue;
      auto set = std::make_unique<KcVarSet>(query->GetName(), 2);
      for (POSITION position = columns.GetHeadPosition(); position != nullptr;)
        set->m_names.Add(columns.GetNext(position)->GetEffectiveName());
      sets.push_back(std::move(set));
    }
  } catch (const std::bad_alloc&) {
    CString text;
    text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Destroys the old sets, to which the list's items still point. The list must be emptied before
  // anything reads its item data again.
  m_sets = std::move(sets);
  if (m_setList.GetSafeHwnd() == nullptr) return true;
  m_setList.SetRedraw(FALSE);
  m_setList.ResetContent();
  int selected = -1;
  bool refused = false;
  for (const std::unique_ptr<KcVarSet>& set : m_sets) {
    const int index = m_setList.AddString(set->m_name);
    if (index < 0) {
      refused = true;
      break;
    }
    m_setList.SetItemData(index, reinterpret_cast<DWORD_PTR>(set.get()));
    // Kinds 0 and 1 occur at most once, so the kind is enough; query sets (kind 2) are told apart
    // by name, ignoring case. With globals, scene and Orders listed, a remembered kind 2 named
    // "orders" selects index 2. A renamed or vanished query falls back to item 0.
    if (set->m_kind == rememberedKind && (set->m_kind != 2 || set->m_name.CompareNoCase(rememberedName) == 0))
      selected = index;
  }
  m_setList.SetCurSel(selected >= 0 ? selected : 0);
  m_setList.SetRedraw(TRUE);
  if (refused) return false;
  // Setting the selection from code sends no CBN_SELCHANGE, so the names have to be refilled here.
  FillVariableList();
  return true;
}

// Shows the names of the selected set. A name chosen before stays chosen if the new set has it
// too; otherwise the first one is.
void KcParameterBar::FillVariableList() {
  if (m_variableList.GetSafeHwnd() == nullptr) return;
  if (m_setList.GetCount() == 0) {
    m_variableList.ResetContent();
    return;
  }
  int selected = m_setList.GetCurSel();
  if (selected < 0) selected = 0;
  const auto* set = reinterpret_cast<const KcVarSet*>(m_setList.GetItemData(selected));
  CString remembered;
  // Read before ResetContent, which clears the selected text.
  m_variableList.GetWindowText(remembered);
  m_variableList.SetRedraw(FALSE);
  m_variableList.ResetContent();
  if (set != nullptr)
    for (INT_PTR index = 0; index < set->m_names.GetSize(); ++index) m_variableList.AddString(set->m_names[index]);
  int again = remembered.IsEmpty() ? -1 : m_variableList.FindStringExact(-1, remembered);
  m_variableList.SetCurSel(again >= 0 ? again : 0);
  m_variableList.SetRedraw(TRUE);
  if (m_variableList.GetCount() == 0) m_variableList.Invalidate();
}

// Empty when there is no window or no selection; DropLink then links nothing.
CString KcParameterBar::GetSelectedVariable() const {
  CString text;
  const int selected = m_variableList.GetSafeHwnd() != nullptr ? m_variableList.GetCurSel() : -1;
  if (selected >= 0) m_variableList.GetLBText(selected, text);
  return text;
}

// Notices of the two lists end here and do not reach CDialogBar. The low word of wParam is the
// control id, the high word the notification code.
BOOL KcParameterBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == IDC_VARIABLE_SET_LIST || id == IDC_VARIABLE_LIST) {
    // The refill waits until the list has closed.
    if (id == IDC_VARIABLE_SET_LIST && HIWORD(wParam) == CBN_SELCHANGE) PostMessage(WM_POSTACTION, IDC_VARIABLE_SET_LIST, 0);
    return TRUE;
  }
  return CDialogBar::OnCommand(wParam, lParam);
}

LRESULT KcParameterBar::OnPostAction(WPARAM wParam, LPARAM) {
  // Reads the selection as it stands when the message arrives, not as it was when posted.
  if (wParam == IDC_VARIABLE_SET_LIST) FillVariableList();
  return 0;
}

void KcParameterBar::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
  switch (hint) {
    case HintQueriesInserted:
    case HintQueriesDeleted:
      if (auto* queries = dynamic_cast<KcHintInsAxlQuery*>(hintObject)) {
        const KcQueryDLP& list = queries->GetQueries();
        for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
          KcQuery* query = list.GetNext(position);
          if (hint == HintQueriesInserted)
            AddQuery(query, false);
          else
            RemoveQuery(query, false);
        }
        if (list.GetCount() == 1) RefreshVariableSets();
      }
      break;
    case HintCodeChanged:
      // A data node whose template holds the edited scene changed (its
      // query, say): the queries the template offers follow it.
      if (auto* change = dynamic_cast<KcHintCodeChange*>(hintObject);
          change != nullptr && m_editedScene != nullptr && !m_editedScene->IsProjectDrawing())
        if (auto* data = dynamic_cast<KcDataNode*>(change->GetObject())) {
          // The path holds the objects that lead down to the edited scene. A changed data node
          // that is not on it cannot alter the visible queries, so the change is passed over.
          KcPropertyBagDLP path;
          if (m_editedScene->TraversePath(&path) && path.Find(data) != nullptr) RefreshFromView();
        }
      break;
    case HintParametersInserted:
      if (auto* inserted = dynamic_cast<KcHintInsAxlParameter*>(hintObject);
          inserted != nullptr && (inserted->GetDrawing() == nullptr || inserted->GetDrawing() == m_frameScene)) {
        // The rebuild comes first: the new parameter can only be found in the lists once they
        // contain it, and the scene's first parameter is what brings its set into being.
        RefreshVariableSets();
        if (!inserted->GetParameters().IsEmpty()) {
          if (inserted->GetDrawing() != nullptr)
            for (int index = 0; index < m_setList.GetCount(); ++index)
              if (const auto* set = reinterpret_cast<const KcVarSet*>(m_setList.GetItemData(index));
                  set != nullptr && set->m_kind == 1 && m_setList.GetCurSel() != index) {
                // Selecting the set from code sends no notice either, so the names are refilled by
                // hand before the new one is looked up below.
                m_setList.SetCurSel(index);
                FillVariableList();
              }
          const CString name = inserted->GetParameters().GetHead()->GetName();
          m_variableList.SetCurSel(m_variableList.FindStringExact(-1, name));
        }
      }
      break;
    case HintParametersDeleted:
      if (auto* deleted = dynamic_cast<KcHintInsAxlParameter*>(hintObject);
          deleted != nullptr && (deleted->GetDrawing() == nullptr || deleted->GetDrawing() == m_frameScene))
        RefreshVariableSets();
      break;
    case HintParameterEdited:
      // Only a changed name matters to the lists; an edit that leaves the name alone causes no
      // rebuild.
      if (auto* edited = dynamic_cast<KcHintEditParameter*>(hintObject);
          edited != nullptr && (edited->GetDrawing() == nullptr || edited->GetDrawing() == m_frameScene) &&
          edited->GetParameter() != nullptr && edited->GetParameter()->GetName() != edited->GetPreviousName())
        RefreshVariableSets();
      break;
    case HintDrawingRenamed:
      if (auto* renamed = dynamic_cast<KcHintRenameDrawing*>(hintObject);
          renamed != nullptr && renamed->m_drawing == m_frameScene)
        RefreshVariableSets();
      break;
    default:
      break;
  }
}

void KcParameterBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  // Hovering holds no capture, so no mouse move arrives once the cursor has left the bar. The
  // raised edge is taken back here instead, by asking where the cursor is.
  if (m_look == Raised && !m_linking && !m_buttonHeld) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (!m_buttonRect.PtInRect(cursor)) SetLook(Flat);
  }
  KcDesignView* view = GetActiveDesignView();
  KcDrawing* edited = view != nullptr ? view->GetDrawing() : nullptr;
  // A switch to another view or scene is noticed by comparison. As m_editedScene is held by
  // reference, a new scene cannot turn up at its address and pass for the old one.
  if (edited != m_editedScene) RefreshFromView();
  CDialogBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// ------------------------------------------------------------- painting

void KcParameterBar::OnPaint() {
  CPaintDC dc(this);
  CFont* old = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  dc.TextOut(m_labelRect.left, m_labelRect.top, m_label);
  dc.SelectObject(old);
  DrawButton(&dc);
}

void KcParameterBar::DrawButton(CDC* dc) {
  CRect box = m_buttonRect;
  // The face is painted over first to wipe the former edge and picture, because SetLook
  // invalidates without erasing. The flat look draws no edge.
  dc->FillSolidRect(&box, ::GetSysColor(COLOR_BTNFACE));
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW);
  if (m_look == Raised)
    dc->Draw3dRect(&box, light, dark);
  else if (m_look == Sunken)
    dc->Draw3dRect(&box, dark, light);
  // The picture: a small chain link, moved down and right when pressed.
  const int shift = m_look == Sunken ? 1 : 0;
  // For a button from x 492 to 512 and y 6 to 25 the centre is (502, 15). The rings span x 495 to
  // 503 and 501 to 509, so they overlap by two; pressed, both move by one.
  const CPoint centre = box.CenterPoint() + CPoint(shift, shift);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  // No fill, so that the second ring does not cover the first where they overlap.
  CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  dc->Ellipse(centre.x - 7, centre.y - 3, centre.x + 1, centre.y + 4);
  dc->Ellipse(centre.x - 1, centre.y - 3, centre.x + 7, centre.y + 4);
  // The pen must be out of the context before it is destroyed at the end of the method.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

void KcParameterBar::SetLook(int look) {
  // Mouse moves call this constantly; without the test each would repaint the button.
  if (look == m_look) return;
  m_look = look;
  InvalidateRect(&m_buttonRect, FALSE);
}

// -------------------------------------------------------- the link button

void KcParameterBar::OnMouseMove(UINT nFlags, CPoint point) {
  // During the gesture, moves anywhere on the screen arrive here through the capture and pull the
  // line along instead of changing the button's look.
  if (m_linking) {
    CPoint screen = point;
    ClientToScreen(&screen);
    TrackLink(screen);
    return;
  }
  const bool over = m_buttonRect.PtInRect(point) != FALSE;
  if (m_buttonHeld)
    SetLook(over ? Sunken : Flat);
  else
    SetLook(over ? Raised : Flat);
  CDialogBar::OnMouseMove(nFlags, point);
}

// The gesture takes two clicks: press and release on the button start it, and the next press,
// wherever it falls, drops the link.
void KcParameterBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_linking) {
    CPoint screen = point;
    ClientToScreen(&screen);
    DropLink(screen);
    return;
  }
  if (m_buttonRect.PtInRect(point)) {
    m_buttonHeld = true;
    SetLook(Sunken);
    // Needed so that a release outside the bar still reaches OnLButtonUp.
    SetCapture();
    return;
  }
  CDialogBar::OnLButtonDown(nFlags, point);
}

void KcParameterBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_buttonHeld) {
    CDialogBar::OnLButtonUp(nFlags, point);
    return;
  }
  // Cleared before the capture is given up, since ReleaseCapture sends WM_CAPTURECHANGED at once.
  // A release on the button keeps the capture for StartLink.
  m_buttonHeld = false;
  SetLook(Flat);
  if (m_buttonRect.PtInRect(point))
    StartLink();
  else
    ::ReleaseCapture();
}

void KcParameterBar::OnCaptureChanged(CWnd* pWnd) {
  // Another window taking the capture, or none having it, abandons a held button or a running
  // gesture, as the next press would no longer come here.
  if (pWnd != this) {
    if (m_buttonHeld) {
      m_buttonHeld = false;
      SetLook(Flat);
    }
    if (m_linking) EndLink();
  }
  CDialogBar::OnCaptureChanged(pWnd);
}

BOOL KcParameterBar::PreTranslateMessage(MSG* pMsg) {
  if (m_linking && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    EndLink();
    return TRUE;
  }
  return CDialogBar::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------- the gesture

void KcParameterBar::DrawLine(const CPoint& end) {
  // A null window gives a context for the whole screen, so both ends are in screen coordinates.
  // R2_NOT inverts the pixels: drawing the same line a second time removes it. Calls must
  // therefore come in pairs, which m_lineShown keeps track of.
  CWindowDC dc(nullptr);
  const int oldRop = dc.SetROP2(R2_NOT);
  CPen pen(PS_DOT, 1, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(m_lineStart);
  dc.LineTo(end);
  dc.SelectObject(oldPen);
  dc.SetROP2(oldRop);
}

void KcParameterBar::StartLink() {
  if (::GetCapture() != m_hWnd) SetCapture();
  // The keys come here while the gesture runs: Escape ends it.
  SetFocus();
  m_linking = true;
  m_lineStart = CPoint(m_buttonRect.right + 6, m_buttonRect.CenterPoint().y);
  // Kept in screen coordinates from here on, as DrawLine expects.
  ClientToScreen(&m_lineStart);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  // The view starts with nothing selected, so that the selection during the gesture shows only the
  // shape the link would reach.
  if (KcDesignView* view = GetActiveDesignView()) view->SetSelection(nullptr, true);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  m_lineEnd = cursor;
  DrawLine(m_lineEnd);
  m_lineShown = true;
}

void KcParameterBar::TrackLink(const CPoint& screen) {
  // Erases the line at its old end before m_lineEnd changes; afterwards the old position would be
  // lost and its pixels would stay inverted.
  if (m_lineShown) DrawLine(m_lineEnd);
  m_lineEnd = screen;
  DrawLine(m_lineEnd);
  m_lineShown = true;
  // A shape of the design view under the cursor becomes the view's only
  // selection.
  KcDesignView* view = GetActiveDesignView();
  KcShapeNode* node = nullptr;
  if (view != nullptr && view->GetCanvas() != nullptr) {
    // Only the view or a child of it counts, so a shape hidden behind another window is not
    // picked.
    HWND under = ::WindowFromPoint(screen);
    if (under == view->GetSafeHwnd() || ::IsChild(view->GetSafeHwnd(), under)) {
      CPoint local = screen;
      view->ScreenToClient(&local);
      TRefPtrList<KcGlyph> chain;
      KcGlyph* glyph = view->GetCanvas()->GetGlyph(KcSPoint(local), &chain);
      node = dynamic_cast<KcShapeNode*>(view->FindGlyphNode(glyph));
      // If the glyph that was hit belongs to no shape node, the first one in the chain that does
      // is taken.
      for (POSITION position = chain.GetHeadPosition(); node == nullptr && position != nullptr;)
        node = dynamic_cast<KcShapeNode*>(view->FindGlyphNode(chain.GetNext(position)));
    }
  }
  // Moves within the same shape, or over none, leave the selection alone. On a change the new
  // target is referenced before the old is released, and m_target owns that reference until
  // EndLink.
  if (node == m_target) return;
  if (node != nullptr) node->AddRef();
  if (m_target != nullptr) m_target->Release();
  m_target = node;
  if (view == nullptr) return;
  if (node != nullptr) {
    KcDrawingNodeDLP nodes;
    nodes.AddTail(node);
    view->SetSelection(&nodes, false);
  } else {
    view->SetSelection(nullptr, true);
  }
}

void KcParameterBar::DropLink(const CPoint& screen) {
  // Brings m_target up to the point of the press, which may differ from the last move.
  TrackLink(screen);
  const CString name = GetSelectedVariable();
  // The line goes before any edit: repainted windows underneath would make a later inversion draw
  // a line instead of removing one.
  if (m_lineShown) {
    DrawLine(m_lineEnd);
    m_lineShown = false;
  }
  // A property sheet takes precedence over a shape. EndLink has to follow, as it releases the
  // m_target used here.
  if (!name.IsEmpty() && !DropOnPropertySheet(screen, name) && m_target != nullptr) ApplyToShape(m_target, name);
  EndLink();
}

bool KcParameterBar::DropOnPropertySheet(const CPoint& screen, const CString& name) {
  KcPropertySheet* sheet = nullptr;
  // Climbs from the window under the cursor, so a drop on a child control of the sheet counts as
  // well. FromHandlePermanent finds only windows that already have an object and makes no
  // temporary ones.
  for (HWND window = ::WindowFromPoint(screen); window != nullptr && sheet == nullptr; window = ::GetParent(window))
    sheet = DYNAMIC_DOWNCAST(KcPropertySheet, CWnd::FromHandlePermanent(window));
  if (sheet == nullptr) return false;
  CPoint point = screen;
  sheet->ScreenToClient(&point);
  // Into the editor over a Value cell, "=" before the name at its start;
  // on a name the formula is stored at once.
  sheet->DropText(point.x, point.y, name, true, point.x > sheet->GetColumnWidth(0));
  return true;
}

// Sets the node's dynamic property to a lookup of the name. A node without such a property, or a
// lookup or value that cannot be made, returns false before anything is edited.
bool KcParameterBar::ApplyToShape(KcShapeNode* node, const CString& name) {
  KcDesignView* view = GetActiveDesignView();
  KcProjectDoc* document = node->GetDocument();
  KcDispIDArray ids;
  if (view == nullptr || document == nullptr || !node->GetDynamicPropertyPath(&ids)) return false;
  KcPropertyInfo* info = node->FindPropertyInfoByPath(ids);
  if (info == nullptr) return false;
  // The lookup is made for the property's own type, so that its result fits the field.
  KcFunction* lookup = KcFunctionParser::CreateLookup(name, FieldTypeToPropertyType(info->GetFieldType()));
  if (lookup == nullptr) return false;
  KcPropertyValue* value = CreatePropertyValueForFunction(lookup);
  if (value == nullptr) {
    // No value has taken the lookup over, so it is deleted here; on the normal path only the value
    // is.
    delete lookup;
    return false;
  }
  const bool edited = document->EditProperty(view->GetLevel(), node, info, value, 0);
  delete value;
  if (!edited) return false;
  // Sent only after a successful edit, first the change and then the property to select. The hints
  // live on the stack, so receivers can use them only during the call.
  KcHintCodeChange code(view->GetLevel(), node);
  document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(this), HintCodeChanged, &code);
  KcHintPropertyValueSel selected(node, info->GetPathName());
  document->UpdateAllViewsAndFrames(reinterpret_cast<CView*>(this), HintPropertySelected, &selected);
  return true;
}

void KcParameterBar::EndLink() {
  // Drop, Escape and lost capture all end here. The flag is cleared first because ReleaseCapture
  // below leads back through OnCaptureChanged, which must then find no gesture to end.
  if (!m_linking) return;
  m_linking = false;
  if (m_lineShown) {
    DrawLine(m_lineEnd);
    m_lineShown = false;
  }
  if (m_target != nullptr) m_target->Release();
  m_target = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}
