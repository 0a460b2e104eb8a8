// The enumeration field under which links and connection points publish an
// attach location: the nine locations named "TopLeft" ... "BottomRight", or
// only the four side centres (1, 3, 5, 7) named "Top", "Left", "Right",
// "Bottom".
#pragma once

#include "gpk/props/enum_field.h"

// Adds the legal values with their names to the field.
void PopulateAttachPointNames(KcSFEnum& field, bool sidesOnly);
