#pragma once
// How the world owns an object whose class the factors declare (the air-dispersion, EMI and
// insolation managers, the sun-path diagram): as the world object it is, freed and walked without
// the model knowing its class, and reached by its own class where that class is known. The factors
// hand the object over where they make it (`world.ONDManager = std::make_unique<TONDManager>()`).

#include <cstddef>
#include <memory>
#include <utility>

#include "core/WorldBasis.h"

template <class T>
class TFactorObjectHolder {
 public:
  TFactorObjectHolder() = default;
  TFactorObjectHolder(const TFactorObjectHolder&) = delete;
  TFactorObjectHolder& operator=(const TFactorObjectHolder&) = delete;

  // Takes over a newly made object, freeing the one held before.
  template <class Made>
  TFactorObjectHolder& operator=(std::unique_ptr<Made>&& made) {
    T* typed = made.get();
    object_ = std::move(made);
    typed_ = typed;
    return *this;
  }

  T* get() const { return typed_; }
  T* operator->() const { return typed_; }
  T& operator*() const { return *typed_; }
  explicit operator bool() const { return typed_ != nullptr; }
  friend bool operator==(const TFactorObjectHolder& holder, std::nullptr_t) {
    return holder.typed_ == nullptr;
  }

  // The held object as a world object (none when nothing is held).
  TWorldBasis* Object() const { return object_.get(); }
  void reset() {
    typed_ = nullptr;
    object_.reset();
  }

 private:
  std::unique_ptr<TWorldBasis> object_;
  T* typed_ = nullptr;
};
