#pragma once
// Key scripts as the page queues their keys: a link's, the case form's and the drop's.

#include <string>
#include <string_view>

namespace page {

// The keys of a key script, written as --keys takes it, as the page queues them (page_take_key's
// codes, a break as kScriptBreakCode), ending in -1 and valid until the next call; or nullptr
// when the script is refused, and `why` says why.
const int* page_codes(std::string_view script, std::string& why);

}  // namespace page
