/*
 * Builds one searchable list of the functions a formula can call and answers lookups on it by name
 * and result type. Loading turns the rows of the fixed table into entries, then walks the
 * extension libraries in list order and adds their categories and signatures to the same lists.
 * That order matters, because a lookup takes the first entry that fits and so prefers a built-in
 * function. A library's entry keeps the library's position in the list, which later leads back
 * from the entry to the library. The registered list is a global pointer that the shared instance
 * copies when it is made.
 */
#include "client/korbench/formula/formula_catalogue.h"

#include <cstring>
#include <string>

#include "axl/functions/function_library.h"
#include "common/xfl/kor_extension.h"
#include "resources/korbenchres/resource.h"

namespace formula_catalogue_rules {

// Nothing here deletes the list. The shared catalogue copies this pointer at its first use, so a
// list registered later reaches FindLoadedLibrary but not that catalogue's entries.
KcFunctionLibraryDLP* g_studioLibraries = nullptr;

// One built-in function: name, id, category, result, arguments (with a
// trailing kValueRepeat for a repeated one) and help string.
struct KsBuiltInFunction {
  const char* name;
  LONG id;
  BYTE category;
  BYTE result;
  std::initializer_list<BYTE> args;
  UINT help;
};

// These values index the names loaded from IDS_FUNCTION_CATEGORIES, so their order must match the
// order in that string.
constexpr BYTE kLogical = 0;
constexpr BYTE kHierarchy = 1;
constexpr BYTE kConversion = 2;
constexpr BYTE kInformation = 3;
constexpr BYTE kMathematics = 4;

// The ids must stay unique, since GetFunctionHelp finds a row by id alone. Names may repeat: the
// eight rows of "if", ids 30 to 37, differ in result type. When no type fits a lookup, the first
// row of a name wins, which for "if" is the number form.
const KsBuiltInFunction kBuiltInFunctions[] = {
    {"min", 4, kMathematics, ValueNumber, {ValueNumber, ValueRepeat}, IDS_HELP_MIN},
    {"max", 5, kMathematics, ValueNumber, {ValueNumber, ValueRepeat}, IDS_HELP_MAX},
    {"isviewer", 1, kInformation, ValueBoolean, {ValueString}, IDS_HELP_ISVIEWER},
    {"isnull", 47, kInformation, ValueBoolean, {ValueString}, IDS_HELP_ISNULL},
    {"stockimage", 2, kInformation, ValueString, {ValueString}, IDS_HELP_STOCKIMAGE},
    {"field", 28, kInformation, ValueStringList, {ValueString, ValueString}, IDS_HELP_FIELD},
    {"fieldvalue", 29, kInformation, ValueString, {ValueString, ValueString, ValueInteger}, IDS_HELP_FIELDVALUE},
    {"numtostr", 6, kConversion, ValueString, {ValueNumber}, IDS_HELP_NUMTOSTR},
    {"strtonum", 14, kConversion, ValueNumber, {ValueString}, IDS_HELP_STRTONUM},
    {"booltostr", 7, kConversion, ValueString, {ValueBoolean}, IDS_HELP_BOOLTOSTR},
    {"pttostr", 8, kConversion, ValueString, {ValuePoint}, IDS_HELP_PTTOSTR},
    {"polytostr", 9, kConversion, ValueString, {ValuePointList}, IDS_HELP_POLYTOSTR},
    {"booltonum", 10, kConversion, ValueNumber, {ValueBoolean}, IDS_HELP_BOOLTONUM},
    {"formatnum", 11, kConversion, ValueString, {ValueString, ValueNumber}, IDS_HELP_FORMATNUM},
    {"numtobool", 12, kConversion, ValueBoolean, {ValueNumber}, IDS_HELP_NUMTOBOOL},
    {"strtotextset", 59, kConversion, ValueStringList, {ValueString, ValueRepeat}, IDS_HELP_STRTOTEXTSET},
    {"pt", 15, kConversion, ValuePoint, {ValueNumber, ValueNumber}, IDS_HELP_PT},
    {"spt", 16, kConversion, ValuePoint, {ValueString}, IDS_HELP_SPT},
    {"poly", 17, kConversion, ValuePointList, {ValuePoint, ValueRepeat}, IDS_HELP_POLY},
    {"spoly", 18, kConversion, ValuePointList, {ValueString}, IDS_HELP_SPOLY},
    {"polyset", 19, kConversion, ValuePointSet, {ValuePointList, ValueRepeat}, IDS_HELP_POLYSET},
    {"spolyset", 20, kConversion, ValuePointSet, {ValueString}, IDS_HELP_SPOLYSET},
    {"polysettostr", 13, kConversion, ValueString, {ValuePointSet}, IDS_HELP_POLYSETTOSTR},
    {"rwinding", 21, kConversion, ValuePointList, {ValuePointList}, IDS_HELP_RWINDING},
    {"if", 30, kLogical, ValueNumber, {ValueBoolean, ValueNumber, ValueNumber}, IDS_HELP_IF},
    {"if", 31, kLogical, ValueBoolean, {ValueBoolean, ValueBoolean, ValueBoolean}, IDS_HELP_IF},
    {"if", 32, kLogical, ValueString, {ValueBoolean, ValueString, ValueString}, IDS_HELP_IF},
    {"if", 33, kLogical, ValuePoint, {ValueBoolean, ValuePoint, ValuePoint}, IDS_HELP_IF},
    {"if", 34, kLogical, ValuePointList, {ValueBoolean, ValuePointList, ValuePointList}, IDS_HELP_IF},
    {"if", 35, kLogical, ValueBlob, {ValueBoolean, ValueBlob, ValueBlob}, IDS_HELP_IF},
    {"if", 36, kLogical, ValuePointSet, {ValueBoolean, ValuePointSet, ValuePointSet}, IDS_HELP_IF},
    {"if", 37, kLogical, ValueStringList, {ValueBoolean, ValueStringList, ValueStringList}, IDS_HELP_IF},
    {"hasparent", 38, kHierarchy, ValueBoolean, {}, IDS_HELP_HASPARENT},
    {"haschildren", 39, kHierarchy, ValueBoolean, {}, IDS_HELP_HASCHILDREN},
    {"hassiblings", 40, kHierarchy, ValueBoolean, {}, IDS_HELP_HASSIBLINGS},
    {"childdepth", 41, kHierarchy, ValueInteger, {}, IDS_HELP_CHILDDEPTH},
    {"siblingnumber", 42, kHierarchy, ValueInteger, {}, IDS_HELP_SIBLINGNUMBER},
    {"siblingcount", 43, kHierarchy, ValueInteger, {}, IDS_HELP_SIBLINGCOUNT},
    {"childcount", 44, kHierarchy, ValueInteger, {ValueBoolean}, IDS_HELP_CHILDCOUNT},
    {"pointnumber", 45, kInformation, ValueInteger, {}, IDS_HELP_POINTNUMBER},
    {"pointcount", 46, kInformation, ValueInteger, {}, IDS_HELP_POINTCOUNT},
};

// A UTF-16 field of a library's record as UTF-8: read up to its first NUL,
// never past the field.
template <size_t N>
CString FixedText(const char16_t (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != u'\0') ++length;
  return CString(std::u16string_view(field, length));
}

}  // namespace formula_catalogue_rules

