#include "vxdenv/win9x_environment.h"

#include <string>

#include "base/ascii_case.h"

namespace tavrik::vxdenv {

namespace {

// The descriptor block's name, without the padding after it.
std::string ddb_name(const vornex::VxdDeviceDescriptorBlock& ddb)
{
    std::string name(ddb.name, sizeof ddb.name);
    const auto end = name.find_first_of(std::string_view("\0 ", 2));
    return name.substr(0, end);
}

} // namespace

bool Win9xEnvironment::fail(uint32_t error)
{
    last_error_ = error;
    return false;
}

vornex::ControlReturn Win9xEnvironment::send(uint32_t message, vornex::DIOCPARAMETERS* params)
{
    messages_.push_back(message);
    return control_(*driver_, vornex::ControlCall{message, 1, params});
}

bool Win9xEnvironment::load()
{
    // The VMM takes the descriptor block from the module's first export and
    // enters the driver only through the control procedure it names.
    const vornex::VxdDeviceDescriptorBlock& ddb = vornex::_The_DDB;
    const vornex::ControlProcedure control = vornex::control_procedure_at(ddb.control_proc);
    if (ddb.sdk_version < vornex::kVxdSdkVersion || !control)
        return fail(ERROR_GEN_FAILURE);
    control_ = control;
    driver_.emplace(services_);
    if (send(vornex::SYS_DYNAMIC_DEVICE_INIT, nullptr).carry) {
        driver_.reset();
        return fail(ERROR_GEN_FAILURE);
    }
    return true;
}

Handle Win9xEnvironment::create_file(std::string_view path)
{
    const std::string name = to_upper_ascii(path);
    const std::string prefix = "\\\\.\\";
    const std::string device = ddb_name(vornex::_The_DDB);
    const bool by_file = name == prefix + vornex::kModuleFileName;
    if (!by_file && name != prefix + device) {
        fail(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (!loaded()) {
        if (!by_file) {
            fail(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        if (!load())
            return INVALID_HANDLE_VALUE;
    }
    const Handle handle = next_handle_++;
    vornex::DIOCPARAMETERS params;
    params.dwIoControlCode = vornex::DIOC_OPEN;
    params.hDevice = handle;
    const vornex::ControlReturn r = send(vornex::W32_DEVICEIOCONTROL, &params);
    if (r.carry) {
        fail(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    handles_.insert(handle);
    return handle;
}

bool Win9xEnvironment::device_io_control(Handle handle, uint32_t code, const void* in, uint32_t in_size,
                                         void* out, uint32_t out_size, uint32_t* bytes_returned)
{
    if (!handles_.count(handle))
        return fail(ERROR_INVALID_HANDLE);
    vornex::DIOCPARAMETERS params;
    params.dwIoControlCode = code;
    params.lpvInBuffer = in;
    params.cbInBuffer = in_size;
    params.lpvOutBuffer = out;
    params.cbOutBuffer = out_size;
    params.lpcbBytesReturned = bytes_returned;
    params.hDevice = handle;
    const vornex::ControlReturn r = send(vornex::W32_DEVICEIOCONTROL, &params);
    if (r.carry)
        return fail(r.eax);
    return true;
}

bool Win9xEnvironment::close_handle(Handle handle)
{
    if (!handles_.erase(handle))
        return fail(ERROR_INVALID_HANDLE);
    vornex::DIOCPARAMETERS params;
    params.dwIoControlCode = vornex::DIOC_CLOSEHANDLE;
    params.hDevice = handle;
    send(vornex::W32_DEVICEIOCONTROL, &params);
    return true;
}

bool Win9xEnvironment::unload()
{
    if (!loaded() || !handles_.empty())
        return fail(ERROR_GEN_FAILURE);
    if (send(vornex::SYS_DYNAMIC_DEVICE_EXIT, nullptr).carry)
        return fail(ERROR_GEN_FAILURE);
    driver_.reset();
    return true;
}

} // namespace tavrik::vxdenv
