# cmake -DOUTPUT=header -DMODULES=name=file;... -DSTRIP=strip -DOBJCOPY=objcopy -P
# module_digests.cmake: writes the header of the SHA-256s the program accepts for each module,
# that of the file as linked and that of the file as a stripped install leaves it (strip, then
# objcopy --remove-section=.comment, as cmake/install-rules.cmake does), as
# app::module_digests::<name>.
set(text "#pragma once\n// Made by the build from the modules it linked (cmake/module_digests.cmake).\n\n")
string(APPEND text "#include <array>\n#include <string_view>\n\nnamespace app::module_digests {\n\n")
foreach(module IN LISTS MODULES)
    string(REPLACE "=" ";" parts "${module}")
    list(GET parts 0 name)
    list(GET parts 1 file)
    file(SHA256 "${file}" linked)
    set(copy "${OUTPUT}.${name}.stripped")
    file(COPY_FILE "${file}" "${copy}")
    execute_process(COMMAND "${STRIP}" "${copy}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${OBJCOPY}" --remove-section=.comment "${copy}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(SHA256 "${copy}" stripped)
    file(REMOVE "${copy}")
    string(APPEND text "inline constexpr std::array<std::string_view, 2> ${name}{\n"
           "    \"${linked}\",\n    \"${stripped}\"};\n\n")
endforeach()
string(APPEND text "}  // namespace app::module_digests\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
