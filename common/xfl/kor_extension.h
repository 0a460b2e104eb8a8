/* The Kor extension-function interface: the binary interface that every
 * extension function library (".xfl") offers its host, on 64-bit Linux.
 *
 * A host loads the library by file name, binds the fourteen exports below by
 * their plain names, learns the library's categories and functions through
 * them and then evaluates functions, and aggregates over series of rows, by
 * function id. Every library and every host shares this one header, whose
 * layout the static assertions at its end pin down: natural alignment,
 * 64-bit pointers, little-endian integers, UTF-16 texts (char16_t), sizes of
 * text buffers counted in UTF-16 characters.
 *
 * Memory: strings, point lists, multi-polygons, string lists and binary
 * values inside value records live in the process's C heap (malloc and free,
 * which host and library share). Argument records belong to the host; the
 * library only reads them. A result's memory is allocated by the library and
 * freed by the host by type code (KorFreeValue below); an accumulator is
 * created and destroyed by the library.
 *
 * Plain C: the header is read by C and C++ alike.
 */
#ifndef KORVANE_COMMON_XFL_KOR_EXTENSION_H
#define KORVANE_COMMON_XFL_KOR_EXTENSION_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The interface version a host speaks. */
#define KOR_EXT_INTERFACE_VERSION 200u

/* Sizes that a host writes into a record's size field. */
#define KOR_EXT_VERSION_INFO_SIZE 1044u
#define KOR_FNC_CATEGORY_INFO_SIZE 264u
#define KOR_FNC_SIGNATURE_INFO_SIZE 88u

#define KOR_EXT_NAME_LENGTH 257
#define KOR_EXT_TEXT_LENGTH 258
#define KOR_FNC_CATEGORY_NAME_LENGTH 128
#define KOR_FNC_NAME_LENGTH 33
#define KOR_FNC_MAX_ARGUMENTS 9

/* Type codes of values, argument types and result types. */
#define KOR_TYPE_NUMBER 0
#define KOR_TYPE_INTEGER 1
#define KOR_TYPE_BOOLEAN 2
#define KOR_TYPE_COLOR 3
#define KOR_TYPE_STRING 4
#define KOR_TYPE_DATETIME 5
#define KOR_TYPE_POINT 6
#define KOR_TYPE_POINT_LIST 7
#define KOR_TYPE_MULTI_POLYGON 8
#define KOR_TYPE_STRING_LIST 9
#define KOR_TYPE_BINARY 10

/* Error codes; a library's own codes are positive. */
#define KOR_ERROR_NONE 0
#define KOR_ERROR_OVERFLOW (-1)
#define KOR_ERROR_UNDERFLOW (-2)
#define KOR_ERROR_DIVIDE_BY_ZERO (-3)
#define KOR_ERROR_DOMAIN (-4)
#define KOR_ERROR_SIGNIFICANCE (-5)
#define KOR_ERROR_ILLEGAL_ARGUMENT (-6)
#define KOR_ERROR_MISSING_ARGUMENT (-7)
#define KOR_ERROR_UNEXPECTED_ARGUMENT (-8)
#define KOR_ERROR_UNKNOWN_FUNCTION (-9)
#define KOR_ERROR_OUT_OF_MEMORY (-10)
#define KOR_ERROR_TOO_FEW_POINTS (-11)

typedef int32_t KOR_BOOL;

/* The version record: the host sets size and interface version, the library
 * the rest. */
typedef struct _KOR_EXT_VERSION_INFO {
  uint32_t dwSize;
  uint32_t dwInterfaceVersion;
  uint32_t dwLibraryVersion;
  uint8_t bFlag;
  uint8_t bPadding;
  char16_t szName[KOR_EXT_NAME_LENGTH];
  char16_t szText[KOR_EXT_TEXT_LENGTH];
} KOR_EXT_VERSION_INFO;

/* One category of functions. */
typedef struct _KOR_FNC_CATEGORY_INFO {
  uint32_t dwSize;
  uint8_t bCategoryId;
  uint8_t bPadding;
  char16_t szName[KOR_FNC_CATEGORY_NAME_LENGTH];
  uint8_t abPadding[2];
} KOR_FNC_CATEGORY_INFO;

/* One function: its id, name, category, result and argument types. Only
 * the first bArgCount argument types are meaningful. */
typedef struct _KOR_FNC_SIGNATURE_INFO {
  uint32_t dwSize;
  uint32_t dwFunctionId;
  char16_t szName[KOR_FNC_NAME_LENGTH];
  uint8_t bCategoryId;
  uint8_t bResultType;
  uint8_t bAggregate;
  uint8_t bReserved;
  uint8_t bArgCount;
  uint8_t abArgTypes[KOR_FNC_MAX_ARGUMENTS];
} KOR_FNC_SIGNATURE_INFO;

typedef struct _KOR_FNC_POINT {
  double x;
  double y;
} KOR_FNC_POINT;

