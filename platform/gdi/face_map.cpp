#include "platform/gdi/face_map.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace korvane::gdi {

namespace {

enum class Generic { Sans, Serif, Mono, Condensed };

struct FaceAlias {
  const char* face;
  Generic generic;
  SymbolSet symbols;
  bool listed = true;  // reported by font enumeration
};

const FaceAlias kAliases[] = {
    {"Arial", Generic::Sans, SymbolSet::None},
    {"Arial Black", Generic::Sans, SymbolSet::None},
    {"Arial Narrow", Generic::Condensed, SymbolSet::None},
    {"Calibri", Generic::Sans, SymbolSet::None},
    {"Century Gothic", Generic::Sans, SymbolSet::None},
    {"Franklin Gothic Medium", Generic::Sans, SymbolSet::None},
    {"Helvetica", Generic::Sans, SymbolSet::None},
    {"Lucida Sans Unicode", Generic::Sans, SymbolSet::None},
    {"Microsoft Sans Serif", Generic::Sans, SymbolSet::None},
    {"MS Sans Serif", Generic::Sans, SymbolSet::None},
    {"MS Shell Dlg", Generic::Sans, SymbolSet::None},
    {"MS Shell Dlg 2", Generic::Sans, SymbolSet::None},
    {"Segoe UI", Generic::Sans, SymbolSet::None},
    {"Small Fonts", Generic::Sans, SymbolSet::None},
    {"System", Generic::Sans, SymbolSet::None},
    {"Tahoma", Generic::Sans, SymbolSet::None},
    {"Trebuchet MS", Generic::Sans, SymbolSet::None},
    {"Verdana", Generic::Sans, SymbolSet::None},
    {"Book Antiqua", Generic::Serif, SymbolSet::None},
    {"Cambria", Generic::Serif, SymbolSet::None},
    {"Garamond", Generic::Serif, SymbolSet::None},
    {"Georgia", Generic::Serif, SymbolSet::None},
    {"MS Serif", Generic::Serif, SymbolSet::None},
    {"Palatino Linotype", Generic::Serif, SymbolSet::None},
    {"Roman", Generic::Serif, SymbolSet::None},
    {"Times", Generic::Serif, SymbolSet::None},
    {"Times New Roman", Generic::Serif, SymbolSet::None},
    {"Consolas", Generic::Mono, SymbolSet::None},
    {"Courier", Generic::Mono, SymbolSet::None},
    {"Courier New", Generic::Mono, SymbolSet::None},
    {"Fixedsys", Generic::Mono, SymbolSet::None},
    {"Lucida Console", Generic::Mono, SymbolSet::None},
    {"Terminal", Generic::Mono, SymbolSet::None},
    {"Marlett", Generic::Sans, SymbolSet::Marlett, false},
    {"Symbol", Generic::Serif, SymbolSet::None, false},
    {"Webdings", Generic::Sans, SymbolSet::None, false},
    {"Wingdings", Generic::Sans, SymbolSet::None, false},
};

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

struct InstalledFonts {
  std::map<std::string, bool, CaseLess> families;  // name -> monospaced
  // The pixel sizes of families that have bitmap fonts only (a family with
  // one scalable font is scalable).
  std::map<std::string, std::set<int>, CaseLess> bitmapSizes;
};

const InstalledFonts& Installed() {
  static InstalledFonts* fonts = [] {
    auto* result = new InstalledFonts;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_SCALABLE, FC_PIXEL_SIZE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::set<std::string, CaseLess> scalable;
    if (set) {
      for (int i = 0; i < set->nfont; ++i) {
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
        FcBool outline = FcTrue;
        FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &outline);
        double pixels = 0;
        const bool sized = FcPatternGetDouble(set->fonts[i], FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch;
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n) {
          const std::string name = reinterpret_cast<const char*>(family);
          result->families[name] = spacing >= FC_MONO;
          if (outline || !sized)
            scalable.insert(name);
          else
            result->bitmapSizes[name].insert(static_cast<int>(pixels + 0.5));
        }
      }
      FcFontSetDestroy(set);
    }
    for (const std::string& name : scalable) result->bitmapSizes.erase(name);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return result;
  }();
  return *fonts;
}

bool IsInstalled(const std::string& family) {
  return Installed().families.count(family) != 0;
}

std::string FamilyFor(Generic generic) {
  switch (generic) {
    case Generic::Serif:
      return IsInstalled("DejaVu Serif") ? "DejaVu Serif" : "Serif";
    case Generic::Mono:
      return IsInstalled("DejaVu Sans Mono") ? "DejaVu Sans Mono" : "Monospace";
    case Generic::Condensed:
      if (IsInstalled("DejaVu Sans Condensed")) return "DejaVu Sans Condensed";
      [[fallthrough]];
    default:
      return IsInstalled("DejaVu Sans") ? "DejaVu Sans" : "Sans";
  }
}

