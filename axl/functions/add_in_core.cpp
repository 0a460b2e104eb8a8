/*
 * Evaluates a call to a library function inside an expression tree and stores or loads that call.
 * Argument trees are evaluated to field variants, turned into plain records for the library, and
 * the record it returns is turned back into a field variant. A plain call does this once; an
 * aggregate call does it once per visited series row, swapping the row on the context's stack, and
 * then asks the accumulator for one result. The library may be bound late, by its stored name, so
 * evaluation binds it before anything else. Record memory is released by tag, so a record has to
 * be zeroed or valid before it is filled or cleared.
 */
#include "axl/functions/add_in_core.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "axl/functions/function_library.h"
#include "axl/functions/function_visitor.h"
#include "axl/functions/number_functions.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "datapak/archive_bounds.h"
#include "datapak/blob.h"
#include "gpk/props/field_variant.h"
#include "platform/kernel/codepage.h"
#include "resources/sharedres/axl.h"

namespace {

// malloc, or the memory exception.
template <class T>
T* Allocate(size_t count) {
  // Callers ask only for a count above zero: malloc may answer a request for zero bytes with null,
  // which would be taken here for exhausted memory. The memory must come from malloc, not new,
  // because KorFreeValue releases it.
  void* memory = std::malloc(count * sizeof(T));
  if (memory == nullptr) AfxThrowMemoryException();
  return static_cast<T*>(memory);
}

// The size is counted in UTF-16 units after conversion, not in the bytes of the source. A two-byte
// UTF-8 letter such as "é" becomes one unit, so two units are allocated with the terminator.
char16_t* CopyText(const CString& text) {
  const std::u16string wide = korvane::Utf8ToUtf16(std::string_view(text.GetString(), text.GetLength()));
  char16_t* copy = Allocate<char16_t>(wide.size() + 1);
  std::memcpy(copy, wide.data(), wide.size() * sizeof(char16_t));
  copy[wide.size()] = u'\0';
  return copy;
}

// The length is in UTF-16 units and excludes the terminator.
CString TextOf(const char16_t* text, size_t length) {
  return CString(korvane::Utf16ToUtf8(std::u16string_view(text, length)));
}

// The points of an array as interface points; null for none.
KOR_FNC_POINT* CopyPoints(const KcWPointArray& points, KOR_FNC_POINT* into) {
  // The caller provides room for GetSize() points. The same pointer comes back, so that allocating
  // and copying fit in one expression.
  for (INT_PTR i = 0; i < points.GetSize(); ++i) {
    into[i].x = points[i].x;
    into[i].y = points[i].y;
  }
  return into;
}

// Refuses a null pointer only when points are announced; a count of zero gives an empty array and
// true, whatever the pointer is.
bool ReadRecordPoints(const KOR_FNC_POINT* points, uint32_t count, KcWPointArray& array) {
  if (count > 0 && points == nullptr) return false;
  array.SetSize(count);
  for (uint32_t i = 0; i < count; ++i) array[i] = KcWPoint(points[i].x, points[i].y);
  return true;
}

// The block of argument records of one evaluation, cleared from the last to
// the first when it goes.
struct ArgumentBlock {
  // Zeroed at the start because both filling and clearing a record first free what its tag claims
  // to own; a random tag would free a random pointer.
  _KOR_FNC_VARIANT records[KcAddInCore::kMaxArguments] = {};
  ~ArgumentBlock() { Clear(); }
  void Clear() {
    for (int i = KcAddInCore::kMaxArguments - 1; i >= 0; --i) KcFunctionVariant::Clear(records[i]);
  }
};

// Whether a tree reads the point number.
class KcTestForPointNoRef : public KcFunctionVisitor {
 public:
  // Returning false ends the walk, and CanCacheAggregate takes the failed Traverse as its answer.
  // The type is tested before the cast, since only a SequenceOp node has the operation to ask for.
  bool VisitNumericFunction(const KcNftn* node) override {
    if (node->GetType() != KcNftn::SequenceOp) return true;
    return static_cast<const KcNftnSequenceOp*>(node)->GetOperation() != KcNftnSequenceOp::PointNumber;
  }
};

}  // namespace

