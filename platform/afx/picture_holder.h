// CPictureHolder, the class library's holder of one picture object
// (platform/ole/picture.h): it makes the object from handles or resources,
// hands out its dispatch interface and renders it.
//
// The holder keeps one reference on m_pPict and releases it when it takes
// another picture or is destroyed. The Create members replace the picture
// held; when the picture object cannot be made they answer FALSE and the
// holder keeps none.
#pragma once

#include "platform/afx/dc.h"
#include "platform/ole/picture.h"

class CPictureHolder {
 public:
  CPictureHolder() = default;
  virtual ~CPictureHolder();
  CPictureHolder(const CPictureHolder&) = delete;
  CPictureHolder& operator=(const CPictureHolder&) = delete;

  LPPICTURE m_pPict = nullptr;

  // A picture of no image (type PICTYPE_NONE).
  BOOL CreateEmpty();
  // The bitmap or icon resource found along the resource chain.
  BOOL CreateFromBitmap(UINT idResource);
  BOOL CreateFromIcon(UINT idResource);
  // With bTransferOwnership the picture object takes the handles over (the
  // class-library objects are detached from them).
  BOOL CreateFromBitmap(CBitmap* pBitmap, CPalette* pPal, BOOL bTransferOwnership);
  BOOL CreateFromBitmap(HBITMAP hbm, HPALETTE hpal, BOOL bTransferOwnership);
  BOOL CreateFromEnhMetafile(HENHMETAFILE hemf, BOOL bTransferOwnership);
  // An old-style metafile meant to be xExt by yExt HIMETRIC units.
  BOOL CreateFromMetafile(HMETAFILE hmf, int xExt, int yExt, BOOL bTransferOwnership);
  BOOL CreateFromIcon(HICON hIcon, BOOL bTransferOwnership);

  // PICTYPE_UNINITIALIZED when the holder has no picture.
  short GetType() const;
  // The dispatch interface of the picture, with a reference for the caller;
  // null when the holder has none.
  LPPICTUREDISP GetPictureDispatch() const;
  // Takes the picture behind the dispatch interface (null: none).
  void SetPictureDispatch(LPPICTUREDISP pDisp);
  // Draws the whole picture upright into the rectangle (logical units).
  void Render(CDC* pDC, const CRect& rcRender, const CRect& rcWBounds);

 private:
  BOOL CreateFrom(PICTDESC& description, BOOL bOwn);
};
