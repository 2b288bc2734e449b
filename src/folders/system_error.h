// The calling thread's last error, as the system's own message text.
#pragma once

#include <cstdint>
#include <string>

class ErrorBase {
public:
    virtual std::string Message() = 0;

protected:
    // Errors are local values, never deleted through the base.
    ErrorBase() = default;
    ~ErrorBase() = default;
};

// Construct it right after the failing call: it takes the last error at once,
// before any other platform call can change it.
class SystemError : public ErrorBase {
public:
    static constexpr unsigned MessageBufferSize = 65536;

    SystemError();

    std::uint32_t GetCode() const { return ErrorCode; }

    // The system's text for the error, exactly as the system wrote it, or the
    // empty string where the system has none.
    std::string Message() override;

private:
    char MessageBuffer[MessageBufferSize];
    std::uint32_t ErrorCode;
};
