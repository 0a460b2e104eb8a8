/*
 * Forwards typed calls to the Jov automation server, one method per server function. Each wrapper
 * passes its JOVID_ number, the return type, a string of parameter type codes and the arguments to
 * InvokeHelper, which packs them into variants and stores the answer in a local result. Meaning is
 * left to KcJovDatabase, which interprets the returned codes and checks for a server before
 * calling. A failed dispatch call arrives as an exception rather than as a return value, which is
 * why CustomOpenEx catches COleDispatchException.
 */
#include "common/dblink/jov_dispatch.h"

namespace {

// The VTS_ constants are character literals holding one code per parameter, while InvokeHelper
// takes bytes; only the pointer type changes.
const BYTE* Params(const char* text) { return reinterpret_cast<const BYTE*>(text); }

}  // namespace

short KcJovDispatch::Close(LONG nQueryId) {
  short result = 0;
  // InvokeHelper takes a variable argument list, so the compiler checks neither count nor types.
  // The codes must match the arguments in number and order, and VT_I2 must match the short that
  // receives the answer.
  InvokeHelper(JOVID_CLOSE, DISPATCH_METHOD, VT_I2, &result, Params(VTS_I4), nQueryId);
  return result;
}

short KcJovDispatch::Commit() {
  short result = 0;
  InvokeHelper(JOVID_COMMIT, DISPATCH_METHOD, VT_I2, &result, Params(VTS_NONE));
  return result;
}

short KcJovDispatch::CompleteQuery(LONG nQueryId) {
  short result = 0;
  InvokeHelper(JOVID_COMPLETEQUERY, DISPATCH_METHOD, VT_I2, &result, Params(VTS_I4), nQueryId);
  return result;
}

short KcJovDispatch::FetchNextRow(LONG nQueryId, VARIANT* pArray) {
  short result = 0;
  // Adjacent literals join into one string, so these two codes describe two parameters. The array
  // travels by pointer because the server writes the row into it.
  InvokeHelper(JOVID_FETCHNEXTROW, DISPATCH_METHOD, VT_I2, &result, Params(VTS_I4 VTS_PVARIANT), nQueryId, pArray);
  return result;
}

LONG KcJovDispatch::GetColumnCount(LONG nQueryId) {
  LONG result = 0;
  InvokeHelper(JOVID_GETCOLUMNCOUNT, DISPATCH_METHOD, VT_I4, &result, Params(VTS_I4), nQueryId);
  return result;
}

short KcJovDispatch::GetColumnDataTypes(LONG nQueryId, VARIANT* pArray) {
  short result = 0;
  InvokeHelper(JOVID_GETCOLUMNDATATYPES, DISPATCH_METHOD, VT_I2, &result, Params(VTS_I4 VTS_PVARIANT), nQueryId,
               pArray);
  return result;
}

CString KcJovDispatch::GetColumnHeader(LONG nQueryId, short nIndex, short* pnError) {
  CString result;
  // A short widens to int in a variable argument list, and the cast makes that visible; the code
  // VTS_I2 still has it sent as two bytes. The error flag is a pointer the server writes through,
  // and a VT_BSTR answer is stored in a CString.
  InvokeHelper(JOVID_GETCOLUMNHEADER, DISPATCH_METHOD, VT_BSTR, &result, Params(VTS_I4 VTS_I2 VTS_PI2), nQueryId,
               static_cast<int>(nIndex), pnError);
  return result;
}

short KcJovDispatch::GetColumnLengths(LONG nQueryId, VARIANT* pArray) {
  short result = 0;
  InvokeHelper(JOVID_GETCOLUMNLENGTHS, DISPATCH_METHOD, VT_I2, &result, Params(VTS_I4 VTS_PVARIANT), nQueryId,
               pArray);
  return result;
}

short KcJovDispatch::GetColumnValue(LONG nQueryId, short nIndex, VARIANT* pValue) {
  short result = 0;
  InvokeHelper(JOVID_GETCOLUMNVALUE, DISPATCH_METHOD, VT_I2, &result, Params(VTS_I4 VTS_I2 VTS_PVARIANT), nQueryId,
               static_cast<int>(nIndex), pValue);
  return result;
}

