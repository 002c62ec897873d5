/*
 * Builds the failure texts, each replacing what ErrorText held before. The address is printed in
 * the caller's unit: bytes from the EEPROM pass, words from the FLASH pass.
 */
#include "runs/failure_texts.h"

#include <cstdio>
#include <string>

namespace tavrik {

namespace {

std::string formatted(const char* format, unsigned value)
{
    // A text longer than 63 characters would be cut off, and the format must take exactly one
    // unsigned value.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Each later piece replaces the final line break of the text before it.
void append_piece(std::string& text, const std::string& piece)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    text += piece;
}

void compose(ImageState& s, const char* address_format, uint32_t address, const char* byte_format,
             uint8_t byte, uint8_t read_byte)
{
    // For a verify at 0x12 with file byte 0xAB and 0xFF read, this gives the address line ending
    // in 0012, a blank line, the File line with AB and the Read line with FF.
    s.ErrorText = formatted(address_format, address);
    append_piece(s.ErrorText, formatted(byte_format, byte));
    append_piece(s.ErrorText, formatted("\n     Read: %02X\n", read_byte));
}

} // namespace

void set_verify_failure(ImageState& s, uint32_t address, uint8_t file_byte, uint8_t read_byte)
{
    compose(s, "Verify failed at Adr: %04X\n", address, "\n\n     File:    %02X\n", file_byte,
            read_byte);
}

void set_write_failure(ImageState& s, uint32_t address, uint8_t wrote_byte, uint8_t read_byte)
{
    compose(s, "Write Error at Adr: %04X  \n", address, "\n\n     Wrote: %02X  \n", wrote_byte,
            read_byte);
}

void set_out_of_memory(ImageState& s, uint32_t address)
{
    s.ErrorText = formatted("Out of memory: %04X\n", address);
}

} // namespace tavrik
