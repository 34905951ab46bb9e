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

// A text, real, 32-bit integer (colours among them) or Boolean property over a field of C,
// written as it is.
template <class C, class V>
TPropInfo FieldProperty(std::string name, V C::*field) {
  static_assert(std::is_same_v<V, std::string> || std::is_same_v<V, double> || std::is_same_v<V, bool> ||
                    std::is_same_v<V, std::int32_t>,
                "a text, a real, an integer or a Boolean");
  TPropInfo entry;
  entry.Name = std::move(name);
  if constexpr (std::is_same_v<V, std::string>)
    entry.Kind = TPropKind::String;
  else if constexpr (std::is_same_v<V, double>)
    entry.Kind = TPropKind::Real;
  else if constexpr (std::is_same_v<V, std::int32_t>)
    entry.Kind = TPropKind::Int32;
  else
    entry.Kind = TPropKind::Bool;
  entry.Get = [field](const Reflectable& obj) -> TPropValue {
    const V& value = static_cast<const C&>(obj).*field;
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::int32_t>)
      return static_cast<std::int64_t>(value);
    else
      return value;
  };
  entry.Set = [field](Reflectable& obj, const TPropValue& value) {
    V& target = static_cast<C&>(obj).*field;
    if constexpr (std::is_same_v<V, bool>)
      target = std::get<std::int64_t>(value) != 0;
    else if constexpr (std::is_same_v<V, std::int32_t>)
      target = static_cast<std::int32_t>(std::get<std::int64_t>(value));
    else if constexpr (std::is_same_v<V, double>)
      target = std::get<double>(value);
    else
      target = std::get<std::string>(value);
  };
  return entry;
}

}  // namespace factorprops
