#pragma once
// What a backend built as a module of the program (a shared object the program opens only when
// it runs on that screen) exports: one object, unmangled, under a name of its own. The program
// and its modules pass C++ objects to each other, so they must be built from the same sources
// by the same compiler: the build id says which, and is compared before anything else of the
// module is used.

namespace screen {

// Open: the backend's opener, which returns nullptr and a one-line reason in why when its screen
// cannot be had.
template <class Open>
struct BackendModule {
    const char* build_id;  // first, so that any module can be asked for it
    Open* open;
};

}  // namespace screen
