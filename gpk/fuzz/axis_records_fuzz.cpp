// Fuzz entry point of the archive records of axes, locators, locator lists,
// and info-object and locator factories: the first byte chooses the reader, the rest is its record.
#include <cstddef>
#include <cstdint>

#include "gpk/axes/axis_scale.h"
#include "gpk/axes/locator.h"
#include "gpk/axes/locator_factory.h"
#include "gpk/links/info_obj_factory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  try {
    CArchive ar(&file, CArchive::load);
    switch (data[0]) {
      case 0: {
        KcAxisScale* scale = nullptr;
        ar >> scale;
        if (scale != nullptr) scale->Release();
        break;
      }
      case 1: {
        KcLocator* locator = nullptr;
        ar >> locator;
        if (locator != nullptr) locator->Release();
        break;
      }
      case 2: {
        KcLocatorDLP list;
        list.Serialize(ar);
        break;
      }
      case 3: {
        KcInfoObjFactory* factory = nullptr;
        ar >> factory;
        if (factory != nullptr) factory->Release();
        break;
      }
      case 4: {
        KcLocatorFactory* factory = nullptr;
        ar >> factory;
        if (factory != nullptr) factory->Release();
        break;
      }
      default:
        break;
    }
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
