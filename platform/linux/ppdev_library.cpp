#include "platform/linux/ppdev_library.h"

#include "platform/linux/parport_finder.h"

namespace tavrik::linux_hw {

PpdevLibrary::PpdevLibrary(Kernel& kernel, const PortSettings& settings, std::string note)
    : kernel_(kernel), settings_(settings), note_(std::move(note)), port_(kernel)
{
}

bool PpdevLibrary::ready_for(uint16_t base)
{
    if (base_ != base) {
        port_.detach();
        base_ = base;
        failed_ = false;
    }
    if (port_.attached())
        return true;
    if (failed_)
        return false;
    failed_ = true;
    const ParportChoice choice = choose_parport(kernel_, settings_, base);
    if (choice.device.empty()) {
        advice_ = choice.reason;
        return false;
    }
    if (!port_.attach(choice.device)) {
        advice_ = port_.advice();
        return false;
    }
    data_image_.reset();
    failed_ = false;
    advice_.clear();
    return true;
}

bool PpdevLibrary::has_export(std::string_view name)
{
    if (name != kWritePortUshortExport && name != kReadPortUlongExport)
        return false;
    // Before the first access the base is not known yet: the access claims it.
    return !base_ || ready_for(*base_);
}

void PpdevLibrary::write_port_ushort(uint16_t port, uint16_t value)
{
    // The high byte would go to the status register, which is read-only.
    if (!ready_for(port))
        return;
    const auto data = static_cast<uint8_t>(value & 0xFF);
    if (!port_.write_data(data)) {
        failed_ = true;
        advice_ = port_.advice();
        return;
    }
    data_image_ = data;
}

uint32_t PpdevLibrary::read_port_ulong(uint16_t port)
{
    if (!ready_for(port))
        return last_read_;
    uint8_t data = 0, status = 0;
    if ((!data_image_ && !port_.read_data(data)) || !port_.read_status(status)) {
        failed_ = true;
        advice_ = port_.advice();
        return last_read_;
    }
    if (!data_image_)
        data_image_ = data;
    last_read_ = static_cast<uint32_t>(*data_image_) | static_cast<uint32_t>(status) << 8;
    return last_read_;
}

std::string PpdevLibrary::advice() const
{
    if (note_.empty())
        return advice_;
    if (advice_.empty())
        return note_;
    return advice_ + "\n" + note_;
}

} // namespace tavrik::linux_hw