/* One typed value, an argument or a result (32 bytes). */
typedef struct _KOR_FNC_VARIANT {
  uint16_t wType;
  uint16_t awPadding[3];
  union {
    double dblValue;  /* number, date-time */
    int32_t lValue;   /* integer, boolean (non-zero is true) */
    uint32_t dwColor; /* colour: red in the low byte, then green, then blue */
    char16_t* pszValue;
    KOR_FNC_POINT pt;
    struct {
      KOR_FNC_POINT* pPoints; /* null when the count is 0 */
      uint32_t dwCount;
    } ptList;
    struct {
      KOR_FNC_POINT* pPoints; /* every polygon's points, one after another */
      uint32_t* pdwPointCounts;
      uint32_t dwPolygonCount;
    } multiPolygon;
    struct {
      uint32_t dwCount;
      char16_t* pBlock; /* the strings one after another, each terminated */
    } strList;
    struct {
      uint32_t dwCount;
      uint8_t* pBytes; /* null when the count is 0 */
    } binary;
  } value;
} KOR_FNC_VARIANT;

/* An accumulator of an aggregate calculation, opaque to the host. */
typedef void* KOR_AGGREGATE;

/* The order of a series' items, when a library chooses it: called with the
 * current position (0xFFFFFFFF before the first item), it writes the next
 * position; FALSE, or a position beyond the series, ends the walk. */
typedef KOR_BOOL (*KOR_NEXT_ITEM_FUNCTION)(KOR_AGGREGATE accumulator, uint32_t current, uint32_t* next);

#if defined(__GNUC__)
#define KOR_XFL_EXPORT __attribute__((visibility("default")))
#else
#define KOR_XFL_EXPORT
#endif

/* The fourteen exports, in the order in which hosts look them up. */
KOR_XFL_EXPORT KOR_BOOL KorGetExtensionVersion(KOR_EXT_VERSION_INFO* pVersion);
KOR_XFL_EXPORT uint32_t KorGetFunctionCategoryCount(void);
KOR_XFL_EXPORT KOR_BOOL KorGetFunctionCategoryInfo(uint32_t dwIndex, KOR_FNC_CATEGORY_INFO* pInfo);
KOR_XFL_EXPORT uint32_t KorGetFunctionCount(void);
KOR_XFL_EXPORT KOR_BOOL KorGetFunctionSignature(uint32_t dwIndex, KOR_FNC_SIGNATURE_INFO* pInfo);
KOR_XFL_EXPORT uint32_t KorGetFunctionHelp(uint32_t dwFunctionId, char16_t* pszBuffer, uint32_t dwSize);
KOR_XFL_EXPORT KOR_BOOL KorEvaluateFunction(uint32_t dwFunctionId, const KOR_FNC_VARIANT* pArgs,
                                            uint32_t dwArgCount, KOR_FNC_VARIANT* pResult,
                                            uint32_t* pdwError);
KOR_XFL_EXPORT uint32_t KorGetCustomErrorMessage(uint32_t dwError, char16_t* pszBuffer, uint32_t dwSize);
KOR_XFL_EXPORT KOR_BOOL KorAggregateInit(uint32_t dwFunctionId, uint32_t dwItemCount,
                                         KOR_NEXT_ITEM_FUNCTION* pfnNextItem, KOR_AGGREGATE* phAccumulator,
                                         uint32_t* pdwError);
KOR_XFL_EXPORT KOR_BOOL KorAggregateItem(KOR_AGGREGATE hAccumulator, uint32_t dwPosition,
                                         const KOR_FNC_VARIANT* pArgs, uint32_t dwArgCount);
KOR_XFL_EXPORT KOR_BOOL KorAggregateBadItem(KOR_AGGREGATE hAccumulator, uint32_t dwPosition);
KOR_XFL_EXPORT KOR_BOOL KorAggregateGetResult(KOR_AGGREGATE hAccumulator, KOR_FNC_VARIANT* pResult,
                                              uint32_t* pdwError);
KOR_XFL_EXPORT uint32_t KorAggregateGetCustomErrorMessage(KOR_AGGREGATE hAccumulator, uint32_t dwError,
                                                          char16_t* pszBuffer, uint32_t dwSize);
KOR_XFL_EXPORT void KorAggregateCleanup(KOR_AGGREGATE hAccumulator);

/* The types of the exports, for hosts that bind them by name. */
typedef KOR_BOOL (*PFN_KorGetExtensionVersion)(KOR_EXT_VERSION_INFO*);
typedef uint32_t (*PFN_KorGetFunctionCategoryCount)(void);
typedef KOR_BOOL (*PFN_KorGetFunctionCategoryInfo)(uint32_t, KOR_FNC_CATEGORY_INFO*);
typedef uint32_t (*PFN_KorGetFunctionCount)(void);
typedef KOR_BOOL (*PFN_KorGetFunctionSignature)(uint32_t, KOR_FNC_SIGNATURE_INFO*);
typedef uint32_t (*PFN_KorGetFunctionHelp)(uint32_t, char16_t*, uint32_t);
typedef KOR_BOOL (*PFN_KorEvaluateFunction)(uint32_t, const KOR_FNC_VARIANT*, uint32_t, KOR_FNC_VARIANT*,
                                            uint32_t*);
