// Fuzz entry point of the named attributes: the input is an attribute-list
// record; each attribute read gives its texts and value list, and the list
// is written back.
#include <cstddef>
#include <cstdint>

#include "client/korbench/query/diagram/named_attributes.h"
#include "platform/afx/afx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KcAttributeDLP list;
  try {
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    list.Serialize(ar);
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
      KcAttribute* attribute = list.GetNext(position);
      CString text;
      attribute->GetValueText(text);
      attribute->GetShortText(text);
      attribute->GetAssignmentText(text);
      KcStringDLP* values = attribute->GetValueList();
      while (values != nullptr && !values->IsEmpty()) delete values->RemoveHead();
      delete values;
    }
    CMemFile written;
    CArchive out(&written, CArchive::store);
    list.Serialize(out);
    out.Close();
  } catch (CException* e) {
    e->Delete();
  }
  list.DeleteAll();
  return 0;
}
