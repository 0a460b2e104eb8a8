#include "platform/ole/moniker.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ole/com_object.h"

namespace {

// The bind context: the objects bound while an operation runs.
class BindContext final : public korvane::ole::SingleInterfaceObject<IBindCtx, IID_IBindCtx> {
 public:
  ~BindContext() override { ReleaseBoundObjects(); }

  HRESULT RegisterObjectBound(IUnknown* punk) override {
    if (punk == nullptr) return E_INVALIDARG;
    punk->AddRef();
    const std::lock_guard<std::mutex> lock(m_lock);
    m_bound.push_back(punk);
    return S_OK;
  }
  HRESULT RevokeObjectBound(IUnknown* punk) override {
    IUnknown* found = nullptr;
    {
      const std::lock_guard<std::mutex> lock(m_lock);
      const auto at = std::find(m_bound.begin(), m_bound.end(), punk);
      if (at == m_bound.end()) return MK_E_NOTBOUND;
      found = *at;
      m_bound.erase(at);
    }
    found->Release();
    return S_OK;
  }
  HRESULT ReleaseBoundObjects() override {
    std::vector<IUnknown*> bound;
    {
      const std::lock_guard<std::mutex> lock(m_lock);
      bound.swap(m_bound);
    }
    // Let go outside the lock: a release may end an object that binds again.
    for (IUnknown* object : bound) object->Release();
    return S_OK;
  }

 private:
  std::mutex m_lock;
  std::vector<IUnknown*> m_bound;
};

enum class MonikerKind { file, url };

// A file or URL moniker: a kind and a name.
class NameMoniker final : public korvane::ole::SingleInterfaceObject<IMoniker, IID_IMoniker> {
 public:
  NameMoniker(MonikerKind kind, std::u16string name) : m_kind(kind), m_name(std::move(name)) {}

  HRESULT GetDisplayName(IBindCtx*, IMoniker* pmkToLeft, LPOLESTR* ppszDisplayName) override {
    if (ppszDisplayName == nullptr) return E_POINTER;
    *ppszDisplayName = nullptr;
    if (pmkToLeft != nullptr) return E_INVALIDARG;
    const size_t bytes = (m_name.size() + 1) * sizeof(OLECHAR);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (copy == nullptr) return E_OUTOFMEMORY;
    std::memcpy(copy, m_name.c_str(), bytes);
    *ppszDisplayName = copy;
    return S_OK;
  }
  HRESULT IsEqual(IMoniker* pmkOtherMoniker) override {
    const auto* other = dynamic_cast<NameMoniker*>(pmkOtherMoniker);
    return other != nullptr && other->m_kind == m_kind && other->m_name == m_name ? S_OK : S_FALSE;
  }

 private:
  MonikerKind m_kind;
  std::u16string m_name;
};

// Whether the text begins with a scheme and its colon: a letter, then
// letters, digits, "+", "-" or ".".
bool HasScheme(std::u16string_view text) {
  const size_t colon = text.find(u':');
  if (colon == std::u16string_view::npos || colon == 0) return false;
  auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  if (!isLetter(text[0])) return false;
  return std::all_of(text.begin() + 1, text.begin() + static_cast<ptrdiff_t>(colon), [&](char16_t c) {
    return isLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
  });
}

}  // namespace

HRESULT CreateBindCtx(DWORD dwReserved, IBindCtx** ppbc) {
  if (ppbc == nullptr) return E_POINTER;
  *ppbc = nullptr;
  if (dwReserved != 0) return E_INVALIDARG;
  *ppbc = new BindContext;
  return S_OK;
}

HRESULT CreateFileMoniker(LPCOLESTR lpszPathName, IMoniker** ppmk) {
  if (ppmk == nullptr) return E_POINTER;
  *ppmk = nullptr;
  if (lpszPathName == nullptr || *lpszPathName == 0) return E_INVALIDARG;
  *ppmk = new NameMoniker(MonikerKind::file, lpszPathName);
  return S_OK;
}

HRESULT CreateURLMonikerEx(IMoniker* pMkCtx, LPCOLESTR szURL, IMoniker** ppmk, DWORD) {
  if (ppmk == nullptr) return E_POINTER;
  *ppmk = nullptr;
  if (szURL == nullptr || pMkCtx != nullptr) return E_INVALIDARG;
  if (!HasScheme(szURL)) return MK_E_SYNTAX;
  *ppmk = new NameMoniker(MonikerKind::url, szURL);
  return S_OK;
}