CString KcJovDispatch::GetLastErrorString() {
  CString result;
  InvokeHelper(JOVID_GETLASTERRORSTRING, DISPATCH_METHOD, VT_BSTR, &result, Params(VTS_NONE));
  return result;
}

short KcJovDispatch::GetLastErrorType() {
  short result = 0;
  InvokeHelper(JOVID_GETLASTERRORTYPE, DISPATCH_METHOD, VT_I2, &result, Params(VTS_NONE));
  return result;
}

short KcJovDispatch::GetJovObjectInfo(LPCTSTR lpszName, short nKind, short nFlag, VARIANT* pResult) {
  short result = 0;
  InvokeHelper(JOVID_GETJOVOBJECTINFO, DISPATCH_METHOD, VT_I2, &result, Params(VTS_BSTR VTS_I2 VTS_I2 VTS_PVARIANT),
               lpszName, static_cast<int>(nKind), static_cast<int>(nFlag), pResult);
  return result;
}

short KcJovDispatch::GetJovObjectList(LPCTSTR lpszOwner, LPCTSTR lpszName, short nMask, VARIANT* pList,
                                      const VARIANT& extra) {
  short result = 0;
  // VTS_VARIANT expects the address of a variant even for an input, hence &extra; VTS_PVARIANT
  // marks the one that the server fills.
  InvokeHelper(JOVID_GETJOVOBJECTLIST, DISPATCH_METHOD, VT_I2, &result,
               Params(VTS_BSTR VTS_BSTR VTS_I2 VTS_PVARIANT VTS_VARIANT), lpszOwner, lpszName, static_cast<int>(nMask),
               pList, &extra);
  return result;
}

CString KcJovDispatch::GetQueryText(LPCTSTR lpszOwnerAndName) {
  CString result;
  InvokeHelper(JOVID_GETQUERYTEXT, DISPATCH_METHOD, VT_BSTR, &result, Params(VTS_BSTR), lpszOwnerAndName);
  return result;
}

LONG KcJovDispatch::GetQueryId(short nZero, LPCTSTR lpszSQL) {
  LONG result = 0;
  InvokeHelper(JOVID_GETQUERYID, DISPATCH_METHOD, VT_I4, &result, Params(VTS_I2 VTS_BSTR), static_cast<int>(nZero),
               lpszSQL);
  return result;
}

short KcJovDispatch::Connect(LPCTSTR lpszDataSource, LPCTSTR lpszUser, LPCTSTR lpszPassword, BOOL bFlag,
                             const VARIANT& v1, const VARIANT& v2, const VARIANT& v3, const VARIANT& v4,
                             const VARIANT& v5) {
  short result = 0;
  // Nine codes stand for nine arguments: three texts, the flag and five variants passed by
  // address. Adding or moving a parameter means changing both lists together.
  InvokeHelper(JOVID_CONNECT, DISPATCH_METHOD, VT_I2, &result,
               Params(VTS_BSTR VTS_BSTR VTS_BSTR VTS_BOOL VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT),
               lpszDataSource, lpszUser, lpszPassword, static_cast<int>(bFlag), &v1, &v2, &v3, &v4, &v5);
  return result;
}

short KcJovDispatch::Open(LONG nQueryId, LONG nZero, BOOL bFlag) {
  short result = 0;
  InvokeHelper(JOVID_OPEN, DISPATCH_METHOD, VT_I2, &result, Params(VTS_I4 VTS_I4 VTS_BOOL), nQueryId, nZero,
               static_cast<int>(bFlag));
  return result;
}

short KcJovDispatch::Prepare(LONG nQueryId) {
  short result = 0;
  InvokeHelper(JOVID_PREPARE, DISPATCH_METHOD, VT_I2, &result, Params(VTS_I4), nQueryId);
  return result;
}

void KcJovDispatch::ResetLastError() {
  // VT_EMPTY with a null result pointer says that no answer is expected.
  InvokeHelper(JOVID_RESETLASTERROR, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_NONE));
}

short KcJovDispatch::GetDataSourceNames(VARIANT* pNames) {
  short result = 0;
  InvokeHelper(JOVID_GETDATASOURCENAMES, DISPATCH_METHOD, VT_I2, &result, Params(VTS_PVARIANT), pNames);
  return result;
}
