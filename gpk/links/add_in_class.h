// What the add-in factories of info objects and locators share: the outside
// class they name, by class name and optional class id, with its record
// (after the factory's version word) and its XML members. Nothing is ever
// made from it.
#pragma once

#include <optional>

#include "datapak/xml_archive.h"
#include "platform/afx/afx.h"
#include "platform/kernel/win_types.h"

namespace korvane {

struct AddInClass {
  CString className;
  std::optional<GUID> classId;

  // The class name, a flag byte, and the class id's 16 bytes when the flag
  // is 1. A cut record raises the archive exception.
  void Serialize(CArchive& ar);
  // "m_className", and "CLSID" in the braced text form when there is one.
  void StoreXML(KcXMLArchive& archive) const;
};

// Reads a factory record's version word; any other than `expected` raises
// the user exception.
void ReadFactoryVersion(CArchive& ar, WORD expected);

}  // namespace korvane
