#include "platform/linux/access_advice.h"

#include <cerrno>
#include <cstring>

namespace tavrik::linux_hw {

std::string error_text(int error)
{
    return std::strerror(error);
}

std::string permission_advice(Kernel& kernel, DeviceKind kind, const std::string& path)
{
    NodeInfo node;
    std::string group;
    bool member = false;
    if (kernel.stat(path, node) == 0) {
        group = kernel.group_name(node.gid);
        member = kernel.in_group(node.gid);
    }
    // A failed stat leaves group empty; that case and a node of group root fall back to the usual
    // group, lp or dialout.
    if (group.empty() || group == "root")
        group = kind == DeviceKind::Parport ? "lp" : "dialout";
    // Joining would not help a user who is already a member, so the hint turns to the node's mode
    // instead.
    if (member)
        return "No access to " + path + ", although this user is in its group '" + group +
               "': give the group read and write permission on it (sudo chmod g+rw " + path + ").";
    return "No access to " + path + ": join the group '" + group + "' (sudo usermod -aG " + group +
           " $USER), then log out and in again.";
}

std::string claim_failure_advice(Kernel& kernel, const std::string& path, int error)
{
    // ENXIO from a claim means that another driver holds the port, but open_failure_advice reads
    // it as a missing driver. Passing EBUSY selects the text about the printer driver.
    if (error == ENXIO || error == EBUSY)
        return open_failure_advice(kernel, DeviceKind::Parport, path, EBUSY);
    return open_failure_advice(kernel, DeviceKind::Parport, path, error);
}

std::string open_failure_advice(Kernel& kernel, DeviceKind kind, const std::string& path, int error)
{
    const bool lpt = kind == DeviceKind::Parport;
    switch (error) {
    case EACCES:
    case EPERM:
        return permission_advice(kernel, kind, path);
    case ENOENT:
        if (lpt)
            return path + " does not exist: load the parallel-port modules (sudo modprobe parport_pc "
                          "ppdev), or name the right device in tavrik-ports.cfg.";
        return path + " does not exist: plug the adapter in, or name its device in tavrik-ports.cfg "
                      "(for example COM1=/dev/ttyUSB0).";
    case ENODEV:
    case ENXIO:
        if (lpt)
            return path + " has no driver behind it: load the ppdev module (sudo modprobe ppdev).";
        return path + " has no serial port hardware behind it: name the adapter's device in "
                      "tavrik-ports.cfg (for example COM1=/dev/ttyUSB0).";
    case EIO:
        if (lpt)
            return path + " does not answer (" + error_text(error) + "): check the parallel port in the BIOS setup.";
        return path + " has no serial port hardware behind it (" + error_text(error) +
               "): name the adapter's device in tavrik-ports.cfg (for example COM1=/dev/ttyUSB0).";
    case EBUSY:
        if (lpt)
            return path + " is held by another driver, usually the printer driver: unload it (sudo "
                          "modprobe -r lp) or stop the program that uses the port.";
        return path + " is in use by another program (a terminal program, a getty or ModemManager): "
                      "close it and try again.";
    case ENOTTY:
    case EINVAL:
        return path + (lpt ? " is not a ppdev parallel port." : " is not a serial port.");
    // Errors without a hint of their own show the system's text.
    default:
        return path + ": " + error_text(error) + ".";
    }
}

std::string device_node_refusal(Kernel& kernel, const std::string& path)
{
    const auto resolved = kernel.resolve(path);
    if (!resolved)
        return {};
    const std::string shown = *resolved == path ? path : path + " (which leads to " + *resolved + ")";
    if (!resolved->starts_with("/dev/"))
        return shown + " is not opened: a port device must lie under /dev/.";
    NodeInfo info;
    if (kernel.stat(*resolved, info) == 0 && !info.char_device)
        return shown + " is not opened: it is not a character device.";
    return {};
}

} // namespace tavrik::linux_hw