// ------------------------------------------------------------- conversions

bool KcFunctionVariant::FromFieldVariant(const KcFieldVariant& variant, _KOR_FNC_VARIANT& record) {
  // Frees what the record held before, so one block can be filled again for row after row. Several
  // field types share a tag: a percentage comes back from ToFieldVariant as a float, an enum as an
  // integer, a path or font name as a string.
  Clear(record);
  switch (variant.GetType()) {
    case SFFloat:
    case SFPercentage: {
      double value = 0;
      if (!variant.GetFloat(value)) return false;
      record.wType = KOR_TYPE_NUMBER;
      record.value.dblValue = value;
      return true;
    }
    case SFEnum:
    case SFInt: {
      int value = 0;
      if (!variant.GetInt(value)) return false;
      record.wType = KOR_TYPE_INTEGER;
      record.value.lValue = value;
      return true;
    }
    case SFBool: {
      bool value = false;
      if (!variant.GetBoolean(value)) return false;
      record.wType = KOR_TYPE_BOOLEAN;
      record.value.lValue = value ? 1 : 0;
      return true;
    }
    case SFColor: {
      COLORREF value = 0;
      if (!variant.GetColor(value)) return false;
      record.wType = KOR_TYPE_COLOR;
      record.value.dwColor = value;
      return true;
    }
    case SFString:
    case SFPath:
    case SFFontName: {
      CString text;
      if (!variant.GetString(text)) return false;
      // The text is allocated before the tag is set: if the allocation throws, the record is still
      // an empty one and clearing it frees nothing.
      record.value.pszValue = CopyText(text);
      record.wType = KOR_TYPE_STRING;
      return true;
    }
    case SFTime: {
      COleDateTime value;
      if (!variant.GetDateTime(value)) return false;
      record.wType = KOR_TYPE_DATETIME;
      // The date travels as its bare day number, with the time of day as the fraction (0.5 is
      // noon). The status is not carried along.
      record.value.dblValue = value.m_dt;
      return true;
    }
    case SFVec2: {
      KcWPoint point;
      if (!variant.GetPoint(point)) return false;
      record.wType = KOR_TYPE_POINT;
      record.value.pt.x = point.x;
      record.value.pt.y = point.y;
      return true;
    }
    case MFVec2: {
      KcWPointArray points;
      if (!variant.GetPointList(points)) return false;
      const auto count = static_cast<uint32_t>(points.GetSize());
      // An empty list keeps the null pointer left by the clearing, with a count of zero;
      // ReadRecordPoints accepts that pair.
      if (count > 0) record.value.ptList.pPoints = CopyPoints(points, Allocate<KOR_FNC_POINT>(count));
      record.value.ptList.dwCount = count;
      record.wType = KOR_TYPE_POINT_LIST;
      return true;
    }
    case MFMultiPoly: {
      KcWPointArrayDLP parts;
      if (!variant.GetMultiPoly(parts)) return false;
      // Frees the arrays in the list on each way out, including the memory exception from
      // Allocate. It is declared after the list, so it is destroyed first, while the list still
      // exists.
      struct Owner {
        KcWPointArrayDLP& parts;
        ~Owner() { parts.DeleteAll(); }
      } owner{parts};
      const int total = parts.GetTotalNumberOfPts();
      record.wType = KOR_TYPE_MULTI_POLYGON;
      // Without a single point the record is a multi-polygon of zero parts with null pointers,
      // even if the list held empty parts.
      if (total == 0) return true;
      const auto setCount = static_cast<uint32_t>(parts.GetCount());
      // All parts lie end to end in one point array, and the second array says where to cut. Parts
      // of 3 and 4 points give 7 points and the counts {3, 4}.
      record.value.multiPolygon.pPoints = Allocate<KOR_FNC_POINT>(static_cast<size_t>(total));
      record.value.multiPolygon.pdwPointCounts = Allocate<uint32_t>(setCount);
      KOR_FNC_POINT* next = record.value.multiPolygon.pPoints;
      uint32_t set = 0;
      for (POSITION position = parts.GetHeadPosition(); position != nullptr; ++set) {
        const KcWPointArray* part = parts.GetNext(position);
        if (part == nullptr) break;
        CopyPoints(*part, next);
        next += part->GetSize();
        record.value.multiPolygon.pdwPointCounts[set] = static_cast<uint32_t>(part->GetSize());
      }
      // Set from the loop's own counter, so the count covers exactly the entries that were
      // written.
      record.value.multiPolygon.dwPolygonCount = set;
      return true;
    }
    case MFString: {
      KcStringDLP list;
      if (!variant.GetStringList(list)) return false;
      // The strings are joined into one block, each followed by its terminator. "ab" and "c"
      // become a, b, 0, c, 0: five units with a count of 2. An empty string still adds its
      // terminator and is counted.
      std::u16string block;
      uint32_t count = 0;
      while (!list.IsEmpty()) {
        std::unique_ptr<CString> text(list.RemoveHead());
        if (text == nullptr) continue;
        block += korvane::Utf8ToUtf16(std::string_view(text->GetString(), text->GetLength()));
        block += u'\0';
        ++count;
      }
      record.wType = KOR_TYPE_STRING_LIST;
      record.value.strList.dwCount = count;
      if (!block.empty()) {
        record.value.strList.pBlock = Allocate<char16_t>(block.size());
        std::memcpy(record.value.strList.pBlock, block.data(), block.size() * sizeof(char16_t));
      }
      return true;
    }
    case SFBlob: {
      KcBlob* blob = nullptr;
      if (!variant.GetBlob(blob) || blob == nullptr) return false;
      CString bytes;
      const bool read = KcBlob::FileToBinaryString(blob->GetFileName(), bytes, nullptr);
      // The reference obtained from GetBlob is given back before the outcome of the read is
      // tested, so both outcomes release it.
      blob->Release();
      if (!read) return false;
      record.wType = KOR_TYPE_BINARY;
      record.value.binary.dwCount = static_cast<uint32_t>(bytes.GetLength());
      if (bytes.GetLength() > 0) {
        record.value.binary.pBytes = Allocate<uint8_t>(bytes.GetLength());
        std::memcpy(record.value.binary.pBytes, bytes.GetString(), bytes.GetLength());
      }
      return true;
    }
    default:
      return false;
  }
}

