/*
 * Runs the icon lists from which a designer picks shapes. An item carries a pointer to its shape
 * factory, and selecting it arms that factory: the views of the active scene frame get its tool. A
 * double-click inserts a shape directly, and a drag carries a serialized node to the drop target.
 * These paths share m_armed, which CancelTool and CancelSelection clear. Template nodes are loaded
 * when the page is created and stored when its window is destroyed, with the page's caption as the
 * key.
 */
#include "client/korbench/shell/palette_pages.h"

#include <vector>

#include "client/korbench/design/design_view.h"
#include "client/korbench/factories/palette_record.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/tree_context_menu.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/shape_outline.h"
#include "platform/afx/app/app_services.h"
#include "client/korbench/project/project_doc.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/ole/data_source.h"
#include "platform/afx/ole/drop_target.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/errors.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace palette_pages {

// The system's text for running out of memory, or for data in a format
// that cannot be written (DV_E_CLIPFORMAT), with the information icon.
void ShowWriteFailure(bool outOfMemory) {
  const DWORD error = outOfMemory ? ERROR_NOT_ENOUGH_MEMORY : static_cast<DWORD>(0x8004006A);
  char text[161] = {};
  ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace palette_pages
}  // namespace

using namespace palette_pages;

IMPLEMENT_DYNAMIC(KcPalettePanel, CListCtrl)
IMPLEMENT_DYNAMIC(KcFactoryPalette, KcPalettePanel)
IMPLEMENT_DYNAMIC(KcConnectorsPalette, KcFactoryPalette)
IMPLEMENT_DYNAMIC(KcControlsPalette, KcFactoryPalette)
IMPLEMENT_DYNAMIC(KcActiveXControlsPalette, KcFactoryPalette)
IMPLEMENT_DYNAMIC(KcDataSymbolsPalette, KcFactoryPalette)
IMPLEMENT_DYNAMIC(KcLayoutsPalette, KcFactoryPalette)
IMPLEMENT_DYNAMIC(KcPortalsPalette, KcFactoryPalette)
IMPLEMENT_DYNAMIC(KcBasicShapesPalette, KcFactoryPalette)

// ------------------------------------------------------------ KcPalettePanel

BEGIN_MESSAGE_MAP(KcPalettePanel, CListCtrl)
ON_WM_DESTROY()
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

BOOL KcPalettePanel::CreatePage(CWnd* parent) {
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | LVS_ICON | LVS_AUTOARRANGE |
                      LVS_SHOWSELALWAYS | LVS_SINGLESEL;
  if (!Create(style, CRect(0, 0, 50, 50), parent, GetPaletteId())) return FALSE;
  ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  SetFont(KcUtils::GetDefaultUIFont());
  return OnPageCreated() ? TRUE : FALSE;
}

bool KcPalettePanel::OnPageCreated() {
  // The caption comes before LoadPalette, which reads it back as the name of the stored value;
  // with no caption nothing would be loaded.
  SetWindowText(LoadStudioString(GetPaletteId()));
  SetWindowContextHelpId(GetPaletteId());
  SetBkColor(kBackground);
  SetTextBkColor(kBackground);
  SetTextColor(RGB(255, 255, 255));
  CWaitCursor wait;
  LoadPalette();
  Populate();
  return true;
}

LRESULT KcPalettePanel::OnHelpHitTest(WPARAM, LPARAM lParam) {
  // The casts to short keep the sign: 0xFFFF becomes -1 and not 65535, as a point left of or above
  // the client area needs.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  return static_cast<LRESULT>(HID_BASE_RESOURCE + GetHelpIdAt(point));
}

LRESULT KcPalettePanel::OnCommandHelp(WPARAM, LPARAM lParam) {
  DWORD context = static_cast<DWORD>(lParam);
  if (context == 0) {
    // The selected item's topic, else the page's.
    CRect item;
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    context = HID_BASE_RESOURCE + (selected >= 0 && GetItemRect(selected, &item, LVIR_BOUNDS)
                                       ? GetHelpIdAt(item.CenterPoint())
                                       : static_cast<UINT>(GetWindowContextHelpId()));
  }
  if (CWinApp* app = AfxGetApp()) app->WinHelp(context, HELP_CONTEXT);
  return TRUE;
}

