// Calling components the way code written against typed wrappers does: a
// failed call becomes an exception that carries the call's result code and
// the interface it failed on (ComError), and an interface pointer held by a
// smart pointer (ComPtr) raises E_POINTER when it is used while empty.
//
// ComCheck(hr, iid) is what a wrapper of one interface operation does after
// the raw call: nothing for success, a ComError for a failure. ComPtr counts
// its reference like any owner: it releases what it holds when it goes, and
// a pointer handed to it from an out parameter (Attach, the & of an empty
// pointer) is taken over without a new reference.
#pragma once

#include <exception>
#include <utility>

#include "platform/ole/com_base.h"

namespace korvane::ole {

class ComError : public std::exception {
 public:
  ComError(HRESULT hr, const IID& iid) : m_hr(hr), m_iid(iid) {}

  HRESULT Error() const { return m_hr; }
  const IID& GUID() const { return m_iid; }
  // "Component error 0x80004005" with the result code in hexadecimal.
  const char* what() const noexcept override;

 private:
  HRESULT m_hr;
  IID m_iid;
  mutable char m_text[40] = {};
};

// Raises the failure of a call on the interface; success returns.
inline void ComCheck(HRESULT hr, const IID& iid) {
  if (FAILED(hr)) throw ComError(hr, iid);
}

template <class Interface>
class ComPtr {
 public:
  ComPtr() = default;
  // Adds a reference to the interface given.
  ComPtr(Interface* p) : m_p(p) {  // NOLINT: a pointer converts as a raw one would
    if (m_p != nullptr) m_p->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
  ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(m_p, other.m_p);
    return *this;
  }
  ~ComPtr() { Release(); }

  // Takes the reference over (an out parameter's result).
  void Attach(Interface* p) {
    Release();
    m_p = p;
  }
  // Gives the reference up to the caller.
  Interface* Detach() { return std::exchange(m_p, nullptr); }
  void Release() {
    if (m_p != nullptr) std::exchange(m_p, nullptr)->Release();
  }

  // The interface of another pointer's object: E_POINTER for an empty
  // source, else its QueryInterface's answer (this pointer empty on
  // failure).
  HRESULT QueryFrom(IUnknown* source, const IID& iid) {
    Release();
    if (source == nullptr) return E_POINTER;
    return source->QueryInterface(iid, reinterpret_cast<void**>(&m_p));
  }

  // The place for an out parameter; whatever was held is released.
  Interface** operator&() {
    Release();
    return &m_p;
  }
  // E_POINTER as a ComError of the interface id given when empty.
  Interface* Checked(const IID& iid) const {
    if (m_p == nullptr) throw ComError(E_POINTER, iid);
    return m_p;
  }
  // An interface that names its id (a static kIid) raises with it.
  Interface* operator->() const {
    if constexpr (requires { Interface::kIid; })
      return Checked(Interface::kIid);
    else
      return Checked(IID_IUnknown);
  }
  Interface* Get() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  Interface* m_p = nullptr;
};

}  // namespace korvane::ole
