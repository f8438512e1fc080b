#pragma once
// The window and the terminal backends are modules of the program, loaded only when it runs on
// their screen, so that a headless run maps none of the libraries they need. A module is looked
// for beside the executable (the build tree), else in the library folder of the install the
// executable belongs to; nothing else, no environment variable, chooses the file.
//
// A module's code runs with the rights of whoever runs the program, so before any of it runs
// the file must be one that only root or that user could have put there, and exactly one of the
// modules built with the program: every folder on its way from / and the file itself belong to
// root or to the user and can be written by no one else, the file is a regular one, and its
// SHA-256 is one the program carries. The file so checked, through its open descriptor, is the
// one loaded.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace app {

// One of the program's modules, as the build names it (app/built_modules.hpp).
struct ModuleFile {
    std::string_view file_name;               // trajek-<name>.so
    const char* entry;                        // the object it exports
    std::array<std::string_view, 2> digests;  // as linked, and as a stripped install leaves it
};

// Where the module file_name is loaded from; empty when the executable's own path is unknown.
std::string module_path(std::string_view file_name);

// The SHA-256 of a file's bytes, as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::span<const unsigned char> bytes);

// Loads the module at path (for as long as the program runs) when it passes the checks above,
// its digest being one of digests, and returns the object it exports as entry; else nullptr and
// a one-line reason in why, naming path.
const void* load_module_entry(const std::string& path, const char* entry,
                              std::span<const std::string_view> digests, std::string& why);

// Module: the type of what the module exports, a screen::BackendModule.
template <class Module>
const Module* load_backend_module(const ModuleFile& module, std::string& why) {
    const std::string path = module_path(module.file_name);
    if (path.empty()) {
        why =
            "cannot find " + std::string(module.file_name) + ": the program's own file is unknown";
        return nullptr;
    }
    return static_cast<const Module*>(load_module_entry(path, module.entry, module.digests, why));
}

}  // namespace app
