#pragma once
// Whether this process has a shared library mapped (by soname), without opening it.
#include <dlfcn.h>

namespace testing_support {

inline bool LibraryMapped(const char* file) {
    void* h = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

}  // namespace testing_support
