#pragma once
// Property-table entries over public fields of the air-dispersion and antenna objects, whose
// plain fields the inspector reads and writes by name like their properties.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/IniPersist.h"

namespace factorprops {

// A text, real or Boolean property over a field of C, written as it is.
template <class C, class V>
TPropInfo FieldProperty(std::string name, V C::*field) {
  static_assert(std::is_same_v<V, std::string> || std::is_same_v<V, double> || std::is_same_v<V, bool>,
                "a text, a real or a Boolean");
  TPropInfo entry;
  entry.Name = std::move(name);
  if constexpr (std::is_same_v<V, std::string>)
    entry.Kind = TPropKind::String;
  else if constexpr (std::is_same_v<V, double>)
    entry.Kind = TPropKind::Real;
  else
    entry.Kind = TPropKind::Bool;
  entry.Get = [field](const Reflectable& obj) -> TPropValue {
    const V& value = static_cast<const C&>(obj).*field;
    if constexpr (std::is_same_v<V, bool>)
      return static_cast<std::int64_t>(value ? 1 : 0);
    else
      return value;
  };
  entry.Set = [field](Reflectable& obj, const TPropValue& value) {
    V& target = static_cast<C&>(obj).*field;
    if constexpr (std::is_same_v<V, bool>)
      target = std::get<std::int64_t>(value) != 0;
    else if constexpr (std::is_same_v<V, double>)
      target = std::get<double>(value);
    else
      target = std::get<std::string>(value);
  };
  return entry;
}

}  // namespace factorprops
