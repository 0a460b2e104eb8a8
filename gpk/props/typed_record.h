// Records of objects made by a type number: a 16-bit type (-1 for none),
// then the object's own record. Locators, locator factories and info-object
// factories are stored this way.
#pragma once

#include "platform/afx/afx.h"

namespace korvane {

// Writes the type (-1 for null), then the object's record.
template <class T>
void WriteTypedRecord(CArchive& ar, T* object, short type) {
  ar << (object != nullptr ? type : static_cast<short>(-1));
  if (object != nullptr) object->Serialize(ar);
}

// Reads the type: -1 gives null; `make` (type) makes the object, and an
// unknown type (null) raises the user exception; then the object reads its
// record. A failing record releases the object and passes the exception on.
// The caller receives the creation reference.
template <class T, class Make>
T* ReadTypedRecord(CArchive& ar, Make make) {
  short type = 0;
  ar >> type;
  if (type == -1) return nullptr;
  T* made = make(type);
  if (made == nullptr) AfxThrowUserException();
  try {
    made->Serialize(ar);
  } catch (...) {
    made->Release();
    throw;
  }
  return made;
}

}  // namespace korvane
