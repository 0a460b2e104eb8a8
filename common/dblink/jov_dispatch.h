// The dispatch driver of the Jov host query product's automation server.
// Every operation is a method call by dispatch id; texts are automation
// strings, "by ref" variants are filled by the server, arrays are
// one-dimensional from 0 with one element per column. An answer of 0 means
// success unless said otherwise.
//
// The driver raises the class library's automation exceptions as
// COleDispatchDriver does; callers check HasServer first, because a driver
// without an interface reaches nothing.
#pragma once

#include "platform/afx/ole/dispatch_driver.h"

// The dispatch ids of the server's operations.
enum KeJovDispId : DISPID {
  JOVID_CLOSE = 13,
  JOVID_COMMIT = 14,
  JOVID_COMPLETEQUERY = 15,
  JOVID_FETCHNEXTROW = 27,
  JOVID_GETCOLUMNCOUNT = 32,
  JOVID_GETCOLUMNDATATYPES = 33,
  JOVID_GETCOLUMNHEADER = 35,
  JOVID_GETCOLUMNLENGTHS = 38,
  JOVID_GETCOLUMNVALUE = 39,
  JOVID_GETLASTERRORSTRING = 46,
  JOVID_GETLASTERRORTYPE = 47,
  JOVID_GETJOVOBJECTINFO = 55,
  JOVID_GETJOVOBJECTLIST = 57,
  JOVID_GETQUERYTEXT = 60,
  JOVID_GETDATASOURCENAMES = 66,
  JOVID_GETQUERYID = 72,
  JOVID_CONNECT = 73,
  JOVID_OPEN = 76,
  JOVID_PREPARE = 77,
  JOVID_RESETLASTERROR = 112,
};

// Kinds of GetJovObjectInfo.
enum KeJovObjectInfo : short { JOVINFO_SUBTYPE = 3, JOVINFO_OWNER = 16, JOVINFO_NAME = 17 };
// Masks of GetJovObjectList.
enum KeJovObjectMask : short { JOVOBJ_TABLES = 256, JOVOBJ_QUERIES = 2048 };

class KcJovDispatch : public COleDispatchDriver {
 public:
  KcJovDispatch() = default;

  bool HasServer() const { return m_lpDispatch != nullptr; }

  short Close(LONG nQueryId);
  short Commit();
  short CompleteQuery(LONG nQueryId);
  // 0 with the row in the array; -1 when there are no more rows.
  short FetchNextRow(LONG nQueryId, VARIANT* pArray);
  LONG GetColumnCount(LONG nQueryId);
  short GetColumnDataTypes(LONG nQueryId, VARIANT* pArray);
  // The column's name; the flag turns non-zero on an error.
  CString GetColumnHeader(LONG nQueryId, short nIndex, short* pnError);
  short GetColumnLengths(LONG nQueryId, VARIANT* pArray);
  short GetColumnValue(LONG nQueryId, short nIndex, VARIANT* pValue);
  CString GetLastErrorString();
  short GetLastErrorType();
  short GetJovObjectInfo(LPCTSTR lpszName, short nKind, short nFlag, VARIANT* pResult);
  short GetJovObjectList(LPCTSTR lpszOwner, LPCTSTR lpszName, short nMask, VARIANT* pList, const VARIANT& extra);
  CString GetQueryText(LPCTSTR lpszOwnerAndName);
  // The host's data-source names, an array of texts, into the variant.
  short GetDataSourceNames(VARIANT* pNames);
  // The query id of the text; -1 on an error.
  LONG GetQueryId(short nZero, LPCTSTR lpszSQL);
  short Connect(LPCTSTR lpszDataSource, LPCTSTR lpszUser, LPCTSTR lpszPassword, BOOL bFlag, const VARIANT& v1,
                const VARIANT& v2, const VARIANT& v3, const VARIANT& v4, const VARIANT& v5);
  short Open(LONG nQueryId, LONG nZero, BOOL bFlag);
  short Prepare(LONG nQueryId);
  void ResetLastError();
};
