#pragma once
// The stop of one picture read, asked for by a caller that waits only so long (the settings'
// StopReading). Readers look at it between rows or bands, and a library that calls back while it
// works (an interrupt or progress callback taking a C function and a pointer) looks at it through
// Callback. A read that sees it fails as on an unreadable picture. Free of the image types, so that
// the codec modules can take it too.
#include <stop_token>
#include <utility>

namespace GrlImgUt {

class TReadStop {
public:
    TReadStop() = default;
    explicit TReadStop(std::stop_token token)
        : Token(std::move(token))
    {
    }
    bool Asked() const { return Token.stop_requested(); }
    // For a library's callback: non-zero once the stop is asked. `stop` points to a TReadStop.
    static int Callback(void* stop) { return static_cast<const TReadStop*>(stop)->Asked() ? 1 : 0; }

private:
    std::stop_token Token;
};

}