using namespace formula_catalogue_rules;

// Four value types fall together as PropertyNumber, so a lookup that wants a number also finds a
// function returning an integer, such as childcount. ValueRepeat is not a type of its own and
// gives PropertyInvalid.
KePropertyType ValueTypeToPropertyType(int valueType) {
  switch (valueType) {
    case ValueNumber: case ValueInteger: case ValueColor: case ValueDateTime: return PropertyNumber;
    case ValueBoolean: return PropertyBoolean;
    case ValueString: return PropertyText;
    case ValuePoint: return PropertyPoint;
    case ValuePointList: return PropertyPointList;
    case ValuePointSet: return PropertyPointSets;
    case ValueStringList: return PropertyStringList;
    case ValueBlob: return PropertyBinary;
    default: return PropertyInvalid;
  }
}

// Finer than the property types: number, integer, colour and time keep separate field types here,
// though all four are parsed as numbers.
KeFieldType ValueTypeToFieldType(int valueType) {
  switch (valueType) {
    case ValueNumber: return SFFloat;
    case ValueInteger: return SFInt;
    case ValueBoolean: return SFBool;
    case ValueColor: return SFColor;
    case ValueString: return SFString;
    case ValueDateTime: return SFTime;
    case ValuePoint: return SFVec2;
    case ValuePointList: return MFVec2;
    case ValuePointSet: return MFMultiPoly;
    case ValueStringList: return MFString;
    case ValueBlob: return SFBlob;
    default: return static_cast<KeFieldType>(-1);
  }
}

