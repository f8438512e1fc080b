# cmake -DOUTPUT=header -DMODULES=name=file;... -DSTRIP=strip -DOBJCOPY=objcopy -P
# built_modules.cmake: writes the header that names the program's modules (app::built_modules::
# <name>: the file, its entry and the SHA-256s the program accepts of it: that of the file as
# linked, and that of the file as a stripped install leaves it, after strip and objcopy
# --remove-section=.comment, as the install does).
set(text "#pragma once\n// Made by the build from the modules it linked (cmake/built_modules.cmake).\n\n")
string(APPEND text "#include \"app/backend_modules.hpp\"\n\nnamespace app::built_modules {\n\n")
foreach(module IN LISTS MODULES)
    string(REPLACE "=" ";" parts "${module}")
    list(GET parts 0 name)
    list(GET parts 1 file)
    get_filename_component(file_name "${file}" NAME)
    file(SHA256 "${file}" linked)
    set(copy "${OUTPUT}.${name}.stripped")
    file(COPY_FILE "${file}" "${copy}")
    execute_process(COMMAND "${STRIP}" "${copy}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${OBJCOPY}" --remove-section=.comment "${copy}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(SHA256 "${copy}" stripped)
    file(REMOVE "${copy}")
    string(APPEND text "inline constexpr ModuleFile ${name}{\"${file_name}\", \"trajek_${name}_module\",\n"
           "                                  {\"${linked}\",\n"
           "                                   \"${stripped}\"}};\n\n")
endforeach()
string(APPEND text "}  // namespace app::built_modules\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
