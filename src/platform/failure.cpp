/*
 * Composes an error's full message at construction, then throws it.
 */
#include "platform/failure.h"

namespace kajuta {

// message_ reads detail_, which must be declared before it.
RuntimeError::RuntimeError(int code, std::string detail)
    : code_(code), detail_(std::move(detail)),
      message_("Runtime error " + std::to_string(code) + "\n" + detail_) {}

void runtimeError(int code, const std::string& detail) {
    throw RuntimeError(code, detail);
}

} // namespace kajuta
