#pragma once
// The window and the terminal backends are modules of the program, loaded only when it runs on
// their screen, so that a headless run maps none of the libraries they need. A module is looked
// for beside the executable (the build tree), else in the library folder of the install the
// executable belongs to; nothing else, no environment variable, chooses the file.

#include <string>
#include <string_view>

namespace app {

// Where the module file_name is loaded from; empty when the executable's own path is unknown.
std::string module_path(std::string_view file_name);

// Loads the module (for as long as the program runs) and returns the object it exports as
// entry, or nullptr and a one-line reason in why: the file cannot be loaded, has no such entry,
// or was built from other sources.
const void* load_module_entry(std::string_view file_name, const char* entry, std::string& why);

// Module: the type of what the module exports, a screen::BackendModule.
template <class Module>
const Module* load_backend_module(std::string_view file_name, const char* entry, std::string& why) {
    return static_cast<const Module*>(load_module_entry(file_name, entry, why));
}

}  // namespace app
