# The hardening of Debian's own builds (dpkg-buildflags with hardening=+all): checked buffer
# calls, stack protector, read-only relocations bound at start. None of them touches
# floating point. _FORTIFY_SOURCE needs the optimiser, and the sanitizers do its work better.
add_compile_options(-fstack-protector-strong)
if(NOT TRAJEK_SANITIZE)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now -Wl,--as-needed)
