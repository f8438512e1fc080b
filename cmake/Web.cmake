# The WebAssembly build (emscripten): the same core, with zlib and libpng compiled here, and C++
# exceptions on, as the program ends its runs by throwing.
enable_language(C)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# C++ is optimised for size (-Oz), as the page is downloaded, but for the targets whose
# TRAJEK_FAST property is on (src/CMakeLists.txt): whole runs spend nearly all their time there, in the software float's
# operations (src/arith) and the code that calls them, which are compiled for speed, outside
# link-time optimisation (which would optimise them for size again). The periodic orbits are among
# them: they compile the integrator's trial step too, and the linker keeps one copy of it. There the
# rounding of the software float to a double is inlined too (src/arith/soft_ext.hpp).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:$<IF:$<BOOL:$<TARGET_PROPERTY:TRAJEK_FAST>>,\
-O2;-fno-lto;-DTRAJEK_SOFT_EXT_INLINE_STORE,-Oz>>")
add_link_options(-Oz)
include(cmake/WebPng.cmake)
