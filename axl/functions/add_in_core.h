// The call of an extension library function inside the AddIn kind of every
// expression family (KcAddInCore), and the value record that crosses the
// library boundary (KcFunctionVariant) with its two conversions to and from
// a field variant.
//
// A core names the library and the function, holds the argument trees and
// their wanted field types, evaluates the arguments into a block of at most
// eight records, calls the library and converts the result back. Aggregate
// functions run over the context's series rows through the library's
// accumulator. Every record's memory comes from the process's one malloc,
// which Axl and the library share; argument memory is Axl's and freed after
// the call, a result's memory the library's and freed by Axl after
// converting it.
//
// Archive form: version 257 (256 and 257 read), library name ("basefuncsu"
// is written "basefuncs"; read names are lower-cased and "basefuncs" becomes
// "basefuncsu"), function name, 8-bit aggregate flag, 32-bit function id,
// 32-bit type count and the types, the argument list (version 256, 16-bit
// count, members of any family), and in 257 the library version text. A
// call of more than eight arguments is refused on reading.
#pragma once

#include "axl/functions/function.h"
#include "common/xfl/kor_extension.h"

class KcFieldVariant;
class KcFunctionLibrary;

// A value record that clears itself: the memory its tag owns is freed and
// every byte zeroed.
class KcFunctionVariant : public _KOR_FNC_VARIANT {
 public:
  KcFunctionVariant() : _KOR_FNC_VARIANT{} {}
  KcFunctionVariant(const KcFunctionVariant&) = delete;
  KcFunctionVariant& operator=(const KcFunctionVariant&) = delete;
  virtual ~KcFunctionVariant() { Clear(); }

  void Clear() { Clear(*this); }
  static void Clear(_KOR_FNC_VARIANT& record) { KorFreeValue(&record); }

  // Fills a cleared record from the variant by its field type; false for a
  // value that does not convert, a blob without a readable file, or a type
  // the interface has no tag for. Running out of memory raises the memory
  // exception.
  static bool FromFieldVariant(const KcFieldVariant& variant, _KOR_FNC_VARIANT& record);
  // Sets the variant from the record by its tag; false for an unknown tag, a
  // malformed record or a blob file that cannot be written. A blob's bytes go
  // into a temporary "~kblob" file that belongs to the blob.
  static bool ToFieldVariant(const _KOR_FNC_VARIANT& record, KcFieldVariant& variant);
};

class KcAddInCore : public KcXMLizer {
 public:
  // The argument records of one evaluation are a fixed block of this many.
  static constexpr int kMaxArguments = 8;

  KcAddInCore();
  // Takes the type array and the argument list, and a reference to the
  // library (none for null).
  KcAddInCore(KcFunctionLibrary* library, const CString& functionName, bool aggregate,
              uint32_t functionId, KeFieldType* argTypes, uint32_t argTypeCount,
              KcFunctionDLP* args);
  // A deep copy: types, argument trees and another reference to the library;
  // the cached result is not copied.
  KcAddInCore(const KcAddInCore& other);
  KcAddInCore& operator=(const KcAddInCore&) = delete;

  // "functionName", then the arguments.
  void StoreXML(KcXMLArchive& archive) const override;
  virtual ~KcAddInCore();
  virtual void Serialize(CArchive& ar);

  KcAddInCore* Clone() const { return new KcAddInCore(*this); }
  // Holds the new library, releases the old one and takes its name.
  void SetFunctionLibrary(KcFunctionLibrary* library);

  // Evaluates the call into the variant (null: only success counts).
  bool Evaluate(KcAxlContext* ctx, KcFieldVariant* out);
  bool EvaluateAggregate(KcAxlContext* ctx, KcFieldVariant* out);
  // False when an argument reads the point number.
  bool CanCacheAggregate() const;
  // library.function(a, b)
  bool WriteExpr(CString& text) const;
  bool ContainsLookupFunction() const;
  bool IsConstant() const;
  bool TraverseArgs(KcFunctionVisitor* visitor) const;

  KcFunctionLibrary* GetFunctionLibrary() const { return m_library; }
  const CString& GetLibName() const { return m_libName; }
  const CString& GetLibVersion() const { return m_libVersion; }
  const CString& GetFunctionName() const { return m_functionName; }
  bool IsAggregate() const { return m_aggregate; }
  uint32_t GetFunctionId() const { return m_functionId; }
  uint32_t GetArgTypeCount() const { return m_argTypeCount; }
  const KcFunctionDLP* GetArgs() const { return m_args; }
  const KcFieldVariant* GetCachedResult() const { return m_cachedResult; }

 private:
  // Binds the library by name through the context; reports 12075 when there
  // is none.
  bool BindLibrary(KcAxlContext* ctx);
  // Evaluates every argument with its wanted type into the block; on failure
  // the records made are cleared and false returned.
  bool EvaluateArgs(KcAxlContext* ctx, _KOR_FNC_VARIANT* records) const;
  // Reports 12086 with the function name and the text.
  void ReportFailure(KcAxlContext* ctx, const CString& text) const;
  // 12075 or 12076 with the library and function names.
  void ReportLibrary(KcAxlContext* ctx, UINT id) const;
  uint32_t ArgCount() const;

  KcFunctionLibrary* m_library = nullptr;
  CString m_libName;
  CString m_libVersion;
  CString m_functionName;
  bool m_aggregate = false;
  uint32_t m_functionId = 0;
  KeFieldType* m_argTypes = nullptr;
  uint32_t m_argTypeCount = 0;
  KcFunctionDLP* m_args;
  KcFieldVariant* m_cachedResult = nullptr;
};
