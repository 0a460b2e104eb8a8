// The named image cache: pictures of files and URLs, of bitmap resources and
// of image strips, shared by every user of the same name.
#include <new>
#include <vector>

#include "datapak/single_lock.h"
#include "gpk/canvas/picture.h"
#include "gpk/canvas/platform_utils.h"
#include "gpk/canvas/url_download.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/window_dcs.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/files.h"
#include "platform/kernel/resources.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/system_metrics.h"

KcPictureHDP KcPicture::m_pictureTable;
CCriticalSection KcPicture::m_pictureSyncObject;
CCriticalSection KcPicture::m_pictureLoadObject;

namespace {

// The canonical form of a URL is made in a buffer of this size.
constexpr DWORD kCanonicalUrlBytes = 1024;

// The file's last-write time; 0 when the name is no file that can be asked
// (a URL among them).
FILETIME LastWriteTime(const CString& name) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data)) return FILETIME{0, 0};
  return data.ftLastWriteTime;
}

// The http or https URL the name stands for, canonical.
bool AsWebUrl(const CString& name, CString* url) {
  char buffer[kCanonicalUrlBytes];
  DWORD length = sizeof buffer;
  if (!InternetCanonicalizeUrl(name, buffer, &length, 0)) return false;
  *url = CString(buffer, static_cast<int>(length));
  return url->Left(5).CompareNoCase("http:") == 0 || url->Left(6).CompareNoCase("https:") == 0;
}

// A local path without the double quotes around it.
CString UnquotedPath(const CString& name) {
  CString path = name;
  if (path.GetLength() < 2 || (path[0] == '"' && path[path.GetLength() - 1] == '"'))
    path.Remove('"');
  return path;
}

KcPicture* NewPicture() {
  auto* picture = new (std::nothrow) KcPicture;
  if (picture == nullptr) AfxThrowMemoryException();
  return picture;
}

// The size of the bitmap resource.
bool BitmapResourceSize(UINT resourceId, BITMAP* info) {
  LPCTSTR name = MAKEINTRESOURCE(resourceId);
  HBITMAP bitmap = LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
  if (bitmap == nullptr) return false;
  const bool got = GetObject(bitmap, sizeof *info, info) != 0;
  DeleteObject(bitmap);
  return got;
}

}  // namespace

CString KcPicture::MakeName(UINT resourceId) {
  CString name;
  name.Format("pic%d", resourceId);
  return name;
}

CString KcPicture::MakeName(UINT resourceId, int index) {
  CString name;
  name.Format("pic%d,%d", resourceId, index);
  return name;
}

CString KcPicture::MakeListName(UINT resourceId) { return MakeName(resourceId, -1); }

KcPicture* KcPicture::GetCachedImage(const CString& name) {
  KcSingleLock lock(&m_pictureSyncObject, true);
  KcPicture* picture = nullptr;
  if (!m_pictureTable.Lookup(name, picture) || picture == nullptr) return nullptr;
  picture->AddRef();
  return picture;
}

void KcPicture::CacheImage(const CString& name, KcPicture* picture) {
  KcSingleLock lock(&m_pictureSyncObject, true);
  m_pictureTable.SetAt(name, picture);
}

KcPicture* KcPicture::Load(const CString& name) {
  if (name.IsEmpty()) return nullptr;
  const FILETIME time = LastWriteTime(name);
  KcSingleLock lock(&m_pictureSyncObject, true);
  if (KcPicture* cached = GetCachedImage(name)) {
    if (cached->m_fileTimeLow == time.dwLowDateTime &&
        cached->m_fileTimeHigh == time.dwHighDateTime)
      return cached;
    m_pictureTable.RemoveKey(name);
    cached->Release();
  }
  KcPicture* picture = LoadFromImageFile(name);
  if (picture == nullptr) return nullptr;
  picture->m_fileTimeLow = time.dwLowDateTime;
  picture->m_fileTimeHigh = time.dwHighDateTime;
  picture->m_strFileName = name;
  CacheImage(name, picture);
  return picture;
}

KcPicture* KcPicture::LoadFromImageFile(const CString& name) {
  CString url;
  CString path;
  bool downloaded = false;
  if (AsWebUrl(name, &url)) {
    path = DownloadToTempFile(url, "~kimg");
    if (path.IsEmpty()) return nullptr;
    downloaded = true;
  } else {
    path = UnquotedPath(name);
    if (!LocalFileExist(path)) return nullptr;
  }
  KcPicture* picture = NewPicture();
  const BOOL loaded = picture->CreateFromFile(path);
  if (downloaded) DeleteFile(path);
  if (loaded) return picture;
  picture->Release();
  return nullptr;
}

KcPicture* KcPicture::Load(UINT resourceId) {
  KcSingleLock lock(&m_pictureSyncObject, true);
  const CString name = MakeName(resourceId);
  if (KcPicture* cached = GetCachedImage(name)) return cached;
  auto* picture = new (std::nothrow) KcPicture(resourceId, TRUE);
  if (picture == nullptr) AfxThrowMemoryException();
  picture->m_strFileName = name;
  CacheImage(name, picture);
  return picture;
}

