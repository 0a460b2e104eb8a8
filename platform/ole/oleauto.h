// Automation types: BSTR, VARIANT and SAFEARRAY with their calls.
//
// A BSTR is counted UTF-16 (char16_t): the byte count sits in the 4 bytes
// before the first character and a zero follows the last, so a BSTR can hold
// zero characters of its own and still be read as a terminated string. The
// null BSTR is the empty string.
//
// A VARIANT holds one value of the VT_ types below, or (VT_BYREF) a pointer to
// one that its owner keeps. VariantClear frees what the variant owns: the
// string, one reference of an interface, the array; never what a VT_BYREF
// points at. VariantChangeType(Ex) converts by the rules automation clients
// expect: numbers round half to even into integers and report DISP_E_OVERFLOW
// out of range, booleans are -1 and 0, texts are read and written with the
// decimal and thousands symbols of the locale given, dates are days since
// 30 December 1899.
//
// A SAFEARRAY keeps its bounds beside its elements; every element access is
// checked against them (DISP_E_BADINDEX), and an array that is locked cannot be
// destroyed (DISP_E_ARRAYISLOCKED).
#pragma once

#include <string>
#include <string_view>

#include "platform/ole/com_base.h"
#include "platform/ole/variant_types.h"

typedef char16_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;
typedef double DATE;
typedef LONG SCODE;
typedef LONG DISPID;
typedef DISPID MEMBERID;
typedef short VARIANT_BOOL;

#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

// A currency amount: a 64-bit integer of ten-thousandths.
union CY {
  struct {
    ULONG Lo;
    LONG Hi;
  } s;
  LONGLONG int64;
};
typedef CY CURRENCY;

// Failures of automation.
#define DISP_E_UNKNOWNINTERFACE (static_cast<HRESULT>(0x80020001u))
#define DISP_E_MEMBERNOTFOUND (static_cast<HRESULT>(0x80020003u))
#define DISP_E_PARAMNOTFOUND (static_cast<HRESULT>(0x80020004u))
#define DISP_E_TYPEMISMATCH (static_cast<HRESULT>(0x80020005u))
#define DISP_E_UNKNOWNNAME (static_cast<HRESULT>(0x80020006u))
#define DISP_E_NONAMEDARGS (static_cast<HRESULT>(0x80020007u))
#define DISP_E_BADVARTYPE (static_cast<HRESULT>(0x80020008u))
#define DISP_E_EXCEPTION (static_cast<HRESULT>(0x80020009u))
#define DISP_E_OVERFLOW (static_cast<HRESULT>(0x8002000Au))
#define DISP_E_BADINDEX (static_cast<HRESULT>(0x8002000Bu))
#define DISP_E_ARRAYISLOCKED (static_cast<HRESULT>(0x8002000Du))
#define DISP_E_BADPARAMCOUNT (static_cast<HRESULT>(0x8002000Eu))
#define DISP_E_PARAMNOTOPTIONAL (static_cast<HRESULT>(0x8002000Fu))

struct IDispatch;
struct SAFEARRAY;

// A decimal number: a 96-bit whole number (Hi32 and Lo64) divided by ten to
// the power of scale (0 to 28), negative when sign is DECIMAL_NEG. In a
// variant it fills the whole record: its first word is the variant's type.
struct DECIMAL {
  USHORT wReserved;
  BYTE scale;
  BYTE sign;
  ULONG Hi32;
  ULONGLONG Lo64;
};
#define DECIMAL_NEG (static_cast<BYTE>(0x80))

struct VARIANT {
  union {
    struct {
      VARTYPE vt;
      WORD wReserved1;
      WORD wReserved2;
      WORD wReserved3;
      union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        LONGLONG* pllVal;
        DECIMAL* pdecVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
      };
    };
    DECIMAL decVal;
  };
};
static_assert(sizeof(VARIANT) == 16, "a variant is 16 bytes, a decimal's size");
typedef VARIANT VARIANTARG;
typedef VARIANT* LPVARIANT;
typedef VARIANT* LPVARIANTARG;

#define V_VT(v) ((v)->vt)
#define V_ISBYREF(v) (((v)->vt & VT_BYREF) != 0)
#define V_ISARRAY(v) (((v)->vt & VT_ARRAY) != 0)

// --- BSTR ------------------------------------------------------------------

// A new string of the characters up to the terminating zero; null for null.
BSTR SysAllocString(const OLECHAR* psz);
// A new string of `length` characters, copied from `text` when it is not
// null (zeros included); null when the size cannot be held.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// A new string of `length` bytes (an odd count keeps its last byte).
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
// Replaces *pbstr with a copy of psz (a copy of `length` characters); FALSE
// and *pbstr kept when no memory is left.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT length);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);  // characters; 0 for null
UINT SysStringByteLen(BSTR bstr);