BYTE PitchAndFamilyOf(Generic generic) {
  switch (generic) {
    case Generic::Serif:
      return VARIABLE_PITCH | FF_ROMAN;
    case Generic::Mono:
      return FIXED_PITCH | FF_MODERN;
    default:
      return VARIABLE_PITCH | FF_SWISS;
  }
}

Generic GenericOf(BYTE pitchAndFamily) {
  if ((pitchAndFamily & 0x03) == FIXED_PITCH) return Generic::Mono;
  switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN:
      return Generic::Serif;
    case FF_MODERN:
      return Generic::Mono;
    default:
      return Generic::Sans;
  }
}

Generic GenericOfInstalled(const std::string& family, bool monospaced) {
  if (monospaced) return Generic::Mono;
  std::string lower = family;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find("serif") != std::string::npos && lower.find("sans") == std::string::npos) {
    return Generic::Serif;
  }
  return Generic::Sans;
}

const FaceAlias* FindAlias(std::string_view face) {
  for (const FaceAlias& alias : kAliases) {
    if (face.size() == std::strlen(alias.face) &&
        strncasecmp(alias.face, face.data(), face.size()) == 0) {
      return &alias;
    }
  }
  return nullptr;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The Unicode symbols that look like Marlett's window-frame glyphs.
char32_t MarlettSymbol(char c) {
  switch (c) {
    case '0': return U'\u2581';  // minimise
    case '1': return U'\u25A1';  // maximise
    case '2': return U'\u2750';  // restore
    case '3': return U'\u25C0';  // arrows left, right, up, down
    case '4': return U'\u25B6';
    case '5': return U'\u25B2';
    case '6': return U'\u25BC';
    case '7': return U'\u25C2';
    case '8': return U'\u25B8';
    case 'a': return U'\u2713';  // check mark
    case 'h': return U'\u25E2';  // size grip
    case 'n': return U'\u25CF';  // bullet
    case 'r': return U'\u2715';  // close
    case 't': return U'\u25B4';
    case 'u': return U'\u25BE';
    case 'v': return U'\u2715';
    default: return static_cast<unsigned char>(c);
  }
}

}  // namespace

ResolvedFace ResolveFace(std::string_view faceName, BYTE pitchAndFamily) {
  ResolvedFace resolved;
  std::string face(faceName);
  const FaceAlias* alias = FindAlias(face);
  if (alias) {
    resolved.family = FamilyFor(alias->generic);
    resolved.symbols = alias->symbols;
    resolved.pitchAndFamily = PitchAndFamilyOf(alias->generic);
    return resolved;
  }
  auto installed = Installed().families.find(face);
  if (!face.empty() && installed != Installed().families.end()) {
    resolved.family = installed->first;
    resolved.pitchAndFamily =
        PitchAndFamilyOf(GenericOfInstalled(installed->first, installed->second));
    return resolved;
  }
  Generic generic = GenericOf(pitchAndFamily);
  resolved.family = FamilyFor(generic);
  resolved.pitchAndFamily = PitchAndFamilyOf(generic);
  return resolved;
}

std::string TranslateSymbols(SymbolSet symbols, std::string_view text) {
  if (symbols != SymbolSet::Marlett) return std::string(text);
  std::string out;
  for (char c : text) AppendUtf8(out, MarlettSymbol(c));
  return out;
}

std::vector<EnumeratedFace> EnumerateFaces() {
  std::vector<EnumeratedFace> faces;
  std::set<std::string, CaseLess> seen;
  for (const auto& [family, monospaced] : Installed().families) {
    EnumeratedFace face;
    face.name = family;
    face.pitchAndFamily = PitchAndFamilyOf(GenericOfInstalled(family, monospaced));
    if (auto bitmap = Installed().bitmapSizes.find(family); bitmap != Installed().bitmapSizes.end()) {
      face.scalable = false;
      face.pixelSizes.assign(bitmap->second.begin(), bitmap->second.end());
    }
    faces.push_back(face);
    seen.insert(family);
  }
  for (const FaceAlias& alias : kAliases) {
    if (alias.listed && seen.insert(alias.face).second) {
      EnumeratedFace face;
      face.name = alias.face;
      face.pitchAndFamily = PitchAndFamilyOf(alias.generic);
      faces.push_back(face);
    }
  }
  std::sort(faces.begin(), faces.end(), [](const EnumeratedFace& a, const EnumeratedFace& b) {
    return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  return faces;
}

}  // namespace korvane::gdi
