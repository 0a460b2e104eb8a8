// The bytes a control saves through IPersistStreamInit (its property set),
// for the tests of controls written on the class library.
#pragma once

#include <string>

#include "platform/ole/control.h"
#include "platform/ole/stream.h"

namespace korvane::test {

inline std::string SavedControlState(IUnknown* control) {
  IPersistStreamInit* persist = nullptr;
  if (FAILED(control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) return {};
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  std::string bytes;
  if (persist->Save(stream, TRUE) == S_OK) {
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    char block[256];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(block, sizeof block, &read)) && read > 0) bytes.append(block, read);
  }
  stream->Release();
  persist->Release();
  return bytes;
}

}  // namespace korvane::test
