// Where a field of a board file lies: its 1-based first byte and its width.
#pragma once

namespace tndm {

struct FieldPlace {
  long position;
  long width;
};

}  // namespace tndm