void KcPalettePanel::OnDestroy() {
  // Has to run while the window still exists, since SavePalette takes its key from the window
  // text.
  SavePalette();
  CListCtrl::OnDestroy();
}

// ---------------------------------------------------------- KcFactoryPalette

BEGIN_MESSAGE_MAP(KcFactoryPalette, KcPalettePanel)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_CONTEXTMENU()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
ON_COMMAND(ID_RESTORE_DEFAULTS, OnRestoreDefaults)
ON_UPDATE_COMMAND_UI(ID_RESTORE_DEFAULTS, OnUpdateRestoreDefaults)
END_MESSAGE_MAP()

KcGraphicsFrame* KcFactoryPalette::ActiveSceneFrame() {
  KcMainFrame* main = GetStudioMainFrame();
  return main != nullptr ? dynamic_cast<KcGraphicsFrame*>(main->MDIGetActive()) : nullptr;
}

KcDesignView* KcFactoryPalette::ActiveSceneEditor() {
  KcGraphicsFrame* frame = ActiveSceneFrame();
  return frame != nullptr ? frame->GetDesignView() : nullptr;
}

KcShapeNodeFactory* KcFactoryPalette::FactoryOfItem(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  return reinterpret_cast<KcShapeNodeFactory*>(GetItemData(item));
}

int KcFactoryPalette::ItemAt(CPoint point) const {
  // Anywhere in an item's cell, not only on its icon or label.
  for (int item = 0; item < GetItemCount(); ++item) {
    CRect bounds;
    if (GetItemRect(item, &bounds, LVIR_BOUNDS) && bounds.PtInRect(point)) return item;
  }
  return -1;
}

KcShapeNodeFactory* KcFactoryPalette::FactoryAt(CPoint point) const { return FactoryOfItem(ItemAt(point)); }

void KcFactoryPalette::SelectItemAt(CPoint point) {
  const int item = ItemAt(point);
  // A press in a cell beside the icon and label is not a hit for the list itself, so the item is
  // selected here. The state change comes back through OnItemChanged, which arms the factory
  // unless the right button is being handled.
  if (item >= 0 && (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) == 0)
    SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

KcShapeNodeFactory* KcFactoryPalette::GetSelectedFactory() const {
  return FactoryOfItem(GetNextItem(-1, LVNI_SELECTED));
}

bool KcFactoryPalette::Populate() {
  KcShapeNodeFactoryDLP* factories = GetSafeHwnd() != nullptr ? GetFactories() : nullptr;
  if (factories == nullptr) return false;
  if (factories->IsEmpty() && GetItemCount() == 0) return true;
  // Deleting and inserting items sends item notices; the flag keeps OnItemChanged from arming a
  // factory while the list is half built.
  m_repopulating = true;
  DeleteAllItems();
  // The control lets go of the image list before it is deleted, so that it does not draw from a
  // dead handle.
  SetImageList(nullptr, LVSIL_NORMAL);
  m_images.DeleteImageList();
  // The first factory's bitmap sets the size for the whole page: 48 by 40 there makes each image
  // 48 by 40, and larger bitmaps are cut at the right and bottom. 32 by 30 holds when the first
  // factory has none.
  CSize size(32, 30);
  if (!factories->IsEmpty())
    if (CBitmap* first = factories->GetHead()->GetBitmap()) {
      BITMAP info{};
      if (first->GetBitmap(&info)) size = CSize(info.bmWidth, info.bmHeight);
    }
  m_images.Create(size.cx, size.cy, ILC_MASK | ILC_COLOR8, static_cast<int>(factories->GetCount()), 1);
  CClientDC screen(nullptr);
  int index = 0;
  for (POSITION position = factories->GetHeadPosition(); position != nullptr; ++index) {
    KcShapeNodeFactory* factory = factories->GetNext(position);
    // The image number equals the item number, so the loop must add exactly one image per factory
    // and in the same order: item 3 shows the fourth image added.
    InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, index, factory->GetName(), 0, 0, index,
               reinterpret_cast<LPARAM>(factory));
    // The bitmap copied into one of the image size; a factory without one
    // shows the mask colour, that is nothing.
    CBitmap image;
    image.CreateCompatibleBitmap(&screen, size.cx, size.cy);
    CDC target;
    target.CreateCompatibleDC(&screen);
    CBitmap* old = target.SelectObject(&image);
    target.FillSolidRect(0, 0, size.cx, size.cy, GetMaskColor());
    if (CBitmap* bitmap = factory->GetBitmap()) {
      CDC source;
      source.CreateCompatibleDC(&screen);
      CBitmap* oldSource = source.SelectObject(bitmap);
      target.BitBlt(0, 0, size.cx, size.cy, &source, 0, 0, SRCCOPY);
      source.SelectObject(oldSource);
    }
    // ImageList_Add needs a bitmap that is not selected into a device context, so this comes
    // before Add.
    target.SelectObject(old);
    m_images.Add(&image, GetMaskColor());
  }
  SetImageList(&m_images, LVSIL_NORMAL);
  m_repopulating = false;
  return true;
}

