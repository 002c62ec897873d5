// avr-libc's fuse values of one part as the compiler evaluates its header
// (the generated fuse_probe_<part>.cpp), to hold the generated tables against.
#pragma once

struct ProbeBit {
    const char* name;          // the table's name of the bit
    unsigned char value;       // avr-libc's FUSE_<bit>: 0 at the bit, 1 elsewhere
};

struct FuseProbe {
    const char* part;
    unsigned byte_count;       // FUSE_MEMORY_SIZE
    unsigned char defaults[3]; // LFUSE_DEFAULT, HFUSE_DEFAULT, EFUSE_DEFAULT (0xFF without)
    const ProbeBit* bits;
    unsigned bit_count;
};

extern const FuseProbe* const fuse_probes[];
extern const unsigned fuse_probe_count;
