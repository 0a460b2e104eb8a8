/*
 * Keeps a palette page whose items are factories owned by the page, each with its own copy of a
 * scene node as template. Paste and drop both end in PasteNodes, which reads a drawing-format
 * block and hands its shape nodes to AddNode; there a factory is made, named and appended to
 * m_factories. That list is the source and the list control only its picture, so adding or
 * removing a factory has to be followed by Populate. Cut and Delete meet in DeleteItemAt. The free
 * functions at the end find the page and change the template of a shared factory of the drawing
 * model.
 */
#include "client/korbench/shell/custom_palette.h"

#include <vector>

#include "client/korbench/design/app_clipboard.h"
#include "platform/user/clipboard.h"
#include "winext/app/application.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/unique_name.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/palette_bar.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/shape_outline.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/docview/command_ids.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/dockui.h"
#include "resources/sharedres/winext_services.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/extension_module.h"

IMPLEMENT_DYNAMIC(KcCustomPalette, KcFactoryPalette)

BEGIN_MESSAGE_MAP(KcCustomPalette, KcFactoryPalette)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_COMMAND(ID_EDIT_CUT, OnCut)
ON_COMMAND(ID_EDIT_PASTE, OnPaste)
ON_COMMAND(ID_EDIT_CLEAR, OnDelete)
ON_COMMAND(ID_TREE_RENAME, OnRename)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateItemCommand)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateItemCommand)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateItemCommand)
ON_UPDATE_COMMAND_UI(ID_TREE_RENAME, OnUpdateItemCommand)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

bool KcCustomPalette::OnPageCreated() {
  // The base page comes first: registering the drop target and changing the style both need the
  // window to exist.
  if (!KcFactoryPalette::OnPageCreated()) return false;
  m_dropTarget.Register(this);
  ModifyStyle(0, LVS_EDITLABELS);
  return true;
}

UINT KcCustomPalette::GetMenuIdAt(CPoint) { return IDR_CUSTOM_PALETTE_MENU; }

bool KcCustomPalette::Populate() {
  m_repopulating = true;
  // An empty page is emptied too (its last item was deleted).
  if (m_factories.IsEmpty() && GetSafeHwnd() != nullptr) DeleteAllItems();
  const bool filled = KcFactoryPalette::Populate();
  // Set again after the base call, so that the flag also holds while the style changes below; it
  // is cleared only at the end.
  m_repopulating = true;
  if (GetSafeHwnd() != nullptr) {
    // A lone item keeps its label on a single line; from two items on, labels may wrap.
    if (GetItemCount() < 2)
      ModifyStyle(0, LVS_NOLABELWRAP);
    else
      ModifyStyle(LVS_NOLABELWRAP, 0);
  }
  m_repopulating = false;
  return filled;
}

// AddNode is called without repaint, so Populate has to run afterwards for the items to show.
// Nodes that AddNode refuses are passed over.
void KcCustomPalette::SetTemplatesFromNodes(KcDrawingNodeDLP& nodes) {
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) AddNode(nodes.GetNext(position), false);
}

// A group passes before the factory lookup because AddNode can make a group factory itself. A null
// node is refused, so callers need not test for it.
bool KcCustomPalette::CanAddNode(KcDrawingNode* node) {
  if (node == nullptr || !node->IsShape()) return false;
  if (dynamic_cast<KcGroupNode*>(node) != nullptr) return true;
  return GetDrawingModel()->FindFactory(node->GetDefaultNameId()) != nullptr;
}

// Names are gathered from the template nodes, not from the list control, so items added without
// repaint count too. With Box and Box1 taken, another Box becomes Box2.
CString KcCustomPalette::MakeItemNameUnique(const CString& name) {
  KcNameSet taken;
  for (POSITION position = m_factories.GetHeadPosition(); position != nullptr;)
    if (KcShapeNode* node = m_factories.GetNext(position)->GetTemplateNode()) taken.Add(node->GetName());
  return MakeUniqueName(name, KeNumbering::Restart, taken);
}