bool KcFunctionVariant::ToFieldVariant(const _KOR_FNC_VARIANT& record, KcFieldVariant& variant) {
  const auto& value = record.value;
  switch (record.wType) {
    case KOR_TYPE_NUMBER: variant.SetFloat(value.dblValue); return true;
    case KOR_TYPE_INTEGER: variant.SetInt(value.lValue); return true;
    // Any nonzero number counts as true, although FromFieldVariant itself writes only 1 or 0.
    case KOR_TYPE_BOOLEAN: variant.SetBoolean(value.lValue != 0); return true;
    case KOR_TYPE_COLOR: variant.SetColor(value.dwColor); return true;
    case KOR_TYPE_STRING: {
      // A null text is a malformed record and not an empty string; an empty string is a pointer to
      // a lone terminator.
      if (value.pszValue == nullptr) return false;
      variant.SetString(TextOf(value.pszValue, std::char_traits<char16_t>::length(value.pszValue)));
      return true;
    }
    case KOR_TYPE_DATETIME: {
      COleDateTime date(value.dblValue);
      date.SetStatus(COleDateTime::valid);
      variant.SetDateTime(date);
      return true;
    }
    case KOR_TYPE_POINT: variant.SetPoint(KcWPoint(value.pt.x, value.pt.y)); return true;
    case KOR_TYPE_POINT_LIST: {
      // The variant adopts the array: no second copy of the points.
      auto points = std::make_unique<KcWPointArray>();
      if (!ReadRecordPoints(value.ptList.pPoints, value.ptList.dwCount, *points)) return false;
      variant.SetPointList(points.release());
      return true;
    }
    case KOR_TYPE_MULTI_POLYGON: {
      const auto& sets = value.multiPolygon;
      // Zero polygons may come with a null count array and give an empty multi-polygon.
      if (sets.dwPolygonCount > 0 && sets.pdwPointCounts == nullptr) return false;
      auto parts = std::make_unique<KcWPointArrayDLP>();
      // Cleans up only while the list is still owned here: after release() the pointer is null and
      // the parts are left alone. On an early return it deletes the parts first, then the
      // unique_ptr deletes the list.
      struct Owner {
        std::unique_ptr<KcWPointArrayDLP>& parts;
        ~Owner() {
          if (parts != nullptr) parts->DeleteAll();
        }
      } owner{parts};
      const KOR_FNC_POINT* next = sets.pPoints;
      for (uint32_t set = 0; set < sets.dwPolygonCount; ++set) {
        auto part = std::make_unique<KcWPointArray>();
        if (!ReadRecordPoints(next, sets.pdwPointCounts[set], *part)) return false;
        // Moves to the next part's points: with counts {3, 2} the second part starts at index 3. A
        // null array is not advanced, so it stays null and ReadRecordPoints refuses the first part
        // that claims points.
        if (next != nullptr) next += sets.pdwPointCounts[set];
        parts->AddTail(part.release());
      }
      variant.SetMultiPoly(parts.release());
      return true;
    }
    case KOR_TYPE_STRING_LIST: {
      const auto& strings = value.strList;
      if (strings.dwCount > 0 && strings.pBlock == nullptr) return false;
      KcStringDLP list;
      const char16_t* next = strings.pBlock;
      for (uint32_t i = 0; i < strings.dwCount; ++i) {
        // The block carries no lengths, so each string is measured up to its terminator and the
        // next one starts just behind it. For a, b, 0, c, 0 the lengths are 2 and 1 and the second
        // string starts at offset 3. The count must match the terminators in the block.
        const size_t length = std::char_traits<char16_t>::length(next);
        list.AddTail(new CString(TextOf(next, length)));
        next += length + 1;
      }
      variant.SetStringList(list);
      korvane::DeleteStrings(list);
      return true;
    }
    case KOR_TYPE_BINARY: {
      const auto& bytes = value.binary;
      if (bytes.dwCount > 0 && bytes.pBytes == nullptr) return false;
      const CString content(reinterpret_cast<const char*>(bytes.pBytes), static_cast<int>(bytes.dwCount));
      KcBlob* blob = KcBlob::CreateTempBlob(content, false);
      if (blob == nullptr) return false;
      variant.SetBlob(blob);
      // Drops the reference held here once the variant has been given the blob.
      blob->Release();
      return true;
    }
    default:
      return false;
  }
}

