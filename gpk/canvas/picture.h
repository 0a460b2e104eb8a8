// KcPicture: one image of the system (a picture object's picture, a fill
// image, a stock image, the frames of an animation, the images of buttons and
// palettes) over the picture object of platform/ole (bitmaps, icons and
// cursors, enhanced metafiles; BMP, PNG, JPEG and GIF files load as bitmaps),
// with what the system adds around it:
//
// - loading from a file path, an open file, a bitmap or icon resource, an
//   image strip, an http or https URL (downloaded through the Internet calls
//   into a temporary file) and an archive;
// - the original bytes of a loaded file, kept so that archives get them back
//   unchanged;
// - drawing stretched, at natural size, with a transparent colour and on
//   printers, and conversion to a bitmap or an enhanced metafile;
// - a process-wide cache of pictures by name, in which file pictures are
//   checked against the file's last-write time.
//
// Drawing (what the drawing context calls): GetLogicalPicSize gives the
// natural size on a context; Draw into a rectangle stretches the picture over
// it; Draw at a point draws it at its natural size with its top-left corner
// there; Print draws on printers. Tiled and anchored fills are natural-size
// draws at the positions the caller computes.
//
// A picture is reference counted (a new one has a count of 1) and copied only
// through Clone and Copy. Loading never raises for a bad file: the loaders
// give null or false and CreateFromFile hands back the message. The cache and
// the picture loader each have one lock; loads may run while the cache is
// locked, never the other way round.
//
// Archive record (operator<<): a 16-bit type (-1 for no picture, nothing
// follows); for an empty picture (type 0) the words 0x0100 0x0100 0x0000 and
// a zero byte; otherwise the words 0x0100 (version) and 0x0100 (marker), a
// 32-bit size and that many original bytes, or, for size 0, a 32-bit size and
// that many bytes of the picture as an enhanced metafile
// (platform/gdi/metafile_bits.h), 0 for none. Serialize reads and writes the
// record from the version on.
#pragma once

#include <atomic>
#include <vector>

#include "datapak/string_hash_dictionary.h"
#include "datapak/xml_archive.h"
#include "gpk/canvas/global_buffer_mgr.h"
#include "platform/afx/afx.h"
#include "platform/afx/dc.h"
#include "platform/afx/image_list.h"
#include "platform/afx/picture_holder.h"

// The type of the picture object, as the archive record stores it.
enum KeImageType : int {
  ImageTypeUninitialized = -1,  // no picture object
  ImageTypeNone = 0,            // an empty picture
  ImageTypeBitmap = 1,
  ImageTypeMetafile = 2,
  ImageTypeIcon = 3,
  ImageTypeEnhMetafile = 4,
};

class KcPicture;
using KcPictureHDP = TRefStringHashDictionary<KcPicture>;
using KcPictureHDPiter = TRefPtrHashDictionaryIterator<KcPicture>;

class KcPicture : public CPictureHolder, public KcXMLizer {
 public:
  // An empty picture.
  KcPicture();
  // The bitmap resource of the number (or, without the bitmap flag, the icon
  // resource), found along the class library's resource chain.
  KcPicture(UINT resourceId, BOOL bitmap);
  // The metafile stays the caller's.
  explicit KcPicture(HENHMETAFILE metafile);
  // The picture takes the metafile over when asked.
  KcPicture(HENHMETAFILE metafile, BOOL takeOver);
  // An old-style metafile of xExt by yExt HIMETRIC units; it stays the
  // caller's.
  KcPicture(HMETAFILE metafile, int xExt, int yExt);
  KcPicture(HBITMAP bitmap, HPALETTE palette, BOOL takeOver);
  KcPicture(CBitmap* bitmap, CPalette* palette, BOOL takeOver);
  KcPicture(HICON icon, BOOL takeOver);
  KcPicture(const KcPicture&) = delete;
  KcPicture& operator=(const KcPicture&) = delete;

  // Pictures have no XML form.
  void StoreXML(KcXMLArchive&) const override {}
  virtual ULONG AddRef();
  // Destroys the picture when the count reaches zero.
  virtual ULONG Release();
  // A picture object is held (its type is not ImageTypeUninitialized).
  virtual bool HasValidPicture() const;
  // At its natural size with its top-left corner at the point (null: the
  // origin).
  virtual void Draw(CDC* pDC, const CPoint* point);
  // Stretched over the rectangle; printers get Print. The bounds are those of
  // a metafile context (the rectangle when none are given).
  virtual void Draw(CDC* pDC, const CRect* rect, const CRect* bounds = nullptr);
  // Keeps the rectangle's top-left corner and gives it the picture's natural
  // size on the context; all zero without a context.
  virtual void GetDrawRect(CDC* pDC, CRect* rect);
  // The largest rectangle of the picture's shape centred in the rectangle.
  virtual void GetPreservedAspectRatioDrawRect(CDC* pDC, const CRect& rect, CRect& result);
  // A new picture (count 1, not cached) of image `index` of the image list;
  // null for an index outside it.
  virtual KcPicture* SelectImage(int index);
  // Image `index` of the image list as SelectImage draws it, but drawn once
  // per list and window colour and shared by every caller (a reference
  // added for each): the images of a tree's expand buttons. Null as for
  // SelectImage.
  KcPicture* SelectSharedImage(int index);
  // The file-open dialog (GetFileOpenFilter, GetFileOpenDlgTitle; an existing
  // file is required) and CreateFromFile of the file chosen; an empty path
  // beeps and asks again, a file that cannot be read is reported in a message
  // box. TRUE when the picture now holds the file.
  virtual BOOL OnBrowse();
  virtual BOOL GetFileName(CString& name) const;
  // The record from the version on. Reading raises the user exception for a
  // wrong version or marker or bytes no loader accepts, and the end-of-file
  // archive exception for missing bytes; writing raises the user exception
  // when the enhanced metafile's bytes cannot be had.
  virtual void Serialize(CArchive& ar);
  // The file dialog's filter (string 15231) and title (string 65072).
  virtual CString GetFileOpenFilter() const;
  virtual CString GetFileOpenDlgTitle() const;
  static void GetFileOpenFilter(CString& filter);