void KcFactoryPalette::SetTemplatesFromNodes(KcDrawingNodeDLP& nodes) {
  KcDrawingModel* model = GetDrawingModel();
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    KcShapeNodeFactory* factory = node->IsShape() ? model->FindFactory(node->GetDefaultNameId()) : nullptr;
    if (factory == nullptr) return;
    factory->SetTemplateNode(static_cast<KcShapeNode*>(node));
  }
}

void KcFactoryPalette::GetTemplateNodes(KcDrawingNodeDLP& nodes) {
  if (KcShapeNodeFactoryDLP* factories = GetFactories()) CollectTemplateNodes(*factories, nodes);
}

void KcFactoryPalette::GetFactoryNames(CStringList& names) {
  if (KcShapeNodeFactoryDLP* factories = GetFactories())
    for (POSITION position = factories->GetHeadPosition(); position != nullptr;)
      names.AddTail(factories->GetNext(position)->GetName());
}

bool KcFactoryPalette::LoadPalette() {
  CString page;
  GetWindowText(page);
  std::vector<BYTE> bytes;
  if (page.IsEmpty() || !LoadPaletteValue(page, bytes)) return false;
  // A damaged value gives the nodes before the damage.
  KcDrawingNodeDLP nodes;
  ReadPaletteRecord(bytes.data(), bytes.size(), nodes);
  SetTemplatesFromNodes(nodes);
  return true;
}

bool KcFactoryPalette::SavePalette() {
  CString page;
  GetWindowText(page);
  if (page.IsEmpty()) return false;
  KcDrawingNodeDLP nodes;
  GetTemplateNodes(nodes);
  std::vector<BYTE> bytes;
  // The memory case has to be caught first, being derived from CException, or the general handler
  // would take it and show the wrong text.
  try {
    bytes = WritePaletteRecord(nodes);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowWriteFailure(true);
    return false;
  } catch (CException* e) {
    e->Delete();
    ShowWriteFailure(false);
    return false;
  }
  // Only a record written whole replaces the stored one.
  return StorePaletteValue(page, bytes);
}

UINT KcFactoryPalette::GetHelpIdAt(CPoint point) {
  KcShapeNodeFactory* factory = FactoryAt(point);
  return factory != nullptr ? factory->GetResourceId() : GetPaletteId();
}

UINT KcFactoryPalette::GetMenuIdAt(CPoint point) { return FactoryAt(point) != nullptr ? IDR_PALETTE_ITEM_MENU : 0; }

void KcFactoryPalette::CancelSelection() {
  // Deselecting raises OnItemChanged without LVIS_SELECTED in the new state, so nothing is armed
  // by it.
  for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0; item = GetNextItem(item, LVNI_SELECTED))
    SetItemState(item, 0, LVIS_SELECTED);
  m_armed = nullptr;
}

void KcFactoryPalette::OnActiveFrameChanged() {
  KcGraphicsFrame* frame = ActiveSceneFrame();
  // This runs at idle updates while the page is shown, so it acts just when the frame differs.
  // Going from one scene frame to another drops the selection, because the armed tool was given to
  // the views of the earlier frame.
  if (frame != m_lastFrame) CancelSelection();
  m_lastFrame = frame;
}

