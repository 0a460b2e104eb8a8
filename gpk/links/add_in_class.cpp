#include "gpk/links/add_in_class.h"

#include "datapak/archive_bounds.h"
#include "platform/ole/com.h"

namespace korvane {

void AddInClass::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << className << static_cast<BYTE>(classId ? 1 : 0);
    if (classId) ar.Write(&*classId, sizeof(GUID));
    return;
  }
  ReadArchiveString(ar, className);
  BYTE present = 0;
  ar >> present;
  classId.reset();
  if (present == 0) return;
  GUID id{};
  ar.EnsureRead(&id, sizeof(GUID));
  classId = id;
}

void AddInClass::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_className", className);
  if (!classId) return;
  OLECHAR wide[39] = {};
  const int written = StringFromGUID2(*classId, wide, 39);
  CString text;
  for (int i = 0; i + 1 < written; ++i) text += static_cast<char>(wide[i]);
  archive.Store("CLSID", text);
}

void ReadFactoryVersion(CArchive& ar, WORD expected) {
  WORD version = 0;
  ar >> version;
  if (version != expected) AfxThrowUserException();
}

}  // namespace korvane