// -------------------------------------------------------------------- core

KcAddInCore::KcAddInCore() : m_args(new KcFunctionDLP) {}

// A null type array forces the type count to zero, so loops bounded by the count never touch the
// null pointer. A null argument list is replaced by an empty one, because the other methods use
// m_args without a test.
KcAddInCore::KcAddInCore(KcFunctionLibrary* library, const CString& functionName, bool aggregate,
                         uint32_t functionId, KeFieldType* argTypes, uint32_t argTypeCount,
                         KcFunctionDLP* args)
    : m_functionName(functionName),
      m_aggregate(aggregate),
      m_functionId(functionId),
      m_argTypes(argTypes),
      m_argTypeCount(argTypes != nullptr ? argTypeCount : 0),
      m_args(args != nullptr ? args : new KcFunctionDLP) {
  SetFunctionLibrary(library);
  if (library != nullptr) m_libVersion = library->GetVersionText();
}

KcAddInCore::KcAddInCore(const KcAddInCore& other)
    : KcXMLizer(),
      m_libName(other.m_libName),
      m_libVersion(other.m_libVersion),
      m_functionName(other.m_functionName),
      m_aggregate(other.m_aggregate),
      m_functionId(other.m_functionId),
      m_argTypeCount(other.m_argTypeCount),
      m_args(nullptr) {
  // With no types m_argTypes keeps its null initializer, which the destructor may delete.
  if (m_argTypeCount > 0) {
    m_argTypes = new KeFieldType[m_argTypeCount];
    std::copy(other.m_argTypes, other.m_argTypes + m_argTypeCount, m_argTypes);
  }
  m_args = other.m_args->Clone();
  if (m_args == nullptr) {
    // The destructor does not run for an object whose constructor throws, so the types are freed
    // by hand. The library reference is taken only afterwards, which leaves nothing else to undo
    // here.
    delete[] m_argTypes;
    AfxThrowMemoryException();
  }
  m_library = other.m_library;
  if (m_library != nullptr) m_library->AddRef();
}

