// Extension function libraries as Axl binds them: one loaded library module
// with its bound exports, its version record and the words for the
// interface's error codes (KcFunctionLibrary); the process's list of loaded
// libraries, which loads the standard library "basefuncsu.xfl" from Axl's own
// folder and answers lookups by name (KcFunctionLibraryDLP); and the pointer
// to that list which the studio registers (KcFunctionLibraryBridge).
//
// Only the standard library is served: a lookup of any name that contains
// "basefuncs" finds it, any other name finds nothing. The list has no lock:
// a host that calls it from several threads serialises its calls.
#pragma once

#include <atomic>

#include "common/xfl/extension_exports.h"
#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

class KcFunctionLibrary {
 public:
  KcFunctionLibrary();
  KcFunctionLibrary(const KcFunctionLibrary&) = delete;
  KcFunctionLibrary& operator=(const KcFunctionLibrary&) = delete;
  // Frees the module when one is loaded.
  virtual ~KcFunctionLibrary();
  // Runs when the count drops to zero, before the library deletes itself.
  virtual void OnFinalRelease() {}

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  // Loads the module, asks it for the interface version and binds the
  // required exports (all, or the module is freed and false returned) and the
  // aggregate exports (all six, or aggregates are unsupported).
  bool LoadLibraryW(const CString& path);

  const CString& GetLibName() const { return m_libName; }
  void SetLibName(const CString& name) { m_libName = name; }
  const CString& GetFileName() const { return m_fileName; }
  HMODULE GetModule() const { return m_module; }
  const KOR_EXT_VERSION_INFO& GetVersionInfo() const { return m_versionInfo; }
  bool SupportsAggregates() const { return m_supportsAggregates; }
  // "%d.%.2d" of the library version's major and minor byte.
  CString GetVersionText() const;

  // The bound exports, passing everything through; the aggregate ones only
  // when SupportsAggregates.
  uint32_t GetFunctionCategoryCount() const;
  KOR_BOOL GetFunctionCategoryInfo(uint32_t index, KOR_FNC_CATEGORY_INFO* info) const;
  uint32_t GetFunctionCount() const;
  KOR_BOOL GetFunctionSignature(uint32_t index, KOR_FNC_SIGNATURE_INFO* info) const;
  uint32_t GetFunctionHelp(uint32_t functionId, char16_t* buffer, uint32_t size) const;
  KOR_BOOL EvaluateFunction(uint32_t functionId, const KOR_FNC_VARIANT* args, uint32_t argCount,
                            KOR_FNC_VARIANT* result, uint32_t* error) const;
  uint32_t GetCustomErrorMessage(uint32_t error, char16_t* buffer, uint32_t size) const;
  KOR_BOOL AggregateInit(uint32_t functionId, uint32_t itemCount, KOR_NEXT_ITEM_FUNCTION* step,
                         KOR_AGGREGATE* accumulator, uint32_t* error) const;
  KOR_BOOL AggregateItem(KOR_AGGREGATE accumulator, uint32_t position, const KOR_FNC_VARIANT* args,
                         uint32_t argCount) const;
  KOR_BOOL AggregateBadItem(KOR_AGGREGATE accumulator, uint32_t position) const;
  KOR_BOOL AggregateGetResult(KOR_AGGREGATE accumulator, KOR_FNC_VARIANT* result,
                              uint32_t* error) const;
  uint32_t AggregateGetCustomErrorMessage(KOR_AGGREGATE accumulator, uint32_t error,
                                          char16_t* buffer, uint32_t size) const;
  void AggregateCleanup(KOR_AGGREGATE accumulator) const;

  // The words for an error code: the interface's fixed codes -1 to -11 from
  // Axl's texts, any other code the library's own text; false when there is
  // none.
  bool GetErrorMessage(uint32_t error, CString& text) const;
  bool AggregateGetErrorMessage(KOR_AGGREGATE accumulator, uint32_t error, CString& text) const;

 private:
  // Reads a library text through a length call and a fill call.
  template <class Call>
  static bool ReadCustomText(Call call, CString& text);

  std::atomic<ULONG> m_refCount{1};
  CString m_libName;
  CString m_fileName;
  HMODULE m_module = nullptr;
  KOR_EXT_VERSION_INFO m_versionInfo;
  bool m_supportsAggregates = false;
  KcExtensionExports m_exports;
};

class KcFunctionLibraryDLP : public TRefPtrList<KcFunctionLibrary> {
 public:
  KcFunctionLibraryDLP() = default;
  KcFunctionLibraryDLP(const KcFunctionLibraryDLP&) = delete;
  KcFunctionLibraryDLP& operator=(const KcFunctionLibraryDLP&) = delete;

  // Loads the standard library from Axl's folder; the number loaded.
  int LoadLibraries();
  // Loads every file of the folder whose name is the standard library's,
  // without regard to letter case; the number loaded.
  int LoadLibrariesIn(const CString& folder);
  // The folder of the Axl module, without a trailing separator.
  static CString GetLibraryPath();
  // The standard library for a name that contains "basefuncs" (without
  // regard to case), else null. When it is not loaded and `report` is set,
  // each name is reported once in a message box. No reference is added.
  KcFunctionLibrary* GetLibrary(const CString& name, bool report);

 private:
  CStringArray m_reportedNames;
};

typedef TRefPtrListIterator<KcFunctionLibrary> KcFunctionLibraryDLPiter;

class KcFunctionLibraryBridge {
 public:
  // The process's list, set by the host program after loading it; null
  // until then.
  static KcFunctionLibraryDLP* m_pfunctionLibraries;
};