namespace korvane::ole {

// A BSTR of the UTF-8 text, and the UTF-8 text of a BSTR (all its
// characters, zeros included).
BSTR BstrFromUtf8(std::string_view text);
std::string Utf8FromBstr(BSTR bstr);

// VarDateFromStr over UTF-8 text; flags VAR_ and LOCALE_NOUSEROVERRIDE.
bool ParseDateText(std::string_view text, LCID lcid, DWORD flags, DATE& date);

// The value a by-reference variant points at, as a variant that owns nothing
// (to be read, never cleared); another variant as it stands. FALSE for a null
// reference or a reference to a reference.
bool ReadThroughReference(const struct VARIANT& src, struct VARIANT& view);

}  // namespace korvane::ole

// --- VARIANT ---------------------------------------------------------------

void VariantInit(VARIANTARG* pvarg);
// Frees what the variant owns and leaves it VT_EMPTY; DISP_E_BADVARTYPE for
// a type this layer does not know (the variant is left alone).
HRESULT VariantClear(VARIANTARG* pvarg);
// Clears the destination and copies the source into it: a new string, one
// more reference of an interface, a copy of an array. A VT_BYREF source is
// copied as the same pointer.
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Like VariantCopy, but a VT_BYREF source gives a copy of the value it
// points at.
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);

// Flags of VariantChangeType(Ex).
#define VARIANT_NOVALUEPROP 0x01      // an object is not read through its value property
#define VARIANT_ALPHABOOL 0x02        // booleans become "True" and "False"
#define VARIANT_NOUSEROVERRIDE 0x04   // the locale's built-in symbols, not the user's
#define VARIANT_LOCALBOOL 0x10        // as VARIANT_ALPHABOOL

// Converts the source to type vt into the destination (which may be the
// source). Texts are read and written with the symbols of the thread's
// locale (VariantChangeType) or of lcid. On failure the destination keeps
// what it held: DISP_E_TYPEMISMATCH (no such conversion, or text that is not
// a value of the type), DISP_E_OVERFLOW (out of the type's range),
// DISP_E_BADVARTYPE (a type this layer does not know).
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                          VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid,
                            USHORT wFlags, VARTYPE vt);

// Flags of reading dates (and of COleDateTime's ParseDateTime and Format):
// the date or the time alone.
#define VAR_TIMEVALUEONLY 0x00000001u
#define VAR_DATEVALUEONLY 0x00000002u

// Reads a date, a time, or both, as a user of the locale types them (the
// rules of COleDateTime::ParseDateTime); DISP_E_TYPEMISMATCH for other text.
HRESULT VarDateFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DATE* pdateOut);

// Dates: a DATE and the calendar parts of it (rounded to the second). Dates
// run from 1 January 100 to 31 December 9999; FALSE outside.
INT SystemTimeToVariantTime(const SYSTEMTIME* lpSystemTime, DATE* pvtime);
INT VariantTimeToSystemTime(DATE vtime, SYSTEMTIME* lpSystemTime);

// --- SAFEARRAY -------------------------------------------------------------

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};
typedef SAFEARRAYBOUND* LPSAFEARRAYBOUND;

// The bounds are kept with the rightmost dimension first, as automation
// clients expect to find them: rgsabound[0] of a one-dimensional array is
// its only dimension.
struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
};
typedef SAFEARRAY* LPSAFEARRAY;

#define FADF_AUTO 0x0001
#define FADF_STATIC 0x0002
#define FADF_EMBEDDED 0x0004
#define FADF_FIXEDSIZE 0x0010
#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800
#define FADF_HAVEVARTYPE 0x0080

// A new array of the element type with zeroed elements; null for an element
// type arrays cannot hold, no dimensions, or a size past 2 GB.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// Frees the elements (strings, references, variants) and the array.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
HRESULT SafeArrayDestroyData(SAFEARRAY* psa);
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// nDim counts from 1 (the leftmost dimension); DISP_E_BADINDEX outside.
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa);  // E_UNEXPECTED when not locked
// The data with a lock taken; SafeArrayUnaccessData gives it back.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// rgIndices holds one index per dimension, leftmost first. The element is
// copied out (a new string, a reference, a variant copy) or in (the old
// element freed, the new one copied).
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData);
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
// Changes the count of the last (rightmost) dimension, keeping the elements
// that stay and freeing those cut off.
HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew);

// --- Task memory -----------------------------------------------------------

LPVOID CoTaskMemAlloc(SIZE_T cb);
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
void CoTaskMemFree(LPVOID pv);