KcAddInCore::~KcAddInCore() {
  if (m_library != nullptr) m_library->Release();
  delete[] m_argTypes;
  // Deleting the list alone would leave its argument trees behind, so they are deleted first.
  m_args->DeleteAll();
  delete m_args;
  delete m_cachedResult;
}

void KcAddInCore::SetFunctionLibrary(KcFunctionLibrary* library) {
  // The new library is held before the old one is released; if both are the same object, its count
  // cannot fall to zero in between. A null library keeps the stored name, by which BindLibrary can
  // look it up again.
  if (library != nullptr) library->AddRef();
  if (m_library != nullptr) m_library->Release();
  m_library = library;
  if (library != nullptr) m_libName = library->GetLibName();
}

uint32_t KcAddInCore::ArgCount() const { return static_cast<uint32_t>(m_args->GetCount()); }

// Uses the context without a test; callers must have made sure that it is not null.
void KcAddInCore::ReportLibrary(KcAxlContext* ctx, UINT id) const {
  CString message;
  message.FormatMessage(LoadAxlString(id), m_libName, m_functionName);
  ctx->ReportError(message);
}

void KcAddInCore::ReportFailure(KcAxlContext* ctx, const CString& text) const {
  if (ctx == nullptr) return;
  CString message;
  message.FormatMessage(LoadAxlString(IDS_ERR_FUNCTION_FAILED), m_functionName, text);
  ctx->ReportError(message);
}

// A library once bound is kept, so the lookup by name happens only while none is held. With a
// bound library a null context is accepted.
bool KcAddInCore::BindLibrary(KcAxlContext* ctx) {
  if (m_library != nullptr) return true;
  if (ctx == nullptr) return false;
  KcFunctionLibrary* library = ctx->GetFunctionLibrary(m_libName);
  if (library == nullptr) {
    ReportLibrary(ctx, IDS_ERR_LIBRARY_UNAVAILABLE);
    return false;
  }
  SetFunctionLibrary(library);
  return true;
}

