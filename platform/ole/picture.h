// The picture object: one bitmap, icon or enhanced metafile with its size in
// HIMETRIC units (hundredths of a millimetre), which renders itself into a
// device context. IPicture is its working interface and IPictureDisp its
// automation face, a dispatch interface with the standard ids: the handle
// (0, DISPID_PICT_HANDLE, as VT_I4), its type (3), width and height (4, 5,
// HIMETRIC), all read-only.
//
// The picture loader (OleLoadPicture) reads BMP, PNG, JPEG, GIF (its first
// frame), icon and cursor files, enhanced metafiles (the byte form of
// GetEnhMetaFileBits and .emf files of other programs) and placeable
// old-style metafiles (.wmf files, which become PICTYPE_METAFILE pictures of
// the size their header gives); it refuses damaged input with
// CTL_E_INVALIDPICTURE.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/stream.h"

inline constexpr IID IID_IPicture = {
    0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr IID IID_IPictureDisp = {
    0x7BF80981, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// Handles travel through the picture interfaces as 32-bit numbers; the
// drawing layer's handles are small numbers, so none is cut.
typedef UINT OLE_HANDLE;
template <class Handle>
Handle HandleFromOle(OLE_HANDLE handle) {
  return reinterpret_cast<Handle>(static_cast<uintptr_t>(handle));
}
inline OLE_HANDLE OleHandleOf(const void* handle) {
  return static_cast<OLE_HANDLE>(reinterpret_cast<uintptr_t>(handle));
}
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;

// Picture types (IPicture::get_Type, PICTDESC::picType).
#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_METAFILE 2
#define PICTYPE_ICON 3
#define PICTYPE_ENHMETAFILE 4

// Picture attributes (IPicture::get_Attributes).
#define PICTURE_SCALABLE 0x1u
#define PICTURE_TRANSPARENT 0x2u

struct IPicture : IUnknown {
  // The picture's bitmap, icon or metafile handle; 0 for an empty picture.
  virtual HRESULT get_Handle(OLE_HANDLE* pHandle) = 0;
  virtual HRESULT get_Type(SHORT* pType) = 0;
  virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* pWidth) = 0;
  virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* pHeight) = 0;
  // Draws the source part of the picture (HIMETRIC, y growing upwards from
  // the picture's bottom edge; a negative height walks down from ySrc, which
  // shows the picture upright) into the destination rectangle (logical units
  // of the context). Opaque bitmaps and metafiles show the source part;
  // bitmaps with transparency and icons are drawn whole. The bounds are the
  // metafile bounds of a metafile context; they are not needed here.
  virtual HRESULT Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                         OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                         LPCRECT pRcWBounds) = 0;
  // Whether SaveAsFile writes the bytes the picture was loaded from.
  virtual HRESULT get_KeepOriginalFormat(BOOL* pKeep) = 0;
  virtual HRESULT put_KeepOriginalFormat(BOOL keep) = 0;
  // Tells the object that its picture changed.
  virtual HRESULT PictureChanged() = 0;
  // Writes the picture to the stream: the loaded bytes when it keeps its
  // original format and has them, else a BMP file for a bitmap and the
  // metafile's bytes for an enhanced metafile (E_FAIL for an icon without
  // its file). The number of bytes written goes to pCbSize.
  virtual HRESULT SaveAsFile(LPSTREAM pStream, BOOL fSaveMemCopy, LONG* pCbSize) = 0;
  virtual HRESULT get_Attributes(DWORD* pDwAttr) = 0;

 protected:
  ~IPicture() = default;
};
typedef IPicture* LPPICTURE;

#define DISPID_PICT_HANDLE 0
#define DISPID_PICT_TYPE 3
#define DISPID_PICT_WIDTH 4
#define DISPID_PICT_HEIGHT 5

struct IPictureDisp : IDispatch {
 protected:
  ~IPictureDisp() = default;
};
typedef IPictureDisp* LPPICTUREDISP;

struct PICTDESC {
  UINT cbSizeofstruct;
  UINT picType;
  union {
    struct {
      HBITMAP hbitmap;
      HPALETTE hpal;
    } bmp;
    struct {
      HICON hicon;
    } icon;
    struct {
      HMETAFILE hmeta;
      int xExt;  // the picture's size, HIMETRIC
      int yExt;
    } wmf;
    struct {
      HENHMETAFILE hemf;
    } emf;
  };
};
typedef PICTDESC* LPPICTDESC;

// A picture object of the description (an uninitialised one for null),
// asked for interface riid. With fOwn the object destroys the handle when it
// is destroyed. E_INVALIDARG for a description of an unknown type or size or
// a handle that is not of the type or an old-style metafile without a size.
HRESULT OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn, LPVOID* lplpvObj);
// Reads a picture from the stream: lSize bytes, or everything up to the end
// of the stream for 0. The object owns what it decoded and keeps the bytes
// read. CTL_E_INVALIDPICTURE for bytes that are no sound picture, E_FAIL
// when the stream cannot be read.
HRESULT OleLoadPicture(LPSTREAM lpstream, LONG lSize, BOOL fRunmode, REFIID riid, LPVOID* lplpvObj);
