#include "app/backend_modules.hpp"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

// dlerror's reason, without the file name it starts with.
std::string load_error(const std::string& path) {
    const char* error = ::dlerror();
    std::string_view reason = error != nullptr ? error : "unknown error";
    if (reason.starts_with(path + ": ")) {
        reason.remove_prefix(path.size() + 2);
    }
    return std::string(reason);
}

}  // namespace

std::string module_path(std::string_view file_name) {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (!folder.is_absolute()) {
        return {};
    }
    const std::filesystem::path beside = folder / file_name;
    if (std::filesystem::exists(std::filesystem::symlink_status(beside, error))) {
        return beside;
    }
    return (folder / TRAJEK_MODULE_DIR_FROM_BIN / file_name).lexically_normal();
}

const void* load_module_entry(std::string_view file_name, const char* entry, std::string& why) {
    const std::string path = module_path(file_name);
    if (path.empty()) {
        why = "cannot find " + std::string(file_name) + ": the program's own file is unknown";
        return nullptr;
    }
    // Kept open once used: the backend's code and its libraries' handlers must outlive every
    // call.
    void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        why = "cannot load " + path + ": " + load_error(path);
        return nullptr;
    }
    const void* const found = ::dlsym(module, entry);
    if (found == nullptr) {
        why = "cannot load " + path + ": " + load_error(path);
    } else if (const char* const build_id = *static_cast<const char* const*>(found);
               std::strcmp(build_id, TRAJEK_BUILD_ID) != 0) {
        // The build id is the entry's first member, wherever the module was built.
        why = "cannot load " + path + ": built from other sources (" + build_id +
              ") than the program (" TRAJEK_BUILD_ID ")";
    } else {
        return found;
    }
    ::dlclose(module);
    return nullptr;
}

}  // namespace app
