#pragma once
// A small calculated field for the field-file tests.

#include <memory>
#include <string>

#include "core/DeloneTestSupport.h"

namespace fieldfiletest {

// A 20 x 20 m field of 10 m step with the two series "A" and "B" (B shown), every value its own.
inline std::unique_ptr<TDelone> SmallField(const std::string& name) {
  auto f = deltest::SquareField(20, 10);
  f->Name = name;
  EXPECT_TRUE(f->InitValuesArray({"A", "B"}, {0, 0}, 1));
  double v = 40.125;
  for (TNode* n : f->NodesList) {
    n->Values = {v, v / 7};
    v += 1.5;
  }
  return f;
}

}  // namespace fieldfiletest
