#include "platform/afx/picture_holder.h"

#include "platform/afx/extension_module.h"
#include "platform/afx/gdi_objects.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/input.h"

CPictureHolder::~CPictureHolder() {
  if (m_pPict != nullptr) m_pPict->Release();
}

BOOL CPictureHolder::CreateFrom(PICTDESC& description, BOOL bOwn) {
  description.cbSizeofstruct = sizeof description;
  LPPICTURE picture = nullptr;
  const HRESULT hr = OleCreatePictureIndirect(&description, IID_IPicture, bOwn,
                                              reinterpret_cast<void**>(&picture));
  if (m_pPict != nullptr) m_pPict->Release();
  m_pPict = SUCCEEDED(hr) ? picture : nullptr;
  return m_pPict != nullptr;
}

BOOL CPictureHolder::CreateEmpty() {
  PICTDESC description{};
  description.picType = PICTYPE_NONE;
  return CreateFrom(description, FALSE);
}

BOOL CPictureHolder::CreateFromBitmap(UINT idResource) {
  LPCTSTR name = MAKEINTRESOURCE(idResource);
  HBITMAP bitmap = LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
  if (bitmap == nullptr) {
    SetPictureDispatch(nullptr);
    return FALSE;
  }
  if (CreateFromBitmap(bitmap, nullptr, TRUE)) return TRUE;
  DeleteObject(bitmap);
  return FALSE;
}

BOOL CPictureHolder::CreateFromMetafile(HMETAFILE hmf, int xExt, int yExt,
                                        BOOL bTransferOwnership) {
  PICTDESC description{};
  description.picType = PICTYPE_METAFILE;
  description.wmf = {hmf, xExt, yExt};
  return CreateFrom(description, bTransferOwnership);
}

BOOL CPictureHolder::CreateFromIcon(UINT idResource) {
  LPCTSTR name = MAKEINTRESOURCE(idResource);
  // Icons loaded from resources are shared handles: the picture does not
  // destroy them.
  return CreateFromIcon(LoadIcon(AfxFindResourceHandle(name, RT_GROUP_ICON), name), FALSE);
}

BOOL CPictureHolder::CreateFromBitmap(CBitmap* pBitmap, CPalette* pPal, BOOL bTransferOwnership) {
  HBITMAP bitmap = pBitmap != nullptr ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : nullptr;
  HPALETTE palette = pPal != nullptr ? static_cast<HPALETTE>(pPal->GetSafeHandle()) : nullptr;
  if (!CreateFromBitmap(bitmap, palette, bTransferOwnership)) return FALSE;
  if (bTransferOwnership) {
    if (pBitmap != nullptr) pBitmap->Detach();
    if (pPal != nullptr) pPal->Detach();
  }
  return TRUE;
}

BOOL CPictureHolder::CreateFromBitmap(HBITMAP hbm, HPALETTE hpal, BOOL bTransferOwnership) {
  PICTDESC description{};
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = hbm;
  description.bmp.hpal = hpal;
  return CreateFrom(description, bTransferOwnership);
}

BOOL CPictureHolder::CreateFromEnhMetafile(HENHMETAFILE hemf, BOOL bTransferOwnership) {
  PICTDESC description{};
  description.picType = PICTYPE_ENHMETAFILE;
  description.emf.hemf = hemf;
  return CreateFrom(description, bTransferOwnership);
}

BOOL CPictureHolder::CreateFromIcon(HICON hIcon, BOOL bTransferOwnership) {
  PICTDESC description{};
  description.picType = PICTYPE_ICON;
  description.icon.hicon = hIcon;
  return CreateFrom(description, bTransferOwnership);
}

short CPictureHolder::GetType() const {
  SHORT type = PICTYPE_UNINITIALIZED;
  if (m_pPict != nullptr) m_pPict->get_Type(&type);
  return type;
}

LPPICTUREDISP CPictureHolder::GetPictureDispatch() const {
  LPPICTUREDISP dispatch = nullptr;
  if (m_pPict != nullptr)
    m_pPict->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&dispatch));
  return dispatch;
}

void CPictureHolder::SetPictureDispatch(LPPICTUREDISP pDisp) {
  LPPICTURE picture = nullptr;
  if (pDisp != nullptr) pDisp->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture));
  if (m_pPict != nullptr) m_pPict->Release();
  m_pPict = picture;
}

void CPictureHolder::Render(CDC* pDC, const CRect& rcRender, const CRect& rcWBounds) {
  if (m_pPict == nullptr || pDC == nullptr) return;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  m_pPict->get_Width(&width);
  m_pPict->get_Height(&height);
  m_pPict->Render(pDC->GetSafeHdc(), rcRender.left, rcRender.top, rcRender.Width(),
                  rcRender.Height(), 0, height - 1, width, -height, &rcWBounds);
}
