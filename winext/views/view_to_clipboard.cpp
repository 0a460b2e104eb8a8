/*
 * Copies a view, or a list of its glyphs, to the clipboard as a bitmap. The drawing is first
 * recorded into an enhanced metafile, which is then played into a memory bitmap and handed to an
 * OLE data source. A metafile's frame and the bitmap's size are worked out separately but from the
 * same rectangle source, one in hundredths of a millimetre and the other in pixels. Handles change
 * owner at each step, and the step that receives one also frees it on failure.
 */
#include "winext/views/view_to_clipboard.h"

#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/ole/data_source.h"
#include "platform/afx/window_dcs.h"
#include "platform/gdi/gdi.h"
#include "platform/user/clipboard.h"
#include "winext/views/canvas_view.h"

template <class Draw>
HENHMETAFILE KcEnhancedViewToClipBoard::Record(const RECT* frame, Draw draw) {
  // Declared before the metafile, so it is released after it; the metafile context borrows its
  // attribute handle.
  CClientDC reference(m_pView);
  CMetaFileDC metafile;
  // With a null frame GDI fits the picture to the smallest rectangle around what gets drawn.
  if (!metafile.CreateEnhanced(&reference, nullptr, frame, "View")) return nullptr;
  // A metafile context cannot answer device queries by itself, so text metrics and the like come
  // from the window's context while drawing.
  metafile.SetAttribDC(reference.m_hAttribDC);
  metafile.SetMapMode(MM_TEXT);
  draw(&metafile);
  return metafile.CloseEnhanced();
}

HENHMETAFILE KcEnhancedViewToClipBoard::ViewToEnhancedMetafile() {
  if (m_pView == nullptr) return nullptr;
  RECT frame{};
  const RECT* bounds = nullptr;
  if (m_bWholeViewFrame) {
    CClientDC reference(m_pView);
    bounds = GetEnhMetaFileRect(&reference, &frame);
  }
  return Record(bounds, [&](CDC* dc) { m_pView->Draw(dc); });
}

HENHMETAFILE KcEnhancedViewToClipBoard::GetGlyphEnh(const TRefPtrList<KcGlyph>* glyphs, bool flag) {
  if (m_pView == nullptr) return nullptr;
  RECT frame{};
  {
    // The inner scope releases this context before Record opens its own.
    CClientDC reference(m_pView);
    GetEnhMetaFileRect(&reference, glyphs, &frame);
  }
  return Record(&frame, [&](CDC* dc) { m_pView->DrawSelection(dc, glyphs, flag); });
}

void KcEnhancedViewToClipBoard::PixelsToFrame(CDC* pDC, RECT* rect) {
  const HDC attrib = pDC->m_hAttribDC != nullptr ? pDC->m_hAttribDC : pDC->m_hDC;
  const int mmWide = ::GetDeviceCaps(attrib, HORZSIZE);
  const int mmHigh = ::GetDeviceCaps(attrib, VERTSIZE);
  const int pxWide = ::GetDeviceCaps(attrib, HORZRES);
  const int pxHigh = ::GetDeviceCaps(attrib, VERTRES);
  if (pxWide == 0 || pxHigh == 0) return;
  // Multiplying before dividing keeps the precision in integer arithmetic. On a screen 1920 pixels
  // and 480 mm wide, x = 960 gives 960 * 480 * 100 / 1920 = 24000, which is 240 mm.
  rect->left = rect->left * mmWide * 100 / pxWide;
  rect->right = rect->right * mmWide * 100 / pxWide;
  rect->top = rect->top * mmHigh * 100 / pxHigh;
  rect->bottom = rect->bottom * mmHigh * 100 / pxHigh;
}

bool KcEnhancedViewToClipBoard::GlyphScreenBox(const TRefPtrList<KcGlyph>* glyphs,
                                               RECT* box) const {
  if (glyphs == nullptr || glyphs->IsEmpty() || m_pView->GetCanvas() == nullptr) return false;
  POSITION pos = glyphs->GetHeadPosition();
  // The first glyph's box seeds the union, which is why an empty list has to be turned away above.
  KcWBox world = glyphs->GetNext(pos)->get_bbox();
  while (pos != nullptr) world.include(&glyphs->GetNext(pos)->get_bbox());
  KcSBox screen;
  m_pView->GetCanvas()->Convert(world, screen);
  ::SetRect(box, screen.left(), screen.top(), screen.right(), screen.bottom());
  return true;
}

RECT* KcEnhancedViewToClipBoard::GetEnhMetaFileRect(CDC* pDC, RECT* rect) {
  if (pDC == nullptr || rect == nullptr) return rect;
  m_pView->GetClientRect(rect);
  PixelsToFrame(pDC, rect);
  return rect;
}

RECT* KcEnhancedViewToClipBoard::GetEnhMetaFileRect(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs,
                                                     RECT* rect) {
  if (pDC == nullptr || rect == nullptr) return rect;
  RECT box;
  // Without a glyph box the frame falls back to the whole client area, as GetImageRect does for
  // the bitmap, so the two still match.
  if (!GlyphScreenBox(glyphs, &box)) return GetEnhMetaFileRect(pDC, rect);
  ::SetRect(rect, box.left, box.top, box.right + 1, box.bottom + 1);
  PixelsToFrame(pDC, rect);
  return rect;
}

RECT* KcEnhancedViewToClipBoard::GetImageRect(CDC* pDC, RECT* rect) {
  if (pDC == nullptr || rect == nullptr) return rect;
  m_pView->GetClientRect(rect);
  return rect;
}

