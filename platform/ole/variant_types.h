// The automation type numbers under which published properties are exposed
// to automation clients (VARTYPE and its VT_ values). The numbers are those
// of the automation standard, so that tables written with them (3 for a
// 32-bit integer, 5 for a double, 11 for a boolean, 0x1005 for a counted
// vector of doubles) mean to every client what they say.
#pragma once

#include <cstdint>

typedef std::uint16_t VARTYPE;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_VOID = 24,  // no value: a function's result in type information
  VT_HRESULT = 25,  // a status: an interface function's result in type information
  VT_LPSTR = 30,
  VT_LPWSTR = 31,
  // Modifiers combined with an element type.
  VT_VECTOR = 0x1000,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};
