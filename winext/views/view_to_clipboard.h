// KcEnhancedViewToClipBoard: renders a canvas view, or some of its glyphs,
// into an enhanced metafile (described "View"), and from it a bitmap of the
// view's size that goes to the clipboard through an OLE data source. Made on
// the stack for one copy. A data source the caller passes stays the
// caller's on failure; only a source the copy made itself is destroyed.
//
// Units: a metafile frame is in hundredths of a millimetre, an image
// rectangle in the view's pixels.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/geometry.h"
#include "platform/kernel/win_types.h"

class CDC;
class COleDataSource;
class KcCanvasView;
class KcGlyph;

class KcEnhancedViewToClipBoard {
 public:
  KcEnhancedViewToClipBoard(KcCanvasView* view, bool wholeViewFrame, COleDataSource* dataSource)
      : m_pView(view), m_pDataSource(dataSource), m_bWholeViewFrame(wholeViewFrame) {}
  KcEnhancedViewToClipBoard(const KcEnhancedViewToClipBoard&) = default;
  KcEnhancedViewToClipBoard& operator=(const KcEnhancedViewToClipBoard&) = default;
  // Forgets the data source without destroying it.
  virtual ~KcEnhancedViewToClipBoard() { m_pDataSource = nullptr; }

  // The whole view; the caller owns the handle.
  virtual HENHMETAFILE ViewToEnhancedMetafile();
  operator HENHMETAFILE() { return ViewToEnhancedMetafile(); }
  // The glyphs, drawn by the view's DrawSelection with `flag`.
  virtual HENHMETAFILE GetGlyphEnh(const TRefPtrList<KcGlyph>* glyphs, bool flag);

  bool Copy() { return CopyEnhancedMetafileToClipboard(); }
  bool CopySelection(const TRefPtrList<KcGlyph>* glyphs, bool flag);
  // Puts the metafile itself on the clipboard as CF_ENHMETAFILE.
  static bool EnhancedMetafileToClipboard(HENHMETAFILE metafile, COleDataSource* dataSource);

 protected:
  virtual bool CopyEnhancedMetafileToClipboard();
  RECT* GetEnhMetaFileRect(CDC* pDC, RECT* rect);
  RECT* GetEnhMetaFileRect(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs, RECT* rect);
  RECT* GetImageRect(CDC* pDC, RECT* rect);
  RECT* GetImageRect(CDC* pDC, const TRefPtrList<KcGlyph>* glyphs, RECT* rect);
  bool ConvEnhMetaFileToBMPAndSendtoClipBoard(HENHMETAFILE metafile,
                                              const TRefPtrList<KcGlyph>* glyphs);
  bool SendBitmapToClipboard(HBITMAP bitmap, COleDataSource* dataSource);

 private:
  // The screen box of the glyphs' union; false for no glyphs.
  bool GlyphScreenBox(const TRefPtrList<KcGlyph>* glyphs, RECT* box) const;
  // A pixel rectangle as a frame, by the attribute context's screen size.
  static void PixelsToFrame(CDC* pDC, RECT* rect);
  // Records `draw` into a metafile over the view's client context.
  template <class Draw>
  HENHMETAFILE Record(const RECT* frame, Draw draw);

  KcCanvasView* m_pView;
  COleDataSource* m_pDataSource;
  bool m_bWholeViewFrame;
};
