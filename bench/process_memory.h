// The process's resident memory, for benchmarks: the helper the tests measure with.
#pragma once

#include "tests/support/process_memory.h"

namespace benchmemory = processmemory;
