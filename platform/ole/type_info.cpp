// The type library and type information objects over a library's description.
#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "platform/kernel/codepage.h"
#include "platform/kernel/crt.h"
#include "platform/ole/type_library.h"

namespace korvane::ole {

namespace {

// Names compare in any letter case (ASCII letters).
bool SameNameIgnoringCase(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

// Callers may pass null for a text they do not want. An empty text is returned as a null BSTR,
// which Automation treats as an empty string.
void SetText(BSTR* out, const std::string& text) {
  if (out != nullptr) *out = text.empty() ? nullptr : BstrFromUtf8(text);
}

// The two classes refer to each other, so TypeInfoObject's members that use the library are
// defined after both.
class TypeLibraryObject;

// One type of a library. Its references are the library's: the library
// lives while any of its types is held.
class TypeInfoObject final : public ITypeInfo {
 public:
  // Keeps the library pointer without counting a reference: the library owns this object, and a
  // counted one would keep both alive for good.
  TypeInfoObject(TypeLibraryObject* library, UINT index) : m_library(library), m_index(index) {}

  // Answers for IUnknown and ITypeInfo. A success adds a reference that the caller must release; a
  // refusal sets the output to null.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITypeInfo)) {
      AddRef();
      *ppv = static_cast<ITypeInfo*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) override;
  HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
  HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override;
  HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
  HRESULT GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
  HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
  HRESULT Invoke(void* pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                 EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
  HRESULT GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                           BSTR* pBstrHelpFile) override;
  HRESULT GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override;
  HRESULT GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override;
  // Must be given what GetTypeAttr returned, as it pairs with the new there; null does no harm.
  void ReleaseTypeAttr(TYPEATTR* pTypeAttr) override { delete pTypeAttr; }
  // Frees the parameter array before the descriptor that points to it. The null test is needed
  // because the descriptor is read first; a function without parameters has a null array, which
  // delete[] accepts.
  void ReleaseFuncDesc(FUNCDESC* pFuncDesc) override {
    if (pFuncDesc == nullptr) return;
    delete[] pFuncDesc->lprgelemdescParam;
    delete pFuncDesc;
  }

 private:
  const TypeDescription& Type() const;
  const TypeFunction* FindFunction(MEMBERID memid) const;
  // The offset of an interface's first own slot in its table.
  size_t FirstSlot() const;

  // Not owned; it outlives this object, which the library's destructor destroys.
  TypeLibraryObject* m_library;
  // Position in both the description's types and the library's m_infos.
  UINT m_index;
};

// Owns the description and one information object per type. A single count covers them all, so
// holding a type or holding the library keeps the same memory alive.
class TypeLibraryObject final : public ITypeLib {
 public:
  // Builds every information object up front, in the order of the types, so that one index serves
  // both lists. The count starts at 1 for the creator.
  explicit TypeLibraryObject(TypeLibraryDescription description) : m_description(std::move(description)) {
    for (UINT i = 0; i < m_description.types.size(); ++i)
      m_infos.push_back(std::make_unique<TypeInfoObject>(this, i));
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITypeLib)) {
      AddRef();
      *ppv = static_cast<ITypeLib*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // Kept in a local, because m_refs no longer exists after delete this.
    const ULONG count = --m_refs;
    if (count == 0) delete this;
    return count;
  }

