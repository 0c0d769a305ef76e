#include "platform/installer/installer.h"

#include <filesystem>
#include <system_error>

#include "platform/device/device_fs.h"
#include "platform/device/file_system.h"
#include "platform/device/shell_folders.h"
#include "platform/installer/setup_calls.h"
#include "platform/shell/shared_library.h"
#include "platform/text/utf8.h"

namespace fs = std::filesystem;

namespace platform {

const wchar_t* const install_folder = L"\\Program Files\\Vellomir";

namespace {

struct Counts {
    unsigned folders = 0;
    unsigned files = 0;
};

// "Vellomir.exe": the name the device knows the program by, whatever the
// build called it.
std::wstring program_name() {
    std::wstring file = program_file;
    return file.substr(file.rfind(L'\\') + 1);
}

bool in_package(const Package& package, const fs::path& name) {
    std::wstring wide = from_utf8(name.string());
    for (const std::wstring& mask : package.entries)
        if (mask_matches(mask, wide))
            return true;
    return false;
}

bool installed_by_package(const Package& package, const fs::path& name) {
    return in_package(package, name) || same_name(from_utf8(name.string()), program_name());
}

void copy_program(const Package& package, const fs::path& folder, Counts* failed,
                  std::ostream& err) {
    fs::path from = package.program;
    if (from.is_relative())
        from = fs::path(package.source) / from;
    std::error_code ec;
    // The build's program is a plain file; anything else is not installed.
    if (!fs::is_regular_file(fs::symlink_status(from, ec))) {
        err << "vellomir-install: no program file " << from.string() << "\n";
        ++failed->files;
        return;
    }
    fs::path to = folder / to_utf8(program_name());
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
        err << "vellomir-install: cannot copy " << from.string() << ": " << ec.message() << "\n";
        ++failed->files;
    }
}

// Regular files and folders only: a link in the source is not followed.
void copy_entry(const fs::path& from, const fs::path& to, Counts* failed, std::ostream& err) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(from, ec);
    if (fs::is_regular_file(status)) {
        if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
            err << "vellomir-install: cannot copy " << from.string() << ": " << ec.message()
                << "\n";
            ++failed->files;
        }
    } else if (fs::is_directory(status)) {
        if (!fs::is_directory(fs::symlink_status(to, ec)) && !fs::create_directory(to, ec)) {
            err << "vellomir-install: cannot make " << to.string() << ": " << ec.message() << "\n";
            ++failed->folders;
            return;
        }
        for (const fs::directory_entry& e : fs::directory_iterator(from, ec))
            copy_entry(e.path(), to / e.path().filename(), failed, err);
    }
}

void remove_entries(const Package& package, const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> doomed;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (installed_by_package(package, e.path().filename()))
            doomed.push_back(e.path());
    for (const fs::path& p : doomed) fs::remove_all(p, ec);
    if (fs::is_empty(folder, ec))
        fs::remove(folder, ec);
}

bool folder_on_host(fs::path* folder, std::ostream& err) {
    std::string host;
    if (!host_path(install_folder, &host)) {
        err << "vellomir-install: the device refuses its program folder\n";
        return false;
    }
    *folder = host;
    return true;
}

}  // namespace

bool install_package(const Package& package, std::ostream& err) {
    SharedLibrary setup(package.setup_library);
    auto init = setup.function<InstallInitFunction>("Install_Init");
    auto exit = setup.function<InstallExitFunction>("Install_Exit");
    if (!init || !exit) {
        err << "vellomir-install: no setup library: "
            << (setup.is_loaded() ? "its functions are missing" : setup.error()) << "\n";
        return false;
    }
    fs::path folder;
    if (!folder_on_host(&folder, err))
        return false;
    std::error_code ec;
    // A build folder that is the device's program folder would be copied onto
    // itself and then removed with the package.
    if (fs::equivalent(package.source, folder, ec)) {
        err << "vellomir-install: " << package.source << " is the program's folder itself\n";
        return false;
    }
    bool previously = fs::exists(folder, ec) && !fs::is_empty(folder, ec);
    if (init(nullptr, previously ? 0 : 1, previously ? 1 : 0, install_folder) != 0) {
        err << "vellomir-install: the setup library cancelled the installation\n";
        return false;
    }
    Counts failed;
    fs::create_directories(folder, ec);
    if (ec) {
        err << "vellomir-install: cannot make " << folder.string() << ": " << ec.message() << "\n";
        ++failed.folders;
    } else {
        copy_program(package, folder, &failed, err);
        for (const fs::directory_entry& e : fs::directory_iterator(package.source, ec))
            if (in_package(package, e.path().filename()))
                copy_entry(e.path(), folder / e.path().filename(), &failed, err);
        if (ec) {
            err << "vellomir-install: cannot read " << package.source << ": " << ec.message()
                << "\n";
            ++failed.folders;
        }
    }
    if (exit(nullptr, install_folder, failed.folders, failed.files, 0, 0, 0) != 0) {
        err << "vellomir-install: the setup library undid the installation\n";
        remove_entries(package, folder);
        return false;
    }
    return failed.folders == 0 && failed.files == 0;
}

bool remove_package(const Package& package, std::ostream& err) {
    SharedLibrary setup(package.setup_library);
    auto init = setup.function<UninstallInitFunction>("Uninstall_Init");
    auto exit = setup.function<UninstallExitFunction>("Uninstall_Exit");
    if (!init || !exit) {
        err << "vellomir-install: no setup library: "
            << (setup.is_loaded() ? "its functions are missing" : setup.error()) << "\n";
        return false;
    }
    fs::path folder;
    if (!folder_on_host(&folder, err))
        return false;
    if (init(nullptr, install_folder) != 0) {
        err << "vellomir-install: the setup library cancelled the removal\n";
        return false;
    }
    remove_entries(package, folder);
    exit(nullptr);
    return true;
}

bool installed_program(std::string* host) {
    std::error_code ec;
    return host_path(program_file, host) && fs::is_regular_file(*host, ec);
}

int run_install_command(const std::vector<std::string>& args, Package package, std::ostream& out,
                        std::ostream& err) {
    bool remove = false;
    bool where = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--remove") {
            remove = true;
        } else if (a == "--where") {
            where = true;
        } else if ((a == "--source" || a == "--setup") && i + 1 < args.size()) {
            (a == "--source" ? package.source : package.setup_library) = args[++i];
        } else if (a == "--program" && i + 1 < args.size()) {
            // Named on the command line, it counts from where the command runs.
            std::error_code ec;
            package.program = fs::absolute(args[++i], ec).string();
        } else {
            err << "usage: vellomir-install [--source FOLDER] [--program FILE] [--setup LIBRARY]\n"
                   "       vellomir-install --remove [--setup LIBRARY]\n"
                   "       vellomir-install --where\n";
            return 2;
        }
    }
    if (where) {
        std::string host;
        if (!installed_program(&host)) {
            err << "vellomir-install: the program is not installed\n";
            return 1;
        }
        out << host << "\n";
        return 0;
    }
    if (remove) {
        if (!remove_package(package, err))
            return 1;
        out << "removed\n";
        return 0;
    }
    if (!install_package(package, err))
        return 1;
    out << "installed\n";
    return 0;
}

}  // namespace platform
