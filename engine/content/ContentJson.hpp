// Reads the text of a content file as JSON (comments allowed). Every failure is a content error like the
// loader's own: a number too large for a double names the file, the JSON path of the value and its line;
// a syntax error names the file and where the text stopped making sense.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// False, with the reason appended to `errors`, when the text is not JSON.
bool ParseContentJson(std::string_view text, const std::string& file, nlohmann::json& out, std::vector<std::string>& errors);

}  // namespace Engine
