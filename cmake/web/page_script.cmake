# Writes the page's script from its modules (cmake -P): the files in order in one function's
# scope, whose value, the page object of the last one, is the global trajekPage. A classic script
# and not ES modules: it goes before the program's glue as one script, and in one scope the
# minifier shortens every name that is not a global of the page's.
#   cmake -DOUTPUT=FILE -DSCRIPTS=A;B;.. -P page_script.cmake

set(text "var trajekPage = (function () {\n")
foreach(script IN LISTS SCRIPTS)
    file(READ ${script} part)
    string(APPEND text "${part}\n")
endforeach()
string(APPEND text "return page;\n})();\n")
# Written whole or not at all.
file(WRITE ${OUTPUT}.part "${text}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