void KcFactoryPalette::ArmFactory(KcShapeNodeFactory* factory) {
  // Kept even without a scene frame, so that a double-click can still tell the user that no view
  // is active.
  m_armed = factory;
  KcGraphicsFrame* frame = ActiveSceneFrame();
  if (factory == nullptr || frame == nullptr) return;
  // Recorded here, or the next idle update would take this frame for a new one and cancel the
  // selection just made.
  m_lastFrame = frame;
  // Both the design view and the data template view get a tool of their own, so the next press may
  // fall in either; a view without a window is passed over.
  for (KcDesignView* view : {frame->GetDesignView(), frame->GetDataTemplateView()}) {
    if (view == nullptr || view->GetSafeHwnd() == nullptr) continue;
    if (KcCanvasTool* tool = factory->CreateTool(view)) {
      view->SetTool(tool);
      tool->Release();
    }
  }
}

void KcFactoryPalette::CancelTool() {
  if (KcGraphicsFrame* frame = ActiveSceneFrame())
    for (KcDesignView* view : {frame->GetDesignView(), frame->GetDataTemplateView()})
      if (view != nullptr && view->GetSafeHwnd() != nullptr) view->CreateDefaultTool();
  CancelSelection();
}

void KcFactoryPalette::WriteNodeRecord(CArchive& ar, KcShapeNode* node) {
  KcShapeOutlineDLP outlines;
  // The record begins with an outline list, empty here, and the node list follows. The order is
  // part of the clipboard format and must match what reads it.
  outlines.Serialize(ar);
  KcDrawingNodeDLP nodes;
  nodes.AddTail(node);
  nodes.Serialize(ar);
}

HGLOBAL KcFactoryPalette::MakeNodeBlock(KcShapeNode* node) {
  if (node == nullptr && m_armed != nullptr) node = m_armed->GetTemplateNode();
  if (node == nullptr) return nullptr;
  try {
    return MakeDrawingClipboardBlock(ClipboardShapes, [&](CArchive& ar) { WriteNodeRecord(ar, node); });
  } catch (CMemoryException* e) {
    e->Delete();
    ShowWriteFailure(true);
  } catch (CException* e) {
    e->Delete();
    ShowWriteFailure(false);
  }
  return nullptr;
}

bool KcFactoryPalette::CopyNode(KcShapeNode* node) {
  HGLOBAL block = MakeNodeBlock(node);
  return block != nullptr && PutDrawingClipboardBlock(block);
}

bool KcFactoryPalette::PutNodeData(COleDataSource* source, KcShapeNode* node) {
  if (source == nullptr) return false;
  HGLOBAL block = MakeNodeBlock(node);
  if (block == nullptr) return false;
  // CacheGlobalData hands the block to the data source, which frees it; it must not be freed or
  // used here afterwards.
  source->CacheGlobalData(static_cast<CLIPFORMAT>(GetDrawingClipboardFormat()), block);
  return true;
}

void KcFactoryPalette::OnBeginDrag(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  const auto* notice = reinterpret_cast<const NMLISTVIEW*>(pNotify);
  if (KcShapeNodeFactory* factory = FactoryOfItem(notice->iItem)) {
    m_armed = factory;
    StartDrag();
  }
}

void KcFactoryPalette::StartDrag() {
  // DoDragDrop runs its own message loop, in which another drag notice could arrive; m_dragging
  // turns it away.
  if (m_armed == nullptr || m_dragging) return;
  KcShapeNode* node = m_armed->GetTemplateNode();
  KcDrawingNode* made = nullptr;
  if (node == nullptr) {
    KcDesignView* editor = ActiveSceneEditor();
    if (editor == nullptr) return;
    // Without a template the shape is made from the active editor's project and level, for this
    // drag alone. That makes an open scene view necessary, while a factory with a template can be
    // dragged without one.
    made = m_armed->CreateNode(editor->GetProjectDoc(), editor->GetLevel());
    if (made == nullptr || !made->IsShape()) {
      if (made != nullptr) made->Release();
      return;
    }
    node = static_cast<KcShapeNode*>(made);
    // This clears m_armed, so from here on the code uses node alone.
    CancelTool();
  }
  COleDataSource source;
  const bool put = PutNodeData(&source, node);
  // The node is already serialized into the block, so the temporary one can go before the drag
  // starts.
  if (made != nullptr) made->Release();
  if (!put) return;
  m_dragging = true;
  COleDropSource dropSource;
  const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_SCROLL, nullptr, &dropSource);
  m_dragging = false;
  // The bit is tested and not the whole value, since DROPEFFECT_SCROLL may be set with it. A
  // cancelled drag has no copy bit and changes nothing here.
  if ((effect & DROPEFFECT_COPY) != 0) CancelTool();
}

