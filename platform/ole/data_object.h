// Data objects: data offered in several formats (FORMATETC) and handed over
// in storage media (STGMEDIUM), and the component clipboard over them.
//
// A medium given by GetData belongs to the caller, who frees it with
// ReleaseStgMedium (which frees nothing when pUnkForRelease is set; it
// releases that instead). Media here: global memory (TYMED_HGLOBAL), a
// bitmap (TYMED_GDI) and an enhanced metafile (TYMED_ENHMF).
//
// OleSetClipboard puts every format the object offers on the clipboard at
// once (our clipboard keeps data, not promises to render it), so the data
// stays there after the object goes and other processes read it.
// OleGetClipboard gives a data object over what the clipboard holds: each
// GetData opens the clipboard, copies the format's data for the caller and
// closes it again (CLIPBRD_E_CANT_OPEN while another process has it open).
#pragma once

#include "platform/ole/stream.h"

inline constexpr IID IID_IDataObject = {
    0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumFORMATETC = {
    0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

typedef WORD CLIPFORMAT;

#define TYMED_HGLOBAL 1u
#define TYMED_FILE 2u
#define TYMED_ISTREAM 4u
#define TYMED_ISTORAGE 8u
#define TYMED_GDI 16u
#define TYMED_MFPICT 32u
#define TYMED_ENHMF 64u
#define TYMED_NULL 0u

#define DVASPECT_CONTENT 1u
#define DVASPECT_THUMBNAIL 2u
#define DVASPECT_ICON 4u
#define DVASPECT_DOCPRINT 8u

#define DATADIR_GET 1u
#define DATADIR_SET 2u

#define DV_E_FORMATETC (static_cast<HRESULT>(0x80040064u))
#define DV_E_TYMED (static_cast<HRESULT>(0x80040069u))
#define DV_E_LINDEX (static_cast<HRESULT>(0x80040068u))
#define DV_E_DVASPECT (static_cast<HRESULT>(0x8004006Bu))
#define OLE_E_ADVISENOTSUPPORTED (static_cast<HRESULT>(0x80040003u))
#define CLIPBRD_E_CANT_OPEN (static_cast<HRESULT>(0x800401D0u))
#define CLIPBRD_E_CANT_EMPTY (static_cast<HRESULT>(0x800401D1u))
#define CLIPBRD_E_CANT_SET (static_cast<HRESULT>(0x800401D2u))
#define CLIPBRD_E_CANT_CLOSE (static_cast<HRESULT>(0x800401D4u))
#define DATA_S_SAMEFORMATETC (static_cast<HRESULT>(0x00040130u))

struct DVTARGETDEVICE;
struct IAdviseSink;
struct IEnumSTATDATA;

struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;  // always null here: data is rendered for the screen
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};
typedef FORMATETC* LPFORMATETC;

struct STGMEDIUM {
  DWORD tymed;
  union {
    HBITMAP hBitmap;
    HENHMETAFILE hEnhMetaFile;
    HGLOBAL hGlobal;
    LPSTREAM pstm;
    void* pData;
  };
  IUnknown* pUnkForRelease;
};
typedef STGMEDIUM* LPSTGMEDIUM;

struct IEnumFORMATETC : IUnknown {
  virtual HRESULT Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** ppenum) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};
typedef IEnumFORMATETC* LPENUMFORMATETC;

struct IDataObject : IUnknown {
  virtual HRESULT GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* pformatetc) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) = 0;
  virtual HRESULT SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) = 0;
  virtual HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) = 0;
  virtual HRESULT DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) = 0;
  virtual HRESULT DUnadvise(DWORD dwConnection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** ppenumAdvise) = 0;

 protected:
  ~IDataObject() = default;
};
typedef IDataObject* LPDATAOBJECT;

void ReleaseStgMedium(STGMEDIUM* pmedium);

HRESULT OleSetClipboard(LPDATAOBJECT pDataObj);  // null empties the clipboard
HRESULT OleGetClipboard(LPDATAOBJECT* ppDataObj);
HRESULT OleFlushClipboard();
// S_OK when the object is the one last put on the clipboard by this process.
HRESULT OleIsCurrentClipboard(LPDATAOBJECT pDataObj);

namespace korvane::ole {

// The medium's data copied into a medium of the caller's own (a new block,
// bitmap or metafile). E_OUTOFMEMORY or DV_E_TYMED when it cannot be copied.
HRESULT CopyStgMedium(const STGMEDIUM& from, STGMEDIUM& to);
// An enumerator over a copy of the formats, with one reference.
IEnumFORMATETC* NewFormatEnumerator(const FORMATETC* formats, size_t count);

}  // namespace korvane::ole
