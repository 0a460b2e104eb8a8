// What the property sheet shows for a property: the text of its value (a
// numeric constant by its name where the property's type names it: a
// colour, a date, a percentage, an enumeration's legal value), the default
// value's text without a value, and the legal values of its drop-down
// (False/True, the named colours then "more colours" (-1), the installed
// fonts, an enumeration's values).
#pragma once

#include "platform/afx/cstring.h"

class KcPropertyInfo;
class KcPropertyValue;
class KcSFEnum;

CString FormatPropertyText(const KcPropertyValue* value, const KcPropertyInfo* info);
bool FormatConstantByFieldType(const KcPropertyInfo* info, double number, CString& text);
// Appends to the field; false when the property's type has no list.
bool FillLegalValues(KcSFEnum* field, const KcPropertyInfo* info);