KcPicture* KcPicture::Load(UINT resourceId, int width, int index, COLORREF mask) {
  KcSingleLock lock(&m_pictureSyncObject, true);
  const CString name = MakeName(resourceId, index);
  if (KcPicture* cached = GetCachedImage(name)) return cached;
  CImageList strip;
  BITMAP info{};
  if (!strip.Create(resourceId, width, 0, mask) || !BitmapResourceSize(resourceId, &info))
    return nullptr;
  const int imageWidth = width < 1 ? 1 : width;
  if (index < 0 || index >= info.bmWidth / imageWidth) return nullptr;

  KcPicture* picture = NewPicture();
  picture->m_strFileName = name;
  // The image on the mask colour, in a bitmap of its own.
  CClientDC screen(nullptr);
  CDC memory;
  CBitmap image;
  memory.CreateCompatibleDC(&screen);
  image.CreateCompatibleBitmap(&screen, imageWidth, info.bmHeight);
  CBitmap* previous = memory.SelectObject(&image);
  {
    CBrush background(mask);
    CBrush* oldBrush = memory.SelectObject(&background);
    CGdiObject* oldPen = memory.SelectStockObject(NULL_PEN);
    memory.Rectangle(0, 0, imageWidth + 1, info.bmHeight + 1);
    memory.SelectObject(oldBrush);
    memory.SelectObject(oldPen);
  }
  strip.Draw(&memory, index, CPoint(0, 0), ILD_TRANSPARENT);
  memory.SelectObject(previous);

  CImageList* own = picture->GetImageList();
  if (own->Create(imageWidth, info.bmHeight, ILC_COLOR32 | ILC_MASK, 0, 1) &&
      own->Add(&image, mask) >= 0) {
    picture->CreateFromBitmap(&image, nullptr, TRUE);
    picture->TakeHolderPicture();
    CacheImage(name, picture);
  } else {
    // Returned without an image, and not cached.
    picture->SetPictureDispatch(nullptr);
    picture->TakeHolderPicture();
  }
  return picture;
}

KcPicture* KcPicture::LoadList(UINT resourceId, int width, COLORREF mask) {
  KcSingleLock lock(&m_pictureSyncObject, true);
  const CString name = MakeListName(resourceId);
  if (KcPicture* cached = GetCachedImage(name)) return cached;
  KcPicture* picture = NewPicture();
  picture->m_strFileName = name;
  if (!picture->GetImageList()->Create(resourceId, width, 0, mask)) {
    picture->Release();
    return nullptr;
  }
  HBITMAP first = ExtractBitmap(picture->GetImageList(), 0, GetSysColor(COLOR_WINDOW));
  if (first != nullptr) {
    picture->CreateFromBitmap(first, nullptr, TRUE);
    picture->TakeHolderPicture();
  }
  CacheImage(name, picture);
  return picture;
}

KcPicture* KcPicture::SelectImage(int index) {
  if (m_pImageList == nullptr || index < 0 || index >= m_pImageList->GetImageCount())
    return nullptr;
  HBITMAP image = ExtractBitmap(m_pImageList, index, GetSysColor(COLOR_WINDOW));
  if (image == nullptr) return nullptr;
  return new KcPicture(image, nullptr, TRUE);
}

KcPicture* KcPicture::SelectSharedImage(int index) {
  KcSingleLock lock(&m_pictureSyncObject, true);
  if (m_pImageList == nullptr || index < 0 || index >= m_pImageList->GetImageCount()) return nullptr;
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  if (background != m_sharedBackground) {
    for (KcPicture*& image : m_sharedImages) {
      if (image != nullptr) image->Release();
      image = nullptr;
    }
    m_sharedBackground = background;
  }
  if (m_sharedImages.size() <= static_cast<size_t>(index)) m_sharedImages.resize(index + 1, nullptr);
  KcPicture*& shared = m_sharedImages[index];
  if (shared == nullptr) shared = SelectImage(index);
  if (shared != nullptr) shared->AddRef();
  return shared;
}

HBITMAP KcPicture::ExtractBitmap(CImageList* list, int index, COLORREF background) {
  IMAGEINFO info{};
  if (list == nullptr || !list->GetImageInfo(index, &info)) return nullptr;
  const CRect box(info.rcImage);
  CClientDC screen(nullptr);
  CDC memory;
  CBitmap bitmap;
  if (!memory.CreateCompatibleDC(&screen) ||
      !bitmap.CreateCompatibleBitmap(&screen, box.Width(), box.Height()))
    return nullptr;
  CBitmap* previous = memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, box.Width(), box.Height(), background);
  list->Draw(&memory, index, CPoint(0, 0), ILD_TRANSPARENT);
  memory.SelectObject(previous);
  return static_cast<HBITMAP>(bitmap.Detach());
}

void KcPicture::FreeUnusedImages() {
  KcSingleLock lock(&m_pictureSyncObject, true);
  std::vector<CString> unused;
  for (KcPictureHDPiter it(&m_pictureTable); !it.IsDone(); it.Next()) {
    if (it.CurrentValue()->m_refCount.load(std::memory_order_acquire) == 1)
      unused.push_back(it.CurrentKey());
  }
  for (const CString& name : unused) m_pictureTable.RemoveKey(name);
}
