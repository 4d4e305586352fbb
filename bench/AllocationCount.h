#pragma once

// Heap allocations made through operator new since the start, so a benchmark can show a loop allocates nothing.
long allocationCount();
