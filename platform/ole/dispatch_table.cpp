// The checks and conversions of a call through a dispatch table.
#include "platform/ole/dispatch_table.h"

#include <cstring>
#include <vector>

#include "platform/kernel/codepage.h"

namespace korvane::ole {

namespace {

// Carries out late-bound calls against a table of members. GetIDsOfNames turns a name into an id,
// and Invoke finds the entry for that id and kind of call, matches the caller's arguments to its
// parameters, converts them and runs the entry's function. The converted values live in an
// ArgumentList, which frees them on every way out. A DispatchError thrown by the member is turned
// into an EXCEPINFO for the caller.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const char* b) {
  const size_t length = std::strlen(b);
  if (a.size() != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Scratch room for a call's arguments: on the stack for the usual few,
// on the heap beyond.
template <class T, size_t kInline = 8>
class CallBuffer {
 public:
  explicit CallBuffer(size_t count) : m_count(count) {
    // Exactly 8 items still fit inline and 9 go to the heap; data() has to make the same
    // comparison. Inline items of a plain type such as long start without a value, so the user
    // must fill them.
    if (count > kInline) m_heap.resize(count);
  }
  T* data() { return m_count > kInline ? m_heap.data() : m_inline; }
  T& operator[](size_t i) { return data()[i]; }
  size_t size() const { return m_count; }

 private:
  size_t m_count;
  T m_inline[kInline];
  std::vector<T> m_heap;
};

// The converted arguments of one call, cleared when the call ends however
// it ends.
class ArgumentList {
 public:
  explicit ArgumentList(size_t count) : m_values(count) {
    // Every slot is made empty before anything can fail, since the destructor clears them all,
    // converted or not.
    for (size_t i = 0; i < count; ++i) VariantInit(&m_values[i]);
  }
  ~ArgumentList() {
    // Clearing a slot that holds a reference leaves the caller's variable alone; VariantClear
    // frees only what a variant owns.
    for (size_t i = 0; i < m_values.size(); ++i) VariantClear(&m_values[i]);
  }
  // A copy would hold the same strings and interfaces and free them a second time.
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;
  VARIANT* data() { return m_values.data(); }
  VARIANT& operator[](size_t i) { return m_values[i]; }

 private:
  CallBuffer<VARIANT> m_values;
};

// Converts one argument to its parameter's type.
HRESULT ConvertArgument(const VARIANT& given, VARTYPE type, LCID lcid, VARIANT& out) {
  if ((type & VT_BYREF) != 0) {
    // The member writes through the caller's own reference, which must be of
    // the parameter's type exactly (a VARIANT reference takes any reference).
    if (given.vt != type || given.byref == nullptr) return DISP_E_TYPEMISMATCH;
    out = given;  // a reference: the list owns nothing of it
    return S_OK;
  }
  // A variant parameter keeps whatever type was given, so the value is copied, not converted.
  if (type == VT_VARIANT) return VariantCopy(&out, &given);
  return VariantChangeTypeEx(&out, &given, lcid, 0, type);
}

}  // namespace

void FillExcepInfo(const DispatchError& error, EXCEPINFO* info) {
  if (info == nullptr) return;
  // Frees the texts already there, so the structure must arrive zeroed or holding strings that may
  // be freed.
  ClearExcepInfo(info);
  info->wCode = error.wCode;
  // Only one of the two codes is set: a nonzero wCode leaves scode at 0.
  info->scode = error.wCode != 0 ? 0 : error.scode;
  info->bstrSource = error.source.empty() ? nullptr : BstrFromUtf8(error.source);
  info->bstrDescription = error.description.empty() ? nullptr : BstrFromUtf8(error.description);
}

void ClearExcepInfo(EXCEPINFO* info) {
  if (info == nullptr) return;
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  std::memset(info, 0, sizeof(EXCEPINFO));
}

const DispatchMember* DispatchTable::Find(DISPID id, WORD wFlags) const {
  const bool put = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  for (const DispatchMember& member : *this) {
    if (member.id != id) continue;
    // A put by reference finds the ordinary put entry. Otherwise the flags may be combined: with
    // DISPATCH_METHOD and DISPATCH_PROPERTYGET both set, the first entry of either kind is taken.
    // The readable and writable sides of a property can share an id, which is why the search goes
    // on past an entry of the wrong kind.
    if (put ? member.kind == DISPATCH_PROPERTYPUT : (member.kind & wFlags) != 0 && member.kind != DISPATCH_PROPERTYPUT)
      return &member;
  }
  return nullptr;
}

DISPID DispatchTable::IdOfName(const std::string& name) const {
  for (const DispatchMember& member : *this)
    if (SameName(name, member.name)) return member.id;
  return DISPID_UNKNOWN;
}

HRESULT DispatchTable::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const {
  if (cNames == 0) return S_OK;
  if (rgszNames == nullptr || rgDispId == nullptr) return E_INVALIDARG;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < cNames; ++i) {
    // Argument names (after the first) are not known: every member takes
    // its arguments by position.
    rgDispId[i] = DISPID_UNKNOWN;
    if (i == 0 && rgszNames[0] != nullptr)
      rgDispId[0] = IdOfName(korvane::Utf16ToUtf8(std::u16string_view(rgszNames[0])));
    // The loop does not stop at an unknown name, so every slot of the output is written even when
    // the call fails.
    if (rgDispId[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchTable::Invoke(void* object, DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                              DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                              UINT* puArgErr) const {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (pDispParams == nullptr) return E_INVALIDARG;
  const UINT cArgs = pDispParams->cArgs;
  const UINT cNamed = pDispParams->cNamedArgs;
  if (cNamed > cArgs || (cArgs > 0 && pDispParams->rgvarg == nullptr) ||
      (cNamed > 0 && pDispParams->rgdispidNamedArgs == nullptr))
    return E_INVALIDARG;
  const DispatchMember* member = Find(dispIdMember, wFlags);
  if (member == nullptr) return DISP_E_MEMBERNOTFOUND;

  const size_t paramCount = std::strlen(member->params);
  const bool put = member->kind == DISPATCH_PROPERTYPUT;
  // A put needs room for its value. Refusing zero parameters here also keeps the paramCount - 1
  // below from wrapping around.
  if (put && paramCount == 0) return DISP_E_BADPARAMCOUNT;
  // Where each parameter's argument is in rgvarg, or -1 when not given.
  CallBuffer<long> source(paramCount);
  for (size_t i = 0; i < paramCount; ++i) source[i] = -1;
  for (UINT k = 0; k < cNamed; ++k) {
    const DISPID name = pDispParams->rgdispidNamedArgs[k];
    size_t slot;
    // The value of a put is the last parameter and is reached only by this name. With an index and
    // a value, the name 0 means the index, while 1 is refused.
    if (name == DISPID_PROPERTYPUT && put)
      slot = paramCount - 1;
    else if (name >= 0 && static_cast<size_t>(name) < paramCount - (put ? 1 : 0))
      slot = static_cast<size_t>(name);
    else {
      if (puArgErr != nullptr) *puArgErr = k;
      return DISP_E_PARAMNOTFOUND;
    }
    // The same parameter named twice is an error, reported at the second one.
    if (source[slot] >= 0) {
      if (puArgErr != nullptr) *puArgErr = k;
      return DISP_E_PARAMNOTFOUND;
    }
    source[slot] = static_cast<long>(k);
  }
  if (put && source[paramCount - 1] < 0) return DISP_E_PARAMNOTFOUND;
  const UINT positional = cArgs - cNamed;
  if (positional > paramCount - (put ? 1 : 0)) return DISP_E_BADPARAMCOUNT;
  for (UINT i = 0; i < positional; ++i) {
    if (source[i] >= 0) {
      if (puArgErr != nullptr) *puArgErr = cArgs - 1 - i;
      return DISP_E_PARAMNOTFOUND;
    }
    // Positional arguments lie in reverse after the named ones. With three arguments of which one
    // is named, the first positional is at index 2, the second at 1, and the named one at 0.
    source[i] = static_cast<long>(cArgs - 1 - i);
  }

  ArgumentList args(paramCount);
  for (size_t i = 0; i < paramCount; ++i) {
    const VARTYPE type = VarTypeOfParam(static_cast<BYTE>(member->params[i]));
    if (source[i] < 0) {
      // Only trailing variants may be left out; they say so with
      // DISP_E_PARAMNOTFOUND.
      if (type != VT_VARIANT || i < paramCount - member->optional) return DISP_E_BADPARAMCOUNT;
      args[i].vt = VT_ERROR;
      args[i].scode = DISP_E_PARAMNOTFOUND;
      // With four parameters and two optional, only the third and fourth can get here.
      continue;
    }
    const HRESULT hr = ConvertArgument(pDispParams->rgvarg[source[i]], type, lcid, args[i]);
    if (FAILED(hr)) {
      if (puArgErr != nullptr) *puArgErr = static_cast<UINT>(source[i]);
      // An overflow is passed on as it is; other failed conversions are all reported as a type
      // mismatch.
      return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
    }
  }

  // The member writes to a local variant, so the caller's result is not touched unless the call
  // succeeds.
  VARIANT result;
  VariantInit(&result);
  HRESULT hr;
  try {
    // Only a DispatchError is caught around this call. A failure code the member returns goes back
    // unchanged and leaves pExcepInfo alone.
    hr = member->call(object, args.data(), member->result, &result);
  } catch (const DispatchError& error) {
    VariantClear(&result);
    FillExcepInfo(error, pExcepInfo);
    return DISP_E_EXCEPTION;
  }
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  if (pVarResult != nullptr) {
    // The old value is freed before it is overwritten, so the caller must pass an initialised
    // variant. The contents then pass to the caller, which is why the local is not cleared on this
    // path.
    VariantClear(pVarResult);
    *pVarResult = result;
  } else {
    VariantClear(&result);
  }
  return hr;
}

}  // namespace korvane::ole
