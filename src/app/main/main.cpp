#include <cstdio>
int main() { std::puts("gildworks: start-up not wired yet"); return 0; }
