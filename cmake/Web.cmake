# The WebAssembly build (emscripten): the same core, with zlib and libpng compiled here, and C++
# exceptions on, as the program ends its runs by throwing.
enable_language(C)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include(cmake/WebPng.cmake)
