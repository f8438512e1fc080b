# The WebAssembly build (emscripten): the same core, with zlib and libpng compiled here, and C++
# exceptions on, as the program ends its runs by throwing.
enable_language(C)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# C++ is optimised for size (-Oz), as the page is downloaded, but for the targets whose
# TRAJEK_FAST property is on: whole runs spend nearly all their time there, in the software float,
# which is compiled for speed, outside link-time optimisation (which would optimise it for size
# again), with its conversions inlined.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:$<IF:$<BOOL:$<TARGET_PROPERTY:TRAJEK_FAST>>,\
-O2;-fno-lto;-DTRAJEK_SOFT_EXT_INLINE_OPS,-Oz>>")
add_link_options(-Oz)
include(cmake/WebPng.cmake)