// The block must have room for the whole argument list; the size is not checked here but by both
// callers beforehand.
bool KcAddInCore::EvaluateArgs(KcAxlContext* ctx, _KOR_FNC_VARIANT* records) const {
  KeFieldType wanted = kAnyFieldType;
  uint32_t index = 0;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr; ++index) {
    const KcFunction* node = m_args->GetNext(position);
    // Arguments beyond the declared types reuse the last one, which serves functions with a
    // variable number of arguments. With the types {string, float} and four arguments the requests
    // are string, float, float, float. Without declared types kAnyFieldType is asked for
    // throughout.
    if (index < m_argTypeCount) wanted = m_argTypes[index];
    KcFieldVariant value;
    if (node == nullptr || !node->Evaluate(ctx, &value, wanted) ||
        !KcFunctionVariant::FromFieldVariant(value, records[index])) {
      // Starts at the failing record itself, which may be partly filled: a failure at index 2
      // clears 2, 1 and 0.
      for (uint32_t i = index + 1; i-- > 0;) KcFunctionVariant::Clear(records[i]);
      return false;
    }
  }
  return true;
}

bool KcAddInCore::Evaluate(KcAxlContext* ctx, KcFieldVariant* out) {
  if (!BindLibrary(ctx)) return false;
  if (m_aggregate) {
    if (ctx == nullptr) return false;
    if (m_library->SupportsAggregates()) return EvaluateAggregate(ctx, out);
    ReportLibrary(ctx, IDS_ERR_NO_AGGREGATES);
    return false;
  }
  // A call holds at most a block's worth of arguments; reading refuses more.
  const uint32_t count = ArgCount();
  if (count > kMaxArguments) return false;
  KcFunctionVariant result;
  ArgumentBlock block;
  if (!EvaluateArgs(ctx, block.records)) return false;
  uint32_t error = 0;
  const KOR_BOOL succeeded = m_library->EvaluateFunction(
      m_functionId, count > 0 ? block.records : nullptr, count, &result, &error);
  // The argument memory is no longer needed once the library has returned. The result is a
  // separate record that frees itself when the function ends.
  block.Clear();
  if (succeeded) return out == nullptr || KcFunctionVariant::ToFieldVariant(result, *out);
  CString text;
  // When the library has no text for the error code, the call fails without a report.
  if (m_library->GetErrorMessage(error, text)) ReportFailure(ctx, text);
  return false;
}