  // The picture object with a reference for the caller; null when none.
  LPPICTURE GetPictureInterface() const;
  LPPICTUREDISP GetPicDispatch() const { return m_pDispatch; }
  // HIMETRIC units; 0 without a picture.
  LONG GetWidth() const;
  LONG GetHeight() const;
  SIZE* GetHIMETRICPicSize(SIZE* size) const;
  // The size in logical or device units of the context; null without a
  // context.
  SIZE* GetLogicalPicSize(CDC* pDC, SIZE* size) const;
  SIZE* GetDevicePicSize(CDC* pDC, SIZE* size) const;
  // The bitmap, icon or metafile handle (HandleFromOle gives it its type); 0
  // when none.
  OLE_HANDLE GetHandle() const;
  KeImageType GetImageType() const;
  BOOL IsScalable() const;
  BOOL IsTransparent() const;
  BOOL GetKeepOriginalFormat() const;
  void SetKeepOriginalFormat(BOOL keep);
  int GetImageCount() const;
  BOOL HasVaildImageList() const;
  KcGlobalBufferMgr* GetGlobalBufferMgr() const { return m_pBufferMgr; }
  // The original bytes (GetGlobalBufferMgr()->GetSize() of them), or null.
  void* GetDataBuffer() const;

  void Print(CDC* pDC, const CRect* rect);
  // A bitmap stretched through a device-independent copy of it.
  void BmpDraw(CDC* pDC, const CRect* rect);
  // A bitmap at its size at the rectangle's top-left corner, its pixels of
  // the colour left out.
  void BmpDraw(CDC* pDC, const CRect* rect, COLORREF transparent);
  static void DrawTransparentBitmap(HDC hdc, HBITMAP bitmap, int x, int y, COLORREF transparent);
  void DrawIcon(CDC* pDC, const CRect* rect);
  static void DrawIcon(CDC* pDC, const CRect* rect, HICON icon);
  // The icon's colour bitmap stretched over the rectangle, without its mask.
  static void DrawIconNoMask(CDC* pDC, const CRect* rect, HICON icon);

  // A new bitmap of the picture's size on the screen with the picture drawn
  // in it (the caller's); null when it cannot be made.
  CBitmap* PicToBitmap();
  // A new enhanced metafile of the picture (the caller deletes it).
  HENHMETAFILE PicToEnhancedMetafile();
  operator HENHMETAFILE() { return PicToEnhancedMetafile(); }
  // A new enhanced metafile (the caller's) of an old-style metafile, recorded
  // for the screen; null when its bits cannot be had or converted.
  static HENHMETAFILE MetaFileToEnhMetaFile(HMETAFILE metafile);
  // The same for a metafile-picture record, in its mapping mode and size;
  // null without a record or a metafile.
  static HENHMETAFILE MetaFileToEnhMetaFile(const METAFILEPICT* picture);

  // Reads a picture file (keeping its bytes). False, with the message in
  // *error when asked, when the file cannot be read or holds no picture.
  BOOL CreateFromFile(LPCTSTR path, CString* error = nullptr);
  // The same with the bytes from the file's position to its end.
  BOOL CreateFromFile(CFile* file, CString* error = nullptr);
  // Writes Serialize's record to the file; false, leaving no file, when it
  // cannot be written.
  BOOL SavePicture(LPCTSTR path, CString* error = nullptr);
  // The picture object saves itself to the stream; the bytes written, 0 on
  // failure or without a stream.
  LONG SavePicture(IStream* stream);
  BOOL OpenFromArchiveFile(LPCTSTR path, CString* error = nullptr);
  // This picture becomes a copy of the source's image; false for no source
  // or when it cannot be copied.
  BOOL Copy(const KcPicture* source);
  // A new picture with a copy of the image (count 1), or null.
  KcPicture* Clone() const;

