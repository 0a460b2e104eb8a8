// The class factory of a test server: the server library's static factory
// for a class that takes no outer unknown.
#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include "platform/ole/static_class_factory.h"

namespace korvane::test {

class StaticClassFactory final : public korvane::ole::StaticClassFactory {
 public:
  using Create = std::function<HRESULT(REFIID, void**)>;

  StaticClassFactory(std::atomic<long>& locks, Create create)
      : korvane::ole::StaticClassFactory(locks, [create = std::move(create)](IUnknown* outer, REFIID riid,
                                                                            void** ppv) {
          return outer != nullptr ? CLASS_E_NOAGGREGATION : create(riid, ppv);
        }) {}
};

}  // namespace korvane::test
