#pragma once

// Counts the allocations made through operator new while counting is on.
// Its source replaces the program's allocation functions.
class HeapCounter {
public:
    static void Start();
    // Allocations since Start().
    static long Stop();
};
