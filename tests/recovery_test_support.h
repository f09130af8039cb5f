#pragma once

#include <initializer_list>

#include "shared/recovery_block.h"

// A recovery block from its values C[0], C[1], ... (the rest 0), for the
// recovery tests.
namespace lr::test {

inline RecoveryBlock recoveryBlockOf(std::initializer_list<float> values) {
  RecoveryBlock block;
  int c = 0;
  for (const float v : values) block.setValue(c++, v);
  return block;
}

}  // namespace lr::test