  UINT GetTypeInfoCount() override { return static_cast<UINT>(m_infos.size()); }
  HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override {
    if (ppTInfo == nullptr) return E_INVALIDARG;
    *ppTInfo = nullptr;
    // The output is already null here, so a caller that ignores the error does not hold a stale
    // pointer.
    if (index >= m_infos.size()) return TYPE_E_ELEMENTNOTFOUND;
    *ppTInfo = m_infos[index].get();
    // Counts on the library directly, which is where the type's own AddRef would end up.
    AddRef();
    return S_OK;
  }
  HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) override {
    if (pTKind == nullptr) return E_INVALIDARG;
    if (index >= m_infos.size()) return TYPE_E_ELEMENTNOTFOUND;
    *pTKind = m_description.types[index].kind;
    return S_OK;
  }
  // The first type with the guid wins. GetTypeInfo adds the reference, so none is added here.
  HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) override {
    if (ppTInfo == nullptr) return E_INVALIDARG;
    *ppTInfo = nullptr;
    for (UINT i = 0; i < m_description.types.size(); ++i)
      if (IsEqualGUID(m_description.types[i].guid, guid)) return GetTypeInfo(i, ppTInfo);
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) override {
    if (ppTLibAttr == nullptr) return E_INVALIDARG;
    // The caller owns the record and hands it back through ReleaseTLibAttr.
    auto* attr = new TLIBATTR{};
    attr->guid = m_description.guid;
    attr->lcid = m_description.lcid;
    attr->syskind = SYS_WIN64;
    attr->wMajorVerNum = m_description.major;
    attr->wMinorVerNum = m_description.minor;
    attr->wLibFlags = m_description.flags;
    *ppTLibAttr = attr;
    return S_OK;
  }
  // A negative index asks about the library itself, any other about that type. The index is
  // checked before an output is written, so a failure leaves them untouched.
  HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                           BSTR* pBstrHelpFile) override {
    const std::string* name = &m_description.name;
    const std::string* doc = &m_description.doc;
    if (index >= 0) {
      if (static_cast<size_t>(index) >= m_description.types.size()) return TYPE_E_ELEMENTNOTFOUND;
      name = &m_description.types[static_cast<size_t>(index)].name;
      doc = &m_description.types[static_cast<size_t>(index)].doc;
    }
    SetText(pBstrName, *name);
    SetText(pBstrDocString, *doc);
    if (pdwHelpContext != nullptr) *pdwHelpContext = 0;
    if (pBstrHelpFile != nullptr) *pBstrHelpFile = nullptr;
    return S_OK;
  }
  void ReleaseTLibAttr(TLIBATTR* pTLibAttr) override { delete pTLibAttr; }

  const TypeLibraryDescription& Description() const { return m_description; }
  // Neither checks the index nor adds a reference; the caller has to account for both.
  TypeInfoObject* Info(UINT index) { return m_infos[index].get(); }

 private:
  // Private, so the object cannot live on the stack or be deleted from outside; it goes when
  // Release reaches zero.
  ~TypeLibraryObject() = default;

  std::atomic<ULONG> m_refs{1};
  // Not changed after construction, so references and pointers into it, such as those from Type
  // and FindFunction, hold as long as the library does.
  TypeLibraryDescription m_description;
  std::vector<std::unique_ptr<TypeInfoObject>> m_infos;
};

ULONG TypeInfoObject::AddRef() { return m_library->AddRef(); }
ULONG TypeInfoObject::Release() { return m_library->Release(); }

const TypeDescription& TypeInfoObject::Type() const { return m_library->Description().types[m_index]; }

size_t TypeInfoObject::FirstSlot() const {
  // IUnknown's three slots, then each base's functions.
  const auto& types = m_library->Description().types;
  // Follows the first implemented entry of each type as its base. An interface over one base with
  // four functions starts at slot 3 + 4 = 7, byte 56 with 8-byte pointers.
  size_t slots = 3;
  const TypeDescription* base = &Type();
  // No chain without a loop has more steps than there are types, so the limit ends the walk even
  // if the bases form a circle.
  for (size_t steps = 0; !base->implemented.empty() && steps < types.size(); ++steps) {
    // Indexes without a check, relying on CreateTypeLibrary having refused entries outside the
    // list.
    base = &types[base->implemented[0].typeIndex];
    slots += base->functions.size();
  }
  return slots * sizeof(void*);
}

// Returns the first function with the id, or null. A property's get and put may share an id, and
// then the one listed first answers.
const TypeFunction* TypeInfoObject::FindFunction(MEMBERID memid) const {
  for (const TypeFunction& function : Type().functions)
    if (function.id == memid) return &function;
  return nullptr;
}

