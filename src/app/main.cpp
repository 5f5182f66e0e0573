#include <cstdio>
int main() { std::puts("ludo"); return 0; }
