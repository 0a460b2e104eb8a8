// The catalogue of the functions formulas may call: the built-in functions
// of the formula language, then the functions of every extension library
// the studio registered, read once. The parser finds a call's entry by name
// and wanted result type; a name "Library.function" finds only that
// library's function.
#pragma once

#include <memory>
#include <vector>

#include "gpk/props/field_types.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/property_type.h"
#include "platform/afx/afx.h"

class KcFunctionLibrary;
class KcFunctionLibraryDLP;

// Value types of the extension-function interface, for results and
// arguments; kValueRepeat after a type repeats it any number of times.
enum KeFunctionValueType : BYTE {
  ValueNumber = 0,
  ValueInteger = 1,
  ValueBoolean = 2,
  ValueColor = 3,
  ValueString = 4,
  ValueDateTime = 5,
  ValuePoint = 6,
  ValuePointList = 7,
  ValuePointSet = 8,
  ValueStringList = 9,
  ValueBlob = 10,
  ValueRepeat = 16,
};

// The property type a value type is parsed as (0 for none).
KePropertyType ValueTypeToPropertyType(int valueType);
// The field type a library call converts its argument into (-1 for none).
KeFieldType ValueTypeToFieldType(int valueType);

// One catalogue entry.
class KcFunctionInfo {
 public:
  static constexpr BYTE kBuiltInLibrary = 255;
  static constexpr int kMaxArguments = 8;

  LONG m_id = 0;
  // The name as UTF-8: a library's UTF-16 name converted once.
  CString m_name;
  BYTE m_library = kBuiltInLibrary;
  BYTE m_category = 0;
  BYTE m_resultType = ValueNumber;
  BYTE m_aggregate = 0;
  // Counts a trailing kValueRepeat.
  BYTE m_argCount = 0;
  BYTE m_argTypes[kMaxArguments] = {};

  const CString& GetName() const { return m_name; }
  bool HasRepeatingArgument() const { return m_argCount > 1 && m_argTypes[m_argCount - 1] == ValueRepeat; }
  int GetFixedArgumentCount() const { return HasRepeatingArgument() ? m_argCount - 1 : m_argCount; }
  bool IsBuiltIn() const { return m_library == kBuiltInLibrary; }
};

class KcFunctionLibraryMgr {
 public:
  // The catalogue over the libraries given (none for null); it is filled
  // on first use.
  explicit KcFunctionLibraryMgr(KcFunctionLibraryDLP* libraries);
  KcFunctionLibraryMgr(const KcFunctionLibraryMgr&) = delete;
  KcFunctionLibraryMgr& operator=(const KcFunctionLibraryMgr&) = delete;
  virtual ~KcFunctionLibraryMgr();

  // The studio's catalogue, over the registered libraries; made and filled
  // at the first call, kept until the process ends.
  static KcFunctionLibraryMgr* GetInstance();
  // The studio's loaded extension libraries (registered by the
  // application, or by a tool or test before the first GetInstance), or
  // null.
  static KcFunctionLibraryDLP* GetFunctionLibraries();
  static void SetFunctionLibraries(KcFunctionLibraryDLP* libraries);
  // The loaded library of the name (loaded now when it was not), or null.
  static KcFunctionLibrary* FindLoadedLibrary(const CString& name);

  // Loads the built-in functions and merges the libraries' once.
  void EnsureLoaded();
  // The library at the index of this catalogue's list, or null (also for
  // the built-in index).
  KcFunctionLibrary* GetLibrary(int index) const;
  int GetCategoryCount() const { return static_cast<int>(m_categories.GetSize()); }
  bool GetCategoryName(int index, CString& name) const;
  // The entry for the name and a wanted property type (-1 for any).
  const KcFunctionInfo* FindFunction(const CString& name, int wanted);
  // The entry's name followed by its help string, and its length; 0 when
  // the entry has none.
  int GetFunctionHelp(const KcFunctionInfo* info, CString& text) const;
  int GetFunctionCount() const { return static_cast<int>(m_functions.size()); }
  const KcFunctionInfo* GetFunction(int index) const { return m_functions[static_cast<size_t>(index)].get(); }

 private:
  void LoadBuiltInFunctions();
  void MergeLibraryFunctions();
  void MergeLibrary(KcFunctionLibrary* library, int index);

  KcFunctionLibraryDLP* m_libraries;
  KcMultiString m_categories;
  std::vector<std::unique_ptr<KcFunctionInfo>> m_functions;
  bool m_loaded = false;
};