// Takes the current row off the context's stack, puts each visited series row there in turn so
// that the arguments read that row, and restores the current row before fetching the result.
bool KcAddInCore::EvaluateAggregate(KcAxlContext* ctx, KcFieldVariant* out) {
  KcRowContextDLP* series = ctx->GetSeriesRowList();
  KcRowContextDLP* stack = ctx->GetRowContextStack();
  KcRowContext* current = stack != nullptr ? stack->GetTail() : nullptr;
  if (series == nullptr || current == nullptr) {
    CString expression;
    WriteExpr(expression);
    CString message;
    message.Format(LoadAxlString(IDS_ERR_NO_SERIES_ROWS), expression);
    ctx->ReportError(message);
    return false;
  }
  // The stored result is dropped before the new run and not read here, so a failed run leaves none
  // behind.
  delete m_cachedResult;
  m_cachedResult = nullptr;

  const uint32_t count = ArgCount();
  if (count > kMaxArguments) return false;
  const auto rowCount = static_cast<uint32_t>(series->GetCount());
  KOR_NEXT_ITEM_FUNCTION step = nullptr;
  KOR_AGGREGATE accumulator = nullptr;
  uint32_t error = 0;
  if (!m_library->AggregateInit(m_functionId, rowCount, &step, &accumulator, &error)) {
    CString text;
    if (m_library->GetErrorMessage(error, text)) ReportFailure(ctx, text);
    return false;
  }

  bool succeeded = false;
  KcFunctionVariant result;
  // Keeps the current row alive while it is off the stack; the matching Release follows the last
  // push.
  current->AddRef();
  bool popped = false;
  try {
    std::vector<KcRowContext*> rows;
    // A library with a step function chooses the rows by index, which a linked list cannot serve
    // quickly, so the rows are copied to a vector. This happens before the pop: if memory runs out
    // here, the stack is still untouched.
    if (step != nullptr && rowCount > 0) {
      rows.reserve(rowCount);
      for (POSITION position = series->GetHeadPosition(); position != nullptr;) {
        KcRowContext* row = series->GetNext(position);
        if (row == nullptr) break;
        rows.push_back(row);
      }
    }
    ctx->PopRowContext(false);
    popped = true;
    POSITION next = series->GetHeadPosition();
    // Stands for "before the first row". Without a step function the increment wraps it to 0; a
    // step function receives it as the previous position on its first call.
    uint32_t position = UINT32_MAX;
    ArgumentBlock block;
    for (;;) {
      KcRowContext* row = nullptr;
      if (step == nullptr) {
        if (++position >= rowCount || next == nullptr) break;
        row = series->GetNext(next);
      } else {
        // The step function may skip or reorder rows: for three rows it can give 2, then 0, then
        // stop. An index outside the vector ends the loop too.
        if (!step(accumulator, position, &position) || position >= rows.size()) break;
        row = rows[position];
      }
      ctx->PushRowContext(row, false);
      // The row is popped whether or not the arguments could be evaluated, so pushes and pops stay
      // paired. On failure EvaluateArgs has already emptied the block.
      const bool evaluated = EvaluateArgs(ctx, block.records);
      ctx->PopRowContext(false);
      if (evaluated) {
        const KOR_BOOL goOn =
            m_library->AggregateItem(accumulator, position, count > 0 ? block.records : nullptr, count);
        block.Clear();
        // Stopping early is no error: the result is still requested after the loop. The same holds
        // when AggregateBadItem declines to go on after a row whose arguments failed.
        if (!goOn) break;
      } else if (!m_library->AggregateBadItem(accumulator, position)) {
        break;
      }
    }
    ctx->PushRowContext(current, false);
    popped = false;
    if (m_library->AggregateGetResult(accumulator, &result, &error)) {
      succeeded = out == nullptr || KcFunctionVariant::ToFieldVariant(result, *out);
      // Kept only if the run was made at point number 0 and no argument reads the point number.
      // The result is converted a second time because the caller's variant may be null and belongs
      // to the caller.
      if (succeeded && ctx->GetPointNumber() == 0 && CanCacheAggregate()) {
        auto cached = std::make_unique<KcFieldVariant>();
        if (KcFunctionVariant::ToFieldVariant(result, *cached)) m_cachedResult = cached.release();
      }
    } else {
      CString text;
      if (m_library->AggregateGetErrorMessage(accumulator, error, text)) ReportFailure(ctx, text);
    }
  } catch (CMemoryException* e) {
    e->Delete();
    ctx->ReportOutOfMemory();
  }
  // Still set only if an exception cut the loop short; the current row then goes back on the stack
  // here.
  if (popped) ctx->PushRowContext(current, false);
  current->Release();
  // The result is emptied while the accumulator still exists, and the accumulator goes last. A
  // caught memory exception also leads through here.
  result.Clear();
  m_library->AggregateCleanup(accumulator);
  return succeeded;
}

bool KcAddInCore::CanCacheAggregate() const {
  KcTestForPointNoRef visitor;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = m_args->GetNext(position);
    if (node != nullptr && !node->Traverse(&visitor)) return false;
  }
  return true;
}

// Replaces the given text and does not append to it. A null argument is written as nothing but
// keeps its comma, so the positions of the others stay readable.
bool KcAddInCore::WriteExpr(CString& text) const {
  CString written;
  written.Format("%s.%s(", m_libName, m_functionName);
  bool first = true;
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = m_args->GetNext(position);
    if (!first) written += ", ";
    first = false;
    CString argument;
    if (node != nullptr) node->Write(argument);
    written += argument;
  }
  written += ")";
  text = written;
  return true;
}

bool KcAddInCore::ContainsLookupFunction() const {
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = m_args->GetNext(position);
    if (node != nullptr && node->ContainsLookupFunction()) return true;
  }
  return false;
}

