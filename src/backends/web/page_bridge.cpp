// The JavaScript halves of the page calls. Each only forwards to the page's script object,
// trajekPage, which site/page.js defines in the same module; the waits are Asyncify imports, so the
// program's stack is set aside while the browser runs and resumed where it stopped.

#include "backends/web/page_bridge.hpp"

#include <emscripten/emscripten.h>

namespace backends::web {
namespace {

// clang-format off
EM_JS(void, js_present, (const std::uint8_t* rgba), {
    trajekPage.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
});
EM_ASYNC_JS(void, js_yield, (), {
    await trajekPage.yieldToBrowser();
});
EM_ASYNC_JS(void, js_wait_input, (int timeout_ms, int line_prompt), {
    await trajekPage.waitInput(timeout_ms, line_prompt !== 0);
});
EM_JS(int, js_take_key, (), {
    return trajekPage.takeKey();
});
EM_JS(int, js_break_requested, (), {
    return trajekPage.breakRequested ? 1 : 0;
});
EM_JS(void, js_line_refused, (const char* line, int line_bytes, const char* takes,
                              int takes_bytes), {
    trajekPage.lineRefused(UTF8ToString(line, line_bytes), UTF8ToString(takes, takes_bytes));
});
EM_JS(void, js_line_read, (), {
    trajekPage.lineRead();
});
// clang-format on

}  // namespace

void page_present(const std::uint8_t* rgba) {
    js_present(rgba);
}

void page_yield() {
    js_yield();
}

void page_wait_input(int timeout_ms, bool line_prompt) {
    js_wait_input(timeout_ms, line_prompt ? 1 : 0);
}

int page_take_key() {
    return js_take_key();
}

bool page_break_requested() {
    return js_break_requested() != 0;
}

void page_line_refused(std::string_view line, std::string_view takes) {
    js_line_refused(line.data(), static_cast<int>(line.size()), takes.data(),
                    static_cast<int>(takes.size()));
}

void page_line_read() {
    js_line_read();
}

}  // namespace backends::web
