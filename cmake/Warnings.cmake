# Warnings as errors on our own targets only, never on third-party code.
function(trajek_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
