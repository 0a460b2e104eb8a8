// The scene editor's clipboard: copy, cut, delete and paste of the selected
// nodes in the studio's private format (kind 1043: the outlines of the
// copied objects, then the nodes), the text of one copied text node for
// other programs, and pasted text as a new text node.
#include <cstring>
#include <vector>

#include "client/korbench/design/app_clipboard.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/design/in_place_text_edit.h"
#include "client/korbench/design/paste_special_dlg.h"
#include "client/korbench/factories/insert_image_factories.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_bars.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/objects/shape_outline.h"
#include "platform/afx/mem_file.h"
#include "platform/kernel/errors.h"
#include "platform/afx/ole/data_source.h"
#include "platform/user/clipboard.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/application.h"

namespace {

// Loads the message resource, which must hold one place for an integer, and shows it filled in the
// main frame's status line. Without a main frame nothing is shown.
void ShowCountStatus(UINT id, int count) {
  CString format;
  format.LoadString(id);
  CString text;
  text.Format(format, count);
  if (KcMainFrame* main = GetStudioMainFrame()) main->SetMessageText(text);
}

// The system's text for the error, at most 160 characters, in a box.
void ShowWriteFailure(bool outOfMemory) {
  const DWORD error = outOfMemory ? ERROR_NOT_ENOUGH_MEMORY : static_cast<DWORD>(0x8004006A);
  // One element more than the 160 characters, for the terminator. The zero fill leaves an empty
  // string for the box when the system has no text for the error.
  char text[161] = {};
  ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
  AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

// Returns the number of selected nodes once the private block exists, else 0. With a null source
// the data goes to the system clipboard; otherwise it is cached in the given data source and the
// clipboard is not touched.
int KcDesignView::CopySelection(COleDataSource* source) {
  if (m_selection.IsEmpty()) return 0;
  if (source == nullptr) {
    // Opening comes before EmptyClipboard, which needs an open clipboard and drops the old
    // contents at once. A failure while the block is being built later does not bring them back.
    if (!KcApplication::OpenClipboard()) {
      ReportClipboardOpenFailure();
      return 0;
    }
    ::EmptyClipboard();
  }
  // Ownership of each block leaves this function here. The data source takes what it caches, and
  // the clipboard takes a block only if SetClipboardData succeeds, so on failure the block is
  // freed on the spot.
  auto put = [&](UINT format, HGLOBAL block) {
    if (source != nullptr)
      source->CacheGlobalData(static_cast<CLIPFORMAT>(format), block);
    else if (::SetClipboardData(format, block) == nullptr)
      ::GlobalFree(block);
  };
  // One text node gives other programs its text.
  CString text;
  if (m_selection.GetCount() == 1 && m_selection.GetHead()->GetClipboardText(text) && !text.IsEmpty())
    if (HGLOBAL block = MakeUnicodeTextBlock(text)) put(CF_UNICODETEXT, block);
  // Stays null if the archive code throws. The test after the handlers relies on this, as does the
  // return value.
  HGLOBAL block = nullptr;
  try {
    KcShapeOutlineDLP outlines;
    for (POSITION position = m_selection.GetHeadPosition(); position != nullptr;) {
      // A node without an object in this view, or whose object gives no outline, is skipped here
      // but still written with the nodes below. The outline list can therefore be shorter than the
      // node list.
      KcGlyph* glyph = FindNodeGlyph(m_selection.GetNext(position));
      KcShapeOutline* outline = glyph != nullptr ? glyph->CreateShapeOutline() : nullptr;
      if (outline == nullptr) continue;
      outlines.AddTail(outline);
      // The list holds its own reference, so the one from CreateShapeOutline is given up.
      outline->Release();
    }
    KcDrawingNodeDLP& nodes = m_selection;
    // The outlines must come first. A drag entering a view reads just that list from the front of
    // the block and stops, and PasteData reads both lists in this same order.
    block = MakeDrawingClipboardBlock(ClipboardShapes, [&](CArchive& ar) {
      ar.m_pDocument = GetProjectDoc();
      outlines.Serialize(ar);
      nodes.Serialize(ar);
    });
  } catch (CMemoryException* e) {
    // MFC throws these exceptions as pointers, so the handler has to delete them. The memory
    // handler must stand before the CException one, which would also match it.
    e->Delete();
    ShowWriteFailure(true);
  } catch (CException* e) {
    e->Delete();
    ShowWriteFailure(false);
  }
  if (block != nullptr) put(GetDrawingClipboardFormat(), block);
  // Both handlers fall through to this point, so an opened clipboard is closed after a failure
  // too.
  if (source == nullptr) KcApplication::CloseClipboard();
  return block != nullptr ? static_cast<int>(m_selection.GetCount()) : 0;
}

// Returns how many entries were handed to the document after the folding of groups, which can be
// fewer than were selected. With a, b, c and d selected, where a, b and c are all the children of
// group G, the list becomes d, G and the result is 2.
int KcDesignView::DeleteSelection() {
  KcProjectDoc* document = GetProjectDoc();
  if (document == nullptr || m_level == nullptr || m_selection.IsEmpty()) return 0;
  // A working copy: the folding below changes the list, and the selection itself is emptied before
  // the document gets the nodes.
  KcDrawingNodeDLP nodes = m_selection;
  // A group (not a panel) whose children are all in the list goes in
  // their place; one pass, since an appended group is looked at in turn
  // when the walk reaches it.
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    KcGroupNode* parent = node->GetParent();
    // Nothing is folded for a node without a parent, for a child of a panel, or when the group is
    // in the list already.
    if (parent == nullptr || dynamic_cast<KcPanelNode*>(parent) != nullptr || nodes.Find(parent) != nullptr) continue;
    const KcDrawingNodeDLP& children = parent->GetChildren();
    // Starts false for an empty child list, which would otherwise pass as having all its children
    // selected.
    bool all = !children.IsEmpty();
    for (POSITION at = children.GetHeadPosition(); all && at != nullptr;) all = nodes.Find(children.GetNext(at)) != nullptr;
    if (!all) continue;
    // This removes the node being visited as well; the walk has already stepped past it. In the
    // example, removing b while the walk stands on b first moves the walk to c, and removing c
    // moves it to d.
    for (POSITION at = children.GetHeadPosition(); at != nullptr;) {
      KcDrawingNode* child = children.GetNext(at);
      if (POSITION found = nodes.Find(child)) {
        // The walk's next position must stay valid.
        if (found == position) nodes.GetNext(position);
        // RemoveAt hands the list's reference over; the group keeps its own.
        nodes.RemoveAt(found);
        child->Release();
      }
    }
    nodes.AddTail(parent);
  }
  const int count = static_cast<int>(nodes.GetCount());
  if (count == 0) return 0;
  // The edit and the selection are ended first, so that neither still refers to the nodes when
  // they leave the level. The selection stays empty even if the deletion is refused.
  EndInPlaceEdit();
  EmptySelection();
  if (!document->DeleteShapes(m_level, nodes)) return 0;
  return count;
}

// Gives PasteData a point in inches: the middle of the client area, snapped to the grid. That
// needs both a canvas and a window.
bool KcDesignView::PasteAtCentre(HGLOBAL data, UINT kind, KcGroupNode* group, KcDrawingNodeDLP* pasted) {
  if (m_pCanvas == nullptr || GetSafeHwnd() == nullptr) return false;
  CRect client;
  GetClientRect(&client);
  KcWPoint snapped;
  SnapScreenPointToGrid(client.CenterPoint(), snapped, true);
  return PasteData(data, kind, snapped, group, pasted);
}

// Chooses the paste by kind. The block remains the caller's to free, the group matters just for
// drawing nodes, and the new nodes are appended to the pasted list without clearing it.
bool KcDesignView::PasteData(HGLOBAL data, UINT kind, const KcWPoint& inches, KcGroupNode* group,
                             KcDrawingNodeDLP* pasted) {
  KcProjectDoc* document = GetProjectDoc();
  if (data == nullptr || document == nullptr || m_level == nullptr) return false;
  if (kind == CF_UNICODETEXT) {
    CString text;
    if (!GetTextFromGlobal(data, text) || text.IsEmpty()) return false;
    KcPasteTextFactory factory(text, inches.x, inches.y);
    KcShapeNode* node = InsertFromFactory(&factory, false);
    if (node == nullptr) return false;
    if (pasted != nullptr) pasted->AddTail(node);
    return true;
  }
  if (kind == CF_BITMAP || kind == CF_DIB || kind == CF_METAFILEPICT || kind == CF_ENHMETAFILE)
    return PastePicture(data, kind, inches, pasted);
  if (kind == ClipboardStockData) return PasteStockImages(data, inches, pasted);
  if (kind != ClipboardShapes) return false;
  // The block: the kind word, the outlines, the nodes; read within its
  // own size.
  KcDrawingNodeDLP nodes;
  // GlobalSize may report more than was asked for when the block was allocated. Extra bytes at the
  // end do no harm, as reading stops after the second list.
  const SIZE_T size = ::GlobalSize(data);
  const auto* bytes = static_cast<const BYTE*>(::GlobalLock(data));
  if (bytes == nullptr || size < sizeof(WORD)) {
    if (bytes != nullptr) ::GlobalUnlock(data);
    return false;
  }
  // Copying the bytes lets the block be unlocked before the archive runs, so no handler below has
  // to unlock it.
  std::vector<BYTE> content(bytes + sizeof(WORD), bytes + size);
  ::GlobalUnlock(data);
  try {
    CMemFile file(content.data(), static_cast<UINT>(content.size()));
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = document;
    // Not used afterwards, but it has to be read to bring the archive to the start of the nodes.
    KcShapeOutlineDLP outlines;
    outlines.Serialize(ar);
    nodes.Serialize(ar);
    ar.Close();
  } catch (CMemoryException* e) {
    // Running out of memory ends the paste without a message; other archive errors are reported.
    e->Delete();
    return false;
  } catch (CException* e) {
    e->Delete();
    AfxMessageBox(IDS_PASTE_CLIPBOARD_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  KcDrawingNodeDLP accepted;
  // The level decides which of the loaded nodes it takes, and from here on just the accepted ones
  // count. If none is accepted, the selection is still as it was.
  if (nodes.IsEmpty() || !m_level->PasteNodes(nodes, group, accepted) || accepted.IsEmpty()) return false;
  for (POSITION position = accepted.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = accepted.GetNext(position);
    // The nodes come fresh from the archive, so they are tied to this project and to the level's
    // owner before they are inserted.
    node->SetDocument(document);
    node->SetOwner(m_level->GetOwner());
  }
  EmptySelection();
  // The nodes go to the view's own axis pair. If the insertion fails, the old selection is already
  // gone.
  if (!document->InsertShapes(m_level, accepted, group, nullptr, m_xAxis, m_yAxis)) return false;
  if (pasted != nullptr)
    for (POSITION position = accepted.GetHeadPosition(); position != nullptr;) pasted->AddTail(accepted.GetNext(position));
  // The insertion's hint made the pasted nodes' objects when it could.
  if (!HasValidContent()) RefreshContent();
  // The pasted objects' box is centred on the paste point.
  KcWBox box;
  bool any = false;
  for (POSITION position = accepted.GetHeadPosition(); position != nullptr;) {
    KcGlyph* glyph = FindNodeGlyph(accepted.GetNext(position));
    // Nodes without an object in the view have no box and do not affect the centre.
    if (glyph == nullptr) continue;
    KcWBox world = glyph->get_bbox();
    KcWBox part;
    m_pCanvas->WorldBoxToInches(&world, &part, false);
    // The first box replaces the default one, so that the default's coordinates do not enter the
    // union.
    if (any)
      box.include(&part);
    else
      box = part;
    any = true;
  }
  if (any) {
    // For a box from (1, 2) to (3, 6) the centre is (2, 4); with a paste point of (5, 5) the nodes
    // move by (3, 1).
    const KcWPoint centre((box.left() + box.right()) / 2, (box.bottom() + box.top()) / 2);
    const KcWPoint offset(inches.x - centre.x, inches.y - centre.y);
    if (offset.x != 0.0 || offset.y != 0.0) {
      for (POSITION position = accepted.GetHeadPosition(); position != nullptr;) {
        auto* shape = dynamic_cast<KcShapeNode*>(accepted.GetNext(position));
        // Nodes that are not shapes, or may not move, stay where they were inserted, though their
        // boxes counted for the centre.
        if (shape != nullptr && shape->CanMove()) shape->MoveBy(offset);
      }
      m_level->MarkAffectedDrawings();
      RefreshNodes(accepted);
    }
  }
  SetSelection(&accepted, true);
  return true;
}

// Brings the data into the project as an image first, then makes a node that shows it. The source
// data is copied or converted, and the caller still frees it.
bool KcDesignView::PastePicture(HGLOBAL data, UINT kind, const KcWPoint& inches, KcDrawingNodeDLP* pasted) {
  KcProjectDoc* document = GetProjectDoc();
  KcPasteImageFactory factory(inches.x, inches.y);
  bool stored = false;
  if (kind == CF_BITMAP || kind == CF_DIB) {
    HBITMAP bitmap = nullptr;
    // For CF_BITMAP the handle is a GDI bitmap and not global memory, hence the cast; a DIB is a
    // memory block and has to be converted.
    const bool made = kind == CF_BITMAP ? CopyBitmapHandle(reinterpret_cast<HBITMAP>(data), &bitmap)
                                        : BitmapFromDibHandle(data, &bitmap);
    stored = made && factory.StoreBitmap(document, bitmap);
  } else {
    HENHMETAFILE metafile = nullptr;
    if (kind == CF_ENHMETAFILE) {
      CopyEnhMetafileHandle(reinterpret_cast<HENHMETAFILE>(data), &metafile);
    } else if (const auto* picture = static_cast<const METAFILEPICT*>(::GlobalLock(data))) {
      // The size test keeps the conversion from reading a METAFILEPICT out of a block too small to
      // hold one.
      if (::GlobalSize(data) >= sizeof(METAFILEPICT)) metafile = KcPicture::MetaFileToEnhMetaFile(picture);
      ::GlobalUnlock(data);
    }
    stored = factory.StoreMetafile(document, metafile);
  }
  if (!stored) return false;
  KcShapeNode* node = InsertFromFactory(&factory, false);
  if (node == nullptr) return false;
  if (pasted != nullptr) pasted->AddTail(node);
  return true;
}

// Makes one element per image, all at the same point, and selects them together.
bool KcDesignView::PasteStockImages(HGLOBAL data, const KcWPoint& inches, KcDrawingNodeDLP* pasted) {
  KcProjectDoc* document = GetProjectDoc();
  const SIZE_T size = ::GlobalSize(data);
  const auto* bytes = static_cast<const BYTE*>(::GlobalLock(data));
  if (bytes == nullptr) return false;
  std::vector<BYTE> content;
  // A block with no more than the kind word leaves the content empty.
  if (size > sizeof(WORD)) content.assign(bytes + sizeof(WORD), bytes + size);
  ::GlobalUnlock(data);
  KcStockDataDLP images;
  try {
    CMemFile file(content.data(), static_cast<UINT>(content.size()));
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = document;
    images.Serialize(ar);
    ar.Close();
  } catch (CException* e) {
    e->Delete();
    AfxMessageBox(IDS_PASTE_CLIPBOARD_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Images of another project join this one first, renamed where their
  // names are taken.
  if (!document->IsDragSourceDoc()) {
    document->RenamePastedStockData(&images);
    for (POSITION position = images.GetHeadPosition(); position != nullptr;) {
      // GetNext moves the walk on, so the image's own position is kept for RemoveAt. Entries that
      // are not stock images, or that the project refuses, drop out and get no element.
      POSITION here = position;
      auto* image = dynamic_cast<KcStockImage*>(images.GetNext(position));
      if (image == nullptr || !document->InsertStockImage(image)) images.RemoveAt(here);
    }
  }
  if (images.IsEmpty()) return false;
  KcDrawingNodeDLP made;
  for (POSITION position = images.GetHeadPosition(); position != nullptr;) {
    KcPasteImageFactory factory(inches.x, inches.y);
    factory.SetName(images.GetNext(position)->GetName());
    // The element and its image share one name, read back from the factory so that both are the
    // same text.
    factory.SetImageName(factory.GetName());
    KcShapeNode* node = InsertFromFactory(&factory, false);
    if (node == nullptr) {
      AfxMessageBox(IDS_MAKING_ELEMENT_FAILED, MB_OK | MB_ICONEXCLAMATION);
      // Elements made so far are kept and selected. If the second of three images fails, the first
      // stays and the paste counts as successful.
      break;
    }
    made.AddTail(node);
  }
  if (made.IsEmpty()) return false;
  SetSelection(&made, true);
  if (pasted != nullptr)
    for (POSITION position = made.GetHeadPosition(); position != nullptr;) pasted->AddTail(made.GetNext(position));
  return true;
}

// ------------------------------------------------------------ commands

void KcDesignView::OnEditCopy() {
  const int count = CopySelection(nullptr);
  if (count <= 0) return;
  // Remembers which selection was copied. OnEditPaste compares the two numbers, so a group that
  // was just copied does not become the target of its own paste.
  m_copyStamp = m_selectionCounter;
  ShowCountStatus(IDS_ITEMS_COPIED, count);
}

void KcDesignView::OnEditCut() {
  // Nothing is deleted unless the copy succeeded, so a clipboard that cannot be opened costs no
  // nodes.
  if (CopySelection(nullptr) <= 0) return;
  const int count = DeleteSelection();
  if (count > 0) ShowCountStatus(IDS_ITEMS_CUT, count);
}

void KcDesignView::OnEditDelete() {
  const int count = DeleteSelection();
  if (count > 0) ShowCountStatus(IDS_ITEMS_DELETED, count);
}

void KcDesignView::OnEditPaste() {
  KcDrawingClipboard clipboard;
  HGLOBAL data = nullptr;
  // The data is a private copy. Its handle type depends on the kind, which is why
  // FreeClipboardCopy needs both.
  const UINT kind = clipboard.GetClipboardContents(&data);
  if (kind == 0 || data == nullptr) return;
  // A group selected since the last copy takes the pasted nodes.
  KcGroupNode* group = nullptr;
  // With a stamp of 7 and a counter still at 7 the copied selection is unchanged and the nodes go
  // to the level; at 8 a single selected group receives them.
  if (m_copyStamp != m_selectionCounter && m_selection.GetCount() == 1) {
    // The level checks that the group takes each node (17635 otherwise).
    group = dynamic_cast<KcGroupNode*>(m_selection.GetHead());
  }
  PasteAtCentre(data, kind, group, nullptr);
  FreeClipboardCopy(kind, data);
}

void KcDesignView::OnEditPasteSpecial() {
  KcPasteSpecialDlg dialog(this);
  if (dialog.DoModal() != IDOK || dialog.GetFormat() < 0) return;
  const auto format = static_cast<UINT>(dialog.GetFormat());
  if (!KcApplication::OpenClipboard()) {
    ReportClipboardOpenFailure();
    return;
  }
  // The clipboard's handles last only until it is opened again.
  const UINT clipboardFormat = format == KcPasteSpecialDlg::kDrawingObjects ? GetDrawingClipboardFormat() : format;
  // The data is copied and the clipboard closed before pasting, so it is not held open while
  // elements are made or a message box waits.
  HGLOBAL data = CopyOpenClipboardData(format, clipboardFormat);
  KcApplication::CloseClipboard();
  if (data == nullptr) {
    ReportClipboardDataMissing();
    return;
  }
  // The dialog's value for drawing objects is neither the clipboard's format nor a kind PasteData
  // knows, so it is translated once for each.
  const UINT kind = format == KcPasteSpecialDlg::kDrawingObjects ? static_cast<UINT>(ClipboardShapes) : format;
  // A group selected takes the pasted nodes, whenever it was selected.
  KcGroupNode* group = m_selection.GetCount() == 1 ? dynamic_cast<KcGroupNode*>(m_selection.GetHead()) : nullptr;
  PasteAtCentre(data, kind, group, nullptr);
  FreeClipboardCopy(kind, data);
}

void KcDesignView::OnUpdateHasSelection(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_selection.IsEmpty()); }

// Asking whether a format is available does not require opening the clipboard, which suits a
// handler the framework calls often.
void KcDesignView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  // Formats first: the drawing block is read only when nothing else is
  // offered.
  bool offered = false;
  for (UINT format : {CF_ENHMETAFILE, CF_METAFILEPICT, CF_DIB, CF_BITMAP, CF_UNICODETEXT})
    offered = offered || ::IsClipboardFormatAvailable(format) != 0;
  if (!offered && ::IsClipboardFormatAvailable(GetDrawingClipboardFormat())) {
    KcDrawingClipboard clipboard;
    offered = clipboard.HasClipboardContents();
  }
  pCmdUI->Enable(offered);
}
