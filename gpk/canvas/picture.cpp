// The picture: construction, reference counting and the questions asked of
// its picture object.
#include "gpk/canvas/picture.h"

#include "gpk/canvas/gpk_module.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr double kHimetricPerInch = 2540.0;

LONG HimetricToDevice(LONG himetric, int pixelsPerInch) {
  return static_cast<LONG>(himetric * static_cast<double>(pixelsPerInch) / kHimetricPerInch +
                           (himetric >= 0 ? 0.5 : -0.5));
}

}  // namespace

KcPicture::KcPicture() {
  CreateEmpty();
  TakeHolderPicture();
}

KcPicture::KcPicture(UINT resourceId, BOOL bitmap) {
  if (bitmap) {
    CreateFromBitmap(resourceId);
  } else {
    CreateFromIcon(resourceId);
  }
  TakeHolderPicture();
}

KcPicture::KcPicture(HENHMETAFILE metafile) {
  CreateFromEnhMetafile(metafile, FALSE);
  TakeHolderPicture();
}

KcPicture::KcPicture(HENHMETAFILE metafile, BOOL takeOver) {
  CreateFromEnhMetafile(metafile, takeOver);
  TakeHolderPicture();
}

KcPicture::KcPicture(HMETAFILE metafile, int xExt, int yExt) {
  CreateFromMetafile(metafile, xExt, yExt, FALSE);
  TakeHolderPicture();
}

KcPicture::KcPicture(HBITMAP bitmap, HPALETTE palette, BOOL takeOver) {
  CreateFromBitmap(bitmap, palette, takeOver);
  TakeHolderPicture();
}

KcPicture::KcPicture(CBitmap* bitmap, CPalette* palette, BOOL takeOver) {
  CreateFromBitmap(bitmap, palette, takeOver);
  TakeHolderPicture();
}

KcPicture::KcPicture(HICON icon, BOOL takeOver) {
  CreateFromIcon(icon, takeOver);
  TakeHolderPicture();
}

KcPicture::~KcPicture() {
  for (KcPicture* image : m_sharedImages)
    if (image != nullptr) image->Release();
  delete m_pImageList;
  if (m_pDispatch != nullptr) m_pDispatch->Release();
  delete m_pBufferMgr;
}

void KcPicture::TakeHolderPicture() {
  if (m_pDispatch != nullptr) m_pDispatch->Release();
  m_pDispatch = GetPictureDispatch();
}

void KcPicture::ChangePicture(LPPICTURE picture) {
  LPPICTUREDISP dispatch = nullptr;
  picture->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&dispatch));
  SetPictureDispatch(dispatch);
  if (m_pDispatch != nullptr) m_pDispatch->Release();
  m_pDispatch = dispatch;
  picture->PictureChanged();
  picture->Release();
}

void KcPicture::SetEmpty() {
  delete m_pBufferMgr;
  m_pBufferMgr = nullptr;
  CreateEmpty();
  TakeHolderPicture();
}

ULONG KcPicture::AddRef() {
  return static_cast<ULONG>(m_refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

ULONG KcPicture::Release() {
  const LONG count = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count == 0) {
    OnFinalRelease();
    delete this;
  }
  return static_cast<ULONG>(count);
}

bool KcPicture::HasValidPicture() const {
  return m_pDispatch != nullptr && GetImageType() != ImageTypeUninitialized;
}

bool KcPicture::HoldsImage() const {
  const KeImageType type = GetImageType();
  return m_pDispatch != nullptr && type != ImageTypeUninitialized && type != ImageTypeNone;
}

LPPICTURE KcPicture::GetPictureInterface() const {
  LPPICTURE picture = nullptr;
  if (m_pPict != nullptr) {
    m_pPict->AddRef();
    picture = m_pPict;
  } else if (m_pDispatch != nullptr) {
    m_pDispatch->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture));
  }
  return picture;
}

LONG KcPicture::GetWidth() const {
  OLE_XSIZE_HIMETRIC width = 0;
  if (m_pPict != nullptr) m_pPict->get_Width(&width);
  return width;
}

LONG KcPicture::GetHeight() const {
  OLE_YSIZE_HIMETRIC height = 0;
  if (m_pPict != nullptr) m_pPict->get_Height(&height);
  return height;
}

SIZE* KcPicture::GetHIMETRICPicSize(SIZE* size) const {
  if (size == nullptr) return nullptr;
  size->cx = GetWidth();
  size->cy = GetHeight();
  return size;
}

SIZE* KcPicture::GetDevicePicSize(CDC* pDC, SIZE* size) const {
  if (pDC == nullptr || size == nullptr) return nullptr;
  size->cx = HimetricToDevice(GetWidth(), pDC->GetDeviceCaps(LOGPIXELSX));
  size->cy = HimetricToDevice(GetHeight(), pDC->GetDeviceCaps(LOGPIXELSY));
  return size;
}

SIZE* KcPicture::GetLogicalPicSize(CDC* pDC, SIZE* size) const {
  if (GetDevicePicSize(pDC, size) == nullptr) return nullptr;
  pDC->DPtoLP(size);
  return size;
}

OLE_HANDLE KcPicture::GetHandle() const {
  OLE_HANDLE handle = 0;
  if (m_pPict != nullptr) m_pPict->get_Handle(&handle);
  return handle;
}

KeImageType KcPicture::GetImageType() const { return static_cast<KeImageType>(GetType()); }

BOOL KcPicture::IsScalable() const {
  DWORD attributes = 0;
  if (m_pPict != nullptr) m_pPict->get_Attributes(&attributes);
  return (attributes & PICTURE_SCALABLE) != 0;
}

BOOL KcPicture::IsTransparent() const {
  DWORD attributes = 0;
  if (m_pPict != nullptr) m_pPict->get_Attributes(&attributes);
  return (attributes & PICTURE_TRANSPARENT) != 0;
}

BOOL KcPicture::GetKeepOriginalFormat() const {
  BOOL keep = FALSE;
  if (m_pPict != nullptr) m_pPict->get_KeepOriginalFormat(&keep);
  return keep;
}

void KcPicture::SetKeepOriginalFormat(BOOL keep) {
  if (m_pPict != nullptr) m_pPict->put_KeepOriginalFormat(keep);
}

BOOL KcPicture::GetFileName(CString& name) const {
  name = m_strFileName;
  return TRUE;
}

int KcPicture::GetImageCount() const {
  return m_pImageList != nullptr ? m_pImageList->GetImageCount() : 0;
}

BOOL KcPicture::HasVaildImageList() const {
  return m_pImageList != nullptr && m_pImageList->GetSafeHandle() != nullptr;
}

CImageList* KcPicture::GetImageList() {
  if (m_pImageList == nullptr) m_pImageList = new CImageList;
  return m_pImageList;
}

void* KcPicture::GetDataBuffer() const {
  return m_pBufferMgr != nullptr ? static_cast<void*>(*m_pBufferMgr) : nullptr;
}

CString KcPicture::GetFileOpenFilter() const {
  CString filter;
  GetFileOpenFilter(filter);
  return filter;
}

void KcPicture::GetFileOpenFilter(CString& filter) {
  filter = LoadGpkString(IDS_PICTURE_FILE_FILTER);
}

CString KcPicture::GetFileOpenDlgTitle() const { return LoadGpkString(IDS_BROWSE_PICTURES); }

LONG KcPicture::SavePicture(IStream* stream) {
  LONG written = 0;
  if (stream == nullptr || m_pPict == nullptr) return 0;
  if (FAILED(m_pPict->SaveAsFile(stream, TRUE, &written))) return 0;
  return written;
}
