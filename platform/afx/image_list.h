// CImageList, the class library's image list: images of one size in a row,
// each with its mask, over the drawing layer's image lists (ImageList_*).
// The object owns its list and destroys it with itself.
#pragma once

#include "platform/afx/dc.h"
#include "platform/afx/object.h"
#include "platform/gdi/gdi.h"

class CImageList : public CObject {
  DECLARE_DYNAMIC(CImageList)
 public:
  CImageList() = default;
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;

  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  // The object that holds the list, else a temporary wrapper of the calling
  // thread (platform/afx/handle_map.h); null for null.
  static CImageList* FromHandle(HIMAGELIST hImageList);
  // Takes over the list (FALSE when this object holds one already), and
  // gives it up without destroying it.
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();

  // An empty list of cx x cy images (ILC_ flags), with room for nInitial
  // images and growing by nGrow. FALSE when this object holds a list already
  // or the list cannot be made.
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // The images of the bitmap resource nBitmapID (found along the resource
  // chain), cut into images cx wide and masked by crMask.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL DeleteImageList();

  // Appends the bitmap's images, with the pixels of crMask transparent; the
  // index of the first, or -1.
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int GetImageCount() const;
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
  // Draws image nImage at the point in the context's logical units (ILD_
  // styles).
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  // The image as a new icon, which the caller destroys; and an image
  // replaced by an icon (-1 appends it): the image's index, or -1.
  HICON ExtractIcon(int nImage);
  int Replace(int nImage, HICON hIcon);
};