HRESULT TypeInfoObject::GetTypeAttr(TYPEATTR** ppTypeAttr) {
  if (ppTypeAttr == nullptr) return E_INVALIDARG;
  const TypeDescription& type = Type();
  // The braces zero the fields not set below. The caller returns the record through
  // ReleaseTypeAttr.
  auto* attr = new TYPEATTR{};
  attr->guid = type.guid;
  attr->lcid = m_library->Description().lcid;
  attr->memidConstructor = MEMBERID_NIL;
  attr->memidDestructor = MEMBERID_NIL;
  attr->typekind = type.kind;
  attr->cFuncs = static_cast<WORD>(type.functions.size());
  attr->cImplTypes = static_cast<WORD>(type.implemented.size());
  attr->cVars = static_cast<WORD>(type.variables.size());
  attr->cbSizeInstance = type.size;
  // A dispatch type reports the seven slots of IDispatch, three of them IUnknown's, whatever
  // members it lists. An interface reports inherited plus own slots: two functions directly over
  // IUnknown give 24 + 16 = 40 bytes with 8-byte pointers.
  attr->cbSizeVft = type.kind == TKIND_DISPATCH    ? static_cast<WORD>(7 * sizeof(void*))
                    : type.kind == TKIND_INTERFACE ? static_cast<WORD>(FirstSlot() + type.functions.size() * sizeof(void*))
                                                   : 0;
  attr->cbAlignment = sizeof(void*);
  attr->wTypeFlags = type.flags;
  attr->wMajorVerNum = type.major;
  attr->wMinorVerNum = type.minor;
  *ppTypeAttr = attr;
  return S_OK;
}

// Builds a fresh descriptor on each call. It and its parameter array belong to the caller until
// ReleaseFuncDesc.
HRESULT TypeInfoObject::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) {
  if (ppFuncDesc == nullptr) return E_INVALIDARG;
  *ppFuncDesc = nullptr;
  const TypeDescription& type = Type();
  if (index >= type.functions.size()) return TYPE_E_ELEMENTNOTFOUND;
  const TypeFunction& function = type.functions[index];
  auto* desc = new FUNCDESC{};
  desc->memid = function.id;
  desc->funckind = type.kind == TKIND_INTERFACE ? FUNC_PUREVIRTUAL : FUNC_DISPATCH;
  // Only interface members have a table offset: with a first slot at byte 56, index 2 lies at 56 +
  // 16 = 72. Dispatch members are reached by id and keep 0.
  if (type.kind == TKIND_INTERFACE) desc->oVft = static_cast<SHORT>(FirstSlot() + index * sizeof(void*));
  desc->invkind = static_cast<INVOKEKIND>(function.invokeKind);
  desc->callconv = CC_STDCALL;
  desc->cParams = static_cast<SHORT>(function.params.size());
  desc->cParamsOpt = static_cast<SHORT>(function.optional);
  // A description marks "no result" with VT_EMPTY, which type information expresses as VT_VOID.
  desc->elemdescFunc.tdesc.vt = function.result == VT_EMPTY ? static_cast<VARTYPE>(VT_VOID) : function.result;
  if (!function.params.empty()) {
    desc->lprgelemdescParam = new ELEMDESC[function.params.size()]{};
    for (size_t i = 0; i < function.params.size(); ++i) {
      ELEMDESC& param = desc->lprgelemdescParam[i];
      param.tdesc.vt = function.params[i].vt;
      // A by-reference parameter can carry a value back, so it is marked as both input and output.
      param.paramdesc.wParamFlags = (function.params[i].vt & VT_BYREF) != 0 ? PARAMFLAG_FIN | PARAMFLAG_FOUT
                                                                           : PARAMFLAG_FIN;
      // Optional parameters are the last ones. With three parameters and one optional, i = 2 gives
      // 2 + 1 >= 3 and is marked, while i = 1 is not. Adding on the left avoids an unsigned
      // subtraction.
      if (i + function.optional >= function.params.size()) param.paramdesc.wParamFlags |= PARAMFLAG_FOPT;
    }
  }
  *ppFuncDesc = desc;
  return S_OK;
}

