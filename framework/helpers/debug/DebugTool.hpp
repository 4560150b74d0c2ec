// The developer log facade: tagged, coloured messages through the engine's log. Every form does nothing
// while DebugKeys::EnableDebug is off, as in the released game, and then costs nothing at the call site.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "framework/helpers/debug/DebugHelpers.hpp"
#include "framework/helpers/debug/DebugKeys.hpp"

class DebugTool {
public:
    enum class LogType { Log, Warning, Error, Assert, Exception };

    static constexpr bool CheckEnableDebug() { return DebugKeys::EnableDebug; }

    // The message may be a string or any loggable value; `context` names the object the message is about;
    // `pause` asks an attached editor to pause (there is none in this engine: it is accepted and ignored).
    template <class T>
    static void Debug(const T& message, bool pause = false) {
        Write(message, LogType::Log, nullptr, pause);
    }
    template <class T>
    static void Debug(const T& message, const Engine::Object* context, bool pause = false) {
        Write(message, LogType::Log, context, pause);
    }
    template <class T>
    static void Debug(const T& message, LogType type, bool pause = false) {
        Write(message, type, nullptr, pause);
    }
    template <class T>
    static void Debug(const T& message, const Engine::Object* context, LogType type, bool pause = false) {
        Write(message, type, context, pause);
    }
    template <class T>
    static void Debug(const T& message, const Engine::Color& color, bool pause = false) {
        WriteColored(message, color, LogType::Log, nullptr, pause);
    }
    template <class T>
    static void Debug(const T& message, const Engine::Color& color, LogType type, bool pause = false) {
        WriteColored(message, color, type, nullptr, pause);
    }
    template <class T>
    static void Debug(const T& message, const Engine::Color& color, const Engine::Object* context) {
        WriteColored(message, color, LogType::Log, context, false);
    }

private:
    template <class T>
    static void Write([[maybe_unused]] const T& message, [[maybe_unused]] LogType type,
                      [[maybe_unused]] const Engine::Object* context, [[maybe_unused]] bool pause) {
        if constexpr (DebugKeys::EnableDebug) Emit(type, DebugHelpers::GetMessage(message), context);
    }
    template <class T>
    static void WriteColored([[maybe_unused]] const T& message, [[maybe_unused]] const Engine::Color& color,
                             [[maybe_unused]] LogType type, [[maybe_unused]] const Engine::Object* context,
                             [[maybe_unused]] bool pause) {
        if constexpr (DebugKeys::EnableDebug) Emit(type, DebugHelpers::GetMessage(message, color), context);
    }
    static void Emit(LogType type, const std::string& text, const Engine::Object* context);
};