  // The cache. Each gives a picture with a reference for the caller.
  // A file or URL picture, from the cache while the file's last-write time is
  // unchanged; null for an empty name or nothing loadable.
  static KcPicture* Load(const CString& name);
  // The bitmap resource's picture; the memory exception when no picture can
  // be allocated.
  static KcPicture* Load(UINT resourceId);
  // Image `index` of the strip of images `width` wide in the bitmap resource,
  // masked by the colour; null for an index outside the strip.
  static KcPicture* Load(UINT resourceId, int width, int index, COLORREF mask);
  // The whole strip as an image list (the picture shows its first image).
  static KcPicture* LoadList(UINT resourceId, int width, COLORREF mask);
  static CString MakeName(UINT resourceId);
  static CString MakeName(UINT resourceId, int index);
  static CString MakeListName(UINT resourceId);
  // Drops every cached picture that only the cache holds.
  static void FreeUnusedImages();

  // A bitmap of image `index` of the list on the background colour (the
  // caller's); null without a list or for an index outside it.
  static HBITMAP ExtractBitmap(CImageList* list, int index, COLORREF background);

  // Packed device-independent bitmaps: a block of movable global memory with
  // the header, the colour table and the bits.
  static HGLOBAL DibFromBitmap(HBITMAP bitmap, DWORD compression, WORD bitsPerPixel,
                               HPALETTE palette);
  static HGLOBAL DDBToDIB(CBitmap& bitmap, DWORD compression, CPalette* palette);
  // Null for a block that is no sound bitmap.
  static HBITMAP BitmapFromDib(HGLOBAL dib, HPALETTE palette);
  static WORD PaletteSize(const void* header);
  static WORD DibNumColors(const void* header);
  static BOOL DibInfo(HGLOBAL dib, BITMAPINFOHEADER* header);
  static HPALETTE CreateBIPalette(const BITMAPINFOHEADER* header);
  static HPALETTE CreateDibPalette(HGLOBAL dib);
  static BOOL StretchDibBlt(CDC* pDC, int x, int y, int dx, int dy, HGLOBAL dib, int x0, int y0,
                            int dx0, int dy0, LONG rop);
  static BOOL DibBlt(CDC* pDC, int x, int y, int dx, int dy, HGLOBAL dib, int x0, int y0, LONG rop);
  static HGLOBAL ReadDIB(LPCTSTR path);
  static HGLOBAL ReadDibBitmapInfo(CFile* file);
  static BOOL WriteDIB(LPCTSTR path, HGLOBAL dib);
  static BOOL ReadBitMapFileHeaderandConvertToDwordAlign(CFile* file, BITMAPFILEHEADER* header,
                                                         ULONGLONG* position);
  static void WriteBitMapFileHeaderandConvertFromDwordAlignToPacked(CFile* file,
                                                                    const BITMAPFILEHEADER* header);

  friend CArchive& operator<<(CArchive& ar, const KcPicture* picture);
  friend CArchive& operator>>(CArchive& ar, KcPicture*& picture);

 protected:
  virtual ~KcPicture();
  // Runs just before the picture destroys itself.
  virtual void OnFinalRelease() {}

  CImageList* GetImageList();
  // The cached picture of the name with a reference added, or null.
  static KcPicture* GetCachedImage(const CString& name);
  // Caches the picture under the name (the cache's reference); a picture
  // cached under the name before is released.
  static void CacheImage(const CString& name, KcPicture* picture);

  static KcPictureHDP m_pictureTable;
  static CCriticalSection m_pictureSyncObject;
  static CCriticalSection m_pictureLoadObject;

 private:
  // Takes the new picture object (with the loader's reference) and keeps
  // its dispatch interface.
  void ChangePicture(LPPICTURE picture);
  // Keeps the dispatch interface of the picture object the holder has made.
  void TakeHolderPicture();
  void SetEmpty();
  // A picture of types 1 to 4.
  bool HoldsImage() const;
  void Render(CDC* pDC, const CRect& rect, const CRect& bounds);
  // Reads the bytes through the picture loader (under its lock), keeping the
  // buffer; false when the loader refuses them.
  bool LoadBuffer(KcGlobalBufferMgr* buffer);
  void ReadImageBytes(CArchive& ar, DWORD size);
  void ReadEnhancedPart(CArchive& ar);
  void WriteEnhancedPart(CArchive& ar);
  void ReadOlderEmptyForm(CArchive& ar);

  static KcPicture* LoadFromImageFile(const CString& name);

  KcGlobalBufferMgr* m_pBufferMgr = nullptr;
  LPPICTUREDISP m_pDispatch = nullptr;
  std::atomic<LONG> m_refCount{1};
  CImageList* m_pImageList = nullptr;
  CString m_strFileName;
  DWORD m_fileTimeLow = 0;
  DWORD m_fileTimeHigh = 0;
  // SelectSharedImage's images by index (a reference each, null where none
  // was drawn yet), all drawn on m_sharedBackground.
  std::vector<KcPicture*> m_sharedImages;
  COLORREF m_sharedBackground = 0;
};

CArchive& operator<<(CArchive& ar, const KcPicture* picture);
// Reads a picture pointer: null for type -1 or a record that holds no image
// (the user exception is caught); other exceptions reach the caller.
CArchive& operator>>(CArchive& ar, KcPicture*& picture);
