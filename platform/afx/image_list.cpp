#include "platform/afx/image_list.h"

#include "platform/afx/extension_module.h"
#include "platform/afx/handle_map.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

CObject* MakeTemporaryImageList(void* handle) {
  auto* list = new CImageList;
  list->m_hImageList = static_cast<HIMAGELIST>(handle);
  return list;
}

void ForgetImageList(CObject* wrapper) { static_cast<CImageList*>(wrapper)->m_hImageList = nullptr; }

korvane::afx::HandleMap& ImageListMap() {
  // Never destroyed: lists may still go away while the process exits.
  static korvane::afx::HandleMap& map =
      *new korvane::afx::HandleMap({MakeTemporaryImageList, ForgetImageList});
  return map;
}

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  return static_cast<CImageList*>(ImageListMap().FromHandle(hImageList));
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  if (m_hImageList != nullptr || hImageList == nullptr) return FALSE;
  m_hImageList = hImageList;
  ImageListMap().SetPermanent(hImageList, this);
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST hImageList = m_hImageList;
  if (hImageList != nullptr) ImageListMap().RemovePermanent(hImageList, this);
  m_hImageList = nullptr;
  return hImageList;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  if (m_hImageList != nullptr) return FALSE;
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  if (m_hImageList != nullptr) return FALSE;
  LPCTSTR name = MAKEINTRESOURCE(nBitmapID);
  HBITMAP bitmap = LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
  if (bitmap == nullptr) return FALSE;
  BITMAP info{};
  ::GetObject(bitmap, sizeof info, &info);
  const int width = cx > 0 ? cx : 1;
  BOOL made = Create(width, info.bmHeight, ILC_COLOR32 | ILC_MASK, info.bmWidth / width, nGrow) &&
              ImageList_AddMasked(m_hImageList, bitmap, crMask) >= 0;
  DeleteObject(bitmap);
  if (!made) DeleteImageList();
  return made;
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  ImageList_Destroy(Detach());
  return TRUE;
}

HICON CImageList::ExtractIcon(int nImage) {
  return m_hImageList != nullptr ? ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL) : nullptr;
}

int CImageList::Replace(int nImage, HICON hIcon) {
  return m_hImageList != nullptr ? ImageList_ReplaceIcon(m_hImageList, nImage, hIcon) : -1;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  if (m_hImageList == nullptr || pbmImage == nullptr) return -1;
  return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()), crMask);
}

int CImageList::GetImageCount() const {
  return m_hImageList != nullptr ? ImageList_GetImageCount(m_hImageList) : 0;
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
  return m_hImageList != nullptr && ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  if (m_hImageList == nullptr || pDC == nullptr) return FALSE;
  return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}