// m_factories is touched only once factory and copy are complete, so an exception on the way
// leaves the page's items as they were. The node itself is not kept.
bool KcCustomPalette::AddNode(KcDrawingNode* node, bool repaint) {
  if (!CanAddNode(node)) return false;
  KcShapeNodeFactory* known = GetDrawingModel()->FindFactory(node->GetDefaultNameId());
  KcShapeNodeFactory* factory = nullptr;
  // The model's factory is cloned, since setting the template on it directly would change the
  // shared one. A group whose name id has a factory takes this path too; only other groups get a
  // plain group factory.
  if (known != nullptr)
    factory = known->Clone();
  else if (dynamic_cast<KcGroupNode*>(node) != nullptr)
    factory = new KcGroupNodeFactory;
  else
    return true;
  if (factory == nullptr) AfxThrowMemoryException();
  const CString name = MakeItemNameUnique(node->GetName());
  KcDrawingNode* copy = node->Clone();
  // Nothing else owns the copy or the factory yet, so both are let go by hand before the throw.
  if (copy == nullptr || !copy->IsShape()) {
    if (copy != nullptr) copy->Release();
    delete factory;
    AfxThrowMemoryException();
  }
  // The item's name and its template's name must stay equal: MakeItemNameUnique reads the
  // template's.
  copy->SetName(name);
  factory->SetName(name);
  factory->SetTemplateNode(static_cast<KcShapeNode*>(copy));
  // Gives up the reference that Clone returned; from here the template lives by the factory's hold
  // on it.
  copy->Release();
  m_factories.AddTail(factory);
  if (repaint) Populate();
  return true;
}

