#pragma once
// What a backend built as a module of the program (a shared object the program opens only when
// it runs on that screen) exports: one object, unmangled, under a name of its own. The program
// and its modules pass C++ objects to each other, so a module is used only by the program it was
// built with: the program carries each module's digest and loads no other file.

namespace screen {

// Open: the backend's opener, which returns nullptr and a one-line reason in why when its screen
// cannot be had.
template <class Open>
struct BackendModule {
    Open* open;
};

}  // namespace screen
