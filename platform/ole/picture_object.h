// The object behind IPicture and IPictureDisp: one bitmap, icon, old-style
// or enhanced metafile, or nothing (an empty or an uninitialised picture).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/ole/picture.h"

namespace korvane::ole {

class PictureObject final : public IPicture, public IPictureDisp {
 public:
  // Each has one reference for the caller. With `owned` the handle is
  // destroyed with the object. `original` is the file the picture was read
  // from, if any.
  static PictureObject* Uninitialised();
  static PictureObject* Empty();
  // `transparent`: the bitmap's top pixel byte is a premultiplied alpha to
  // draw with.
  static PictureObject* FromBitmap(HBITMAP bitmap, HPALETTE palette, bool owned, bool transparent,
                                   std::vector<uint8_t> original = {});
  static PictureObject* FromIcon(HICON icon, bool owned, std::vector<uint8_t> original = {});
  static PictureObject* FromEnhMetafile(HENHMETAFILE metafile, bool owned,
                                        std::vector<uint8_t> original = {});
  // An old-style metafile meant to be `width` by `height` HIMETRIC units; it
  // draws through an enhanced metafile converted from it once. Null when
  // that conversion fails.
  static PictureObject* FromMetafile(HMETAFILE metafile, LONG width, LONG height, bool owned,
                                     std::vector<uint8_t> original = {});

  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT get_Handle(OLE_HANDLE* pHandle) override;
  HRESULT get_Type(SHORT* pType) override;
  HRESULT get_Width(OLE_XSIZE_HIMETRIC* pWidth) override;
  HRESULT get_Height(OLE_YSIZE_HIMETRIC* pHeight) override;
  HRESULT Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                 OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                 LPCRECT pRcWBounds) override;
  HRESULT get_KeepOriginalFormat(BOOL* pKeep) override;
  HRESULT put_KeepOriginalFormat(BOOL keep) override;
  HRESULT PictureChanged() override;
  HRESULT SaveAsFile(LPSTREAM pStream, BOOL fSaveMemCopy, LONG* pCbSize) override;
  HRESULT get_Attributes(DWORD* pDwAttr) override;

  // IPictureDisp: the picture's properties by dispatch id.
  HRESULT GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                 VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

 private:
  class Properties;

  PictureObject(SHORT type, void* handle, bool owned, std::vector<uint8_t> original);
  ~PictureObject();

  void MeasureBitmap();
  void MeasureIcon();
  void MeasureEnhMetafile();
  HRESULT RenderMetafile(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                         OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                         OLE_YSIZE_HIMETRIC cySrc);
  HRESULT RenderBitmap(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                       OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc);
  // The transparent bitmap as an icon, which draws by its alpha.
  HICON AlphaIcon();
  std::vector<uint8_t> BitmapFile() const;
  std::vector<uint8_t> PlaceableMetafileFile() const;

  SHORT m_type;
  void* m_handle;  // HBITMAP, HICON, HMETAFILE or HENHMETAFILE by the type
  HENHMETAFILE m_playable = nullptr;  // an old-style metafile's converted form, owned
  HPALETTE m_palette = nullptr;
  bool m_owned;
  bool m_transparent = false;
  int m_pixelWidth = 0;
  int m_pixelHeight = 0;
  OLE_XSIZE_HIMETRIC m_width = 0;
  OLE_YSIZE_HIMETRIC m_height = 0;
  std::vector<uint8_t> m_original;
  std::atomic<bool> m_keepOriginalFormat{true};
  std::mutex m_iconMutex;
  HICON m_alphaIcon = nullptr;
  // A bitmap is selected into one context at a time: threads that draw the
  // same picture take turns.
  std::mutex m_blitMutex;
  std::atomic<ULONG> m_refCount{1};
};

}  // namespace korvane::ole
