// The loader's walk to a module, on the paths a file system can hold: links (relative, absolute,
// through "..", dangling, in a loop), a file where a folder should be, a folder or a huge file
// where the module should be. Each either loads the module or is refused with its line, naming
// the path asked for. The files are made below the build tree, where every folder is trusted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/backend_modules.hpp"

namespace {

namespace fs = std::filesystem;

struct LoaderRow {
    const char* name;
    // Makes what the row needs in folder (beside module, a copy of the probe module) and
    // returns the path to load.
    std::function<fs::path(const fs::path& folder, const fs::path& module)> make;
    const char* reason;  // nullptr: the module loads
};

TEST(ModuleLoader, FollowsLinksSafelyAndRefusesWhatIsNoModule) {
    const std::vector<LoaderRow> rows{
        {"relative link through ..",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directory(folder / "sub");
             fs::create_symlink("../sub/../probe.so", folder / "sub" / "link.so");
             return folder / "sub" / "link.so";
         },
         nullptr},
        {"absolute link",
         [](const fs::path& folder, const fs::path& module) {
             fs::create_symlink(module, folder / "link.so");
             return folder / "link.so";
         },
         nullptr},
        {"a link to a link to a folder, then the module",
         [](const fs::path& folder, const fs::path&) {
             fs::create_symlink(".", folder / "here");
             fs::create_symlink("here", folder / "there");
             return folder / "there" / "here" / "probe.so";
         },
         nullptr},
        {"dangling link",
         [](const fs::path& folder, const fs::path&) {
             fs::create_symlink("gone.so", folder / "link.so");
             return folder / "link.so";
         },
         "cannot open shared object file: No such file or directory"},
        {"link in a loop",
         [](const fs::path& folder, const fs::path&) {
             fs::create_symlink("b.so", folder / "a.so");
             fs::create_symlink("a.so", folder / "b.so");
             return folder / "a.so";
         },
         "cannot open shared object file: Too many levels of symbolic links"},
        {"a file where a folder should be",
         [](const fs::path&, const fs::path& module) { return module / "probe.so"; },
         "cannot open shared object file: Not a directory"},
        {"a folder where the module should be",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directory(folder / "dir.so");
             return folder / "dir.so";
         },
         "cannot open shared object file: Is a directory"},
        {"a huge file, not read",
         [](const fs::path& folder, const fs::path&) {
             const fs::path huge = folder / "huge.so";
             std::ofstream{huge};
             fs::resize_file(huge, std::uintmax_t{1} << 40U);  // sparse
             return huge;
         },
         "too large for a module (1099511627776 bytes)"},
    };
    std::ifstream probe(TRAJEK_PROBE_MODULE, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(probe), {}};
    const std::string digest = app::sha256_hex(bytes);
    const std::array<std::string_view, 1> digests{digest};
    const fs::path work = fs::path(TRAJEK_LOADER_WORK);
    fs::remove_all(work);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const LoaderRow& row = rows[n];
        const fs::path folder = work / std::to_string(n);
        fs::create_directories(folder);
        fs::permissions(work, fs::perms(0755));
        fs::permissions(folder, fs::perms(0755));
        const fs::path module = folder / "probe.so";
        fs::copy_file(TRAJEK_PROBE_MODULE, module);
        fs::permissions(module, fs::perms(0644));
        const std::string path = row.make(folder, module);
        std::string why;
        const void* const entry = app::load_module_entry(path, "trajek_probe_module", digests, why);
        if (row.reason == nullptr) {
            EXPECT_NE(entry, nullptr) << row.name << ": " << why;
        } else {
            EXPECT_EQ(entry, nullptr) << row.name;
            EXPECT_EQ(why, "cannot load " + path + ": " + row.reason) << row.name;
        }
    }
    fs::remove_all(work);
}

}  // namespace
