/*
 * Appends the context object's name in brackets when there is one, then picks the engine log
 * channel; asserts and exceptions go out as errors.
 */
#include "framework/helpers/debug/DebugTool.hpp"

#include "engine/services/Log.hpp"

void DebugTool::Emit(LogType type, const std::string& text, const Engine::Object* context) {
    const std::string line = context ? text + " (" + context->Name() + ")" : text;
    switch (type) {
        case LogType::Log: Engine::Log::Info(line); break;
        case LogType::Warning: Engine::Log::Warning(line); break;
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception: Engine::Log::Error(line); break;
    }
}