void KcFactoryPalette::OnLButtonDown(UINT nFlags, CPoint point) {
  KcPalettePanel::OnLButtonDown(nFlags, point);
  SelectItemAt(point);
  // Arms by the press itself and not just by the notice, because pressing an item that is already
  // selected raises no selection change.
  KcShapeNodeFactory* factory = FactoryAt(point);
  if (factory == nullptr)
    m_armed = nullptr;
  else
    ArmFactory(factory);
}

void KcFactoryPalette::OnRButtonDown(UINT nFlags, CPoint point) {
  // The item pressed is the one the context menu's command acts on; its
  // factory is not armed, so that the next click in a scene still selects.
  m_rightPress = true;
  SelectItemAt(point);
  KcPalettePanel::OnRButtonDown(nFlags, point);
  m_rightPress = false;
}

void KcFactoryPalette::OnItemChanged(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  // An item selected from the keyboard or by a script arms its factory as
  // a press on it does.
  const auto* notice = reinterpret_cast<const NMLISTVIEW*>(pNotify);
  if (m_repopulating || m_rightPress || (notice->uChanged & LVIF_STATE) == 0) return;
  // Arms on the change from unselected to selected; a notice that merely moves the focus has the
  // same selected bit on both sides and is passed over.
  if ((notice->uNewState & LVIS_SELECTED) != 0 && (notice->uOldState & LVIS_SELECTED) == 0) {
    KcShapeNodeFactory* factory = FactoryOfItem(notice->iItem);
    if (factory != nullptr) ArmFactory(factory);
  }
}

void KcFactoryPalette::OnLButtonDblClk(UINT nFlags, CPoint point) {
  KcPalettePanel::OnLButtonDblClk(nFlags, point);
  if (m_armed == nullptr) return;
  KcDesignView* editor = ActiveSceneEditor();
  if (editor == nullptr) {
    KcUtils::KorMessageBox(LoadStudioString(IDS_NO_ACTIVE_VIEW_FOR_ELEMENT), AfxGetAppName(),
                           MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Copied first: CancelTool sets m_armed to null through CancelSelection.
  KcShapeNodeFactory* factory = m_armed;
  CancelTool();
  editor->InsertFromFactory(factory, true);
}

void KcFactoryPalette::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) {
    CancelTool();
    return;
  }
  KcPalettePanel::OnKeyDown(nChar, nRepCnt, nFlags);
}

void KcFactoryPalette::RunContextMenu(CPoint screen) {
  CPoint client = screen;
  ScreenToClient(&client);
  const UINT menu = GetMenuIdAt(client);
  if (menu != 0) TrackContextMenu(this, menu, screen + CPoint(2, 2));
}

void KcFactoryPalette::OnContextMenu(CWnd*, CPoint point) {
  // Both coordinates are -1 when the menu was asked for from the keyboard. The selected icon's
  // centre then stands in for the mouse; without a selection the client origin does, and a menu
  // appears only if an item lies there.
  if (point.x == -1 && point.y == -1) {
    CRect rect;
    const int item = GetNextItem(-1, LVNI_SELECTED);
    if (item >= 0 && GetItemRect(item, &rect, LVIR_ICON))
      point = rect.CenterPoint();
    else
      point = CPoint(0, 0);
    ClientToScreen(&point);
  }
  RunContextMenu(point);
}

void KcFactoryPalette::OnRestoreDefaults() {
  // With the template gone, the next drag has its node made by the factory's CreateNode.
  if (KcShapeNodeFactory* factory = GetSelectedFactory()) factory->SetTemplateNode(nullptr);
}

void KcFactoryPalette::OnUpdateRestoreDefaults(CCmdUI* pCmdUI) {
  KcShapeNodeFactory* factory = GetSelectedFactory();
  pCmdUI->Enable(factory != nullptr && factory->GetTemplateNode() != nullptr);
}
