// The property types of the formula language, and the type each value field
// type is seen as there.
#pragma once

#include "gpk/props/field_types.h"

enum KePropertyType : int {
  // A value whose formula did not parse: it keeps its text and sets nothing.
  PropertyInvalid = 0,
  PropertyNumber = 1,
  PropertyText = 2,
  PropertyBoolean = 3,
  PropertyPoint = 4,
  PropertyPointList = 5,
  PropertyBinary = 8,
  PropertyPointSets = 9,
  PropertyStringList = 11,
};

// Blobs are binary, booleans boolean, the numeric and enumerated types
// numbers, a point a point, text lists, point lists and point sets their own
// kinds; every other type (texts, paths, images, font names, groups ...) is
// text.
KePropertyType FieldTypeToPropertyType(KeFieldType type);
