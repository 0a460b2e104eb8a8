// The studio's resource library as the resource handle of a benchmark, so
// that the studio's classes find their texts and pictures: declare one
// `const StudioTexts` at namespace scope.
#pragma once

#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"

class StudioTexts {
 public:
  StudioTexts() : m_library(LoadLibraryA("korbenchres.dll")) {
    if (m_library != nullptr) AfxSetResourceHandle(m_library);
  }

 private:
  HINSTANCE m_library;
};