// A call without arguments counts as constant.
bool KcAddInCore::IsConstant() const {
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = m_args->GetNext(position);
    if (node != nullptr && !node->IsConstant()) return false;
  }
  return true;
}

// Stops at the first argument whose walk returns false and hands that false on.
bool KcAddInCore::TraverseArgs(KcFunctionVisitor* visitor) const {
  for (POSITION position = m_args->GetHeadPosition(); position != nullptr;) {
    const KcFunction* node = m_args->GetNext(position);
    if (node != nullptr && !node->Traverse(visitor)) return false;
  }
  return true;
}

void KcAddInCore::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_functionName", m_functionName);
  m_args->StoreXML(archive);
}

void KcAddInCore::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Writing and reading must keep the same field order, since the archive holds no field names.
    // 0x0101 is the form that ends with the library version text.
    korvane::WriteArchiveWord(ar, 0x0101);
    if (m_libName == "basefuncsu") m_libName = "basefuncs";
    ar << m_libName << m_functionName;
    ar << static_cast<BYTE>(m_aggregate ? 1 : 0);
    ar << static_cast<DWORD>(m_functionId) << static_cast<DWORD>(m_argTypeCount);
    for (uint32_t i = 0; i < m_argTypeCount; ++i) ar << static_cast<int>(m_argTypes[i]);
    m_args->Serialize(ar);
    if (KcFunctionLibraryDLP* libraries = KcFunctionLibraryBridge::m_pfunctionLibraries) {
      // Takes the version from the library in the list if it is there; otherwise the text already
      // held is written again.
      if (const KcFunctionLibrary* library = libraries->GetLibrary(m_libName, false))
        m_libVersion = library->GetVersionText();
    }
    ar << m_libVersion;
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != 0x0100 && version != 0x0101) AfxThrowUserException();
  // Everything is read into locals first. An exception on the way leaves the members as they were.
  CString libName;
  korvane::ReadArchiveString(ar, libName);
  libName.MakeLower();
  if (libName == "basefuncs") libName = "basefuncsu";
  CString functionName;
  korvane::ReadArchiveString(ar, functionName);
  BYTE aggregate = 0;
  DWORD functionId = 0;
  DWORD typeCount = 0;
  ar >> aggregate >> functionId >> typeCount;
  // The count is checked before an array of that size is allocated. It is widened first because
  // the product could wrap in 32 bits: 0x40000000 times 4 would become 0.
  korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(typeCount) * 4);
  std::unique_ptr<KeFieldType[]> types(typeCount > 0 ? new KeFieldType[typeCount] : nullptr);
  for (DWORD i = 0; i < typeCount; ++i) {
    int type = 0;
    ar >> type;
    types[i] = static_cast<KeFieldType>(type);
  }
  auto args = std::make_unique<KcFunctionDLP>();
  try {
    args->Serialize(ar);
  } catch (...) {
    // The unique_ptr frees only the list object, so the arguments read so far are deleted before
    // the exception goes on.
    args->DeleteAll();
    throw;
  }
  // The records of one evaluation are a block of eight: a longer call could
  // not be evaluated without overrunning it.
  if (args->GetCount() > kMaxArguments) {
    args->DeleteAll();
    AfxThrowUserException();
  }
  CString libVersion;
  // The older form ends with the arguments, so its version text stays empty.
  if (version == 0x0101) {
    try {
      korvane::ReadArchiveString(ar, libVersion);
    } catch (...) {
      args->DeleteAll();
      throw;
    }
  }
  // From here on nothing more is read: the old types and argument trees are freed and the new ones
  // take their place.
  m_libName = libName;
  m_functionName = functionName;
  m_aggregate = aggregate != 0;
  m_functionId = functionId;
  delete[] m_argTypes;
  m_argTypes = types.release();
  m_argTypeCount = typeCount;
  m_args->DeleteAll();
  delete m_args;
  m_args = args.release();
  m_libVersion = libVersion;
}