// The block stays the caller's to free. A null block, or one that cannot be locked, gives false
// without a message. Nodes are added one by one, so those taken before an exception stay on the
// page.
bool KcCustomPalette::PasteNodes(HGLOBAL block) {
  if (block == nullptr) return false;
  const SIZE_T size = ::GlobalSize(block);
  const auto* bytes = static_cast<const BYTE*>(::GlobalLock(block));
  if (bytes == nullptr) return false;
  // With the bytes copied the block is unlocked at once, and no error path below has to do it.
  std::vector<BYTE> content(bytes, bytes + size);
  ::GlobalUnlock(block);
  try {
    // The test must come before the subtraction: for a block of 1 byte, 1 - 2 in unsigned
    // arithmetic would be a huge length. The exception is caught below and shown as a failed
    // paste.
    if (content.size() < sizeof(WORD)) AfxThrowArchiveException(CArchiveException::endOfFile);
    CMemFile file(content.data() + sizeof(WORD), static_cast<UINT>(content.size() - sizeof(WORD)));
    CArchive ar(&file, CArchive::load, 4096);
    // The outlines come first in the block and must be read to reach the nodes, although only the
    // nodes are used here.
    KcShapeOutlineDLP outlines;
    outlines.Serialize(ar);
    KcDrawingNodeDLP nodes;
    nodes.Serialize(ar);
    ar.Close();
    for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = nodes.GetNext(position);
      if (node->IsShape()) AddNode(node, true);
    }
  } catch (CMemoryException* e) {
    e->Delete();
    KcUtils::KorMessageBox(LoadStudioString(IDS_INSUFFICIENT_MEMORY_CLOSE), AfxGetAppName(),
                           MB_OK | MB_ICONEXCLAMATION);
    return false;
  } catch (CException* e) {
    e->Delete();
    KcUtils::KorMessageBox(LoadStudioString(IDS_PASTE_CLIPBOARD_FAILED), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// The order matters: the factory is looked up while the item still exists, the running tool is
// cancelled before its factory can go, and the factory leaves the list before it is deleted, so
// Populate never meets a dangling pointer.
void KcCustomPalette::DeleteItemAt(int item) {
  KcShapeNodeFactory* factory = FactoryOfItem(item);
  if (factory == nullptr) return;
  CancelTool();
  DeleteItem(item);
  if (POSITION position = m_factories.Find(factory)) m_factories.RemoveAt(position);
  delete factory;
  Populate();
}

void KcCustomPalette::OnCopy() {
  if (KcShapeNodeFactory* factory = GetSelectedFactory()) CopyNode(factory->GetTemplateNode());
}

// The item is deleted only when the copy succeeded, so a failed cut loses nothing.
void KcCustomPalette::OnCut() {
  KcShapeNodeFactory* factory = GetSelectedFactory();
  if (factory != nullptr && CopyNode(factory->GetTemplateNode())) OnDelete();
}

void KcCustomPalette::OnPaste() {
  KcDrawingClipboard clipboard;
  HGLOBAL data = nullptr;
  if (clipboard.GetClipboardContents(&data) != ClipboardShapes) {
    // The data is freed on both paths, since this handler owns what the clipboard call handed out.
    if (data != nullptr) ::GlobalFree(data);
    return;
  }
  PasteNodes(data);
  ::GlobalFree(data);
}

void KcCustomPalette::OnDelete() { DeleteItemAt(GetNextItem(-1, LVNI_SELECTED)); }

void KcCustomPalette::OnRename() {
  const int item = GetNextItem(-1, LVNI_SELECTED);
  if (item >= 0) EditLabel(item);
}

void KcCustomPalette::OnEndLabelEdit(NMHDR* pNotify, LRESULT* pResult) {
  const auto* info = reinterpret_cast<const NMLVDISPINFO*>(pNotify);
  *pResult = FALSE;
  KcShapeNodeFactory* factory = FactoryOfItem(info->item.iItem);
  // A null text means that the edit was cancelled; the result stays FALSE and the list control
  // keeps the old label.
  if (factory == nullptr || info->item.pszText == nullptr) return;
  const CString text = info->item.pszText;
  if (KcShapeNode* node = factory->GetTemplateNode()) node->SetName(text);
  factory->SetName(text);
  *pResult = TRUE;
}

// The item under the mouse pointer decides, not the selection. The pointer comes in screen
// coordinates and must be converted before the lookup.
void KcCustomPalette::OnUpdateItemCommand(CCmdUI* pCmdUI) {
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  pCmdUI->Enable(FactoryAt(cursor) != nullptr);
}

void KcCustomPalette::OnUpdatePaste(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetDrawingFromClipboard(nullptr) == ClipboardShapes);
}

// ------------------------------------------------------------- dropping

DROPEFFECT KcCustomPalette::KcDropTarget::OnDragEnter(CWnd* window, COleDataObject* dataObject, DWORD keyState,
                                                      CPoint point) {
  // Remembered now because OnDropEx gets no key state, and the button is already up when the drop
  // arrives.
  m_rightButton = (keyState & MK_RBUTTON) != 0;
  return OnDragOver(window, dataObject, keyState, point);
}

DROPEFFECT KcCustomPalette::KcDropTarget::OnDragOver(CWnd*, COleDataObject* dataObject, DWORD, CPoint) {
  if (m_page->IsDragging() || dataObject == nullptr) return DROPEFFECT_NONE;
  return GetDrawingFromDataObject(dataObject, nullptr) == ClipboardShapes ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// This always returns an effect of its own, never -1, so the framework does not go on to OnDrop.
// The format is tested again through OnDragOver, whose DROPEFFECT_NONE is 0.
DROPEFFECT KcCustomPalette::KcDropTarget::OnDropEx(CWnd* window, COleDataObject* dataObject, DROPEFFECT defaultEffect,
                                                   DROPEFFECT allowed, CPoint point) {
  if ((allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) == 0 || OnDragOver(window, dataObject, 0, point) == 0)
    return DROPEFFECT_NONE;
  if (m_rightButton) {
    CMenu menu;
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_DROP_MENU), RT_MENU);
    if (!menu.Attach(::LoadMenuA(module, MAKEINTRESOURCE(IDR_DROP_MENU)))) return DROPEFFECT_NONE;
    UINT chosen = 0;
    if (CMenu* popup = menu.GetSubMenu(0)) {
      popup->DeleteMenu(ID_DROP_MOVE_HERE, MF_BYCOMMAND);
      CPoint screen = point;
      window->ClientToScreen(&screen);
      // TPM_RETURNCMD makes the call return the chosen command instead of sending it; a dismissed
      // menu gives 0 and so ends the drop below.
      chosen = static_cast<UINT>(
          popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x + 2, screen.y + 2, window));
    }
    menu.DestroyMenu();
    if (chosen != ID_DROP_COPY_HERE) return DROPEFFECT_NONE;
  }
  // GetGlobalData hands over a block that the caller must free, which happens once PasteNodes has
  // read it.
  HGLOBAL block = dataObject->GetGlobalData(static_cast<CLIPFORMAT>(GetDrawingClipboardFormat()));
  m_page->PasteNodes(block);
  if (block != nullptr) ::GlobalFree(block);
  return defaultEffect != DROPEFFECT_NONE ? defaultEffect : DROPEFFECT_COPY;
}

KcCustomPalette* GetStudioCustomPalette() {
  KcMainFrame* main = GetStudioMainFrame();
  KcPaletteManagerBar* bar = main != nullptr ? main->GetPaletteBar() : nullptr;
  if (bar == nullptr) return nullptr;
  if (bar->GetCustomPalette() == nullptr) bar->CreatePages();
  return bar->GetCustomPalette();
}

// Unlike AddNode, this sets the template on the model's own factory, not on a clone, so the change
// reaches every user of that factory.
bool MakeNodeTheFactoryTemplate(KcShapeNode* node) {
  KcShapeNodeFactory* factory = node != nullptr ? GetDrawingModel()->FindFactory(node->GetDefaultNameId()) : nullptr;
  if (factory == nullptr) return false;
  KcDrawingNode* copy = node->Clone();
  if (copy == nullptr || !copy->IsShape()) {
    if (copy != nullptr) copy->Release();
    AfxThrowMemoryException();
  }
  factory->SetTemplateNode(static_cast<KcShapeNode*>(copy));
  copy->Release();
  return true;
}
