#pragma once
// The one way the game fails: a run-time error that stops the program at once.
//
// Contract:
// - runtimeError(code, detail) throws RuntimeError; nothing is saved or restored first.
// - main() catches it, closes the window, prints "Runtime error N" and on the next line
//   the detail (what failed and on which file), and exits with a non-zero code.
// - The codes are listed in the README.

#include <exception>
#include <string>

namespace kajuta {

namespace ErrorCode {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int ReadPastEnd = 100;
constexpr int WriteFailed = 101;
constexpr int BadPicture = 162;
constexpr int RangeCheck = 201;
constexpr int HeapExhausted = 203;
} // namespace ErrorCode

class RuntimeError : public std::exception {
  public:
    RuntimeError(int code, std::string detail);
    int code() const { return code_; }
    const std::string& detail() const { return detail_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    int code_;
    std::string detail_;
    std::string message_;
};

[[noreturn]] void runtimeError(int code, const std::string& detail);

// Thrown to end a run that is over without any fault: a headless script has run out,
// or the window was closed. main() ends the program with exit code 0.
class RunFinished : public std::exception {
  public:
    const char* what() const noexcept override { return "run finished"; }
};

} // namespace kajuta
