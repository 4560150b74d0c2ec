// The --summary writer: one JSON object a line, to a file or standard output.
#pragma once
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <string>

namespace App {

class Summary {
public:
    explicit Summary(const std::string& target) {
        if (target == "-") _out = &std::cout;
        else if (!target.empty()) {
            _file.open(target, std::ios::binary | std::ios::trunc);
            if (!_file) throw std::runtime_error("cannot write the summary file " + target);
            _out = &_file;
        }
    }
    void Line(const nlohmann::ordered_json& j) {
        if (!_out) return;
        *_out << j.dump() << "\n";
        _out->flush();
    }

private:
    std::ofstream _file;
    std::ostream* _out = nullptr;
};

}  // namespace App
