// Fuzz entry point of the type library reader: any bytes are read as a
// library; what reads as one writes back to the same bytes and loads as an
// ITypeLib whose types all answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <span>
#include <vector>

#include "platform/ole/type_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const BYTE> bytes(data, size);
  korvane::ole::TypeLibraryDescription library;
  if (!korvane::ole::ReadTypeLibrary(bytes, library, nullptr)) return 0;
  const std::vector<BYTE> written = korvane::ole::WriteTypeLibrary(library);
  if (written.size() != size || !std::equal(written.begin(), written.end(), bytes.begin())) std::abort();
  ITypeLib* typeLib = nullptr;
  if (FAILED(korvane::ole::CreateTypeLibrary(library, &typeLib))) std::abort();
  for (UINT i = 0; i < typeLib->GetTypeInfoCount(); ++i) {
    ITypeInfo* info = nullptr;
    if (FAILED(typeLib->GetTypeInfo(i, &info))) std::abort();
    TYPEATTR* attr = nullptr;
    info->GetTypeAttr(&attr);
    for (UINT f = 0; f < attr->cFuncs; ++f) {
      FUNCDESC* desc = nullptr;
      if (FAILED(info->GetFuncDesc(f, &desc))) std::abort();
      info->ReleaseFuncDesc(desc);
    }
    for (UINT t = 0; t < attr->cImplTypes; ++t) {
      HREFTYPE ref = 0;
      ITypeInfo* implemented = nullptr;
      if (FAILED(info->GetRefTypeOfImplType(t, &ref)) || FAILED(info->GetRefTypeInfo(ref, &implemented)))
        std::abort();
      implemented->Release();
    }
    info->ReleaseTypeAttr(attr);
    info->Release();
  }
  typeLib->Release();
  return 0;
}
