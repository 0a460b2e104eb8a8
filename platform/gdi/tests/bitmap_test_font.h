// The bitmap-only font family of the drawing layer's test data ("Korvane
// Bitmap Test", 10 and 13 pixels, platform/gdi/tests/data), made known to
// fontconfig for the tests that list fonts. It is accepted explicitly, since
// some systems' configurations reject bitmap fonts.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace gdi_test {

inline constexpr char kBitmapFamily[] = "Korvane Bitmap Test";

// Adds the family once per process, before any font is looked up; false
// when fontconfig refuses it.
inline bool AddBitmapTestFont() {
  static const bool added = [] {
    const std::string folder = std::string(KORVANE_SOURCE_DIR) + "/platform/gdi/tests/data";
    const char accept[] =
        "<fontconfig><selectfont><acceptfont><pattern><patelt name=\"family\"><string>Korvane Bitmap Test</string>"
        "</patelt></pattern></acceptfont></selectfont></fontconfig>";
    if (!FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(accept), FcTrue))
      return false;
    return FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(folder.c_str())) == FcTrue;
  }();
  return added;
}

}  // namespace gdi_test