KcFunctionLibraryMgr::KcFunctionLibraryMgr(KcFunctionLibraryDLP* libraries) : m_libraries(libraries) {}

KcFunctionLibraryMgr::~KcFunctionLibraryMgr() = default;

KcFunctionLibraryMgr* KcFunctionLibraryMgr::GetInstance() {
  static KcFunctionLibraryMgr instance(GetFunctionLibraries());
  instance.EnsureLoaded();
  return &instance;
}

KcFunctionLibraryDLP* KcFunctionLibraryMgr::GetFunctionLibraries() { return g_studioLibraries; }

void KcFunctionLibraryMgr::SetFunctionLibraries(KcFunctionLibraryDLP* libraries) { g_studioLibraries = libraries; }

KcFunctionLibrary* KcFunctionLibraryMgr::FindLoadedLibrary(const CString& name) {
  return g_studioLibraries != nullptr ? g_studioLibraries->GetLibrary(name, true) : nullptr;
}

// The built-in functions must load first: the category names have to be in place before libraries
// add theirs, and the built-in entries must stand ahead in the search order.
void KcFunctionLibraryMgr::EnsureLoaded() {
  if (m_loaded) return;
  LoadBuiltInFunctions();
  MergeLibraryFunctions();
  m_loaded = true;
}

void KcFunctionLibraryMgr::LoadBuiltInFunctions() {
  m_categories.LoadString(IDS_FUNCTION_CATEGORIES);
  for (const KsBuiltInFunction& row : kBuiltInFunctions) {
    auto info = std::make_unique<KcFunctionInfo>();
    info->m_id = row.id;
    info->m_name = row.name;
    info->m_category = row.category;
    info->m_resultType = row.result;
    // Leaves m_argCount at the number of codes, the repeat code included: min stores ValueNumber
    // and ValueRepeat with a count of 2. The loop has no bound of its own, so a row may list at
    // most kMaxArguments codes.
    for (BYTE type : row.args) info->m_argTypes[info->m_argCount++] = type;
    m_functions.push_back(std::move(info));
  }
}

void KcFunctionLibraryMgr::MergeLibraryFunctions() {
  if (m_libraries == nullptr) return;
  int index = 0;
  // The index advances for null and skipped libraries too, so that it stays the position
  // GetLibrary looks up. Positions 0 to 254 can be merged.
  for (POSITION position = m_libraries->GetHeadPosition(); position != nullptr; ++index) {
    KcFunctionLibrary* library = m_libraries->GetNext(position);
    // Entries keep their library's index in one byte; 255 is the built-ins'.
    if (library == nullptr || index >= KcFunctionInfo::kBuiltInLibrary) continue;
    MergeLibrary(library, index);
  }
}

