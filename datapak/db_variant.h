// The class library's database variant, as the rowsets hand a fetched field
// over: a type code and the value in the matching member. The date, the
// text and the long binary belong to the variant and are freed by Clear.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/kernel/win_types.h"
#include "platform/odbc/long_binary.h"

// The ODBC timestamp, laid out as the driver manager's header declares it. The
// driver manager's headers are included only inside platform/odbc sources,
// since their typedefs clash with the platform's own.
struct TIMESTAMP_STRUCT {
  SHORT year;
  USHORT month;
  USHORT day;
  USHORT hour;
  USHORT minute;
  USHORT second;
  ULONG fraction;
};

#define DBVT_NULL 0
#define DBVT_BOOL 1
#define DBVT_UCHAR 2
#define DBVT_SHORT 3
#define DBVT_LONG 4
#define DBVT_SINGLE 5
#define DBVT_DOUBLE 6
#define DBVT_DATE 7
#define DBVT_STRING 8
#define DBVT_BINARY 9

class CDBVariant {
 public:
  CDBVariant() = default;
  ~CDBVariant() { Clear(); }
  CDBVariant(const CDBVariant&) = delete;
  CDBVariant& operator=(const CDBVariant&) = delete;

  // Frees the date or text and makes the variant null.
  void Clear() {
    if (m_dwType == DBVT_DATE) delete m_pdate;
    if (m_dwType == DBVT_STRING) delete m_pstring;
    if (m_dwType == DBVT_BINARY) delete m_pbinary;
    m_dwType = DBVT_NULL;
    m_pstring = nullptr;
  }

  DWORD m_dwType = DBVT_NULL;
  // Starts zeroed, so a variant given a type before its value frees nothing.
  union {
    void* m_pvoid = nullptr;
    BOOL m_boolVal;
    unsigned char m_chVal;
    short m_iVal;
    LONG m_lVal;
    float m_fltVal;
    double m_dblVal;
    TIMESTAMP_STRUCT* m_pdate;
    CString* m_pstring;
    CLongBinary* m_pbinary;
  };
};
