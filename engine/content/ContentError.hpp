// Bad content: every message names the file and the JSON path of the value at fault. Content is checked
// before a run by `validate`; content found broken while the game runs ends the run like any fatal error.
#pragma once
#include <string>
#include <vector>

#include "engine/core/FatalError.hpp"

namespace Engine {

class ContentError : public FatalError {
public:
    explicit ContentError(std::vector<std::string> errors);
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    std::vector<std::string> _errors;
};

}  // namespace Engine
