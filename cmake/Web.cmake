# The WebAssembly build (emscripten): the same core, with zlib and libpng compiled here, and C++
# exceptions on, as the program ends its runs by throwing. The web preset optimises for size
# (-Oz): the page is downloaded, and its drawings take milliseconds either way.
enable_language(C)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include(cmake/WebPng.cmake)