// Writes the member's name and then its parameters' names, up to cMaxNames. The caller frees the
// strings, and pcNames says how many there are.
HRESULT TypeInfoObject::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) {
  if (rgBstrNames == nullptr || pcNames == nullptr) return E_INVALIDARG;
  *pcNames = 0;
  const TypeFunction* function = FindFunction(memid);
  if (function == nullptr) return TYPE_E_ELEMENTNOTFOUND;
  if (cMaxNames == 0) return S_OK;
  rgBstrNames[(*pcNames)++] = BstrFromUtf8(function->name);
  for (const TypeParameter& param : function->params) {
    // Stops at the first unnamed parameter: names are matched to parameters by position, and
    // skipping one would shift those after it.
    if (*pcNames == cMaxNames || param.name.empty()) break;
    rgBstrNames[(*pcNames)++] = BstrFromUtf8(param.name);
  }
  return S_OK;
}

// The handle is simply the base's index in the library, which GetRefTypeInfo passes to
// GetTypeInfo.
HRESULT TypeInfoObject::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) {
  if (pRefType == nullptr) return E_INVALIDARG;
  const TypeDescription& type = Type();
  if (index >= type.implemented.size()) return TYPE_E_ELEMENTNOTFOUND;
  *pRefType = type.implemented[index].typeIndex;
  return S_OK;
}

HRESULT TypeInfoObject::GetImplTypeFlags(UINT index, INT* pImplTypeFlags) {
  if (pImplTypeFlags == nullptr) return E_INVALIDARG;
  const TypeDescription& type = Type();
  if (index >= type.implemented.size()) return TYPE_E_ELEMENTNOTFOUND;
  *pImplTypeFlags = type.implemented[index].flags;
  return S_OK;
}