typedef uint32_t (*PFN_KorGetCustomErrorMessage)(uint32_t, char16_t*, uint32_t);
typedef KOR_BOOL (*PFN_KorAggregateInit)(uint32_t, uint32_t, KOR_NEXT_ITEM_FUNCTION*, KOR_AGGREGATE*, uint32_t*);
typedef KOR_BOOL (*PFN_KorAggregateItem)(KOR_AGGREGATE, uint32_t, const KOR_FNC_VARIANT*, uint32_t);
typedef KOR_BOOL (*PFN_KorAggregateBadItem)(KOR_AGGREGATE, uint32_t);
typedef KOR_BOOL (*PFN_KorAggregateGetResult)(KOR_AGGREGATE, KOR_FNC_VARIANT*, uint32_t*);
typedef uint32_t (*PFN_KorAggregateGetCustomErrorMessage)(KOR_AGGREGATE, uint32_t, char16_t*, uint32_t);
typedef void (*PFN_KorAggregateCleanup)(KOR_AGGREGATE);

/* How a host frees a result: by type code, the pointers that the value holds,
 * then the whole record is set to zero. */
static inline void KorFreeValue(KOR_FNC_VARIANT* pValue) {
  switch (pValue->wType) {
    case KOR_TYPE_STRING:
      free(pValue->value.pszValue);
      break;
    case KOR_TYPE_POINT_LIST:
      free(pValue->value.ptList.pPoints);
      break;
    case KOR_TYPE_MULTI_POLYGON:
      free(pValue->value.multiPolygon.pPoints);
      free(pValue->value.multiPolygon.pdwPointCounts);
      break;
    case KOR_TYPE_STRING_LIST:
      free(pValue->value.strList.pBlock);
      break;
    case KOR_TYPE_BINARY:
      free(pValue->value.binary.pBytes);
      break;
    default:
      break;
  }
  memset(pValue, 0, sizeof *pValue);
}

/* The layout on LP64, fixed for every library and host. */
#ifdef __cplusplus
#define KOR_XFL_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define KOR_XFL_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

KOR_XFL_STATIC_ASSERT(sizeof(void*) == 8, "the interface is laid out for 64-bit pointers");
KOR_XFL_STATIC_ASSERT(sizeof(char16_t) == 2, "texts are UTF-16");

KOR_XFL_STATIC_ASSERT(sizeof(KOR_EXT_VERSION_INFO) == 1044, "version record size");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_EXT_VERSION_INFO, dwInterfaceVersion) == 4, "version record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_EXT_VERSION_INFO, dwLibraryVersion) == 8, "version record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_EXT_VERSION_INFO, bFlag) == 12, "version record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_EXT_VERSION_INFO, szName) == 14, "version record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_EXT_VERSION_INFO, szText) == 528, "version record layout");

KOR_XFL_STATIC_ASSERT(sizeof(KOR_FNC_CATEGORY_INFO) == 264, "category record size");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_CATEGORY_INFO, bCategoryId) == 4, "category record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_CATEGORY_INFO, szName) == 6, "category record layout");

KOR_XFL_STATIC_ASSERT(sizeof(KOR_FNC_SIGNATURE_INFO) == 88, "signature record size");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_SIGNATURE_INFO, dwFunctionId) == 4, "signature record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_SIGNATURE_INFO, szName) == 8, "signature record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_SIGNATURE_INFO, bCategoryId) == 74, "signature record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_SIGNATURE_INFO, bResultType) == 75, "signature record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_SIGNATURE_INFO, bAggregate) == 76, "signature record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_SIGNATURE_INFO, bReserved) == 77, "signature record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_SIGNATURE_INFO, bArgCount) == 78, "signature record layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_SIGNATURE_INFO, abArgTypes) == 79, "signature record layout");

KOR_XFL_STATIC_ASSERT(sizeof(KOR_FNC_VARIANT) == 32, "value record size");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value) == 8, "value at offset 8");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.pt.y) == 16, "point y at offset 16");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.ptList.pPoints) == 8, "point list layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.ptList.dwCount) == 16, "point list layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.multiPolygon.pPoints) == 8, "multi-polygon layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.multiPolygon.pdwPointCounts) == 16, "multi-polygon layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.multiPolygon.dwPolygonCount) == 24, "multi-polygon layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.strList.dwCount) == 8, "string list layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.strList.pBlock) == 16, "string list layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.binary.dwCount) == 8, "binary layout");
KOR_XFL_STATIC_ASSERT(offsetof(KOR_FNC_VARIANT, value.binary.pBytes) == 16, "binary layout");
KOR_XFL_STATIC_ASSERT(sizeof(KOR_FNC_POINT) == 16, "a point is two doubles");

#ifdef __cplusplus
}
#endif

#endif /* KORVANE_COMMON_XFL_KOR_EXTENSION_H */
