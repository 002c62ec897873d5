/*
 * Turns a modem-line request into its constant name; a value outside the enum yields "?", so the
 * result is never null.
 */
#include "platform/serial.h"

namespace tavrik {

const char* escape_name(ComEscape request)
{
    switch (request) {
    case ComEscape::SETRTS: return "SETRTS";
    case ComEscape::CLRRTS: return "CLRRTS";
    case ComEscape::SETDTR: return "SETDTR";
    case ComEscape::CLRDTR: return "CLRDTR";
    case ComEscape::SETBREAK: return "SETBREAK";
    case ComEscape::CLRBREAK: return "CLRBREAK";
    }
    return "?";
}

} // namespace tavrik
