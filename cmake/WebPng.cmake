# zlib and libpng for the WebAssembly build, compiled from Debian's sources of the versions the
# native build links (emscripten ships neither), so that both write the same PNG bytes.
# Provides PNG::PNG, as find_package(PNG) does natively.
set(TRAJEK_WEB_SOURCES ${PROJECT_SOURCE_DIR}/build/web-sources CACHE PATH
    "Where scripts/web-sources.sh unpacks the zlib and libpng sources")
execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/web-sources.sh ${TRAJEK_WEB_SOURCES}
                RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "cannot fetch the zlib and libpng sources into ${TRAJEK_WEB_SOURCES}")
endif()

set(zlib_dir ${TRAJEK_WEB_SOURCES}/zlib)
add_library(web_zlib STATIC
    ${zlib_dir}/adler32.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c ${zlib_dir}/trees.c
    ${zlib_dir}/zutil.c ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c ${zlib_dir}/inffast.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_definitions(web_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)

set(png_dir ${TRAJEK_WEB_SOURCES}/libpng)
configure_file(${png_dir}/scripts/pnglibconf.h.prebuilt ${CMAKE_CURRENT_BINARY_DIR}/pnglibconf.h
               COPYONLY)
add_library(web_png STATIC
    ${png_dir}/png.c ${png_dir}/pngerror.c ${png_dir}/pngget.c ${png_dir}/pngmem.c
    ${png_dir}/pngset.c ${png_dir}/pngtrans.c ${png_dir}/pngwio.c ${png_dir}/pngwrite.c
    ${png_dir}/pngwtran.c ${png_dir}/pngwutil.c ${png_dir}/pngread.c ${png_dir}/pngrio.c
    ${png_dir}/pngrtran.c ${png_dir}/pngrutil.c ${png_dir}/pngpread.c)
target_include_directories(web_png SYSTEM PUBLIC ${png_dir} ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(web_png PUBLIC web_zlib)
add_library(PNG::PNG ALIAS web_png)
