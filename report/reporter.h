// How the programming core (the port layer, the AVR instructions and the
// runs) tells the user what it does and asks what it must know. Each
// program implements it: the window shows it in its main window and its
// message boxes, tavrik-cli on the console, the tester in its own window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrik {

class Reporter {
public:
    virtual ~Reporter() = default;

    // The activity line's new text (already cut and padded as it is shown),
    // shown at once.
    virtual void activity(const std::string& text) = 0;
    // A run's progress: its activity `text`, standing at the word or byte
    // `address` of the memory it works on.
    virtual void progress(const std::string& text, int32_t /*address*/) { activity(text); }
    // A pass of a run begins that goes from address 0 up to `end` (exclusive,
    // in the unit of its progress addresses), so that its progress can be
    // shown as a share and the time it will still take.
    virtual void pass_begins(int32_t /*end*/) {}
    // The user has asked to stop the run in progress; a write or read asks
    // between two pages or bytes and ends there.
    virtual bool stop_asked() { return false; }
    // The signature just read ("1E9307 "), shown where the device id is shown.
    virtual void device_id(const std::string& text) = 0;
    // A connection to the target has begun: its activity has just been
    // reported, and it lasts until the next other activity or error.
    virtual void connecting() {}
    // A failure or warning the user acknowledges. Every one is counted: a
    // command during which one was reported did not succeed.
    void error(const std::string& text, const std::string& caption)
    {
        ++errors_;
        show_error(text, caption);
    }
    int errors_reported() const { return errors_; }
    // A finding the user should read that needs no answer (the chip
    // answered only at a slower speed).
    virtual void note(const std::string& /*text*/) {}
    // How long the job about to start takes, said before a long one.
    virtual void job_estimate(const std::string& text) { note(text); }
    // A question: true when answered OK, false for Cancel.
    virtual bool ask(const std::string& text, const std::string& caption) = 0;
    // The program cannot go on (its port cannot be driven, its device list
    // cannot be read): it ends once the command returns.
    virtual void end_program() = 0;
    virtual bool program_ending() const = 0;

protected:
    virtual void show_error(const std::string& text, const std::string& caption) = 0;

private:
    int errors_ = 0;
};

// The program's choice of device: autodetection, or a device of the list
// chosen by hand; the device list fills it and a detected device is shown
// in it.
class DeviceChoice {
public:
    virtual ~DeviceChoice() = default;

    virtual bool autodetection() const = 0;
    // The names of the list, in file order; and the first one chosen.
    virtual void list(std::vector<std::string> names) = 0;
    virtual void choose_first() = 0;
    // Shows the detected device `name`: the index of the entry chosen for
    // it, nothing while there is nowhere to show it.
    virtual std::optional<int> show_detected(const std::string& name) = 0;
    // The entry chosen by hand: its index and name (asked only while
    // autodetection is off).
    virtual int chosen_index() const = 0;
    virtual std::string chosen_name() const = 0;
};

} // namespace tavrik
