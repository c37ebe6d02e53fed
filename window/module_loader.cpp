// window/module_loader.cpp — loading libvelk_window.so with dlopen. The file
// is looked up beside the running binary as /proc/self/exe names it, never
// through the working directory (a script may have changed it) nor through
// the environment, and loaded with every symbol bound at once (RTLD_NOW), so
// that a missing X11 or GL library fails here, with dlerror's text, and not
// later in the middle of a call.
#include "window/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/error.h"

namespace {

const WindowModule* loaded_module = nullptr;

[[noreturn]] void fail_to_load(const char* builtin, const std::string& why) {
    raise_error(std::string(builtin) + ": the window library could not be loaded: " + why);
}

// The folder of the running binary, from /proc/self/exe.
std::string binary_folder(const char* builtin) {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) fail_to_load(builtin, std::string("cannot read /proc/self/exe: ") + std::strerror(errno));
    std::string binary(path, static_cast<std::size_t>(length));
    return binary.substr(0, binary.rfind('/') + 1);
}

// The module beside the binary, else the installed one; "" when neither exists.
std::string module_path(const std::string& folder) {
    std::string beside = folder + window_module_file;
    if (access(beside.c_str(), F_OK) == 0) return beside;
    std::string installed = folder + installed_module_folder + "/" + window_module_file;
    if (access(installed.c_str(), F_OK) == 0) return installed;
    return "";
}

const WindowModule* load_module(const char* builtin) {
    std::string folder = binary_folder(builtin);
    std::string path = module_path(folder);
    if (path.empty()) {
        fail_to_load(builtin, std::string(window_module_file) + " is neither in " + folder + " nor in " + folder +
                                  installed_module_folder);
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) fail_to_load(builtin, dlerror());
    using Entry = const WindowModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, window_module_entry_name));
    const WindowModule* module = entry ? entry() : nullptr;
    if (!module || module->version != window_module_version) {
        dlclose(handle);
        fail_to_load(builtin, path + " is not a window module of this build");
    }
    return module;
}

}  // namespace

const WindowModule& window_module(const char* builtin) {
    if (!loaded_module) loaded_module = load_module(builtin);
    return *loaded_module;
}

void use_linked_window_module(const WindowModule& module) { loaded_module = &module; }