RECT* KcEnhancedViewToClipBoard::GetImageRect(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs,
                                              RECT* rect) {
  if (pDC == nullptr || rect == nullptr) return rect;
  RECT box;
  // For a box from (10, 10) to (20, 20) the image is 11 pixels wide and 12 high, one row more than
  // the rectangle the frame is made from.
  if (!GlyphScreenBox(glyphs, &box)) return GetImageRect(pDC, rect);
  ::SetRect(rect, box.left, box.top, box.right + 1, box.bottom + 2);
  return rect;
}

// Takes over the metafile and deletes it on every path, so callers must not use the handle
// afterwards.
bool KcEnhancedViewToClipBoard::ConvEnhMetaFileToBMPAndSendtoClipBoard(
    HENHMETAFILE metafile, const TRefPtrList<KcGlyph>* glyphs) {
  RECT image{};
  {
    CClientDC view(m_pView);
    if (glyphs != nullptr)
      GetImageRect(&view, glyphs, &image);
    else
      GetImageRect(&view, &image);
  }
  const int w = image.right - image.left;
  const int h = image.bottom - image.top;
  // A minimised window has an empty client area and ends here.
  if (w <= 0 || h <= 0) {
    ::DeleteEnhMetaFile(metafile);
    return false;
  }
  CDC display;
  CDC memory;
  CBitmap bitmap;
  // Each object needs the one before it, so the chain stops at the first failure. The wrappers
  // clean up after themselves; only the raw metafile handle must be deleted by hand.
  if (!display.CreateDC("DISPLAY", nullptr, nullptr, nullptr) ||
      !memory.CreateCompatibleDC(&display) || !bitmap.CreateCompatibleBitmap(&display, w, h)) {
    ::DeleteEnhMetaFile(metafile);
    return false;
  }
  CBitmap* old = memory.SelectObject(&bitmap);
  // A new bitmap's contents are undefined, and the metafile paints only what was drawn, so the
  // background comes first.
  memory.FillSolidRect(0, 0, w, h, m_pView->GetCanvasBkColor());
  // Playing scales the frame to this rectangle, so a selection lands at the bitmap's top left
  // corner wherever it stood in the view.
  const RECT target{0, 0, w, h};
  ::PlayEnhMetaFile(memory.GetSafeHdc(), metafile, &target);
  // The bitmap must leave the memory context before its handle is given away.
  memory.SelectObject(old);
  ::DeleteEnhMetaFile(metafile);
  // Detach keeps the CBitmap destructor from deleting a handle that the clipboard code now owns.
  return SendBitmapToClipboard(static_cast<HBITMAP>(bitmap.Detach()), m_pDataSource);
}

namespace {

// Caches the medium in the data source (the caller's, or a new one) and
// puts it on the clipboard. On failure the handle is freed, and the source
// too when it was made here; a caller's source stays the caller's.
bool CacheAndSet(COleDataSource* given, CLIPFORMAT format, STGMEDIUM& medium) {
  // Lives outside the try block so that the handler can still release it.
  COleDataSource* source = given;
  try {
    if (source == nullptr) source = new COleDataSource;
    source->CacheData(format, &medium);
    // The source may be destroyed once this returns, so afterwards its pointer is only compared,
    // never followed.
    source->SetClipboard();
    // The clipboard now holds the source, or refused it (another process
    // has it open); either way the creator's reference is gone.
    return COleDataSource::GetClipboardOwner() == source;
  } catch (CException* e) {
    e->Delete();
    // The medium's handles share a union; tymed tells which kind is held and so which call frees
    // it.
    if (medium.tymed == TYMED_GDI)
      ::DeleteObject(medium.hBitmap);
    else
      ::DeleteEnhMetaFile(medium.hEnhMetaFile);
    // The pointer is still null when the allocation itself threw.
    if (given == nullptr && source != nullptr) source->InternalRelease();
    return false;
  }
}

}  // namespace

bool KcEnhancedViewToClipBoard::SendBitmapToClipboard(HBITMAP bitmap, COleDataSource* dataSource) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_GDI;
  medium.hBitmap = bitmap;
  return CacheAndSet(dataSource, CF_BITMAP, medium);
}

// The handle is given up whatever the result, so the caller must not delete it even on false.
bool KcEnhancedViewToClipBoard::EnhancedMetafileToClipboard(HENHMETAFILE metafile,
                                                            COleDataSource* dataSource) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_ENHMF;
  medium.hEnhMetaFile = metafile;
  return CacheAndSet(dataSource, CF_ENHMETAFILE, medium);
}

// What reaches the clipboard is a bitmap; the metafile is only the intermediate step.
bool KcEnhancedViewToClipBoard::CopyEnhancedMetafileToClipboard() {
  const HENHMETAFILE metafile = ViewToEnhancedMetafile();
  if (metafile == nullptr) return false;
  return ConvEnhMetaFileToBMPAndSendtoClipBoard(metafile, nullptr);
}

bool KcEnhancedViewToClipBoard::CopySelection(const TRefPtrList<KcGlyph>* glyphs, bool flag) {
  // No glyphs: the picture of the whole view.
  if (glyphs == nullptr || glyphs->IsEmpty()) return CopyEnhancedMetafileToClipboard();
  // The same list goes to both steps, so the frame and the bitmap are computed from the same glyph
  // box.
  const HENHMETAFILE metafile = GetGlyphEnh(glyphs, flag);
  if (metafile == nullptr) return false;
  return ConvEnhMetaFileToBMPAndSendtoClipBoard(metafile, glyphs);
}
