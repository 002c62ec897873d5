// What a command of the programmer came to, as the run knows it (not as its
// texts say it): the window shows it as it always has, tavrik-cli turns it
// into its exit status.
#pragma once

namespace tavrik {

// From the mildest to the gravest: a command keeps the gravest kind it met.
enum class OutcomeKind {
    NotFinished,       // ended without its success (also: a command not run)
    Ok,                // its success ending ("OK", "Readback.txt saved", ...)
    MismatchesPassed,  // a verify went on past mismatches the user let pass
    Cancelled,         // a question answered Cancel
    Failed,            // a failure or refusal was said
    MismatchStopped,   // a verify stopped at a mismatch answered Cancel
    Locked,            // the chip is locked
};

struct CommandOutcome {
    OutcomeKind kind = OutcomeKind::NotFinished;
    // MismatchesPassed: the bytes at which the chip differs from the file.
    int mismatches = 0;
    // Read Signature: the programming enable was not echoed, so the bytes
    // shown are not the chip's answer.
    bool no_echo = false;

    // A failure said during a command is not undone by an "OK" after it.
    void note(OutcomeKind k)
    {
        if (k > kind)
            kind = k;
    }
    // Anything that stops what follows (a set-up step's failure).
    bool went_wrong() const { return kind > OutcomeKind::Ok; }
};

} // namespace tavrik