void KcFunctionLibraryMgr::MergeLibrary(KcFunctionLibrary* library, int index) {
  // Translates the library's own category ids into indexes of m_categories. An id the library does
  // not describe stays 0 and lands in the first category.
  BYTE categoryOf[256] = {};
  const uint32_t categories = library->GetFunctionCategoryCount();
  for (uint32_t i = 0; i < categories; ++i) {
    KOR_FNC_CATEGORY_INFO record{};
    record.dwSize = KOR_FNC_CATEGORY_INFO_SIZE;
    if (!library->GetFunctionCategoryInfo(i, &record)) continue;
    const CString name = FixedText(record.szName);
    // A category whose name is already known, in any letter case, is shared and not added again.
    int found = m_categories.FindNoCase(name);
    if (found < 0) found = static_cast<int>(m_categories.Add(name));
    // Entries hold the category in one byte, so a name past index 255 stays in the list while its
    // functions fall to category 0.
    if (found < 256) categoryOf[record.bCategoryId] = static_cast<BYTE>(found);
  }
  const uint32_t functions = library->GetFunctionCount();
  for (uint32_t j = 0; j < functions; ++j) {
    KOR_FNC_SIGNATURE_INFO record{};
    record.dwSize = KOR_FNC_SIGNATURE_INFO_SIZE;
    if (!library->GetFunctionSignature(j, &record)) continue;
    // An entry has room for eight codes, so a longer signature is dropped whole before the copy
    // below could run past m_argTypes.
    if (record.bArgCount > KcFunctionInfo::kMaxArguments) continue;
    // {ValueString, ValueRepeat} passes, as at k = 1 the value k + 1 equals the count of 2.
    // {ValueRepeat} alone fails at k = 0, and {ValueNumber, ValueRepeat, ValueString} fails at k =
    // 1 because 2 is not 3.
    bool refused = false;
    for (int k = 0; k < record.bArgCount; ++k) {
      // The repeat code stands only last, after a type it repeats.
      if (record.abArgTypes[k] == ValueRepeat && (k == 0 || k + 1 != record.bArgCount)) refused = true;
    }
    if (refused) continue;
    auto info = std::make_unique<KcFunctionInfo>();
    info->m_id = static_cast<LONG>(record.dwFunctionId);
    info->m_name = FixedText(record.szName);
    info->m_library = static_cast<BYTE>(index);
    info->m_category = categoryOf[record.bCategoryId];
    info->m_resultType = record.bResultType;
    info->m_aggregate = record.bAggregate != 0 ? 1 : 0;
    info->m_argCount = record.bArgCount;
    std::memcpy(info->m_argTypes, record.abArgTypes, record.bArgCount);
    m_functions.push_back(std::move(info));
  }
}

KcFunctionLibrary* KcFunctionLibraryMgr::GetLibrary(int index) const {
  if (m_libraries == nullptr || index < 0 || index >= m_libraries->GetCount()) return nullptr;
  POSITION position = m_libraries->FindIndex(index);
  return position != nullptr ? m_libraries->GetAt(position) : nullptr;
}

bool KcFunctionLibraryMgr::GetCategoryName(int index, CString& name) const {
  if (index < 0 || index >= GetCategoryCount()) return false;
  name = m_categories[index];
  return true;
}

// The returned entry belongs to the catalogue and stays valid as long as it does, since entries
// are neither removed nor moved after loading.
const KcFunctionInfo* KcFunctionLibraryMgr::FindFunction(const CString& name, int wanted) {
  EnsureLoaded();
  CString libraryName;
  CString functionName = name;
  const int dot = name.Find('.');
  if (dot >= 0) {
    libraryName = name.Left(dot);
    const int second = name.Find('.', dot + 1);
    // The part between the first two dots is the function: "Geo.area.x" has dots at 3 and 8, so
    // Mid(4, 4) gives "area".
    functionName = second < 0 ? name.Mid(dot + 1) : name.Mid(dot + 1, second - dot - 1);
    if (libraryName.IsEmpty() || functionName.IsEmpty()) return nullptr;
  }
  if (functionName.IsEmpty()) return nullptr;
  const KcFunctionInfo* byName = nullptr;
  for (const auto& info : m_functions) {
    if (info->m_name.CompareNoCase(functionName) != 0) continue;
    if (dot >= 0) {
      const KcFunctionLibrary* library = GetLibrary(info->m_library);
      if (info->IsBuiltIn() || library == nullptr || library->GetLibName().CompareNoCase(libraryName) != 0)
        continue;
    }
    // For "if", a wanted PropertyNumber returns id 30 and PropertyText returns id 32.
    if (wanted == -1 || ValueTypeToPropertyType(info->m_resultType) == wanted) return info.get();
    if (byName == nullptr) byName = info.get();
  }
  // The name exists but not with the wanted type, as for min when text is wanted, so its first
  // entry is returned. Null means that no entry has the name.
  return byName;
}

int KcFunctionLibraryMgr::GetFunctionHelp(const KcFunctionInfo* info, CString& text) const {
  if (info == nullptr) return 0;
  for (const KsBuiltInFunction& row : kBuiltInFunctions) {
    if (row.id != info->m_id) continue;
    CString help;
    // The text is written after the string has loaded, so a return of 0 leaves it unchanged.
    if (!help.LoadString(row.help)) return 0;
    text = info->m_name + help;
    return text.GetLength();
  }
  return 0;
}
