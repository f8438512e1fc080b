/*
 * Gives each test a temporary folder of its own and the means to look at what was written there.
 * Paths are built from the folder's name, files are read back as raw bytes, and the list of names
 * reveals anything left over. The folder lives as long as its object.
 */
#pragma once
// A fresh folder for the files a test writes, removed with everything in it at the end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace output_test {

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OutputFolder {
  public:
    OutputFolder() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "trajek_out_XXXXXX");
        // mkdtemp replaces the X's in place, so pattern then holds the real path.
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a folder from " << pattern;
        }
        path_ = pattern;
    }
    ~OutputFolder() {
        std::error_code ignored;
        // A test may have taken away the owner's write permission, without which the entries could
        // not be removed. The error_code overloads report failures without throwing from a
        // destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }
    // text with every @ replaced by the folder's path.
    [[nodiscard]] std::string expand(const std::string& text) const {
        std::string out;
        for (const char ch : text) {
            out += ch == '@' ? path_ : std::string(1, ch);
        }
        return out;
    }
    // The names in the folder, sorted.
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

  private:
    std::string path_;
};

}  // namespace output_test
