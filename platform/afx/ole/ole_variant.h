// COleVariant, a VARIANT that owns its value, and COleSafeArray, a VARIANT
// that owns a safe array. Texts are CString's UTF-8 on this side and BSTR
// (UTF-16) inside. Failed conversions and array calls throw COleException.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/ole/oleauto.h"

typedef const VARIANT* LPCVARIANT;

// VT_BSTRT: a COleVariant text constructor's request to keep the bytes as
// they are (one byte a character, as SysAllocStringByteLen keeps them).
#define VT_BSTRT 0xFFF

class COleVariant : public VARIANT {
 public:
  COleVariant() { VariantInit(this); }
  COleVariant(const VARIANT& varSrc);
  COleVariant(LPCVARIANT pSrc);
  COleVariant(const COleVariant& varSrc);
  COleVariant(LPCTSTR lpszSrc);
  COleVariant(LPCTSTR lpszSrc, VARTYPE vtSrc);  // VT_BSTR or VT_BSTRT
  COleVariant(const CString& strSrc);
  COleVariant(BYTE nSrc);
  COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);     // VT_I2 or VT_BOOL
  COleVariant(LONG lSrc, VARTYPE vtSrc = VT_I4);      // VT_I4, VT_ERROR or VT_BOOL
  COleVariant(long lSrc, VARTYPE vtSrc = VT_I4) : COleVariant(static_cast<LONG>(lSrc), vtSrc) {}
  COleVariant(float fltSrc);
  COleVariant(double dblSrc);
  COleVariant(const COleDateTime& dateSrc);
  COleVariant(CY cySrc);
  ~COleVariant() { VariantClear(this); }

  void Clear() { VariantClear(this); }
  // Converts in place, or converts pSrc into this variant.
  void ChangeType(VARTYPE vartype, LPVARIANT pSrc = nullptr);
  void Attach(VARIANT& varSrc);  // takes over the value and leaves varSrc empty
  VARIANT Detach();              // gives up the value and becomes empty
  void SetString(LPCTSTR lpszSrc, VARTYPE vtSrc);

  const COleVariant& operator=(const VARIANT& varSrc);
  const COleVariant& operator=(const COleVariant& varSrc);
  const COleVariant& operator=(LPCTSTR lpszSrc);
  const COleVariant& operator=(const CString& strSrc);
  const COleVariant& operator=(LONG lSrc);
  const COleVariant& operator=(double dblSrc);

  // Equal in type and value (texts by their characters, arrays by identity).
  BOOL operator==(const VARIANT& varSrc) const;
  BOOL operator!=(const VARIANT& varSrc) const { return !(*this == varSrc); }

  operator LPVARIANT() { return this; }
  operator LPCVARIANT() const { return this; }
};

class COleSafeArray : public VARIANT {
 public:
  COleSafeArray() { VariantInit(this); }
  COleSafeArray(const SAFEARRAY& saSrc, VARTYPE vtSrc);
  COleSafeArray(const VARIANT& varSrc);
  COleSafeArray(const COleSafeArray& saSrc);
  ~COleSafeArray() { VariantClear(this); }

  void Clear() { VariantClear(this); }
  void Attach(VARIANT& varSrc);
  VARIANT Detach();

  void Create(VARTYPE vtSrc, DWORD dwDims, DWORD* rgElements);  // lower bounds 0
  void Create(VARTYPE vtSrc, DWORD dwDims, SAFEARRAYBOUND* rgsabounds);
  // A one-dimensional array, filled from pvSrcData when given.
  void CreateOneDim(VARTYPE vtSrc, DWORD dwElements, const void* pvSrcData = nullptr, long nLBound = 0);
  DWORD GetOneDimSize();
  void ResizeOneDim(DWORD dwElements);
  void Destroy();

  DWORD GetDim();
  long GetElemSize();
  void GetLBound(DWORD dwDim, long* pLBound);
  void GetUBound(DWORD dwDim, long* pUBound);
  // Indices leftmost first; an index out of bounds throws DISP_E_BADINDEX.
  void GetElement(long* rgIndices, void* pvData);
  void PutElement(long* rgIndices, void* pvData);
  void PtrOfIndex(long* rgIndices, void** ppvData);
  void AccessData(void** ppvData);
  void UnaccessData();
  void Lock();
  void Unlock();

  const COleSafeArray& operator=(const COleSafeArray& saSrc);
  operator LPVARIANT() { return this; }
  operator LPCVARIANT() const { return this; }

 private:
  SAFEARRAY* Array() const;
  static void Indices(DWORD dims, const long* rgIndices, LONG* out);
};
