// Bad content: every message names the file and the JSON path of the value at fault.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<std::string> errors);
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    std::vector<std::string> _errors;
};

}  // namespace Engine
