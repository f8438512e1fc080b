// The page's key scripts: a link's keys and the case form's, read as --keys reads them, for the
// page to queue.

#include "page/page_keys.hpp"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "backends/headless/key_script.hpp"
#include "backends/web/page_bridge.hpp"

namespace {

std::string key_script;        // the page's, to be read
std::string key_script_error;  // why the last key script was refused

}  // namespace

namespace page {

const int* page_codes(std::string_view script, std::string& why) {
    static std::vector<int> codes;
    codes.clear();
    try {
        for (const backends::headless::ScriptEntry& entry :
             backends::headless::parse_key_script(script)) {
            if (const auto* key = std::get_if<screen::Key>(&entry)) {
                codes.push_back(backends::web::page_code(*key));
            } else {
                codes.push_back(backends::web::kScriptBreakCode);
            }
        }
    } catch (const std::invalid_argument& error) {
        why = error.what();
        return nullptr;
    }
    codes.push_back(-1);
    return codes.data();
}

}  // namespace page

extern "C" {

// Room for a key script of length bytes, which the page writes there for trajek_parse_keys.
EMSCRIPTEN_KEEPALIVE char* trajek_key_script(int length) {
    key_script.assign(static_cast<std::size_t>(length), '\0');
    return key_script.data();
}

// Reads the key script, written as --keys takes it. Returns the keys as the page queues them
// (page_take_key's codes, a break as kScriptBreakCode), ending in -1; or nullptr, and
// trajek_key_script_error() says why. The page calls it directly, as trajek_run may be suspended.
EMSCRIPTEN_KEEPALIVE const int* trajek_parse_keys() {
    return page::page_codes(key_script, key_script_error);
}

EMSCRIPTEN_KEEPALIVE const char* trajek_key_script_error() {
    return key_script_error.c_str();
}
}