HRESULT TypeInfoObject::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) {
  if (cNames == 0) return S_OK;
  if (rgszNames == nullptr || pMemId == nullptr || rgszNames[0] == nullptr) return E_INVALIDARG;
  // Every id is marked unknown first, so an early return or an unmatched name leaves no stale
  // value behind.
  for (UINT i = 0; i < cNames; ++i) pMemId[i] = DISPID_UNKNOWN;
  const std::string name = Utf16ToUtf8(std::u16string_view(rgszNames[0]));
  const TypeFunction* found = nullptr;
  for (const TypeFunction& function : Type().functions) {
    if (SameNameIgnoringCase(function.name, name)) {
      found = &function;
      break;
    }
  }
  // Without the member its parameters have no meaning, so the remaining names are not looked at.
  if (found == nullptr) return DISP_E_UNKNOWNNAME;
  pMemId[0] = found->id;
  // The names after the first are the member's parameters, by position.
  HRESULT hr = S_OK;
  for (UINT i = 1; i < cNames; ++i) {
    if (rgszNames[i] == nullptr) return E_INVALIDARG;
    const std::string param = Utf16ToUtf8(std::u16string_view(rgszNames[i]));
    // The id of a parameter is its zero-based place in the list. Unnamed parameters are passed
    // over, so they cannot match an empty name.
    for (size_t p = 0; p < found->params.size(); ++p)
      if (!found->params[p].name.empty() && SameNameIgnoringCase(found->params[p].name, param))
        pMemId[i] = static_cast<MEMBERID>(p);
    // One unknown parameter does not end the search: the others still get their ids, and the call
    // as a whole reports the failure.
    if (pMemId[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT TypeInfoObject::Invoke(void* pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                               VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  // pvInstance must be an IDispatch pointer converted to void*. The cast back adjusts nothing, so
  // a pointer to another base of the object would call through the wrong table.
  if (pvInstance == nullptr) return E_INVALIDARG;
  // Members of plain interfaces are described but cannot be called from here; the object's own
  // Invoke does the work for dispatch types.
  if (Type().kind != TKIND_DISPATCH) return TYPE_E_ELEMENTNOTFOUND;
  return static_cast<IDispatch*>(pvInstance)->Invoke(memid, IID_NULL, 0, wFlags, pDispParams, pVarResult,
                                                     pExcepInfo, puArgErr);
}

HRESULT TypeInfoObject::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                         DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
  const TypeDescription& type = Type();
  const std::string* name = &type.name;
  const std::string* doc = &type.doc;
  // MEMBERID_NIL asks about the type itself. Any other id must belong to one of its functions, and
  // is looked up before an output is written.
  if (memid != MEMBERID_NIL) {
    const TypeFunction* function = FindFunction(memid);
    if (function == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    name = &function->name;
    doc = &function->doc;
  }
  SetText(pBstrName, *name);
  SetText(pBstrDocString, *doc);
  if (pdwHelpContext != nullptr) *pdwHelpContext = 0;
  if (pBstrHelpFile != nullptr) *pBstrHelpFile = nullptr;
  return S_OK;
}

HRESULT TypeInfoObject::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) {
  return m_library->GetTypeInfo(hRefType, ppTInfo);
}

HRESULT TypeInfoObject::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) {
  if (ppTLib == nullptr) return E_INVALIDARG;
  // The caller receives a counted reference to the library, and on request this type's index in
  // it.
  m_library->AddRef();
  *ppTLib = m_library;
  if (pIndex != nullptr) *pIndex = m_index;
  return S_OK;
}

}  // namespace

// Turns a dispatch table into function descriptions, one per entry and in table order. Parameters
// get a type but no name, so GetNames on such a function returns just the member's name.
std::vector<TypeFunction> DescribeDispatchTable(const DispatchTable& table) {
  std::vector<TypeFunction> functions;
  for (const DispatchMember& member : table) {
    TypeFunction function;
    function.id = member.id;
    function.name = member.name;
    function.invokeKind = member.kind == DISPATCH_PROPERTYGET   ? INVOKE_PROPERTYGET
                          : member.kind == DISPATCH_PROPERTYPUT ? INVOKE_PROPERTYPUT
                                                                : INVOKE_FUNC;
    function.result = member.result;
    // Each character of the string encodes one parameter's type, so its length is the parameter
    // count. Null and empty both mean no parameters.
    for (const char* p = member.params; p != nullptr && *p != 0; ++p) {
      TypeParameter param;
      param.vt = VarTypeOfParam(static_cast<BYTE>(*p));
      function.params.push_back(param);
    }
    function.optional = member.optional;
    functions.push_back(std::move(function));
  }
  return functions;
}

HRESULT CreateTypeLibrary(const TypeLibraryDescription& library, ITypeLib** ppTLib) {
  if (ppTLib == nullptr) return E_INVALIDARG;
  // Checked once here because FirstSlot later indexes by these values without a test. The library
  // is built from a copy, so the caller's description may change afterwards.
  for (const TypeDescription& type : library.types)
    for (const ImplementedType& implemented : type.implemented)
      if (implemented.typeIndex >= library.types.size()) return TYPE_E_ELEMENTNOTFOUND;
  *ppTLib = new TypeLibraryObject(library);
  return S_OK;
}

// Wraps a single dispatch type in a library of its own, since type information here cannot exist
// without one.
HRESULT CreateDispatchTypeInfo(REFIID iid, const std::string& name, std::vector<TypeFunction> functions,
                               ITypeInfo** ppTInfo) {
  if (ppTInfo == nullptr) return E_INVALIDARG;
  TypeLibraryDescription library;
  TypeDescription type;
  type.kind = TKIND_DISPATCH;
  type.guid = iid;
  type.name = name;
  type.flags = TYPEFLAG_FDISPATCHABLE;
  type.functions = std::move(functions);
  library.types.push_back(std::move(type));
  // Starts with a count of 1, and Info adds none. The caller's one Release on the type therefore
  // brings the library to zero and frees everything; an extra AddRef here would leak it.
  auto* object = new TypeLibraryObject(std::move(library));
  // The caller's reference moves from the library to its one type.
  *ppTInfo = object->Info(0);
  return S_OK;
}

HRESULT CreateDispatchTypeInfo(REFIID iid, const std::string& name, const DispatchTable& table,
                               ITypeInfo** ppTInfo) {
  // The table is translated during the call and not kept, so it need not outlive the type
  // information.
  return CreateDispatchTypeInfo(iid, name, DescribeDispatchTable(table), ppTInfo);
}

}  // namespace korvane::ole
